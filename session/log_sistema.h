#pragma once
// The audit log of the register forms: who did what to which table, in one table per month of
// the company folder, with a dictionary of every window, action and table name ever logged.

#include <chrono>
#include <string>

#include "engine/definicao_tabela.h"
#include "session/sessao.h"

// "LogSys_MM_YYYY.db", created by the month's first log.
motor::DefinicaoTabela DefinicaoLogSistema(int mes, int ano);
// "LogSys_Tipos.db": Tipo "J" for a window, "A" for an action description, "T" for a table;
// searched by name alone, so it has no key.
motor::DefinicaoTabela DefinicaoTiposLogSistema();

struct AcaoLogSistema {
    const char* letra;
    const char* descricao;
};
inline constexpr AcaoLogSistema kAcoesLogSistema[] = {
    {"L", "Login"},    {"A", "Acesso"},  {"C", "Consulta"},        {"E", "Editar"},
    {"X", "Excluir"},  {"I", "Inserir"}, {"S", "Autentica Senha"}, {"R", "Relatorio"},
};
// The description kept in the dictionary for an action letter; empty for any other letter.
std::string DescricaoAcaoLogSistema(const std::string& acao);

// Writes one row to the month of `agora` (local time) in the session's company folder, then adds
// the window, the action's description and the table to the dictionary when missing, creating
// either table on first use. The row and the dictionary's entries are each one transaction, the
// row's first: a failure of the dictionary leaves the row posted. An empty user is logged as
// "Nenhum". A failure is shown and swallowed: the caller's own work stands.
void GravaLogSistema(Sessao& sessao, int filial, const std::string& janela, const std::string& acao,
                     const std::string& usuario, const std::string& tabela, const std::string& log,
                     std::chrono::system_clock::time_point agora = std::chrono::system_clock::now());
