/*
 * Tests the scripted interaction port that tests use instead of real dialogs. Each test queues
 * expectations with the espera* builders, calls the port through the Interacao base or directly,
 * and then checks the returned answers, the seen texts, the pending expectations and the stored
 * failures. Failing cases go through mensagemDe, which returns the ErroRoteiro text.
 * SilenciaStderr hides the report that an unfinished script writes when destroyed.
 */
#include "ui/interacao_roteirizada.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A dialog that must never be shown for real in a test.
class DialogoSenha : public DialogoModal {
public:
    std::string nomeDialogo() const override { return "TFormSenha"; }
    int executaModal() override {
        // Reached only if the script shows the dialog for real instead of handing it to the
        // expectation's callback.
        ADD_FAILURE() << "o diálogo foi mostrado de verdade";
        return 0;
    }
    // Filled in by the script's callback in DialogoPreenchidoPeloRoteiro.
    std::string senha;
};

::testing::AssertionResult contem(const std::string& texto, const std::string& trecho) {
    // Returns an AssertionResult, so a failed check prints the missing piece together with the
    // whole text.
    if (texto.find(trecho) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << trecho << "\" não está em:\n" << texto;
}

// Scripts left unfinished on purpose report on stderr when destroyed; keep that out of the log.
class SilenciaStderr {
public:
    SilenciaStderr() { testing::internal::CaptureStderr(); }
    // Ends the capture and discards the text.
    ~SilenciaStderr() { testing::internal::GetCapturedStderr(); }
};

std::string mensagemDe(const std::function<void()>& chamada) {
    try {
        // Any other exception type passes through; a call that returns normally records a test
        // failure and yields an empty string.
        chamada();
    } catch (const ErroRoteiro& e) {
        return e.what();
    }
    ADD_FAILURE() << "ErroRoteiro não lançado";
    return {};
}

TEST(InteracaoRoteirizada, ConsomeASequenciaEsperadaComAsRespostas) {
    InteracaoRoteirizada roteiro;
    // Eight expectations, in the order the calls must come; the chain works because each espera*
    // returns the script.
    roteiro.esperaMensagem("Registro gravado", TipoMensagem::Informacao)
        .esperaPergunta("Confirma exclusão?", Resposta::Sim)
        .esperaPergunta("Existe outro usuário alterando este registro", Resposta::Cancelar,
                        {.botoes = Botoes::OKCancelar, .titulo = "Registro bloqueado"})
        .esperaEntrada("Código", std::string("000123"), "Busca")
        .esperaEntrada("Senha", std::nullopt)
        .esperaPergunta("Salvar alterações?", Resposta::Nao, {.tipo = TipoMensagem::Aviso})
        .esperaMensagem("Atenção", TipoMensagem::Aviso)
        .esperaMensagem("Sair do programa e entrar novamente", TipoMensagem::Erro, "Erro");

    Interacao& porta = roteiro;
    porta.informa("Registro gravado");
    // One expectation consumed, seven left.
    EXPECT_EQ(roteiro.pendentes().size(), 7u);
    EXPECT_TRUE(porta.confirma("Confirma exclusão?"));
    EXPECT_EQ(porta.pergunta("Existe outro usuário alterando este registro", TipoMensagem::Confirmacao,
                             Botoes::OKCancelar, "Registro bloqueado"),
              Resposta::Cancelar);
    // No initial value was scripted, so the passed "1" is not checked and the scripted "000123"
    // comes back.
    EXPECT_EQ(porta.entrada("Busca", "Código", "1"), std::optional<std::string>("000123"));
    // A scripted nullopt plays the user cancelling, here on a password box.
    EXPECT_EQ(porta.entrada("Acesso", "Senha", "", true), std::nullopt);
    // Nao is one of the SimNaoCancelar buttons, so it is accepted; the Aviso type is checked only
    // because the script asked for it.
    EXPECT_EQ(porta.pergunta("Salvar alterações?", TipoMensagem::Aviso, Botoes::SimNaoCancelar), Resposta::Nao);
    porta.avisa("Atenção");
    // The call's title "Erro" matches the title given as the expectation's third argument.
    porta.erro("Sair do programa e entrar novamente", "Erro");

    EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo();
    EXPECT_TRUE(roteiro.pendentes().empty());
    const std::vector<std::string> vistos = {"Registro gravado", "Confirma exclusão?",
                                             "Existe outro usuário alterando este registro", "Código", "Senha",
                                             "Salvar alterações?", "Atenção", "Sair do programa e entrar novamente"};
    // vistos keeps each shown text or label in call order.
    EXPECT_EQ(roteiro.vistos(), vistos);
}

TEST(InteracaoRoteirizada, CaixaLimitadaRespondeOQueCabeNela) {
    InteracaoRoteirizada roteiro;
    // "ABCDÉ123" is 8 characters, although É takes two bytes in UTF-8, so it fits a box of 8.
    roteiro.esperaEntrada("Placa", std::string("ABCDÉ123"), "Incluir", 8).esperaEntrada("Código", std::nullopt);
    Interacao& porta = roteiro;
    EXPECT_EQ(porta.entradaLimitada("Incluir", "Placa", 8), std::optional<std::string>("ABCDÉ123"));
    // The Código expectation names no limit, so a box of 6 passes.
    EXPECT_EQ(porta.entradaLimitada("Busca", "Código", 6), std::nullopt)
        << "um limite que o roteiro não menciona não é conferido";
    EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo();
}

TEST(InteracaoRoteirizada, TextoInesperadoFalhaMostrandoOsDois) {
    SilenciaStderr silencio;
    InteracaoRoteirizada roteiro;
    roteiro.esperaMensagem("Registro gravado", TipoMensagem::Informacao);

    // The failure text quotes both the received text and the expected one.
    const auto msg = mensagemDe([&] { roteiro.informa("Registro ja existe - Key violation."); });
    EXPECT_TRUE(contem(msg, "\"Registro ja existe - Key violation.\""));
    EXPECT_TRUE(contem(msg, "\"Registro gravado\""));
    EXPECT_FALSE(roteiro.concluido());
    // The unmet expectation stays, and the text was still recorded as seen.
    EXPECT_EQ(roteiro.pendentes().size(), 1u);
    EXPECT_EQ(roteiro.vistos(), std::vector<std::string>{"Registro ja existe - Key violation."});
}

TEST(InteracaoRoteirizada, NadaEsperadoFalha) {
    SilenciaStderr silencio;
    InteracaoRoteirizada roteiro;
    // With an empty script, any call fails with "nada era esperado".
    const auto msg = mensagemDe([&] { roteiro.confirma("Deseja sair?"); });
    EXPECT_TRUE(contem(msg, "\"Deseja sair?\""));
    EXPECT_TRUE(contem(msg, "nada era esperado"));
    EXPECT_FALSE(roteiro.concluido());
}

TEST(InteracaoRoteirizada, FalhaEngolidaPeloCodigoAindaContaNoFim) {
    SilenciaStderr silencio;
    InteracaoRoteirizada roteiro;
    try {
        // The call throws, and it also stores the failure, so concluido stays false after the
        // exception is swallowed.
        roteiro.avisa("Inesperado");
    } catch (const std::exception&) {
        // code under test that swallows every error must not hide the script's failure
    }
    // Nothing was scripted, so nothing is pending; the stored failure alone keeps the script from
    // being complete.
    EXPECT_TRUE(roteiro.pendentes().empty());
    EXPECT_FALSE(roteiro.concluido());
    ASSERT_EQ(roteiro.falhas().size(), 1u);
    EXPECT_TRUE(contem(roteiro.resumo(), "\"Inesperado\""));
}

TEST(InteracaoRoteirizada, EspecieOuDetalheDiferenteFalha) {
    SilenciaStderr silencio;
    struct Caso {
        const char* nome;
        std::function<void(InteracaoRoteirizada&)> espera;
        std::function<void(Interacao&)> chama;
        const char* trecho;  // part of the failure message
    };
    // Each trecho comes from the expected description, as in 'entrada "Código"', from the received
    // description, as in "recebido mensagem Informacao", or from the reason in parentheses.
    // "ABCDÉ12345" is 10 characters, one more than the box of 9.
    const Caso casos[] = {
        {"entrada esperada, veio pergunta", [](auto& r) { r.esperaEntrada("Código", std::string("1")); },
         [](Interacao& p) { p.confirma("Código"); }, "entrada \"Código\""},
        {"pergunta esperada, veio mensagem", [](auto& r) { r.esperaPergunta("Gravar?", Resposta::Sim); },
         [](Interacao& p) { p.informa("Gravar?"); }, "recebido mensagem Informacao"},
        {"mensagem esperada, veio pergunta", [](auto& r) { r.esperaMensagem("Gravar?", TipoMensagem::Confirmacao); },
         [](Interacao& p) { p.confirma("Gravar?"); }, "recebido pergunta Confirmacao SimNao"},
        {"aviso esperado, veio erro", [](auto& r) { r.esperaMensagem("Falhou", TipoMensagem::Aviso); },
         [](Interacao& p) { p.erro("Falhou"); }, "tipo de mensagem diferente"},
        {"diálogo esperado, veio mensagem", [](auto& r) { r.esperaDialogo("TFormSenha", [](DialogoModal&) { return 1; }); },
         [](Interacao& p) { p.informa("TFormSenha"); }, "diálogo TFormSenha"},
        {"outro diálogo", [](auto& r) { r.esperaDialogo("TFoBusca", [](DialogoModal&) { return 1; }); },
         [](Interacao& p) { DialogoSenha d; p.executa(d); }, "recebido diálogo TFormSenha"},
        {"botões diferentes",
         [](auto& r) { r.esperaPergunta("Repetir?", Resposta::OK, {.botoes = Botoes::OKCancelar}); },
         [](Interacao& p) { p.pergunta("Repetir?", TipoMensagem::Erro, Botoes::SimNao); }, "botões diferentes"},
        {"resposta que não é botão",
         [](auto& r) { r.esperaPergunta("Repetir?", Resposta::Sim); },
         [](Interacao& p) { p.pergunta("Repetir?", TipoMensagem::Erro, Botoes::OKCancelar); },
         "a resposta Sim não é um dos botões OKCancelar"},
        {"título diferente",
         [](auto& r) { r.esperaPergunta("Tentar de novo?", Resposta::OK, {.titulo = "Registro bloqueado"}); },
         [](Interacao& p) { p.pergunta("Tentar de novo?", TipoMensagem::Aviso, Botoes::OKCancelar, "Outro"); },
         "título diferente"},
        {"tipo da pergunta diferente",
         [](auto& r) { r.esperaPergunta("Tentar de novo?", Resposta::Sim, {.tipo = TipoMensagem::Erro}); },
         [](Interacao& p) { p.confirma("Tentar de novo?"); }, "tipo de mensagem diferente"},
        {"título da entrada diferente",
         [](auto& r) { r.esperaEntrada("Código", std::nullopt, "Busca"); },
         [](Interacao& p) { p.entrada("Outro", "Código"); }, "título diferente"},
        {"caixa sem o limite esperado",
         [](auto& r) { r.esperaEntrada("Placa", std::string("ABC1234"), {}, 8); },
         [](Interacao& p) { p.entrada("Incluir", "Placa"); }, "a caixa não limita o texto"},
        {"caixa de outro limite",
         [](auto& r) { r.esperaEntrada("Placa", std::string("ABC1234"), {}, 8); },
         [](Interacao& p) { p.entradaLimitada("Incluir", "Placa", 10); }, "tamanho máximo diferente"},
        {"resposta maior que a caixa",
         [](auto& r) { r.esperaEntrada("Placa", std::string("ABCDÉ12345")); },
         [](Interacao& p) { p.entradaLimitada("Incluir", "Placa", 9); }, "a resposta do roteiro não cabe na caixa"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh script per case; a failure throws before the expectation is removed, so exactly
        // one stays pending.
        InteracaoRoteirizada roteiro;
        c.espera(roteiro);
        const auto msg = mensagemDe([&] { c.chama(roteiro); });
        EXPECT_TRUE(contem(msg, c.trecho));
        EXPECT_EQ(roteiro.pendentes().size(), 1u);
        EXPECT_FALSE(roteiro.concluido());
    }
}

TEST(InteracaoRoteirizada, DialogoPreenchidoPeloRoteiro) {
    InteracaoRoteirizada roteiro;
    // The callback gets the dialog as the base type and casts it back to set the password; its
    // return value becomes executa's result.
    roteiro.esperaDialogo("TFormSenha", [](DialogoModal& d) {
        dynamic_cast<DialogoSenha&>(d).senha = "1234";
        return 1;
    });
    DialogoSenha dialogo;
    EXPECT_EQ(roteiro.executa(dialogo), 1);
    EXPECT_EQ(dialogo.senha, "1234");
    EXPECT_TRUE(roteiro.concluido());
    // A dialog is recorded in vistos by its name.
    EXPECT_EQ(roteiro.vistos(), std::vector<std::string>{"TFormSenha"});
}

TEST(InteracaoRoteirizada, PendentesListamOQueFaltaEODestrutorNaoLanca) {
    // Captured directly rather than through SilenciaStderr, because the report itself is what the
    // test checks.
    testing::internal::CaptureStderr();
    {
        InteracaoRoteirizada roteiro;
        roteiro.esperaMensagem("Primeira", TipoMensagem::Informacao)
            .esperaPergunta("Segunda?", Resposta::Nao)
            .esperaEntrada("Terceira", std::nullopt);
        roteiro.informa("Primeira");
        EXPECT_FALSE(roteiro.concluido());
        // Pending entries show the scripted answer after "->", with "cancelada" for a nullopt
        // input.
        const std::vector<std::string> pendentes = {"pergunta \"Segunda?\" -> Nao", "entrada \"Terceira\" -> cancelada"};
        EXPECT_EQ(roteiro.pendentes(), pendentes);
    }
    // The script was destroyed at the closing brace without throwing, and its report names both
    // pending texts.
    const std::string saida = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contem(saida, "\"Segunda?\""));
    EXPECT_TRUE(contem(saida, "\"Terceira\""));
}

}  // namespace
