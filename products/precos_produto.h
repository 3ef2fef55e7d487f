#pragma once
// The product's sale prices and how they follow one another: lists 2-6 from list 1 by the
// branch's percentages, the markup rules of the variants, the margins of the lists over the last
// cost, the simulation of a list price with ICMS substitution, and the client prices that follow
// a list. Four decimals throughout (ValorFixo); "to the cent" rounds with Arredonda and
// truncates as the rule says.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/conjunto_dados.h"
#include "engine/motor.h"
#include "products/regras_preco_produto.h"
#include "session/valor_fixo.h"

// The price fields of a product row that the rules read and write.
struct PrecosProduto {
    std::array<ValorFixo, 10> lista{};  // LISTA1 ... LISTA10 (lista[0] is LISTA1)
    ValorFixo ultimoCusto;              // ULTIMOCUST
    ValorFixo custoIntermediario;       // CustoIntermediario
    ValorFixo precoKg;                  // CT
    ValorFixo densidade;                // Densidade
    // What "Estatísticos" shows beside list 1 in the variants that show it.
    std::optional<ValorFixo> percentualLista1;

    friend bool operator==(const PrecosProduto&, const PrecosProduto&) = default;
};

PrecosProduto LePrecosProduto(const motor::ConjuntoDados& produto);
// Writes the fields that differ from `antes` into the product's edit buffer; returns the lists
// (1-10) whose price changed.
std::vector<int> EscrevePrecosProduto(motor::ConjuntoDados& produto, const PrecosProduto& antes,
                                      const PrecosProduto& depois);

// The branch's Percent_L2 ... Percent_L6 (Filial.DB).
std::array<ValorFixo, 5> PercentuaisDaFilial(motor::Motor& motor, int filial);

// Lists 2-6 from list 1: list k = list 1 plus Percent_Lk %, rounded to four places (truncated to
// the cent when `trunca`). A zero percentage leaves its list as it was.
void DerivaListas(PrecosProduto& precos, const std::array<ValorFixo, 5>& percentuais, bool trunca);

// Runs the variant's rules of that moment on the prices.
void AplicaRegrasPreco(GatilhoPreco gatilho, int modeloFatNf, PrecosProduto& precos);

// Margin of each list over the last cost, (list / cost - 1) x 100; 0 unless both are above zero.
std::array<ValorFixo, 10> CalculaMargensListas(const PrecosProduto& precos);

// The percentage as "Estatísticos" shows it: "%6.2n" followed by " %" ("  12,50 %").
std::string TextoPercentualLista1(ValorFixo percentual);

// A list price with ICMS substitution, for the button "C" beside each price.
struct SimulacaoSubstituicao {
    ValorFixo base;       // price plus the MVA
    ValorFixo icmsBase;   // ICMS over that base
    ValorFixo icmsProprio;
    ValorFixo substituicao;  // what the substitution adds
    ValorFixo precoComSt;    // to the cent
    ValorFixo aumento;       // % over the price, to the cent
};
// nullopt unless the price, the ICMS rate and the MVA are all above zero.
std::optional<SimulacaoSubstituicao> SimulaSubstituicao(ValorFixo preco, ValorFixo aliquota, ValorFixo mva);
// "MVA: 40 - ST: 107,2 - %: 7,2": decimal comma, no trailing zeros.
std::string MensagemSimulacao(ValorFixo mva, const SimulacaoSubstituicao& simulacao);
// The same, reading the ICMS rate and the MVA of the product's fiscal region "1"; nullopt when
// the region is missing, the price text blank or not a number, or the simulation does not apply.
std::optional<std::string> RelListaPreco(motor::Motor& motor, int filial, int codigo,
                                                const std::string& textoPreco);

// A number as a plain text in the regional format: decimal comma, no grouping, no trailing zeros.
std::string TextoNumero(ValorFixo valor);

// Every client price of the product that follows list `lista` becomes `preco`.
void AtualizaPrecoCliente(motor::Motor& motor, int filial, int codigo, int lista, ValorFixo preco);
