#include "store/construcao.h"
#include "store/tabelas.h"

namespace catalogo {

namespace {

// The invoice key that items, their extension rows and the withdrawal of service orders share.
const std::vector<std::string> kChaveNota{"Filial", "Num_Nota", "Tipo_Nota", "Cod_Clifor", "DT_ENTRADA"};
const std::vector<std::string> kChaveItemNota{"Filial", "Num_Nota", "Tipo_Nota", "Cod_Clifor", "DT_ENTRADA", "Num_Item"};

void notas(std::vector<TabelaCatalogo>& destino) {
    destino.push_back({Pasta::Empresa, tabela("Notas.DB", {
        {"Filial", SI}, {"Num_Nota", I}, {"Tipo_Nota", SI}, {"Cod_Clifor", I}, {"DT_ENTRADA", DATA},
        {"Nat_Oper", SI}, {"Est_Hist", SI}, {"Ctb_Hist", SI}, {"Nota_Final", I}, {"Cod_Vend1", I},
        {"Cod_Vend2", I}, {"Cod_Vende2", I}, {"Tr_Codigo", I}, {"Cod_Banco", I}, {"NotaCupom", I},
        {"Sistema", T(1)}, {"DT_LANCAM", DATA}, {"DT_EMISSAO", DATA}, {"VLR_NOTA", F}, {"VLR_DESCON", F},
        {"VLR_ICMS", F}, {"VLR_IPI", F}, {"VLR_OUTICM", F}, {"VLR_OUTIPI", F}, {"VLR_CREIPI", F},
        {"BT_ICMS", F}, {"BI_ICMS", F}, {"BO_ICMS", F}, {"BT_IPI", F}, {"BI_IPI", F}, {"BO_IPI", F},
        {"VLR_DOLAR", F}, {"FRETE_NO", F}, {"FRETE_CO", F}, {"ICMS_FRETE", F}, {"COMPLNATOP", T(1)},
        {"PERC_ICMS", F}, {"SERIE", T(3)}, {"ESTADO", T(2)}, {"PERC_BONIF", F}, {"VLR_BONIFI", F},
        {"FRT_CIFFOB", SI}, {"QT_VOLUME", F}, {"ESPEC_VOLU", T(15)}, {"MARCA", T(10)}, {"NUMER_VOLU", T(15)},
        {"PESO_BRUT", F}, {"PESO_LIQUI", F}, {"BT_ISSQN", F}, {"PERC_ISSQN", F}, {"VLR_ISSQN", F},
        {"OBSERVACAO", T(50)}, {"DESPES_TRI", F}, {"DESPES_ISE", F}, {"BT_SUBSTIT", F}, {"VLR_ICMSUB", F},
        {"VLR_FRURAL", F}, {"VLR_INSS", F}, {"VLR_IRRF", F}, {"Cod_Contab", I}, {"Prazo", T(20)},
        {"Desc_Venc", F}, {"OC_DOCLIE", T(50)}, {"Desp_Financ", F}, {"Vct_codigo", I}, {"Comis1_dupli", F},
        {"Dt_entrDupli", DATA}, {"Vlr_entrDupli", F}, {"TDoc_Cod", I}, {"Dias_descDupli", SI},
        {"Transf_icms", F}, {"TIPO_EDI", T(1)}, {"PercReduBaseIcms", F}, {"IpiSuspenso", LOGICO},
        {"Hora_Emissao", T(5)}, {"RetornoCanhoto", LOGICO}, {"Emissao_AE", LOGICO}, {"CPF", T(11)},
        {"Resiscomex", T(12)}, {"Cod_moeda", T(3)}, {"Despsiscom", T(11)}, {"AnoEnt", SI}, {"VLR_MP135", F},
        {"Loja", SI}, {"Anulada", LOGICO}, {"Emitente", T(1)}, {"VlrNotaDolar", F}, {"Insc_Est", T(16)},
        {"Vlr_Seguro", F}, {"Sintegra", LOGICO}, {"Vlr_Vale", F}, {"Vlr_Pis", F}, {"Vlr_Cofins", F},
        {"Vlr_ContSocial", F}, {"Bi_SGaucho", F}, {"NSU", I}, {"APrazo", LOGICO}, {"StatusCup", T(5)},
        {"PercIcmsSimples", F}, {"ValorIcmsSimples", F}, {"Placa", T(7)}, {"UfPlaca", T(2)},
        {"Situacao", T(1)}, {"Sequencial", DATAHORA}, {"ChaveAcesso", T(44)}, {"Protocolo", T(20)},
        {"PercPis", F}, {"PercCofins", F}, {"Vlr_TotProd", F}, {"FormaPagto", I}, {"Desp_Aduaneira", F},
        {"Vlr_ImpImport", F},
    }, kChaveNota)});

    // After month, product, size and depot, "AnoMes" orders by entry date, so that a product's
    // movements of a month come in date order for the stock card and the average-cost walk.
    destino.push_back({Pasta::Empresa, tabela("Notai.DB", {
        {"Filial", SI}, {"Num_Nota", I}, {"Tipo_Nota", SI}, {"Cod_Clifor", I}, {"DT_ENTRADA", DATA},
        {"Num_Item", SI}, {"Parametro", SI}, {"Cod_Reduz", I}, {"Cod_Deposi", I}, {"Ord_Compra", I},
        {"It_OrdComp", SI}, {"Cod_Contab", I}, {"Car_Codigo", SI}, {"ConsCodigo", I}, {"ConsPedido", I},
        {"ConsItem", SI}, {"Nota_Saida", I}, {"ANO_MES", T(6)}, {"DESCR_PROD", T(45)}, {"TAMANHO", T(4)},
        {"QUANTIDADE", F}, {"PRECO_UNIT", F}, {"BT_ICMS", F}, {"BI_ICMS", F}, {"BO_ICMS", F}, {"BT_IPI", F},
        {"BI_IPI", F}, {"BO_IPI", F}, {"VLR_CUSTO", F}, {"VLR_MEDIO", F}, {"CTB_MEDIO", F}, {"VLR_ICMS", F},
        {"VLR_IPI", F}, {"VLR_CREIPI", F}, {"VLR_DOLAR", F}, {"FRETE_NO", F}, {"FRETE_CO", F},
        {"ICMS_FRETE", F}, {"VLR_DESCIT", F}, {"DESCIT_PV", T(1)}, {"COD_CCUSTO", T(10)}, {"DT_LANCAM", DATA},
        {"SIT_TRIBUT", T(3)}, {"COD_VENDA", T(1)}, {"CUSTO_INF", F}, {"ALIQ_ICMS", F}, {"COMPRIMENT", F},
        {"LARGURA", F}, {"ALTURA", F}, {"ORDCOMPCLI", T(10)}, {"VLR_COMISS", F}, {"ULTIMOCUST", F},
        {"PRECO_VENDA", F}, {"Vlr_inss", F}, {"Vlr_irrf", F}, {"Bt_Substit", F}, {"Vlr_IcmSub", F},
        {"CalcIcmIpi", T(1)}, {"Cod_Vend1", I}, {"Cod_vend2", I}, {"Per_Comis1", F}, {"Per_Comis2", F},
        {"TipoPreco", T(1)}, {"Lista3", F}, {"Unid_Pad", T(3)}, {"QTD_PECAS", F}, {"UnidPreco", T(3)},
        {"COD_EMBAL", SI}, {"QT_VOLUMES", F}, {"FORMULA", T(10)}, {"LISTA2", F}, {"DIFICMS", F},
        {"Quantidade2", F}, {"VLR_REMESSA", F}, {"VlrComis2", F}, {"AliquotaIPI", F}, {"Nat_Oper", SI},
        {"ComplNatOp", T(1)}, {"NumOS", I}, {"ItemOS", SI}, {"Vlr_Mp135", F}, {"Dt_Validade", DATA},
        {"Lote", T(20)}, {"Bi_SGaucho", F}, {"Descr_Pro2", T(45)}, {"Cod_Deposi2", I}, {"Vlr_Pis", F},
        {"Vlr_Cofins", F}, {"Data_Ent", DATA}, {"Desp_Aduaneira", F}, {"Vlr_ImpImport", F},
        {"Vlr_BaseImpImport", F},
    }, kChaveItemNota, {
        {"AnoMes", {"Filial", "ANO_MES", "Cod_Reduz", "TAMANHO", "Cod_Deposi", "DT_ENTRADA"}},
        {"Reduzido", {"Filial", "Cod_Reduz", "DT_ENTRADA"}},
    })});

    destino.push_back({Pasta::Empresa, tabela("NOTAI3.DB", {
        {"Filial", SI}, {"Num_Nota", I}, {"Tipo_Nota", SI}, {"Cod_Clifor", I}, {"DT_ENTRADA", DATA},
        {"Num_Item", SI}, {"SitTribut_Ipi", T(3)}, {"SitTribut_Pis", T(3)}, {"SitTribut_Cofins", T(3)},
        {"Bt_Icms_Despesas", F}, {"Bi_Icms_Despesas", F}, {"Bo_Icms_Despesas", F}, {"Vlr_Frete", F},
        {"Vlr_Outras_Despesas", F}, {"Vlr_Seguro", F}, {"Vlr_Icms_Despesas", F}, {"SitTribut_ISSQN", T(3)},
        {"Ncm", T(10)}, {"ModBC_Icms", T(1)}, {"ModBC_IcmsST", T(1)}, {"PercRedBaseCalcICMS", F},
        {"PercRedBaseCalcICMS_ST", F}, {"CSOSN", T(4)}, {"CSOSN_pCredSN", F}, {"CSOSN_vCredSN", F},
        {"VlrBaseIcmsST_RetAnt", F}, {"VlrIcmsST_RetAnt", F}, {"PercPis", F}, {"PercCofins", F},
        {"CListServ", T(5)}, {"CSitTribIssqn", T(1)}, {"VlrIssqn", F}, {"BaseIssqn", F}, {"PercIssqn", F},
        {"IssqnRetido", T(1)}, {"VlrIssqnRetido", F}, {"VlrBaseISSQNRetido", F}, {"IndTotal", T(1)},
        {"GTIN_cEAN", T(14)}, {"PICMSST", F}, {"VlrBasePis", F}, {"VlrBaseCofins", F}, {"PisAliqQtd", T(1)},
        {"CofinsAliqQtd", T(1)}, {"NaoAtualizaSaldos", T(1)}, {"Vlr_Cred_IcmsST", F}, {"NumeroFCI", T(60)},
        {"VTotTrib_aproxNFe", F},
    }, kChaveItemNota)});
}

void duplicatas(std::vector<TabelaCatalogo>& destino) {
    destino.push_back({Pasta::Empresa, tabela("Duplicat.DB", {
        {"Filial", SI}, {"SISTEMA", T(1)}, {"Cod_Clifor", I}, {"DUPLICATA", T(10)}, {"DATA_ENT", DATA},
        {"Nota", I}, {"TDoc_Cod", I}, {"Cod_Banco", I}, {"Cod_Histo", SI}, {"Cod_Moeda", SI}, {"Cod_Vend1", I},
        {"Cod_Vend2", I}, {"Reduzido", SI}, {"Contr_Redu", SI}, {"Cod_CCusto", SI}, {"Instr_Banc", SI},
        {"PEDIDO", T(10)}, {"VALOR", F}, {"VALOR_ICMS", F}, {"VALOR_IPI", F}, {"VALOR_MERC", F},
        {"VALOR_NOTA", F}, {"PER_DESC", F}, {"DESCATEVCT", SI}, {"DATA_EMI", DATA}, {"DATA_VEN", DATA},
        {"Data_VcOri", DATA}, {"TIPO_VCTO", T(1)}, {"COMISS1", F}, {"VLRCOMISS1", F}, {"COMISS2", F},
        {"VLRCOMISS2", F}, {"OBS1", T(50)}, {"OBS2", T(50)}, {"NUM_REGIST", T(20)}, {"DTA_REMESS", DATA},
        {"PERC_JURO", F}, {"DEVE_JURO", T(1)}, {"DPL_JURCOB", F}, {"PROTEST_DD", SI}, {"Nome", T(40)},
        {"Contrato", T(8)}, {"Contratant", I}, {"Vlr_Desag", F}, {"Vlr_AdVal", F}, {"Taxa_Cobr", F},
        {"Vlr_IOF", F}, {"Vlr_CPMF", F}, {"Dias_Prorr", F}, {"COD_CONTAB", SI}, {"Vlr_Inss", F}, {"Saldo", F},
        {"Dias", F}, {"Vlr_Frete", F}, {"Banco_Favorecido", I}, {"Tipo_Cobranca", T(1)},
        {"Ag_Favorecido", T(5)}, {"Conta_Favorecido", T(10)}, {"Cod_Barras", T(50)}, {"UsoDoBanco", T(20)},
        {"NossoNumero_Favorecido", T(20)}, {"Usuario", T(60)}, {"Seq_Cartas", SI}, {"TipoMovimento", T(1)},
        {"RegSpc", LOGICO}, {"EmitiuDuplicata", LOGICO}, {"EmitiuBoleto", LOGICO}, {"Vlr_MP135", F},
        {"NumRegSpc", T(10)},
    }, {"Filial", "SISTEMA", "Cod_Clifor", "DUPLICATA", "DATA_ENT"}, {
        {"NotaCliente", {"Filial", "SISTEMA", "Cod_Clifor", "Nota"}},
    })});

    // Every field is part of the key: one row per stored instalment, found by due date.
    destino.push_back({Pasta::Empresa, tabela("DUPLICA2.DB", {
        {"Filial", SI}, {"Sistema", T(1)}, {"Data_Ven", DATA}, {"Duplicata", T(10)}, {"Cod_Clifor", I},
        {"Data_Ent", DATA},
    }, {"Filial", "Sistema", "Data_Ven", "Duplicata", "Cod_Clifor", "Data_Ent"})});

    // Layout chosen here: payments of a receivable, keyed by the receivable's key, the payment
    // date and a sequence, so that a receivable's payments come in date order (its last one is
    // the latest) and two payments on the same day can both be kept. Types follow "Duplicat.DB".
    destino.push_back({Pasta::Empresa, tabela("BAIXADPL.DB", {
        {"Filial", SI}, {"SISTEMA", T(1)}, {"Cod_Clifor", I}, {"DUPLICATA", T(10)}, {"DATA_ENT", DATA},
        {"DATA_PAG", DATA}, {"Sequencia", SI}, {"VALOR", F},
    }, {"Filial", "SISTEMA", "Cod_Clifor", "DUPLICATA", "DATA_ENT", "DATA_PAG", "Sequencia"})});
}

// Registers of the back-office system that the instalment dialog shows by name. Layouts chosen
// here: the code field keeps the name and type of the receivable field that refers to it, plus
// the name that the dialog shows; only banks are kept per branch, as they are listed per branch.
// A secondary index on the name serves the lists ordered by name.
void cadastrosFinanceiros(std::vector<TabelaCatalogo>& destino) {
    destino.push_back({Pasta::Empresa, tabela("TIPOD_CC.DB", {
        {"TDoc_Cod", I}, {"TDOC_NOME", T(30)},
    }, {"TDoc_Cod"})});

    destino.push_back({Pasta::Empresa, tabela("Banco.DB", {
        {"Filial", SI}, {"Cod_Banco", I}, {"NOME", T(40)},
    }, {"Filial", "Cod_Banco"})});

    destino.push_back({Pasta::Empresa, tabela("HistCC.DB", {
        {"Cod_Histo", SI}, {"DESC_HISTO", T(40)},
    }, {"Cod_Histo"}, {{"Desc_Histo", {"DESC_HISTO"}}})});

    destino.push_back({Pasta::Empresa, tabela("Plnctafc.DB", {
        {"Reduzido", SI}, {"DESCRICAO", T(40)},
    }, {"Reduzido"}, {{"Descricao", {"DESCRICAO"}}})});

    destino.push_back({Pasta::Empresa, tabela("CustoCC.DB", {
        {"Cod_CCusto", SI}, {"NOME_CC", T(40)},
    }, {"Cod_CCusto"}, {{"Nome_CC", {"NOME_CC"}}})});

    // Layout chosen here: natures of operation as invoices refer to them, by code and complement
    // (the types of `Nat_Oper` and `COMPLNATOP` of "Notas.DB"), with the description that the
    // search lists.
    destino.push_back({Pasta::Empresa, tabela("Natuoper.DB", {
        {"Cod_NatOpe", SI}, {"COMPLNATOP", T(1)}, {"DESC_NATOP", T(60)},
    }, {"Cod_NatOpe", "COMPLNATOP"})});
}

// The order tables are the back-office system's. Layout chosen here: the fields this program
// writes or reads; an item is keyed by its order and its number and sequence. Text sizes: one
// letter for system and situation, three for the order type ("VAL", "ORC") and the unit, five for
// "hh:mm", the contact name's 20 for the salesperson, and descriptions wide enough for what a
// quote item carries (two lines of 60).
void pedidos(std::vector<TabelaCatalogo>& destino) {
    destino.push_back({Pasta::Empresa, tabela("Pdcps.DB", {
        {"Filial", I}, {"Sistema", T(1)}, {"Num_Pdcp", I}, {"Cod_Clifor", I}, {"Tipo", T(3)},
        {"Dt_Emissao", DATA}, {"Dt_Lancam", DATA}, {"Dt_IniEnt", DATA}, {"Dt_FimEnt", DATA},
        {"HoraEmissao", T(5)}, {"Situacao", T(1)}, {"Est_Hist", I}, {"Nat_Oper", I}, {"Vendedor", T(20)},
        {"Cod_Vend1", I}, {"Comis1", MOEDA}, {"Desp_Financ", MOEDA}, {"Vlr_Pdcp", MOEDA}, {"Vct_Codigo", I},
        {"Prz_Venc1", I}, {"Prz_Venc2", I}, {"Prz_Venc3", I}, {"Prz_Venc4", I}, {"Prz_Venc5", I},
        {"Prz_Venc6", I}, {"Prz_Venc7", I}, {"Prz_Venc8", I}, {"Prz_Venc9", I}, {"Prz_Ven10", I},
        {"Tr_Codigo", I}, {"Obser1", T(50)},
    }, {"Filial", "Sistema", "Num_Pdcp", "Cod_Clifor"})});

    // After the product, "Reduzido/Pedido/Clifor" orders by order and partner, as its name says.
    destino.push_back({Pasta::Empresa, tabela("Pdcpi.DB", {
        {"Filial", I}, {"Sistema", T(1)}, {"Num_Pdcp", I}, {"Cod_Clifor", I}, {"Num_Item", I},
        {"Sequencia", I}, {"Cod_Reduz", I}, {"Descr_Prod", T(60)}, {"Descr_Pro2", T(60)}, {"Unid_Pad", T(3)},
        {"Cod_Deposi", I}, {"Quantidade", MOEDA}, {"Qt_Entrege", F}, {"Qt_Cancela", F}, {"Saldo", MOEDA},
        {"Preco_Unit", MOEDA}, {"Dt_Lancam", DATA}, {"Dt_EntIni", DATA}, {"Dt_EntItem", DATA},
        {"Dt_EntPrev", DATA}, {"NotaFiscal", I},
    }, {"Filial", "Sistema", "Num_Pdcp", "Cod_Clifor", "Num_Item", "Sequencia"}, {
        {"Reduzido/Pedido/Clifor", {"Filial", "Sistema", "Cod_Reduz", "Num_Pdcp", "Cod_Clifor"}},
    })});
}

}  // namespace

void registraTabelasMovimento(std::vector<TabelaCatalogo>& destino) {
    notas(destino);
    duplicatas(destino);
    cadastrosFinanceiros(destino);
    pedidos(destino);
}

}  // namespace catalogo
