// "Cadastro de Produtos", headless: the list's statistics panel "... Informações adicionais do
// item (Estatístico)".

#include <QPushButton>
#include <QTableView>

#include <memory>

#include "products/inclusao_produto.h"
#include "products/qt_fo_cad_produto.h"
#include "tests/products/produtos_teste.h"
#include "tests/registers/cadastro_teste.h"

using namespace cadastro_teste;
using namespace produtos_teste;

namespace {

// Steps one month back in "YYYYMM": "202405" gives "202404", and "202401" rolls to "202312";
// single-digit months get a leading zero.
std::string mesAnterior(const std::string& anoMes) {
    int ano = std::stoi(anoMes.substr(0, 4)), mes = std::stoi(anoMes.substr(4, 2)) - 1;
    if (mes == 0) mes = 12, --ano;
    return std::to_string(ano) + (mes < 10 ? "0" : "") + std::to_string(mes);
}

struct FoCadProdutoEstatistico : CadastroTeste {
    TDMAS dmas{inst.motor, Sessao::kAlias};
    std::unique_ptr<TFoCadProduto> fo;
    // Fixed once per fixture from today's date, so all rows of a test share one month.
    const std::string mes = AnoMesDe(HojeIso());

    // Writes an order item for client 1; Saldo is given outright and not derived from the other
    // quantities.
    void pedido(const char* sistema, int numero, int codigo, double quantidade, double cancelada, double entregue,
                double saldo) {
        gravaLinha(inst.motor, "Pdcpi.DB",
                   {{"Filial", 1}, {"Sistema", sistema}, {"Num_Pdcp", numero}, {"Cod_Clifor", 1}, {"Num_Item", 1},
                    {"Sequencia", 1}, {"Cod_Reduz", codigo}, {"Quantidade", quantidade}, {"Qt_Cancela", cancelada},
                    {"Qt_Entrege", entregue}, {"Saldo", saldo}});
    }
    // Writes a stock balance always for product 5; an empty tamanho means the product without
    // size.
    void saldo(const std::string& anoMes, int deposito, double fisico, const std::string& tamanho = "") {
        gravaLinha(inst.motor, "Sldpr.DB",
                   {{"Filial", 1}, {"Ano_Mes", anoMes}, {"Cod_Reduz", 5}, {"Tamanho", tamanho},
                    {"Cod_Deposi", deposito}, {"Fisico", fisico}});
    }
};

// Expected figures for PORCA: physical 7+3+1 = 11, orders 5+8 = 13 (the delivered one, the system
// "1" order and product 6's are left out), then the product's own cost, minimum, reorder point and
// entry price.
TEST_F(FoCadProdutoEstatistico, AbrirOPainelMostraOsNumerosDoProdutoEGravaOFisico) {
    produto(inst.motor, 5, "PORCA",
            {{"ULTIMOCUST", 12.5}, {"QTD_MIN", 2.0}, {"QTD_PTOENC", 3.0}, {"PRECO_ENTR", 10.0}, {"QTD_FIS", 99.0}});
    produto(inst.motor, 6, "ARRUELA");
    pedido("0", 1, 5, 10, 1, 4, 5);   // counts 5
    pedido("0", 2, 5, 8, 0, 0, 8);    // counts 8
    pedido("0", 3, 5, 6, 0, 6, 0);    // delivered: no balance
    pedido("1", 4, 5, 50, 0, 0, 50);  // a purchase order
    pedido("0", 5, 6, 70, 0, 0, 70);  // another product
    saldo(mesAnterior(mes), 1, 7);    // carried into this month's depot 1
    saldo(mes, 2, 3);
    saldo(mes, 2, 1, "G");
    fo = std::make_unique<TFoCadProduto>(inst.sessao, dmas);
    fo->show();
    ASSERT_FALSE(fo->grdEstatistico->isVisible());
    // The list is by name, so row 1 is PORCA, code 5.
    fo->Grade->setCurrentIndex(fo->Grade->model()->index(1, 1));  // by name: ARRUELA, PORCA
    ASSERT_EQ(celula(fo->Grade, 1, 1), "5");

    fo->btnInfoAdicional->click();
    ASSERT_TRUE(fo->grdEstatistico->isVisible());
    EXPECT_EQ(titulosGrade(fo->grdEstatistico), (QStringList{"Estoque Físico", "Saldo Ped. Aberto", "Último Custo",
                                                             "Estoque Mínimo", "Ponto Encomenda", "Preço Entrada"}));
    ASSERT_EQ(fo->grdEstatistico->model()->rowCount(), 1);
    QStringList linha;
    for (int c = 0; c < 6; ++c) linha << celula(fo->grdEstatistico, 0, c).trimmed();
    EXPECT_EQ(linha, (QStringList{"11,00", "13,00", "12,50", "2,00", "3,00", "10,00"}));
    // Opening the panel writes the computed 11 over the stored QTD_FIS of 99.
    EXPECT_EQ(leLinha(inst.motor, "Estproma.DB", {1, 5}, {"QTD_FIS"}), (Campos{{"QTD_FIS", 11.0}}));

    // A double click while open shows the product clicked.
    fo->Grade->setCurrentIndex(fo->Grade->model()->index(0, 1));
    // Row 0 is ARRUELA: no stock or prices, and 70 from its single open order.
    emit fo->Grade->doubleClicked(fo->Grade->model()->index(0, 1));
    for (int c = 0; c < 6; ++c) linha[c] = celula(fo->grdEstatistico, 0, c).trimmed();
    EXPECT_EQ(linha, (QStringList{"0,00", "70,00", "0,00", "0,00", "0,00", "0,00"}));

    // A second click hides the panel again.
    fo->btnInfoAdicional->click();
    EXPECT_FALSE(fo->grdEstatistico->isVisible());
}

}  // namespace
