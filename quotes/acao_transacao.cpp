/*
 * Runs an editor action in one transaction while no question reaches the user. InteracaoAdiada
 * holds messages, and InteracaoSemPergunta beneath it answers every question as refused, recording
 * it. Nothing is told until the transaction is over. ReservaLinha locks a row for the rest of the
 * transaction. RetomadaCursor saves a cursor's mode, row and typed values and puts them back after
 * an undo.
 */
#include "quotes/acao_transacao.h"

#include <optional>

#include "engine/erro_banco.h"
#include "engine/transacao.h"
#include "session/registro.h"
#include "stock/interacao_adiada.h"

namespace {

// Answers every question as the user giving up, keeping its text to tell once the transaction
// is over; plain messages go on to the destination.
class InteracaoSemPergunta : public Interacao {
public:
    explicit InteracaoSemPergunta(Interacao& destino) : destino_(destino) {}

    Resposta pergunta(const std::string& texto, TipoMensagem tipo, Botoes botoes, const std::string& titulo) override {
        // An OK-only box has just one answer, so it passes on unchanged.
        if (botoes == Botoes::OK) return destino_.pergunta(texto, tipo, botoes, titulo);
        recusadas.push_back(texto);
        // Refused questions are told as errors after the transaction, even when it commits.
        return botoes == Botoes::OKCancelar ? Resposta::Cancelar : Resposta::Nao;
    }
    std::optional<std::string> entrada(const std::string&, const std::string& rotulo, const std::string&, bool) override {
        recusadas.push_back(rotulo);
        return std::nullopt;
    }
    int executa(DialogoModal& dialogo) override {
        recusadas.push_back(dialogo.nomeDialogo());
        return 0;
    }

    std::vector<std::string> recusadas;

private:
    Interacao& destino_;
};

}  // namespace

bool ExecutaAcaoDocumento(Sessao& sessao, const std::function<bool(Interacao&)>& acao,
                          const std::function<void()>& depoisDeDesfazer) {
    return ExecutaAcaoDocumento(sessao, sessao.interacao, acao, depoisDeDesfazer);
}

bool ExecutaAcaoDocumento(Sessao& sessao, Interacao& destino, const std::function<bool(Interacao&)>& acao,
                          const std::function<void()>& depoisDeDesfazer) {
    // acao gets the outer adiada; semPergunta sits between it and destino.
    InteracaoSemPergunta semPergunta(destino);
    InteracaoAdiada adiada(semPergunta);
    std::optional<std::string> erro;
    bool confirmada = false;
    try {
        motor::Transacao transacao(sessao.motor.banco(Sessao::kAlias));
        if (acao(adiada)) {
            transacao.confirma();
            confirmada = true;
        }
    } catch (const DesisteDaAcao&) {
    } catch (const motor::Abortar&) {
    } catch (const std::exception& e) {
        // Other exceptions keep their text. DesisteDaAcao and Abortar undo silently, since the
        // Transacao leaves the block unconfirmed.
        erro = e.what();
    }
    // This runs after the transaction block has closed, so cursors are restored after the undo and
    // before any message.
    if (!confirmada && depoisDeDesfazer) depoisDeDesfazer();
    adiada.mostraRetidas();
    for (const auto& texto : semPergunta.recusadas) destino.erro(texto);
    if (erro) destino.erro(*erro);
    return confirmada;
}

void ReservaLinha(motor::Tabela& tabela) {
    // Outside a transaction the lock would end with the cancel below, so it throws instead.
    if (tabela.banco().profundidadeTransacao() == 0)
        throw motor::ErroBanco("ReservaLinha fora de uma transação: " + tabela.nomeArquivo());
    // Inside a transaction a lock is let go only when the transaction ends, also after cancel.
    tabela.edita();
    tabela.cancela();
}

RetomadaCursor::RetomadaCursor(motor::Tabela& tabela) : t_(tabela), estado_(tabela.estado()) {
    if (estado_ == motor::EstadoConjunto::Inativo) return;
    // An inserted row has no position yet, so marcador_ stays 0 for it and for an empty cursor.
    if (!t_.vazio() && estado_ != motor::EstadoConjunto::Insercao) marcador_ = t_.marcador();
    const auto armazenados = static_cast<int>(t_.definicao().campos.size());
    for (int i = 0; i < armazenados; ++i) valores_.push_back(t_.valor(i));
}

void RetomadaCursor::restaura(Interacao& interacao) {
    using motor::EstadoConjunto;
    if (estado_ == EstadoConjunto::Inativo) return;
    // Still in the same insert, or editing the same row: only the typed values need putting back.
    const bool mesmaEdicao = t_.estado() == estado_ && estado_ != EstadoConjunto::Navegacao &&
                             (estado_ == EstadoConjunto::Insercao || t_.marcador() == marcador_);
    if (!mesmaEdicao) {
        t_.cancela();
        if (estado_ == EstadoConjunto::Insercao) {
            t_.atualiza();
            t_.insere();
        } else if (marcador_ != 0) {
            try {
                t_.irParaMarcador(marcador_);
            } catch (const motor::ErroBanco&) {
                t_.atualiza();  // the row is gone: the cursor shows what is there
                return;
            }
            // When EditaRegistro refuses the edit again, the typed values are not applied.
            if (estado_ == EstadoConjunto::Edicao && !EditaRegistro(t_, interacao)) return;
        }
    }
    // A browsing cursor only returns to its row; values are never written into it.
    if (t_.estado() == EstadoConjunto::Navegacao) return;
    for (size_t i = 0; i < valores_.size(); ++i) t_.defineValor(static_cast<int>(i), valores_[i]);
}
