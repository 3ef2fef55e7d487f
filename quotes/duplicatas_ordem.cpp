/*
 * Regenerates a closed order's receivables. LeOrdemDuplicatas reads the stored header,
 * ApagaDuplicatasDaOrdem deletes the old receivables, and a DesdobramentoDuplicatas then splits
 * the total. Each grava copies the pending in-memory row into "Duplicat.DB" and adds its due-date
 * row through GravaDuplica2, both inside one ExecutaAcaoDocumento call. saldo_ and nSequencia_
 * change only after that call succeeds, so a refused instalment leaves them and the pending row as
 * they were.
 */
#include "quotes/duplicatas_ordem.h"

#include "engine/erro_banco.h"
#include "quotes/acao_transacao.h"
#include "quotes/exclusao_documento.h"
#include "registers/formato_valor.h"
#include "session/registro.h"
#include "session/textos.h"

namespace {

constexpr const char* kDuplicatas = "Duplicat.DB";
constexpr const char* kVencimentos = "DUPLICA2.DB";
constexpr const char* kValorMaiorQueSaldo = "Valor maior que o saldo";
constexpr const char* kValorNaoPositivo = "Valor deve ser maior que zero";
constexpr const char* kDuplicataJaExiste = "Duplicata ja existe";
constexpr const char* kDuplicataGravada = "Duplicata gravada";

// The fields of "Duplicat.DB" without its key: the pending row may take any number.
motor::DefinicaoTabela definicaoPendente(Sessao& sessao) {
    // The fields come from the database's own definition of "Duplicat.DB", so the copy by name in
    // grava finds each of them.
    motor::DefinicaoTabela def = sessao.motor.banco(Sessao::kAlias).definicao(kDuplicatas);
    def.indices.clear();
    return def;
}

}  // namespace

std::optional<OrdemDuplicatas> LeOrdemDuplicatas(Sessao& sessao, const ChaveDocumento& chave) {
    motor::Tabela cabecalhos(sessao.motor, Sessao::kAlias, documento::kCabecalhos);
    cabecalhos.usaTravas(false);
    cabecalhos.abre();
    if (!cabecalhos.buscaChave({chave.filial, chave.tipo, static_cast<long long>(chave.codigo)})) return std::nullopt;
    return OrdemDuplicatas{chave.filial, chave.codigo, cabecalhos.valor("Cod_Clifor").comoInteiro(),
                           cabecalhos.valor("DataFimOS"), ValorFixo::deValor(cabecalhos.valor("ValorTotal"))};
}

bool ApagaDuplicatasDaOrdem(Sessao& sessao, const OrdemDuplicatas& ordem) {
    return ExecutaAcaoDocumento(sessao, [&](Interacao&) {
        motor::Tabela duplicatas(sessao.motor, Sessao::kAlias, kDuplicatas);
        duplicatas.abre();
        ExcluiDuplicatas(duplicatas, ordem.filial, ordem.codClifor, ordem.codigo);
        return true;
    });
}

bool GravaDuplica2(Sessao& sessao, const motor::ConjuntoDados& duplicata, Interacao& interacao) {
    // Read from the receivable in "DUPLICA2.DB"'s key order. campos below names the same six
    // fields, in the same order, as "DUPLICA2.DB" spells them.
    const std::vector<motor::Valor> chave{duplicata.valor("Filial"),    duplicata.valor("SISTEMA"),
                                          duplicata.valor("DATA_VEN"),  duplicata.valor("DUPLICATA"),
                                          duplicata.valor("Cod_Clifor"), duplicata.valor("DATA_ENT")};
    motor::Tabela vencimentos(sessao.motor, Sessao::kAlias, kVencimentos);
    vencimentos.abre();
    // An entry already there counts as stored and writes nothing, so saving the same receivable
    // twice adds no second row.
    if (vencimentos.buscaChave(chave)) return true;
    vencimentos.insere();
    const char* campos[] = {"Filial", "Sistema", "Data_Ven", "Duplicata", "Cod_Clifor", "Data_Ent"};
    for (size_t i = 0; i < chave.size(); ++i) vencimentos.defineValor(campos[i], chave[i]);
    return GravaRegistro(vencimentos, interacao);
}

std::string FormataSaldo(ValorFixo saldo, int largura) {
    // Padding only: a formatted text of 8 characters in largura 12 gets 4 blanks in front.
    return CompletaEsquerda(FormataValor(saldo.real()), largura, ' ');
}

// saldo_ is set from ordem_, not from the moved-from parameter. ordem_ is declared before saldo_,
// so it is already filled.
DesdobramentoDuplicatas::DesdobramentoDuplicatas(Sessao& sessao, OrdemDuplicatas ordem)
    : sessao_(sessao),
      ordem_(std::move(ordem)),
      saldo_(ordem_.valorTotal),
      pendente_(std::make_unique<motor::TabelaMemoria>(sessao.motor, definicaoPendente(sessao))) {
    // The single row is inserted and saved once here, so novaPendente always edits it and the
    // table never holds a second row.
    pendente_->abre();
    pendente_->insere();
    pendente_->grava();
    novaPendente(true);
}

void DesdobramentoDuplicatas::novaPendente(bool primeira) {
    auto& p = *pendente_;
    p.edita();
    // Every field is cleared first, so nothing typed for the previous instalment carries over.
    for (int i = 0; i < p.quantidadeCampos(); ++i) p.defineValor(i, motor::Valor());
    p.defineValor("DUPLICATA", NumeroDuplicataDaOrdem(ordem_.codigo));
    // Only the first instalment is offered the whole total; later ones start without a value.
    if (primeira) {
        p.defineValor("VALOR", saldo_.valor());
        p.defineValor("VALOR_NOTA", saldo_.valor());
    }
    p.grava();
}

bool DesdobramentoDuplicatas::valorCabeNoSaldo() {
    if (ValorFixo::deValor(pendente_->valor("VALOR")) <= saldo_) return true;
    sessao_.interacao.erro(kValorMaiorQueSaldo);
    return false;
}

ResultadoParcela DesdobramentoDuplicatas::grava() {
    auto& p = *pendente_;
    // Posts what is still being typed, so the checks below read the value on screen.
    if (p.estado() != motor::EstadoConjunto::Navegacao) p.grava();
    // Also checked here: a shortcut can press "Gravar" without leaving "Valor".
    if (!valorCabeNoSaldo()) return ResultadoParcela::Recusada;
    const ValorFixo valor = ValorFixo::deValor(p.valor("VALOR"));
    // An instalment of nothing would never end the split, and a negative one would raise what
    // remains above the order's total.
    if (valor <= ValorFixo{}) {
        sessao_.interacao.erro(kValorNaoPositivo);
        return ResultadoParcela::Recusada;
    }
    const bool primeira = nSequencia_ == 0;

    const bool gravada = ExecutaAcaoDocumento(sessao_, [&](Interacao& interacao) {
        motor::Tabela duplicatas(sessao_.motor, Sessao::kAlias, kDuplicatas);
        duplicatas.abre();
        duplicatas.insere();
        // The fields set after this copy win over anything typed in them.
        for (int i = 0; i < p.quantidadeCampos(); ++i) duplicatas.defineValor(p.definicaoCampo(i).nome, p.valor(i));
        duplicatas.defineValor("Filial", sessao_.FilialAtual);
        duplicatas.defineValor("SISTEMA", sessao_.SistemaAtual);
        // For a total of 300 split as 100 then 200, the first receivable gets VALOR_MERC 300,
        // VALOR_NOTA 300 and Saldo 100. The second gets VALOR_MERC empty, VALOR_NOTA 200 and Saldo
        // 200.
        duplicatas.defineValor("VALOR_MERC", primeira ? saldo_.valor() : motor::Valor());
        duplicatas.defineValor("VALOR_NOTA", saldo_.valor());
        duplicatas.defineValor("Cod_Clifor", static_cast<long long>(ordem_.codClifor));
        duplicatas.defineValor("Nota", static_cast<long long>(ordem_.codigo));
        duplicatas.defineValor("DATA_ENT", ordem_.dataFimOS);
        duplicatas.defineValor("DATA_EMI", ordem_.dataFimOS);
        duplicatas.defineValor("DEVE_JURO", "N");
        duplicatas.defineValor("Saldo", valor.valor());
        try {
            duplicatas.grava();
        } catch (const motor::ErroBanco& e) {
            // Only a key violation becomes a message; any other database error leaves the action
            // as thrown.
            if (std::string(e.what()) != motor::kViolacaoChave) throw;
            interacao.informa(kDuplicataJaExiste);
            return false;
        }
        Exige(GravaDuplica2(sessao_, duplicatas, interacao));
        return true;
    });
    if (!gravada) return ResultadoParcela::Recusada;

    ++nSequencia_;
    sessao_.interacao.informa(kDuplicataGravada);
    saldo_ -= valor;
    // valorCabeNoSaldo keeps each value at or below saldo_, so the remaining value never goes
    // below zero and reaching exactly zero ends the split. No new instalment is made pending then.
    if (saldo_ == ValorFixo()) return ResultadoParcela::Concluida;
    novaPendente(false);
    return ResultadoParcela::Gravada;
}
