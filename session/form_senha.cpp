/*
 * Holds the password form's state and its show step. The constructor binds the users table, the
 * log table, an in-memory users list and a query to the session's engine. FormShow works out this
 * month's log key, opens the users table, clears the three edit boxes and, when the user panel is
 * needed, points tbLog at the month's access log table, creating it if absent. executaModal hands
 * the form to the session's display callback.
 */
#include "session/form_senha.h"

#include <ctime>

#include "engine/erro_banco.h"
#include "engine/texto.h"
#include "session/acesso.h"

void TextoEdicao::define(const std::string& texto) {
    // A maximum of 0 keeps the whole text.
    texto_ = tamanhoMaximo_ > 0 ? motor::cortaUtf8(texto, tamanhoMaximo_) : texto;
}

namespace {

motor::DefinicaoTabela definicaoListaUsuarios() {
    // Wide enough for the whole list, so a piece is never cut into another user's code.
    return {"JTmpFtUsu", {{"Codigo", motor::TipoCampo::Texto, 255}}, {}};
}

}  // namespace

TFormSenha::TFormSenha(Sessao& sessao)
    : tbUsu(sessao.motor, Sessao::kAlias, "Usuarios.db"),
      tbLog(sessao.motor, Sessao::kAlias),
      JTmpFtUsu(sessao.motor, definicaoListaUsuarios()),
      qrAux(sessao.motor),
      sessao_(sessao) {}

int TFormSenha::executaModal() {
    // Without a display callback the form answers as cancelled, which is how runs without a
    // desktop behave.
    return sessao_.mostraFormSenha ? sessao_.mostraFormSenha(*this) : kResultadoCancelar;
}

void TFormSenha::FormShow(const std::string& infUsuario, bool liberacaoEspecial) {
    const std::time_t agora = std::time(nullptr);
    std::tm hoje{};
    // tm_mon counts from 0 and tm_year from 1900, hence the corrections below.
    localtime_r(&agora, &hoje);
    const int mes = hoje.tm_mon + 1, ano = hoje.tm_year + 1900;
    cAnoMes = AnoMesLogAcesso(mes, ano);

    tbUsu.abre();
    Panel1Visivel = false;
    if (sessao_.ModeloFatNf == 164) sessao_.interacao.informa(infUsuario);
    if (motor::maiusculas(infUsuario) == "S" && !liberacaoEspecial) {
        Panel1Visivel = true;
        // Closed first because the table's name is about to change to this month's.
        tbLog.fecha();
        const motor::DefinicaoTabela log = DefinicaoLogAcesso(mes, ano);
        tbLog.defineNomeTabela(log.nome);
        if (!tbLog.existe()) {
            tbLog.defineDefinicao(log);
            try {
                tbLog.criaTabela();
            } catch (const motor::ErroBanco&) {
                // Another desktop may have made the month's table a moment ago.
                if (!tbLog.existe()) throw;
            }
        }
        tbLog.abre();
    }
    // Every show starts with empty boxes, so nothing typed before is kept.
    EdSenha.limpa();
    edUsuario.limpa();
    edSenhaUsu.limpa();
}
