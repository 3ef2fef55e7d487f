// The month's balance recomputations on the large demo data set, each against the least work
// that yields the same rows: one raw SQLite pass that reads the month's items in index order,
// computes with the same arithmetic and writes the results in one transaction.
//
//   recalcula_custo_medio  the moving average cost of one whole month, every product
//   atualiza_saldo_mes     the quantities of the month's balance rows of 10,000 products
//
// Before every run the month's results are spoilt (untimed), so both sides rewrite every row; after
// it they are read back raw and must equal what the other side wrote. The data set: dados_estoque.h.

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "bench/base_bench.h"
#include "bench/dados_estoque.h"
#include "engine/definicao_tabela.h"
#include "engine/tabela.h"
#include "stock/apoio_saldos.h"
#include "stock/atualiza_saldo_mes.h"
#include "stock/calculo_saldos.h"
#include "stock/meses.h"
#include "stock/recalcula_custo_medio.h"
#include "store/sessao_terminal.h"

namespace {

using bench::ComandoBruto;
using bench::ConexaoBruta;
using bench::DadosEstoque;
using estoque::ChaveSaldo;

// Each stored table name is resolved once, at start, through motor::nomeArmazenado, so the raw SQL
// below names the same tables the engine opens.
const std::string kSldpr = motor::nomeArmazenado("Sldpr.DB");
const std::string kNotai = motor::nomeArmazenado("Notai.DB");
const std::string kNotas = motor::nomeArmazenado("Notas.DB");
const std::string kNotai3 = motor::nomeArmazenado("NOTAI3.DB");
const std::string kHistest = motor::nomeArmazenado("Histest.DB");
const std::string kEstproma = motor::nomeArmazenado("Estproma.DB");

// ---------------- raw helpers ----------------

std::string texto(sqlite3_stmt* st, int coluna) {
    // A NULL column comes back as the empty string, so a key read from a NULL Tamanho and one read
    // from empty text compare equal.
    const auto* p = sqlite3_column_text(st, coluna);
    return p ? reinterpret_cast<const char*>(p) : "";
}

// Reads three consecutive columns from primeira on as product, size and depot; every sorted query
// below puts them right after rowid, so callers pass 1. The walks in step compare these keys with
// < and ==, which works only if that ordering agrees with the queries' ORDER BY on the same three
// columns.
ChaveSaldo chaveDe(sqlite3_stmt* st, int primeira) {
    return {sqlite3_column_int(st, primeira), texto(st, primeira + 1), sqlite3_column_int(st, primeira + 2)};
}

// The inverse of texto: an empty size is bound as NULL, so a row created for a key read from a
// NULL column stores NULL again.
void ligaTexto(sqlite3_stmt* st, int i, const std::string& s) {
    if (s.empty()) sqlite3_bind_null(st, i);
    else sqlite3_bind_text(st, i, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// Runs a write statement once and resets it; sqlite3_reset keeps the bindings, and the next row
// rebinds every parameter, so one prepared UPDATE or INSERT serves all rows.
void executaPasso(ComandoBruto& c) {
    c.passo();
    sqlite3_reset(c.get());
}

// A walk over a sorted statement that is read by key, in step with another walk.
class Cursor {
public:
    Cursor(sqlite3* db, const std::string& sql) : c_(db, sql) {}
    sqlite3_stmt* st() { return c_.get(); }
    // Must be called after the statement's parameters are bound; it fetches the first row, and
    // temLinha turns false once the statement runs out and stays so.
    void inicia() { temLinha_ = c_.passo(); }
    bool temLinha() const { return temLinha_; }
    void avanca() { temLinha_ = c_.passo(); }
    // Resets the statement so it is no longer running when the transaction's COMMIT executes.
    void fecha() { sqlite3_reset(c_.get()); }

private:
    ComandoBruto c_;
    // False until inicia runs, so a cursor never started reads as empty.
    bool temLinha_ = false;
};

// What a run leaves in the month, read back raw: each value weighted by its row, so a value
// moved to another row shows too.
struct Resultado {
    // Compared with the defaulted ==, so every field must match exactly between the two sides;
    // fields a class does not fill stay 0 on both.
    double linhas = 0, itens = 0, produtos = 0;
    // Holds a row count that soma returns as a double and the callers cast back.
    int64_t quantidade = 0;
    bool operator==(const Resultado&) const = default;
};

// The first column of a query on the month (?1) and, where it asks, a range of products (?2, ?3).
double soma(ConexaoBruta& b, const std::string& sql, const std::string& mes, int de = 0, int ate = INT_MAX) {
    ComandoBruto c(b.db(), sql);
    sqlite3_bind_text(c.get(), 1, mes.c_str(), -1, SQLITE_TRANSIENT);
    // Range values are bound only to queries with at least three parameters, so month-only queries
    // ignore de and ate.
    if (sqlite3_bind_parameter_count(c.get()) >= 3) {
        sqlite3_bind_int(c.get(), 2, de);
        sqlite3_bind_int(c.get(), 3, ate);
    }
    // A query with no row gives 0; a SUM over no rows yields NULL, which sqlite3_column_double
    // also reads as 0.0.
    return c.passo() ? sqlite3_column_double(c.get(), 0) : 0;
}

// ---------------- recalcula_custo_medio ----------------

class CustoMedioMes {
public:
    explicit CustoMedioMes(DadosEstoque& d) : d_(d) {}

    void estraga() {
        auto& b = d_.bruta();
        // Sets every average of the month to -1 in the balance rows, the items and the products
        // that have a balance row that month, so a row a side fails to rewrite keeps a -1 that
        // resultado sees.
        for (const std::string& sql : {"UPDATE " + kSldpr + " SET Medio = -1 WHERE Filial = 1 AND Ano_Mes = ?1",
                                      "UPDATE " + kNotai + " SET VLR_MEDIO = -1 WHERE Filial = 1 AND ANO_MES = ?1",
                                      "UPDATE " + kEstproma + " SET CustoMedio = -1 WHERE Filial = 1 AND Cod_Reduz IN "
                                          "(SELECT Cod_Reduz FROM " + kSldpr + " WHERE Filial = 1 AND Ano_Mes = ?1)"}) {
            ComandoBruto c(b.db(), sql);
            sqlite3_bind_text(c.get(), 1, d_.mes().c_str(), -1, SQLITE_TRANSIENT);
            c.passo();
        }
        d_.assenta();
    }

    Resultado resultado() {
        auto& b = d_.bruta();
        // The weight runs from 1 to 101 by rowid: rowid 205 gives 205 % 101 = 3, plus 1 = 4, so a
        // value 10 there adds 40; moved to rowid 206 it would add 50.
        const auto peso = [](const char* id) { return std::string("((") + id + " % 101) + 1)"; };
        Resultado r;
        // Fisico, Fisico2 and Medio are folded with factors 1, 3 and 7, so swapped columns change
        // the sum: Fisico 2 and Fisico2 1 give 2 + 3 = 5, swapped they give 1 + 6 = 7.
        r.linhas = soma(b, "SELECT SUM((Fisico + 3 * Fisico2 + 7 * Medio) * " + peso("rowid") + ") FROM " + kSldpr +
                               " WHERE Filial = 1 AND Ano_Mes = ?1", d_.mes());
        r.itens = soma(b, "SELECT SUM((VLR_CUSTO + 3 * VLR_MEDIO) * " + peso("rowid") + ") FROM " + kNotai +
                              " WHERE Filial = 1 AND ANO_MES = ?1", d_.mes());
        r.produtos = soma(b, "SELECT SUM(CustoMedio * " + peso("Cod_Reduz") + ") FROM " + kEstproma +
                                 " WHERE Filial = 1 AND Cod_Reduz IN (SELECT Cod_Reduz FROM " + kSldpr +
                                 " WHERE Filial = 1 AND Ano_Mes = ?1)", d_.mes());
        // Counts the month's items whose VLR_MEDIO is still the -1 that estraga wrote.
        r.quantidade = static_cast<int64_t>(soma(b, "SELECT COUNT(*) FROM " + kNotai +
                                                        " WHERE Filial = 1 AND ANO_MES = ?1 AND VLR_MEDIO = -1",
                                                 d_.mes()));
        return r;
    }

    // Ours: the routine the stock cards and the administration command call.
    void nosso() {
        // The session and the five tables are opened on the first call only and kept in the
        // members, so later runs reuse them.
        if (!sessao_) {
            sessao_ = std::make_unique<SessaoTerminal>(d_.instalacao(), 1, 1);
            auto& m = sessao_->motor;
            for (auto [t, nome] : {std::pair{&notas_, "Notas.DB"}, {&notai_, "Notai.DB"}, {&estproma_, "Estproma.DB"},
                                   {&sldpr_, "Sldpr.DB"}, {&histest_, "Histest.DB"}})
                *t = std::make_unique<motor::Tabela>(m, Sessao::kAlias, nome);
        }
        // RecalculaCustoMedio gets the first two characters of MesAnoDeAnoMes's result followed by
        // everything from the fourth on, the third being dropped; 0 to INT_MAX covers every
        // product code.
        const auto mesAno = MesAnoDeAnoMes(d_.mes());
        if (!RecalculaCustoMedio(sessao_->sessao, mesAno.substr(0, 2) + mesAno.substr(3), 0, INT_MAX, *notas_, *notai_,
                                 *estproma_, *sldpr_, *histest_))
            throw std::runtime_error("RecalculaCustoMedio falhou");
    }

    // The least work: three sorted reads walked in step (the previous month's rows, the month's
    // rows, the month's items with their movement type) and one transaction of updates.
    void bruto() {
        auto& b = d_.bruta();
        auto* db = b.db();
        const std::string& mes = d_.mes();
        // The previous month's rows hold the closing balances that seed each key's moving average.
        const std::string anterior = MesAnterior(mes);
        // Maps movement type (Est_Hist) to its parameter; items of a type absent here are skipped,
        // and the parameter picks how aplicaItemCustoMedio treats an item.
        std::map<int, int> parametros;
        {
            ComandoBruto h(db, "SELECT Est_Hist, Param_Hist FROM " + kHistest);
            while (h.passo()) parametros[sqlite3_column_int(h.get(), 0)] = sqlite3_column_int(h.get(), 1);
        }
        // BEGIN IMMEDIATE takes the write lock before any read starts, so every update below lands
        // in one transaction and commits together.
        b.executa("BEGIN IMMEDIATE");
        {
            const std::string linhas = "SELECT rowid, Cod_Reduz, Tamanho, Cod_Deposi, Fisico, Fisico2, Medio FROM " +
                                       kSldpr + " WHERE Filial = 1 AND Ano_Mes = ? ORDER BY Cod_Reduz, Tamanho, Cod_Deposi";
            // Two cursors on the same SQL, atual bound to the month and previo to the previous
            // month, each walked once in key order.
            Cursor atual(db, linhas), previo(db, linhas);
            // The join is inner, so an item without a matching header never reaches the
            // calculation; within a key the items come in entry date, note and item order, since a
            // moving average depends on the order the movements are applied in.
            Cursor itens(db, "SELECT i.rowid, i.Cod_Reduz, i.TAMANHO, i.Cod_Deposi, i.QUANTIDADE, i.Quantidade2, "
                             "i.CUSTO_INF, i.VLR_CUSTO, i.VLR_MEDIO, n.Est_Hist FROM " + kNotai + " i JOIN " + kNotas +
                             " n ON n.Filial = i.Filial AND n.Num_Nota = i.Num_Nota AND n.Tipo_Nota = i.Tipo_Nota "
                             "AND n.Cod_Clifor = i.Cod_Clifor AND n.DT_ENTRADA = i.DT_ENTRADA "
                             "WHERE i.Filial = 1 AND i.ANO_MES = ? ORDER BY i.Cod_Reduz, i.TAMANHO, i.Cod_Deposi, "
                             "i.DT_ENTRADA, i.Num_Nota, i.Tipo_Nota, i.Cod_Clifor, i.Num_Item");
            ComandoBruto gravaItem(db, "UPDATE " + kNotai + " SET VLR_CUSTO = ?, VLR_MEDIO = ? WHERE rowid = ?");
            ComandoBruto gravaLinha(db, "UPDATE " + kSldpr + " SET Medio = ?, Fisico = ?, Fisico2 = ? WHERE rowid = ?");
            // Writes the product's average only when it is NULL or differs, so unchanged products
            // cost no write; ?1 is used twice and bound once.
            ComandoBruto gravaProduto(db, "UPDATE " + kEstproma + " SET CustoMedio = ?1 WHERE Filial = 1 AND "
                                          "Cod_Reduz = ?2 AND (CustoMedio IS NULL OR CustoMedio <> ?1)");
            // Looked up lazily, at most once per key, and only when an item's parameter is 2.
            ComandoBruto custosProduto(db, "SELECT ULTIMOCUST, CustoMedio FROM " + kEstproma +
                                               " WHERE Filial = 1 AND Cod_Reduz = ?");
            sqlite3_bind_text(atual.st(), 1, mes.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(previo.st(), 1, anterior.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(itens.st(), 1, mes.c_str(), -1, SQLITE_TRANSIENT);
            // All three reads start only after every parameter is bound.
            atual.inicia();
            previo.inicia();
            itens.inicia();
            for (; atual.temLinha(); atual.avanca()) {
                const auto chave = chaveDe(atual.st(), 1);
                estoque::EstadoCustoMedio e;
                while (previo.temLinha() && chaveDe(previo.st(), 1) < chave) previo.avanca();
                if (previo.temLinha() && chaveDe(previo.st(), 1) == chave)
                    e = {sqlite3_column_double(previo.st(), 6), sqlite3_column_double(previo.st(), 4),
                         sqlite3_column_double(previo.st(), 5)};
                std::optional<estoque::CustosProduto> custos;
                while (itens.temLinha() && chaveDe(itens.st(), 1) < chave) itens.avanca();
                for (; itens.temLinha() && chaveDe(itens.st(), 1) == chave; itens.avanca()) {
                    auto* st = itens.st();
                    auto p = parametros.find(sqlite3_column_int(st, 9));
                    // An item of an unknown movement type stays as stored.
                    if (p == parametros.end()) continue;
                    // custos is emplaced before the query, so a product missing from Estproma is
                    // not looked up again and keeps default costs.
                    if (p->second == 2 && !custos) {
                        custos.emplace();
                        sqlite3_bind_int(custosProduto.get(), 1, chave.produto);
                        if (custosProduto.passo())
                            *custos = {sqlite3_column_double(custosProduto.get(), 0),
                                       sqlite3_column_double(custosProduto.get(), 1)};
                        sqlite3_reset(custosProduto.get());
                    }
                    const double custo = sqlite3_column_double(st, 7), medio = sqlite3_column_double(st, 8);
                    estoque::ItemCustoMedio item{sqlite3_column_double(st, 4), sqlite3_column_double(st, 5),
                                                 sqlite3_column_double(st, 6), custo, medio};
                    // A false result leaves the item unwritten; the state e is carried on to the
                    // next item either way.
                    if (!estoque::aplicaItemCustoMedio(e, p->second, item, custos.value_or(estoque::CustosProduto{})))
                        continue;
                    // Only items whose computed cost or average differs from the stored values are
                    // updated.
                    if (item.vlrCusto == custo && item.vlrMedio == medio) continue;
                    sqlite3_bind_double(gravaItem.get(), 1, item.vlrCusto);
                    sqlite3_bind_double(gravaItem.get(), 2, item.vlrMedio);
                    sqlite3_bind_int64(gravaItem.get(), 3, sqlite3_column_int64(st, 0));
                    executaPasso(gravaItem);
                }
                // Once all of the key's items are applied, the state gives the closing balance;
                // the row is updated only where one of its three values differs.
                const auto s = estoque::fechaSaldoCustoMedio(e);
                auto* st = atual.st();
                if (s.medio != sqlite3_column_double(st, 6) || s.fisico != sqlite3_column_double(st, 4) ||
                    s.fisico2 != sqlite3_column_double(st, 5)) {
                    sqlite3_bind_double(gravaLinha.get(), 1, s.medio);
                    sqlite3_bind_double(gravaLinha.get(), 2, s.fisico);
                    sqlite3_bind_double(gravaLinha.get(), 3, s.fisico2);
                    sqlite3_bind_int64(gravaLinha.get(), 4, sqlite3_column_int64(st, 0));
                    executaPasso(gravaLinha);
                }
                // custoMedioProduto decides from the closing balance and the depot whether the
                // product gets an average; when it yields none the product row is left as it is.
                if (auto c = estoque::custoMedioProduto(s, chave.deposito)) {
                    sqlite3_bind_double(gravaProduto.get(), 1, *c);
                    sqlite3_bind_int(gravaProduto.get(), 2, chave.produto);
                    executaPasso(gravaProduto);
                }
            }
            // The three reads are reset before COMMIT, so no statement is still running in the
            // transaction.
            atual.fecha();
            previo.fecha();
            itens.fecha();
        }
        b.executa("COMMIT");
    }

private:
    // Shared by both sides of the pair; the data set must outlive this object.
    DadosEstoque& d_;
    std::unique_ptr<SessaoTerminal> sessao_;
    // Opened once with sessao_ and passed to RecalculaCustoMedio in the order declared here.
    std::unique_ptr<motor::Tabela> notas_, notai_, estproma_, sldpr_, histest_;
};

// ---------------- atualiza_saldo_mes ----------------

class SaldosMes {
public:
    explicit SaldosMes(DadosEstoque& d) : d_(d) {}

    // Only the quantities of products de to ate are spoilt; averages are not part of this pair's
    // check.
    void estraga() {
        ComandoBruto c(d_.bruta().db(), "UPDATE " + kSldpr + " SET Fisico = -1, Fisico2 = -1 WHERE Filial = 1 AND "
                                                             "Ano_Mes = ? AND Cod_Reduz BETWEEN ? AND ?");
        sqlite3_bind_text(c.get(), 1, d_.mes().c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(c.get(), 2, d_.de());
        sqlite3_bind_int(c.get(), 3, d_.ate());
        c.passo();
        d_.assenta();
    }

    Resultado resultado() {
        Resultado r;
        // Same weighting as the average's check, without Medio: Fisico times 1 plus Fisico2 times
        // 3, scaled by a weight from 1 to 101 taken from rowid.
        r.linhas = soma(d_.bruta(), "SELECT SUM((Fisico + 3 * Fisico2) * ((rowid % 101) + 1)) FROM " + kSldpr +
                                        " WHERE Filial = 1 AND Ano_Mes = ?1 AND Cod_Reduz BETWEEN ?2 AND ?3",
                        d_.mes(), d_.de(), d_.ate());
        // The row count catches a row created by one side and not the other, which the weighted
        // sum misses when its quantities are zero.
        r.quantidade = static_cast<int64_t>(soma(d_.bruta(), "SELECT COUNT(*) FROM " + kSldpr +
                                                                 " WHERE Filial = 1 AND Ano_Mes = ?1 AND "
                                                                 "Cod_Reduz BETWEEN ?2 AND ?3",
                                                 d_.mes(), d_.de(), d_.ate()));
        return r;
    }

    void nosso() {
        // Session and table are opened on the first call only and reused by later runs.
        if (!sessao_) {
            sessao_ = std::make_unique<SessaoTerminal>(d_.instalacao(), 1, 1);
            sldpr_ = std::make_unique<motor::Tabela>(sessao_->motor, Sessao::kAlias, "Sldpr.DB");
        }
        // Unlike RecalculaCustoMedio, this routine takes the month in the data set's own form plus
        // the product range.
        if (!AtualizaSaldosMes(sessao_->sessao, d_.mes(), d_.de(), d_.ate(), *sldpr_))
            throw std::runtime_error("AtualizaSaldosMes falhou");
    }

    // The least work: the previous month's rows, the month's rows and the month's items (with
    // their header's movement type and their extension row) walked in step, then one transaction.
    void bruto() {
        auto& b = d_.bruta();
        auto* db = b.db();
        const std::string& mes = d_.mes();
        const std::string anterior = MesAnterior(mes);
        // Read once per run; contaNoSaldo combines it with each item's entry date and
        // NaoAtualizaSaldos flag to decide whether the item counts.
        const int modelo = static_cast<int>(b.inteiro("SELECT FATMODNF FROM " + motor::nomeArmazenado("Filial.DB") +
                                                      " WHERE Filial = 1"));
        std::map<int, int> parametros;
        {
            ComandoBruto h(db, "SELECT Est_Hist, Param_Hist FROM " + kHistest);
            while (h.passo()) parametros[sqlite3_column_int(h.get(), 0)] = sqlite3_column_int(h.get(), 1);
        }
        // One immediate transaction for every update and insert of the run.
        b.executa("BEGIN IMMEDIATE");
        {
            const std::string linhas = "SELECT rowid, Cod_Reduz, Tamanho, Cod_Deposi, Fisico, Fisico2 FROM " + kSldpr +
                                       " WHERE Filial = 1 AND Ano_Mes = ? AND Cod_Reduz BETWEEN ? AND ? "
                                       "ORDER BY Cod_Reduz, Tamanho, Cod_Deposi";
            Cursor atual(db, linhas), previo(db, linhas);
            // Both joins are LEFT: an item with no header keeps a NULL Est_Hist and is skipped
            // below, and one with no extension row gets a NULL flag that texto turns into empty
            // text.
            Cursor itens(db, "SELECT i.rowid, i.Cod_Reduz, i.TAMANHO, i.Cod_Deposi, i.DT_ENTRADA, i.QUANTIDADE, "
                             "i.Quantidade2, n3.NaoAtualizaSaldos, n.Est_Hist FROM " + kNotai + " i LEFT JOIN " +
                             kNotas + " n ON n.Filial = i.Filial AND n.Num_Nota = i.Num_Nota AND n.Tipo_Nota = "
                             "i.Tipo_Nota AND n.Cod_Clifor = i.Cod_Clifor AND n.DT_ENTRADA = i.DT_ENTRADA LEFT JOIN " +
                             kNotai3 + " n3 ON n3.Filial = i.Filial AND n3.Num_Nota = i.Num_Nota AND n3.Tipo_Nota = "
                             "i.Tipo_Nota AND n3.Cod_Clifor = i.Cod_Clifor AND n3.DT_ENTRADA = i.DT_ENTRADA AND "
                             "n3.Num_Item = i.Num_Item WHERE i.Filial = 1 AND i.ANO_MES = ? AND i.Cod_Reduz BETWEEN ? "
                             "AND ? ORDER BY i.Cod_Reduz, i.TAMANHO, i.Cod_Deposi, i.DT_ENTRADA, i.Num_Nota, "
                             "i.Tipo_Nota, i.Cod_Clifor, i.Num_Item");
            ComandoBruto grava(db, "UPDATE " + kSldpr + " SET Fisico = ?, Fisico2 = ? WHERE rowid = ?");
            // New rows get zero Financeiro and Dolar; only the quantities are computed here.
            ComandoBruto cria(db, "INSERT INTO " + kSldpr + " (Filial, Ano_Mes, Cod_Reduz, Tamanho, Cod_Deposi, Fisico, "
                                  "Fisico2, Financeiro, Dolar) VALUES (1, ?, ?, ?, ?, ?, ?, 0, 0)");
            // Each cursor takes month, first and last product in that order; previo gets the
            // previous month.
            for (auto [c, m] : {std::pair{&atual, &mes}, {&previo, &anterior}, {&itens, &mes}}) {
                sqlite3_bind_text(c->st(), 1, m->c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(c->st(), 2, d_.de());
                sqlite3_bind_int(c->st(), 3, d_.ate());
                c->inicia();
            }
            for (;;) {
                // The next key: of a row, or of items that have no row yet.
                std::optional<ChaveSaldo> chave;
                if (atual.temLinha()) chave = chaveDe(atual.st(), 1);
                // The smaller of the current row's key and the next item's key is handled next, so
                // items between rows, or after the last row, get a row created: with rows at keys
                // A and C and items at B, B is handled between them and inserted.
                if (itens.temLinha() && (!chave || chaveDe(itens.st(), 1) < *chave)) chave = chaveDe(itens.st(), 1);
                if (!chave) break;
                // previo never supplies a key, so a key with a row only in the previous month and
                // no items this month gets no row.
                const bool temLinha = atual.temLinha() && chaveDe(atual.st(), 1) == *chave;
                estoque::QuantidadesSaldo q;
                while (previo.temLinha() && chaveDe(previo.st(), 1) < *chave) previo.avanca();
                if (previo.temLinha() && chaveDe(previo.st(), 1) == *chave) {
                    // Quantities are accumulated in the ParaQuantidadeFixa form and turned back by
                    // DeQuantidadeFixa only after the last item.
                    q.fisico = ParaQuantidadeFixa(sqlite3_column_double(previo.st(), 4));
                    q.fisico2 = ParaQuantidadeFixa(sqlite3_column_double(previo.st(), 5));
                }
                for (; itens.temLinha() && chaveDe(itens.st(), 1) == *chave; itens.avanca()) {
                    auto* st = itens.st();
                    if (!estoque::contaNoSaldo(modelo, texto(st, 4), texto(st, 7))) continue;
                    // Without this check an item with no header would read as movement type 0
                    // through sqlite3_column_int and could match a type 0 in the map.
                    if (sqlite3_column_type(st, 8) == SQLITE_NULL) continue;
                    auto p = parametros.find(sqlite3_column_int(st, 8));
                    if (p == parametros.end()) continue;
                    estoque::aplicaMovimentoSaldo(q, p->second, sqlite3_column_double(st, 5), sqlite3_column_double(st, 6));
                }
                const double fisico = DeQuantidadeFixa(q.fisico), fisico2 = DeQuantidadeFixa(q.fisico2);
                // An existing row is updated only when a quantity differs, and atual advances only
                // here, since a created key had no row to consume.
                if (temLinha) {
                    auto* st = atual.st();
                    if (fisico != sqlite3_column_double(st, 4) || fisico2 != sqlite3_column_double(st, 5)) {
                        sqlite3_bind_double(grava.get(), 1, fisico);
                        sqlite3_bind_double(grava.get(), 2, fisico2);
                        sqlite3_bind_int64(grava.get(), 3, sqlite3_column_int64(st, 0));
                        executaPasso(grava);
                    }
                    atual.avanca();
                } else {
                    // The size goes through ligaTexto, so a key read from a NULL Tamanho is
                    // inserted with NULL again.
                    sqlite3_bind_text(cria.get(), 1, mes.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_int(cria.get(), 2, chave->produto);
                    ligaTexto(cria.get(), 3, chave->tamanho);
                    sqlite3_bind_int(cria.get(), 4, chave->deposito);
                    sqlite3_bind_double(cria.get(), 5, fisico);
                    sqlite3_bind_double(cria.get(), 6, fisico2);
                    executaPasso(cria);
                }
            }
            // Reset before COMMIT so no read is still running.
            atual.fecha();
            previo.fecha();
            itens.fecha();
        }
        b.executa("COMMIT");
    }

private:
    DadosEstoque& d_;
    std::unique_ptr<SessaoTerminal> sessao_;
    std::unique_ptr<motor::Tabela> sldpr_;
};

// ---------------- registration ----------------

// One side of a pair: spoil the month, run, read back and compare with the other side.
template <class Trabalho>
bench::Lado lado(const char* nome, Trabalho& trabalho, void (Trabalho::*executa)(), std::optional<Resultado>& referencia) {
    // Both sides of a pair share referencia, so each side's result is checked against what the
    // other side wrote; estraga, the run and resultado are the three steps handed to
    // ladoConferido.
    return bench::ladoConferido<Resultado>(
        nome, [&trabalho] { trabalho.estraga(); }, [&trabalho, executa] { (trabalho.*executa)(); },
        [&trabalho] { return trabalho.resultado(); }, referencia);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        // Declared before the work objects, which keep references to it.
        DadosEstoque dados;
        CustoMedioMes custo(dados);
        SaldosMes saldos(dados);
        std::optional<Resultado> refCusto, refSaldos;
        bench::registraPar("recalcula_custo_medio", lado("estoque", custo, &CustoMedioMes::nosso, refCusto),
                           lado("bruto", custo, &CustoMedioMes::bruto, refCusto), 1, 3, bench::Relogio::Parede);
        bench::registraPar("atualiza_saldo_mes", lado("estoque", saldos, &SaldosMes::nosso, refSaldos),
                           lado("bruto", saldos, &SaldosMes::bruto, refSaldos), 1, 3, bench::Relogio::Parede);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_estoque: %s\n", e.what());
        return 1;
    }
    return 0;
}
