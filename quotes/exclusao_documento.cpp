/*
 * Deletes a quote or service order and what hangs on it, inside one transaction run by
 * ExecutaAcaoDocumento. apagaDocumento does the work both for ExcluiDocumento and for
 * CancelaDocumentoNovo. ExcluiDocumento is a user's deletion: it is refused for a withdrawn order
 * and also removes the order's receivables. CancelaDocumentoNovo drops a document just created and
 * skips those two steps. Receivables are tied to their order by the first six characters of their
 * number.
 */
#include "quotes/exclusao_documento.h"

#include <cstdio>

#include "engine/erro_banco.h"
#include "quotes/acao_transacao.h"
#include "quotes/itens_documento.h"
#include "quotes/tabelas_documento.h"
#include "stock/empenho.h"

using motor::Valor;

namespace {

constexpr const char* kJaBaixada = "Ordem de serviço já foi baixada";
constexpr const char* kSistemaReceber = "0";

long long codigo(const ChaveDocumento& chave) { return static_cast<long long>(chave.codigo); }

// Withdrawn means all three: a service order, closed (DataFimOS set), with Situacao "B".
bool baixada(const motor::ConjuntoDados& cabecalho) {
    return cabecalho.valor("Tipo").comoTexto() == documento::kOrdemServico && !cabecalho.valor("DataFimOS").ehNulo() &&
           cabecalho.valor("Situacao").comoTexto() == documento::kBaixada;
}

// The number of the receivable's order, from the first six characters; nullopt when they are not
// six digits.
std::optional<int64_t> ordemDaDuplicata(const std::string& duplicata) {
    // For example, "000042..." gives 42; "00A042", or a number shorter than six characters, gives
    // nullopt, which matches no order.
    if (duplicata.size() < 6) return std::nullopt;
    int64_t n = 0;
    for (size_t i = 0; i < 6; ++i) {
        if (duplicata[i] < '0' || duplicata[i] > '9') return std::nullopt;
        n = n * 10 + (duplicata[i] - '0');
    }
    return n;
}

// Every quote that points at the order gets it back as never generated.
void devolveOrcamento(Sessao& sessao, const ChaveDocumento& ordem) {
    motor::Tabela orcamentos(sessao.motor, Sessao::kAlias, documento::kCabecalhos);
    orcamentos.defineIndice("OsvGerada");
    orcamentos.abre();
    // Searched again after each save, until no quote under the "OsvGerada" index matches the
    // order's branch and number.
    while (orcamentos.buscaChave({ordem.filial, documento::kOrcamento, codigo(ordem)})) {
        orcamentos.edita();
        orcamentos.defineValor("GerouOS", false);
        orcamentos.defineValor("NumOS", 0);
        orcamentos.grava();
    }
}

enum class Apagamento { Apagado, NaoEncontrado, Baixada };

// Inside the open transaction. The header's row is held first, so that nobody changes the
// document while it goes.
Apagamento apagaDocumento(Sessao& sessao, TabelasDocumento& t, const ChaveDocumento& chave, bool exclusao,
                          Interacao& interacao) {
    const std::vector<Valor> chaveCabecalho{chave.filial, chave.tipo, codigo(chave)};
    if (!t.cabecalhos.buscaChave(chaveCabecalho)) return Apagamento::NaoEncontrado;
    // Held before the withdrawn check, so the situation read cannot change before the deletion
    // ends.
    ReservaLinha(t.cabecalhos);
    if (exclusao && baixada(t.cabecalhos)) return Apagamento::Baixada;

    if (chave.tipo == documento::kOrdemServico) {
        devolveOrcamento(sessao, chave);
        if (exclusao) {
            motor::Tabela duplicatas(sessao.motor, Sessao::kAlias, "Duplicat.DB");
            duplicatas.abre();
            ExcluiDuplicatas(duplicatas, chave.filial, t.cabecalhos.valor("Cod_Clifor").comoInteiro(), chave.codigo);
        }
    }

    // A quote and a service order with the same number share the row.
    const char* outroTipo = chave.tipo == documento::kOrcamento ? documento::kOrdemServico : documento::kOrcamento;
    const bool compartilhado =
        !ValorProcurado(t.cabecalhos, "Filial;Tipo;Codigo", {chave.filial, outroTipo, codigo(chave)}, "Codigo").ehNulo();
    // The third-party row is keyed by branch and number alone, so it stays while the other kind of
    // document with that number still exists.
    if (!compartilhado && t.terceiros.buscaChave({chave.filial, codigo(chave)})) t.terceiros.exclui();

    t.mostraItens(chave);
    // Each item's product is held before its reversal, and the item is deleted only after Exige
    // accepts that reversal. Taking the first row until none is left needs no step to a next row.
    while (!t.itens.vazio()) {
        t.itens.primeiro();
        ReservaProdutoDoItem(t.produtos, ItemDoDocumento(t.itens));
        Exige(EstornaItem(t.itens, t.produtos, t.trabalhos, interacao));
        t.itens.exclui();
    }

    // ValorProcurado searched the headers for the other kind of document, so the row is found
    // again before it is deleted.
    if (!t.cabecalhos.buscaChave(chaveCabecalho)) throw motor::ErroBanco("Documento sumiu durante a exclusão");
    t.cabecalhos.exclui();
    return Apagamento::Apagado;
}

}  // namespace

std::string NumeroDuplicataDaOrdem(int64_t codigoOrdem) {
    char numero[24];
    // At least six digits, with zeros in front: 42 gives "000042". The buffer holds any long long.
    std::snprintf(numero, sizeof numero, "%6.6lld", static_cast<long long>(codigoOrdem));
    return numero;
}

int ExcluiDuplicatas(motor::Tabela& duplicatas, int filial, int64_t codClifor, int64_t codigoOrdem) {
    duplicatas.buscaProxima(
        {filial, kSistemaReceber, static_cast<long long>(codClifor), NumeroDuplicataDaOrdem(codigoOrdem)});
    int excluidas = 0;
    // Goes on while each row has the branch, system "0", client and order number, and the first
    // row that differs ends the loop. No proximo is called; each pass reads the row the table
    // stands on after the deletion.
    while (!duplicatas.eof() && !duplicatas.vazio()) {
        if (duplicatas.valor("Filial").comoInteiro() != filial ||
            duplicatas.valor("SISTEMA").comoTexto() != kSistemaReceber ||
            duplicatas.valor("Cod_Clifor").comoInteiro() != codClifor ||
            ordemDaDuplicata(duplicatas.valor("DUPLICATA").comoTexto()) != codigoOrdem)
            break;
        duplicatas.exclui();
        ++excluidas;
    }
    return excluidas;
}

std::optional<std::string> RecusaExclusao(Sessao& sessao, const ChaveDocumento& chave) {
    motor::Tabela cabecalhos(sessao.motor, Sessao::kAlias, documento::kCabecalhos);
    cabecalhos.abre();
    if (cabecalhos.buscaChave({chave.filial, chave.tipo, codigo(chave)}) && baixada(cabecalhos)) return kJaBaixada;
    return std::nullopt;
}

ResultadoExclusao ExcluiDocumento(Sessao& sessao, const ChaveDocumento& chave) {
    TabelasDocumento t(sessao);
    std::optional<Apagamento> apagamento;  // none after a failure
    const bool excluido = ExecutaAcaoDocumento(sessao, [&](Interacao& interacao) {
        apagamento = apagaDocumento(sessao, t, chave, true, interacao);
        if (apagamento == Apagamento::Baixada) interacao.erro(kJaBaixada);
        return apagamento == Apagamento::Apagado;
    });
    if (excluido) return ResultadoExclusao::Excluido;
    // Not found maps to NaoEncontrado. A withdrawn order, a failure (no apagamento) or any other
    // refusal maps to Recusado.
    return apagamento == Apagamento::NaoEncontrado ? ResultadoExclusao::NaoEncontrado : ResultadoExclusao::Recusado;
}

bool CancelaDocumentoNovo(Sessao& sessao, const ChaveDocumento& chave) {
    TabelasDocumento t(sessao);
    return ExecutaAcaoDocumento(sessao, [&](Interacao& interacao) {
        return apagaDocumento(sessao, t, chave, false, interacao) == Apagamento::Apagado;
    });
}
