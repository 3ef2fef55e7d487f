// The variant rules of the product register, read as the window reads them: one case per code
// that a table names, and a code that no table names behaving as the default.

#include <gtest/gtest.h>

#include "products/regras_variante_produto.h"

namespace {

// Checks the rule set that RegrasDaVariante returns for a variant code, and PedeSenhaGravacao
// applied to one of its fields, against hand-written case tables. Each test walks its array, and
// SCOPED_TRACE labels every failure so a broken row names its code. Each test then compares the
// returned fields one by one. Code 0 is in every table as the baseline the other codes are read
// against.
struct CasoRotulo {
    int variante;
    const char* localizacao;
    const char* largura;
    const char* comprimento;
};

TEST(RegrasVarianteProduto, RotulosDaPaginaPrincipal) {
    // 86, 239 and 438 share the "Cod. Barras" location label. 121 changes only the width label and
    // 224 only the length label; the other rows keep the labels of code 0.
    const CasoRotulo casos[] = {
        {0, "Localização", "Largura", "Comprimento"},   {51, "Modelo", "Largura", "Comprimento"},
        {86, "Cod. Barras", "Largura", "Comprimento"},  {239, "Cod. Barras", "Largura", "Comprimento"},
        {438, "Cod. Barras", "Largura", "Comprimento"}, {121, "Localização", "M2", "Comprimento"},
        {224, "Localização", "Largura", "Altura"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.variante);
        const auto r = RegrasDaVariante(c.variante);
        EXPECT_EQ(r.rotuloLocalizacao, c.localizacao);
        EXPECT_EQ(r.rotuloLargura, c.largura);
        EXPECT_EQ(r.rotuloComprimento, c.comprimento);
    }
}

TEST(RegrasVarianteProduto, NovoProdutoEOrdemInicialDaLista) {
    struct Caso {
        int variante;
        const char* unidade;
        OrdemProduto ordem;
        int limite;
        bool prefixa;
    };
    // Each row pairs the unit a new product starts with, the initial list order, the proposal
    // limit and whether a new product is prefixed. Only 51 and 114 carry a nonzero limit, only 75
    // turns the prefix off, and only 160 starts ordered by code.
    const Caso casos[] = {
        {0, "", OrdemProduto::Nome, 0, true},          {51, "PC", OrdemProduto::Nome, 4014510, true},
        {132, "PC", OrdemProduto::Nome, 0, true},      {148, "PC", OrdemProduto::Nome, 0, true},
        {177, "PC", OrdemProduto::Nome, 0, true},      {277, "PC", OrdemProduto::Nome, 0, true},
        {74, "", OrdemProduto::Referencia, 0, true},   {97, "", OrdemProduto::Referencia, 0, true},
        {113, "", OrdemProduto::Referencia, 0, true},  {207, "", OrdemProduto::Referencia, 0, true},
        {241, "", OrdemProduto::Referencia, 0, true},  {424, "", OrdemProduto::Referencia, 0, true},
        {160, "", OrdemProduto::Codigo, 0, true},      {114, "", OrdemProduto::Nome, 20001, true},
        {75, "", OrdemProduto::Nome, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.variante);
        const auto r = RegrasDaVariante(c.variante);
        EXPECT_EQ(r.unidadeNovoProduto, c.unidade);
        EXPECT_EQ(r.ordemInicial, c.ordem);
        EXPECT_EQ(r.limiteProposta, c.limite);
        EXPECT_EQ(r.prefixaNovoProduto, c.prefixa);
    }
}

TEST(RegrasVarianteProduto, QuemPedeOPonto58AoGravar) {
    struct Caso {
        int variante;
        char processo;
        const char* nivel;
        bool pede;
    };
    // PedeSenhaGravacao takes the code's rule, the process letter and the user level. For 0, both
    // 'I' and 'A' ask; for 51 only 'A' does. 132 on 'A' asks for USU but not for SUP, so the level
    // counts. 277 asks on 'I' and not on 'A'.
    const Caso casos[] = {
        {0, 'I', "SUP", true},    {0, 'A', "USU", true},    {51, 'I', "USU", false},  {51, 'A', "SUP", true},
        {53, 'I', "USU", false},  {135, 'I', "USU", false}, {8, 'I', "USU", false},   {8, 'A', "USU", true},
        {177, 'I', "USU", false}, {132, 'I', "ADM", false}, {132, 'A', "SUP", false}, {132, 'A', "USU", true},
        {277, 'I', "USU", true},  {277, 'A', "", false},
    };
    for (const auto& c : casos) {
        // The trace joins code, letter and level, so the row 132, 'A', "USU" reads as 132AUSU.
        SCOPED_TRACE(std::to_string(c.variante) + c.processo + c.nivel);
        EXPECT_EQ(PedeSenhaGravacao(RegrasDaVariante(c.variante).senhaGravacao, c.processo, c.nivel), c.pede);
    }
}

TEST(RegrasVarianteProduto, VerificacoesEPontosDeAcesso) {
    struct Caso {
        int variante;
        bool verificaReferencia;
        bool inativaComSaldo;
        bool nivel5NaMarca;
        int pontoFiltrar;
        int pontoAlteracao;
        bool referenciaDoFornecedor;
    };
    // Codes 90, 168 and 255 drop the reference check. 86, 239 and 438 add inactivation with
    // balance and access points 171 and 142, and 95 keeps only point 142. 51, 148, 160, 177 and
    // 213 copy level 5 into the brand, and only 51 takes the supplier's reference.
    const Caso casos[] = {
        {0, true, false, false, 0, 0, false},     {90, false, false, false, 0, 0, false},
        {168, false, false, false, 0, 0, false},  {255, false, false, false, 0, 0, false},
        {86, true, true, false, 171, 142, false}, {239, true, true, false, 171, 142, false},
        {438, true, true, false, 171, 142, false}, {95, true, false, false, 0, 142, false},
        {160, true, false, true, 0, 142, false},  {51, true, false, true, 0, 0, true},
        {148, true, false, true, 0, 0, false},    {213, true, false, true, 0, 0, false},
        {177, true, false, true, 0, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.variante);
        const auto r = RegrasDaVariante(c.variante);
        EXPECT_EQ(r.verificaReferencia, c.verificaReferencia);
        EXPECT_EQ(r.inativaComSaldo, c.inativaComSaldo);
        EXPECT_EQ(r.copiaNivel5NaMarca, c.nivel5NaMarca);
        EXPECT_EQ(r.pontoFiltrar, c.pontoFiltrar);
        EXPECT_EQ(r.pontoAlteracao, c.pontoAlteracao);
        EXPECT_EQ(r.referenciaDoFornecedor, c.referenciaDoFornecedor);
        EXPECT_EQ(r.pontoNcm, c.variante == 121 ? 128 : 0);
    }
    // 121 is in no row above, so its NCM point of 128 is checked here on its own.
    EXPECT_EQ(RegrasDaVariante(121).pontoNcm, 128);
}

TEST(RegrasVarianteProduto, CamposChecagensENotasDoProdutoAberto) {
    struct Caso {
        int variante;
        int tamanhoNome;
        const char* foraDoEmpenho;
        bool producaoERegiao, listasDiferentes, lista1Fixa, restringeUsu, focoFiscal, obsFornecedores;
    };
    // Code 8 is the only one here with a name size, 35. It and 160 leave different sets of
    // situation letters out of the commitment, the same sets the commitment tests pass. 160 also
    // fixes list 1, and 150, 86, 170, 172 and 95 each turn on a single flag.
    const Caso casos[] = {
        {0, 0, "", false, false, false, false, false, false},
        {8, 35, "BEF", false, false, false, false, false, false},
        {160, 0, "BF", false, false, true, false, false, false},
        {150, 0, "", true, false, false, false, false, false},
        {86, 0, "", false, true, false, false, false, false},
        {438, 0, "", false, false, false, false, false, false},  // shares 86's label, not its list check
        {170, 0, "", false, false, false, true, false, false},
        {172, 0, "", false, false, false, false, true, false},
        {95, 0, "", false, false, false, false, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.variante);
        const auto r = RegrasDaVariante(c.variante);
        EXPECT_EQ(r.tamanhoNome, c.tamanhoNome);
        EXPECT_EQ(r.situacoesForaDoEmpenho, c.foraDoEmpenho);
        EXPECT_EQ(r.exigeProducaoERegiao, c.producaoERegiao);
        EXPECT_EQ(r.listasDiferentes, c.listasDiferentes);
        EXPECT_EQ(r.lista1FixaNaAlteracao, c.lista1Fixa);
        EXPECT_EQ(r.restringeUsuarioComum, c.restringeUsu);
        EXPECT_EQ(r.focoFiscalAposUnidade, c.focoFiscal);
        EXPECT_EQ(r.obsFornecedores, c.obsFornecedores);
    }
}

TEST(RegrasVarianteProduto, PontosDaAberturaEDoEmpenho) {
    struct Caso {
        int variante, aoAbrir, soLeitura, empenho1;
    };
    // Code 8 moves point 23 from opening to read-only mode. 160 keeps it on opening and adds point
    // 58 as pontoEmpenho1, and 51 matches 0.
    const Caso casos[] = {{0, 23, 0, 0}, {8, 0, 23, 0}, {160, 23, 0, 58}, {51, 23, 0, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.variante);
        const auto r = RegrasDaVariante(c.variante);
        EXPECT_EQ(r.pontoAoAbrir, c.aoAbrir);
        EXPECT_EQ(r.pontoSoLeitura, c.soLeitura);
        EXPECT_EQ(r.pontoEmpenho1, c.empenho1);
    }
}

}  // namespace
