/*
 * Recalculates, for one month and a range of product codes, the cost values of the month's items,
 * the closing balance rows in Sldpr and each product's CustoMedio. `TrechoCustoMedio` reads the
 * range a stretch of up to `kProdutosPorTrecho` codes at a time. `RecalculoCustoMedio` replays
 * each balance row's items from the previous month's state and queues only the values that differ
 * from what is stored. It then writes the queues in order of row identity. `RecalculaCustoMedio`
 * opens the tables, runs all this inside a `TransacaoRecalculo`, and confirms it only when nothing
 * threw.
 */
#include "stock/recalcula_custo_medio.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "engine/erro_banco.h"
#include "engine/texto.h"
#include "session/registro.h"
#include "stock/apoio_saldos.h"
#include "stock/calculo_saldos.h"
#include "stock/consulta_mes.h"
#include "stock/interacao_adiada.h"
#include "stock/meses.h"
#include "stock/posicionador.h"
#include "stock/transacao_recalculo.h"

namespace {

using estoque::ChaveSaldo;
using estoque::Posicionador;
using motor::Valor;

// A failure whose message the port has already been given.
struct FalhaInformada {};

// Products read at once.
constexpr int kProdutosPorTrecho = 1000;

// One item of the month. It keeps its key fields, so `grava` can find it again, and the cost
// values that `aplicaItemCustoMedio` may rewrite.
struct ItemMes {
    int64_t marcador = 0;  // the row's identity in Notai
    int nota = 0, tipoNota = 0, clifor = 0, numItem = 0;
    std::string data;  // ISO
    bool temNota = false;
    std::optional<int> paramHist;  // none: the item moves nothing (see paramHistDoTipo)
    estoque::ItemCustoMedio custo;
};

struct LinhaMes {
    int64_t marcador = 0;               // the row's identity in Sldpr
    estoque::SaldoCustoMedio gravado;   // as stored now
    estoque::EstadoCustoMedio inicial;  // the previous month's row (zero when none)
    std::vector<ItemMes> itens;         // in the order of the "AnoMes" index
};

// `custos.custoMedio` changes during the walk; at the end of the stretch it is compared with
// `custoGravado`.
struct ProdutoMes {
    int64_t marcador = 0;            // the row's identity in Estproma
    estoque::CustosProduto custos;   // CustoMedio as the month's rows give it so far
    double custoGravado = 0;         // as stored now
};

// What the walk found to change, written once the range has been walked.
struct LinhaAGravar {
    int64_t marcador;
    ChaveSaldo chave;
    estoque::SaldoCustoMedio saldo;
};
struct ProdutoAGravar {
    int64_t marcador;
    int produto;
    double custo;
};

// A stretch of products read whole: the month's rows, the previous month's rows of the same
// keys, the month's items with their header's movement type, and the products' costs.
class TrechoCustoMedio {
public:
    // `identidade`: the storage's row identity column, read with each row so that it is found
    // again without a key search.
    TrechoCustoMedio(estoque::ConsultaMes& consulta, std::string identidade)
        : consulta_(consulta), identidade_(std::move(identidade)) {}

    // Holds only keys that have a row in the month, so the later queries add to existing entries
    // only.
    std::map<ChaveSaldo, LinhaMes> linhas;
    std::map<int, ProdutoMes> produtos;

    // Each call replaces the previous stretch. Rows of the previous month whose key has no row
    // this month are ignored, and `inicial` stays zero for keys that had none.
    void le(const std::string& anoMes, const std::string& anterior, int de, int ate) {
        using estoque::ConsultaMes;
        linhas.clear();
        produtos.clear();
        const std::string sqlLinhas =
            "SELECT Cod_Reduz, Tamanho, Cod_Deposi, Fisico, Fisico2, Medio, " + identidade_ +
            " FROM Sldpr WHERE Filial = :Filial AND Ano_Mes = :AnoMes AND Cod_Reduz >= :De AND Cod_Reduz <= :Ate";
        consulta_.executa(sqlLinhas, anoMes, de, ate, [&](motor::Consulta& q) {
            auto& linha = linhas[ConsultaMes::chave(q)];
            // Columns 5, 3 and 4 are Medio, Fisico and Fisico2.
            linha.gravado = {q.valor(5).comoReal(), q.valor(3).comoReal(), q.valor(4).comoReal()};
            linha.marcador = q.valor(6).comoInteiro();
        });
        consulta_.executa(sqlLinhas, anterior, de, ate, [&](motor::Consulta& q) {
            auto it = linhas.find(ConsultaMes::chave(q));
            if (it != linhas.end()) it->second.inicial = {q.valor(5).comoReal(), q.valor(3).comoReal(), q.valor(4).comoReal()};
        });
        // The left joins keep items whose header is missing: a null `n.Num_Nota` leaves `temNota`
        // false, and `recalculaLinha` reports such items. The movement type comes from the
        // header's `Est_Hist`.
        consulta_.executa(
            "SELECT i.Cod_Reduz, i.TAMANHO, i.Cod_Deposi, i.Num_Nota, i.Tipo_Nota, i.Cod_Clifor, i.DT_ENTRADA, "
            "i.Num_Item, i.QUANTIDADE, i.Quantidade2, i.CUSTO_INF, i.VLR_CUSTO, i.VLR_MEDIO, n.Num_Nota, h.Est_Hist, "
            "h.Param_Hist, i." + identidade_ + " FROM Notai AS i "
            "LEFT JOIN Notas AS n ON n.Filial = i.Filial AND n.Num_Nota = i.Num_Nota AND n.Tipo_Nota = i.Tipo_Nota "
            "AND n.Cod_Clifor = i.Cod_Clifor AND n.DT_ENTRADA = i.DT_ENTRADA "
            "LEFT JOIN Histest AS h ON h.Est_Hist = n.Est_Hist "
            "WHERE i.Filial = :Filial AND i.ANO_MES = :AnoMes AND i.Cod_Reduz >= :De AND i.Cod_Reduz <= :Ate "
            "ORDER BY i.Cod_Reduz, i.TAMANHO, i.Cod_Deposi, i.DT_ENTRADA, i.Num_Nota, i.Tipo_Nota, i.Cod_Clifor, "
            "i.Num_Item",
            anoMes, de, ate, [&](motor::Consulta& q) {
                // The items of a key without a row of the month take part in nothing.
                auto it = linhas.find(ConsultaMes::chave(q));
                if (it == linhas.end()) return;
                ItemMes i;
                i.nota = static_cast<int>(q.valor(3).comoInteiro());
                i.tipoNota = static_cast<int>(q.valor(4).comoInteiro());
                i.clifor = static_cast<int>(q.valor(5).comoInteiro());
                i.data = q.valor(6).comoTexto();
                i.numItem = static_cast<int>(q.valor(7).comoInteiro());
                i.custo = {q.valor(8).comoReal(), q.valor(9).comoReal(), q.valor(10).comoReal(), q.valor(11).comoReal(),
                           q.valor(12).comoReal()};
                i.temNota = !q.valor(13).ehNulo();
                i.paramHist = estoque::paramHistDoTipo(q.valor(14), q.valor(15));
                i.marcador = q.valor(16).comoInteiro();
                it->second.itens.push_back(std::move(i));
            });
        // No month is passed, since products are read without one. The working cost and the stored
        // cost start equal, so only costs that the walk changes get written.
        consulta_.executa("SELECT Cod_Reduz, ULTIMOCUST, CustoMedio, " + identidade_ +
                              " FROM Estproma WHERE Filial = :Filial AND Cod_Reduz >= :De AND Cod_Reduz <= :Ate",
                          {}, de, ate, [&](motor::Consulta& q) {
                              const double custoMedio = q.valor(2).comoReal();
                              produtos[static_cast<int>(q.valor(0).comoInteiro())] = {
                                  q.valor(3).comoInteiro(), {q.valor(1).comoReal(), custoMedio}, custoMedio};
                          });
    }

private:
    estoque::ConsultaMes& consulta_;
    std::string identidade_;
};

class RecalculoCustoMedio {
public:
    // The tables must be open.
    RecalculoCustoMedio(Sessao& s, const std::string& anoMes, int de, int ate, motor::Tabela& notai,
                        motor::Tabela& estproma, motor::Tabela& sldpr, InteracaoAdiada& porta)
        : s_(s), anoMes_(anoMes), anterior_(MesAnterior(anoMes)), de_(de), ate_(ate), porta_(porta),
          consulta_(s, sldpr), trecho_(consulta_, sldpr.banco().conexao().chaveInterna()),
          itemPorChave_(notai, {"Filial", "Num_Nota", "Tipo_Nota", "Cod_Clifor", "DT_ENTRADA", "Num_Item"}),
          linhaPorChave_(sldpr, {"Filial", "Ano_Mes", "Cod_Reduz", "Tamanho", "Cod_Deposi"}),
          produtoPorChave_(estproma, {"Filial", "Cod_Reduz"}) {
        // Field positions are looked up once and reused for every row that `grava` edits.
        iVlrCusto_ = notai.indiceCampo("VLR_CUSTO");
        iVlrMedio_ = notai.indiceCampo("VLR_MEDIO");
        lFisico_ = sldpr.indiceCampo("Fisico");
        lFisico2_ = sldpr.indiceCampo("Fisico2");
        lMedio_ = sldpr.indiceCampo("Medio");
        pCustoMedio_ = estproma.indiceCampo("CustoMedio");
    }

    // Drops the edit a failure left pending.
    void cancelaEdicoes() {
        // After a failure a row may still be left in edit; this drops that edit before the batch
        // is given up.
        for (auto* p : {&itemPorChave_, &linhaPorChave_, &produtoPorChave_}) p->cancelaEdicao();
    }

    // The range is walked first, a stretch of products at a time, and what changes is written
    // after it in the order the rows are stored, each page of a table visited once.
    void executa(const Progresso& progresso) {
        int64_t total = 0;
        // `total` counts only the month's rows, which are the units the progress reports.
        consulta_.executa("SELECT COUNT(*) FROM Sldpr WHERE Filial = :Filial AND Ano_Mes = :AnoMes "
                          "AND Cod_Reduz >= :De AND Cod_Reduz <= :Ate",
                          anoMes_, de_, ate_, [&](motor::Consulta& q) { total = q.valor(0).comoInteiro(); });
        const std::string etapa = "Custo médio de " + MesAnoDeAnoMes(anoMes_);
        if (progresso) progresso(etapa, 0, total);
        int64_t feitas = 0;
        for (auto inicio = consulta_.proximoProduto(anoMes_, de_, ate_, false); inicio;) {
            // The sum is done in 64 bits so a start near INT_MAX cannot overflow. Example with
            // de=1 and ate=2500: if the first code is 1, the stretch is 1..1000. If the next code
            // from 1001 is 1500, the stretch is 1500..2499. Then 2500..2500, and with fim == ate
            // the loop ends.
            const int fim = static_cast<int>(std::min<int64_t>(ate_, int64_t{*inicio} + kProdutosPorTrecho - 1));
            trecho_.le(anoMes_, anterior_, *inicio, fim);
            for (auto& [chave, linha] : trecho_.linhas) {
                recalculaLinha(chave, linha);
                if (progresso) progresso(etapa, ++feitas, total);
            }
            // Products are compared only after the whole stretch, so a product that several rows
            // changed is queued once, with its last cost.
            for (const auto& [codigo, produto] : trecho_.produtos)
                if (produto.custos.custoMedio != produto.custoGravado)
                    produtos_.push_back({produto.marcador, codigo, produto.custos.custoMedio});
            inicio = fim < ate_ ? consulta_.proximoProduto(anoMes_, fim + 1, ate_, false) : std::nullopt;
        }
        grava();
    }

private:
    // The walk starts from the previous month's state. Items without a header are reported and
    // skipped, and so are items with no movement type or that `aplicaItemCustoMedio` rejects. An
    // item is queued only when its VLR_CUSTO or VLR_MEDIO changed.
    void recalculaLinha(const ChaveSaldo& chave, LinhaMes& linha) {
        auto produto = trecho_.produtos.find(chave.produto);
        // A product with no Estproma row is valued with default costs.
        const estoque::CustosProduto semProduto;
        estoque::EstadoCustoMedio e = linha.inicial;
        for (auto& item : linha.itens) {
            if (!item.temNota) {
                porta_.informa("Nota nao cadastrada:" + std::to_string(item.nota) + "-" + std::to_string(item.tipoNota) +
                               "-" + std::to_string(item.clifor) + "-" + motor::isoParaTextoBr(item.data));
                continue;
            }
            if (!item.paramHist) continue;
            const auto antes = item.custo;
            if (!estoque::aplicaItemCustoMedio(e, *item.paramHist, item.custo,
                                               produto != trecho_.produtos.end() ? produto->second.custos : semProduto))
                continue;
            if (item.custo.vlrCusto == antes.vlrCusto && item.custo.vlrMedio == antes.vlrMedio) continue;
            // The item is moved out of the stretch, which the next `le` rebuilds anyway.
            itens_.push_back(std::move(item));
        }

        const auto saldo = estoque::fechaSaldoCustoMedio(e);
        // The row is queued when any of the three values differs exactly from what is stored.
        if (saldo.medio != linha.gravado.medio || saldo.fisico != linha.gravado.fisico ||
            saldo.fisico2 != linha.gravado.fisico2)
            linhas_.push_back({linha.marcador, chave, saldo});

        // The row's own product takes the cost: with a range of products, each its own. The
        // product's later rows of this month value their entries at this cost.
        if (produto == trecho_.produtos.end()) return;
        // When `custoMedioProduto` gives no cost, the product keeps the cost it had.
        if (const auto custo = estoque::custoMedioProduto(saldo, chave.deposito)) produto->second.custos.custoMedio = *custo;
    }

    // Items are written first, then rows, then products, each sorted by row identity. A vanished
    // Notai or Sldpr row throws and so stops the whole batch; a vanished product is skipped. A
    // refused product write throws `FalhaInformada`, since the port has already been told.
    void grava() {
        const auto porMarcador = [](const auto& a, const auto& b) { return a.marcador < b.marcador; };
        std::sort(itens_.begin(), itens_.end(), porMarcador);
        std::sort(linhas_.begin(), linhas_.end(), porMarcador);
        std::sort(produtos_.begin(), produtos_.end(), porMarcador);
        for (const auto& item : itens_) {
            auto* notai =
                itemPorChave_.posiciona(item.marcador, {s_.FilialAtual, item.nota, item.tipoNota, item.clifor, item.data, item.numItem});
            if (!notai) throw motor::ErroBanco("Notai.DB: o item foi excluído por outro usuário");
            notai->edita();
            notai->defineValor(iVlrCusto_, item.custo.vlrCusto);
            notai->defineValor(iVlrMedio_, item.custo.vlrMedio);
            notai->grava();
        }
        for (const auto& l : linhas_) {
            auto* sldpr = linhaPorChave_.posiciona(
                l.marcador, {s_.FilialAtual, anoMes_, l.chave.produto, l.chave.tamanho, l.chave.deposito});
            if (!sldpr) throw motor::ErroBanco("Sldpr.DB: o saldo foi excluído por outro usuário");
            sldpr->edita();
            sldpr->defineValor(lMedio_, l.saldo.medio);
            sldpr->defineValor(lFisico_, l.saldo.fisico);
            sldpr->defineValor(lFisico2_, l.saldo.fisico2);
            sldpr->grava();
        }
        for (const auto& p : produtos_) {
            auto* estproma = produtoPorChave_.posiciona(p.marcador, {s_.FilialAtual, p.produto});
            if (!estproma) continue;
            estproma->edita();
            estproma->defineValor(pCustoMedio_, p.custo);
            if (!GravaRegistro(*estproma, porta_)) throw FalhaInformada{};
        }
    }

    Sessao& s_;
    std::string anoMes_, anterior_;
    int de_, ate_;
    InteracaoAdiada& porta_;
    estoque::ConsultaMes consulta_;
    TrechoCustoMedio trecho_;
    Posicionador itemPorChave_, linhaPorChave_, produtoPorChave_;
    std::vector<ItemMes> itens_;
    std::vector<LinhaAGravar> linhas_;
    std::vector<ProdutoAGravar> produtos_;
    int iVlrCusto_, iVlrMedio_, lFisico_, lFisico2_, lMedio_, pCustoMedio_;
};

}  // namespace

// Runs the recalculation through `ExecutaRecalculo` with a deferred message port. The month is
// converted to "YYYYMM" first.
bool RecalculaCustoMedio(Sessao& sessao, const std::string& mesAno, int de, int ate, motor::Tabela& notas,
                         motor::Tabela& notai, motor::Tabela& estproma, motor::Tabela& sldpr, motor::Tabela& histest,
                         const Progresso& progresso) {
    InteracaoAdiada porta(sessao.interacao);
    return ExecutaRecalculo(sessao.interacao, [&] {
        const std::string anoMes = AnoMesDeMesAno(mesAno);
        // Both strings are six fixed-width digits, so comparing them by character follows month
        // order; "200411" <= "200412" is refused. Model 121 is told why, while models 74 and 131
        // are refused without a message.
        if (sessao.ModeloFatNf == 121 && anoMes <= "200412") {
            sessao.interacao.informa("Periodo indisponível");
            return false;
        }
        if ((sessao.ModeloFatNf == 74 || sessao.ModeloFatNf == 131) && anoMes <= "200312") return false;

        // The headers and movement types are read with the items, a stretch at a time.
        for (motor::Tabela* t : {&notas, &notai, &estproma, &sldpr, &histest})
            if (!t->ativo()) t->abre();
        RecalculoCustoMedio recalculo(sessao, anoMes, de, ate, notai, estproma, sldpr, porta);
        // The transaction covers Notai, Sldpr and Estproma, with locks for the code range.
        TransacaoRecalculo lote(sldpr.banco(), porta, {&notai, &sldpr, &estproma},
                                TransacaoRecalculo::travasDaFaixa(de, ate, {&notai, &sldpr, &estproma}));
        // `confirma` runs only when `executa` returns normally. On `FalhaInformada` the result is
        // false, and any other exception propagates; in both cases the pending edits are cancelled
        // first.
        try {
            recalculo.executa(progresso);
        } catch (const FalhaInformada&) {
            recalculo.cancelaEdicoes();
            return false;
        } catch (...) {
            recalculo.cancelaEdicoes();
            throw;
        }
        lote.confirma();
        return true;
    });
}
