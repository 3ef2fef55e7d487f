/*
 * Parses a connection string with libpq's own parser, so keyword and URI forms are both
 * understood, and reports whether it sets a non-empty password.
 */
#include <libpq-fe.h>

#include <memory>
#include <string>

#include "engine/erro_banco.h"
#include "engine/conexao_servidor.h"

namespace motor {

bool conexaoTemSenha(std::string_view conexao) {
    char* erro = nullptr;
    // PQconninfoFree releases the option array on every exit, including the early true.
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> opcoes(
        PQconninfoParse(std::string(conexao).c_str(), &erro), PQconninfoFree);
    if (!opcoes) {
        PQfreemem(erro);
        throw ErroBanco("A conexão com o servidor não está no formato do PostgreSQL (por exemplo "
                        "\"host=servidor dbname=orcamentos user=oficina\" ou "
                        "\"postgresql://oficina@servidor/orcamentos\")");
    }
    // The array ends at the entry whose keyword is null.
    for (auto* o = opcoes.get(); o->keyword; ++o)
        if (std::string_view(o->keyword) == "password" && o->val && *o->val) return true;
    return false;
}

}  // namespace motor
