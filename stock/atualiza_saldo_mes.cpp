#include "stock/atualiza_saldo_mes.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

#include "engine/erro_banco.h"
#include "session/registro.h"
#include "stock/apoio_saldos.h"
#include "stock/calculo_saldos.h"
#include "stock/consulta_mes.h"
#include "stock/interacao_adiada.h"
#include "stock/meses.h"
#include "stock/transacao_recalculo.h"

namespace {

using estoque::ChaveSaldo;
using estoque::difere;
using motor::Valor;

// "%12.2f" with the decimal comma, whatever the process locale.
std::string semSaldo(double fisico) {
    char numero[64];
    auto [fim, erro] = std::to_chars(numero, numero + sizeof numero, fisico, std::chars_format::fixed, 2);
    std::string texto = erro == std::errc() ? std::string(numero, fim) : std::string("0.00");
    for (auto& c : texto)
        if (c == '.') c = ',';
    if (texto.size() < 12) texto.insert(0, 12 - texto.size(), ' ');
    return "Produto sem saldo: " + texto;
}

// Products read at once by AtualizaSaldosMes.
constexpr int kProdutosPorTrecho = 250;

bool avisaSemSaldo(int modeloFatNf) {
    return modeloFatNf == 73 || modeloFatNf == 83 || modeloFatNf == 221 || modeloFatNf == 304;
}

// One item counted, or not, into a row's quantities.
struct ItemSaldo {
    std::string data;  // entry date, ISO
    double quantidade = 0, quantidade2 = 0;
    std::string naoAtualizaSaldos;
    std::optional<int> paramHist;  // none: the item's header or movement type is missing
};

void somaItem(estoque::QuantidadesSaldo& q, int modeloFatNf, const ItemSaldo& item) {
    if (!estoque::contaNoSaldo(modeloFatNf, item.data, item.naoAtualizaSaldos)) return;
    // Without its header or its movement type an item has no direction: it moves nothing.
    if (!item.paramHist) return;
    estoque::aplicaMovimentoSaldo(q, *item.paramHist, item.quantidade, item.quantidade2);
}

// The balance rows of a month: looked up, created when missing, and given their quantities.
class LinhasSaldo {
public:
    LinhasSaldo(Sessao& sessao, motor::Tabela& sldpr, const std::string& anoMes, Interacao& porta)
        : s_(sessao), sldpr_(sldpr), anoMes_(anoMes), anterior_(MesAnterior(anoMes)), porta_(porta),
          cFisico_(sldpr.indiceCampo("Fisico")), cFisico2_(sldpr.indiceCampo("Fisico2")) {}

    const std::string& anterior() const { return anterior_; }

    // Creates the row when it is missing. A row another desktop has just created is reported
    // and then used as it is.
    void garante(const ChaveSaldo& k) {
        if (sldpr_.buscaChave(chave(anoMes_, k))) return;
        sldpr_.insere();
        sldpr_.campo("Filial") = s_.FilialAtual;
        sldpr_.campo("Ano_Mes") = anoMes_;
        sldpr_.campo("Cod_Reduz") = k.produto;
        sldpr_.campo("Tamanho") = k.tamanho;
        sldpr_.campo("Cod_Deposi") = k.deposito;
        sldpr_.campo("Fisico") = 0.0;
        sldpr_.campo("Financeiro") = 0.0;
        sldpr_.campo("Dolar") = 0.0;
        if (!GravaRegistro(sldpr_, porta_)) sldpr_.cancela();
    }

    // The quantities the month starts from: the previous month's row, or nothing.
    estoque::QuantidadesSaldo inicio(const ChaveSaldo& k) {
        estoque::QuantidadesSaldo q;
        if (sldpr_.buscaChave(chave(anterior_, k))) {
            q.fisico = ParaQuantidadeFixa(sldpr_.valor(cFisico_));
            q.fisico2 = ParaQuantidadeFixa(sldpr_.valor(cFisico2_));
        }
        return q;
    }

    // Stores the quantities (only when they differ); false when the post failed (its message
    // has been shown).
    bool grava(const ChaveSaldo& k, const estoque::QuantidadesSaldo& q) {
        if (!sldpr_.buscaChave(chave(anoMes_, k))) throw motor::ErroBanco("Sldpr.DB: o saldo do mês não pôde ser criado");
        const double fisico = DeQuantidadeFixa(q.fisico), fisico2 = DeQuantidadeFixa(q.fisico2);
        if (!difere(sldpr_.valor(cFisico_), fisico) && !difere(sldpr_.valor(cFisico2_), fisico2)) return true;
        sldpr_.edita();
        sldpr_.defineValor(cFisico_, fisico);
        sldpr_.defineValor(cFisico2_, fisico2);
        if (GravaRegistro(sldpr_, porta_)) return true;
        sldpr_.cancela();
        return false;
    }

private:
    std::vector<Valor> chave(const std::string& mes, const ChaveSaldo& k) const {
        return {s_.FilialAtual, mes, k.produto, k.tamanho, k.deposito};
    }

    Sessao& s_;
    motor::Tabela& sldpr_;
    std::string anoMes_, anterior_;
    Interacao& porta_;
    int cFisico_, cFisico2_;
};

// The items of one key through the data module: the "AnoMes" walk with the header, movement
// type and extension row that follow it.
class ItensDoModulo {
public:
    ItensDoModulo(Sessao& sessao, TDMAS& dm, const std::string& anoMes) : s_(sessao), dm_(dm), anoMes_(anoMes) {
        auto& n = dm.TNotai;
        cFilial_ = n.indiceCampo("Filial");
        cAnoMes_ = n.indiceCampo("ANO_MES");
        cProduto_ = n.indiceCampo("Cod_Reduz");
        cTamanho_ = n.indiceCampo("TAMANHO");
        cDeposito_ = n.indiceCampo("Cod_Deposi");
        cData_ = n.indiceCampo("DT_ENTRADA");
        cNota_ = n.indiceCampo("Num_Nota");
        cTipo_ = n.indiceCampo("Tipo_Nota");
        cItem_ = n.indiceCampo("Num_Item");
        cClifor_ = n.indiceCampo("Cod_Clifor");
        cQuantidade_ = n.indiceCampo("QUANTIDADE");
        cQuantidade2_ = n.indiceCampo("Quantidade2");
        cNaoAtualiza_ = dm.TNotai3.indiceCampo("NaoAtualizaSaldos");
        cParam_ = dm.THistEst.indiceCampo("Param_Hist");
    }

    // Adds the key's items to q, telling each item to `progresso`, and stops at the first item
    // of another key (which is told too).
    void soma(const ChaveSaldo& k, estoque::QuantidadesSaldo& q, const Progresso& progresso) {
        auto& n = dm_.TNotai;
        int64_t vistos = 0;
        for (n.buscaProxima({s_.FilialAtual, anoMes_, k.produto, k.tamanho, k.deposito}); !n.eof() && !n.vazio();
             n.proximo()) {
            if (progresso) progresso(legenda(), ++vistos, 0);
            if (n.valor(cFilial_).comoInteiro() != s_.FilialAtual || n.valor(cAnoMes_).comoTexto() != anoMes_ ||
                n.valor(cProduto_).comoInteiro() != k.produto || n.valor(cTamanho_).comoTexto() != k.tamanho ||
                n.valor(cDeposito_).comoInteiro() != k.deposito)
                break;
            ItemSaldo item{n.valor(cData_).comoTexto(), n.valor(cQuantidade_).comoReal(),
                           n.valor(cQuantidade2_).comoReal(),
                           dm_.TNotai3.vazio() ? std::string() : dm_.TNotai3.valor(cNaoAtualiza_).comoTexto(), {}};
            if (!dm_.THistEst.vazio()) item.paramHist = static_cast<int>(dm_.THistEst.valor(cParam_).comoInteiro());
            somaItem(q, s_.ModeloFatNf, item);
        }
    }

private:
    std::string legenda() {
        auto& n = dm_.TNotai;
        return n.campo(cData_).comoTexto() + " " + n.campo(cNota_).comoTexto() + "-" + n.campo(cTipo_).comoTexto() +
               "/" + n.campo(cItem_).comoTexto() + " " + n.campo(cClifor_).comoTexto();
    }

    Sessao& s_;
    TDMAS& dm_;
    std::string anoMes_;
    int cFilial_, cAnoMes_, cProduto_, cTamanho_, cDeposito_, cData_, cNota_, cTipo_, cItem_, cClifor_;
    int cQuantidade_, cQuantidade2_, cNaoAtualiza_, cParam_;
};

// A stretch of products read at once, each item with its header's movement type and its
// extension row: the month's movement of each key, and the rows of the month and the month
// before. A stretch is read inside the transaction that writes its rows.
struct LinhaDoTrecho {
    bool existe = false;                 // in the month
    estoque::QuantidadesSaldo anterior;  // the previous month's row (zero when none)
    estoque::QuantidadesSaldo movimento;
};

std::map<ChaveSaldo, LinhaDoTrecho> leTrecho(estoque::ConsultaMes& consulta, int modeloFatNf, const std::string& anoMes,
                                             const std::string& anterior, int de, int ate) {
    using estoque::ConsultaMes;
    std::map<ChaveSaldo, LinhaDoTrecho> r;
    consulta.executa(
        "SELECT i.Cod_Reduz, i.TAMANHO, i.Cod_Deposi, i.DT_ENTRADA, i.QUANTIDADE, i.Quantidade2, n3.NaoAtualizaSaldos, "
        "h.Param_Hist, n.Num_Nota FROM Notai AS i "
        "LEFT JOIN Notas AS n ON n.Filial = i.Filial AND n.Num_Nota = i.Num_Nota AND n.Tipo_Nota = i.Tipo_Nota "
        "AND n.Cod_Clifor = i.Cod_Clifor AND n.DT_ENTRADA = i.DT_ENTRADA "
        "LEFT JOIN Histest AS h ON h.Est_Hist = n.Est_Hist "
        "LEFT JOIN NOTAI3 AS n3 ON n3.Filial = i.Filial AND n3.Num_Nota = i.Num_Nota AND n3.Tipo_Nota = i.Tipo_Nota "
        "AND n3.Cod_Clifor = i.Cod_Clifor AND n3.DT_ENTRADA = i.DT_ENTRADA AND n3.Num_Item = i.Num_Item "
        "WHERE i.Filial = :Filial AND i.ANO_MES = :AnoMes AND i.Cod_Reduz >= :De AND i.Cod_Reduz <= :Ate",
        anoMes, de, ate, [&](motor::Consulta& q) {
            ItemSaldo item{q.valor(3).comoTexto(), q.valor(4).comoReal(), q.valor(5).comoReal(), q.valor(6).comoTexto(), {}};
            if (!q.valor(7).ehNulo() && !q.valor(8).ehNulo()) item.paramHist = static_cast<int>(q.valor(7).comoInteiro());
            somaItem(r[ConsultaMes::chave(q)].movimento, modeloFatNf, item);
        });
    const char* linhas = "SELECT Cod_Reduz, Tamanho, Cod_Deposi, Fisico, Fisico2 FROM Sldpr WHERE Filial = :Filial "
                         "AND Ano_Mes = :AnoMes AND Cod_Reduz >= :De AND Cod_Reduz <= :Ate";
    consulta.executa(linhas, anoMes, de, ate, [&](motor::Consulta& q) { r[ConsultaMes::chave(q)].existe = true; });
    consulta.executa(linhas, anterior, de, ate, [&](motor::Consulta& q) {
        // Only the keys of the month: a row of the month before alone makes no row here.
        auto it = r.find(ConsultaMes::chave(q));
        if (it != r.end()) it->second.anterior = {ParaQuantidadeFixa(q.valor(3)), ParaQuantidadeFixa(q.valor(4))};
    });
    return r;
}

}  // namespace

bool AtualizaSaldoMes(Sessao& sessao, TDMAS& dmas, const std::string& anoMes, int codReduz, const std::string& tamanho,
                      int deposito, motor::Tabela& sldpr, const Progresso& progresso) {
    InteracaoAdiada porta(sessao.interacao);
    QuantidadeFixa fisico = 0;
    const bool feito = ExecutaRecalculo(sessao.interacao, [&] {
        dmas.abreTabelas();
        if (!sldpr.ativo()) sldpr.abre();
        TransacaoRecalculo lote(sldpr.banco(), porta, {&sldpr});
        const ChaveSaldo chave{codReduz, tamanho, deposito};
        LinhasSaldo linhas(sessao, sldpr, anoMes, porta);
        linhas.garante(chave);
        auto q = linhas.inicio(chave);
        ItensDoModulo(sessao, dmas, anoMes).soma(chave, q, progresso);
        fisico = q.fisico;
        if (!linhas.grava(chave, q)) return false;
        lote.confirma();
        return true;
    });
    if (!feito) return false;
    if (avisaSemSaldo(sessao.ModeloFatNf) && fisico < 0) sessao.interacao.informa(semSaldo(DeQuantidadeFixa(fisico)));
    return true;
}

bool AtualizaSaldosMes(Sessao& sessao, const std::string& anoMes, int de, int ate, motor::Tabela& sldpr,
                       const Progresso& progresso) {
    InteracaoAdiada porta(sessao.interacao);
    // Told only once the rows that gave them are committed.
    std::vector<QuantidadeFixa> semSaldoDoMes;
    const bool feito = ExecutaRecalculo(sessao.interacao, [&] {
        if (!sldpr.ativo()) sldpr.abre();
        const std::string etapa = "Saldos de " + MesAnoDeAnoMes(anoMes);
        TransacaoRecalculo lote(sldpr.banco(), porta, {&sldpr}, TransacaoRecalculo::travasDaFaixa(de, ate, {&sldpr}));
        LinhasSaldo linhas(sessao, sldpr, anoMes, porta);
        estoque::ConsultaMes consulta(sessao, sldpr);
        int64_t feitas = 0;
        for (auto inicio = consulta.proximoProduto(anoMes, de, ate, true); inicio;) {
            const int fim = static_cast<int>(std::min<int64_t>(ate, int64_t{*inicio} + kProdutosPorTrecho - 1));
            for (const auto& [chave, l] : leTrecho(consulta, sessao.ModeloFatNf, anoMes, linhas.anterior(), *inicio, fim)) {
                if (!l.existe) linhas.garante(chave);
                estoque::QuantidadesSaldo q = l.anterior;
                q.fisico += l.movimento.fisico;
                q.fisico2 += l.movimento.fisico2;
                if (!linhas.grava(chave, q)) return false;
                if (avisaSemSaldo(sessao.ModeloFatNf) && q.fisico < 0) semSaldoDoMes.push_back(q.fisico);
                if (progresso) progresso(etapa, ++feitas, 0);
            }
            inicio = fim < ate ? consulta.proximoProduto(anoMes, fim + 1, ate, true) : std::nullopt;
        }
        lote.confirma();
        return true;
    });
    if (!feito) return false;
    for (auto q : semSaldoDoMes) sessao.interacao.informa(semSaldo(DeQuantidadeFixa(q)));
    return true;
}
