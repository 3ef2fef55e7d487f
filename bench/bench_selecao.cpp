// The search and multi-selection dialog's "Contendo" search over the clients of a company with
// 200,000 of them, against raw SQLite running the same statement and reading the same rows, in
// the same run. bench/run prints the ratio of the pair.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "bench/base_bench.h"
#include "engine/banco_dados.h"
#include "engine/motor.h"
#include "session/selecao_multipla.h"
#include "session/sessao.h"
#include "store/demonstracao.h"
#include "store/instalacao.h"
#include "store/instalacao_existente.h"
#include "ui/interacao_roteirizada.h"

namespace {

namespace fs = std::filesystem;

using bench::ComandoBruto;
using bench::Soma;

// Also the per-iteration item count, so the reported rate is clients scanned per second.
constexpr int kClientes = 200'000;
// Searched as a substring, through the dialog's Contendo mode and through LIKE '%…%'.
constexpr const char* kTexto = "SILVA";
constexpr const char* kSelClientes = " SELECT Cod_Clifor as Codigo, Nome as Descricao FROM \"Clifor.DB\" Clifor ";
constexpr const char* kOndeFilial = " Where filial=1";
// What the dialog runs for that search, with the table under its stored name and SQLite's own UPPER.
constexpr const char* kSqlBruto =
    "SELECT Cod_Clifor as Codigo, Nome as Descricao, FANTASIA, CIDADE, BAIRRO, ENDERECO, NUMERO, COMPLEMENTO, CGC, "
    "TELEFONE1, TELEFONE2, E_Mail, Observacao, Observa2 FROM clifor Clifor Where filial=1 and UPPER(Nome) like (?) "
    "ESCAPE '\\'";

// A company whose branch 1 has the clients, made once per data folder: a marker file says the
// generation finished, so an interrupted one is made again.
class EmpresaBench {
public:
    // Data lives under ORCAMENTOS_BENCH_DADOS/selecao_clientes, where it is reused across runs, or
    // else in an mkdtemp folder that the destructor removes. Without the marker, the root is wiped
    // and an installation is created with the small demonstration, its client count raised to
    // 200,000.
    EmpresaBench() {
        if (const char* p = std::getenv("ORCAMENTOS_BENCH_DADOS"); p && *p) {
            raiz_ = (fs::path(p) / "selecao_clientes").string() + "/";
        } else {
            std::string modelo = (fs::temp_directory_path() / "bench_selecao_XXXXXX").string();
            if (!mkdtemp(modelo.data())) throw std::runtime_error("Não foi possível criar a pasta temporária");
            raiz_ = modelo + "/";
            temporaria_ = true;
        }
        const auto opcoes = instalacao::opcoesPadrao(raiz_);
        pastaEmpresa_ = instalacao::pastaEmpresa(opcoes.caminhos, opcoes.empresas.front());
        const auto marcador = fs::path(raiz_) / "clientes_gerados.txt";
        if (!fs::exists(marcador)) {
            std::fprintf(stderr, "Gerando %d clientes em %s ...\n", kClientes, raiz_.c_str());
            fs::remove_all(raiz_);
            {
                motor::Motor m;
                instalacao::criaInstalacao(m, opcoes);
                auto tamanhos = demonstracao::pequena();
                tamanhos.clientes = kClientes;
                demonstracao::geraDemonstracao(m, pastaEmpresa_, 1, tamanhos);
            }
            // Written only after the block closes and the Motor is destroyed, so the marker
            // follows a finished generation.
            std::ofstream(marcador) << kClientes << "\n";
            // Flushes the generated data so its writeback does not run during timing.
            sync();
        }
        motor_.defineAlias(Sessao::kAlias, pastaEmpresa_);
        sessao_.DirIni = raiz_ + "ini/";
        sessao_.FilialAtual = 1;
        bruta_ = std::make_unique<bench::ConexaoBruta>(pastaEmpresa_ + motor::BancoDados::kArquivoBanco);
    }
    // The dialog and the raw connection are released before the engine closes its databases. The
    // error_code overload keeps remove_all from throwing out of the destructor.
    ~EmpresaBench() {
        selecao_.reset();
        bruta_.reset();
        motor_.fechaBancos();
        if (temporaria_) {
            std::error_code erro;
            fs::remove_all(raiz_, erro);
        }
    }
    EmpresaBench(const EmpresaBench&) = delete;
    EmpresaBench& operator=(const EmpresaBench&) = delete;

    // The dialog's state over the branch's clients, opened as the dialog opens.
    SelecaoMultipla& selecao() {
        // Opened on first use and then reused by every iteration; maximo is 999.
        if (!selecao_) {
            ArgumentosSelecao a;
            a.sqlSel = kSelClientes;
            a.sqlWhere = kOndeFilial;
            a.maximo = 999;
            a.nomeFieldDescricao = "Nome";
            a.nomeFieldCodigo = "Cod_Clifor";
            selecao_ = std::make_unique<SelecaoMultipla>(sessao_, a);
            selecao_->Abre();
        }
        return *selecao_;
    }
    sqlite3* bruta() { return bruta_->db(); }

private:
    std::string raiz_;
    std::string pastaEmpresa_;
    bool temporaria_ = false;
    motor::Motor motor_;
    InteracaoRoteirizada interacao_;
    Sessao sessao_{motor_, interacao_};
    std::unique_ptr<SelecaoMultipla> selecao_;
    std::unique_ptr<bench::ConexaoBruta> bruta_;
};

// The rows raw SQLite finds, which the dialog must list too.
Soma somaBruta(EmpresaBench& empresa) {
    // Computes the expected Soma over every column and row of "%SILVA%". SQLITE_TRANSIENT because
    // padrao is local.
    ComandoBruto c(empresa.bruta(), kSqlBruto);
    const std::string padrao = std::string("%") + kTexto + "%";
    sqlite3_bind_text(c.get(), 1, padrao.c_str(), -1, SQLITE_TRANSIENT);
    Soma soma;
    while (c.passo()) {
        for (int k = 0; k < sqlite3_column_count(c.get()); ++k) bench::acumula(c.get(), k, soma);
        ++soma.linhas;
    }
    return soma;
}

// Sets the search field, the Contendo mode and the text, then on each iteration runs Localizar and
// reads every QLista field. A refused search skips the benchmark.
void pesquisaSelecao(benchmark::State& estado, EmpresaBench& empresa, const Soma& esperada) {
    auto& s = empresa.selecao();
    s.PesquisarEm = "Descricao";
    s.Logico = SelecaoMultipla::kContendo;
    s.TextoValor = kTexto;
    Soma soma;
    for (auto _ : estado) {
        soma = {};
        if (!s.Localizar()) return estado.SkipWithError("a pesquisa foi recusada");
        auto& q = s.QLista;
        for (q.primeiro(); !q.eof(); q.proximo()) {
            for (int k = 0; k < q.quantidadeCampos(); ++k) bench::acumula(q.valor(k), soma);
            ++soma.linhas;
        }
    }
    // Only the last iteration's sum is checked against the raw result.
    if (soma != esperada) estado.SkipWithError("as linhas listadas não conferem com as do SQLite");
    estado.SetItemsProcessed(estado.iterations() * kClientes);
}

// Prepared once and column count read once; each iteration binds, steps to the end and resets.
// SQLITE_STATIC holds because padrao outlives the loop.
void pesquisaBruta(benchmark::State& estado, EmpresaBench& empresa, const Soma& esperada) {
    ComandoBruto c(empresa.bruta(), kSqlBruto);
    auto st = c.get();
    const int colunas = sqlite3_column_count(st);
    const std::string padrao = std::string("%") + kTexto + "%";
    Soma soma;
    for (auto _ : estado) {
        soma = {};
        sqlite3_bind_text(st, 1, padrao.c_str(), static_cast<int>(padrao.size()), SQLITE_STATIC);
        while (c.passo()) {
            for (int k = 0; k < colunas; ++k) bench::acumula(st, k, soma);
            ++soma.linhas;
        }
        // Resets so the next iteration starts from the first row again.
        sqlite3_reset(st);
    }
    if (soma != esperada) estado.SkipWithError("as linhas lidas não conferem");
    estado.SetItemsProcessed(estado.iterations() * kClientes);
}

}  // namespace

// Builds or reuses the data before registering the benchmarks and takes the expected rows from raw
// SQLite. Zero matches aborts, since both sides would then agree trivially. The lambdas capture
// empresa by reference, which lives through RunSpecifiedBenchmarks. Any exception prints a message
// and exits with 1.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        EmpresaBench empresa;
        const Soma esperada = somaBruta(empresa);
        if (esperada.linhas == 0) throw std::runtime_error(std::string("nenhum cliente contém ") + kTexto);
        bench::registraPar(
            "pesquisa_contendo_clientes",
            {"selecao", [&](benchmark::State& s) { pesquisaSelecao(s, empresa, esperada); }},
            {"bruto", [&](benchmark::State& s) { pesquisaBruta(s, empresa, esperada); }}, 3, 7,
            bench::Relogio::Processador);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_selecao: %s\n", e.what());
        return 1;
    }
    return 0;
}
