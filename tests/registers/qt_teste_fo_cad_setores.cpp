// "Tarsel - Cadastro de Setores", headless: its buttons, "Setor ja existe", the sector saved with
// the code typed, the audit rows of every save and delete, the permissions of external-call mode,
// Enter walking the grid's columns, the grid report, the help page, and the modal opening.

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <fstream>
#include <sstream>

#include "printing/impressao_texto.h"
#include "printing/qt_fo_colunas_relatorio.h"
#include "printing/qt_fo_tipo_impr.h"
#include "registers/qt_fo_cad_setores.h"
#include "session/arquivo_ini.h"
#include "session/permissoes.h"
#include "tests/registers/cadastro_teste.h"

using namespace cadastro_teste;

namespace {

// Printing that never reaches the desktop: the files it would show are kept.
class PlataformaDeTeste : public PlataformaImpressao {
public:
    // Reports success without running anything.
    int executa(const std::string&, const std::vector<std::string>&) override { return 0; }
    // Keeps the path of each preview instead of opening it, in the order the previews are
    // requested.
    bool visualizaImpressao(const std::string& arquivo, int) override {
        abertos.push_back(arquivo);
        return true;
    }
    std::vector<std::string> impressorasInstaladas() override { return {}; }
    void configuraImpressoraGrafica() override {}
    void imprimePaginaGrafica(const PaginaGrafica&) override {}
    void mostraAviso(const std::string&) override {}
    void fechaAviso() override {}
    void processaEventos() override {}

    std::vector<std::string> abertos;
};

// Reads the whole file in binary mode, so the checks see its bytes unchanged, with no newline
// translation.
std::string conteudo(const std::string& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

struct FoCadSetores : CadastroTeste {
    // Declared before "impressao", so the platform already exists when the printing object is
    // built over it.
    PlataformaDeTeste plataforma;
    ImpressaoTexto impressao{inst.sessao, plataforma};

    void SetUp() override {
        gravaLinha(inst.motor, "Setores.DB", {{"Codigo", 10}, {"Descricao", "Mecânica"}, {"PercImpostos", 5.0}});
        gravaLinha(inst.motor, "Setores.DB", {{"Codigo", 20}, {"Descricao", "Elétrica"}, {"PercImpostos", 2.5}});
        // This user name appears in each audit row checked below.
        inst.sessao.UsuarioAtual = "ADMIN";
    }
    void TearDown() override {
        CadastroTeste::TearDown();
        // Permissions loaded during a test are released after the base teardown, so they do not
        // leak into the next test.
        LiberaPermissoes(inst.sessao);
    }
    // Reads the captions of the push buttons in the layout at index 1 of the window's top-level
    // box layout, in layout order.
    static QStringList botoes(TFoCadSetores& fo) {
        QStringList r;
        QLayout* barra = static_cast<QBoxLayout*>(fo.layout())->itemAt(1)->layout();
        for (int i = 0; i < barra->count(); ++i)
            if (auto* b = qobject_cast<QPushButton*>(barra->itemAt(i)->widget())) r << b->text();
        return r;
    }
};

TEST_F(FoCadSetores, IncluirComOCodigoDigitadoEGravarRegistraNoLog) {
    TFoCadSetores fo(inst.sessao, &impressao);
    fo.show();
    EXPECT_EQ(fo.windowTitle(), "Tarsel - Cadastro de Setores");
    // "  Incluir" keeps its two leading spaces.
    EXPECT_EQ(botoes(fo),
              (QStringList{"Cancelar", "Gravar", "Excluir", "Alterar", "  Incluir", "Imprimir", "Fechar", "Ajuda"}));
    EXPECT_EQ(titulosGrade(fo.Grade), (QStringList{"Codigo", "Descricao", "Percentual"}));
    EXPECT_EQ(legendas(fo.PainelEdicao), (QStringList{"Descricao", "Percentual"}));

    // Code 20 already exists, so the prompt's answer is refused with an information message and
    // nothing is written.
    roteiro.esperaEntrada("Codigo", "20", "Incluir Novo");
    roteiro.esperaMensagem("Setor ja existe", TipoMensagem::Informacao);
    fo.BtnIncluir->click();
    EXPECT_FALSE(fo.editando());
    EXPECT_EQ(contaLinhas(inst.motor, "Setores.DB"), 2);

    // Code 15 is accepted and its row is written at once, which is why the grid already lists 10,
    // 15, 20 before saving.
    roteiro.esperaEntrada("Codigo", "15", "Incluir Novo");
    fo.BtnIncluir->click();
    ASSERT_TRUE(fo.editando());
    EXPECT_EQ(fo.focusWidget(), fo.edDescricao);
    EXPECT_EQ(colunaGrade(fo.Grade, 0), (QStringList{"10", "15", "20"}));
    digita(fo.edDescricao, "Pintura");
    // "3,5" uses a decimal comma and is stored as 3.5.
    digita(fo.edPercentual, "3,5");
    fo.BtnGravar->click();
    EXPECT_FALSE(fo.editando());
    EXPECT_EQ(leLinha(inst.motor, "Setores.DB", {15}, {"Descricao", "PercImpostos"}),
              (Campos{{"Descricao", "Pintura"}, {"PercImpostos", 3.5}}));

    fo.BtnAlterar->click();
    EXPECT_EQ(fo.focusWidget(), fo.edDescricao);
    digita(fo.edDescricao, "Pintura e Polimento");
    fo.BtnGravar->click();
    EXPECT_EQ(linhasLogDoMes(inst.motor),
              (std::vector<std::string>{
                  "FoCadSetores|I|ADMIN|Inclusão de cadastro de setores |Codigo: 15|Descrição: Pintura",
                  "FoCadSetores|E|ADMIN|Edição de cadastro de setores |Codigo: 15|Descrição: Pintura e Polimento",
              }));
}

// Unlike vehicles and staff, cancelling here keeps the row created at include, with its code and a
// null description, and writes no audit row.
TEST_F(FoCadSetores, CancelarDepoisDeIncluirMantemOSetorComOCodigo) {
    TFoCadSetores fo(inst.sessao, &impressao);
    fo.show();
    roteiro.esperaEntrada("Codigo", "30", "Incluir Novo");
    fo.BtnIncluir->click();
    digita(fo.edDescricao, "Funilaria");
    fo.BtnCancelar->click();
    EXPECT_FALSE(fo.editando());
    EXPECT_EQ(leLinha(inst.motor, "Setores.DB", {30}, {"Descricao"}), (Campos{{"Descricao", motor::Valor()}}));
    EXPECT_EQ(colunaGrade(fo.Grade, 0), (QStringList{"10", "20", "30"}));
    EXPECT_TRUE(linhasLogDoMes(inst.motor).empty());
}

TEST_F(FoCadSetores, ExcluirPerguntaERegistraAntesDeApagar) {
    TFoCadSetores fo(inst.sessao, &impressao);
    fo.show();
    // Row 1 is code 20, "Elétrica".
    fo.Grade->setCurrentIndex(fo.Grade->model()->index(1, 0));
    roteiro.esperaPergunta("Confirma eliminação deste negócio ?", Resposta::Sim, {.botoes = Botoes::SimNao});
    fo.BtnExcluir->click();
    EXPECT_EQ(leLinha(inst.motor, "Setores.DB", {20}, {"Codigo"}), Campos{});
    EXPECT_EQ(colunaGrade(fo.Grade, 0), (QStringList{"10"}));
    // The audit row still carries the description, so it is written while the record can still be
    // read, before the delete.
    EXPECT_EQ(linhasLogDoMes(inst.motor),
              (std::vector<std::string>{"FoCadSetores|X|ADMIN|Exclusão de cadastro de setor |Codigo: 20|Descrição: Elétrica"}));
}

// In external-call mode a user of level "USU" without "ExcluirSetor" is warned and deletes
// nothing, but may still include.
TEST_F(FoCadSetores, ChamadaExternaSemPermissaoNaoExclui) {
    inst.sessao.ChamadaExterna = true;
    inst.sessao.UsuarioAtual = "BALCAO";
    inst.sessao.NivelUsuario = "USU";
    TFoCadSetores fo(inst.sessao, &impressao);
    fo.show();
    roteiro.esperaMensagem("O usuário BALCAO não possui permissão de acesso para esta função! \r\n\r\n"
                           "Nome Permissão : Excluir setores\r\nNome Interno   : ExcluirSetor\r\n\r\n"
                           "Entre em contato com o administrador de sistema para que atribua esta permissão ao seu "
                           "grupo de usuários!",
                           TipoMensagem::Aviso);
    fo.BtnExcluir->click();
    EXPECT_EQ(contaLinhas(inst.motor, "Setores.DB"), 2);
    EXPECT_TRUE(linhasLogDoMes(inst.motor).empty());

    // Including is among the counter staff's permissions.
    roteiro.esperaEntrada("Codigo", "40", "Incluir Novo");
    fo.BtnIncluir->click();
    EXPECT_TRUE(fo.editando());
    // Leaves editing, so the row written for code 40 stays behind.
    fo.BtnCancelar->click();
}

// Starting on column 1, each Enter moves one column right and wraps from the last column to the
// first, always on row 0.
TEST_F(FoCadSetores, EnterNaGradeAndaPelasColunas) {
    TFoCadSetores fo(inst.sessao, &impressao);
    fo.show();
    fo.Grade->setCurrentIndex(fo.Grade->model()->index(0, 1));
    for (int esperada : {2, 0, 1}) {
        QTest::keyClick(fo.Grade, Qt::Key_Return);
        EXPECT_EQ(fo.Grade->currentIndex().column(), esperada);
        EXPECT_EQ(fo.Grade->currentIndex().row(), 0);
    }
}

TEST_F(FoCadSetores, ImprimirAGradeEAbrirAAjuda) {
    TFoCadSetores fo(inst.sessao, &impressao);
    std::string aberto;
    // The help address is captured here instead of being opened.
    fo.abreEndereco = [&](const std::string& e) { aberto = e; };
    fo.show();
    // The help button is enabled only when the ini file gives a help site.
    EXPECT_FALSE(fo.BtnAjuda->isEnabled()) << "no help site configured";

    // The columns dialog is cancelled, yet printing goes on through the print-type dialog and the
    // confirmation to exactly one preview.
    roteiro.esperaDialogo("TfoColunasRelatorio", [](DialogoModal& d) {
        auto& fo = dynamic_cast<TfoColunasRelatorio&>(d);
        fo.btnCancelar->click();
        return fo.result();
    });
    roteiro.esperaDialogo("TfoTipoImpr", [](DialogoModal& d) {
        auto& fo = dynamic_cast<TfoTipoImpr&>(d);
        fo.btnOK->click();
        return fo.result();
    });
    roteiro.esperaPergunta("Confirma Emissao", Resposta::Sim);
    fo.BtnImprimir->click();
    ASSERT_EQ(plataforma.abertos.size(), 1u);
    const std::string impresso = conteudo(plataforma.abertos.front());
    EXPECT_NE(impresso.find("Relat\xF3rio de Setores"), std::string::npos);
    EXPECT_NE(impresso.find("El\xE9trica"), std::string::npos);

    // The setting is written before "outra" is built, so the form reads the ini file when it is
    // constructed.
    GravaIni(inst.sessao.pastaInstalacao + "tarsel.ini", "Ajuda", {{"Site", "https://ajuda.exemplo"}});
    // Without a printing object the print button is disabled.
    TFoCadSetores outra(inst.sessao, nullptr);
    outra.abreEndereco = [&](const std::string& e) { aberto = e; };
    EXPECT_FALSE(outra.BtnImprimir->isEnabled());
    ASSERT_TRUE(outra.BtnAjuda->isEnabled());
    outra.BtnAjuda->click();
    // The address is the configured site followed by "/Help/Cadastros/Hlp_FoCadSetores.html".
    EXPECT_EQ(aberto, "https://ajuda.exemplo/Help/Cadastros/Hlp_FoCadSetores.html");
}

TEST_F(FoCadSetores, AbertoModalmenteDeNovoACadaVez) {
    // Each opening runs a new dialog whose grid is loaded again in code order.
    for (int vez = 0; vez < 2; ++vez) {
        roteiro.esperaDialogo("TFoCadSetores", [](DialogoModal& d) {
            auto& fo = dynamic_cast<TFoCadSetores&>(d);
            fo.show();
            EXPECT_EQ(colunaGrade(fo.Grade, 1), (QStringList{"Mecânica", "Elétrica"}));
            fo.BtnFechar->click();
            return fo.result();
        });
        AbreCadSetoresModal(inst.sessao, &impressao, nullptr);
    }
}

}  // namespace
