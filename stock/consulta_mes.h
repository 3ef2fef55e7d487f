#pragma once
// The reads the month's recomputations make a stretch of products at a time: local SQL on the
// company database, with the branch, the month and the range of products bound.

#include <functional>
#include <optional>
#include <string>

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "session/sessao.h"
#include "stock/apoio_saldos.h"

namespace estoque {

class ConsultaMes {
public:
    // Reads the database of `tabela` (the caller's balance table).
    ConsultaMes(Sessao& sessao, motor::Tabela& tabela);

    // Runs `sql`, whose parameters are :Filial, :AnoMes (when anoMes is not empty), :De and :Ate,
    // and hands over each row.
    void executa(const std::string& sql, const std::string& anoMes, int de, int ate,
                 const std::function<void(motor::Consulta&)>& cadaLinha);

    // The first product from `de` to `ate` with a balance row in the month (or, with comItens, a
    // balance row or an item).
    std::optional<int> proximoProduto(const std::string& anoMes, int de, int ate, bool comItens);

    // A balance key from the first three columns (product, size, depot).
    static ChaveSaldo chave(const motor::Consulta& q);

private:
    Sessao& s_;
    motor::Motor& motor_;
    std::string banco_;
};

}  // namespace estoque
