#pragma once
// The price table of page "Preços" ("Precos.DB"): one row per product with its purchase price,
// discounts and additions, the net purchase price, the seven prices the margins of "Margens.DB"
// give, and the retail and wholesale prices that become lists 1 and 2 of the product.
//
// A margin of zero gives no price: the row's price for it is 0, both when the row is
// recomputed and when the margin changes for every row (a division by it is impossible, and a
// price equal to the net purchase price would read as a real margin of zero).

#include <array>
#include <optional>
#include <string>

#include "engine/motor.h"
#include "engine/tabela.h"
#include "products/regras_preco_produto.h"
#include "session/sessao.h"
#include "session/valor_fixo.h"

inline constexpr int kMargensTabela = 7;
inline constexpr const char* kIndiceNaoCadastrado = "Índice não cadastrado!";

struct CompraProduto {
    ValorFixo precoCompra{};  // PrecoCompra
    ValorFixo descPer{};      // DescPer, %
    ValorFixo descVlr{};      // DescVlr
    ValorFixo acrePer{};      // AcrePer, %
    ValorFixo acrePer2{};     // AcrePer2, %
    ValorFixo acrePer3{};     // AcrePer3, %
    ValorFixo acreVlr1{};     // AcreVlr1
    ValorFixo acreVlr2{};     // AcreVlr2
};

// The net purchase price: the percentage and value discounts, the first two percentage
// additions, the two value additions, then the third percentage addition, in that order.
ValorFixo PrecoCompraLiquido(const CompraProduto& compra);
// The price a margin gives to a net purchase price (0 for a margin of zero, see above).
ValorFixo PrecoPelaMargem(ValorFixo liquido, ValorFixo margem, MargemTabela modo);

CompraProduto LeCompra(const motor::ConjuntoDados& linha);
// The branch's one row of "Margens.DB"; zeros when the table is empty.
std::array<ValorFixo, kMargensTabela> LeMargens(motor::Motor& motor);
// Makes the one row of "Margens.DB" when the table is empty.
void GaranteLinhaMargens(motor::Motor& motor);

// Recomputes PrecoCompraLiq and Margem1..7 of the row in edit from its purchase fields and the
// margins; returns the net price (the open product's new ULTIMOCUST).
ValorFixo CalculaPrecoCompraLiquido(motor::ConjuntoDados& linha, const std::array<ValorFixo, kMargensTabela>& margens,
                                    MargemTabela modo);

// The product's row of the price table, made when missing, with the product's description and
// brand; posted.
void PreparaLinhaPrecos(motor::Tabela& precos, int filial, int codigo, const std::string& descricao,
                        const std::string& marca);

// Margin k (1-7) of "Margens.DB" becomes `margem` and every row's price Margemk follows, in one
// transaction: when any row cannot be written, nothing changes (the margin keeps its value too)
// and the message names the store. False then, with the reason shown.
bool AtualizaMargemTabela(Sessao& sessao, int k, ValorFixo margem, MargemTabela modo);

// The wholesale price of a retail price by the index; nullopt when the index is unknown.
std::optional<ValorFixo> PrecoAtacadoPeloIndice(motor::Motor& motor, int64_t indice, ValorFixo varejo);

// List `lista` (1 or 2) of product `codigo` becomes `preco` truncated to the cent: in the open
// product's edit buffer when it is that product, else posted in the product's row.
void GravaListaDaTabela(motor::Motor& motor, motor::Tabela& produtoAberto, int filial, int codigo, int lista,
                        ValorFixo preco);
