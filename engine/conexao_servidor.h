#pragma once
// What a server's connection string carries, read as libpq reads it.

#include <string_view>

namespace motor {

// Whether a libpq connection string carries a password (password=..., or user:password@ in a
// URI). ErroBanco for a text libpq cannot read; the message never repeats the text, which may
// hold a password.
bool conexaoTemSenha(std::string_view conexao);

}  // namespace motor
