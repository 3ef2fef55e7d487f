/*
 * Deletes a product together with the rows that depend on it. ExcluiProduto checks the state, the
 * confirmation and a reason, logs the deletion, and refuses when invoice items use the code.
 * excluiComDetalhes then removes the detail rows and the product row in one transaction.
 * DesfazInclusaoProduto uses the same routine to undo an inclusion, adding the price rows.
 */
#include "products/exclusao_produto.h"

#include "engine/consulta.h"
#include "engine/texto.h"
#include "engine/transacao.h"
#include "products/gravacao_produto.h"

namespace {

bool temItensDeNota(motor::Motor& motor, const motor::Valor& codigo) {
    // No branch filter: an invoice item with this code in any branch blocks the deletion.
    motor::Consulta q(motor, Sessao::kAlias, "SELECT COUNT(*) FROM NOTAI WHERE COD_REDUZ = :Codigo");
    q.defineParametro("Codigo", codigo);
    q.abre();
    return q.valor(0).comoInteiro() > 0;
}

// The table name is concatenated into the SQL; it comes only from this file's fixed names.
void excluiDetalhes(motor::Motor& motor, const char* tabela, const motor::Valor& filial, const motor::Valor& codigo) {
    motor::Consulta q(motor, Sessao::kAlias,
                      std::string("DELETE FROM ") + tabela + " WHERE FILIAL = :Filial AND COD_REDUZ = :Codigo");
    q.defineParametro("Filial", filial);
    q.defineParametro("Codigo", codigo);
    q.executaSql();
}

// The rows that belong to one product of a branch and go when it goes.
constexpr const char* kDetalhesDoProduto[] = {"ALIQBASE", "TAMANHO", "estproma_FCI"};

void excluiComDetalhes(motor::Motor& motor, motor::Tabela& produtos, std::initializer_list<const char*> outras = {}) {
    // Branch and code are read once, before any delete, so every table is cleared by the same key.
    const motor::Valor filial = produtos.valor("Filial"), codigo = produtos.valor("Cod_Reduz");
    motor::Transacao transacao(motor.banco(Sessao::kAlias));
    for (const char* tabela : kDetalhesDoProduto) excluiDetalhes(motor, tabela, filial, codigo);
    for (const char* tabela : outras) excluiDetalhes(motor, tabela, filial, codigo);
    produtos.exclui();
    // A throw from any delete skips confirma, and the product row is deleted inside the same
    // transaction as its details.
    transacao.confirma();
}

}  // namespace

void DesfazInclusaoProduto(Sessao& sessao, motor::Tabela& produtos) {
    produtos.cancela();
    // The price-table row is written at once during the inclusion, so it goes too.
    if (!produtos.vazio()) excluiComDetalhes(sessao.motor, produtos, {"Precos"});
}

bool ExcluiProduto(Sessao& sessao, motor::Tabela& produtos) {
    // Only SITUACAO "0" may be deleted.
    if (produtos.valor("SITUACAO").comoTexto() != "0") {
        sessao.interacao.erro(kInativeParaExcluir);
        return false;
    }
    if (!sessao.interacao.confirma(kConfirmaExclusaoProduto)) return false;
    const auto motivo = sessao.interacao.entrada(kTituloMotivoExclusao, kRotuloMotivoExclusao);
    // A cancelled prompt is refused, and so is a reason under 10 characters. Length is counted in
    // UTF-8 characters, so "Ação" counts 4 though it is 6 bytes.
    if (!motivo || motor::caracteresUtf8(*motivo) < 10) {
        sessao.interacao.erro(kFaltaMotivoExclusao);
        return false;
    }
    const motor::Valor codigo = produtos.valor("Cod_Reduz");
    // The log entry is written before the invoice check, so a deletion later refused for movement
    // is still logged with its reason.
    RegistraLogProduto(sessao, "X",
                    "Exclusão de Produto  |" + codigo.comoTexto() + " |" + produtos.valor("NOME1").comoTexto() +
                        " |Class Fisc " + produtos.valor("CLAS_FISC").comoTexto() + "|Motivo:" + *motivo);
    if (temItensDeNota(sessao.motor, codigo)) {
        sessao.interacao.erro(kProdutoComMovimentacao);
        return false;
    }
    excluiComDetalhes(sessao.motor, produtos);
    sessao.interacao.informa(kProdutoExcluido);
    return true;
}
