#pragma once
// A session opened from a terminal on one branch of one company of an installation, as the
// branch selection would leave it, with messages written to standard error and questions
// answered "Não" or "Cancelar".

#include <memory>
#include <string>

#include "engine/motor.h"
#include "session/sessao.h"
#include "ui/interacao_terminal.h"

class SessaoTerminal {
public:
    // std::runtime_error when the installation, the company or the branch does not exist.
    SessaoTerminal(const std::string& pastaInstalacao, int empresa, int filial);
    SessaoTerminal(const SessaoTerminal&) = delete;
    SessaoTerminal& operator=(const SessaoTerminal&) = delete;

    motor::Motor motor;
    InteracaoTerminal interacao;
    Sessao sessao{motor, interacao};
};
