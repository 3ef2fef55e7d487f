/*
 * Builds or reuses the large demonstration installation in the benchmark folder "estoque", opens a
 * raw SQLite connection to its company database, and picks a month and a range of product codes
 * from it. The installation counts as finished only if the completion marker exists. Without it,
 * the whole folder is wiped and regenerated with terminal progress, and the marker is written
 * last, so an interrupted run is never reused. escolheMes runs after the raw connection is open,
 * because it queries through it, and sync then flushes everything to disk before any timing
 * starts.
 */
#include "bench/dados_estoque.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

#include "engine/banco_dados.h"
#include "store/demonstracao.h"
#include "store/instalacao.h"
#include "store/instalacao_existente.h"
#include "store/instalacao_terminal.h"

namespace bench {

namespace fs = std::filesystem;

namespace {
// Name of the marker file that DadosEstoque writes into the data folder once generation completes.
constexpr const char* kMarcaCompleta = "demonstracao-completa";
}

DadosEstoque::DadosEstoque() : dados_("estoque"), pasta_(dados_.pasta()) {
    const auto opcoes = instalacao::opcoesPadrao(pasta_);
    empresa_ = instalacao::pastaEmpresa(opcoes.caminhos, opcoes.empresas.front());
    // A generation cut short is not reused.
    if (!fs::exists(fs::path(pasta_) / kMarcaCompleta)) {
        fs::remove_all(pasta_);
        std::fprintf(stderr, "Gerando a demonstração grande em %s ...%s\n", pasta_.c_str(),
                     dados_.temporaria().empty() ? "" : " (ORCAMENTOS_BENCH_DADOS a guarda para a próxima vez)");
        motor::Motor m;
        instalacao::ProgressoTerminal terminal(stderr);
        instalacao::criaInstalacao(m, opcoes, terminal.progresso());
        demonstracao::geraDemonstracao(m, empresa_, 1, demonstracao::grande(), 1, terminal.progresso());
        terminal.encerraLinha();
        std::ofstream(fs::path(pasta_) / kMarcaCompleta) << "1\n";
    }
    // Opened only after generation, so it always sees a complete database.
    bruta_ = std::make_unique<ConexaoBruta>(empresa_ + motor::BancoDados::kArquivoBanco);
    escolheMes();
    // Flushes the generated files to disk so their writeback does not overlap the benchmarks that
    // follow.
    sync();
}

DadosEstoque::~DadosEstoque() = default;

void DadosEstoque::escolheMes() {
    const std::string notai = motor::nomeArmazenado("Notai.DB"), sldpr = motor::nomeArmazenado("Sldpr.DB");
    // With DESC LIMIT 2 and the loop assigning every row, mes_ ends as the second-newest month of
    // branch 1, or the only month if there is just one.
    ComandoBruto meses(bruta_->db(), "SELECT DISTINCT ANO_MES FROM " + notai + " WHERE Filial = 1 ORDER BY 1 DESC LIMIT 2");
    while (meses.passo()) mes_ = reinterpret_cast<const char*>(sqlite3_column_text(meses.get(), 0));
    ComandoBruto produtos(bruta_->db(), "SELECT Cod_Reduz FROM " + sldpr +
                                            " WHERE Filial = 1 AND Ano_Mes = ? ORDER BY Cod_Reduz LIMIT ?");
    sqlite3_bind_text(produtos.get(), 1, mes_.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(produtos.get(), 2, kProdutosAtualizados);
    // Codes arrive in ascending order, so de_ takes the first and ate_ the last of at most
    // kProdutosAtualizados products in that month.
    for (int n = 0; produtos.passo(); ++n) {
        const int codigo = sqlite3_column_int(produtos.get(), 0);
        if (n == 0) de_ = codigo;
        ate_ = codigo;
    }
    std::fprintf(stderr, "dados de estoque: mês %s, produtos %d a %d\n", mes_.c_str(), de_, ate_);
}

}  // namespace bench
