// A group of three stores with a single product register, working in store 1: a CEST applied to
// an NCM reaches every product of that NCM, in every branch and store, each store all or nothing.

#include "engine/erro_banco.h"
#include "products/cest_ncm.h"
#include "session/textos.h"
#include "store/instalacao_existente.h"
#include "tests/products/rotinas_teste.h"

using namespace produtos_teste;

namespace {

constexpr const char* kNcm = "87089990";
constexpr const char* kCest = "0199900";

struct CestNoNcm : ProdutosTeste {
    CestNoNcm() : ProdutosTeste(3) {}

    std::string pastaLoja(size_t loja) {
        return instalacao::pastaEmpresa(inst.opcoes.caminhos, inst.opcoes.empresas.at(loja));
    }

    void SetUp() override {
        auto& s = inst.sessao;
        for (const auto& e : inst.opcoes.empresas)
            s.Lojas.push_back({CompletaEsquerda(std::to_string(e.loja), 2, '0'), e.diretorio, e.nome});
        s.DirLojaPrincipal = inst.opcoes.empresas.front().diretorio;
        s.ProdutoUnico = true;
        s.LojaAtual = 1;
        s.DirDados = pastaLoja(1);
        inst.motor.defineAlias(Sessao::kAlias, s.DirDados);
        // In every store: two products of the NCM in branch 1, one in branch 2, one of another NCM.
        for (size_t loja : {0, 1, 2}) {
            const auto pasta = pastaLoja(loja);
            for (auto [filial, codigo, ncm] : {std::tuple{1, 10, kNcm}, std::tuple{1, 11, kNcm},
                                               std::tuple{2, 10, kNcm}, std::tuple{1, 12, "40169300"}})
                insere(inst.motor, pasta, "Estproma.DB",
                       {{"Filial", filial}, {"Cod_Reduz", codigo}, {"CLAS_FISC", ncm}, {"CEST", "0100700"}});
        }
    }

    // The CEST of each product of a store, "filial/codigo=CEST", in key order.
    std::vector<std::string> cests(size_t loja) {
        motor::Tabela t(inst.motor, pastaLoja(loja), "Estproma.DB");
        t.usaTravas(false);
        t.abre();
        std::vector<std::string> r;
        for (t.primeiro(); !t.eof(); t.proximo())
            r.push_back(t.valor("Filial").comoTexto() + "/" + t.valor("Cod_Reduz").comoTexto() + "=" +
                        t.valor("CEST").comoTexto());
        return r;
    }
};

const std::vector<std::string> kAplicado{"1/10=0199900", "1/11=0199900", "1/12=0100700", "2/10=0199900"};
const std::vector<std::string> kComoEstava{"1/10=0100700", "1/11=0100700", "1/12=0100700", "2/10=0100700"};

TEST_F(CestNoNcm, ChegaATodaFilialEATodaLojaQueTemONcm) {
    roteiro.esperaPergunta("Confirma aplicar este CEST em todos os produtos com o NCM 87089990?", Resposta::Sim);
    roteiro.esperaMensagem(kCestAplicado, TipoMensagem::Informacao);
    EXPECT_TRUE(AplicaCestAoNcm(inst.sessao, kCest, kNcm).empty());
    for (size_t loja : {0, 1, 2}) EXPECT_EQ(cests(loja), kAplicado) << "loja " << loja;
}

TEST_F(CestNoNcm, UmaLojaQueFalhaFicaInteiraComoEstavaEAsOutrasRecebem) {
    // A desktop of store 0 is editing its second product of the NCM.
    auto emEdicao = std::make_unique<motor::Tabela>(inst.motor, pastaLoja(0), "Estproma.DB");
    emEdicao->abre();
    ASSERT_TRUE(emEdicao->buscaChave({1, 11}));
    emEdicao->edita();

    roteiro.esperaPergunta("Confirma aplicar este CEST em todos os produtos com o NCM 87089990?", Resposta::Sim);
    roteiro.esperaMensagem("Erro ao aplicar o CEST!\n\nLoja 00 - " + inst.sessao.Lojas.at(0).nome +
                               "\nErro : " + motor::kRegistroBloqueado +
                               "\n\nOs produtos dessas lojas ficaram como estavam: aplique o CEST novamente para "
                               "concluir.",
                           TipoMensagem::Erro);
    const auto falhas = AplicaCestAoNcm(inst.sessao, kCest, kNcm);
    ASSERT_EQ(falhas.size(), 1u);
    EXPECT_EQ(falhas[0].loja.codigo, "00");
    EXPECT_EQ(cests(1), kAplicado) << "the own store";
    EXPECT_EQ(cests(2), kAplicado) << "the store after it";
    emEdicao->cancela();
    emEdicao.reset();
    EXPECT_EQ(cests(0), kComoEstava) << "not even the product before the one in edit";

    roteiro.esperaPergunta("Confirma aplicar este CEST em todos os produtos com o NCM 87089990?", Resposta::Sim);
    roteiro.esperaMensagem(kCestAplicado, TipoMensagem::Informacao);
    EXPECT_TRUE(AplicaCestAoNcm(inst.sessao, kCest, kNcm).empty());
    EXPECT_EQ(cests(0), kAplicado);
}

TEST_F(CestNoNcm, SemCadastroUnicoSoALojaAtualOValorDigitadoVaiComoValorENcmEmBrancoNaoVale) {
    inst.sessao.ProdutoUnico = false;
    // A quote in what is typed is a value, not SQL.
    const std::string ncmEstranho = "8708' OR '1'='1";
    roteiro.esperaPergunta("Confirma aplicar este CEST em todos os produtos com o NCM " + ncmEstranho + "?",
                           Resposta::Sim);
    roteiro.esperaMensagem(kCestAplicado, TipoMensagem::Informacao);
    AplicaCestAoNcm(inst.sessao, kCest, ncmEstranho);
    EXPECT_EQ(cests(1), kComoEstava);

    roteiro.esperaPergunta("Confirma aplicar este CEST em todos os produtos com o NCM 87089990?", Resposta::Sim);
    roteiro.esperaMensagem(kCestAplicado, TipoMensagem::Informacao);
    AplicaCestAoNcm(inst.sessao, kCest, kNcm);
    EXPECT_EQ(cests(1), kAplicado);
    EXPECT_EQ(cests(0), kComoEstava);

    // Blank would reach every product without an NCM: refused before anything is asked.
    roteiro.esperaMensagem(kCestSemNcm, TipoMensagem::Erro);
    EXPECT_TRUE(AplicaCestAoNcm(inst.sessao, kCest, "").empty());
    EXPECT_EQ(cests(0), kComoEstava);
}

}  // namespace
