// The client and supplier register and the registers it refers to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/motor.h"
#include "engine/tabela.h"
#include "store/catalogo.h"
#include "tests/engine/pasta_temporaria.h"
#include "verifica_catalogo.h"

using namespace motor;

namespace {

// Checks the client and supplier register of a fresh company folder. It checks which tables exist,
// with their keys, indexes and field counts. It checks where key and widely read fields sit, with
// their types and widths. It checks that the name index orders partners alphabetically without
// cutting long names. The fixture supplies motor, pasta and banco; the first two cases only read
// definitions, while the last writes rows through Tabela and walks them back in index order.
struct CatalogoClifor : TestePastaEmpresa {};

TEST_F(CatalogoClifor, TabelasDeClientesEFornecedores) {
    confereTabelas(banco, {
        {"CLIFOR.DB", {"Filial", "Cod_Clifor"}, {"Nome do Cliente/Fornecedo"}, 117},
        {"CLIFOR2.DB", {"Filial", "Cod_Clifor"}, {}, 88},
        {"Conceito.DB", {"Cod_Conc"}, {}, 2},
        {"Vendedor.DB", {"Filial", "Cod_Vende"}, {}, 6},
        {"PAISES.DB", {"CODIGO"}, {"ID_NOME"}, 3},
        {"Contas.DB", {"Cod_Reduz"}, {}, 2},
    });
}

// Position, type and size of fields that mark the order of a long table or that forms, reports
// and the search dialog read.
TEST_F(CatalogoClifor, CamposNaOrdemETipoDados) {
    // Each entry gives the table, the position counting from 0, the name, the type and the width,
    // with 0 given as the width of every non-text field listed.
    confereCampos(banco, {
        {"CLIFOR.DB", 0, "Filial", TipoCampo::SmallInt, 0},
        {"CLIFOR.DB", 1, "Cod_Clifor", TipoCampo::Inteiro, 0},
        {"CLIFOR.DB", 3, "NOME", TipoCampo::Texto, 100},
        {"CLIFOR.DB", 23, "NUMERO", TipoCampo::Inteiro, 0},
        {"CLIFOR.DB", 28, "CGC", TipoCampo::Texto, 14},
        {"CLIFOR.DB", 46, "Cod_Vend1", TipoCampo::Inteiro, 0},
        {"CLIFOR.DB", 50, "Cod_Conc", TipoCampo::SmallInt, 0},
        {"CLIFOR.DB", 59, "E_Mail", TipoCampo::Texto, 255},
        {"CLIFOR.DB", 68, "Ativo", TipoCampo::Logico, 0},
        {"CLIFOR.DB", 78, "Contrato", TipoCampo::Inteiro, 0},
        {"CLIFOR.DB", 79, "TipoContrato", TipoCampo::Texto, 20},
        {"CLIFOR.DB", 116, "TAXAMINADIT_MES", TipoCampo::Real, 0},
        {"CLIFOR2.DB", 5, "LOCALTRAB", TipoCampo::Texto, 35},
        {"CLIFOR2.DB", 77, "ExceDocs", TipoCampo::Memo, 0},
        {"CLIFOR2.DB", 87, "GuardarNumRegCnab", TipoCampo::Texto, 1},
        {"Vendedor.DB", 0, "COMISSAO", TipoCampo::Real, 0},
        {"Vendedor.DB", 3, "NOME_VENDE", TipoCampo::Texto, 35},
        {"PAISES.DB", 1, "NOME", TipoCampo::Texto, 60},
        {"Conceito.DB", 0, "Cod_Conc", TipoCampo::SmallInt, 0},
    });
}

// The client list of the quote editor switches to the name index; a name of 100 characters is
// kept whole.
TEST_F(CatalogoClifor, IndiceDeNomeOrdenaParceiros) {
    // 8 + 92 = 100 characters, the full width of NOME, and it starts with Z so it must sort last.
    const std::string longo = "ZULEICA " + std::string(92, 'X');
    Tabela clifor(motor, pasta.path(), "CLIFOR.DB");
    clifor.abre();
    int codigo = 0;
    // Inserted out of alphabetical order with codes 1, 2, 3 in insertion order, so the order read
    // back can only come from the name index.
    for (const std::string& nome : {longo, std::string("ANTONIO"), std::string("MARIA")}) {
        clifor.insere();
        clifor.campo("Filial") = Valor(1);
        clifor.campo("Cod_Clifor") = Valor(++codigo);
        clifor.campo("NOME") = Valor(nome);
        clifor.grava();
    }
    // The index is switched after the inserts on the table already open, and the walk from
    // primeiro() must then follow it.
    clifor.defineIndice("Nome do Cliente/Fornecedo");
    std::vector<std::string> ordem;
    for (clifor.primeiro(); !clifor.eof(); clifor.proximo()) ordem.push_back(clifor.campo("NOME").comoTexto());
    EXPECT_EQ(ordem, (std::vector<std::string>{"ANTONIO", "MARIA", longo}));
    // The long name must come back with all 100 characters, not cut by the field or the index.
    EXPECT_EQ(ordem.back().size(), 100u);
}

}  // namespace
