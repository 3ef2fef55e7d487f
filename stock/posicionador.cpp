/*
 * Finds a row by its key fields on the caller's table first. It uses a key search when the table's
 * active order starts with those fields and a field lookup otherwise. On a miss, a second cursor
 * on the same table searches by key; that cursor is opened once and shares the caller's locks. The
 * marker path tries the caller's table directly and stops trying that way after the first database
 * error.
 */
#include "stock/posicionador.h"

#include "engine/erro_banco.h"
#include "engine/texto.h"
#include "stock/apoio_saldos.h"

namespace estoque {

namespace {

// Whether the table's active order begins with these fields, so that a key search finds them.
bool ordemComeca(const motor::Tabela& t, const std::vector<std::string>& campos) {
    const auto ordem = t.camposOrdem();
    if (ordem.size() < campos.size()) return false;
    // Field names compare without regard to case, so "cod_reduz" matches "Cod_Reduz".
    for (size_t i = 0; i < campos.size(); ++i)
        if (motor::maiusculas(ordem[i]) != motor::maiusculas(campos[i])) return false;
    return true;
}

}  // namespace

Posicionador::Posicionador(motor::Tabela& t, std::vector<std::string> campos) : t_(t), porChave_(ordemComeca(t, campos)) {
    // Builds the ";"-separated list that localiza takes: {"Filial", "Cod_Reduz"} gives
    // "Filial;Cod_Reduz".
    for (const auto& c : campos) lista_ += (lista_.empty() ? "" : ";") + c;
}

motor::Tabela* Posicionador::posiciona(const std::vector<motor::Valor>& valores) {
    if (porChave_ ? t_.buscaChave(valores) : t_.localiza(lista_, valores)) return &t_;
    // The own cursor is created on the first miss and reused on every later one.
    if (!propria_) {
        propria_ = std::make_unique<motor::Tabela>(t_.motorDados(), t_.nomeBanco(), t_.nomeTabela());
        propria_->abre();
        propria_->compartilhaTravas(t_);  // the caller's locks cover it, and its locks the caller
    }
    return propria_->buscaChave(valores) ? propria_.get() : nullptr;
}

motor::Tabela* Posicionador::posiciona(int64_t marcador, const std::vector<motor::Valor>& valores) {
    if (!semMarcador_) {
        try {
            t_.irParaMarcador(marcador);
            return &t_;
        } catch (const motor::ErroBanco&) {
            // Remembered so that later calls go straight to the key search instead of failing on
            // the marker again.
            semMarcador_ = true;
        }
    }
    return posiciona(valores);
}

void Posicionador::cancelaEdicao() {
    estoque::cancelaEdicao(t_);
    if (propria_) estoque::cancelaEdicao(*propria_);
}

}  // namespace estoque
