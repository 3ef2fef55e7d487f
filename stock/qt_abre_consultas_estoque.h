#pragma once
// How the stock consults are opened on a product: from the main menu's "Consultas" (no product
// yet: the user types its code in the window) and from the product register's pop-up menu (its
// current product). The month is the current one.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "session/sessao.h"

class ImpressaoTexto;

// The stock card of the branch's variant (51, 132, 148 and 277: TfoConsFichaEstoque2, any other:
// TFoFichadeEstoque), standing on the product when codReduz is not 0. Freed when it closes.
QWidget* NovaFichaEstoque(Sessao& sessao, int64_t codReduz, QWidget* pai);
// "Consulta de Saldos por Produto" on the product; nullptr when the host system started the
// session and the user lacks "AcessoConsultaSaldoProduto". Freed when it closes.
QWidget* NovaConsultaSaldosPorProduto(Sessao& sessao, int64_t codReduz, QWidget* pai);
// The movement consult with the product in "Produto"; nullptr without "AcessoConsMovProduto"
// when the host system started the session. Shown modally by the caller.
QWidget* NovaConsultaMovProduto(Sessao& sessao, ImpressaoTexto* impressao,
                                std::function<void(const std::string&)> abreEndereco, int64_t codReduz, QWidget* pai);
// The entries consult on the product; nullptr without "AcessoConsultaEntradasECustos" likewise.
QWidget* NovaConsultaEntradasProdutos(Sessao& sessao, int64_t codReduz, QWidget* pai);

// For the product register: each opens its window on the product (the two consults modally).
void AbreFichaEstoque(Sessao& sessao, int64_t codReduz, QWidget* pai);
void AbreConsultaSaldosPorProduto(Sessao& sessao, int64_t codReduz, QWidget* pai);
void AbreConsultaMovProduto(Sessao& sessao, ImpressaoTexto* impressao,
                            std::function<void(const std::string&)> abreEndereco, int64_t codReduz, QWidget* pai);
void AbreConsultaEntradasProdutos(Sessao& sessao, int64_t codReduz, QWidget* pai);
