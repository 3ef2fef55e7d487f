/*
 * Registers the table definitions that hold one row per branch (Filial.DB, Filial2.DB, the *CFG
 * tables and LIMITCOD.DB), plus the state table ESTADO.DB, all under Pasta::Empresa.
 * registraTabelasFilial appends them to the caller's vector in a fixed order, Filial.DB first and
 * ESTADO.DB last. Each per-branch table goes through porFilial, which sets its key to the single
 * field Filial and gives it no secondary index. ESTADO.DB is pushed directly because its key is
 * the state code.
 */
#include "store/construcao.h"
#include "store/tabelas.h"

namespace catalogo {

namespace {

// One row per branch, keyed by its number.
void porFilial(std::vector<TabelaCatalogo>& destino, const char* nome, std::vector<Campo> campos) {
    // campos is taken by value and moved into tabela, so the braced list at the call site is built
    // once and not copied again. The key list is always {"Filial"} and no index list is passed, so
    // none of these tables gets a secondary order here.
    destino.push_back({Pasta::Empresa, tabela(nome, std::move(campos), {"Filial"})});
}

}  // namespace

// Appends to whatever destino already holds. It neither clears the vector nor looks for a table of
// the same name, so a second call adds every definition again. The order of the calls below is the
// order the entries end up in.
void registraTabelasFilial(std::vector<TabelaCatalogo>& destino) {
    // FATNATOPER holds the three digits that follow the first of a sales order's nature of
    // operation ("102" of 5102 and 6102).
    porFilial(destino, "Filial.DB", {
        {"Filial", I}, {"FATMODNF", SI}, {"NOME", T(60)}, {"FIL_ENDERE", T(40)}, {"FIL_NUMERO", SI},
        {"FIL_COMPLE", T(20)}, {"FIL_CIDADE", T(20)}, {"FIL_BAIRRO", T(17)}, {"FIL_ESTADO", T(2)},
        {"FIL_CEP", T(8)}, {"FIL_FONE", T(11)}, {"FIL_FAX", T(11)}, {"PERCENT_L2", F}, {"PERCENT_L3", F},
        {"PERCENT_L4", F}, {"PERCENT_L5", F}, {"PERCENT_L6", F}, {"COMIS_PVE", T(1)}, {"CGC", T(18)},
        {"INSCEST", T(16)}, {"INSCMUN", T(16)}, {"PERCL1SCDE", F}, {"PERCL2SCDE", F}, {"PERCL1SCFE", F},
        {"PERCL2SCFE", F}, {"TIPO_DUPL", T(12)}, {"FATMODDPL", SI}, {"FATMODBLOQ", SI}, {"FATQTITNF", SI},
        {"FATTAM_OBS", SI}, {"FATLIMCRED", T(1)}, {"FATDESCPRO", T(1)}, {"FATPRECOCL", T(1)},
        {"FATCODREFE", T(1)}, {"FATHISTEST", SI}, {"FATNATOPER", T(3)}, {"FATVDACUST", T(1)},
        {"FATDIASATR", T(1)}, {"FATOBSCOMP", SI}, {"MAOOBRA", T(1)}, {"USATAMANHO", T(1)},
        {"USAMETRCUB", T(1)}, {"BLOQSLDNEG", T(1)}, {"PERC_ISSQN", F}, {"USA3NOMENF", T(1)},
        {"USAPETICAO", T(1)}, {"USAOS", T(1)}, {"DIRCOBOL", T(40)}, {"INSCSCI", T(11)}, {"DIREMP1", T(30)},
        {"DIREMP2", T(30)}, {"DIREMP3", T(30)}, {"MCRE", T(10)}, {"MFAT", T(10)}, {"MEST", T(10)},
        {"MESC", T(10)}, {"MPDCP", T(10)}, {"MFOL", T(10)}, {"MCON", T(10)}, {"MPCP", T(10)},
        {"PERTRIBFRE", F}, {"MODFICHTEC", SI}, {"MODORDSERV", SI}, {"OBSERVPROD", T(1)}, {"DADOSPESSO", T(1)},
        {"TIPODESCIT", T(1)}, {"TIPOTRIBUT", T(2)}, {"DATAPROCES", DATA}, {"VELPORTSER", F}, {"UltimaNota", I},
        {"UltOrdComp", I}, {"UltOrdServ", I}, {"TDoc_Cod", I}, {"Cod_Histo", SI}, {"Reduzido", SI},
        {"Cod_CCusto", SI}, {"UltimCupom", I}, {"UltPedido", I}, {"Est_Hist", SI}, {"PortaEcf", T(5)},
        {"ModeloEcf", T(15)}, {"Fantasia1", T(30)}, {"Fantasia2", T(15)}, {"PrecoAB", F}, {"Cod_Deposi", I},
        {"Nro_Autent", I}, {"Troca_Merc", T(1)}, {"Email", T(50)}, {"Perc_MP135", F}, {"TermServ", LOGICO},
        {"Banco", T(25)}, {"Agencia", T(25)}, {"Conta", T(10)}, {"Simples", LOGICO}, {"ModeloNF", SI},
        {"FechaCaixa", LOGICO}, {"Cod_Rural", I}, {"CodMunicipio", T(7)}, {"PercIcmsSimples", F},
        {"Cod_CNAE", T(7)}, {"Logomarca", BLOB}, {"Site_HomePage", T(60)}, {"Per_Pis", F}, {"Per_Cofins", F},
        {"SerieNf", T(3)}, {"SerieNfScan", T(3)}, {"UltimoNumeroNfScan", I}, {"HabilitaNfScan", T(1)},
        {"DhEmiNfeContingencia", DATA}, {"HrEmiNfeContingencia", T(8)}, {"JustEmiNfeContingencia", T(200)},
        {"IeSubstTributaria", T(14)}, {"Crt_CodRegTributario", T(1)}, {"PERC_IRRF", F}, {"NumLotePcp", I},
        {"Perc_Inss", F}, {"UltimoMDFe", I}, {"TipoData", T(1)}, {"DataUltimaNF", DATA}
    });

    // Escricfg, Estoqcfg, CRECFG, FATURCFG and PEDIDCFG all open with Filial, CRECOB and CONTABIL.
    // Each is a separate column in its own table, and nothing here ties one table's value to
    // another's.
    porFilial(destino, "Escricfg.DB", {
        {"Filial", SI}, {"CRECOB", T(1)}, {"CONTABIL", T(1)}, {"Data", DATA}, {"TipoData", T(1)}
    });
    // UltimaNota and Perc_MP135 are also Filial.DB field names, and UltimaNota is also in
    // FATURCFG.DB. These are distinct columns of distinct tables, and this registration does not
    // keep them equal.
    porFilial(destino, "Estoqcfg.DB", {
        {"Filial", SI}, {"CRECOB", T(1)}, {"CONTABIL", T(1)}, {"Data", DATA}, {"UltimaNota", I}, {"Perc_MP135", F},
        {"TipoData", T(1)}
    });
    // Nro_Autent repeats a Filial.DB field name. Testemunha1/RG1/CPF1 and Testemunha2/RG2/CPF2 are
    // two parallel groups whose types match field by field.
    porFilial(destino, "CRECFG.DB", {
        {"Filial", SI}, {"CRECOB", T(1)}, {"CONTABIL", T(1)}, {"Taxa_Mes", F}, {"Taxa_Cobr", F}, {"Taxa_Comis", F},
        {"Taxa_CPMF", F}, {"Taxa_IOF", F}, {"Nro_Autent", I}, {"DiasSemJuro", SI}, {"HistDesc", SI},
        {"Testemunha1", T(40)}, {"RG1", T(15)}, {"CPF1", T(15)}, {"Testemunha2", T(40)}, {"RG2", T(15)},
        {"CPF2", T(15)}, {"NumRecibo", I}, {"Data", DATA}, {"TipoData", T(1)}
    });
    // MOCFOP is declared T(3) like FATNATOPER in Filial.DB. NSU has the same name and type as the
    // NSU of Notas.DB.
    porFilial(destino, "FATURCFG.DB", {
        {"Filial", SI}, {"CRECOB", T(1)}, {"CONTABIL", T(1)}, {"UltimaNota", I}, {"Data", DATA}, {"MOCFOP", T(3)},
        {"TEF", LOGICO}, {"NSU", I}, {"TipoData", T(1)}
    });
    // UltPedido repeats a Filial.DB field of the same type. UltRequisicao and UltOrcamento exist
    // only in this table.
    porFilial(destino, "PEDIDCFG.DB", {
        {"Filial", SI}, {"CRECOB", T(1)}, {"CONTABIL", T(1)}, {"UltPedido", I}, {"UltRequisicao", I},
        {"UltOrcamento", I}, {"Data", DATA}, {"TipoData", T(1)}
    });
    // Every *CFG table registered here carries Data and TipoData after its key. This table and
    // OrdemProdCFG.DB carry nothing else.
    porFilial(destino, "CONTCFG.DB", {{"Filial", SI}, {"Data", DATA}, {"TipoData", T(1)}});
    porFilial(destino, "OrdemProdCFG.DB", {{"Filial", SI}, {"Data", DATA}, {"TipoData", T(1)}});

    // Seven groups of three fields (Cod_Ini…, Cod_Fim… and UltCod_…, with the suffixes Cli, Ven,
    // For, Ban, Tra, Out and Div), all of the same type, which gives 21 fields after Filial.
    porFilial(destino, "LIMITCOD.DB", {
        {"Filial", SI}, {"Cod_IniCli", I}, {"Cod_FimCli", I}, {"UltCod_Cli", I}, {"Cod_IniVen", I},
        {"Cod_FimVen", I}, {"UltCod_Ven", I}, {"Cod_IniFor", I}, {"Cod_FimFor", I}, {"UltCod_For", I},
        {"Cod_IniBan", I}, {"Cod_FimBan", I}, {"UltCod_Ban", I}, {"Cod_IniTra", I}, {"Cod_FimTra", I},
        {"UltCod_Tra", I}, {"Cod_IniOut", I}, {"Cod_FimOut", I}, {"UltCod_Out", I}, {"Cod_IniDiv", I},
        {"Cod_FimDiv", I}, {"UltCod_Div", I}
    });

    // A second per-branch record, keyed on Filial with the same type as in Filial.DB, whose fields
    // are grouped by the prefixes SpedCTB_, SpedEFD_, RPS_ and ECF_. A branch's data is spread
    // over both tables, and this registration creates no row in either.
    porFilial(destino, "Filial2.DB", {
        {"Filial", I}, {"SpedCTB_Sign_Nome", T(60)}, {"SpedCTB_Sign_Cpf", T(11)}, {"SpedCTB_NumLivro", T(10)},
        {"SpedCTB_NatLivro", T(20)}, {"DataArqConstitutivos", DATA}, {"Nire", T(20)},
        {"Cod_municipal_servicos", T(8)}, {"SpedEFD_IndNatPessJur", T(2)}, {"SpedEFD_AtivPredom", T(1)},
        {"DddFone1", T(3)}, {"RPS_RegEspTrib", T(1)}, {"RPS_IncentivCultural", T(1)},
        {"RPS_CodTribMun", T(20)}, {"RPS_UltimoNum", I}, {"ECF_OPT_REFIS", T(1)}, {"ECF_OPT_PAES", T(1)},
        {"ECF_FORMA_TRIB", T(1)}, {"ECF_FORMA_APUR", T(1)}, {"ECF_COD_QF_PJ", T(2)}, {"ECF_TIP_ESC_PRE", T(1)},
        {"ECF_TIP_ENT", T(2)}, {"ECF_F_APUR_I", T(1)}, {"ECF_APUR_CSLL", T(1)}, {"ECF_OPT_EXT_RTT", T(1)},
        {"ECF_DIF_FCONT", T(1)}, {"ECF_IND_ALIQ_CSLL", T(1)}, {"ECF_QTE_SCP", T(3)}, {"ECF_ADM_FUN_CLU", T(1)},
        {"ECF_PART_CONS", T(1)}, {"ECF_OP_EXT", T(1)}, {"ECF_OP_VINC", T(1)}, {"ECF_PJ_ENQUAD", T(1)},
        {"ECF_PART_EXT", T(1)}, {"ECF_ATIV_RURAL", T(1)}, {"ECF_LUC_EXP", T(1)}, {"ECF_RED_ISEN", T(1)},
        {"ECF_FIN", T(1)}, {"ECF_DOA_ELEIT", T(1)}, {"ECF_PART_COLIG", T(1)}, {"ECF_VEND_EXP", T(1)},
        {"ECF_REC_EXT", T(1)}, {"ECF_ATIV_EXT", T(1)}, {"ECF_COM_EXP", T(1)}, {"ECF_PGTO_EXT", T(1)},
        {"ECF_ECOM_TI", T(1)}, {"ECF_ROY_REC", T(1)}, {"ECF_ROY_PAG", T(1)}, {"ECF_REND_SERV", T(1)},
        {"ECF_PGTO_REM", T(1)}, {"ECF_INOV_TEC", T(1)}, {"ECF_CAP_INF", T(1)}, {"ECF_PJ_HAB", T(1)},
        {"ECF_POLO_AM", T(1)}, {"ECF_ZON_EXP", T(1)}, {"ECF_AREA_COM", T(1)}, {"ECF_CodNat", T(4)},
        {"ECF_IndAvalEstoque", T(1)}, {"SpedCTB_Sign_CRC", T(20)}, {"SpedCTB_Sign_UfCrc", T(2)},
        {"SpedCTB_Sign_Qual", T(3)}, {"SpedCTB_Sign_CodInsc", T(20)}, {"SpedCTB_Sign_Email", T(60)},
        {"SpedCTB_Sign_Fone", T(20)}, {"CodEnqdIpi_Imun", T(3)}, {"CodEnqdIPI_Susp", T(3)},
        {"CodEnqdIpi_Isent", T(3)}, {"AutXmlCNPJ_01", T(14)}, {"ECF_IND_REC_RECEITA", T(1)},
        {"ECF_IND_PAIS_A_PAIS", T(1)}, {"CodigoGLN", T(15)}
    });

    // Layout chosen here: the branch's state (ICMS rate) and the fiscal-region chooser both read
    // this table, so it carries the fields of both; the state code, which the branch links on,
    // is the key.
    destino.push_back({Pasta::Empresa, tabela("ESTADO.DB", {
        {"ESTADO", T(2)}, {"DESCRICAO", T(25)}, {"ICMS_SAI", F}, {"REGIAOFISC", T(1)}
    }, {"ESTADO"})});
}

}  // namespace catalogo
