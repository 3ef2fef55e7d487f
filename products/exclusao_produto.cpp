#include "products/exclusao_produto.h"

#include "engine/consulta.h"
#include "engine/texto.h"
#include "engine/transacao.h"
#include "products/gravacao_produto.h"

namespace {

bool temItensDeNota(motor::Motor& motor, const motor::Valor& codigo) {
    motor::Consulta q(motor, Sessao::kAlias, "SELECT COUNT(*) FROM NOTAI WHERE COD_REDUZ = :Codigo");
    q.defineParametro("Codigo", codigo);
    q.abre();
    return q.valor(0).comoInteiro() > 0;
}

void excluiDetalhes(motor::Motor& motor, const char* tabela, const motor::Valor& filial, const motor::Valor& codigo) {
    motor::Consulta q(motor, Sessao::kAlias,
                      std::string("DELETE FROM ") + tabela + " WHERE FILIAL = :Filial AND COD_REDUZ = :Codigo");
    q.defineParametro("Filial", filial);
    q.defineParametro("Codigo", codigo);
    q.executaSql();
}

}  // namespace

bool ExcluiProduto(Sessao& sessao, motor::Tabela& produtos) {
    if (produtos.valor("SITUACAO").comoTexto() != "0") {
        sessao.interacao.erro(kInativeParaExcluir);
        return false;
    }
    if (!sessao.interacao.confirma(kConfirmaExclusaoProduto)) return false;
    const auto motivo = sessao.interacao.entrada(kTituloMotivoExclusao, kRotuloMotivoExclusao);
    if (!motivo || motor::caracteresUtf8(*motivo) < 10) {
        sessao.interacao.erro(kFaltaMotivoExclusao);
        return false;
    }
    const motor::Valor filial = produtos.valor("Filial"), codigo = produtos.valor("Cod_Reduz");
    RegistraLogProduto(sessao, "X",
                    "Exclusão de Produto  |" + codigo.comoTexto() + " |" + produtos.valor("NOME1").comoTexto() +
                        " |Class Fisc " + produtos.valor("CLAS_FISC").comoTexto() + "|Motivo:" + *motivo);
    if (temItensDeNota(sessao.motor, codigo)) {
        sessao.interacao.erro(kProdutoComMovimentacao);
        return false;
    }
    {
        motor::Transacao transacao(sessao.motor.banco(Sessao::kAlias));
        excluiDetalhes(sessao.motor, "ALIQBASE", filial, codigo);
        excluiDetalhes(sessao.motor, "TAMANHO", filial, codigo);
        produtos.exclui();
        transacao.confirma();
    }
    sessao.interacao.informa(kProdutoExcluido);
    return true;
}
