/*
 * Writes and edits a product's observation lines for the current branch. New lines are appended
 * after the highest Sequencia. Deletion removes one line without renumbering the rest. Editing
 * compares the stored text with what the user saw, both before and after locking the row.
 */
#include "products/observacoes_produto.h"

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "engine/texto.h"
#include "engine/transacao.h"
#include "session/registro.h"

int ProximaSequenciaObservacao(motor::Motor& motor, int filial, int codigo) {
    motor::Consulta q(motor, Sessao::kAlias,
                      "SELECT MAX(SEQUENCIA) FROM OBSEPROD WHERE FILIAL = :Filial AND COD_REDUZ = :Codigo");
    q.defineParametro("Filial", filial);
    q.defineParametro("Codigo", codigo);
    q.abre();
    // The highest sequence plus one, so deleting the last line lets the next new line reuse its
    // number.
    return static_cast<int>(q.valor(0).comoInteiro()) + 1;
}

void IncluiTextoObservacoes(Sessao& sessao, int codigo, const std::vector<std::string>& linhas) {
    size_t fim = linhas.size();
    while (fim > 0 && linhas[fim - 1].empty()) --fim;
    if (fim == 0) return;
    motor::Transacao transacao(sessao.motor.banco(Sessao::kAlias));
    // Read inside the transaction; the new lines take consecutive numbers from it, in memo order.
    int sequencia = ProximaSequenciaObservacao(sessao.motor, sessao.FilialAtual, codigo);
    motor::Tabela obs(sessao.motor, Sessao::kAlias, "ObseProd.db");
    obs.abre();
    for (size_t i = 0; i < fim; ++i) {
        obs.insere();
        obs.campo("Filial") = sessao.FilialAtual;
        obs.campo("Cod_Reduz") = codigo;
        obs.campo("Sequencia") = sequencia++;
        obs.campo("Observacao") = motor::cortaUtf8(linhas[i], 70);
        obs.grava();
    }
    transacao.confirma();
}

void ExcluiObservacao(Sessao& sessao, int codigo, int sequencia) {
    motor::Consulta q(sessao.motor, Sessao::kAlias,
                      "DELETE FROM OBSEPROD WHERE FILIAL = :Filial AND COD_REDUZ = :Codigo AND SEQUENCIA = :Sequencia");
    q.defineParametro("Filial", sessao.FilialAtual);
    q.defineParametro("Codigo", codigo);
    q.defineParametro("Sequencia", sequencia);
    q.executaSql();
}

bool AlteraObservacao(Sessao& sessao, int codigo, int sequencia, const std::string& vista, const std::string& nova) {
    motor::Tabela obs(sessao.motor, Sessao::kAlias, "ObseProd.db");
    obs.abre();
    // This first check, made before locking, spares an edit when the line is already gone or reads
    // differently.
    if (!obs.buscaChave({sessao.FilialAtual, codigo, sequencia}) || obs.valor("Observacao").comoTexto() != vista) {
        sessao.interacao.erro(kObservacaoMudou);
        return false;
    }
    if (!EditaRegistro(obs, sessao.interacao)) return false;
    // The lock is held now: the row read again is the one that will be written over.
    if (obs.valor("Observacao").comoTexto() != vista) {
        obs.cancela();
        sessao.interacao.erro(kObservacaoMudou);
        return false;
    }
    obs.campo("Observacao") = motor::cortaUtf8(nova, 70);
    obs.grava();
    return true;
}
