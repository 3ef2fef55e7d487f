/*
 * Implements LinhasPadrao. The constructor opens the table and remembers its primary-key fields.
 * acrescenta then appends a row only when no matching row exists and counts the rows it did
 * append.
 */
#include "store/instalacao_linhas.h"

#include <stdexcept>

namespace instalacao {

LinhasPadrao::LinhasPadrao(motor::Motor& motor, const std::string& pasta, const std::string& nomeTabela)
    : tabela_(motor, pasta, nomeTabela) {
    tabela_.abre();
    if (auto pk = tabela_.definicao().chavePrimaria()) chave_ = pk->campos;
}

bool LinhasPadrao::vazia() {
    tabela_.primeiro();
    return tabela_.vazio();
}

bool LinhasPadrao::acrescenta(const Linha& linha) {
    // Field names are compared with motor::mesmoNome. A key field missing from the row is a
    // std::logic_error, not a silent skip.
    auto valorDe = [&](const std::string& campo) -> const motor::Valor& {
        for (const auto& [nome, valor] : linha)
            if (motor::mesmoNome(nome, campo)) return valor;
        throw std::logic_error(tabela_.nomeTabela() + ": linha sem o campo de chave " + campo);
    };
    bool existe;
    // When the table has no primary key, every given field takes part in the match, with the names
    // joined by ';' for localiza.
    if (chave_.empty()) {
        std::string campos;
        std::vector<motor::Valor> valores;
        for (const auto& [nome, valor] : linha) {
            if (!campos.empty()) campos += ';';
            campos += nome;
            valores.push_back(valor);
        }
        existe = tabela_.localiza(campos, valores);
    } else {
        std::vector<motor::Valor> chave;
        for (const auto& campo : chave_) chave.push_back(valorDe(campo));
        existe = tabela_.buscaChave(chave);
    }
    if (existe) return false;
    tabela_.insere();
    // Fields not named in the row are left exactly as insere set them.
    for (const auto& [nome, valor] : linha) tabela_.campo(nome) = valor;
    tabela_.grava();
    ++acrescentadas_;
    return true;
}

}  // namespace instalacao
