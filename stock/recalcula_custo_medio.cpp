#include "stock/recalcula_custo_medio.h"

#include <map>
#include <optional>
#include <tuple>

#include "engine/consulta.h"
#include "engine/erro_banco.h"
#include "engine/texto.h"
#include "session/registro.h"
#include "stock/apoio_saldos.h"
#include "stock/calculo_saldos.h"
#include "stock/interacao_adiada.h"
#include "stock/meses.h"
#include "stock/transacao_em_lotes.h"

namespace {

using estoque::ChaveSaldo;
using estoque::difere;
using motor::Valor;

// A failure whose message the port has already been given.
struct FalhaInformada {};

// Whether the table's active order begins with these fields, so that a key search finds them.
bool ordemComeca(const motor::Tabela& t, const std::vector<std::string>& campos) {
    const auto ordem = t.camposOrdem();
    if (ordem.size() < campos.size()) return false;
    for (size_t i = 0; i < campos.size(); ++i)
        if (motor::maiusculas(ordem[i]) != motor::maiusculas(campos[i])) return false;
    return true;
}

// Positions the table on the row with these field values: by key when its order allows it.
bool posiciona(motor::Tabela& t, bool porChave, const std::string& campos, const std::vector<Valor>& valores) {
    return porChave ? t.buscaChave(valores) : t.localiza(campos, valores);
}

const std::vector<std::string> kCamposNota{"Filial", "Num_Nota", "Tipo_Nota", "Cod_Clifor", "DT_ENTRADA"};
constexpr const char* kListaCamposNota = "Filial;Num_Nota;Tipo_Nota;Cod_Clifor;DT_ENTRADA";

class RecalculoCustoMedio {
public:
    RecalculoCustoMedio(Sessao& s, const std::string& anoMes, int de, int ate, motor::Tabela& notas,
                        motor::Tabela& notai, motor::Tabela& estproma, motor::Tabela& sldpr, motor::Tabela& histest,
                        InteracaoAdiada& porta)
        : s_(s), anoMes_(anoMes), anterior_(MesAnterior(anoMes)), de_(de), ate_(ate), notas_(notas), notai_(notai),
          estproma_(estproma), sldpr_(sldpr), histest_(histest), porta_(porta),
          linhas_(sldpr.motorDados(), sldpr.nomeBanco(), sldpr.nomeTabela()),
          itens_(notai.motorDados(), notai.nomeBanco(), notai.nomeTabela()) {
        for (motor::Tabela* t : {&notas_, &notai_, &estproma_, &sldpr_, &histest_})
            if (!t->ativo()) t->abre();
        notasPorChave_ = ordemComeca(notas_, kCamposNota);
        histestPorChave_ = ordemComeca(histest_, {"Est_Hist"});
        produtoPorChave_ = ordemComeca(estproma_, {"Filial", "Cod_Reduz"});
        itens_.defineIndice("AnoMes");

        lProduto_ = sldpr_.indiceCampo("Cod_Reduz");
        lTamanho_ = sldpr_.indiceCampo("Tamanho");
        lDeposito_ = sldpr_.indiceCampo("Cod_Deposi");
        lFilial_ = sldpr_.indiceCampo("Filial");
        lAnoMes_ = sldpr_.indiceCampo("Ano_Mes");
        lFisico_ = sldpr_.indiceCampo("Fisico");
        lFisico2_ = sldpr_.indiceCampo("Fisico2");
        lMedio_ = sldpr_.indiceCampo("Medio");

        iFilial_ = notai_.indiceCampo("Filial");
        iAnoMes_ = notai_.indiceCampo("ANO_MES");
        iProduto_ = notai_.indiceCampo("Cod_Reduz");
        iTamanho_ = notai_.indiceCampo("TAMANHO");
        iDeposito_ = notai_.indiceCampo("Cod_Deposi");
        iNota_ = notai_.indiceCampo("Num_Nota");
        iTipo_ = notai_.indiceCampo("Tipo_Nota");
        iClifor_ = notai_.indiceCampo("Cod_Clifor");
        iData_ = notai_.indiceCampo("DT_ENTRADA");
        iQuantidade_ = notai_.indiceCampo("QUANTIDADE");
        iQuantidade2_ = notai_.indiceCampo("Quantidade2");
        iCustoInf_ = notai_.indiceCampo("CUSTO_INF");
        iVlrCusto_ = notai_.indiceCampo("VLR_CUSTO");
        iVlrMedio_ = notai_.indiceCampo("VLR_MEDIO");

        nEstHist_ = notas_.indiceCampo("Est_Hist");
        hParam_ = histest_.indiceCampo("Param_Hist");
        pFilial_ = estproma_.indiceCampo("Filial");
        pProduto_ = estproma_.indiceCampo("Cod_Reduz");
        pUltimoCusto_ = estproma_.indiceCampo("ULTIMOCUST");
        pCustoMedio_ = estproma_.indiceCampo("CustoMedio");
    }

    void executa(TransacaoEmLotes& lote, const Progresso& progresso) {
        const int64_t total = quantidadeLinhas();
        const std::string etapa = "Custo médio de " + MesAnoDeAnoMes(anoMes_);
        if (progresso) progresso(etapa, 0, total);
        linhas_.abre();
        itens_.abre();
        linhas_.buscaProxima({s_.FilialAtual, anoMes_, de_});
        itens_.buscaProxima({s_.FilialAtual, anoMes_, de_});
        int64_t feitas = 0;
        int produtoAnterior = 0;
        for (; linhaNaFaixa(); linhas_.proximo()) {
            const int produto = static_cast<int>(linhas_.valor(lProduto_).comoInteiro());
            if (feitas > 0 && produto != produtoAnterior && lote.cheio()) {
                lote.renova();
                // What was read before this transaction may have changed since.
                cabecalhos_.clear();
                tipos_.clear();
                linhas_.atualiza();
                itens_.atualiza();
            }
            produtoAnterior = produto;
            recalculaLinha(lote);
            if (progresso) progresso(etapa, ++feitas, total);
        }
        notai_.atualiza();
    }

private:
    int64_t quantidadeLinhas() {
        motor::Consulta q(sldpr_.motorDados(), sldpr_.nomeBanco(),
                          "SELECT COUNT(*) FROM Sldpr WHERE Filial = :Filial AND Ano_Mes = :AnoMes "
                          "AND Cod_Reduz >= :De AND Cod_Reduz <= :Ate");
        q.defineParametro("Filial", s_.FilialAtual);
        q.defineParametro("AnoMes", anoMes_);
        q.defineParametro("De", de_);
        q.defineParametro("Ate", ate_);
        q.abre();
        return q.valor(0).comoInteiro();
    }

    bool linhaNaFaixa() const {
        if (linhas_.eof() || linhas_.vazio()) return false;
        const auto produto = linhas_.valor(lProduto_).comoInteiro();
        return linhas_.valor(lFilial_).comoInteiro() == s_.FilialAtual &&
               linhas_.valor(lAnoMes_).comoTexto() == anoMes_ && produto >= de_ && produto <= ate_;
    }

    // The key of the current item; nothing once the walk has left the branch's month.
    std::optional<ChaveSaldo> chaveItem() const {
        if (itens_.eof() || itens_.vazio()) return std::nullopt;
        if (itens_.valor(iFilial_).comoInteiro() != s_.FilialAtual || itens_.valor(iAnoMes_).comoTexto() != anoMes_)
            return std::nullopt;
        return ChaveSaldo{static_cast<int>(itens_.valor(iProduto_).comoInteiro()), itens_.valor(iTamanho_).comoTexto(),
                          static_cast<int>(itens_.valor(iDeposito_).comoInteiro())};
    }

    void recalculaLinha(TransacaoEmLotes& lote) {
        const ChaveSaldo chave{static_cast<int>(linhas_.valor(lProduto_).comoInteiro()),
                               linhas_.valor(lTamanho_).comoTexto(),
                               static_cast<int>(linhas_.valor(lDeposito_).comoInteiro())};
        const int64_t linha = linhas_.marcador();

        estoque::EstadoCustoMedio e;
        if (sldpr_.buscaChave({s_.FilialAtual, anterior_, chave.produto, chave.tamanho, chave.deposito})) {
            e.valor = sldpr_.valor(lMedio_).comoReal();
            e.quantidade = sldpr_.valor(lFisico_).comoReal();
            e.quantidade2 = sldpr_.valor(lFisico2_).comoReal();
        }
        const bool temProduto = posicionaProduto(chave.produto);

        // Both walks go in key order: the items before this row's key have no row of their own.
        std::optional<ChaveSaldo> k;
        while ((k = chaveItem()) && *k < chave) itens_.proximo();
        for (; (k = chaveItem()) && *k == chave; itens_.proximo()) aplicaItem(e, temProduto, lote);

        const auto saldo = estoque::fechaSaldoCustoMedio(e);
        sldpr_.irParaMarcador(linha);
        if (difere(sldpr_.valor(lMedio_), saldo.medio) || difere(sldpr_.valor(lFisico_), saldo.fisico) ||
            difere(sldpr_.valor(lFisico2_), saldo.fisico2)) {
            sldpr_.edita();
            lote.contaEdicao();
            sldpr_.defineValor(lMedio_, saldo.medio);
            sldpr_.defineValor(lFisico_, saldo.fisico);
            sldpr_.defineValor(lFisico2_, saldo.fisico2);
            sldpr_.grava();
        }

        const auto custo = estoque::custoMedioProduto(saldo, chave.deposito);
        if (temProduto && custo && difere(estproma_.valor(pCustoMedio_), *custo)) {
            estproma_.edita();
            lote.contaEdicao();
            estproma_.defineValor(pCustoMedio_, *custo);
            if (!GravaRegistro(estproma_, porta_)) throw FalhaInformada{};
        }
    }

    void aplicaItem(estoque::EstadoCustoMedio& e, bool temProduto, TransacaoEmLotes& lote) {
        const auto estHist = tipoDaNota();
        if (!estHist) {
            porta_.informa("Nota nao cadastrada:" + itens_.campo(iNota_).comoTexto() + "-" +
                           itens_.campo(iTipo_).comoTexto() + "-" + itens_.campo(iClifor_).comoTexto() + "-" +
                           itens_.campo(iData_).comoTexto());
            return;
        }
        // A movement type that is not registered has no direction: the item moves nothing.
        const auto param = paramHist(*estHist);
        if (!param) return;
        estoque::ItemCustoMedio item{itens_.valor(iQuantidade_).comoReal(), itens_.valor(iQuantidade2_).comoReal(),
                                     itens_.valor(iCustoInf_).comoReal(), itens_.valor(iVlrCusto_).comoReal(),
                                     itens_.valor(iVlrMedio_).comoReal()};
        estoque::CustosProduto custos;
        if (temProduto) custos = {estproma_.valor(pUltimoCusto_).comoReal(), estproma_.valor(pCustoMedio_).comoReal()};
        if (!estoque::aplicaItemCustoMedio(e, *param, item, custos)) return;
        if (!difere(itens_.valor(iVlrCusto_), item.vlrCusto) && !difere(itens_.valor(iVlrMedio_), item.vlrMedio)) return;
        notai_.irParaMarcador(itens_.marcador());
        notai_.edita();
        lote.contaEdicao();
        notai_.defineValor(iVlrCusto_, item.vlrCusto);
        notai_.defineValor(iVlrMedio_, item.vlrMedio);
        notai_.grava();
    }

    // The movement type on the current item's invoice header; nothing when the header is missing.
    std::optional<int> tipoDaNota() {
        auto chave = std::make_tuple(itens_.valor(iNota_).comoInteiro(), itens_.valor(iTipo_).comoInteiro(),
                                     itens_.valor(iClifor_).comoInteiro(), itens_.valor(iData_).comoTexto());
        auto it = cabecalhos_.find(chave);
        if (it != cabecalhos_.end()) return it->second;
        std::optional<int> tipo;
        if (posiciona(notas_, notasPorChave_, kListaCamposNota,
                      {s_.FilialAtual, std::get<0>(chave), std::get<1>(chave), std::get<2>(chave), std::get<3>(chave)}))
            tipo = static_cast<int>(notas_.valor(nEstHist_).comoInteiro());
        cabecalhos_.emplace(std::move(chave), tipo);
        return tipo;
    }

    std::optional<int> paramHist(int estHist) {
        auto it = tipos_.find(estHist);
        if (it != tipos_.end()) return it->second;
        std::optional<int> param;
        if (posiciona(histest_, histestPorChave_, "Est_Hist", {estHist}))
            param = static_cast<int>(histest_.valor(hParam_).comoInteiro());
        tipos_.emplace(estHist, param);
        return param;
    }

    // The product's row is the one that receives the average cost; a range of products moves the
    // caller's product table from one to the next.
    bool posicionaProduto(int produto) {
        if (!estproma_.vazio() && estproma_.valor(pFilial_).comoInteiro() == s_.FilialAtual &&
            estproma_.valor(pProduto_).comoInteiro() == produto)
            return true;
        return posiciona(estproma_, produtoPorChave_, "Filial;Cod_Reduz", {s_.FilialAtual, produto});
    }

    Sessao& s_;
    std::string anoMes_, anterior_;
    int de_, ate_;
    motor::Tabela &notas_, &notai_, &estproma_, &sldpr_, &histest_;
    InteracaoAdiada& porta_;
    // Walks of their own, so that the rows being edited never cost the walks their windows.
    motor::Tabela linhas_, itens_;
    bool notasPorChave_ = false, histestPorChave_ = false, produtoPorChave_ = false;
    std::map<std::tuple<int64_t, int64_t, int64_t, std::string>, std::optional<int>> cabecalhos_;
    std::map<int, std::optional<int>> tipos_;

    int lProduto_, lTamanho_, lDeposito_, lFilial_, lAnoMes_, lFisico_, lFisico2_, lMedio_;
    int iFilial_, iAnoMes_, iProduto_, iTamanho_, iDeposito_, iNota_, iTipo_, iClifor_, iData_;
    int iQuantidade_, iQuantidade2_, iCustoInf_, iVlrCusto_, iVlrMedio_;
    int nEstHist_, hParam_, pFilial_, pProduto_, pUltimoCusto_, pCustoMedio_;
};

}  // namespace

bool RecalculaCustoMedio(Sessao& sessao, const std::string& mesAno, int de, int ate, motor::Tabela& notas,
                         motor::Tabela& notai, motor::Tabela& estproma, motor::Tabela& sldpr, motor::Tabela& histest,
                         const Progresso& progresso) {
    InteracaoAdiada porta(sessao.interacao);
    try {
        const std::string anoMes = AnoMesDeMesAno(mesAno);
        if (sessao.ModeloFatNf == 121 && anoMes <= "200412") {
            sessao.interacao.informa("Periodo indisponível");
            return false;
        }
        if ((sessao.ModeloFatNf == 74 || sessao.ModeloFatNf == 131) && anoMes <= "200312") return false;

        RecalculoCustoMedio recalculo(sessao, anoMes, de, ate, notas, notai, estproma, sldpr, histest, porta);
        TransacaoEmLotes lote(sldpr.banco(), porta);
        try {
            recalculo.executa(lote, progresso);
            lote.confirma();
        } catch (...) {
            for (motor::Tabela* t : {&notai, &sldpr, &estproma}) estoque::cancelaEdicao(*t);
            lote.desfaz();
            for (motor::Tabela* t : {&notai, &sldpr, &estproma}) estoque::releLinhas(*t);
            throw;
        }
    } catch (const FalhaInformada&) {
        return false;
    } catch (const motor::Abortar&) {
        return false;
    } catch (const std::exception& e) {
        sessao.interacao.erro(e.what());
        return false;
    }
    return true;
}
