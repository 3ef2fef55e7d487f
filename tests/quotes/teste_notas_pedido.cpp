// "Consulta Notas Fiscais": the invoices of the sales order of a list row.

#include <gtest/gtest.h>

#include "quotes/notas_pedido.h"
#include "tests/quotes/documentos_teste.h"

using namespace documentos_teste;

namespace {

void itemPedido(motor::Motor& m, int filial, const char* sistema, int pedido, int numero, motor::Valor nota) {
    insere(m, "Pdcpi.DB", {{"Filial", filial}, {"Sistema", sistema}, {"Num_Pdcp", pedido}, {"Cod_Clifor", 500},
                           {"Num_Item", numero}, {"Sequencia", 1}, {"Cod_Reduz", 10}, {"NotaFiscal", nota}});
}

TEST_F(Documentos, NotasDoPedidoUmaVezCadaNaOrdemDosItens) {
    itemPedido(m, 1, "0", 7, 1, 1012);
    itemPedido(m, 1, "0", 7, 2, 1003);
    itemPedido(m, 1, "0", 7, 3, 1012);
    itemPedido(m, 1, "0", 7, 4, motor::Valor());  // not billed yet
    itemPedido(m, 1, "0", 7, 5, 0);
    itemPedido(m, 1, "0", 7, 6, 101);  // a number inside another one's text is still another
    itemPedido(m, 1, "1", 7, 1, 9999);  // a purchase order of the same number
    itemPedido(m, 2, "0", 7, 1, 8888);  // another branch
    itemPedido(m, 1, "0", 8, 1, 7777);  // the next order
    itemPedido(m, 1, "0", 9, 1, motor::Valor());

    EXPECT_EQ(NotasFiscaisDoPedido(inst.sessao, 1, 7), "1012, 1003, 101");
    EXPECT_EQ(MensagemNotasFiscais(inst.sessao, 1, 7), "Nota(s) desta Ordem de Serviço: 1012, 1003, 101");
    EXPECT_EQ(MensagemNotasFiscais(inst.sessao, 1, 9), std::nullopt);
    EXPECT_EQ(MensagemNotasFiscais(inst.sessao, 1, 5), std::nullopt);
    EXPECT_EQ(MensagemNotasFiscais(inst.sessao, 1, 0), std::nullopt) << "documento sem pedido";
    EXPECT_EQ(MensagemNotasFiscais(inst.sessao, 1, 50), std::nullopt) << "depois do último pedido";
}

}  // namespace
