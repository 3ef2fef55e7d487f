// Access points: the password form filled by the script, the messages the user sees, the
// session's user and the month's access log.

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "engine/erro_banco.h"
#include "engine/tabela.h"
#include "session/acesso.h"
#include "session/form_senha.h"
#include "tests/session/instalacao_teste.h"

using motor::Valor;

namespace {

std::string agora(const char* formato) {
    // This is local time. A 32-byte buffer holds both formats used here: the four-digit log suffix
    // and the 19-character timestamp.
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char texto[32];
    std::strftime(texto, sizeof texto, formato, &local);
    return texto;
}

// Each Ponto is one row of Acesso.db, keyed by code. `conteudo` is the point's password, and when
// it is blank the point is open. `infUsuario` "S" or "s" adds the user panel. `liberacaoEspecial`
// switches the check to the comma-separated user codes in `usuariosLiberacao`.
struct Ponto {
    int codigo;
    std::string conteudo;
    std::string descricao = "Ponto de teste";
    std::string infUsuario = "N";
    bool liberacaoEspecial = false;
    std::string usuariosLiberacao = {};
};

// What the test types into the form, and the button it presses.
struct Digitado {
    std::string senha;
    std::string usuario = {};
    std::string senhaUsuario = {};
    // Defaults to OK, so a case only needs to state the texts it types.
    int resultado = TFormSenha::kResultadoOK;
};

class AcessoTeste : public ::testing::Test {
protected:
    InstalacaoTeste inst;
    Sessao& sessao = inst.sessao;
    InteracaoRoteirizada& roteiro = inst.interacao;
    // The log table is named "Log" followed by the two-digit year and the two-digit month.
    std::string nomeLog = "Log" + agora("%y%m");

    void SetUp() override {
        // The session starts as a plain user, so a test can see when a correct panel login
        // replaces it.
        sessao.UsuarioAtual = "BALCAO";
        sessao.NivelUsuario = "USU";
    }
    void TearDown() override { EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo(); }

    void definePonto(const Ponto& p) {
        motor::Tabela acesso(inst.motor, Sessao::kAlias, "Acesso.db");
        acesso.abre();
        // The row is updated if its code exists and inserted otherwise. In both cases all six
        // fields are written again.
        if (acesso.localiza("Codigo", {Valor(p.codigo)})) {
            acesso.edita();
        } else {
            acesso.insere();
            acesso.campo("Codigo") = Valor(p.codigo);
        }
        acesso.campo("Conteudo") = Valor(p.conteudo);
        acesso.campo("Descricao") = Valor(p.descricao);
        acesso.campo("Inf_Usuario") = Valor(p.infUsuario);
        acesso.campo("LiberacaoEspecial") = Valor(p.liberacaoEspecial);
        acesso.campo("UsuariosLiberacao") = Valor(p.usuariosLiberacao);
        acesso.grava();
    }

    // The password kept for a user in one folder's copy of the users.
    void defineSenha(const std::string& pasta, const std::string& usuario, const std::string& senha) {
        // `pasta` is used directly as the database alias. The login folder and the company folder
        // each keep their own Usuarios.db, which lets a case tell which copy a check reads.
        motor::Tabela usuarios(inst.motor, pasta, "Usuarios.db");
        usuarios.abre();
        ASSERT_TRUE(usuarios.buscaChave({Valor(usuario)})) << usuario;
        usuarios.edita();
        usuarios.campo("Senha") = Valor(senha);
        usuarios.grava();
    }

    void preencheTextosLog() {
        // These are non-empty texts, so `confereTextosLogLimpos` can prove that VerificaAcesso
        // clears them, whether access is granted or refused.
        sessao.LogTabela = "ORCAOFIC";
        sessao.LogRegistro = "Orçamento: 12";
        sessao.LogOperacao = "A";
    }

    void confereTextosLogLimpos() {
        EXPECT_EQ(sessao.LogTabela, "");
        EXPECT_EQ(sessao.LogRegistro, "");
        EXPECT_EQ(sessao.LogOperacao, "");
    }

    // Expects the form and fills it in; `confere` looks at the form as it was shown.
    void esperaForm(const Digitado& d, std::function<void(TFormSenha&)> confere = {}) {
        // The lambda captures by value because the script runs it later, when the dialog opens,
        // after the caller's arguments may be gone.
        roteiro.esperaDialogo("TFormSenha", [d, confere](DialogoModal& dialogo) {
            auto& form = dynamic_cast<TFormSenha&>(dialogo);
            if (confere) confere(form);
            form.EdSenha.define(d.senha);
            form.edUsuario.define(d.usuario);
            form.edSenhaUsu.define(d.senhaUsuario);
            return d.resultado;
        });
    }

    // Checks the point once: the form filled as given, then the messages expected after it.
    bool verifica(int ponto, const Digitado& d, const std::optional<std::string>& erro = {},
                  const std::optional<std::string>& mensagem = {}) {
        // The form is queued first, then the error, then the information message, which is the
        // order a refusal produces them.
        preencheTextosLog();
        esperaForm(d);
        if (erro) roteiro.esperaMensagem(*erro, TipoMensagem::Erro);
        if (mensagem) roteiro.esperaMensagem(*mensagem, TipoMensagem::Informacao);
        const bool passou = VerificaAcesso(sessao, ponto);
        confereTextosLogLimpos();
        EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo();
        return passou;
    }

    int64_t linhasLog() {
        // A result of -1 means the month's table was never created. It is kept apart from 0, which
        // is an existing but empty table.
        if (!inst.empresa().existeTabela(nomeLog)) return -1;
        motor::Tabela log(inst.motor, Sessao::kAlias, nomeLog);
        log.abre();
        return log.quantidadeRegistros();
    }
};

TEST_F(AcessoTeste, PontoAbertoPassaSemPerguntar) {
    definePonto({300, "   "});
    // A point whose password is all blanks or empty is open. Point 999 is missing from Acesso.db,
    // and that passes too. None of these shows the form or creates the log.
    definePonto({301, ""});
    // 23 comes open with the installation; 999 is not in the table at all.
    for (int ponto : {23, 300, 301, 999}) {
        SCOPED_TRACE(ponto);
        preencheTextosLog();
        EXPECT_TRUE(VerificaAcesso(sessao, ponto));
        confereTextosLogLimpos();
    }
    EXPECT_EQ(linhasLog(), -1);
}

TEST_F(AcessoTeste, SenhaDoPontoIgnoraMaiusculasEBrancosEmVolta) {
    struct Caso {
        const char* nome;
        std::string conteudo, digitada;
        bool passa;
    };
    // The typed password is compared after trimming surrounding blanks and without regard to case,
    // accented capitals included. Inner blanks, extra characters, an empty text and quote-laden
    // text all fail. Inf_Usuario defaults to "N", so the panel stays hidden.
    const Caso casos[] = {
        {"igual", "Chave", "Chave", true},
        {"outra caixa", "Chave", "cHAVE", true},
        {"brancos em volta", "  Chave ", " CHAVE  ", true},
        {"acentos em outra caixa", "Ação", "AÇÃO", true},
        {"diferente", "Chave", "Chaves", false},
        {"vazia", "Chave", "", false},
        {"brancos no meio", "Chave", "Ch ave", false},
        {"texto hostil", "Chave", "x' OR '1'='1", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        definePonto({154, c.conteudo});
        std::string caption;
        bool painel = true;
        esperaForm({c.digitada}, [&](TFormSenha& form) {
            caption = form.Caption;
            painel = form.Panel1Visivel;
        });
        if (!c.passa) roteiro.esperaMensagem("Senha invalida", TipoMensagem::Erro);
        preencheTextosLog();
        EXPECT_EQ(VerificaAcesso(sessao, 154), c.passa);
        EXPECT_EQ(caption, "Entre com a senha 154");
        EXPECT_FALSE(painel);
        confereTextosLogLimpos();
        EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo();
    }
    EXPECT_EQ(sessao.UsuarioAtual, "BALCAO");
    EXPECT_EQ(linhasLog(), -1);
}

TEST_F(AcessoTeste, CancelarRecusaELimpaOsTextosDoLog) {
    definePonto({154, "chave", "Alterar", "S"});
    // With Inf_Usuario "S" the panel is shown, and showing it creates the month's log even though
    // the user then cancels. That is why the table exists with 0 rows.
    EXPECT_FALSE(verifica(154, {"chave", "SUPERV", "super", TFormSenha::kResultadoCancelar}));
    EXPECT_EQ(sessao.UsuarioAtual, "BALCAO");
    EXPECT_EQ(linhasLog(), 0);
}

// Restricted points of the installation accept the own password of a supervisor or an
// administrator, read from the login folder's copy of the users.
TEST_F(AcessoTeste, LiberacaoEspecialAceitaASenhaDeQualquerUsuarioDaLista) {
    // "admin" fails while "a'b" passes, which shows that a special release reads the login
    // folder's copy. The quote in "a'b" is compared as plain text.
    defineSenha(inst.sessao.DirBaseLogin, "ADMIN", "a'b");  // the company's copy keeps "admin"
    struct Caso {
        const char* nome;
        std::string usuarios, digitada;
        bool passa;
    };
    const Caso casos[] = {
        {"primeiro da lista", "SUPERV,ADMIN", "super", true},
        {"outra caixa", "SUPERV,ADMIN", "SUPER", true},
        {"segundo da lista, senha com aspas", "SUPERV,ADMIN", "a'b", true},
        {"códigos em minúsculas", "superv", "super", true},
        {"senha da outra cópia dos usuários", "SUPERV,ADMIN", "admin", false},
        {"usuário fora da lista", "SUPERV,ADMIN", "balcao", false},
        {"brancos em volta não são aparados", "SUPERV,ADMIN", " super", false},
        {"texto hostil", "SUPERV,ADMIN", "x' OR '1'='1", false},
        {"senha vazia", "SUPERV,ADMIN", "", false},
        {"lista vazia", "", "super", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Inf_Usuario "S" would show the user panel, but never with a special release.
        definePonto({153, "qualquer", "Excluir", "S", true, c.usuarios});
        bool painel = true;
        esperaForm({c.digitada}, [&](TFormSenha& form) { painel = form.Panel1Visivel; });
        if (!c.passa) roteiro.esperaMensagem("Senha invalida", TipoMensagem::Erro);
        preencheTextosLog();
        EXPECT_EQ(VerificaAcesso(sessao, 153), c.passa);
        EXPECT_FALSE(painel);
        confereTextosLogLimpos();
        EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo();
    }
    EXPECT_EQ(sessao.UsuarioAtual, "BALCAO");
    EXPECT_EQ(linhasLog(), -1);
}

TEST_F(AcessoTeste, PainelDoUsuarioRecusaUsuarioOuSenhaErrados) {
    // The panel check goes the other way: it accepts SUPERV's company password "super" and rejects
    // the login copy's "outra". The point's lowercase "s" still shows the panel.
    defineSenha(inst.sessao.DirBaseLogin, "SUPERV", "outra");  // the company's copy keeps "super"
    definePonto({154, "chave", "Alterar", "s"});
    struct Caso {
        const char* nome;
        Digitado digitado;
        std::optional<std::string> erro, mensagem;
    };
    // A wrong point password stops the check before the panel is looked at. User codes must match
    // case exactly, so "superv" is unknown. The user's password is not trimmed.
    const Caso casos[] = {
        {"senha do ponto errada", {"errada", "SUPERV", "super"}, "Senha invalida", {}},
        {"usuário desconhecido", {"chave", "NINGUE", "super"}, {}, "Usuário não cadastrado!"},
        {"código em outra caixa", {"chave", "superv", "super"}, {}, "Usuário não cadastrado!"},
        {"usuário vazio", {"chave", "", ""}, {}, "Usuário não cadastrado!"},
        {"senha de outro usuário", {"chave", "SUPERV", "admin"}, {}, "A senha do usuário é inválida!"},
        {"senha da cópia do login", {"chave", "SUPERV", "outra"}, {}, "A senha do usuário é inválida!"},
        {"brancos não são aparados", {"chave", "SUPERV", "super "}, {}, "A senha do usuário é inválida!"},
        {"texto hostil", {"chave", "SUPERV", "x' OR '1'='1"}, {}, "A senha do usuário é inválida!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_FALSE(verifica(154, c.digitado, c.erro, c.mensagem));
        EXPECT_EQ(sessao.UsuarioAtual, "BALCAO");
        EXPECT_EQ(sessao.NivelUsuario, "USU");
    }
    // Showing the panel made the month's log; nothing was written to it.
    EXPECT_EQ(linhasLog(), 0);
}

TEST_F(AcessoTeste, UsuarioCertoTornaSeOUsuarioDaSessaoEFicaNoLog) {
    // The test starts with no log table, so the 0 seen later was created by showing the form.
    ASSERT_EQ(linhasLog(), -1);
    // The installation's description of 154 is longer than the log's field.
    motor::Tabela acesso(inst.motor, Sessao::kAlias, "Acesso.db");
    acesso.abre();
    ASSERT_TRUE(acesso.localiza("Codigo", {Valor(154)}));
    const std::string descricao = acesso.campo("Descricao").comoTexto();
    acesso.fecha();
    ASSERT_EQ(descricao, "Alterar orçamento / ordem de serviço");
    // The description has 36 characters. The log's Acesso field keeps only the first 30, which
    // gives "Alterar orçamento / ordem de s".
    definePonto({154, "chave", descricao, "S"});

    bool painel = false;
    int64_t linhasAoMostrar = -2;
    preencheTextosLog();
    // " CHAVE" passes through trimming and case folding. A correct panel login makes ADMIN the
    // session user, and the session level comes from that user's row.
    esperaForm({" CHAVE", "ADMIN", "ADMIN"}, [&](TFormSenha& form) {
        painel = form.Panel1Visivel;
        linhasAoMostrar = linhasLog();
    });
    // Both bounds use a fixed-width, year-first format, so comparing them as text orders them by
    // time.
    const std::string antes = agora("%Y-%m-%d %H:%M:%S");
    EXPECT_TRUE(VerificaAcesso(sessao, 154));
    const std::string depois = agora("%Y-%m-%d %H:%M:%S");
    EXPECT_TRUE(painel);
    EXPECT_EQ(linhasAoMostrar, 0) << "the form's show step creates the month's log";
    confereTextosLogLimpos();
    EXPECT_EQ(sessao.UsuarioAtual, "ADMIN");
    EXPECT_EQ(sessao.NivelUsuario, "ADM");

    motor::Tabela log(inst.motor, Sessao::kAlias, nomeLog);
    log.abre();
    ASSERT_EQ(log.quantidadeRegistros(), 1);
    log.primeiro();
    const std::string dataHora = log.campo("DataHora").valor().comoTexto();
    EXPECT_LE(antes, dataHora);
    EXPECT_GE(depois, dataHora);
    EXPECT_EQ(log.campo("Tabela").comoTexto(), "ORCAOFIC");
    EXPECT_EQ(log.campo("Acesso").comoTexto(), "Alterar orçamento / ordem de s");
    EXPECT_EQ(log.campo("Registro").comoTexto(), "Orçamento: 12");
    EXPECT_EQ(log.campo("Operacao").comoTexto(), "A");
    EXPECT_EQ(log.campo("Usuario").comoTexto(), "ADMIN");
    log.fecha();

    // A second pass adds a row to the same month's table.
    esperaForm({"chave", "BALCAO", "balcao"});
    // Logging in with BALCAO's own password switches the user back to BALCAO with level USU. The
    // second row goes into the same month's table.
    EXPECT_TRUE(VerificaAcesso(sessao, 154));
    EXPECT_EQ(sessao.UsuarioAtual, "BALCAO");
    EXPECT_EQ(sessao.NivelUsuario, "USU");
    EXPECT_EQ(linhasLog(), 2);
}

TEST_F(AcessoTeste, Modelo164MostraInfUsuarioAntesDoFormulario) {
    sessao.ModeloFatNf = 164;
    definePonto({154, "chave", "Alterar", "S"});
    definePonto({155, "chave", "Outro", "N"});
    // With ModeloFatNf 164, the point's Inf_Usuario value is shown as information before the form,
    // as "S" or "N" unchanged. An open point shows nothing.
    roteiro.esperaMensagem("S", TipoMensagem::Informacao);
    EXPECT_TRUE(verifica(154, {"chave", "SUPERV", "super"}));
    roteiro.esperaMensagem("N", TipoMensagem::Informacao);
    EXPECT_TRUE(verifica(155, {"chave"}));
    // An open point shows nothing.
    EXPECT_TRUE(VerificaAcesso(sessao, 23));
}

TEST_F(AcessoTeste, FalhaDoMotorEMostradaERecusa) {
    // Dropping Acesso.db makes opening it fail. The engine's own error text is captured first, and
    // VerificaAcesso must show exactly that text, refuse access, and still clear the log texts.
    inst.empresa().excluiTabela("Acesso.db");
    std::string erro;
    try {
        motor::Tabela acesso(inst.motor, Sessao::kAlias, "Acesso.db");
        acesso.abre();
    } catch (const motor::ErroBanco& e) {
        erro = e.what();
    }
    ASSERT_FALSE(erro.empty());
    roteiro.esperaMensagem(erro, TipoMensagem::Erro);
    preencheTextosLog();
    EXPECT_FALSE(VerificaAcesso(sessao, 154));
    confereTextosLogLimpos();
}

}  // namespace
