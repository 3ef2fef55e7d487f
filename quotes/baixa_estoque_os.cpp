/*
 * Withdraws from stock the parts of the branch's service orders closed in a period, writing one
 * invoice per order and marking the order withdrawn. Once RecusaPedidoBaixa accepts the history
 * and dates, the orders are listed by code and done in batches. Each batch is one transaction,
 * lote, and each order a savepoint of it run by ExecutaAcaoDocumento. An earlier withdrawal
 * invoice is reversed first. TrechoDasOrdens reads invoices and parts for up to 256 orders at
 * once. A batch commits only after its commitments are released and its month balances recomputed;
 * the first failure stops the run.
 */
#include "quotes/baixa_estoque_os.h"

#include <algorithm>
#include <vector>

#include "engine/consulta.h"
#include "engine/texto.h"
#include "engine/transacao.h"
#include "quotes/acao_transacao.h"
#include "session/registro.h"
#include "stock/atualiza_saldo_mes.h"
#include "stock/empenho.h"
#include "stock/interacao_adiada.h"
#include "stock/liberacao_baixas.h"

using motor::Valor;

namespace {

constexpr int kTipoNotaBaixa = 3;
constexpr const char* kSistemaBaixa = "E";
constexpr int kParametroBaixa = 51;
constexpr int kDepositoBaixa = 1;

// Only one to three digits are accepted: "12" gives 12, while "", "1a" and "1234" give nullopt. So
// stoi never sees a sign or a letter.
std::optional<int> codigoHistorico(const std::string& texto) {
    if (texto.empty() || texto.size() > 3 || !std::all_of(texto.begin(), texto.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return std::nullopt;
    return std::stoi(texto);
}

std::string semBrancos(const std::string& texto) {
    const auto inicio = texto.find_first_not_of(' ');
    if (inicio == std::string::npos) return {};
    // "  12 " becomes "12".
    return texto.substr(inicio, texto.find_last_not_of(' ') - inicio + 1);
}

// A date box left as its mask shows it ("  /  /    ") is empty.
bool dataVazia(const std::string& texto) {
    // An empty text also counts as empty.
    return std::all_of(texto.begin(), texto.end(), [](char c) { return c == ' ' || c == '/'; });
}

// Takes characters 0 to 3 and 5 to 6 of "YYYY-MM-DD", giving "YYYYMM", the month key for invoice
// items and balances.
std::string anoMes(const std::string& iso) { return iso.substr(0, 4) + iso.substr(5, 2); }

// The orders of the branch closed in the period, in code order.
std::vector<int64_t> ordensDoPeriodo(Sessao& sessao, const std::string& inicio, const std::string& fim) {
    motor::Consulta q(sessao.motor, Sessao::kAlias,
                      "Select Codigo From OrcaOfic Where Filial = :Filial and Tipo = :Tipo"
                      " and DataFimOS >= :Inicio and DataFimOS <= :Fim Order By Codigo");
    q.defineParametro("Filial", sessao.FilialAtual);
    q.defineParametro("Tipo", documento::kOrdemServico);
    q.defineParametro("Inicio", inicio);
    q.defineParametro("Fim", fim);
    q.abre();
    std::vector<int64_t> r;
    // Ascending code order is what lets TrechoDasOrdens read a stretch as one code range.
    for (q.primeiro(); !q.eof(); q.proximo()) r.push_back(q.valor(0).comoInteiro());
    return r;
}

// A part of the order as its invoice line takes it.
struct PecaBaixada {
    ItemEmpenho empenho;
    Valor precoUniLiq, totalItem, descricao, custoUnit;
};

// What the withdrawal needs of a stretch of orders, read a stretch at a time inside the
// transaction that withdraws them instead of order by order: which have an invoice of type 3
// numbered with their code (most have none, and then there is nothing for EstornaBaixaOS to look
// at), and their parts in item order.
class TrechoDasOrdens {
public:
    TrechoDasOrdens(Sessao& sessao, const std::vector<int64_t>& codigos) : sessao_(sessao), codigos_(codigos) {}

    // At the start of every transaction: what was read before may have changed since.
    void esquece() { lido_ = false; }

    // Tells whether an invoice of type kTipoNotaBaixa numbered with this order's code exists.
    bool temNota(size_t posicao) {
        garante(posicao);
        return comNota_.count(codigos_[posicao]) > 0;
    }

    const std::vector<PecaBaixada>& pecas(size_t posicao) {
        // Orders with no parts share this empty list. A reference into pecas_ lasts only until the
        // next stretch read clears the map.
        static const std::vector<PecaBaixada> nenhuma;
        garante(posicao);
        const auto it = pecas_.find(codigos_[posicao]);
        return it == pecas_.end() ? nenhuma : it->second;
    }

private:
    static constexpr size_t kOrdensPorLeitura = 256;

    void garante(size_t posicao) {
        const int64_t codigo = codigos_[posicao];
        // The loaded stretch is reused while the code lies within it and esquece was not called.
        if (lido_ && codigo >= de_ && codigo <= ate_) return;
        de_ = codigo;
        // A stretch runs from this position to 255 positions on, or to the last. With 600 orders,
        // positions 0, 256 and 512 start stretches 0–255, 256–511 and 512–599.
        ate_ = codigos_[std::min(codigos_.size(), posicao + kOrdensPorLeitura) - 1];
        comNota_.clear();
        pecas_.clear();
        motor::Consulta notas(sessao_.motor, Sessao::kAlias,
                              "SELECT Num_Nota FROM Notas WHERE Filial = :Filial AND Num_Nota >= :De"
                              " AND Num_Nota <= :Ate AND Tipo_Nota = :Tipo_Nota");
        defineTrecho(notas);
        notas.defineParametro("Tipo_Nota", kTipoNotaBaixa);
        notas.abre();
        for (notas.primeiro(); !notas.eof(); notas.proximo()) comNota_.insert(notas.valor(0).comoInteiro());
        motor::Consulta itens(sessao_.motor, Sessao::kAlias,
                              "SELECT NumOrca, Filial, Tipo, TipoItem, Cod_Reduz, Quantidade, PrecoUniLiq, TotalItem,"
                              " Descr_Prod, CustoUnit FROM OrcaOfii WHERE Filial = :Filial AND Tipo = :Tipo"
                              " AND NumOrca >= :De AND NumOrca <= :Ate AND TipoItem = :TipoItem"
                              " ORDER BY NumOrca, Item");
        defineTrecho(itens);
        itens.defineParametro("Tipo", documento::kOrdemServico);
        itens.defineParametro("TipoItem", documento::kPeca);
        itens.abre();
        // Parts are grouped by NumOrca, in item order. Orders in the code range but outside the
        // list are read too, and never asked for.
        for (itens.primeiro(); !itens.eof(); itens.proximo())
            pecas_[itens.valor(0).comoInteiro()].push_back({ItemDoDocumento(itens), itens.valor("PrecoUniLiq"),
                                                           itens.valor("TotalItem"), itens.valor("Descr_Prod"),
                                                           itens.valor("CustoUnit")});
        lido_ = true;
    }

    void defineTrecho(motor::Consulta& q) const {
        q.defineParametro("Filial", sessao_.FilialAtual);
        q.defineParametro("De", static_cast<long long>(de_));
        q.defineParametro("Ate", static_cast<long long>(ate_));
    }

    Sessao& sessao_;
    // Only a reference is kept, so the code list must outlive this object.
    const std::vector<int64_t>& codigos_;
    bool lido_ = false;
    int64_t de_ = 0, ate_ = 0;
    std::set<int64_t> comNota_;
    std::map<int64_t, std::vector<PecaBaixada>> pecas_;
};

struct Baixa {
    Sessao& sessao;
    TabelasBaixa& t;
    const PedidoBaixaEstoque& pedido;
    int historico;
    const AcompanhamentoBaixa& acompanhamento;

    // One order, inside the action's savepoint. Its header is held from the start, so that
    // nobody changes the order while it is withdrawn.
    // Its parts leave the commitment with the transaction's other orders, through `liberacao`.
    void baixaOrdem(int64_t codigo, bool temNota, const std::vector<PecaBaixada>& pecas, SaldosTocados& saldos,
                    LiberacaoDeBaixas& liberacao, Interacao& porta) {
        const int filial = sessao.FilialAtual;
        const ChaveDocumento ordem{filial, documento::kOrdemServico, codigo};
        auto& cabecalho = t.cabecalhos;
        // An order deleted since the list was made writes nothing, and its savepoint still
        // commits.
        if (!cabecalho.buscaChave({filial, ordem.tipo, static_cast<long long>(codigo)})) return;  // deleted since
        // Editing takes the header's lock for the rest of the transaction.
        cabecalho.edita();
        const Valor dataFim = cabecalho.valor("DataFimOS");
        if (dataFim.ehNulo()) {  // reopened since
            cabecalho.cancela();
            return;
        }
        const Valor cliente = cabecalho.valor("Cod_Clifor");

        // A false answer throws DesisteDaAcao, which undoes this order's savepoint.
        if (temNota) Exige(EstornaBaixaOS(t, filial, codigo, saldos, porta));

        // The invoice key is the branch, the order code as number, the type, the client, and the
        // end date as entry date. Each item repeats it.
        const std::vector<Valor> chaveNota{filial, static_cast<long long>(codigo), kTipoNotaBaixa, cliente, dataFim};
        t.notas.insere();
        static const char* const kCamposChave[] = {"Filial", "Num_Nota", "Tipo_Nota", "Cod_Clifor", "DT_ENTRADA"};
        for (size_t i = 0; i < chaveNota.size(); ++i) t.notas.defineValor(kCamposChave[i], chaveNota[i]);
        t.notas.defineValor("Est_Hist", historico);
        t.notas.defineValor("Sistema", kSistemaBaixa);
        t.notas.defineValor("DT_EMISSAO", dataFim);
        t.notas.defineValor("DT_LANCAM", pedido.hoje);
        Exige(GravaRegistro(t.notas, porta));

        const std::string mes = anoMes(dataFim.comoTexto());
        const int quantas = static_cast<int>(pecas.size());
        // Items are numbered from 1 in the order's item order, all in the month of its end date.
        for (int n = 1; n <= quantas; ++n) {
            const auto& peca = pecas[static_cast<size_t>(n - 1)];
            if (acompanhamento.peca) acompanhamento.peca(n, quantas);
            t.notai.insere();
            for (size_t i = 0; i < chaveNota.size(); ++i) t.notai.defineValor(kCamposChave[i], chaveNota[i]);
            t.notai.defineValor("Num_Item", n);
            t.notai.defineValor("Parametro", kParametroBaixa);
            t.notai.defineValor("Cod_Reduz", static_cast<long long>(peca.empenho.codReduz));
            t.notai.defineValor("Cod_Deposi", kDepositoBaixa);
            t.notai.defineValor("ANO_MES", mes);
            t.notai.defineValor("QUANTIDADE", peca.empenho.quantidade);
            t.notai.defineValor("PRECO_UNIT", peca.precoUniLiq);
            t.notai.defineValor("BO_ICMS", peca.totalItem);
            t.notai.defineValor("DT_LANCAM", pedido.hoje);
            t.notai.defineValor("DESCR_PROD", peca.descricao);
            t.notai.defineValor("VLR_CUSTO", peca.custoUnit);
            t.notai.defineValor("NumOS", static_cast<long long>(codigo));
            Exige(GravaRegistro(t.notai, porta));
            // The commitment is released later with the batch's other orders. The balance key uses
            // an empty size and deposit kDepositoBaixa.
            liberacao.acrescenta(peca.empenho);
            saldos[mes].insert({static_cast<int>(peca.empenho.codReduz), "", kDepositoBaixa});
        }

        // An order already withdrawn gets its invoice written again, but its header is not
        // rewritten.
        if (cabecalho.valor("Situacao").comoTexto() == documento::kBaixada) {
            cabecalho.cancela();  // the row stays held to the end of the transaction
            return;
        }
        cabecalho.defineValor("Situacao", documento::kBaixada);
        Exige(GravaRegistro(cabecalho, porta));
    }

    void recalculaSaldos(const SaldosTocados& saldos, Interacao& porta) {
        for (const auto& [mes, chaves] : saldos)
            Exige(AtualizaSaldosDasChaves(sessao, mes, {chaves.begin(), chaves.end()}, t.sldpr, porta));
    }

    // Drops what an undone savepoint left pending on the cursors.
    void cancelaEdicoes() {
        // An undone savepoint can leave cursors editing or inserting, and notai ranged by
        // EstornaBaixaOS; all are dropped before the next order.
        for (auto* tabela : {&t.cabecalhos, &t.itens, &t.produtos, &t.notas, &t.notai, &t.sldpr})
            estoque::cancelaEdicao(*tabela);
        t.notai.cancelaFaixa();
    }
};

}  // namespace

TabelasBaixa::TabelasBaixa(Sessao& sessao)
    : TabelasDocumento(sessao),
      notas(sessao.motor, Sessao::kAlias, "Notas.DB"),
      notai(sessao.motor, Sessao::kAlias, "Notai.DB"),
      sldpr(sessao.motor, Sessao::kAlias, "Sldpr.DB") {
    for (auto* t : {&notas, &notai, &sldpr}) t->abre();
}

std::optional<std::string> DescricaoHistorico(Sessao& sessao, const std::string& historico) {
    // " 7 " gives code 7. A text that is not one to three digits, or a code missing from
    // "HISTEST.DB", gives nullopt.
    const auto codigo = codigoHistorico(semBrancos(historico));
    if (!codigo) return std::nullopt;
    motor::Tabela tipos(sessao.motor, Sessao::kAlias, "HISTEST.DB");
    tipos.abre();
    if (!tipos.buscaChave({*codigo})) return std::nullopt;
    return tipos.valor("DESCR_HIST").comoTexto();
}

std::optional<RecusaBaixa> RecusaPedidoBaixa(Sessao& sessao, const PedidoBaixaEstoque& pedido) {
    // Checks in order: history filled and registered, then each date filled and valid, initial
    // first, then their order and month. The first refusal names the field to focus, or none when
    // it concerns both dates.
    if (semBrancos(pedido.historico).empty()) return RecusaBaixa{"Historico nao pode ser vazio", CampoBaixa::Historico};
    if (!DescricaoHistorico(sessao, pedido.historico))
        return RecusaBaixa{"Historico nao cadastrado", CampoBaixa::Historico};
    std::optional<std::string> datas[2];
    const std::pair<const std::string*, CampoBaixa> campos[] = {{&pedido.dataInicial, CampoBaixa::DataInicial},
                                                                {&pedido.dataFinal, CampoBaixa::DataFinal}};
    for (int i = 0; i < 2; ++i) {
        const auto& [texto, campo] = campos[i];
        if (dataVazia(*texto)) return RecusaBaixa{"Data nao pode ser vazia", campo};
        datas[i] = motor::dataParaIso(semBrancos(*texto));
        if (!datas[i]) return RecusaBaixa{"Data inválida: " + *texto, campo};
    }
    // ISO texts compare in date order, so plain string comparison suffices.
    if (*datas[0] > *datas[1]) return RecusaBaixa{"Data inicial maior que a data final", std::nullopt};
    if (anoMes(*datas[0]) != anoMes(*datas[1])) return RecusaBaixa{"Periodo deve ser dentro do mesmo mes", std::nullopt};
    return std::nullopt;
}

bool EstornaBaixaOS(TabelasBaixa& t, int filial, int64_t codigo, SaldosTocados& saldos, Interacao& interacao) {
    const long long numero = static_cast<long long>(codigo);
    // Only the fields that tell a withdrawal invoice are read: most orders have none yet.
    motor::Consulta candidatas(t.notas.motorDados(), Sessao::kAlias,
                               "SELECT Cod_Clifor, DT_ENTRADA, Sistema FROM Notas WHERE Filial = :Filial"
                               " AND Num_Nota = :Num_Nota AND Tipo_Nota = :Tipo_Nota");
    candidatas.defineParametro("Filial", filial);
    candidatas.defineParametro("Num_Nota", numero);
    candidatas.defineParametro("Tipo_Nota", kTipoNotaBaixa);
    candidatas.abre();
    std::vector<std::vector<Valor>> notas;
    // Only invoices whose Sistema is kSistemaBaixa, as baixaOrdem writes them, are candidates.
    for (candidatas.primeiro(); !candidatas.eof(); candidatas.proximo())
        if (candidatas.valor(2).comoTexto() == kSistemaBaixa)
            notas.push_back({filial, numero, kTipoNotaBaixa, candidatas.valor(0), candidatas.valor(1)});
    for (const auto& chave : notas) {
        t.notai.defineFaixa(chave, chave);
        bool daOrdem = true;
        // Every item must name this order in NumOS; one naming another order leaves the whole
        // invoice alone. An invoice with no items passes.
        for (t.notai.primeiro(); daOrdem && !t.notai.eof() && !t.notai.vazio(); t.notai.proximo())
            daOrdem = t.notai.valor("NumOS").comoInteiro() == codigo;
        if (!daOrdem || !t.notas.buscaChave(chave)) continue;
        // Locks the invoice header for the rest of the transaction; this throws outside one.
        ReservaLinha(t.notas);
        // Always takes the first item, since each exclui removes it from the range, until the
        // range is empty.
        while (!t.notai.vazio()) {
            t.notai.primeiro();
            const auto produto = t.notai.valor("Cod_Reduz").comoInteiro();
            // On false the caller undoes the savepoint, and cancelaEdicoes drops the range left
            // set here.
            if (!EmpenhaBaixaDesfeita(t.produtos, filial, produto, t.notai.valor("QUANTIDADE").comoReal(), interacao))
                return false;
            // Each touched balance is noted with the item's own month, size and deposit.
            saldos[t.notai.valor("ANO_MES").comoTexto()].insert({static_cast<int>(produto),
                                                                 t.notai.valor("TAMANHO").comoTexto(),
                                                                 static_cast<int>(t.notai.valor("Cod_Deposi").comoInteiro())});
            t.notai.exclui();
        }
        t.notas.exclui();
    }
    t.notai.cancelaFaixa();
    return true;
}

ResultadoBaixa BaixaEstoqueOrdens(Sessao& sessao, const PedidoBaixaEstoque& pedido,
                                  const AcompanhamentoBaixa& acompanhamento) {
    ResultadoBaixa r;
    // A refused request is told and returns an empty result.
    if (const auto recusa = RecusaPedidoBaixa(sessao, pedido)) {
        sessao.interacao.erro(recusa->mensagem);
        return r;
    }
    // These dereferences hold because RecusaPedidoBaixa has just accepted the dates and the
    // history.
    const auto codigos = ordensDoPeriodo(sessao, *motor::dataParaIso(semBrancos(pedido.dataInicial)),
                                         *motor::dataParaIso(semBrancos(pedido.dataFinal)));
    r.ordens = static_cast<int64_t>(codigos.size());
    TabelasBaixa t(sessao);
    Baixa baixa{sessao, t, pedido, *codigoHistorico(semBrancos(pedido.historico)), acompanhamento};
    const auto cancela = [&] { baixa.cancelaEdicoes(); };
    TrechoDasOrdens trecho(sessao, codigos);
    size_t proxima = 0;
    bool falhou = false;
    // Each pass is one transaction, and any failure ends the run.
    while (proxima < codigos.size() && !falhou) {
        // The caller may stop between transactions, and the run then counts as incomplete.
        if (acompanhamento.entreTransacoes && !acompanhamento.entreTransacoes()) break;
        // Messages wait for the end of the transaction; a question answers as refused.
        InteracaoAdiada retidas(sessao.interacao);
        // feitas is the overall position; proxima stays the first order of this batch.
        size_t feitas = proxima;
        try {
            motor::Transacao lote(t.notas.banco());
            if (pedido.tabelasInteiras)
                for (auto* tabela : {&t.cabecalhos, &t.produtos, &t.sldpr, &t.notas, &t.notai}) tabela->travaTabela();
            SaldosTocados saldos;
            LiberacaoDeBaixas liberacao;
            // Invoices and parts cached by an earlier transaction may have changed since.
            trecho.esquece();
            const auto comeco = std::chrono::steady_clock::now();
            do {
                const int64_t codigo = codigos[feitas];
                if (acompanhamento.ordem) acompanhamento.ordem(codigo, static_cast<int64_t>(feitas) + 1, r.ordens);
                // An order's commitments join the batch only after its savepoint committed, so an
                // undone order releases nothing.
                LiberacaoDeBaixas daOrdem;
                // Every batch takes at least one order, and more while pedido.porTransacao has not
                // elapsed since comeco.
                const bool baixada = ExecutaAcaoDocumento(
                    sessao, retidas,
                    [&](Interacao& porta) {
                        baixa.baixaOrdem(codigo, trecho.temNota(feitas), trecho.pecas(feitas), saldos, daOrdem, porta);
                        return true;
                    },
                    cancela);
                if (acompanhamento.fimDaOrdem) acompanhamento.fimDaOrdem();
                if (!baixada) {
                    falhou = true;
                    // The orders done before the failed one in this batch are still released and
                    // committed below.
                    break;
                }
                liberacao.junta(daOrdem);
                ++feitas;
            } while (feitas < codigos.size() && std::chrono::steady_clock::now() - comeco < pedido.porTransacao);
            // The commitments and balances go with the orders that moved them: when they cannot
            // be written, none of the transaction's orders is kept.
            if (feitas > proxima &&
                ExecutaAcaoDocumento(
                    sessao, retidas,
                    [&](Interacao& porta) {
                        Exige(liberacao.libera(t.produtos, porta));
                        baixa.recalculaSaldos(saldos, porta);
                        return true;
                    },
                    cancela)) {
                // Only here do the batch's orders become permanent.
                lote.confirma();
                r.baixadas += static_cast<int64_t>(feitas - proxima);
            } else {
                // No order was done, or release or balances failed: lote stays unconfirmed and the
                // batch's orders count as not done.
                feitas = proxima;
            }
        } catch (const std::exception& e) {
            // Any exception undoes the whole batch and stops the run.
            cancela();
            retidas.erro(e.what());
            feitas = proxima;
            falhou = true;
        }
        // The batch's messages are shown only now, after lote has ended.
        retidas.mostraRetidas();
        if (feitas == proxima && !falhou) falhou = true;  // the balances failed
        proxima = feitas;
    }
    // Complete only when every listed order was committed with no failure.
    r.concluida = !falhou && proxima == codigos.size();
    return r;
}
