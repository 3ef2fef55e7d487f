#pragma once
// Access points: numbered actions guarded by a password kept in the company's "Acesso.db",
// some also by a user's own password, with a monthly log of the users who passed.

#include <string>

#include "engine/definicao_tabela.h"

struct Sessao;

// Asks for the point's password (and a user, when the point wants one); true lets the guarded
// action go on. A point missing from "Acesso.db" or without a password lets it go on without
// asking. A user who passes the user check becomes the session's user, and the pass is logged.
// The session's LogTabela, LogRegistro and LogOperacao are cleared whatever the outcome.
// An engine failure is shown as an error and answers false.
bool VerificaAcesso(Sessao& sessao, int ponto);

// "YYMM" of a month, the suffix of its access log.
std::string AnoMesLogAcesso(int mes, int ano);
// The access log of a month, "Log" + YYMM in the company folder, made by its first pass.
motor::DefinicaoTabela DefinicaoLogAcesso(int mes, int ano);
