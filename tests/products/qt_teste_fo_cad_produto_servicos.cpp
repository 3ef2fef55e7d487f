// "Cadastro de Produtos", headless: what the window does around a product (cloning, the export,
// the copy into the group's other stores, the description log, the stock consults).

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "products/exportacao_produtos.h"
#include "products/qt_fo_cad_produto.h"
#include "products/qt_fo_log_descricao_produto.h"
#include "session/textos.h"
#include "stock/qt_fo_consulta_entradas_produtos.h"
#include "store/instalacao_existente.h"
#include "tests/products/leitor_xlsx.h"
#include "tests/products/produtos_teste.h"
#include "tests/registers/cadastro_teste.h"

using namespace cadastro_teste;
using namespace produtos_teste;

namespace {

// The fixture builds its own installation, so a subclass can ask for more stores through the
// constructor.
struct FoCadProdutoServicos : ::testing::Test {
    InstalacaoTeste inst;
    InteracaoRoteirizada& roteiro = inst.interacao;
    TDMAS dmas{inst.motor, Sessao::kAlias};
    std::unique_ptr<TFoCadProduto> fo;

    explicit FoCadProdutoServicos(int lojas = 1) : inst(lojas) {}
    // Every scripted question, message and dialog must have been used by the end of the test. If
    // one was never reached, the summary explains which.
    void TearDown() override { EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo(); }

    TFoCadProduto& abre() {
        fo = std::make_unique<TFoCadProduto>(inst.sessao, dmas);
        fo->show();
        return *fo;
    }
    QString codigoAtual() const { return celula(fo->Grade, linhaAtual(fo->Grade), 1); }
    // The model may load rows lazily, so every row is fetched before searching. Otherwise a code
    // past the first batch would be reported as missing.
    void vaiAoCodigo(const QString& codigo) {
        auto* m = fo->Grade->model();
        while (m->canFetchMore({})) m->fetchMore({});
        for (int l = 0; l < m->rowCount(); ++l)
            if (m->index(l, 1).data().toString() == codigo) return fo->Grade->setCurrentIndex(m->index(l, 1));
        ADD_FAILURE() << "fora da lista: " << codigo.toStdString();
    }
    bool naLista() const { return fo->Paginas->isTabVisible(fo->Paginas->indexOf(fo->PaginaLista)); }
};

TEST_F(FoCadProdutoServicos, ClonarGravaOProximoCodigoEAbreOCloneEmAlteracaoSemCancelar) {
    produto(inst.motor, 5, "PORCA", {{"MARCA", "ACME"}});
    produto(inst.motor, 9, "ZINCO");
    abre();
    vaiAoCodigo("5");
    roteiro.esperaPergunta("Tem certeza que deseja clonar o registro selecionado?", Resposta::Sim);
    roteiro.esperaMensagem("Registro clonado com sucesso! Clique em GRAVAR na próxima tela para concluir!",
                           TipoMensagem::Informacao);
    // The clone takes the next free code. With codes 5 and 9 present that is 10, and it is written
    // to Estproma.DB at once with the source's name and brand.
    fo->ClonarProduto1->trigger();
    EXPECT_EQ(leLinha(inst.motor, "Estproma.DB", {1, 10}, {"NOME1", "MARCA"}),
              (Campos{{"NOME1", "PORCA"}, {"MARCA", "ACME"}}));
    EXPECT_FALSE(naLista());
    EXPECT_EQ(fo->edCodigo->text(), "10");
    EXPECT_EQ(fo->cbOrdem->currentText(), "Codigo");
    EXPECT_TRUE(fo->BtnGravar->isEnabled());
    // Cancel is disabled while the clone is being edited, because the clone row already exists.
    // The only way out is to save it.
    EXPECT_FALSE(fo->BtnCancelar->isEnabled());

    digita(fo->edNome, "PORCA M8");
    fo->BtnGravar->click();
    EXPECT_TRUE(naLista()) << roteiro.resumo();
    EXPECT_EQ(codigoAtual(), "10");
    EXPECT_EQ(leLinha(inst.motor, "Estproma.DB", {1, 10}, {"NOME1"}), (Campos{{"NOME1", "PORCA M8"}}));
    // Saving the clone changes only row 10, and the source product 5 keeps its name.
    EXPECT_EQ(leLinha(inst.motor, "Estproma.DB", {1, 5}, {"NOME1"}), (Campos{{"NOME1", "PORCA"}}));
}

// The file is named by the second it is written: start at a fresh one so the name is known.
std::string ArquivoNoProximoSegundo(const Sessao& sessao) {
    // The name only changes when the clock passes into a new second. Waiting for that change
    // leaves the rest of the second for the export, so it writes to the name returned here.
    const auto antes = ArquivoExportacaoProdutos(sessao);
    while (ArquivoExportacaoProdutos(sessao) == antes) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ArquivoExportacaoProdutos(sessao);
}

TEST_F(FoCadProdutoServicos, ExportarGravaAsLinhasDaListaComAsColunasDaGradeEDizOArquivo) {
    produto(inst.motor, 5, "PORCA", {{"REFERENCIA", "007"}});
    produto(inst.motor, 6, "ARRUELA", {{"REFERENCIA", "008"}});
    produto(inst.motor, 7, "INATIVO", {{"SITUACAO", "0"}});
    abre();
    // Hiding "Filial" shows that the export follows the grid's visible columns, which is why the
    // header has one column fewer than the model.
    fo->Grade->setColumnHidden(0, true);  // "Filial": hidden by the user, left out
    std::string aberto;
    // The opener is replaced so the test records the path instead of opening the file.
    fo->abreEndereco = [&](const std::string& a) { aberto = a; };
    const std::string arquivo = ArquivoNoProximoSegundo(inst.sessao);
    roteiro.esperaMensagem("Dados exportados para " + arquivo, TipoMensagem::Informacao);
    fo->ExportarDados1->trigger();
    EXPECT_EQ(aberto, arquivo);

    auto folha = leitor_xlsx::le(arquivo);
    // One header and two data rows: the product with SITUACAO 0 is left out of the export.
    ASSERT_EQ(folha.linhas.size(), 3u);
    EXPECT_EQ(folha.titulo, kTituloExportacaoProdutos);
    const std::vector<std::string> inicio(folha.linhas[0].begin(), folha.linhas[0].begin() + 4);
    EXPECT_EQ(inicio, (std::vector<std::string>{"Codigo", "Referência", "Descrição", "Ref. Fornec"}));
    EXPECT_EQ(folha.linhas[0].size(), static_cast<size_t>(fo->Grade->model()->columnCount() - 1));
    for (size_t l : {1u, 2u}) folha.linhas[l].resize(3);
    // ARRUELA comes before PORCA, so the rows follow the list's name order, not code order.
    EXPECT_EQ(folha.linhas[1], (std::vector<std::string>{"6", "008", "ARRUELA"}));
    EXPECT_EQ(folha.linhas[2], (std::vector<std::string>{"5", "007", "PORCA"}));
}

// Three stores with one product register, working in store 1.
struct FoCadProdutoGrupo : FoCadProdutoServicos {
    FoCadProdutoGrupo() : FoCadProdutoServicos(3) {}

    std::string pastaLoja(size_t loja) {
        return instalacao::pastaEmpresa(inst.opcoes.caminhos, inst.opcoes.empresas.at(loja));
    }
    Campos nomeNaLoja(size_t loja) {
        // Each store's Estproma.DB is read straight from its own folder, not through the session
        // alias. An empty result means the product is missing there.
        motor::Tabela t(inst.motor, pastaLoja(loja), "Estproma.DB");
        t.abre();
        if (!t.buscaChave({1, 42})) return {};
        return {{"NOME1", t.valor("NOME1")}};
    }
    void SetUp() override {
        auto& s = inst.sessao;
        // Store numbers are zero-padded to two digits before going into the session's store list.
        for (const auto& e : inst.opcoes.empresas)
            s.Lojas.push_back({CompletaEsquerda(std::to_string(e.loja), 2, '0'), e.diretorio, e.nome});
        s.DirLojaPrincipal = inst.opcoes.empresas.front().diretorio;
        s.ProdutoUnico = true;
        s.LojaAtual = 1;
        s.DirDados = pastaLoja(1);
        // The alias is pointed at store 1 so that produto() and the window both work in store 1's
        // folder.
        inst.motor.defineAlias(Sessao::kAlias, s.DirDados);
        produto(inst.motor, 42, "PORCA");
        // Stores 0 and 2 get the same key with the name "ANTIGO". A save that reaches them will
        // overwrite it.
        for (size_t loja : {0, 2}) {
            motor::Tabela t(inst.motor, pastaLoja(loja), "Estproma.DB");
            t.abre();
            t.insere();
            t.campo("Filial") = 1;
            t.campo("Cod_Reduz") = 42;
            t.campo("NOME1") = "ANTIGO";
            t.grava();
        }
    }
};

TEST_F(FoCadProdutoGrupo, GravarRegravaOProdutoNasOutrasLojas) {
    abre();
    vaiAoCodigo("42");
    fo->BtnAlterar->click();
    digita(fo->edNome, "PORCA M8");
    fo->BtnGravar->click();
    EXPECT_TRUE(naLista()) << roteiro.resumo();
    // All three stores, the current one included, end up with the new name.
    for (size_t loja : {0, 1, 2}) EXPECT_EQ(nomeNaLoja(loja), (Campos{{"NOME1", "PORCA M8"}})) << loja;
    EXPECT_EQ(fo->windowTitle(), "Cadastro de Produtos");
}

TEST_F(FoCadProdutoServicos, ConsultasDoMenuAbremNoProdutoDaLinha) {
    produto(inst.motor, 5, "PORCA");
    produto(inst.motor, 6, "ARRUELA");
    gravaLinha(inst.motor, "Sped_AlteraProduto.DB",
               {{"Filial", 1}, {"Cod_Reduz", 5}, {"DataAlteracao", "2024-03-05"}, {"Descricao", "PORCA VELHA"}});
    abre();
    vaiAoCodigo("5");
    ASSERT_TRUE(fo->ConsultaEntradasCustos1->isEnabled());
    roteiro.esperaDialogo("TfoConsultaEntradasProdutos", [](DialogoModal& d) {
        // The entries dialog opens already set to the product on the current row.
        EXPECT_EQ(dynamic_cast<TfoConsultaEntradasProdutos&>(d).edtCodigo->text(), "5");
        return 0;
    });
    fo->ConsultaEntradasCustos1->trigger();

    roteiro.esperaDialogo("TFoLogDescricaoProduto", [](DialogoModal& d) {
        auto& log = dynamic_cast<TFoLogDescricaoProduto&>(d);
        EXPECT_EQ(log.windowTitle(), "Produto : 5 - PORCA");
        // Column 1 of the log shows the description the product had before the change recorded in
        // Sped_AlteraProduto.DB.
        EXPECT_EQ(colunaGrade(log.grdLog, 1), QStringList{"PORCA VELHA"});
        return 0;
    });
    fo->ConsultaLogDescricao1->trigger();
}

TEST_F(FoCadProdutoServicos, RestaurarColunasApagaOLayoutEFechaSemGravaLoDeNovo) {
    produto(inst.motor, 5, "PORCA");
    const auto layout = std::filesystem::path(inst.sessao.DirIni) / "grdProdutos.ini";
    abre();
    fo->Grade->setColumnHidden(3, true);
    // Closing the window writes the grid layout, including hidden column 3, to grdProdutos.ini in
    // DirIni.
    fo->close();
    ASSERT_TRUE(std::filesystem::exists(layout));
    abre();
    ASSERT_TRUE(fo->Grade->isColumnHidden(3));

    roteiro.esperaMensagem("Para concluir esta alteração, a tela será fechada!!!", TipoMensagem::Informacao);
    fo->RestaurarColunas1->trigger();
    EXPECT_FALSE(fo->isVisible());
    // The restore deletes the layout and closes the window. The close does not write the layout
    // back, so the file stays gone.
    EXPECT_FALSE(std::filesystem::exists(layout));
    abre();
    EXPECT_FALSE(fo->Grade->isColumnHidden(3));
}

}  // namespace
