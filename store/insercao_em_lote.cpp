/*
 * Buffers rows in valores_ and writes each full batch with one prepared INSERT of porLote_ rows,
 * kept in lote_ and reused. conclui writes the remainder with a statement sized for it. A failing
 * batch leaves its values and noLote_ in place, so gravaUmaAUma can retry those rows one statement
 * each and report the refused ones.
 */
#include "store/insercao_em_lote.h"

#include <algorithm>
#include <string>

namespace instalacao {

namespace {

// Within the server's limit of 65535 parameters per statement.
constexpr size_t kParametrosPorLote = 30000;
constexpr size_t kLinhasPorLote = 500;

std::string insercao(motor::Conexao& cx, const motor::DefinicaoTabela& def, size_t linhas) {
    std::string linha = "(";
    for (size_t i = 0; i < def.campos.size(); ++i) linha += i ? ", ?" : "?";
    linha += ")";
    // A table with fields a and b and 2 rows gives INSERT INTO <table> (<a>, <b>) VALUES (?, ?),
    // (?, ?), with the names quoted by the connection.
    std::string sql = "INSERT INTO " + cx.citaIdentificador(motor::nomeArmazenado(def.nome)) + " (" + listaColunas(cx, def) + ") VALUES ";
    for (size_t i = 0; i < linhas; ++i) sql += (i ? ", " : "") + linha;
    return sql;
}

}  // namespace

std::string listaColunas(motor::Conexao& cx, const motor::DefinicaoTabela& def) {
    std::string r;
    for (const auto& c : def.campos) r += (r.empty() ? "" : ", ") + cx.citaIdentificador(c.nome);
    return r;
}

InsercaoEmLote::InsercaoEmLote(motor::Conexao& conexao, const motor::DefinicaoTabela& def)
    : conexao_(conexao), def_(def), colunas_(def.campos.size()),
      porLote_(std::clamp<size_t>(kParametrosPorLote / std::max<size_t>(colunas_, 1), 1, kLinhasPorLote)),
      valores_(porLote_ * colunas_) {}

void InsercaoEmLote::grava(motor::Comando& insere, size_t linhas) {
    // Parameters are numbered from 1 across the whole batch: field k of row r binds at r *
    // colunas_ + k + 1.
    for (size_t i = 0; i < linhas * colunas_; ++i) insere.liga(static_cast<int>(i + 1), valores_[i]);
    try {
        insere.passo();
    } catch (...) {
        // The reset comes before rethrowing so the reused statement can run again. noLote_ is not
        // cleared, so the rows stay pending.
        insere.reinicia();
        throw;
    }
    insere.reinicia();
    gravadas_ += static_cast<int64_t>(linhas);
    noLote_ = 0;
    if (aoGravar) aoGravar(gravadas_);
}

void InsercaoEmLote::adiciona() {
    // Until the count reaches porLote_ the row only stays in the buffer.
    if (++noLote_ < porLote_) return;
    if (!lote_) lote_ = conexao_.prepara(insercao(conexao_, def_, porLote_));
    grava(*lote_, porLote_);
}

void InsercaoEmLote::conclui() {
    if (noLote_ > 0) grava(*conexao_.prepara(insercao(conexao_, def_, noLote_)), noLote_);
}

void InsercaoEmLote::gravaUmaAUma(const std::function<void(size_t, const std::exception&)>& recusada) {
    auto umaLinha = conexao_.prepara(insercao(conexao_, def_, 1));
    const size_t linhas = noLote_;
    for (size_t l = 0; l < linhas; ++l) {
        for (size_t k = 0; k < colunas_; ++k) umaLinha->liga(static_cast<int>(k + 1), valores_[l * colunas_ + k]);
        try {
            umaLinha->passo();
            ++gravadas_;
        } catch (const std::exception& e) {
            // A refused row is reported and skipped. The statement is reset either way before the
            // next row binds.
            recusada(l, e);
        }
        umaLinha->reinicia();
    }
    noLote_ = 0;
    if (aoGravar) aoGravar(gravadas_);
}

}  // namespace instalacao
