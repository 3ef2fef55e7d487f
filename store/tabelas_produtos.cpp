#include "store/construcao.h"
#include "store/tabelas.h"

namespace catalogo {

namespace {

void registraMestre(std::vector<TabelaCatalogo>& destino) {
    // REFERENCIA is 20 wide: the document items carry references of 20 characters, and a
    // supplier reference (16) copied into it still fits.
    destino.push_back({Pasta::Empresa, tabela("Estproma.DB", {
        {"Filial", SI}, {"Cod_Reduz", I},
        {"Nivel1", T(2)}, {"Nivel2", T(3)}, {"Nivel3", T(4)}, {"Nivel4", T(3)}, {"Nivel5", T(6)}, {"Nivel6", T(6)},
        {"NOME1", T(45)}, {"NOME2", T(35)}, {"NOME3", T(35)},
        {"UNID_PAD", T(3)}, {"UNID_DIPI", T(3)}, {"CONVERSAO", F}, {"CLAS_FISC", T(8)}, {"PESO", F},
        {"SIT_TRIBUT", T(1)},
        {"QTD_FIS", F}, {"QTD_MIN", F}, {"QTD_PTOENC", F}, {"QTD_ENC", F}, {"QTD_PED", F},
        {"QTD_EMP1", F}, {"QTD_EMP2", F}, {"QTD_EMB", F},
        {"PER_IPI_E", F}, {"RED_IPI_E", F}, {"PER_ICM_E", F}, {"RED_ICM_E", F},
        {"DATA_ORDC", DATA}, {"DATA_ENTR", DATA}, {"QTD_ENTR", F}, {"PRECO_ENTR", F}, {"ULTIMOCUST", F},
        {"COMPRADOR", T(6)},
        {"PER_IPI_S", F}, {"RED_IPI_S", F}, {"PER_ICM_S", F}, {"RED_ICM_S", F},
        {"QTD_VEND", F}, {"PRECO_VEND", F}, {"DATA_VEND", DATA}, {"DATA_PED", DATA},
        {"DATA_L1", DATA}, {"DATA_L2", DATA}, {"DATA_L3", DATA}, {"DATA_L4", DATA}, {"DATA_L5", DATA},
        {"DATA_L6", DATA},
        {"LISTA1", F}, {"LISTA2", F}, {"LISTA3", F}, {"LISTA4", F}, {"LISTA5", F}, {"LISTA6", F},
        {"PER_COMIS1", F}, {"PER_COMIS2", F}, {"PER_COMIS3", F}, {"PER_COMIS4", F}, {"PER_COMIS5", F},
        {"PER_COMIS6", F},
        {"GRADE", T(1)}, {"PRECO_S_PC", T(1)}, {"SITUACAO", T(1)}, {"SUBST_TRIB", T(1)}, {"GRAU", T(1)},
        {"TRANSF_ICM", F}, {"PESOBRUTO", F}, {"VALORDIPI", F}, {"TIPO", T(1)},
        {"LOCALIZA", T(20)}, {"MARCA", T(20)}, {"CONTRCOMOD", T(12)}, {"OBSERV1", T(65)}, {"OBSERV2", T(65)},
        {"LISTAPRECO", T(1)},
        {"Cod_For1", I}, {"Cod_For2", I}, {"Cod_For3", I}, {"Cod_For4", I}, {"Cod_For5", I}, {"Cod_For6", I},
        {"Cod_Ult_Fo", I}, {"Cod_Ult_Cl", I}, {"Nr_Ult_Nf", I},
        {"Multiplicador", F}, {"CT", F}, {"Classe", T(2)}, {"Cod_Onu", T(4)}, {"Comprimento", F},
        {"Producao", T(1)}, {"DataLote", DATA}, {"Lote", T(10)},
        {"DATA_L7", DATA}, {"DATA_L8", DATA}, {"DATA_L9", DATA}, {"DATA_L10", DATA},
        {"LISTA7", F}, {"LISTA8", F}, {"LISTA9", F}, {"LISTA10", F},
        {"PER_COMIS7", F}, {"PER_COMIS8", F}, {"PER_COMIS9", F}, {"PER_COMIS10", F},
        {"Proporcao", T(8)}, {"RefFornec", T(16)}, {"Densidade", F}, {"Origem", T(1)}, {"Margem", F},
        {"DIN", T(5)}, {"Formula", T(10)}, {"CustoIntermediario", F}, {"TempoOperacao", F}, {"CodCT", SI},
        {"REFERENCIA", T(20)}, {"CustoMedio", F}, {"Largura", F}, {"Pr_cus_zun", T(13)},
        {"RegistroMS", T(13)}, {"CodigoDCB", T(5)}, {"ProdutoControlado", LOGICO}, {"Unid_Consumo", T(3)},
        {"Qtd_Conv", F}, {"CodServico", T(4)}, {"Validade", I}, {"TipoValidade", T(1)},
        {"TipoComplementoNfe", I}, {"DataCadastro", DATA}, {"Codigo_Markup", I},
        {"ClasseDeRisco", T(6)}, {"GrupoEmbalagem", T(6)}, {"Cod_Ferramenta", SI},
        {"PercPis", F}, {"PercCofins", F}, {"CListServ", T(5)}, {"IssqnRetido", T(1)}, {"TipoItemSped", T(2)},
        {"GTIN_cEAN", T(14)}, {"PisAliqQtd", T(1)}, {"CofinsAliqQtd", T(1)}, {"Altura", F},
        {"CodOutroSistema", T(30)}, {"CodANP", T(9)}, {"PercConteudoImportado", F},
        {"CodAliqZeroPisCofins", T(10)}, {"PercCalcAproxImp", F}, {"VlrParcelaImpFCI", F},
        {"VlrMedVendaItImp", F}, {"CST_PìsCofins", T(2)}, {"CodEnquadIPI", T(3)}, {"CEST", T(7)},
        {"EnquadIpiSusp", T(3)}, {"EnquadIpiImune", T(3)}, {"CodigoContabil", I}, {"PercRedIssqn", F},
        {"CEST_Bkp", T(7)}, {"PercBasePis", F}, {"PercBaseCofins", F}, {"CodGIA", I}, {"EX_TIpi", T(2)},
        {"GTIN_cEAN_Trib", T(20)},
    }, {"Filial", "Cod_Reduz"}, {
        {"Classificacao", {"Filial", "Nivel1", "Nivel2", "Nivel3", "Nivel4", "Nivel5", "Nivel6"}},
        {"Classificacao fiscal", {"Filial", "CLAS_FISC"}},
        {"Marca do produto", {"Filial", "MARCA"}},
        {"Nivel / Alfa", {"Filial", "Nivel1", "Nivel2", "Nivel3", "Nivel4", "Nivel5", "NOME1"}},
        {"Nome", {"Filial", "NOME1"}},
        {"referencia do produto", {"Filial", "REFERENCIA"}},
        {"Ref Fornec", {"Filial", "RefFornec"}},
    })});
}

// Classification levels. Layout chosen here: the level codes as wide as the product's
// Nivel fields, descriptions of 30 (the register looks level 3 up as a 30-character text),
// key (Filial, level) for the lookups by branch and code, "Descricao" for the combos.
void registraNiveis(std::vector<TabelaCatalogo>& destino) {
    destino.push_back({Pasta::Empresa, tabela("ESTNIV1.DB", {{"Filial", SI}, {"Nivel1", T(2)}, {"DESCRIC1", T(30)}},
                                              {"Filial", "Nivel1"}, {{"Descricao", {"Filial", "DESCRIC1"}}})});
    destino.push_back({Pasta::Empresa, tabela("ESTNIV2.DB", {{"Filial", SI}, {"Nivel2", T(3)}, {"DESCRIC2", T(30)}},
                                              {"Filial", "Nivel2"}, {{"Descricao", {"Filial", "DESCRIC2"}}})});
    destino.push_back({Pasta::Empresa, tabela("ESTNIV3.DB", {{"Filial", SI}, {"Nivel3", T(4)}, {"DESCRIC3", T(30)}},
                                              {"Filial", "Nivel3"}, {{"Descricao", {"Filial", "DESCRIC3"}}})});
    destino.push_back({Pasta::Empresa, tabela("ESTNIV4.DB", {{"Filial", SI}, {"Nivel4", T(3)}, {"DESCRIC4", T(30)}},
                                              {"Filial", "Nivel4"}, {{"Descricao", {"Filial", "DESCRIC4"}}})});
    destino.push_back({Pasta::Empresa, tabela("ESTNIV5.DB", {{"Filial", SI}, {"Nivel5", T(6)}, {"DESCRIC5", T(30)}},
                                              {"Filial", "Nivel5"}, {{"Descricao", {"Filial", "DESCRIC5"}}})});
}

void registraPrecos(std::vector<TabelaCatalogo>& destino) {
    // Layout chosen here: list names of 30 characters, key (Filial, Lista).
    destino.push_back({Pasta::Empresa, tabela("NOMLISTA.DB", {
        {"Filial", SI}, {"Lista", SI}, {"Descricao", T(30)}, {"PerComisExt", F}, {"PerComisInt", F},
    }, {"Filial", "Lista"})});

    destino.push_back({Pasta::Empresa, tabela("ComissaoProduto.DB", {
        {"Filial", SI}, {"Cod_Reduz", I},
        {"Per_ComisInt1", F}, {"Per_ComisInt2", F}, {"Per_ComisInt3", F}, {"Per_ComisInt4", F},
        {"Per_ComisInt5", F}, {"Per_ComisInt6", F}, {"Per_ComisInt7", F}, {"Per_ComisInt8", F},
        {"Per_ComisInt9", F}, {"Per_ComisInt10", F},
    }, {"Filial", "Cod_Reduz"})});

    destino.push_back({Pasta::Empresa, tabela("Markup.db", {
        {"Filial", I}, {"Codigo_Markup", I}, {"Descricao", T(40)},
        {"Per_Desconto1", F}, {"Per_Desconto2", F}, {"Per_Desconto3", F}, {"Per_Desconto4", F},
        {"Per_Desconto5", F}, {"IcmsEntrada", F}, {"Ipi", F}, {"Subst_Trib", F}, {"Dif_Icms", F}, {"Pis", F},
        {"Cofins", F}, {"IcmsDebito", F}, {"Frete", F}, {"Comissoes", F}, {"MargemLucro", F},
        {"DtCadastro", DATA}, {"DtManutencao", DATA}, {"ModeloCalculo", I},
    }, {"Filial", "Codigo_Markup"})});

    // The price grid is not limited to a branch, so its two search orders start with the
    // searched text itself.
    destino.push_back({Pasta::Empresa, tabela("Precos.DB", {
        {"Filial", I}, {"Cod_Reduz", I}, {"Descricao", T(45)}, {"Marca", T(20)},
        {"PrecoCompra", F}, {"DescPer", F}, {"DescVlr", F}, {"AcrePer", F}, {"AcreVlr1", F}, {"AcreVlr2", F},
        {"PrecoCompraLiq", F},
        {"Margem1", F}, {"Margem2", F}, {"Margem3", F}, {"Margem4", F}, {"Margem5", F}, {"Margem6", F},
        {"Margem7", F},
        {"PrecoAtacado", F}, {"PrecoVarejo", F}, {"IndiceAtacado", I}, {"AcrePer2", F}, {"AcrePer3", F},
    }, {"Filial", "Cod_Reduz"}, {
        {"DescrMarca", {"Descricao", "Marca"}},
        {"MarcaDescr", {"Marca", "Descricao"}},
    })});

    // A single row of margins, so no key.
    destino.push_back({Pasta::Empresa, tabela("Margens.DB", {
        {"Margem1", F}, {"Margem2", F}, {"Margem3", F}, {"Margem4", F}, {"Margem5", F}, {"Margem6", F},
        {"Margem7", F},
    })});

    destino.push_back({Pasta::Empresa, tabela("Indices.db", {{"Codigo", I}, {"Indice", F}}, {"Codigo"})});

    // Layout chosen here: one price per client and product, following one of the product's lists;
    // "ProdutoLista" serves the update of every client price of a product's list at once.
    destino.push_back({Pasta::Empresa, tabela("PRECOCLI.DB", {
        {"FILIAL", SI}, {"COD_CLIFOR", I}, {"COD_REDUZ", I}, {"LISTA", T(2)}, {"PRECO", F},
    }, {"FILIAL", "COD_CLIFOR", "COD_REDUZ"}, {
        {"ProdutoLista", {"FILIAL", "COD_REDUZ", "LISTA"}},
    })});
}

void registraFiscais(std::vector<TabelaCatalogo>& destino) {
    destino.push_back({Pasta::Empresa, tabela("ALIQBASE.DB", {
        {"Filial", SI}, {"Cod_Reduz", I}, {"REGIAOFISC", T(2)}, {"ALIQUOTA", F}, {"BASEICMS", F},
        {"ALIQCUPOM", F}, {"COD_CARIMB", SI}, {"PercSubst", F}, {"ModBc", T(1)}, {"ModBcST", T(1)},
        {"CstICMS", T(2)}, {"Base_IsentaOutras", T(1)}, {"DiferimentoParcial", T(1)}, {"CstIcmsNFCe", T(2)},
        {"AliqPobrezaIncST", T(1)}, {"AliqPobreza", F}, {"Csosn", T(3)},
    }, {"Filial", "Cod_Reduz", "REGIAOFISC"})});

    // Key chosen here: one row per product, country and kind of operation.
    destino.push_back({Pasta::Empresa, tabela("ALIQBASE_Importacao.DB", {
        {"Filial", I}, {"Cod_Reduz", I}, {"CodPais", T(4)}, {"Operacao", T(1)}, {"PercImpImportacao", F},
    }, {"Filial", "Cod_Reduz", "CodPais", "Operacao"})});

    // Three more stamp lines than the region page shows: the search dialog lists six.
    destino.push_back({Pasta::Empresa, tabela("Carimbo.DB", {
        {"Car_Codigo", SI}, {"CAR_DESC1", T(70)}, {"CAR_DESC2", T(70)}, {"CAR_DESC3", T(70)},
        {"CAR_DESC4", T(70)}, {"CAR_DESC5", T(70)}, {"CAR_DESC6", T(70)},
    }, {"Car_Codigo"})});

    // Layout chosen here: one CEST code covers several NCMs, so both make the key; the two
    // continuation texts are as wide as the description.
    destino.push_back({Pasta::Empresa, tabela("CEST.db", {
        {"CEST", T(7)}, {"NCM", T(8)}, {"Descricao", T(200)}, {"Descr2", T(200)}, {"Descr3", T(200)},
    }, {"CEST", "NCM"})});

    destino.push_back({Pasta::Empresa, tabela("CodEnquadIPI.db", {
        {"Codigo", T(3)}, {"Tipo", T(10)}, {"Descricao", MEMO}, {"DescricaoReduzida", T(200)},
    }, {"Codigo"})});

    destino.push_back({Pasta::Empresa, tabela("CodListaServicos.DB", {
        {"CListServ", T(5)}, {"Descricao", T(255)},
    }, {"CListServ"})});

    destino.push_back({Pasta::Empresa, tabela("CST_Origem.DB", {{"Origem", T(1)}, {"Descricao", T(65)}}, {"Origem"})});

    // Key chosen here: one FCI per product and date.
    destino.push_back({Pasta::Empresa, tabela("estproma_FCI.DB", {
        {"Filial", I}, {"Cod_Reduz", I}, {"PercConteudoImportado", F}, {"PrecoUnit", F}, {"DataFCI", DATA},
        {"NumeroProt", T(60)}, {"NumeroFCI", T(60)},
    }, {"Filial", "Cod_Reduz", "DataFCI"})});

    destino.push_back({Pasta::Empresa, tabela("EstProma_TipoProduto.DB", {
        {"CodTipoProduto", T(2)}, {"Descricao", T(40)}, {"ContaCtb", I},
    }, {"CodTipoProduto"})});

    destino.push_back({Pasta::Empresa, tabela("EstpromaANP.DB", {{"Codigo", T(9)}, {"Descrica", T(200)}}, {"Codigo"})});

    // Layout chosen here: the NCM as wide as the product's CLAS_FISC, which receives it.
    destino.push_back({Pasta::Empresa, tabela("EstpromaNCM.DB", {{"NCM", T(8)}, {"Descricao", T(255)}}, {"NCM"})});

    // Key chosen here: a table code belongs to one tax situation.
    destino.push_back({Pasta::Empresa, tabela("EstpromaSitTribPisCofins.DB", {
        {"Cst", T(2)}, {"Codigo", T(10)}, {"Descricao", T(200)}, {"DataIniVal", DATA}, {"DataFimVal", DATA},
    }, {"Cst", "Codigo"})});

    destino.push_back({Pasta::Empresa, tabela("GiaB_CodigosSped.DB", {
        {"Codigo", AUTOINC}, {"Tipo", T(1)}, {"CodigoGia", T(10)}, {"Descricao", T(50)}, {"CodSped", T(20)},
    }, {"Codigo"})});

    // One row per product and day.
    destino.push_back({Pasta::Empresa, tabela("Sped_AlteraProduto.DB", {
        {"Filial", I}, {"Cod_Reduz", I}, {"DataAlteracao", DATA}, {"Descricao", T(120)},
    }, {"Filial", "Cod_Reduz", "DataAlteracao"})});

    // Layout chosen here: the codes as wide as the product fields CodCT and Cod_Ferramenta.
    destino.push_back({Pasta::Empresa, tabela("CTDubla.db", {{"Codigo", SI}, {"Nome", T(30)}}, {"Codigo"})});
    destino.push_back({Pasta::Empresa, tabela("Ferramentas.DB", {{"Codigo", SI}, {"Descricao", T(40)}}, {"Codigo"})});
}

void registraTamanhosEObservacoes(std::vector<TabelaCatalogo>& destino) {
    destino.push_back({Pasta::Empresa, tabela("Tamanho.DB", {
        {"Filial", SI}, {"Cod_Reduz", I}, {"TAMANHO", T(4)},
        {"LISTA1", F}, {"LISTA2", F}, {"LISTA3", F}, {"LISTA4", F}, {"LISTA5", F}, {"LISTA6", F},
        {"ParesTalao", I}, {"GTIN_CodEAN", T(14)}, {"QuantPorTalao", F}, {"Grupo", T(2)}, {"Peso_Liq", F},
    }, {"Filial", "Cod_Reduz", "TAMANHO"})});

    // Layout chosen here: the size as wide as a product's size, its description free up to 20.
    destino.push_back({Pasta::Empresa, tabela("Tamanhos.DB", {
        {"Codigo", I}, {"Tamanho", T(4)}, {"Descricao", T(20)},
    }, {"Codigo"})});

    destino.push_back({Pasta::Empresa, tabela("ObseProd.db", {
        {"Filial", I}, {"Cod_Reduz", I}, {"Sequencia", SI}, {"Observacao", T(70)},
    }, {"Filial", "Cod_Reduz", "Sequencia"})});

    // Layout chosen here: one row per product, supplier notes of 60 characters.
    destino.push_back({Pasta::Empresa, tabela("ObsFornProd.DB", {
        {"Filial", SI}, {"Cod_Reduz", I},
        {"ObsForn1", T(60)}, {"ObsForn2", T(60)}, {"ObsForn3", T(60)}, {"ObsForn4", T(60)}, {"ObsForn5", T(60)},
        {"ObsForn6", T(60)},
    }, {"Filial", "Cod_Reduz"})});
}

}  // namespace

void registraTabelasProdutos(std::vector<TabelaCatalogo>& destino) {
    registraMestre(destino);
    registraNiveis(destino);
    registraPrecos(destino);
    registraFiscais(destino);
    registraTamanhosEObservacoes(destino);
}

}  // namespace catalogo
