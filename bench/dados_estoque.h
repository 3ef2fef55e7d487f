#pragma once
// The large demo data set of the stock benchmarks (cria-instalacao --demo grande), generated once
// into $ORCAMENTOS_BENCH_DADOS/estoque (ten to twenty minutes on two cores) and reused; the
// month they recompute and the products of the smaller range.

#include <memory>
#include <string>

#include "bench/base_bench.h"

namespace bench {

class DadosEstoque {
public:
    static constexpr int kProdutosAtualizados = 10'000;

    DadosEstoque();
    ~DadosEstoque();
    DadosEstoque(const DadosEstoque&) = delete;
    DadosEstoque& operator=(const DadosEstoque&) = delete;

    const std::string& instalacao() const { return pasta_; }
    const std::string& empresa() const { return empresa_; }  // the company folder
    ConexaoBruta& bruta() { return *bruta_; }
    // The last whole month (the current one is still under way), as "YYYYMM".
    const std::string& mes() const { return mes_; }
    // The first and last of the first kProdutosAtualizados products with a balance row in the month.
    int de() const { return de_; }
    int ate() const { return ate_; }

    // Folds the journal back into the file, so that every run starts from the same state.
    void assenta() { bruta_->executa("PRAGMA wal_checkpoint(TRUNCATE)"); }

private:
    void escolheMes();

    // First, so that its folder is removed last.
    PastaDadosBench dados_;
    std::string pasta_, empresa_, mes_;
    int de_ = 0, ate_ = 0;
    std::unique_ptr<ConexaoBruta> bruta_;
};

}  // namespace bench
