/*
 * Carries out the markup register's actions on a table that the window keeps open. IncluiMarkup
 * picks a free code and posts the new row before handing it back in edit. EditaMarkup and
 * GravaMarkup bracket a change, and ExcluiMarkup removes the current row. Each completed
 * inclusion, change or deletion writes a system-log line naming the code and description through
 * registraLog.
 */
#include "products/markup.h"

#include "engine/consulta.h"
#include "engine/erro_banco.h"
#include "registers/operacoes_cadastro.h"
#include "session/log_sistema.h"
#include "session/registro.h"

namespace {

// The log line reads the row's current fields, so ExcluiMarkup must call this before the delete,
// while the row still exists.
void registraLog(Sessao& sessao, const std::string& acao, const std::string& inicio, const motor::Tabela& markup) {
    GravaLogSistema(sessao, sessao.FilialAtual, kJanelaMarkup, acao, sessao.UsuarioAtual, "",
                    inicio + "  |Codigo " + markup.valor("Codigo_Markup").comoTexto() + " |Descrição " +
                        markup.valor("Descricao").comoTexto());
}

}  // namespace

int ProximoCodigoMarkup(motor::Motor& motor, int filial) {
    motor::Consulta q(motor, Sessao::kAlias, "SELECT MAX(Codigo_Markup) AS cod FROM Markup WHERE Filial = :Filial");
    q.defineParametro("Filial", filial);
    q.abre();
    // The branch's highest code plus one: with codes up to 7 on the branch, 8 comes back.
    return static_cast<int>(q.valor("cod").comoInteiro()) + 1;
}

void IncluiMarkup(Sessao& sessao, motor::Tabela& markup, const std::string& hojeIso) {
    int codigo = ProximoCodigoMarkup(sessao.motor, sessao.FilialAtual);
    markup.insere();
    markup.campo("Filial") = sessao.FilialAtual;
    markup.campo("DtCadastro") = hojeIso;
    markup.campo("DtManutencao") = hojeIso;
    markup.campo("ModeloCalculo") = 1;
    // Another desktop may take the code meanwhile: the next one is tried.
    for (;;) {
        markup.campo("Codigo_Markup") = codigo;
        try {
            markup.grava();
            break;
        } catch (const motor::ErroBanco& e) {
            // Only a duplicate-key failure is retried, with a freshly read code; any other error
            // cancels the pending insert and goes on to the caller.
            if (std::string(e.what()) != "Key violation.") {
                markup.cancela();
                throw;
            }
            codigo = ProximoCodigoMarkup(sessao.motor, sessao.FilialAtual);
        }
    }
    // The row is already stored; it is reopened for editing so the user can fill the rest and
    // GravaMarkup can post it.
    markup.edita();
}

bool EditaMarkup(Sessao& sessao, motor::Tabela& markup, const std::string& hojeIso) {
    if (markup.vazio() || !EditaRegistro(markup, sessao.interacao)) return false;
    markup.campo("DtManutencao") = hojeIso;
    return true;
}

bool GravaMarkup(Sessao& sessao, motor::Tabela& markup, bool incluindo) {
    if (!GravaRegistro(markup, sessao.interacao)) return false;
    if (incluindo) registraLog(sessao, "I", "Inclusão de Markup", markup);
    else registraLog(sessao, "E", "Edição de Markup", markup);
    return true;
}

bool ExcluiMarkup(Sessao& sessao, motor::Tabela& markup) {
    if (markup.vazio() || !sessao.interacao.confirma(kConfirmaExclusaoMarkup)) return false;
    registraLog(sessao, "X", "Exclusão de Markup", markup);
    markup.exclui();
    return true;
}

bool LocalizaMarkup(motor::Tabela& markup, const std::string& codigo, const std::string& descricao) {
    if (!codigo.empty()) {
        long long n = 0;
        try {
            size_t usados = 0;
            // The code must be read whole: "12" searches 12, while "12a" or a number out of range
            // returns false without falling back to the description.
            n = std::stoll(codigo, &usados);
            if (usados != codigo.size()) return false;
        } catch (const std::exception&) {
            return false;
        }
        return markup.localiza("Codigo_Markup", {n});
    }
    if (descricao.empty()) return false;
    motor::OpcoesLocalizar opcoes;
    opcoes.ignoraMaiusculas = true;
    opcoes.chaveParcial = true;
    return markup.localiza("Descricao", {descricao}, opcoes);
}
