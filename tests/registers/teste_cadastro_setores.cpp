// The sectors register without its window: the typed code, "Setor ja existe", the permissions of
// external-call mode, the audit entries of every save and delete, and the help page.

#include <gtest/gtest.h>

#include "registers/cadastro_setores.h"
#include "session/arquivo_ini.h"
#include "session/permissoes.h"
#include "tests/registers/dados_cadastro.h"

using namespace cadastro_teste;
using motor::Valor;

namespace {

// One sector with code 10 is written before the table opens. It is the row the duplicate and
// permission tests run against, and ADMIN is the user that the audit lines record.
struct CadastroSetores : CadastroTeste {
    motor::Tabela setores{inst.motor, Sessao::kAlias, "Setores.DB"};

    void SetUp() override {
        gravaLinha(inst.motor, "Setores.DB", {{"Codigo", 10}, {"Descricao", "Mecânica"}, {"PercImpostos", 5.0}});
        setores.abre();
        inst.sessao.UsuarioAtual = "ADMIN";
    }
    void TearDown() override {
        CadastroTeste::TearDown();
        LiberaPermissoes(inst.sessao);
    }
    // Puts the session into external-call mode with the given user and level. The tests below
    // expect the register actions to check that user's permissions in this mode.
    void chamadaExterna(const char* usuario, const char* nivel) {
        inst.sessao.ChamadaExterna = true;
        inst.sessao.UsuarioAtual = usuario;
        inst.sessao.NivelUsuario = nivel;
    }
};

// Surrounding spaces are accepted and a leading minus gives a negative code. Empty text, letters,
// a decimal comma, trailing characters and an eleven-digit value each throw std::invalid_argument,
// whose message quotes the text exactly as typed. ADD_FAILURE fires only when no exception is
// thrown.
TEST_F(CadastroSetores, CodigoDigitadoPrecisaSerUmNumeroInteiro) {
    EXPECT_EQ(LeCodigoSetor("12"), 12);
    EXPECT_EQ(LeCodigoSetor(" 7 "), 7);
    EXPECT_EQ(LeCodigoSetor("-3"), -3);
    for (const char* texto : {"", "abc", "1,5", "12a", "99999999999"}) {
        try {
            LeCodigoSetor(texto);
            ADD_FAILURE() << texto;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(texto) + "' não é um valor inteiro válido");
        }
    }
}

// A cancelled input box (nullopt) gives up silently. The existing code 10 gives an information
// message, and non-numeric text shows the conversion error as an error message. None of the three
// adds a row, changes the existing one or writes an audit line for the month.
TEST_F(CadastroSetores, IncluirRecusaCodigoExistenteENaoNumerico) {
    roteiro.esperaEntrada("Codigo", std::nullopt, "Incluir Novo");
    EXPECT_FALSE(IncluiSetor(inst.sessao, setores));
    roteiro.esperaEntrada("Codigo", "10", "Incluir Novo");
    roteiro.esperaMensagem("Setor ja existe", TipoMensagem::Informacao);
    EXPECT_FALSE(IncluiSetor(inst.sessao, setores));
    roteiro.esperaEntrada("Codigo", "dez", "Incluir Novo");
    roteiro.esperaMensagem("'dez' não é um valor inteiro válido", TipoMensagem::Erro);
    EXPECT_FALSE(IncluiSetor(inst.sessao, setores));
    EXPECT_EQ(contaLinhas(inst.motor, "Setores.DB"), 1);
    EXPECT_EQ(leLinha(inst.motor, "Setores.DB", {10}, {"Descricao"}), (Campos{{"Descricao", "Mecânica"}}));
    EXPECT_TRUE(linhasLogDoMes(inst.motor).empty());
}

// Including saves the typed code at once and stays in edit mode. A save with true is logged as I,
// and AlteraSetor followed by a save with false is logged as E. A refused deletion logs nothing
// and a confirmed one logs X. Each line records the description at that moment, so the deletion
// line carries the edited description.
TEST_F(CadastroSetores, IncluirGravaNaHoraEGravarRegistraAInclusao) {
    roteiro.esperaEntrada("Codigo", "20", "Incluir Novo");
    ASSERT_TRUE(IncluiSetor(inst.sessao, setores));
    EXPECT_EQ(setores.estado(), motor::EstadoConjunto::Edicao);
    EXPECT_EQ(leLinha(inst.motor, "Setores.DB", {20}, {"Codigo"}), (Campos{{"Codigo", 20}}));
    setores.campo("Descricao") = "Pintura";
    ASSERT_TRUE(GravaSetor(inst.sessao, setores, true));

    ASSERT_TRUE(AlteraSetor(inst.sessao, setores));
    setores.campo("Descricao") = "Funilaria e Pintura";
    ASSERT_TRUE(GravaSetor(inst.sessao, setores, false));

    roteiro.esperaPergunta("Confirma eliminação deste negócio ?", Resposta::Nao, {.botoes = Botoes::SimNao});
    EXPECT_FALSE(ExcluiSetor(inst.sessao, setores));
    roteiro.esperaPergunta("Confirma eliminação deste negócio ?", Resposta::Sim);
    EXPECT_TRUE(ExcluiSetor(inst.sessao, setores));
    EXPECT_EQ(leLinha(inst.motor, "Setores.DB", {20}, {"Codigo"}), Campos{});

    EXPECT_EQ(linhasLogDoMes(inst.motor),
              (std::vector<std::string>{
                  "FoCadSetores|I|ADMIN|Inclusão de cadastro de setores |Codigo: 20|Descrição: Pintura",
                  "FoCadSetores|E|ADMIN|Edição de cadastro de setores |Codigo: 20|Descrição: Funilaria e Pintura",
                  "FoCadSetores|X|ADMIN|Exclusão de cadastro de setor |Codigo: 20|Descrição: Funilaria e Pintura",
              }));
}

// Moving the row to code 30 after another row with 30 exists makes the save fail with the
// key-violation message naming the table. The save returns false, the table stays in edit mode for
// correction and no audit line is written.
TEST_F(CadastroSetores, GravacaoQueFalhaNaoRegistra) {
    ASSERT_TRUE(AlteraSetor(inst.sessao, setores));
    setores.campo("Codigo") = 30;
    gravaLinha(inst.motor, "Setores.DB", {{"Codigo", 30}, {"Descricao", "Elétrica"}});
    roteiro.esperaMensagem("Registro ja existe - Key violation.\rTabela : Setores.DB", TipoMensagem::Informacao);
    EXPECT_FALSE(GravaSetor(inst.sessao, setores, false));
    EXPECT_EQ(setores.estado(), motor::EstadoConjunto::Edicao);
    setores.cancela();
    EXPECT_TRUE(linhasLogDoMes(inst.motor).empty());
}

TEST_F(CadastroSetores, ChamadaExternaExigeAsPermissoesDoUsuario) {
    // The counter staff may include and change sectors but not delete them.
    chamadaExterna("BALCAO", "USU");
    // The warning names the permission both by its description and by its internal name. Only
    // deletion is refused for this user, so AlteraSetor succeeds without any message.
    roteiro.esperaMensagem("O usuário BALCAO não possui permissão de acesso para esta função! \r\n\r\n"
                           "Nome Permissão : Excluir setores\r\nNome Interno   : ExcluirSetor\r\n\r\n"
                           "Entre em contato com o administrador de sistema para que atribua esta permissão ao seu "
                           "grupo de usuários!",
                           TipoMensagem::Aviso);
    EXPECT_FALSE(ExcluiSetor(inst.sessao, setores));
    EXPECT_EQ(contaLinhas(inst.motor, "Setores.DB"), 1);
    EXPECT_TRUE(AlteraSetor(inst.sessao, setores));
    setores.cancela();
    EXPECT_TRUE(linhasLogDoMes(inst.motor).empty());
}

// An unknown user gets one warning for inclusion and one for change, queued in call order. Both
// calls return false and the table stays in browse mode, so no edit was started.
TEST_F(CadastroSetores, ChamadaExternaSemUsuarioConhecidoNadaPermite) {
    chamadaExterna("NINGUEM", "USU");
    const std::pair<const char*, const char*> permissoes[] = {{"IncSetores", "Incluir setores"},
                                                              {"EditarSetor", "Alterar setores"}};
    for (const auto& [nome, descricao] : permissoes)
        roteiro.esperaMensagem(std::string("O usuário NINGUEM não possui permissão de acesso para esta função! \r\n\r\n"
                                           "Nome Permissão : ") +
                                   descricao + "\r\nNome Interno   : " + nome +
                                   "\r\n\r\nEntre em contato com o administrador de sistema para que atribua esta "
                                   "permissão ao seu grupo de usuários!",
                               TipoMensagem::Aviso);
    EXPECT_FALSE(IncluiSetor(inst.sessao, setores));
    EXPECT_FALSE(AlteraSetor(inst.sessao, setores));
    EXPECT_EQ(setores.estado(), motor::EstadoConjunto::Navegacao);
}

// Without a Site entry in the Ajuda section of tarsel.ini the help page is empty. With one, the
// page is that site followed by Help/Cadastros/Hlp_, the form name and .html.
TEST_F(CadastroSetores, PaginaDeAjudaNoSiteConfigurado) {
    EXPECT_EQ(PaginaAjudaCadastro(inst.sessao, "FoCadSetores"), "");
    GravaIni(inst.sessao.pastaInstalacao + "tarsel.ini", "Ajuda", {{"Site", "https://ajuda.exemplo/"}});
    EXPECT_EQ(PaginaAjudaCadastro(inst.sessao, "FoCadSetores"),
              "https://ajuda.exemplo/Help/Cadastros/Hlp_FoCadSetores.html");
}

}  // namespace
