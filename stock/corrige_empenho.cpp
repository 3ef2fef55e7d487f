#include "stock/corrige_empenho.h"

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "engine/transacao.h"
#include "stock/quantidade_fixa.h"

using motor::Valor;

namespace {

constexpr const char* kEtapa = "Corrigindo empenho dos produtos";

// The part items of the branch's service orders still without an end date, by product.
void abreItensAbertos(motor::Consulta& itens, int filial) {
    itens.defineSql(
        "SELECT A.COD_REDUZ, A.QUANTIDADE"
        "  FROM ORCAOFII A, ORCAOFIC B"
        " WHERE A.FILIAL = :Filial"
        "   AND A.TIPO = :Tipo"
        "   AND A.TIPOITEM = :TipoItem"
        "   AND B.FILIAL = A.FILIAL"
        "   AND B.TIPO = A.TIPO"
        "   AND B.CODIGO = A.NUMORCA"
        "   AND B.DATAFIMOS IS NULL"
        " ORDER BY A.COD_REDUZ");
    itens.defineParametro("Filial", filial);
    itens.defineParametro("Tipo", "Osv");
    itens.defineParametro("TipoItem", "Peca");
    itens.abre();
}

}  // namespace

ResultadoCorrecaoEmpenho CorrigeEmpenhoProdutos(motor::Motor& motor, const std::string& nomeBanco, int filial,
                                                const Progresso& progresso) {
    motor::Consulta itens(motor, nomeBanco);
    motor::Tabela produtos(motor, nomeBanco, "Estproma.DB");
    produtos.defineFaixa({Valor(filial)}, {Valor(filial)});
    produtos.abre();
    motor::Transacao transacao(produtos.banco());
    abreItensAbertos(itens, filial);

    ResultadoCorrecaoEmpenho r;
    const int64_t total = produtos.quantidadeRegistros();
    if (progresso) progresso(kEtapa, 0, total);
    // Both walks go up by product code, so the items of a product are met in one pass; items of
    // a product that is not in the table are passed over.
    itens.primeiro();
    for (produtos.primeiro(); !produtos.eof(); produtos.proximo()) {
        const Valor codigo = produtos.valor("Cod_Reduz");
        while (!itens.eof() && itens.valor(0).compara(codigo) < 0) itens.proximo();
        QuantidadeFixa empenho = 0;
        for (; !itens.eof() && itens.valor(0) == codigo; itens.proximo()) empenho += ParaQuantidadeFixa(itens.valor(1));

        const auto& atual = produtos.valor("QTD_EMP1");
        if (atual.ehNulo() || atual.comoReal() != DeQuantidadeFixa(empenho)) {
            produtos.edita();
            produtos.campo("QTD_EMP1") = DeQuantidadeFixa(empenho);
            produtos.grava();
            ++r.corrigidos;
        }
        ++r.produtos;
        if (progresso) progresso(kEtapa, r.produtos, total);
    }
    transacao.confirma();
    itens.fecha();
    produtos.fecha();
    return r;
}
