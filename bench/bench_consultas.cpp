// The stock consults on the large demo data set ($ORCAMENTOS_BENCH_DADOS/estoque, made by
// bench_estoque), each against the raw SQLite queries that read the same rows:
//
//   ficha_estoque       the stock card of the month's busiest product, its recomputation included
//                       (which, the month's costs being current, reads and writes nothing back)
//   consulta_movimento  the movement consult of the month for one movement type, walked to its totals
//
// Both sides must agree: the card's line count and closing balance, the consult's count and totals.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/base_bench.h"
#include "engine/consulta.h"
#include "engine/definicao_tabela.h"
#include "stock/consulta_movimento.h"
#include "stock/ficha_estoque.h"
#include "stock/meses.h"
#include "stock/quantidade_fixa.h"
#include "store/instalacao.h"
#include "store/instalacao_existente.h"
#include "store/sessao_terminal.h"

namespace {

namespace fs = std::filesystem;
using bench::ComandoBruto;
using bench::ConexaoBruta;

// The engine's stored names of these tables, which the raw SQL must use.
const std::string kSldpr = motor::nomeArmazenado("Sldpr.DB");
const std::string kNotai = motor::nomeArmazenado("Notai.DB");
const std::string kNotas = motor::nomeArmazenado("Notas.DB");
const std::string kNotai3 = motor::nomeArmazenado("NOTAI3.DB");
const std::string kHistest = motor::nomeArmazenado("Histest.DB");
const std::string kClifor = motor::nomeArmazenado("Clifor.DB");
const std::string kEstproma = motor::nomeArmazenado("Estproma.DB");

// `valor` is used only by the movement consult and stays 0 on both sides of the stock card. The
// comparison is exact.
struct Totais {
    int64_t linhas = 0;
    QuantidadeFixa quantidade = 0, valor = 0;
    bool operator==(const Totais&) const = default;
};

class Dados {
public:
    Dados() {
        const char* p = std::getenv("ORCAMENTOS_BENCH_DADOS");
        // There is no temporary fallback, because the rows come from a previous bench_estoque run.
        if (!p || !*p) throw std::runtime_error("ORCAMENTOS_BENCH_DADOS não indicada (os dados vêm de bench_estoque)");
        instalacao_ = (fs::path(p) / "estoque").string();
        const auto opcoes = instalacao::opcoesPadrao(instalacao_);
        const std::string empresa = instalacao::pastaEmpresa(opcoes.caminhos, opcoes.empresas.front());
        if (!fs::exists(empresa + motor::BancoDados::kArquivoBanco))
            throw std::runtime_error("sem a demonstração grande em " + instalacao_ + ": rode bench_estoque antes");
        bruta_ = std::make_unique<ConexaoBruta>(empresa + motor::BancoDados::kArquivoBanco);
        // The query returns the two latest months in descending order and the loop keeps the last
        // row it sees. With 202406 and 202405 present, anoMes_ is "202405"; with a single month,
        // it is that month.
        ComandoBruto meses(bruta_->db(), "SELECT DISTINCT ANO_MES FROM " + kNotai +
                                             " WHERE Filial = 1 ORDER BY 1 DESC LIMIT 2");
        while (meses.passo()) anoMes_ = reinterpret_cast<const char*>(sqlite3_column_text(meses.get(), 0));
        // The busiest product is the one with the most items in that month, with ties going to the
        // lowest code. With no item, produto_ stays 0.
        ComandoBruto maior(bruta_->db(), "SELECT Cod_Reduz FROM " + kNotai +
                                             " WHERE Filial = 1 AND ANO_MES = ?1 GROUP BY Cod_Reduz"
                                             " ORDER BY COUNT(*) DESC, Cod_Reduz LIMIT 1");
        sqlite3_bind_text(maior.get(), 1, anoMes_.c_str(), -1, SQLITE_TRANSIENT);
        if (maior.passo()) produto_ = sqlite3_column_int(maior.get(), 0);
        // The session is opened once here, outside every timed loop.
        sessao_ = std::make_unique<SessaoTerminal>(instalacao_, 1, 1);
        std::fprintf(stderr, "bench_consultas: mês %s, produto %d\n", anoMes_.c_str(), produto_);
    }
    ConexaoBruta& bruta() { return *bruta_; }
    Sessao& sessao() { return sessao_->sessao; }
    // Held as the card's window holds them.
    TabelasFicha& tabelasFicha() {
        if (!tabelas_) tabelas_ = std::make_unique<TabelasFicha>(sessao());
        return *tabelas_;
    }
    const std::string& anoMes() const { return anoMes_; }
    int produto() const { return produto_; }

private:
    std::string instalacao_, anoMes_;
    int produto_ = 0;
    std::unique_ptr<ConexaoBruta> bruta_;
    std::unique_ptr<SessaoTerminal> sessao_;
    std::unique_ptr<TabelasFicha> tabelas_;
};

// ---------------- the stock card ----------------

Totais fichaNossa(Dados& d) {
    FiltroFicha f;
    f.mesAno = MesAnoDeAnoMes(d.anoMes());
    f.produto = d.produto();
    // A refused card is thrown rather than timed, since its totals would mean nothing.
    const auto ficha = MontaFichaEstoque(d.sessao(), d.tabelasFicha(), f);
    if (!ficha) throw std::runtime_error("a ficha foi recusada");
    Totais t;
    t.linhas = static_cast<int64_t>(ficha->linhas.size());
    // Only the line count and the closing quantity are compared; `valor` stays 0.
    t.quantidade = ParaQuantidadeFixa(ficha->quantidadeFinal);
    return t;
}

// What the recomputation reads of the product (its month's and previous month's rows, its items
// with their movement type in key order, its costs), then what the card reads: the previous
// month's rows and the month's items with header, movement type and partner.
Totais fichaBruta(Dados& d) {
    // The first block repeats the recomputation's reads. Their values only feed a throwaway sum
    // passed to DoNotOptimize and never reach the totals.
    auto* db = d.bruta().db();
    const std::string mesAnterior = MesAnterior(d.anoMes());
    {
        ComandoBruto linhas(db, "SELECT Tamanho, Cod_Deposi, Fisico, Fisico2, Medio FROM " + kSldpr +
                                    " WHERE Filial = 1 AND Ano_Mes IN (?1, ?2) AND Cod_Reduz = ?3"
                                    " ORDER BY Ano_Mes, Tamanho, Cod_Deposi");
        sqlite3_bind_text(linhas.get(), 1, d.anoMes().c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(linhas.get(), 2, mesAnterior.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(linhas.get(), 3, d.produto());
        double soma = 0;
        while (linhas.passo()) soma += sqlite3_column_double(linhas.get(), 2);
        ComandoBruto itens(db, "SELECT i.TAMANHO, i.Cod_Deposi, i.QUANTIDADE, i.Quantidade2, i.CUSTO_INF, i.VLR_CUSTO,"
                               " i.VLR_MEDIO, n.Num_Nota, h.Param_Hist FROM " + kNotai + " AS i LEFT JOIN " + kNotas +
                               " AS n ON n.Filial = i.Filial AND n.Num_Nota = i.Num_Nota AND n.Tipo_Nota = i.Tipo_Nota"
                               " AND n.Cod_Clifor = i.Cod_Clifor AND n.DT_ENTRADA = i.DT_ENTRADA LEFT JOIN " + kHistest +
                               " AS h ON h.Est_Hist = n.Est_Hist WHERE i.Filial = 1 AND i.ANO_MES = ?1 AND i.Cod_Reduz = ?2"
                               " ORDER BY i.TAMANHO, i.Cod_Deposi, i.DT_ENTRADA, i.Num_Nota, i.Tipo_Nota, i.Cod_Clifor,"
                               " i.Num_Item");
        sqlite3_bind_text(itens.get(), 1, d.anoMes().c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(itens.get(), 2, d.produto());
        while (itens.passo()) soma += sqlite3_column_double(itens.get(), 2);
        ComandoBruto produto(db, "SELECT ULTIMOCUST, CustoMedio, LISTA1 FROM " + kEstproma +
                                     " WHERE Filial = 1 AND Cod_Reduz = ?1");
        sqlite3_bind_int(produto.get(), 1, d.produto());
        while (produto.passo()) soma += sqlite3_column_double(produto.get(), 0);
        benchmark::DoNotOptimize(soma);
    }
    // The opening balance is the sum of Fisico over every previous-month row of the product,
    // across all sizes and depots.
    Totais t;
    ComandoBruto anterior(db, "SELECT Fisico, Fisico2, Medio FROM " + kSldpr +
                                  " WHERE Filial = 1 AND Ano_Mes = ?1 AND Cod_Reduz = ?2");
    sqlite3_bind_text(anterior.get(), 1, mesAnterior.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(anterior.get(), 2, d.produto());
    while (anterior.passo()) t.quantidade += ParaQuantidadeFixa(sqlite3_column_double(anterior.get(), 0));
    ComandoBruto itens(db, "SELECT i.DT_ENTRADA, i.Num_Nota, i.Tipo_Nota, i.Cod_Clifor, i.QUANTIDADE, i.Quantidade2,"
                           " i.BT_ICMS, i.BI_ICMS, i.BO_ICMS, i.VLR_MEDIO, n.Num_Nota, n.Est_Hist, n.OC_DOCLIE,"
                           " h.Param_Hist, c.NOME FROM " + kNotai + " AS i LEFT JOIN " + kNotas +
                           " AS n ON n.Filial = i.Filial AND n.Num_Nota = i.Num_Nota AND n.Tipo_Nota = i.Tipo_Nota"
                           " AND n.Cod_Clifor = i.Cod_Clifor AND n.DT_ENTRADA = i.DT_ENTRADA LEFT JOIN " + kHistest +
                           " AS h ON h.Est_Hist = n.Est_Hist LEFT JOIN " + kClifor +
                           " AS c ON c.Filial = i.Filial AND c.Cod_Clifor = i.Cod_Clifor"
                           " WHERE i.Filial = 1 AND i.ANO_MES = ?1 AND i.Cod_Reduz = ?2"
                           " ORDER BY i.TAMANHO, i.Cod_Deposi, i.DT_ENTRADA, i.Num_Nota, i.Tipo_Nota, i.Cod_Clifor,"
                           " i.Num_Item");
    sqlite3_bind_text(itens.get(), 1, d.anoMes().c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(itens.get(), 2, d.produto());
    while (itens.passo()) {
        ++t.linhas;
        // An item without a header (the LEFT JOIN yields NULL) still counts as a line but does not
        // move the balance.
        if (sqlite3_column_type(itens.get(), 10) == SQLITE_NULL) continue;
        // A missing movement type counts as 50, which neither adds nor subtracts. Types below 50
        // add and types above subtract. From an opening 10, an item of 3 with type 51 leaves 7.
        const int param = sqlite3_column_type(itens.get(), 13) == SQLITE_NULL ? 50 : sqlite3_column_int(itens.get(), 13);
        const QuantidadeFixa q = ParaQuantidadeFixa(sqlite3_column_double(itens.get(), 4));
        if (param < 50) t.quantidade += q;
        else if (param > 50) t.quantidade -= q;
    }
    return t;
}

// ---------------- the movement consult ----------------

FiltrosMovimento filtrosDoMes(const std::string& anoMes) {
    // "202405" gives 01/05/2024 to 31/05/2024. April, June, September and November end on the
    // 30th, and February on the 28th.
    FiltrosMovimento f;
    const std::string mes = anoMes.substr(4, 2), ano = anoMes.substr(0, 4);
    f.dataInicial = "01/" + mes + "/" + ano;
    f.dataFinal = "31/" + mes + "/" + ano;
    if (mes == "04" || mes == "06" || mes == "09" || mes == "11") f.dataFinal = "30/" + mes + "/" + ano;
    if (mes == "02") f.dataFinal = "28/" + mes + "/" + ano;
    // Movement type 51, the same value the raw side binds to ?3.
    f.historicos = "51";
    return f;
}

Totais movimentoNosso(Dados& d) {
    // The engine's consult is opened and counted, then SomaMovimento walks it to its quantity and
    // value totals.
    const SqlMovimento sql = MontaSqlMovimento(filtrosDoMes(d.anoMes()), 1, "DT_ENTRADA");
    motor::Consulta q(d.sessao().motor, Sessao::kAlias, sql.itens);
    sql.liga(q);
    q.abre();
    Totais t;
    t.linhas = q.quantidadeRegistros();
    const TotaisMovimento s = SomaMovimento(q);
    t.quantidade = ParaQuantidadeFixa(s.quantidade);
    t.valor = ParaQuantidadeFixa(s.valor);
    return t;
}

Totais movimentoBruto(Dados& d) {
    const FiltrosMovimento f = filtrosDoMes(d.anoMes());
    // Turns "31/05/2024" into "2024-05-31", the text form DT_ENTRADA is compared with in BETWEEN.
    const auto iso = [](const std::string& br) { return br.substr(6, 4) + "-" + br.substr(3, 2) + "-" + br.substr(0, 2); };
    // The inner joins drop items lacking a header, a partner, a product or a movement type. Notai3
    // is a LEFT JOIN, so a missing row there keeps the item. The last column adds the three ICMS
    // bases, counting NULL as 0.
    ComandoBruto q(d.bruta().db(),
                   "SELECT Notai.Filial, Notai.Num_Nota, Notai.Tipo_Nota, Notai.Cod_Clifor, Notai.DT_ENTRADA,"
                   " Notai.Num_Item, Notai.Cod_Reduz, Notai.DESCR_PROD, Notai.TAMANHO, Notai.QUANTIDADE,"
                   " Notai.PRECO_UNIT, Notai.BT_ICMS, Notai.BI_ICMS, Notai.AliquotaIPI, Notai.BO_ICMS, Notai.Nat_Oper,"
                   " Notas.Est_Hist, Histest.DESCR_HIST, Notas.Dt_Emissao, Clifor.NOME, Estproma.REFERENCIA,"
                   " Estproma.RefFornec, Estproma.MARCA, Estproma.Nivel1, Estproma.Nivel2, Estproma.Nivel3,"
                   " Estproma.Nivel4, Estproma.Nivel5, Estproma.Nivel6, Notai.Unid_Pad, Notai.Parametro,"
                   " Notai.Aliq_Icms, Notai3.Ncm,"
                   " COALESCE(Notai.BT_ICMS, 0) + COALESCE(Notai.BI_ICMS, 0) + COALESCE(Notai.BO_ICMS, 0)"
                   " FROM " + kNotai + " AS Notai INNER JOIN " + kNotas +
                   " AS Notas ON Notas.Filial = Notai.Filial AND Notas.Num_Nota = Notai.Num_Nota"
                   " AND Notas.Tipo_Nota = Notai.Tipo_Nota AND Notas.Cod_Clifor = Notai.Cod_Clifor"
                   " AND Notas.DT_ENTRADA = Notai.DT_ENTRADA INNER JOIN " + kClifor +
                   " AS Clifor ON Clifor.Filial = Notai.Filial AND Clifor.Cod_Clifor = Notai.Cod_Clifor INNER JOIN " +
                   kEstproma + " AS Estproma ON Estproma.Filial = Notai.Filial AND Estproma.Cod_Reduz = Notai.Cod_Reduz"
                   " LEFT JOIN " + kNotai3 + " AS Notai3 ON Notai3.Filial = Notai.Filial AND Notai3.Num_Nota = Notai.Num_Nota"
                   " AND Notai3.Tipo_Nota = Notai.Tipo_Nota AND Notai3.Cod_Clifor = Notai.Cod_Clifor"
                   " AND Notai3.DT_ENTRADA = Notai.DT_ENTRADA AND Notai3.Num_Item = Notai.Num_Item INNER JOIN " +
                   kHistest + " AS Histest ON Histest.Est_Hist = Notas.Est_Hist"
                   " WHERE Notai.Filial = 1 AND Notai.DT_ENTRADA BETWEEN ?1 AND ?2 AND Notas.Est_Hist IN (?3)"
                   " ORDER BY Notai.DT_ENTRADA, Notai.Num_Nota, Notai.Tipo_Nota, Notai.Cod_Clifor, Notai.Num_Item");
    const std::string de = iso(f.dataInicial), ate = iso(f.dataFinal);
    sqlite3_bind_text(q.get(), 1, de.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(q.get(), 2, ate.c_str(), -1, SQLITE_TRANSIENT);
    // A single bound value 51 fills the IN list.
    sqlite3_bind_int(q.get(), 3, 51);
    Totais t;
    while (q.passo()) {
        ++t.linhas;
        // Column 9 is QUANTIDADE and column 33 is the summed ICMS bases. Both are accumulated as
        // fixed quantities so the comparison is exact.
        t.quantidade += ParaQuantidadeFixa(sqlite3_column_double(q.get(), 9));
        t.valor += ParaQuantidadeFixa(sqlite3_column_double(q.get(), 33));
    }
    return t;
}

// F is fixed at compile time, so each side calls its function directly. Only the last iteration's
// totals are kept and checked.
template <Totais (*F)(Dados&)>
bench::Lado lado(const char* nome, Dados& d, std::optional<Totais>& referencia) {
    return {nome, [&d, &referencia](benchmark::State& estado) {
                Totais t;
                for (auto _ : estado) t = F(d);
                // Both sides of a pair share the optional, so whichever side runs first sets the
                // reference and the other must match it.
                if (!referencia) referencia = t;
                else if (!(*referencia == t)) estado.SkipWithError("os dois lados não leram as mesmas linhas");
                estado.counters["linhas"] = static_cast<double>(t.linhas);
            }};
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        Dados dados;
        std::optional<Totais> refFicha, refMovimento;
        // Each pair has its own reference, so the card and the consult are only compared within
        // their own pair.
        bench::registraPar("ficha_estoque", lado<fichaNossa>("estoque", dados, refFicha),
                           lado<fichaBruta>("bruto", dados, refFicha), 5, 3, bench::Relogio::Processador);
        bench::registraPar("consulta_movimento", lado<movimentoNosso>("estoque", dados, refMovimento),
                           lado<movimentoBruto>("bruto", dados, refMovimento), 3, 3, bench::Relogio::Processador);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_consultas: %s\n", e.what());
        return 1;
    }
    return 0;
}
