#pragma once
#include <stdexcept>
#include <string>

namespace motor {

// An error raised by the table engine. Callers compare the message text: a duplicate key is
// always exactly "Key violation." so that numbering routines can retry with the next number.
class ErroBanco : public std::runtime_error {
public:
    explicit ErroBanco(const std::string& mensagem) : std::runtime_error(mensagem) {}
};

inline constexpr const char* kViolacaoChave = "Key violation.";
// A row (or a whole table) held by another cursor or desktop: the only refusal that waiting and
// trying again can get past.
inline constexpr const char* kRegistroBloqueado = "Registro bloqueado por outro usuário";

// Thrown by a before-hook to stop the operation silently, without a message.
class Abortar : public std::exception {
public:
    const char* what() const noexcept override { return "Operação abortada"; }
};

}  // namespace motor
