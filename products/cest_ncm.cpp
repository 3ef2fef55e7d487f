/*
 * Gives one CEST to every product sharing an NCM. The current store's folder is updated in one
 * transaction, and then, when ProdutoUnico is set, the other stores are updated through
 * RegravaNasOutrasLojas with the same update. Every store that failed is collected into one list
 * and reported in one message.
 */
#include "products/cest_ncm.h"

#include "engine/consulta.h"
#include "engine/transacao.h"
#include "session/textos.h"

namespace {

// A single UPDATE on estproma in the given folder: every row whose CLAS_FISC equals `ncm` gets the
// CEST, and engine errors propagate to the caller.
void aplicaNaPasta(motor::Motor& motor, const std::string& pasta, const std::string& cest, const std::string& ncm) {
    motor::Consulta q(motor, pasta, "update estproma set Cest = :Cest where CLAS_FISC = :Ncm");
    q.defineParametro("Cest", cest);
    q.defineParametro("Ncm", ncm);
    q.executaSql();
}

// Finds the session's store whose numeric code equals LojaAtual. Otherwise it builds one from
// LojaAtual padded to two digits (7 gives "07") with the company name. std::stoi throws on a code
// that is not numeric.
Loja lojaAtual(const Sessao& sessao) {
    for (const auto& l : sessao.Lojas)
        if (std::stoi(l.codigo) == sessao.LojaAtual) return l;
    return {CompletaEsquerda(std::to_string(sessao.LojaAtual), 2, '0'), "", sessao.NomeEmpresa};
}

}  // namespace

std::string ConfirmacaoCestNoNcm(const std::string& ncm) {
    return "Confirma aplicar este CEST em todos os produtos com o NCM " + ncm + "?";
}

std::vector<FalhaReplicacao> AplicaCestAoNcm(Sessao& sessao, const std::string& cest, const std::string& ncm,
                                             const std::function<bool()>& antesDeAplicar) {
    std::vector<FalhaReplicacao> falhas;
    // Blank would reach every product without an NCM.
    if (ncm.empty()) {
        sessao.interacao.erro(kCestSemNcm);
        return falhas;
    }
    if (!sessao.interacao.confirma(ConfirmacaoCestNoNcm(ncm))) return falhas;
    if (antesDeAplicar && !antesDeAplicar()) return falhas;
    try {
        // confirma is reached only when the update did not throw.
        motor::Transacao transacao(sessao.motor.banco(Sessao::kAlias));
        aplicaNaPasta(sessao.motor, Sessao::kAlias, cest, ncm);
        transacao.confirma();
    } catch (const std::exception& e) {
        // A failure here is recorded rather than returned, so the other stores are still tried.
        falhas.push_back({lojaAtual(sessao), e.what()});
    }
    if (sessao.ProdutoUnico) {
        const auto outras = RegravaNasOutrasLojas(
            sessao, [&](motor::Motor& motor, const std::string& pasta) { aplicaNaPasta(motor, pasta, cest, ncm); }, {});
        falhas.insert(falhas.end(), outras.begin(), outras.end());
    }
    // Success is announced only when no store, this one included, failed.
    if (falhas.empty()) sessao.interacao.informa(kCestAplicado);
    else
        sessao.interacao.erro(MensagemFalhasReplicacao(
            "Erro ao aplicar o CEST!", falhas,
            "Os produtos dessas lojas ficaram como estavam: aplique o CEST novamente para concluir."));
    return falhas;
}
