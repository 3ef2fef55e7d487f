/*
 * Wraps the engine's edit, post and index switch so that a failure reaches the user through
 * Interacao instead of escaping as an exception. Each function returns true on success and takes
 * motor::Abortar as a silent cancel that returns false with no message.
 */
#include "registro.h"

#include <string_view>

#include "engine/erro_banco.h"

bool EditaRegistro(motor::Tabela& tabela, Interacao& interacao) {
    for (;;) {
        try {
            tabela.edita();
            return true;
        } catch (const motor::Abortar&) {
            return false;
        } catch (const std::exception& e) {
            // Only another user's lock goes away by waiting; anything else is told as it is.
            if (std::string_view(e.what()) != motor::kRegistroBloqueado) {
                interacao.erro(e.what());
                return false;
            }
            // Any answer but OK returns false; OK loops back and tries the edit again, with no
            // limit on the number of rounds.
            if (interacao.pergunta("Existe outro usuário alterando este registro", TipoMensagem::Aviso,
                                   Botoes::OKCancelar, "Registro bloqueado") != Resposta::OK)
                return false;
        }
    }
}

bool GravaRegistro(motor::ConjuntoDados& conjunto, Interacao& interacao) {
    try {
        conjunto.grava();
        return true;
    } catch (const motor::Abortar&) {
        return false;
    } catch (const std::exception& e) {
        const std::string mensagem = e.what();
        if (mensagem == motor::kViolacaoChave)
            interacao.informa("Registro ja existe - " + mensagem + "\r" + "Tabela : " + conjunto.nomeArquivo());
        else
            interacao.erro(mensagem);
        return false;
    }
}

bool MudaIndice(motor::Tabela& tabela, const std::string& nomeIndice, Interacao& interacao) {
    if (tabela.nomeIndice() == nomeIndice) return true;
    int falhas = 0;
    for (;;) {
        std::string erro;
        try {
            tabela.fecha();
            tabela.defineIndice(nomeIndice);
            tabela.abre();
            return true;
        } catch (const std::exception& e) {
            erro = e.what();
        }
        // Failures are retried silently before the user is asked: failures 1 and 2 just loop,
        // failure 3 resets the count and asks, and Sim buys three more silent tries.
        if (++falhas < 3) continue;
        falhas = 0;
        const auto pergunta = "Impossivel mudar chave:" + nomeIndice + " do arquivo:" + tabela.nomeArquivo() +
                              ",tentar novamente" + "\r" + " Erro: " + erro;
        if (interacao.pergunta(pergunta, TipoMensagem::Erro, Botoes::SimNao) == Resposta::Sim) continue;
        // On Não the table is left closed rather than open on either index.
        tabela.fecha();
        interacao.informa("Sair do programa e entrar novamente");
        return false;
    }
}
