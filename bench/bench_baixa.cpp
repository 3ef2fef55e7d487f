// The stock withdrawal of a month's closed service orders, against the least work that writes
// the same rows: one raw SQLite pass in one transaction that reads the month's orders and their
// parts, inserts the invoices, takes each product's parts out of its commitment once, writes
// each balance row once (the previous month's quantity less the month's withdrawals, the only
// movement of the month here) and marks the orders withdrawn.
//
//   baixa_estoque_mes  5,000 orders closed in May 2024, two parts and a service each
//
// Before every run the month is put back as before any withdrawal (untimed), so both sides write
// every row; after it the rows are read back raw and must equal what the other side wrote. The
// data set is generated once into $ORCAMENTOS_BENCH_DADOS/baixa and reused.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/base_bench.h"
#include "engine/motor.h"
#include "engine/tabela.h"
#include "engine/transacao.h"
#include "quotes/baixa_estoque_os.h"
#include "stock/quantidade_fixa.h"
#include "store/instalacao.h"
#include "store/instalacao_existente.h"
#include "store/sessao_terminal.h"

namespace {

namespace fs = std::filesystem;
using bench::ComandoBruto;
using bench::ConexaoBruta;

// Each order gets three items: items 1 and 3 are parts and item 2 is a service. nosso() throws
// unless exactly this many orders are withdrawn.
constexpr int kOrdens = 5'000;
// Product codes run from 1 to kProdutos. produtoDaPeca keeps every part inside that range through
// `% kProdutos + 1`.
constexpr int kProdutos = 2'000;
// The marker file is written only after generation has finished. A folder without it is treated as
// incomplete, wiped and generated again.
constexpr const char* kMarcaCompleta = "baixa-completa";
// The balance month that restaura() deletes, that bruto() inserts and that resultado() reads back.
// Every order's end date falls in this month.
constexpr const char* kMes = "202405";
// Both sides are given the same "today", which goes into DT_LANCAM of the invoices and their
// items. A different value on one side would make the read-back sums differ.
constexpr const char* kHoje = "2024-06-03";

const std::string kNotas = motor::nomeArmazenado("Notas.DB");
const std::string kNotai = motor::nomeArmazenado("Notai.DB");
const std::string kSldpr = motor::nomeArmazenado("Sldpr.DB");
const std::string kEstproma = motor::nomeArmazenado("Estproma.DB");
const std::string kOrcaOfic = motor::nomeArmazenado("OrcaOfic.DB");
const std::string kOrcaOfii = motor::nomeArmazenado("OrcaOfii.DB");

// The two parts of order n (from 1): products and quantities.
int produtoDaPeca(int ordem, int peca) { return peca == 1 ? (ordem * 7) % kProdutos + 1 : (ordem * 13 + 5) % kProdutos + 1; }
// Part 1 gets a whole quantity from 1 to 3 and part 2 gets 1.5 to 3.5. For order 1, part 1 is
// product 8 with quantity 1 + 2 = 3, and part 2 is product (13 + 5) % 2000 + 1 = 19 with quantity
// 1 + 0 + 0.5 = 1.5.
double quantidadeDaPeca(int ordem, int peca) { return 1 + (ordem + peca) % 3 + (peca == 2 ? 0.5 : 0); }
// The day is ordem % 31 + 1, so order 30 ends on 2024-05-31 and order 31 on 2024-05-01. Every
// order therefore falls inside the 01/05–31/05 range that both sides withdraw.
std::string dataFim(int ordem) {
    char data[16];
    std::snprintf(data, sizeof data, "2024-05-%02d", ordem % 31 + 1);
    return data;
}

// Owns the installation folder and a raw SQLite connection to its company database. The folder is
// generated once and kept while its marker exists. The connection is used for the untimed restore
// and read-back around every run.
class DadosBaixa {
public:
    DadosBaixa() {
        // With the variable set, the data set persists under <dir>/baixa between runs. Otherwise a
        // fresh temporary folder is made for this process and removed by the destructor.
        if (const char* p = std::getenv("ORCAMENTOS_BENCH_DADOS"); p && *p) {
            pasta_ = (fs::path(p) / "baixa").string();
        } else {
            std::string modelo = (fs::temp_directory_path() / "bench_baixa_XXXXXX").string();
            // mkdtemp fills in the XXXXXX of the buffer in place, so `modelo` holds the created
            // folder's path afterwards.
            if (!mkdtemp(modelo.data())) throw std::runtime_error("Não foi possível criar a pasta temporária");
            raizTemporaria_ = modelo;
            pasta_ = modelo + "/baixa";
        }
        const auto opcoes = instalacao::opcoesPadrao(pasta_ + "/");
        // The folder of the first configured company. gera() writes into it through the alias
        // "Tarsel", and the raw connection opens its database file.
        empresa_ = instalacao::pastaEmpresa(opcoes.caminhos, opcoes.empresas.front());
        // A partial folder left by an interrupted generation is removed, so generation always
        // starts from nothing.
        if (!fs::exists(fs::path(pasta_) / kMarcaCompleta)) {
            fs::remove_all(pasta_);
            std::fprintf(stderr, "Gerando %d ordens de serviço encerradas em %s ...\n", kOrdens, pasta_.c_str());
            motor::Motor m;
            instalacao::criaInstalacao(m, opcoes);
            m.defineAlias("Tarsel", empresa_);
            gera(m);
            // The databases are closed before the marker is written, so the marker only appears
            // once every row has been written through.
            m.fechaBancos();
            std::ofstream(fs::path(pasta_) / kMarcaCompleta) << "1\n";
        }
        bruta_ = std::make_unique<ConexaoBruta>(empresa_ + motor::BancoDados::kArquivoBanco);
        // sync() from unistd.h asks the system to flush pending file writes before any timing
        // starts.
        sync();
    }
    ~DadosBaixa() {
        // The SQLite connection is closed before its folder is deleted.
        bruta_.reset();
        if (!raizTemporaria_.empty()) {
            std::error_code erro;
            fs::remove_all(raizTemporaria_, erro);
        }
    }
    DadosBaixa(const DadosBaixa&) = delete;
    DadosBaixa& operator=(const DadosBaixa&) = delete;

    const std::string& instalacao() const { return pasta_; }
    ConexaoBruta& bruta() { return *bruta_; }

    // The month as before any withdrawal: no invoice, every part committed, no balance row of
    // May, the orders closed but not withdrawn.
    void restaura() {
        // The whole reset runs in one write transaction. Tipo_Nota 3 rows are the invoices both
        // sides insert, and every 'Osv' order goes back to 'E' from the 'B' a run sets. Each
        // product's QTD_EMP1 becomes the total of all its committed parts. A product with no part
        // gets 0, because SQLite's TOTAL returns 0.0 when no row matches.
        auto& b = *bruta_;
        b.executa("BEGIN IMMEDIATE");
        b.executa("DELETE FROM " + kNotai + " WHERE Tipo_Nota = 3");
        b.executa("DELETE FROM " + kNotas + " WHERE Tipo_Nota = 3");
        b.executa("DELETE FROM " + kSldpr + " WHERE Ano_Mes = '" + kMes + "'");
        b.executa("UPDATE " + kOrcaOfic + " SET Situacao = 'E' WHERE Tipo = 'Osv'");
        b.executa("UPDATE " + kEstproma + " SET QTD_EMP1 = (SELECT TOTAL(Quantidade) FROM " + kOrcaOfii +
                  " i WHERE i.Filial = 1 AND i.Tipo = 'Osv' AND i.TipoItem = 'Peca' AND i.Cod_Reduz = " + kEstproma +
                  ".Cod_Reduz) WHERE Filial = 1");
        b.executa("COMMIT");
        // Moves the restore's writes from the write-ahead log into the database file and empties
        // the log before the timed run.
        b.executa("PRAGMA wal_checkpoint(TRUNCATE)");
    }

private:
    // Products with April's balance, and the orders with their items, through the engine.
    void gera(motor::Motor& m) {
        // Every generated row is written inside this one engine transaction, which is confirmed
        // only at the end.
        motor::Transacao t(m.banco(empresa_));
        motor::Tabela produtos(m, "Tarsel", "Estproma.DB"), saldos(m, "Tarsel", "Sldpr.DB"),
            ordens(m, "Tarsel", "OrcaOfic.DB"), itens(m, "Tarsel", "OrcaOfii.DB");
        for (auto* tabela : {&produtos, &saldos, &ordens, &itens}) tabela->abre();
        // Each product gets one April balance row in depot 1 with Fisico 100 + p % 17 (product 20
        // gets 103). This is the previous quantity from which May's withdrawals are taken.
        for (int p = 1; p <= kProdutos; ++p) {
            produtos.insere();
            produtos.defineValor("Filial", 1);
            produtos.defineValor("Cod_Reduz", p);
            produtos.defineValor("NOME1", "PECA " + std::to_string(p));
            produtos.defineValor("UNID_PAD", "PC");
            produtos.grava();
            saldos.insere();
            saldos.defineValor("Filial", 1);
            saldos.defineValor("Ano_Mes", "202404");
            saldos.defineValor("Cod_Reduz", p);
            saldos.defineValor("Cod_Deposi", 1);
            saldos.defineValor("Fisico", 100.0 + p % 17);
            saldos.grava();
        }
        // Order o has customer 500 + o % 100 and is closed ('E', not yet withdrawn) with a May end
        // date.
        for (int o = 1; o <= kOrdens; ++o) {
            ordens.insere();
            ordens.defineValor("Filial", 1);
            ordens.defineValor("Tipo", "Osv");
            ordens.defineValor("Codigo", o);
            ordens.defineValor("Cod_Clifor", 500 + o % 100);
            ordens.defineValor("DataEntrada", "2024-05-01");
            ordens.defineValor("DataFimOS", dataFim(o));
            ordens.defineValor("Situacao", "E");
            ordens.grava();
            // n = 1 and n = 3 become parts numbered 1 and 2 for produtoDaPeca. n = 2 is a service
            // with product 0, quantity 1 and price 80. For order 1, item 1 has price 11, TotalItem
            // 3 × 11 = 33 and CustoUnit 5.5.
            for (int n = 1; n <= 3; ++n) {
                const bool peca = n != 2;
                const int numeroPeca = n == 1 ? 1 : 2;
                const double quantidade = peca ? quantidadeDaPeca(o, numeroPeca) : 1.0;
                const double preco = peca ? 10.0 + numeroPeca : 80.0;
                itens.insere();
                itens.defineValor("Filial", 1);
                itens.defineValor("Tipo", "Osv");
                itens.defineValor("NumOrca", o);
                itens.defineValor("Item", n);
                itens.defineValor("TipoItem", peca ? "Peca" : "Serv");
                itens.defineValor("Cod_Reduz", peca ? produtoDaPeca(o, numeroPeca) : 0);
                itens.defineValor("Quantidade", quantidade);
                itens.defineValor("PrecoUniLiq", preco);
                itens.defineValor("TotalItem", quantidade * preco);
                itens.defineValor("CustoUnit", preco / 2);
                itens.defineValor("Descr_Prod", peca ? "PECA " + std::to_string(produtoDaPeca(o, numeroPeca)) : "SERVICO");
                itens.grava();
            }
        }
        t.confirma();
    }

    // raizTemporaria_ stays empty when ORCAMENTOS_BENCH_DADOS is set, so only a temporary root is
    // ever removed.
    std::string pasta_, empresa_, raizTemporaria_;
    std::unique_ptr<ConexaoBruta> bruta_;
};

// ---------------- raw helpers ----------------

std::string texto(sqlite3_stmt* st, int coluna) {
    // sqlite3_column_text returns null for an SQL NULL, which is mapped to an empty string.
    const auto* p = sqlite3_column_text(st, coluna);
    return p ? reinterpret_cast<const char*>(p) : "";
}

void ligaTexto(sqlite3_stmt* st, int i, const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so temporaries such as `data.substr(...)` can
    // be bound.
    sqlite3_bind_text(st, i, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// Runs an insert or update once and resets it for the next row. sqlite3_reset keeps the current
// bindings, so only the changed parameters need rebinding.
void executaPasso(ComandoBruto& c) {
    c.passo();
    sqlite3_reset(c.get());
}

// Returns the first column of the first row, or 0 when the query returns no row.
double soma(ConexaoBruta& b, const std::string& sql) {
    ComandoBruto c(b.db(), sql);
    return c.passo() ? sqlite3_column_double(c.get(), 0) : 0;
}

// What a run leaves, read back raw: each value weighted by its row's key, so a value moved to
// another row shows too.
struct Resultado {
    // Each field is a weighted sum over one table's rows of the month.
    double notas = 0, linhas = 0, empenhos = 0, saldos = 0, ordens = 0;
    // The defaulted comparison checks all five doubles exactly, so both sides must write identical
    // values.
    bool operator==(const Resultado&) const = default;
};

Resultado resultado(ConexaoBruta& b) {
    Resultado r;
    // Adding COUNT(*) makes an extra or a missing invoice change the total even when its weighted
    // values sum to zero.
    r.notas = soma(b, "SELECT TOTAL(Num_Nota * 3 + Cod_Clifor + Est_Hist + length(Sistema) + length(DT_ENTRADA) + "
                      "length(DT_LANCAM)) + COUNT(*) FROM " + kNotas + " WHERE Tipo_Nota = 3");
    r.linhas = soma(b, "SELECT TOTAL((QUANTIDADE + 3 * PRECO_UNIT + 5 * BO_ICMS + 7 * VLR_CUSTO + Parametro + "
                       "Cod_Deposi + NumOS) * ((Num_Nota % 101) + Num_Item) + length(ANO_MES) + Cod_Reduz) + "
                       "COUNT(*) FROM " + kNotai + " WHERE Tipo_Nota = 3");
    // The weight (Cod_Reduz % 101) + 1 runs from 1 to 101. A commitment written under a product
    // with a different weight changes the sum.
    r.empenhos = soma(b, "SELECT TOTAL(QTD_EMP1 * ((Cod_Reduz % 101) + 1)) FROM " + kEstproma + " WHERE Filial = 1");
    r.saldos = soma(b, "SELECT TOTAL((Fisico + 3 * Fisico2) * ((Cod_Reduz % 101) + 1)) + COUNT(*) FROM " + kSldpr +
                           " WHERE Filial = 1 AND Ano_Mes = '" + kMes + "'");
    // Counts the orders marked 'B'. After either side this should be 5,000.
    r.ordens = soma(b, "SELECT COUNT(*) FROM " + kOrcaOfic + " WHERE Tipo = 'Osv' AND Situacao = 'B'");
    return r;
}

// One object serves both sides. restaura() and lido() are the untimed steps before and after each
// run, and nosso() and bruto() are the timed work.
class BaixaMes {
public:
    explicit BaixaMes(DadosBaixa& d) : d_(d) {}

    void restaura() { d_.restaura(); }
    Resultado lido() { return resultado(d_.bruta()); }

    // Ours: the routine of the window and of the administration command.
    void nosso() {
        // The terminal session is created on the first run and kept for all later ones.
        if (!terminal_) terminal_ = std::make_unique<SessaoTerminal>(d_.instalacao(), 1, 1);
        PedidoBaixaEstoque p;
        // The history code 75 matches the Est_Hist 75 that bruto() writes into its invoices.
        p.historico = "75";
        // The dates are given in dd/mm/yyyy and cover the whole of May, so every generated order
        // is included.
        p.dataInicial = "01/05/2024";
        p.dataFinal = "31/05/2024";
        p.hoje = kHoje;
        p.porTransacao = std::chrono::milliseconds(500);  // as the administration command runs it
        p.tabelasInteiras = true;
        const auto r = BaixaEstoqueOrdens(terminal_->sessao, p);
        // A partial withdrawal would leave rows the raw side writes, so it is reported as an error
        // instead of being timed.
        if (!r.concluida || r.baixadas != kOrdens) throw std::runtime_error("a baixa não foi concluída");
    }

    // The least work: the orders and their parts read in code order, one transaction of inserts
    // and updates, each product's commitment and balance written once.
    void bruto() {
        // A write lock is taken at BEGIN, so all reads and writes below see one state of the
        // month.
        auto& b = d_.bruta();
        auto* db = b.db();
        b.executa("BEGIN IMMEDIATE");
        {
            // Dates are ISO text, so the text comparison from '2024-05-01' to '2024-05-31' selects
            // May. The statements live in the inner block, which ends them all before COMMIT.
            ComandoBruto ordens(db, "SELECT Codigo, Cod_Clifor, DataFimOS FROM " + kOrcaOfic +
                                        " WHERE Filial = 1 AND Tipo = 'Osv' AND DataFimOS >= ? AND DataFimOS <= ? "
                                        "ORDER BY Codigo");
            // Only part items are read, in Item order. The service item never reaches the invoice.
            ComandoBruto pecas(db, "SELECT Cod_Reduz, Quantidade, PrecoUniLiq, TotalItem, Descr_Prod, CustoUnit FROM " +
                                       kOrcaOfii + " WHERE Filial = 1 AND Tipo = 'Osv' AND NumOrca = ? AND "
                                       "TipoItem = 'Peca' ORDER BY Item");
            // ?3 fills both DT_ENTRADA and DT_EMISSAO with the order's end date. The invoice
            // number is the order's code.
            ComandoBruto nota(db, "INSERT INTO " + kNotas + " (Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA, "
                                  "Est_Hist, Sistema, DT_EMISSAO, DT_LANCAM) VALUES (1, ?1, 3, ?2, ?3, 75, 'E', ?3, ?4)");
            // ?1 fills both Num_Nota and NumOS with the order code. Parametro 51 and depot 1 are
            // fixed for every line.
            ComandoBruto linha(db, "INSERT INTO " + kNotai + " (Filial, Num_Nota, Tipo_Nota, Cod_Clifor, DT_ENTRADA, "
                                   "Num_Item, Parametro, Cod_Reduz, Cod_Deposi, ANO_MES, QUANTIDADE, PRECO_UNIT, "
                                   "BO_ICMS, DT_LANCAM, DESCR_PROD, VLR_CUSTO, NumOS) VALUES (1, ?1, 3, ?2, ?3, ?4, "
                                   "51, ?5, 1, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?1)");
            ComandoBruto baixada(db, "UPDATE " + kOrcaOfic + " SET Situacao = 'B' WHERE Filial = 1 AND Tipo = 'Osv' "
                                     "AND Codigo = ?");
            // std::map visits products in ascending code, so each product's commitment and balance
            // is written once, in key order. Sums are kept as QuantidadeFixa and converted back to
            // double only once per product.
            std::map<int, QuantidadeFixa> retiradas;
            ligaTexto(ordens.get(), 1, "2024-05-01");
            ligaTexto(ordens.get(), 2, "2024-05-31");
            while (ordens.passo()) {
                auto* o = ordens.get();
                const int64_t codigo = sqlite3_column_int64(o, 0);
                const int64_t cliente = sqlite3_column_int64(o, 1);
                const std::string data = texto(o, 2);
                sqlite3_bind_int64(nota.get(), 1, codigo);
                sqlite3_bind_int64(nota.get(), 2, cliente);
                ligaTexto(nota.get(), 3, data);
                ligaTexto(nota.get(), 4, kHoje);
                executaPasso(nota);
                sqlite3_bind_int64(pecas.get(), 1, codigo);
                for (int n = 1; pecas.passo(); ++n) {
                    auto* p = pecas.get();
                    const int produto = sqlite3_column_int(p, 0);
                    const double quantidade = sqlite3_column_double(p, 1);
                    // operator[] starts a product's total at zero the first time it appears.
                    retiradas[produto] += ParaQuantidadeFixa(quantidade);
                    auto* l = linha.get();
                    sqlite3_bind_int64(l, 1, codigo);
                    sqlite3_bind_int64(l, 2, cliente);
                    ligaTexto(l, 3, data);
                    sqlite3_bind_int(l, 4, n);
                    sqlite3_bind_int(l, 5, produto);
                    // ANO_MES comes from the end date, so "2024-05-17" gives "2024" + "05" =
                    // "202405".
                    ligaTexto(l, 6, data.substr(0, 4) + data.substr(5, 2));
                    sqlite3_bind_double(l, 7, quantidade);
                    sqlite3_bind_double(l, 8, sqlite3_column_double(p, 2));
                    sqlite3_bind_double(l, 9, sqlite3_column_double(p, 3));
                    ligaTexto(l, 10, kHoje);
                    ligaTexto(l, 11, texto(p, 4));
                    sqlite3_bind_double(l, 12, sqlite3_column_double(p, 5));
                    executaPasso(linha);
                }
                // The parts query has run to its end, so it is reset before the next order's code
                // is bound.
                sqlite3_reset(pecas.get());
                sqlite3_bind_int64(baixada.get(), 1, codigo);
                executaPasso(baixada);
            }
            ComandoBruto empenho(db, "SELECT QTD_EMP1 FROM " + kEstproma + " WHERE Filial = 1 AND Cod_Reduz = ?");
            ComandoBruto gravaEmpenho(db, "UPDATE " + kEstproma + " SET QTD_EMP1 = ? WHERE Filial = 1 AND Cod_Reduz = ?");
            ComandoBruto anterior(db, "SELECT Fisico, Fisico2 FROM " + kSldpr + " WHERE Filial = 1 AND Ano_Mes = '202404' "
                                      "AND Cod_Reduz = ? AND Tamanho IS NULL AND Cod_Deposi = 1");
            ComandoBruto saldo(db, "INSERT INTO " + kSldpr + " (Filial, Ano_Mes, Cod_Reduz, Tamanho, Cod_Deposi, Fisico, "
                                   "Fisico2, Financeiro, Dolar) VALUES (1, '" + kMes + "', ?, NULL, 1, ?, ?, 0, 0)");
            for (const auto& [produto, retirada] : retiradas) {
                sqlite3_bind_int(empenho.get(), 1, produto);
                // A product without a row is taken as committed 0. Because every order ends in
                // May, each product's commitment (the restored total of all its parts) comes back
                // to zero.
                const QuantidadeFixa emp = empenho.passo() ? ParaQuantidadeFixa(sqlite3_column_double(empenho.get(), 0)) : 0;
                sqlite3_reset(empenho.get());
                sqlite3_bind_double(gravaEmpenho.get(), 1, DeQuantidadeFixa(emp - retirada));
                sqlite3_bind_int(gravaEmpenho.get(), 2, produto);
                executaPasso(gravaEmpenho);
                sqlite3_bind_int(anterior.get(), 1, produto);
                QuantidadeFixa fisico = 0, fisico2 = 0;
                // Without an April row in depot 1 with no size, the balance starts from 0.
                if (anterior.passo()) {
                    fisico = ParaQuantidadeFixa(sqlite3_column_double(anterior.get(), 0));
                    fisico2 = ParaQuantidadeFixa(sqlite3_column_double(anterior.get(), 1));
                }
                sqlite3_reset(anterior.get());
                sqlite3_bind_int(saldo.get(), 1, produto);
                // For product 20, with April Fisico 103 and 4.5 withdrawn, May's Fisico is 98.5.
                // Fisico2 is carried over unchanged because it has no movement this month.
                sqlite3_bind_double(saldo.get(), 2, DeQuantidadeFixa(fisico - retirada));
                sqlite3_bind_double(saldo.get(), 3, DeQuantidadeFixa(fisico2));
                executaPasso(saldo);
            }
        }
        b.executa("COMMIT");
    }

private:
    DadosBaixa& d_;
    std::unique_ptr<SessaoTerminal> terminal_;
};

// Turns a member function into a checked side. Main passes the same `referencia` to both sides, so
// each run is restored first, then run, then read back and compared with the same Resultado.
bench::Lado lado(const char* nome, BaixaMes& trabalho, void (BaixaMes::*executa)(), std::optional<Resultado>& referencia) {
    return bench::ladoConferido<Resultado>(
        nome, [&trabalho] { trabalho.restaura(); }, [&trabalho, executa] { (trabalho.*executa)(); },
        [&trabalho] { return trabalho.lido(); }, referencia);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        // Generation happens inside the try, so a failure while building the data set is reported
        // and the program exits with 1.
        DadosBaixa dados;
        BaixaMes baixa(dados);
        std::optional<Resultado> referencia;
        // The engine side is registered first and the raw side second. Both compare against the
        // one `referencia`.
        bench::registraPar("baixa_estoque_mes", lado("documentos", baixa, &BaixaMes::nosso, referencia),
                           lado("bruto", baixa, &BaixaMes::bruto, referencia), 1, 3, bench::Relogio::Parede);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_baixa: %s\n", e.what());
        return 1;
    }
    return 0;
}
