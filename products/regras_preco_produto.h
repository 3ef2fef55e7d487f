#pragma once
// What the branch's variant code changes in the product's prices, kept as data beside the
// register's other variant rules: which installations derive prices from a markup, keep a price
// table of their own, follow client prices or pay internal commissions. A code found in no table
// behaves as the default (none of these).

#include <string>
#include <vector>

// When the register recomputes prices from one another: the control the user left or the page
// shown. Each rule of the markup table names the moments it runs at.
enum class GatilhoPreco {
    SaiPrecoVenda,       // leaving "Preço venda" (LISTA1), also after lists 2-6 are derived
    AlteraOuGrava,       // opening the product for alteration and saving it
    EntraEstatisticos,   // entering "Estatísticos" while altering
    SaiMarkupOuCusto,    // leaving "Mark up" (LISTA6) or "Custo" (Pr_cus_zun)
    SaiUltimoCusto,      // leaving "Ultimo Custo"
    SaiMarkup2,          // leaving "Mark Up 2" (LISTA7)
    SaiPrecoVenda2,      // leaving "Preço Venda 2" (LISTA2)
    MostraEstatisticos,  // showing "Estatísticos"
    SaiPrecoKgOuFator,   // leaving "Pr.KG" (CT) or "Fator preço" (Densidade)
};

enum class RegraPreco {
    MarkupSobreIntermediario,  // LISTA6 = % of LISTA1 over CustoIntermediario
    MarkupSobreUltimoCusto,    // LISTA6 = % of LISTA1 over ULTIMOCUST
    PrecoPeloMarkup,           // LISTA1 = ULTIMOCUST plus LISTA6 %
    Preco2PeloMarkup2,         // LISTA2 = ULTIMOCUST plus LISTA7 %
    Markup2SobreUltimoCusto,   // LISTA7 = % of LISTA2 over ULTIMOCUST
    PrecoPeloMarkupSemBaixar,  // LISTA1 from the markup only upwards, lists 2-4 from it
    PercentualDaLista1,        // the % of LISTA1 over the cost, shown beside it
    Preco2PelaDensidade,       // LISTA2 = CT x Densidade
};

// The rules that run at a moment in a variant, in the order they apply.
std::vector<RegraPreco> RegrasDePreco(GatilhoPreco gatilho, int modeloFatNf);

// How the price table's margins turn the net purchase price into the row's prices.
enum class MargemTabela {
    Acrescimo,  // price = net x (1 + margin / 100)
    Divisao,    // price = net / margin x 100, truncated to the cent
};

struct RegrasPrecoVariante {
    bool truncaListasDerivadas = false;  // lists 2-6 truncated to the cent after rounding
    bool margensDasListas = false;       // the box " Margem " (users of level "SUP" only)
    bool arredondaTruncaMarkup = false;  // markup and price to the cent, rounded then truncated
    bool avisaMarkupZerado = false;      // saving with LISTA6 zero warns
    bool precosDeClientes = false;       // a list price change follows into PRECOCLI
    bool tabelaDePrecos = false;         // page "Preços"
    MargemTabela margemTabela = MargemTabela::Acrescimo;
    bool comissaoInterna = false;  // the commission boxes only in a branch named "CASA"
    bool criaComissaoInterna = false;  // inclusion and alteration keep ComissaoProduto
    bool painelEstatisticos2 = false;  // "Mark Up 2" and "Preço Venda 2" on "Estatísticos"
    bool botaoPrecosPrincipal = false;  // "Preços" of "Principal" opens "Lista de Preço" (point 196)
};

RegrasPrecoVariante RegrasPrecoDaVariante(int modeloFatNf);

// Whether the branch shows and keeps internal commissions: variants of internal commissions in a
// branch whose name holds "CASA"; every other variant shows them.
bool MostraComissoes(const RegrasPrecoVariante& regras, const std::string& nomeFilial);
