// The lists the quote editor opens on large generated branches, each against the raw query's
// first rows on the same data, in the same run:
//
//   lista_documentos_20k   the first screen of the documents list in "Cliente" order (the query
//   lista_documentos_200k  of the window, the grid's model and the texts of the rows a view shows)
//                          over 20,000 and over 200,000 documents: the ratio must not grow
//   escolhe_pecas          the picker's parts list over 100,000 products and the available stock
//                          of the rows a view shows (escolhe_pecas_tela: of the part under the
//                          cursor, what the dialog shows on opening)
//
// The branches are generated once into $ORCAMENTOS_BENCH_DADOS/lista_* (one transaction of
// prepared inserts each) and reused.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <unistd.h>
#include <vector>

#include "bench/base_bench.h"
#include "engine/consulta.h"
#include "engine/tabela.h"
#include "quotes/escolha_prod_serv.h"
#include "quotes/lista_documentos.h"
#include "session/sessao.h"
#include "stock/empenho.h"
#include "store/catalogo.h"
#include "ui/interacao_terminal.h"
#include "ui/qt_modelo_grade.h"

namespace {

namespace fs = std::filesystem;
using bench::ComandoBruto;
using bench::ConexaoBruta;

// Every generated row and every query uses branch 1. kAnoMes is the month the balances are written
// for and read back by both sides.
constexpr int kFilial = 1;
constexpr int kProdutos = 100'000;
constexpr const char* kAnoMes = "202405";
constexpr int kLinhasVisiveis = 40;  // rows a grid shows at once
// The generator's version: a folder made by another one is made again.
constexpr const char* kMarca = "lista-completa-2";

// ---------------- the data ----------------

// A branch of `documentos` documents (a tenth as many clients, some documents without one), or
// of the products with their month's balance when `documentos` is 0.
class DadosLista {
public:
    // Data is kept across runs under $ORCAMENTOS_BENCH_DADOS when it is set and non-empty;
    // otherwise it goes in a fresh mkdtemp folder that the destructor removes. GeraPastaUmaVez
    // gets kMarca, the catalog set-up and the generator chosen by documentos_. Only then do the
    // engine alias and a raw connection open the same file.
    explicit DadosLista(int documentos) : documentos_(documentos) {
        const std::string nome = documentos ? "lista_" + std::to_string(documentos) : "lista_pecas";
        if (const char* p = std::getenv("ORCAMENTOS_BENCH_DADOS"); p && *p) {
            pasta_ = (fs::path(p) / nome).string();
        } else {
            std::string modelo = (fs::temp_directory_path() / "bench_lista_XXXXXX").string();
            if (!mkdtemp(modelo.data())) throw std::runtime_error("Não foi possível criar a pasta temporária");
            temporaria_ = modelo;
            pasta_ = modelo + "/" + nome;
        }
        bench::GeraPastaUmaVez(
            pasta_, kMarca, [this] { catalogo::atualizaPasta(motor_.banco(pasta_), catalogo::Pasta::Empresa); },
            [this](ConexaoBruta& bruta) { documentos_ ? geraDocumentos(bruta) : geraProdutos(bruta); });
        motor_.defineAlias(Sessao::kAlias, pasta_);
        bruta_ = std::make_unique<ConexaoBruta>(pasta_ + "/" + motor::BancoDados::kArquivoBanco);
    }
    ~DadosLista() {
        // The raw connection closes before the engine's databases, and both close before the
        // temporary folder is removed. Removal errors are ignored.
        bruta_.reset();
        motor_.fechaBancos();
        if (!temporaria_.empty()) {
            std::error_code erro;
            fs::remove_all(temporaria_, erro);
        }
    }
    // Not copyable: a copy's destructor would remove the same temporary folder and close the same
    // connections.
    DadosLista(const DadosLista&) = delete;
    DadosLista& operator=(const DadosLista&) = delete;

    motor::Motor& motor() { return motor_; }
    ConexaoBruta& bruta() { return *bruta_; }

private:
    // The stored name of a register file, which the raw inserts must address.
    static std::string tabela(const char* nome) { return motor::nomeArmazenado(nome); }

    void geraDocumentos(ConexaoBruta& b) {
        static const char* nomes[] = {"Ana", "Bruno", "Carla", "Diego", "Elisa", "Fábio", "Gisele", "Hugo",
                                      "Íris", "João", "Karen", "Lucas", "Marta", "Nilo", "Olga", "Paulo"};
        static const char* sobrenomes[] = {"Almeida", "Barros", "Costa", "Dias", "Esteves", "Freitas", "Gomes",
                                           "Lima", "Moura", "Nunes", "Pereira", "Reis", "Souza", "Teixeira"};
        // A fixed seed gives the same branch on every generation; ate(n) draws from 0 to n - 1.
        std::mt19937 sorteio(20240501);
        auto ate = [&](int n) { return static_cast<int>(sorteio() % static_cast<unsigned>(n)); };
        // 20,000 documents give 2,000 clients and 3,000 vehicles; 200,000 give 20,000 and 30,000.
        const int clientes = documentos_ / 10, modelos = 300, veiculos = clientes * 3 / 2;
        {
            ComandoBruto c(b.db(), "INSERT INTO " + tabela("ModeVeic.DB") + " (Codigo, Descricao) VALUES (?, ?)");
            for (int m = 1; m <= modelos; ++m) {
                const auto descricao = "Modelo " + std::to_string(ate(1000));
                sqlite3_bind_int(c.get(), 1, m);
                sqlite3_bind_text(c.get(), 2, descricao.c_str(), -1, SQLITE_TRANSIENT);
                c.passo();
                sqlite3_reset(c.get());
            }
        }
        {
            ComandoBruto c(b.db(), "INSERT INTO " + tabela("Clifor.DB") +
                                       " (Filial, Cod_Clifor, Sistema, NOME) VALUES (?, ?, '0', ?)");
            for (int k = 1; k <= clientes; ++k) {
                // Name combinations repeat, so the "Cliente" order meets equal names.
                const auto nome = std::string(nomes[ate(16)]) + " " + sobrenomes[ate(14)] + " " + sobrenomes[ate(14)];
                sqlite3_bind_int(c.get(), 1, kFilial);
                sqlite3_bind_int(c.get(), 2, k);
                sqlite3_bind_text(c.get(), 3, nome.c_str(), -1, SQLITE_TRANSIENT);
                c.passo();
                sqlite3_reset(c.get());
            }
        }
        // Three letters taken from v in base 26, then the last four digits of v. v = 27 gives
        // "BBA0027".
        auto placa = [](int v) {
            char p[9];
            std::snprintf(p, sizeof p, "%c%c%c%04d", 'A' + v % 26, 'A' + v / 26 % 26, 'A' + v / 676 % 26, v % 10000);
            return std::string(p);
        };
        {
            ComandoBruto c(b.db(), "INSERT INTO " + tabela("Veiculos.DB") +
                                       " (Filial, Placa, Cod_Propr, Cod_Modelo) VALUES (?, ?, ?, ?)");
            for (int v = 0; v < veiculos; ++v) {
                const auto p = placa(v);
                sqlite3_bind_int(c.get(), 1, kFilial);
                sqlite3_bind_text(c.get(), 2, p.c_str(), -1, SQLITE_TRANSIENT);
                // Owners cycle through the clients, so each client owns one or two vehicles.
                sqlite3_bind_int(c.get(), 3, 1 + v % clientes);
                sqlite3_bind_int(c.get(), 4, 1 + ate(modelos));
                c.passo();
                sqlite3_reset(c.get());
            }
        }
        ComandoBruto c(b.db(), "INSERT INTO " + tabela("OrcaOfic.DB") +
                                   " (Filial, Tipo, Codigo, Cod_Clifor, Placa, DataEntrada, DataFimOS, ValorPecas, "
                                   "ValorMO, ValorTotal, Origem, Num_Pdcp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'CLI', 0)");
        // Budgets and service orders are numbered separately from 1, indexed by osv.
        int codigos[2] = {0, 0};
        for (int d = 0; d < documentos_; ++d) {
            // About a third of the documents are "Osv".
            const int osv = ate(3) == 0;
            const int v = ate(veiculos);
            const std::string tipo = osv ? "Osv" : "Orc";
            char data[11];
            // Years run from 2020 to 2024 and days only up to 28, so every date is valid.
            std::snprintf(data, sizeof data, "20%02d-%02d-%02d", 20 + ate(5), 1 + ate(12), 1 + ate(28));
            const double pecas = ate(500000) / 100.0, obra = ate(200000) / 100.0;
            sqlite3_bind_int(c.get(), 1, kFilial);
            sqlite3_bind_text(c.get(), 2, tipo.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(c.get(), 3, ++codigos[osv]);
            // One in fifty has no client: the list shows it with a blank name, first in "Cliente".
            sqlite3_bind_int(c.get(), 4, ate(50) == 0 ? 0 : 1 + v % clientes);
            const auto p = placa(v);
            sqlite3_bind_text(c.get(), 5, p.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(c.get(), 6, data, -1, SQLITE_TRANSIENT);
            // Half of the service orders get an end date equal to their entry date; the other half
            // and every budget get NULL.
            if (osv && ate(2)) sqlite3_bind_text(c.get(), 7, data, -1, SQLITE_TRANSIENT);
            else sqlite3_bind_null(c.get(), 7);
            sqlite3_bind_double(c.get(), 8, pecas);
            sqlite3_bind_double(c.get(), 9, obra);
            // The total is always the sum of its two parts.
            sqlite3_bind_double(c.get(), 10, pecas + obra);
            c.passo();
            sqlite3_reset(c.get());
        }
    }

    // A twentieth are services (group "90") and a tenth of the parts inactive; every part has its
    // month's balance in depot 1.
    void geraProdutos(ConexaoBruta& b) {
        // Seeded apart from the documents, so the products branch is fixed on its own.
        std::mt19937 sorteio(20240502);
        auto ate = [&](int n) { return static_cast<int>(sorteio() % static_cast<unsigned>(n)); };
        ComandoBruto produto(b.db(), "INSERT INTO " + tabela("Estproma.DB") +
                                         " (Filial, Cod_Reduz, Nivel1, SITUACAO, REFERENCIA, NOME1, UNID_PAD, LISTA1, "
                                         "QTD_EMP1) VALUES (?, ?, ?, ?, ?, ?, 'UN', ?, ?)");
        ComandoBruto saldo(b.db(), "INSERT INTO " + tabela("Sldpr.DB") +
                                       " (Filial, Ano_Mes, Cod_Reduz, Cod_Deposi, Fisico) VALUES (?, ?, ?, 1, ?)");
        for (int p = 1; p <= kProdutos; ++p) {
            char nivel[3];
            // "90" one time in twenty, otherwise 01 to 89.
            std::snprintf(nivel, sizeof nivel, "%02d", ate(20) == 0 ? 90 : 1 + ate(89));
            const auto referencia = "REF-" + std::to_string(ate(1'000'000));
            const auto nome = "Peça " + std::to_string(ate(1'000'000)) + " de reposição";
            auto* st = produto.get();
            sqlite3_bind_int(st, 1, kFilial);
            sqlite3_bind_int(st, 2, p);
            sqlite3_bind_text(st, 3, nivel, -1, SQLITE_TRANSIENT);
            // "0" one time in ten.
            sqlite3_bind_text(st, 4, ate(10) == 0 ? "0" : "1", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 5, referencia.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 6, nome.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 7, ate(100000) / 100.0);
            // One part in four has a commitment of 0 to 9; the rest have 0.
            sqlite3_bind_double(st, 8, ate(4) == 0 ? ate(10) : 0);
            produto.passo();
            sqlite3_reset(st);
            st = saldo.get();
            sqlite3_bind_int(st, 1, kFilial);
            sqlite3_bind_text(st, 2, kAnoMes, -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 3, p);
            // Physical stock of 0 to 49 for the month kAnoMes.
            sqlite3_bind_double(st, 4, ate(50));
            saldo.passo();
            sqlite3_reset(st);
        }
    }

    int documentos_;
    std::string pasta_, temporaria_;
    motor::Motor motor_;
    std::unique_ptr<ConexaoBruta> bruta_;
};

// ---------------- the two sides ----------------

// What a view asks of its first screen: the text of every cell. Returns the texts joined, so
// that the work is not optimised away and the sides can be compared.
std::string primeiraTela(const ModeloGrade& modelo, int coluna) {
    std::string r;
    // data() is asked for every column of each visible row, as a view paints them. Only the chosen
    // column's text goes into the result, for up to 40 rows.
    for (int l = 0; l < kLinhasVisiveis && l < modelo.rowCount(); ++l) {
        for (int c = 0; c < modelo.columnCount(); ++c) benchmark::DoNotOptimize(modelo.data(modelo.index(l, c)));
        r += modelo.textoCelula(l, coluna) + ";";
    }
    return r;
}

std::string texto(sqlite3_stmt* st, int coluna) {
    const auto* p = sqlite3_column_text(st, coluna);
    // A NULL column reads as an empty string.
    return p ? reinterpret_cast<const char*>(p) : "";
}

// The raw query's first block of rows, every column read; the keys of the first screen, whose
// rows are also handed to `visivel`.
std::string primeirasLinhasBrutas(sqlite3_stmt* st, int coluna,
                                  const std::function<void(sqlite3_stmt*)>& visivel = {}) {
    std::string r;
    // Steps through at most one model block and stops earlier when the rows end. Rows past the
    // 40th are read but add no key and are not passed to visivel.
    for (int l = 0; l < ModeloGrade::kTamanhoBloco && sqlite3_step(st) == SQLITE_ROW; ++l) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        if (l >= kLinhasVisiveis) continue;
        r += texto(st, coluna) + ";";
        if (visivel) visivel(st);
    }
    return r;
}

void confere(benchmark::State& estado, std::string& referencia, const std::string& obtido) {
    // The first side to run sets the reference, and the other must match it. An empty result is
    // taken as the reference rather than compared.
    if (referencia.empty()) referencia = obtido;
    else if (referencia != obtido) estado.SkipWithError("a primeira tela difere da do outro lado");
}

class ListaDocumentos {
public:
    explicit ListaDocumentos(int documentos) : dados_(documentos) {}

    void nosso(benchmark::State& estado) {
        std::string tela;
        for (auto _ : estado) {
            // The query, list and model are rebuilt each iteration, so opening is timed, not only
            // reading.
            motor::Consulta lista(dados_.motor(), Sessao::kAlias);
            AbreListaDocumentos(lista, kFilial, MostrarDocumentos::Todos, SituacaoDocumentos::Todas,
                                OrdemDocumentos::Cliente);
            ModeloGrade modelo(lista);
            // The key column is found by name here; on the raw side it is index 2 of the
            // statement. Both must yield the same codes.
            tela = primeiraTela(modelo, lista.indiceCampo("Codigo"));
        }
        confere(estado, referencia_, tela);
    }

    void bruto(benchmark::State& estado) {
        // The list's own SQL for the same options, so both sides read the same rows in the same
        // order.
        const auto sql = SqlListaDocumentos(MostrarDocumentos::Todos, SituacaoDocumentos::Todas, OrdemDocumentos::Cliente);
        std::string tela;
        for (auto _ : estado) {
            ComandoBruto c(dados_.bruta().db(), sql);
            sqlite3_bind_int(c.get(), 1, kFilial);
            tela = primeirasLinhasBrutas(c.get(), 2);
        }
        confere(estado, referencia_, tela);
    }

private:
    DadosLista dados_;
    std::string referencia_;
};

class EscolhePecas {
public:
    // dados_ is declared before interacao_ and sessao_, so the session is built over a ready
    // branch and an already constructed interaction.
    EscolhePecas() : dados_(0), sessao_(dados_.motor(), interacao_) { sessao_.FilialAtual = kFilial; }

    // comSaldo: the first rows whose available stock is shown.
    void nosso(benchmark::State& estado, int comSaldo) {
        std::string tela;
        for (auto _ : estado) {
            motor::Consulta pecas(dados_.motor(), Sessao::kAlias);
            motor::Tabela saldo(dados_.motor(), Sessao::kAlias, "Sldpr.DB");
            // The balance table is opened without locks, once per iteration.
            saldo.usaTravas(false);
            saldo.abre();
            AbrePecas(pecas, kFilial, OrdemPecas::Codigo);
            ModeloGrade modelo(pecas);
            tela = primeiraTela(modelo, pecas.indiceCampo("COD_REDUZ"));
            for (int l = 0; l < comSaldo && l < modelo.rowCount(); ++l) {
                // For each of the first comSaldo rows, the query is moved to that row's bookmark
                // before its available stock is read.
                pecas.irParaMarcador(modelo.marcadorDaLinha(l));
                tela += SaldoDisponivelPeca(sessao_, saldo, pecas, kAnoMes) + ";";
            }
        }
        confere(estado, referencias_[comSaldo], tela);
    }

    // The same rows read once, and the balance of each row a view shows read by its key.
    void bruto(benchmark::State& estado, int comSaldo) {
        std::string tela;
        for (auto _ : estado) {
            ComandoBruto c(dados_.bruta().db(), SqlPecas(OrdemPecas::Codigo));
            ComandoBruto saldo(dados_.bruta().db(), "SELECT Fisico FROM " + motor::nomeArmazenado("Sldpr.DB") +
                                                        " WHERE Filial = ? AND Ano_Mes = ? AND Cod_Reduz = ? "
                                                        "AND Cod_Deposi = 1");
            sqlite3_bind_int(c.get(), 1, kFilial);
            // These are the values the generator writes for the service group and for active
            // parts.
            sqlite3_bind_text(c.get(), 2, "90", -1, SQLITE_STATIC);
            sqlite3_bind_text(c.get(), 3, "1", -1, SQLITE_STATIC);
            std::vector<std::pair<int, double>> visiveis;  // code and commitment
            // Columns 1 and 6 of the first comSaldo visible rows are kept, and each balance is
            // then read by key. A part with no balance row counts as 0.
            tela = primeirasLinhasBrutas(c.get(), 1, [&](sqlite3_stmt* st) {
                if (static_cast<int>(visiveis.size()) < comSaldo)
                    visiveis.emplace_back(sqlite3_column_int(st, 1), sqlite3_column_double(st, 6));
            });
            for (const auto& [codigo, empenho] : visiveis) {
                sqlite3_bind_int(saldo.get(), 1, kFilial);
                sqlite3_bind_text(saldo.get(), 2, kAnoMes, -1, SQLITE_STATIC);
                sqlite3_bind_int(saldo.get(), 3, codigo);
                const double fisico = saldo.passo() ? sqlite3_column_double(saldo.get(), 0) : 0;
                sqlite3_reset(saldo.get());
                tela += FormataQuantidade(QuantidadeDisponivel(fisico, empenho, 0), 3, 10) + ";";
            }
        }
        confere(estado, referencias_[comSaldo], tela);
    }

private:
    DadosLista dados_;
    InteracaoTerminal interacao_;
    Sessao sessao_;
    // One reference per comSaldo value, so the 40-row pair and the one-row pair are each checked
    // against their own.
    std::map<int, std::string> referencias_;
};

template <class Lista>
bench::Lado lado(const char* nome, Lista& lista, void (Lista::*mede)(benchmark::State&)) {
    // Binds a member function of lista into a side. lista is captured by reference, so it must
    // outlive the run.
    return {nome, [&lista, mede](benchmark::State& estado) { (lista.*mede)(estado); }};
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        // Both branches are generated or opened before anything is registered, and they live until
        // the run ends.
        ListaDocumentos pequena(20'000), grande(200'000);
        EscolhePecas pecas;
        for (auto [nome, lista, iteracoes] :
             {std::tuple{"lista_documentos_20k", &pequena, 10}, {"lista_documentos_200k", &grande, 1}})
            bench::registraPar(nome, lado("lista", *lista, &ListaDocumentos::nosso),
                               lado("bruto", *lista, &ListaDocumentos::bruto), iteracoes, 5,
                               bench::Relogio::Processador);
        // The stock of every row a view shows, and what the dialog shows on opening: the stock of
        // the part under the cursor.
        for (auto [nome, comSaldo] : {std::pair{"escolhe_pecas", kLinhasVisiveis}, {"escolhe_pecas_tela", 1}})
            bench::registraPar(
                nome, {"lista", [&pecas, comSaldo](benchmark::State& e) { pecas.nosso(e, comSaldo); }},
                {"bruto", [&pecas, comSaldo](benchmark::State& e) { pecas.bruto(e, comSaldo); }}, 50, 5,
                bench::Relogio::Processador);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_lista: %s\n", e.what());
        return 1;
    }
    return 0;
}
