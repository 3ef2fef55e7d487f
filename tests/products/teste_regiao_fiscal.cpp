// The fiscal regions of a product: what the chooser offers, the inclusion of the region it
// returns, and the audit entries of an alteration and a deletion.

#include "engine/consulta.h"
#include "products/regiao_fiscal.h"
#include "tests/products/rotinas_teste.h"
#include "tests/registers/dados_cadastro.h"

using namespace produtos_teste;

namespace {

// Tests the fiscal regions of product 7 in branch 1. RegioesDoEscolhedor lists the regions of the
// states and always adds 9. IncluiRegiaoFiscal checks the chosen text, refuses a duplicate and
// adds a row through the regioes table. RegistraGravacaoRegiao and ExcluiRegiaoFiscal write audit
// rows, which linhasLogDoMes reads back. Each expected message or question is queued on roteiro
// before the call that raises it.
constexpr int64_t kCodigo = 7;

struct RegiaoFiscal : ProdutosTeste {
    motor::Tabela regioes{inst.motor, Sessao::kAlias, "ALIQBASE.DB"};

    void SetUp() override { regioes.abre(); }

    // Each row reads as "REGIAOFISC|Base_IsentaOutras".
    std::vector<std::string> linhas() {
        return linhasDoProduto(inst.motor, Sessao::kAlias, "ALIQBASE.DB", 1, kCodigo, {"REGIAOFISC", "Base_IsentaOutras"});
    }
};

TEST_F(RegiaoFiscal, OEscolhedorOfereceAsRegioesDosEstadosEAinda9) {
    // The installation's states are in regions 1, 2 and 3 ("EX").
    EXPECT_EQ(RegioesDoEscolhedor(inst.motor),
              (std::vector<std::string>{"Região - 1", "Região - 2", "Região - 3", "Região - 9"}));
    // Region 1 has six states, and Minas Gerais comes first.
    const auto sudeste = EstadosDaRegiao(inst.motor, "1");
    ASSERT_EQ(sudeste.size(), 6u);
    EXPECT_EQ(sudeste.front(), (std::pair<std::string, std::string>{"MG", "Minas Gerais"}));

    // A state of region 9 does not make it offered twice; with no states at all it is still there.
    insere(inst.motor, Sessao::kAlias, "ESTADO.DB", {{"ESTADO", "ZZ"}, {"DESCRICAO", "Teste"}, {"REGIAOFISC", "9"}});
    EXPECT_EQ(RegioesDoEscolhedor(inst.motor).back(), "Região - 9");
    EXPECT_EQ(RegioesDoEscolhedor(inst.motor).size(), 4u);
    // With every state deleted, region 9 is the only one offered.
    motor::Consulta(inst.motor, Sessao::kAlias, "DELETE FROM ESTADO").executaSql();
    EXPECT_EQ(RegioesDoEscolhedor(inst.motor), std::vector<std::string>{"Região - 9"});
}

TEST_F(RegiaoFiscal, InclusaoDaRegiaoEscolhida) {
    struct Caso {
        const char* escolhida;
        bool incluida;
        const char* mensagem;  // null: none
        TipoMensagem tipo;
    };
    // The cases run in order against the same table, so the second "1" is refused because the
    // first added it. "10" is outside the regions, and an empty choice returns false with no
    // message.
    const Caso casos[] = {
        {"", false, nullptr, TipoMensagem::Informacao},  // chooser cancelled
        {"10", false, kRegiaoFiscalInvalida, TipoMensagem::Erro},
        {"1", true, nullptr, TipoMensagem::Informacao},
        {"1", false, kRegiaoFiscalJaExiste, TipoMensagem::Informacao},
        {"9", true, nullptr, TipoMensagem::Informacao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("'") + c.escolhida + "'");
        if (c.mensagem) roteiro.esperaMensagem(c.mensagem, c.tipo);
        EXPECT_EQ(IncluiRegiaoFiscal(inst.sessao, regioes, kCodigo, c.escolhida), c.incluida);
        // Checks that the queued message, if any, was the one shown.
        EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo();
    }
    // Each included row gets Base_IsentaOutras "O".
    EXPECT_EQ(linhas(), (std::vector<std::string>{"1|O", "9|O"}));
}

TEST_F(RegiaoFiscal, AlteracaoGravaDuasEntradasAAnteriorPrimeiroEExclusaoUma) {
    const ValoresRegiaoFiscal antes{"1", ValorFixo::deReal(18), ValorFixo::deReal(100), ValorFixo::deReal(7),
                                    ValorFixo::deReal(71.78), "3", "00"};
    ValoresRegiaoFiscal agora = antes;
    agora.aliquota = ValorFixo::deReal(12.5);
    agora.mva = ValorFixo();
    agora.cst = "60";
    // 'A' writes two entries, the previous values (ANTERIOR) and then the current ones (ATUAL);
    // 'I' writes one. An empty ValorFixo is written as 0, and numbers use a decimal comma without
    // trailing zeros.
    RegistraGravacaoRegiao(inst.sessao, 'A', kCodigo, antes, agora);
    RegistraGravacaoRegiao(inst.sessao, 'I', kCodigo, {}, agora);

    // A region row with only some fields, so the deletion entry shows the missing ones as 0 and an
    // empty stamp.
    insere(inst.motor, Sessao::kAlias, "ALIQBASE.DB",
           {{"Filial", 1}, {"Cod_Reduz", kCodigo}, {"REGIAOFISC", "2"}, {"ALIQUOTA", 7.0}, {"CstICMS", "10"}});
    // ExcluiRegiaoFiscal deletes the row the table is positioned on.
    ASSERT_TRUE(regioes.buscaChave({1, kCodigo, "2"}));
    // Answering No returns false and keeps the row; only Yes deletes it and logs it.
    roteiro.esperaPergunta(kConfirmaExclusaoRegiao, Resposta::Nao);
    EXPECT_FALSE(ExcluiRegiaoFiscal(inst.sessao, regioes));
    roteiro.esperaPergunta(kConfirmaExclusaoRegiao, Resposta::Sim);
    EXPECT_TRUE(ExcluiRegiaoFiscal(inst.sessao, regioes));
    EXPECT_TRUE(linhas().empty());

    EXPECT_EQ(cadastro_teste::linhasLogDoMes(inst.motor),
              (std::vector<std::string>{
                  "FoCadProduto|E|Nenhum|Edição de região fiscal Produto ANTERIOR: 7|Região: 1|Aliq.: 18|Base: 100"
                  "|Aliq. Cup.: 7|Mva: 71,78|Carimbo: 3|Cst: 00",
                  "FoCadProduto|E|Nenhum|Edição de região fiscal Produto ATUAL: 7|Região: 1|Aliq.: 12,5|Base: 100"
                  "|Aliq. Cup.: 7|Mva: 0|Carimbo: 3|Cst: 60",
                  "FoCadProduto|I|Nenhum|Inclusão região fiscal Produto: 7|Região: 1|Aliq.: 12,5|Base: 100"
                  "|Aliq. Cup.: 7|Mva: 0|Carimbo: 3|Cst: 60",
                  "FoCadProduto|X|Nenhum|Exclusão de região fiscal Produto: 7|Região: 2|Aliq.: 7|Base: 0"
                  "|Aliq. Cup.: 0|Mva: 0|Carimbo: |Cst: 10",
              }));
}

}  // namespace
