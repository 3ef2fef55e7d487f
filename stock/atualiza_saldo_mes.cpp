#include "stock/atualiza_saldo_mes.h"

#include <charconv>
#include <set>

#include "engine/consulta.h"
#include "engine/erro_banco.h"
#include "session/registro.h"
#include "stock/apoio_saldos.h"
#include "stock/calculo_saldos.h"
#include "stock/interacao_adiada.h"
#include "stock/meses.h"
#include "stock/transacao_em_lotes.h"

namespace {

using estoque::cancelaEdicao;
using estoque::ChaveSaldo;
using estoque::difere;
using estoque::releLinhas;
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

bool avisaSemSaldo(int modeloFatNf) {
    return modeloFatNf == 73 || modeloFatNf == 83 || modeloFatNf == 221 || modeloFatNf == 304;
}

// The recomputation of one balance row of a month, with the fields of the tables it reads
// resolved once.
class RecalculoSaldo {
public:
    RecalculoSaldo(Sessao& sessao, TDMAS& dm, motor::Tabela& sldpr, const std::string& anoMes, Interacao& porta)
        : s_(sessao), dm_(dm), sldpr_(sldpr), anoMes_(anoMes), anterior_(MesAnterior(anoMes)), porta_(porta) {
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
        cFisico_ = sldpr.indiceCampo("Fisico");
        cFisico2_ = sldpr.indiceCampo("Fisico2");
    }

    // The row's new quantities, saved; false when a post failed (its message has been shown).
    bool recalcula(const ChaveSaldo& k, const Progresso& progresso, QuantidadeFixa& fisico) {
        const std::vector<Valor> chave{s_.FilialAtual, anoMes_, k.produto, k.tamanho, k.deposito};
        if (!sldpr_.buscaChave(chave)) {
            sldpr_.insere();
            sldpr_.campo("Filial") = s_.FilialAtual;
            sldpr_.campo("Ano_Mes") = anoMes_;
            sldpr_.campo("Cod_Reduz") = k.produto;
            sldpr_.campo("Tamanho") = k.tamanho;
            sldpr_.campo("Cod_Deposi") = k.deposito;
            sldpr_.campo("Fisico") = 0.0;
            sldpr_.campo("Financeiro") = 0.0;
            sldpr_.campo("Dolar") = 0.0;
            // A row another desktop has just created is reported and then used as it is.
            if (!GravaRegistro(sldpr_, porta_)) sldpr_.cancela();
        }

        estoque::QuantidadesSaldo q;
        if (sldpr_.buscaChave({s_.FilialAtual, anterior_, k.produto, k.tamanho, k.deposito})) {
            q.fisico = ParaQuantidadeFixa(sldpr_.valor(cFisico_));
            q.fisico2 = ParaQuantidadeFixa(sldpr_.valor(cFisico2_));
        }

        auto& n = dm_.TNotai;
        int64_t vistos = 0;
        for (n.buscaProxima(chave); !n.eof() && !n.vazio(); n.proximo()) {
            if (progresso) progresso(legenda(), ++vistos, 0);
            if (n.valor(cFilial_).comoInteiro() != s_.FilialAtual || n.valor(cAnoMes_).comoTexto() != anoMes_ ||
                n.valor(cProduto_).comoInteiro() != k.produto || n.valor(cTamanho_).comoTexto() != k.tamanho ||
                n.valor(cDeposito_).comoInteiro() != k.deposito)
                break;
            const std::string naoAtualiza = dm_.TNotai3.vazio() ? std::string() : dm_.TNotai3.valor(cNaoAtualiza_).comoTexto();
            if (!estoque::contaNoSaldo(s_.ModeloFatNf, n.valor(cData_).comoTexto(), naoAtualiza)) continue;
            // Without its header or its movement type an item has no direction: it moves nothing.
            if (dm_.THistEst.vazio()) continue;
            estoque::aplicaMovimentoSaldo(q, static_cast<int>(dm_.THistEst.valor(cParam_).comoInteiro()),
                                          n.valor(cQuantidade_).comoReal(), n.valor(cQuantidade2_).comoReal());
        }

        fisico = q.fisico;
        if (!sldpr_.buscaChave(chave)) throw motor::ErroBanco("Sldpr.DB: o saldo do mês não pôde ser criado");
        const double novoFisico = DeQuantidadeFixa(q.fisico), novoFisico2 = DeQuantidadeFixa(q.fisico2);
        if (!difere(sldpr_.valor(cFisico_), novoFisico) && !difere(sldpr_.valor(cFisico2_), novoFisico2)) return true;
        sldpr_.edita();
        sldpr_.defineValor(cFisico_, novoFisico);
        sldpr_.defineValor(cFisico2_, novoFisico2);
        if (GravaRegistro(sldpr_, porta_)) return true;
        sldpr_.cancela();
        return false;
    }

private:
    std::string legenda() {
        auto& n = dm_.TNotai;
        return n.campo(cData_).comoTexto() + " " + n.campo(cNota_).comoTexto() + "-" + n.campo(cTipo_).comoTexto() +
               "/" + n.campo(cItem_).comoTexto() + " " + n.campo(cClifor_).comoTexto();
    }

    Sessao& s_;
    TDMAS& dm_;
    motor::Tabela& sldpr_;
    std::string anoMes_, anterior_;
    Interacao& porta_;
    int cFilial_, cAnoMes_, cProduto_, cTamanho_, cDeposito_, cData_, cNota_, cTipo_, cItem_, cClifor_;
    int cQuantidade_, cQuantidade2_, cNaoAtualiza_, cParam_, cFisico_, cFisico2_;
};

// The month's balance keys of the products from `de` to `ate`: the rows that exist and the
// (product, size, depot) of every item, in key order.
std::vector<ChaveSaldo> chavesDoMes(Sessao& s, motor::Tabela& sldpr, const std::string& anoMes, int de, int ate) {
    std::set<ChaveSaldo> chaves;
    const char* const consultas[] = {
        "SELECT Cod_Reduz, Tamanho, Cod_Deposi FROM Sldpr WHERE Filial = :Filial AND Ano_Mes = :AnoMes "
        "AND Cod_Reduz >= :De AND Cod_Reduz <= :Ate",
        "SELECT DISTINCT Cod_Reduz, TAMANHO, Cod_Deposi FROM Notai WHERE Filial = :Filial AND ANO_MES = :AnoMes "
        "AND Cod_Reduz >= :De AND Cod_Reduz <= :Ate",
    };
    for (const char* sql : consultas) {
        motor::Consulta q(sldpr.motorDados(), sldpr.nomeBanco(), sql);
        q.defineParametro("Filial", s.FilialAtual);
        q.defineParametro("AnoMes", anoMes);
        q.defineParametro("De", de);
        q.defineParametro("Ate", ate);
        q.abre();
        for (; !q.eof(); q.proximo())
            chaves.insert({static_cast<int>(q.valor(0).comoInteiro()), q.valor(1).comoTexto(),
                           static_cast<int>(q.valor(2).comoInteiro())});
    }
    return {chaves.begin(), chaves.end()};
}

}  // namespace

bool AtualizaSaldoMes(Sessao& sessao, TDMAS& dmas, const std::string& anoMes, int codReduz, const std::string& tamanho,
                      int deposito, motor::Tabela& sldpr, const Progresso& progresso) {
    InteracaoAdiada porta(sessao.interacao);
    QuantidadeFixa fisico = 0;
    try {
        dmas.abreTabelas();
        if (!sldpr.ativo()) sldpr.abre();
        TransacaoEmLotes lote(sldpr.banco(), porta);
        try {
            RecalculoSaldo recalculo(sessao, dmas, sldpr, anoMes, porta);
            if (!recalculo.recalcula({codReduz, tamanho, deposito}, progresso, fisico)) {
                lote.desfaz();
                releLinhas(sldpr);
                return false;
            }
            lote.confirma();
        } catch (...) {
            cancelaEdicao(sldpr);
            lote.desfaz();
            releLinhas(sldpr);
            throw;
        }
    } catch (const motor::Abortar&) {
        return false;
    } catch (const std::exception& e) {
        sessao.interacao.erro(e.what());
        return false;
    }
    if (avisaSemSaldo(sessao.ModeloFatNf) && fisico < 0) sessao.interacao.informa(semSaldo(DeQuantidadeFixa(fisico)));
    return true;
}

bool AtualizaSaldosMes(Sessao& sessao, TDMAS& dmas, const std::string& anoMes, int de, int ate, motor::Tabela& sldpr,
                       const Progresso& progresso) {
    InteracaoAdiada porta(sessao.interacao);
    try {
        dmas.abreTabelas();
        if (!sldpr.ativo()) sldpr.abre();
        const auto chaves = chavesDoMes(sessao, sldpr, anoMes, de, ate);
        const std::string etapa = "Saldos de " + MesAnoDeAnoMes(anoMes);
        if (progresso) progresso(etapa, 0, static_cast<int64_t>(chaves.size()));
        TransacaoEmLotes lote(sldpr.banco(), porta);
        // Told only once the rows that gave them are committed.
        std::vector<QuantidadeFixa> semSaldoDoLote;
        const auto avisaLote = [&] {
            for (auto q : semSaldoDoLote) porta.informa(semSaldo(DeQuantidadeFixa(q)));
            semSaldoDoLote.clear();
        };
        try {
            RecalculoSaldo recalculo(sessao, dmas, sldpr, anoMes, porta);
            for (size_t i = 0; i < chaves.size(); ++i) {
                if (i > 0 && chaves[i].produto != chaves[i - 1].produto && lote.cheio()) {
                    avisaLote();
                    lote.renova();
                }
                QuantidadeFixa fisico = 0;
                if (!recalculo.recalcula(chaves[i], {}, fisico)) {
                    semSaldoDoLote.clear();
                    lote.desfaz();
                    releLinhas(sldpr);
                    return false;
                }
                lote.contaEdicao();
                if (avisaSemSaldo(sessao.ModeloFatNf) && fisico < 0) semSaldoDoLote.push_back(fisico);
                if (progresso) progresso(etapa, static_cast<int64_t>(i + 1), static_cast<int64_t>(chaves.size()));
            }
            avisaLote();
            lote.confirma();
        } catch (...) {
            semSaldoDoLote.clear();
            cancelaEdicao(sldpr);
            lote.desfaz();
            releLinhas(sldpr);
            throw;
        }
    } catch (const motor::Abortar&) {
        return false;
    } catch (const std::exception& e) {
        sessao.interacao.erro(e.what());
        return false;
    }
    return true;
}
