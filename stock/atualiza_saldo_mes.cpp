#include "stock/atualiza_saldo_mes.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <vector>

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
std::string mensagemSemSaldo(double fisico) {
    char numero[64];
    auto [fim, erro] = std::to_chars(numero, numero + sizeof numero, fisico, std::chars_format::fixed, 2);
    std::string texto = erro == std::errc() ? std::string(numero, fim) : std::string("0.00");
    for (auto& c : texto)
        if (c == '.') c = ',';
    if (texto.size() < 12) texto.insert(0, 12 - texto.size(), ' ');
    return "Produto sem saldo: " + texto;
}

// Products read at once by AtualizaSaldosMes.
constexpr int kProdutosPorTrecho = 1000;

bool avisaSemSaldo(int modeloFatNf) {
    return modeloFatNf == 73 || modeloFatNf == 83 || modeloFatNf == 221 || modeloFatNf == 304;
}

// A balance row of a stretch of products: whether the month has it, the previous month's
// quantities (zero when that month has no row) and the month's movement.
struct LinhaDoTrecho {
    bool existe = false;
    estoque::QuantidadesSaldo anterior;
    estoque::QuantidadesSaldo movimento;
};

// A stretch of products read at once: the month's movement of each key (each item with its
// header's movement type and extension row, in one query), and the rows of the month and of the
// month before. The keys are those of the month's rows and items, and `pedidas`. Read inside the
// transaction that writes the rows, so that what is written counts what is committed.
std::map<ChaveSaldo, LinhaDoTrecho> leTrecho(estoque::ConsultaMes& consulta, int modeloFatNf, const std::string& anoMes,
                                             int de, int ate, const std::vector<ChaveSaldo>& pedidas = {}) {
    using estoque::ConsultaMes;
    std::map<ChaveSaldo, LinhaDoTrecho> r;
    for (const auto& k : pedidas) r[k];
    consulta.executa(
        "SELECT i.Cod_Reduz, i.TAMANHO, i.Cod_Deposi, i.DT_ENTRADA, i.QUANTIDADE, i.Quantidade2, n3.NaoAtualizaSaldos, "
        "h.Est_Hist, h.Param_Hist FROM Notai AS i "
        "LEFT JOIN Notas AS n ON n.Filial = i.Filial AND n.Num_Nota = i.Num_Nota AND n.Tipo_Nota = i.Tipo_Nota "
        "AND n.Cod_Clifor = i.Cod_Clifor AND n.DT_ENTRADA = i.DT_ENTRADA "
        "LEFT JOIN Histest AS h ON h.Est_Hist = n.Est_Hist "
        "LEFT JOIN NOTAI3 AS n3 ON n3.Filial = i.Filial AND n3.Num_Nota = i.Num_Nota AND n3.Tipo_Nota = i.Tipo_Nota "
        "AND n3.Cod_Clifor = i.Cod_Clifor AND n3.DT_ENTRADA = i.DT_ENTRADA AND n3.Num_Item = i.Num_Item "
        "WHERE i.Filial = :Filial AND i.ANO_MES = :AnoMes AND i.Cod_Reduz >= :De AND i.Cod_Reduz <= :Ate",
        anoMes, de, ate, [&](motor::Consulta& q) {
            auto& movimento = r[ConsultaMes::chave(q)].movimento;
            if (!estoque::contaNoSaldo(modeloFatNf, q.valor(3).comoTexto(), q.valor(6).comoTexto())) return;
            if (auto paramHist = estoque::paramHistDoTipo(q.valor(7), q.valor(8)))
                estoque::aplicaMovimentoSaldo(movimento, *paramHist, q.valor(4).comoReal(), q.valor(5).comoReal());
        });
    const char* linhas = "SELECT Cod_Reduz, Tamanho, Cod_Deposi, Fisico, Fisico2 FROM Sldpr WHERE Filial = :Filial "
                         "AND Ano_Mes = :AnoMes AND Cod_Reduz >= :De AND Cod_Reduz <= :Ate";
    consulta.executa(linhas, anoMes, de, ate, [&](motor::Consulta& q) { r[ConsultaMes::chave(q)].existe = true; });
    consulta.executa(linhas, MesAnterior(anoMes), de, ate, [&](motor::Consulta& q) {
        // Only the keys of the month: a row of the month before alone makes no row here.
        auto it = r.find(ConsultaMes::chave(q));
        if (it != r.end()) it->second.anterior = {ParaQuantidadeFixa(q.valor(3)), ParaQuantidadeFixa(q.valor(4))};
    });
    return r;
}

// The balance rows of a month given their quantities: the previous month's plus the month's
// movement, the row created when it is missing. The negative results the variant is told of are
// kept in `semSaldo`, to be told once the rows that gave them are committed.
class LinhasSaldo {
public:
    LinhasSaldo(Sessao& sessao, motor::Tabela& sldpr, const std::string& anoMes, Interacao& porta,
                std::vector<QuantidadeFixa>& semSaldo)
        : s_(sessao), sldpr_(sldpr), anoMes_(anoMes), porta_(porta), semSaldo_(semSaldo),
          cFisico_(sldpr.indiceCampo("Fisico")), cFisico2_(sldpr.indiceCampo("Fisico2")) {}

    // False when a post failed (its message has been shown).
    bool grava(const ChaveSaldo& k, const LinhaDoTrecho& linha) {
        if (!linha.existe) garante(k);
        estoque::QuantidadesSaldo q = linha.anterior;
        q += linha.movimento;
        if (!gravaQuantidades(k, q)) return false;
        if (avisaSemSaldo(s_.ModeloFatNf) && q.fisico < 0) semSaldo_.push_back(q.fisico);
        return true;
    }

private:
    // Creates the row. A row another desktop has just created is reported and then used as it is.
    void garante(const ChaveSaldo& k) {
        if (sldpr_.buscaChave(chave(k))) return;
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

    // Stores the quantities (only when they differ).
    bool gravaQuantidades(const ChaveSaldo& k, const estoque::QuantidadesSaldo& q) {
        if (!sldpr_.buscaChave(chave(k))) throw motor::ErroBanco("Sldpr.DB: o saldo do mês não pôde ser criado");
        const double fisico = DeQuantidadeFixa(q.fisico), fisico2 = DeQuantidadeFixa(q.fisico2);
        if (!difere(sldpr_.valor(cFisico_), fisico) && !difere(sldpr_.valor(cFisico2_), fisico2)) return true;
        sldpr_.edita();
        sldpr_.defineValor(cFisico_, fisico);
        sldpr_.defineValor(cFisico2_, fisico2);
        if (GravaRegistro(sldpr_, porta_)) return true;
        sldpr_.cancela();
        return false;
    }

    std::vector<Valor> chave(const ChaveSaldo& k) const { return {s_.FilialAtual, anoMes_, k.produto, k.tamanho, k.deposito}; }

    Sessao& s_;
    motor::Tabela& sldpr_;
    std::string anoMes_;
    Interacao& porta_;
    std::vector<QuantidadeFixa>& semSaldo_;
    int cFisico_, cFisico2_;
};

void informaSemSaldo(Interacao& interacao, const std::vector<QuantidadeFixa>& semSaldo) {
    for (auto q : semSaldo) interacao.informa(mensagemSemSaldo(DeQuantidadeFixa(q)));
}

// Shows `progresso` the items of one key, one by one, through the data module's "AnoMes" walk,
// and the first item of another key, where the walk stops.
void mostraItens(Sessao& s, TDMAS& dm, const std::string& anoMes, const ChaveSaldo& k, const Progresso& progresso) {
    dm.abreTabelas();
    auto& n = dm.TNotai;
    const int cFilial = n.indiceCampo("Filial"), cAnoMes = n.indiceCampo("ANO_MES"),
              cProduto = n.indiceCampo("Cod_Reduz"), cTamanho = n.indiceCampo("TAMANHO"),
              cDeposito = n.indiceCampo("Cod_Deposi"), cData = n.indiceCampo("DT_ENTRADA"),
              cNota = n.indiceCampo("Num_Nota"), cTipo = n.indiceCampo("Tipo_Nota"), cItem = n.indiceCampo("Num_Item"),
              cClifor = n.indiceCampo("Cod_Clifor");
    int64_t vistos = 0;
    for (n.buscaProxima({s.FilialAtual, anoMes, k.produto, k.tamanho, k.deposito}); !n.eof() && !n.vazio();
         n.proximo()) {
        progresso(n.campo(cData).comoTexto() + " " + n.campo(cNota).comoTexto() + "-" + n.campo(cTipo).comoTexto() +
                      "/" + n.campo(cItem).comoTexto() + " " + n.campo(cClifor).comoTexto(),
                  ++vistos, 0);
        if (n.valor(cFilial).comoInteiro() != s.FilialAtual || n.valor(cAnoMes).comoTexto() != anoMes ||
            n.valor(cProduto).comoInteiro() != k.produto || n.valor(cTamanho).comoTexto() != k.tamanho ||
            n.valor(cDeposito).comoInteiro() != k.deposito)
            break;
    }
}

}  // namespace

bool AtualizaSaldoMes(Sessao& sessao, TDMAS& dmas, const std::string& anoMes, int codReduz, const std::string& tamanho,
                      int deposito, motor::Tabela& sldpr, const Progresso& progresso) {
    InteracaoAdiada porta(sessao.interacao);
    std::vector<QuantidadeFixa> semSaldo;
    const ChaveSaldo chave{codReduz, tamanho, deposito};
    const bool feito = ExecutaRecalculo(sessao.interacao, [&] {
        if (!sldpr.ativo()) sldpr.abre();
        // The items are shown while no transaction is open, so the desktop may process its events
        // between them; they are counted in the short transaction that writes the row, so an item
        // saved meanwhile by another window is counted too.
        if (progresso) mostraItens(sessao, dmas, anoMes, chave, progresso);
        TransacaoRecalculo lote(sldpr.banco(), porta, {&sldpr});
        estoque::ConsultaMes consulta(sessao, sldpr);
        const auto trecho = leTrecho(consulta, sessao.ModeloFatNf, anoMes, codReduz, codReduz, {chave});
        LinhasSaldo linhas(sessao, sldpr, anoMes, porta, semSaldo);
        if (!linhas.grava(chave, trecho.at(chave))) return false;
        lote.confirma();
        return true;
    });
    if (!feito) return false;
    informaSemSaldo(sessao.interacao, semSaldo);
    return true;
}

// A range of products is month-wide work, one transaction: it runs from the administration
// command, where no window can post into it (a desktop window would only repaint meanwhile,
// see ProcessaEventosDoTrabalho).
bool AtualizaSaldosMes(Sessao& sessao, const std::string& anoMes, int de, int ate, motor::Tabela& sldpr,
                       const Progresso& progresso) {
    InteracaoAdiada porta(sessao.interacao);
    std::vector<QuantidadeFixa> semSaldo;
    const bool feito = ExecutaRecalculo(sessao.interacao, [&] {
        if (!sldpr.ativo()) sldpr.abre();
        const std::string etapa = "Saldos de " + MesAnoDeAnoMes(anoMes);
        TransacaoRecalculo lote(sldpr.banco(), porta, {&sldpr}, TransacaoRecalculo::travasDaFaixa(de, ate, {&sldpr}));
        LinhasSaldo linhas(sessao, sldpr, anoMes, porta, semSaldo);
        estoque::ConsultaMes consulta(sessao, sldpr);
        int64_t feitas = 0;
        for (auto inicio = consulta.proximoProduto(anoMes, de, ate, true); inicio;) {
            const int fim = static_cast<int>(std::min<int64_t>(ate, int64_t{*inicio} + kProdutosPorTrecho - 1));
            for (const auto& [chave, linha] : leTrecho(consulta, sessao.ModeloFatNf, anoMes, *inicio, fim)) {
                if (!linhas.grava(chave, linha)) return false;
                if (progresso) progresso(etapa, ++feitas, 0);
            }
            inicio = fim < ate ? consulta.proximoProduto(anoMes, fim + 1, ate, true) : std::nullopt;
        }
        lote.confirma();
        return true;
    });
    if (!feito) return false;
    informaSemSaldo(sessao.interacao, semSaldo);
    return true;
}

bool AtualizaSaldosDasChaves(Sessao& sessao, const std::string& anoMes, const std::vector<ChaveSaldo>& chaves,
                             motor::Tabela& sldpr, Interacao& porta) {
    if (!sldpr.ativo()) sldpr.abre();
    std::vector<QuantidadeFixa> semSaldo;
    LinhasSaldo linhas(sessao, sldpr, anoMes, porta, semSaldo);
    estoque::ConsultaMes consulta(sessao, sldpr);
    auto ordenadas = chaves;
    std::sort(ordenadas.begin(), ordenadas.end());
    // Keys of nearby products are read together, a stretch of products at most per read.
    for (auto inicio = ordenadas.begin(); inicio != ordenadas.end();) {
        auto fim = std::find_if(inicio, ordenadas.end(), [&](const ChaveSaldo& k) {
            return int64_t{k.produto} - inicio->produto >= kProdutosPorTrecho;
        });
        const std::vector<ChaveSaldo> pedidas(inicio, fim);
        const auto trecho =
            leTrecho(consulta, sessao.ModeloFatNf, anoMes, inicio->produto, pedidas.back().produto, pedidas);
        for (const auto& chave : pedidas)
            if (!linhas.grava(chave, trecho.at(chave))) return false;
        inicio = fim;
    }
    informaSemSaldo(porta, semSaldo);
    return true;
}
