/*
 * Builds the stock card of one product and month, and holds it for paging. MontaFichaEstoque
 * converts the month and refuses closed periods. It then opens the window's tables, recomputes the
 * average cost when the processing date allows, and fills the card in a fixed order: LeAnterior
 * sets the opening balance and average, and LeMovimentos continues from them line by line. For the
 * general window with an existing product, LeListas and LePedidos add the price labels and the
 * pending quantities. A refusal or an error is shown through the session's interacao and yields
 * nullopt. PaginasFicha keeps the finished card and the page the window shows.
 */
#include "stock/ficha_estoque.h"

#include <charconv>
#include <cmath>
#include <exception>

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "engine/texto.h"
#include "session/data_processamento.h"
#include "stock/empenho.h"
#include "stock/meses.h"
#include "stock/quantidade_fixa.h"
#include "stock/recalcula_custo_medio.h"
#include "stock/saldo_pedidos.h"

using motor::Valor;

namespace {

// Leading spaces are skipped and parsing stops at the first non-digit, so " 7" gives 7 and "12ab"
// gives 12. Empty, non-numeric or out-of-range text gives 0.
int ParaInteiro(const std::string& texto) {
    int v = 0;
    const auto* inicio = texto.data();
    while (inicio < texto.data() + texto.size() && *inicio == ' ') ++inicio;
    const auto [fim, erro] = std::from_chars(inicio, texto.data() + texto.size(), v);
    return erro == std::errc() ? v : 0;
}

bool PeriodoSemAcesso(const FiltroFicha& f, int modelo, const std::string& anoMes) {
    // "YYYYMM" strings of equal width compare like dates: "200312" < "200401", so the reduced
    // window refuses December 2003 for variant 51.
    if (f.janela == FiltroFicha::Janela::Reduzida) return modelo == 51 && anoMes < "200401";
    return (modelo == 177 && anoMes < "200401") || (modelo == 160 && anoMes < "200801");
}

// Binds the size and depot filters the card applies to balance rows and items alike.
std::string CondicoesFiltro(const FiltroFicha& f, const std::string& apelido, const std::string& campoTamanho,
                            motor::Consulta& q) {
    std::string sql;
    // An empty size lists every size.
    if (!f.tamanho.empty()) {
        sql += " AND " + apelido + campoTamanho + " = :Tamanho";
        q.defineParametro("Tamanho", f.tamanho);
    }
    // The depot range applies only when both bounds are non-zero, so one bound of 0 lists every
    // depot. The alias prefix lets the same conditions serve Sldpr (no alias) and Notai ("i.").
    if (f.depositoDe != 0 && f.depositoAte != 0) {
        sql += " AND " + apelido + "Cod_Deposi >= :DepDe AND " + apelido + "Cod_Deposi <= :DepAte";
        q.defineParametro("DepDe", f.depositoDe);
        q.defineParametro("DepAte", f.depositoAte);
    }
    return sql;
}

void LeAnterior(Sessao& s, const FiltroFicha& f, const std::string& anoMes, FichaEstoque& ficha) {
    motor::Consulta q(s.motor, Sessao::kAlias);
    q.defineParametro("Filial", s.FilialAtual);
    q.defineParametro("AnoMes", MesAnterior(anoMes));
    q.defineParametro("Produto", f.produto);
    const std::string filtro = CondicoesFiltro(f, "", "Tamanho", q);
    q.defineSql("SELECT Fisico, Fisico2, Medio FROM Sldpr WHERE Filial = :Filial AND Ano_Mes = :AnoMes "
                "AND Cod_Reduz = :Produto" + filtro);
    q.abre();
    QuantidadeFixa quantidade = 0, valor = 0;
    for (; !q.eof(); q.proximo()) {
        // With quant2, the quantity comes from Fisico2 instead of Fisico; the value always comes
        // from Medio. Rows of every matching size and depot are summed.
        quantidade += ParaQuantidadeFixa(q.valor(f.quant2 ? 1 : 0));
        valor += ParaQuantidadeFixa(q.valor(2));
    }
    ficha.quantidadeAnterior = DeQuantidadeFixa(quantidade);
    ficha.valorAnterior = DeQuantidadeFixa(valor);
    // Quantity 4 with value 100 gives 25. Quantity 0 with value 50 gives 50.
    ficha.medioInicial = quantidade != 0 && valor != 0 ? ficha.valorAnterior / ficha.quantidadeAnterior
                                                       : ficha.valorAnterior;
}

// The month's items of the product in the order of the "AnoMes" index, each with its header,
// movement type and partner.
void LeMovimentos(Sessao& s, const FiltroFicha& f, const std::string& anoMes, FichaEstoque& ficha) {
    motor::Consulta q(s.motor, Sessao::kAlias);
    q.defineParametro("Filial", s.FilialAtual);
    q.defineParametro("AnoMes", anoMes);
    q.defineParametro("Produto", f.produto);
    const std::string filtro = CondicoesFiltro(f, "i.", "TAMANHO", q);
    // The LEFT JOINs keep items whose header, movement type or partner is missing; those columns
    // come back null. A null n.Num_Nota (column 10) is how a missing header is detected.
    q.defineSql(
        "SELECT i.DT_ENTRADA, i.Num_Nota, i.Tipo_Nota, i.Cod_Clifor, i.QUANTIDADE, i.Quantidade2, i.BT_ICMS, "
        "i.BI_ICMS, i.BO_ICMS, i.VLR_MEDIO, n.Num_Nota, n.Est_Hist, n.OC_DOCLIE, h.Param_Hist, c.NOME "
        "FROM Notai AS i "
        "LEFT JOIN Notas AS n ON n.Filial = i.Filial AND n.Num_Nota = i.Num_Nota AND n.Tipo_Nota = i.Tipo_Nota "
        "AND n.Cod_Clifor = i.Cod_Clifor AND n.DT_ENTRADA = i.DT_ENTRADA "
        "LEFT JOIN Histest AS h ON h.Est_Hist = n.Est_Hist "
        "LEFT JOIN Clifor AS c ON c.Filial = i.Filial AND c.Cod_Clifor = i.Cod_Clifor "
        "WHERE i.Filial = :Filial AND i.ANO_MES = :AnoMes AND i.Cod_Reduz = :Produto" + filtro +
        " ORDER BY i.TAMANHO, i.Cod_Deposi, i.DT_ENTRADA, i.Num_Nota, i.Tipo_Nota, i.Cod_Clifor, i.Num_Item");
    q.abre();

    // The running balance starts from the opening quantity, taken in the same unit the items use.
    QuantidadeFixa saldo = ParaQuantidadeFixa(ficha.quantidadeAnterior);
    double ultimoMedio = ficha.medioInicial;
    for (; !q.eof(); q.proximo()) {
        LinhaFicha l;
        const std::string data = q.valor(0).comoTexto();
        l.dataEntrada = motor::isoParaTextoBr(data);
        // The day comes from characters 8–9 of the ISO date: "2004-03-15" gives 15, and shorter
        // text gives 0.
        l.dia = data.size() >= 10 ? ParaInteiro(data.substr(8, 2)) : 0;
        l.nota = static_cast<int>(q.valor(1).comoInteiro());
        l.tipoNota = static_cast<int>(q.valor(2).comoInteiro());
        l.clifor = static_cast<int>(q.valor(3).comoInteiro());
        l.nomeClifor = q.valor(14).comoTexto();
        const QuantidadeFixa quantidade = ParaQuantidadeFixa(q.valor(f.quant2 ? 5 : 4));
        l.quantidade = DeQuantidadeFixa(quantidade);
        const QuantidadeFixa qtdPrincipal = ParaQuantidadeFixa(q.valor(4));
        // The unit price divides the sum of the three ICMS bases by the main quantity, even when
        // quant2 shows the second unit. Totals 30 over quantity 4 give 7.5. A zero quantity leaves
        // the price at 0.
        if (qtdPrincipal != 0) {
            const double total = q.valor(6).comoReal() + q.valor(7).comoReal() + q.valor(8).comoReal();
            l.precoUnitario = DeQuantidadeFixa(ParaQuantidadeFixa(total / DeQuantidadeFixa(qtdPrincipal)));
        }
        l.custoMedio = q.valor(9).comoReal();
        // Without a header, estHist stays empty and the balance does not move.
        if (!q.valor(10).ehNulo()) {
            l.estHist = static_cast<int>(q.valor(11).comoInteiro());
            l.ordemCliente = q.valor(12).comoTexto();
            // A movement type without a row of its own moves nothing, as 50 does.
            const int64_t param = q.valor(13).ehNulo() ? 50 : q.valor(13).comoInteiro();
            // Balance 10 with quantity 3 becomes 13 when Param_Hist is below 50, 7 when it is
            // above, and stays 10 when it is 50.
            if (param < 50) saldo += quantidade;
            else if (param > 50) saldo -= quantidade;
        }
        l.saldo = DeQuantidadeFixa(saldo);
        // The last line's VLR_MEDIO becomes the closing average even when it is 0. With no lines,
        // medioInicial stays.
        ultimoMedio = l.custoMedio;
        ficha.linhas.push_back(std::move(l));
    }
    ficha.quantidadeFinal = DeQuantidadeFixa(saldo);
    // A closing quantity of 13 with a last average of 2.5 gives a closing value of 32.5.
    ficha.valorFinal = ficha.quantidadeFinal * ultimoMedio;
}

void LeListas(int modelo, const motor::ConjuntoDados& produto, FichaEstoque& ficha) {
    const auto lista = [&](int n) { return produto.valor("LISTA" + std::to_string(n)).comoReal(); };
    // Variants not listed here leave every label blank and keep the default captions.
    if (modelo == 8) {
        for (int n = 1; n <= 5; ++n) ficha.listas[n - 1] = FormataQuantidade(lista(n), 2, 10);
    } else if (modelo == 113 || modelo == 424) {
        const double custo = produto.valor("ULTIMOCUST").comoReal(), lista1 = lista(1);
        ficha.titulosListas = {"Pr.Custo", "% Aumento", "Pr.vda", "", ""};
        ficha.listas[0] = FormataFixo(custo, 4, 10);
        ficha.listas[1] = FormataFixo(lista1, 4, 10);
        // The third label is filled only when both cost and LISTA1 are non-zero.
        if (custo != 0 && lista1 != 0) ficha.listas[2] = FormataFixo(custo / lista1, 4, 10);
    } else if (modelo == 191) {
        for (int n = 1; n <= 4; ++n) ficha.listas[n - 1] = FormataFixo(lista(n), 2, 10);
        ficha.listas[4] = FormataQuantidade(lista(5), 2, 10);
    }
}

void LePedidos(Sessao& s, motor::Tabela& produto, motor::Tabela& pdcpi, motor::Tabela& pdcps, FichaEstoque& ficha) {
    // Three pending balances from the same tables: sales with "VAL", sales with an empty filter,
    // and purchases.
    ficha.vales = SaldoPedidosPendentes(kSistemaVendas, "VAL", pdcpi, produto, pdcps, s.ModeloFatNf);
    ficha.pedidos = SaldoPedidosPendentes(kSistemaVendas, "", pdcpi, produto, pdcps, s.ModeloFatNf);
    ficha.compras = SaldoPedidosPendentes(kSistemaCompras, "", pdcpi, produto, pdcps, s.ModeloFatNf);
}

}  // namespace

FaixaDepositos FaixaDosDepositos(const std::string& de, const std::string& ate) {
    FaixaDepositos f{ParaInteiro(de), ParaInteiro(ate)};
    // ("5", "") gives 5–5 and filters. ("", "3") gives 0–3 and does not filter.
    if (f.ate < f.de) f.ate = f.de;
    return f;
}

TabelasFicha::TabelasFicha(Sessao& s)
    : notas(s.motor, Sessao::kAlias, "Notas.DB"),
      notai(s.motor, Sessao::kAlias, "Notai.DB"),
      sldpr(s.motor, Sessao::kAlias, "Sldpr.DB"),
      histest(s.motor, Sessao::kAlias, "Histest.DB"),
      estproma(s.motor, Sessao::kAlias, "Estproma.DB"),
      pdcpi(s.motor, Sessao::kAlias, "Pdcpi.DB"),
      pdcps(s.motor, Sessao::kAlias, "Pdcps.DB") {
    // The order tables are set not to lock and are prepared here, before MontaFichaEstoque first
    // opens them.
    pdcpi.usaTravas(false);
    pdcps.usaTravas(false);
    PreparaTabelasPedidos(pdcpi, pdcps);
}

std::optional<FichaEstoque> MontaFichaEstoque(Sessao& s, TabelasFicha& t, const FiltroFicha& f) {
    std::string anoMes;
    try {
        // A month that does not convert shows its invalid_argument message and gives nullopt.
        anoMes = AnoMesDeMesAno(f.mesAno);
    } catch (const std::invalid_argument& e) {
        s.interacao.erro(e.what());
        return std::nullopt;
    }
    if (PeriodoSemAcesso(f, s.ModeloFatNf, anoMes)) {
        s.interacao.informa("Periodo Sem Acesso");
        return std::nullopt;
    }
    try {
        // Only inactive tables are opened, so the window's tables stay open across "Iniciar"
        // presses.
        for (motor::Tabela* tabela : {&t.notas, &t.notai, &t.sldpr, &t.histest, &t.estproma, &t.pdcpi, &t.pdcps})
            if (!tabela->ativo()) tabela->abre();
        const bool existeProduto = t.estproma.buscaChave({s.FilialAtual, f.produto});
        // "200403" gives "2004-03-01" for the date check and "032004" for the recomputation.
        const std::string primeiroDia = anoMes.substr(0, 4) + "-" + anoMes.substr(4, 2) + "-01";
        if (existeProduto && VerificaDataProcessamento(s, "ESTOQUE", primeiroDia)) {
            const std::string mesAno = anoMes.substr(4, 2) + anoMes.substr(0, 4);
            RecalculaCustoMedio(s, mesAno, f.produto, f.produto, t.notas, t.notai, t.estproma, t.sldpr, t.histest);
            // The row is sought again so that LeListas and LePedidos read this product from a
            // table the recomputation was also given.
            t.estproma.buscaChave({s.FilialAtual, f.produto});
        }
        FichaEstoque ficha;
        LeAnterior(s, f, anoMes, ficha);
        LeMovimentos(s, f, anoMes, ficha);
        // Otherwise the labels stay blank and the pending quantities stay 0.
        if (f.janela == FiltroFicha::Janela::Geral && existeProduto) {
            LeListas(s.ModeloFatNf, t.estproma, ficha);
            LePedidos(s, t.estproma, t.pdcpi, t.pdcps, ficha);
        }
        return ficha;
    } catch (const std::exception& e) {
        s.interacao.erro(e.what());
        return std::nullopt;
    }
}

std::vector<std::string> MensagensDaLinha(const LinhaFicha& l) {
    // A line with a header brings no messages.
    if (l.estHist) return {};
    return {"Nota nao cadastrada: " + std::to_string(l.nota) + "-" + std::to_string(l.tipoNota) + " " +
                std::to_string(l.clifor) + " " + l.dataEntrada,
            "Saldo incorreto"};
}

void PaginasFicha::inicia(FichaEstoque ficha) {
    ficha_ = std::move(ficha);
    pagina_ = 0;
}

void PaginasFicha::limpa() {
    ficha_.reset();
    pagina_ = 0;
}

int PaginasFicha::paginas() const {
    if (!ficha_) return 0;
    const int n = static_cast<int>(ficha_->linhas.size());
    // An empty card still has one page, so the closing shows. 23 lines give 3 pages: 11, 11 and 1.
    return n == 0 ? 1 : (n + kLinhasPorPagina - 1) / kLinhasPorPagina;
}

std::vector<const LinhaFicha*> PaginasFicha::linhasDaPagina() const {
    std::vector<const LinhaFicha*> r;
    if (!ficha_) return r;
    const size_t inicio = static_cast<size_t>(pagina_) * kLinhasPorPagina;
    for (size_t i = inicio; i < ficha_->linhas.size() && i < inicio + kLinhasPorPagina; ++i)
        r.push_back(&ficha_->linhas[i]);
    return r;
}

bool PaginasFicha::proxima() {
    if (ultima()) return false;
    ++pagina_;
    return true;
}

std::string FormataFixo(double valor, int casas, int largura) {
    char numero[64];
    const auto [fim, erro] = std::to_chars(numero, numero + sizeof numero, valor, std::chars_format::fixed, casas);
    std::string texto = erro == std::errc() ? std::string(numero, fim) : std::string(static_cast<size_t>(largura), '*');
    // Text of only zeros loses its minus: "-0.0000" becomes "0.0000".
    if (texto.rfind("-0", 0) == 0 && texto.find_first_not_of("-0.") == std::string::npos) texto.erase(0, 1);
    for (auto& c : texto)
        if (c == '.') c = ',';
    if (static_cast<int>(texto.size()) < largura) texto.insert(0, static_cast<size_t>(largura) - texto.size(), ' ');
    return texto;
}
