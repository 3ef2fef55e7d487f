// RecalculaCustoMedio of one whole month on a PostgreSQL server, on the large demo data set of
// bench_estoque copied there (its headers, items, balances, products and movement types), against
// one raw libpq pass on the same server: the month's rows, the previous month's rows and the
// month's items read in key order and walked in step, and the changes written in one transaction.
// Before every run the month's results are spoilt (untimed) and after it they are read back raw;
// both sides must leave the same rows. The copy is made before anything is timed.

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "bench/base_postgres.h"
#include "bench/dados_estoque.h"
#include "engine/tabela.h"
#include "session/sessao.h"
#include "stock/apoio_saldos.h"
#include "stock/calculo_saldos.h"
#include "stock/meses.h"
#include "stock/recalcula_custo_medio.h"
#include "store/sessao_terminal.h"
#include "ui/interacao_terminal.h"

namespace {

using namespace bench;
using estoque::ChaveSaldo;

constexpr const char* kTabelas[] = {"Notas.DB", "Notai.DB", "Estproma.DB", "Sldpr.DB", "Histest.DB"};

// What a run leaves in the month, each value weighted by its row so that a value moved to another
// row shows too.
struct Resultado {
    double linhas = 0, itens = 0, produtos = 0, espalhados = 0;
    bool operator==(const Resultado&) const = default;
};

// A sorted result walked by key, in step with another.
class Leitura {
public:
    explicit Leitura(ResultadoPg r) : r_(std::move(r)) {}
    bool temLinha() const { return linha_ < PQntuples(r_.get()); }
    void avanca() { ++linha_; }
    const char* texto(int c) const { return PQgetvalue(r_.get(), linha_, c); }
    int inteiro(int c) const { return std::atoi(texto(c)); }
    double real(int c) const { return std::strtod(texto(c), nullptr); }
    ChaveSaldo chave(int primeira) const { return {inteiro(primeira), texto(primeira + 1), inteiro(primeira + 2)}; }

private:
    ResultadoPg r_;
    int linha_ = 0;
};

std::string numero(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

class CustoMedioPg {
public:
    explicit CustoMedioPg(DadosEstoque& d) : d_(d), servidor_("postgres_estoque"), pasta_(servidor_.pasta("oficina")) {
        servidor_.configura(motor_);
        bruta_ = std::make_unique<ConexaoPg>(servidor_.conexao(), servidor_.esquema("oficina"));
        motor::Motor origem;
        for (const char* t : kTabelas)
            copiaTabelaSqlite(origem, d_.empresa(), d_.bruta().db(), motor_, pasta_, *bruta_, t);
        // The branch as the session of the SQLite installation has it.
        SessaoTerminal sqlite(d_.instalacao(), 1, 1);
        motor_.defineAlias(Sessao::kAlias, pasta_);
        sessao_.DirDados = sessao_.CaminhoAlias = pasta_;
        sessao_.FilialAtual = sqlite.sessao.FilialAtual;
        sessao_.FilialAtualTexto = sqlite.sessao.FilialAtualTexto;
        sessao_.ModeloFatNf = sqlite.sessao.ModeloFatNf;
        for (auto [t, nome] : {std::pair{&notas_, "Notas.DB"}, {&notai_, "Notai.DB"}, {&estproma_, "Estproma.DB"},
                               {&sldpr_, "Sldpr.DB"}, {&histest_, "Histest.DB"}})
            *t = std::make_unique<motor::Tabela>(motor_, Sessao::kAlias, nome);
    }

    void estraga() {
        const char* mes = d_.mes().c_str();
        auto& b = *bruta_;
        b.executa("UPDATE sldpr SET medio = -1 WHERE filial = 1 AND ano_mes = $1", {mes});
        b.executa("UPDATE notai SET vlr_medio = -1 WHERE filial = 1 AND ano_mes = $1", {mes});
        b.executa("UPDATE estproma SET customedio = -1 WHERE filial = 1 AND cod_reduz IN "
                  "(SELECT cod_reduz FROM sldpr WHERE filial = 1 AND ano_mes = $1)",
                  {mes});
        // The rows just rewritten leave dead versions behind: both sides start from tables vacuumed.
        b.executa("VACUUM ANALYZE sldpr, notai, estproma");
    }

    // Summed as numeric: a sum of doubles depends on the order the server reads the rows in, which
    // each run's updates change, and the same rows would then not give the same result.
    Resultado resultado() {
        const char* mes = d_.mes().c_str();
        auto& b = *bruta_;
        Resultado r;
        r.linhas = b.real("SELECT SUM(((fisico + 3 * fisico2 + 7 * medio) * (rowid % 101 + 1))::numeric) FROM sldpr "
                          "WHERE filial = 1 AND ano_mes = $1", {mes});
        r.itens = b.real("SELECT SUM(((vlr_custo + 3 * vlr_medio) * (rowid % 101 + 1))::numeric) FROM notai "
                         "WHERE filial = 1 AND ano_mes = $1", {mes});
        r.produtos = b.real("SELECT SUM((customedio * (rowid % 101 + 1))::numeric) FROM estproma WHERE filial = 1 AND "
                            "cod_reduz IN (SELECT cod_reduz FROM sldpr WHERE filial = 1 AND ano_mes = $1)", {mes});
        r.espalhados = b.real("SELECT COUNT(*) FROM notai WHERE filial = 1 AND ano_mes = $1 AND vlr_medio = -1", {mes});
        return r;
    }

    // Ours: the routine of the stock cards and the administration command, on the server.
    void nosso() {
        const auto mesAno = MesAnoDeAnoMes(d_.mes());
        if (!RecalculaCustoMedio(sessao_, mesAno.substr(0, 2) + mesAno.substr(3), 0, INT_MAX, *notas_, *notai_,
                                 *estproma_, *sldpr_, *histest_))
            throw std::runtime_error("RecalculaCustoMedio falhou");
    }

    // The least work: three sorted reads walked in step, and the changes written one statement each.
    // Blanks sort first in every key field, as the engine orders them on either database.
    void bruto() {
        auto& b = *bruta_;
        if (!preparado_) {
            b.prepara("item", "UPDATE notai SET vlr_custo = $1, vlr_medio = $2 WHERE rowid = $3");
            b.prepara("linha", "UPDATE sldpr SET medio = $1, fisico = $2, fisico2 = $3 WHERE rowid = $4");
            b.prepara("produto", "UPDATE estproma SET customedio = $1 WHERE filial = 1 AND cod_reduz = $2 AND "
                                 "(customedio IS NULL OR customedio <> $1)");
            b.prepara("custos", "SELECT ultimocust, customedio FROM estproma WHERE filial = 1 AND cod_reduz = $1");
            preparado_ = true;
        }
        const std::string mes = d_.mes(), anterior = MesAnterior(mes);
        std::map<int, int> parametros;
        {
            auto h = b.executa("SELECT est_hist, param_hist FROM histest");
            for (int i = 0; i < PQntuples(h.get()); ++i)
                parametros[std::atoi(PQgetvalue(h.get(), i, 0))] = std::atoi(PQgetvalue(h.get(), i, 1));
        }
        b.executa("BEGIN");
        const std::string linhas = "SELECT rowid, cod_reduz, tamanho, cod_deposi, fisico, fisico2, medio FROM sldpr "
                                   "WHERE filial = 1 AND ano_mes = $1 ORDER BY cod_reduz NULLS FIRST, tamanho NULLS FIRST, "
                                   "cod_deposi NULLS FIRST";
        Leitura atual(b.executa(linhas, {mes.c_str()})), previo(b.executa(linhas, {anterior.c_str()}));
        Leitura itens(b.executa(
            "SELECT i.rowid, i.cod_reduz, i.tamanho, i.cod_deposi, i.quantidade, i.quantidade2, i.custo_inf, "
            "i.vlr_custo, i.vlr_medio, n.est_hist FROM notai i JOIN notas n ON n.filial = i.filial AND "
            "n.num_nota = i.num_nota AND n.tipo_nota = i.tipo_nota AND n.cod_clifor = i.cod_clifor AND "
            "n.dt_entrada = i.dt_entrada WHERE i.filial = 1 AND i.ano_mes = $1 ORDER BY i.cod_reduz NULLS FIRST, "
            "i.tamanho NULLS FIRST, i.cod_deposi NULLS FIRST, i.dt_entrada NULLS FIRST, i.num_nota NULLS FIRST, "
            "i.tipo_nota NULLS FIRST, i.cod_clifor NULLS FIRST, i.num_item NULLS FIRST",
            {mes.c_str()}));
        for (; atual.temLinha(); atual.avanca()) {
            const auto chave = atual.chave(1);
            estoque::EstadoCustoMedio e;
            while (previo.temLinha() && previo.chave(1) < chave) previo.avanca();
            if (previo.temLinha() && previo.chave(1) == chave) e = {previo.real(6), previo.real(4), previo.real(5)};
            std::optional<estoque::CustosProduto> custos;
            while (itens.temLinha() && itens.chave(1) < chave) itens.avanca();
            for (; itens.temLinha() && itens.chave(1) == chave; itens.avanca()) {
                auto p = parametros.find(itens.inteiro(9));
                if (p == parametros.end()) continue;
                if (p->second == 2 && !custos) {
                    custos.emplace();
                    const auto codigo = std::to_string(chave.produto);
                    auto c = b.executaPreparado("custos", {codigo.c_str()});
                    if (PQntuples(c.get()))
                        *custos = {std::strtod(PQgetvalue(c.get(), 0, 0), nullptr),
                                   std::strtod(PQgetvalue(c.get(), 0, 1), nullptr)};
                }
                const double custo = itens.real(7), medio = itens.real(8);
                estoque::ItemCustoMedio item{itens.real(4), itens.real(5), itens.real(6), custo, medio};
                if (!estoque::aplicaItemCustoMedio(e, p->second, item, custos.value_or(estoque::CustosProduto{})))
                    continue;
                if (item.vlrCusto == custo && item.vlrMedio == medio) continue;
                const auto a = numero(item.vlrCusto), m = numero(item.vlrMedio);
                b.executaPreparado("item", {a.c_str(), m.c_str(), itens.texto(0)});
            }
            const auto s = estoque::fechaSaldoCustoMedio(e);
            if (s.medio != atual.real(6) || s.fisico != atual.real(4) || s.fisico2 != atual.real(5)) {
                const auto m = numero(s.medio), f = numero(s.fisico), f2 = numero(s.fisico2);
                b.executaPreparado("linha", {m.c_str(), f.c_str(), f2.c_str(), atual.texto(0)});
            }
            if (auto c = estoque::custoMedioProduto(s, chave.deposito)) {
                const auto v = numero(*c), codigo = std::to_string(chave.produto);
                b.executaPreparado("produto", {v.c_str(), codigo.c_str()});
            }
        }
        b.executa("COMMIT");
    }

private:
    DadosEstoque& d_;
    ServidorBench servidor_;
    std::string pasta_;
    motor::Motor motor_;
    std::unique_ptr<ConexaoPg> bruta_;
    InteracaoTerminal interacao_;
    Sessao sessao_{motor_, interacao_};
    std::unique_ptr<motor::Tabela> notas_, notai_, estproma_, sldpr_, histest_;
    bool preparado_ = false;
};

// The data set and its copy on the server are made when a side first runs, so that a run whose
// filter leaves this comparison out copies nothing.
class Preguicoso {
public:
    CustoMedioPg& operator()() {
        if (!custo_) {
            dados_ = std::make_unique<DadosEstoque>();
            custo_ = std::make_unique<CustoMedioPg>(*dados_);
        }
        return *custo_;
    }

private:
    std::unique_ptr<DadosEstoque> dados_;
    std::unique_ptr<CustoMedioPg> custo_;
};

Lado lado(const char* nome, Preguicoso& trabalho, void (CustoMedioPg::*executa)(), std::optional<Resultado>& referencia) {
    return ladoConferido<Resultado>(
        nome, [&trabalho] { trabalho().estraga(); }, [&trabalho, executa] { (trabalho().*executa)(); },
        [&trabalho] { return trabalho().resultado(); }, referencia);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        Preguicoso custo;
        std::optional<Resultado> referencia;
        registraPar("pg_recalcula_custo_medio", lado("estoque", custo, &CustoMedioPg::nosso, referencia),
                    lado("bruto", custo, &CustoMedioPg::bruto, referencia), 1, 3, Relogio::Parede);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_postgres_estoque: %s\n", e.what());
        return 1;
    }
    return 0;
}
