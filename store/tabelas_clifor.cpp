/*
 * Declares the company-folder tables of clients, suppliers and their registers, appending them to
 * the catalogue in a fixed order. CLIFOR.DB and CLIFOR2.DB share the key Filial plus Cod_Clifor,
 * so a partner on a branch has at most one row in each. Some CLIFOR.DB fields match the keys of
 * the other tables in type and width: Cod_Conc matches Conceito.DB and Cod_Pais, four characters,
 * matches PAISES.DB. Nothing here makes a row in one table require a row in another.
 */
#include "store/construcao.h"
#include "store/tabelas.h"

namespace catalogo {

// Every table goes to Pasta::Empresa, so each company folder gets its own copy. The push_back
// order is this group's order in the catalogue.
void registraTabelasClifor(std::vector<TabelaCatalogo>& destino) {
    // The key Filial plus Cod_Clifor makes a code unique only within a branch. The index, named
    // "Nome do Cliente/Fornecedo" as it stands, covers NOME for lookups by name. The address
    // fields come in three parallel sets of equal widths, plain, COB and ENT. For example, CIDADE,
    // CID_COB and CID_ENT are all 40, and COD_CEPEND, COD_CEPCOB and COD_CEPENT are all 8.
    destino.push_back({Pasta::Empresa, tabela("CLIFOR.DB", {
        {"Filial", SI}, {"Cod_Clifor", I}, {"Sistema", T(1)}, {"NOME", T(100)}, {"FANTASIA", T(40)},
        {"CIDADE", T(40)}, {"CID_COB", T(40)}, {"CID_ENT", T(40)}, {"ESTADO", T(2)}, {"EST_COB", T(2)},
        {"EST_ENT", T(2)}, {"COD_CEPEND", T(8)}, {"COD_CEPCOB", T(8)}, {"COD_CEPENT", T(8)},
        {"ENDERECO", T(40)}, {"END_COB", T(40)}, {"END_ENT", T(40)}, {"COMPLEMENTO", T(20)},
        {"COMPLCOB", T(20)}, {"COMPLENT", T(20)}, {"BAIRRO", T(20)}, {"BAICOB", T(20)}, {"BAIENT", T(20)},
        {"NUMERO", I}, {"TELEX", T(11)}, {"FAX", T(15)}, {"TELEFONE1", T(15)}, {"TELEFONE2", T(15)},
        {"CGC", T(14)}, {"INSC_EST", T(16)}, {"DATA_ULTC", DATA}, {"VALOR_ULTC", F}, {"DTMAIORCOM", DATA},
        {"MAIOR_COM", F}, {"ICM", F}, {"NOM_CONTAT", T(20)}, {"LIMITCRED", F}, {"MAXDIASATR", SI},
        {"DTINILIMAT", DATA}, {"DT_VALCONC", DATA}, {"DATA_CAD", DATA}, {"CODCONTABI", T(15)},
        {"QTD_VISITA", SI}, {"CIFFOB", T(1)}, {"OBSERVCRED", T(50)}, {"DESP_FINAN", F}, {"Cod_Vend1", I},
        {"Cod_Vend2", I}, {"Cod_Regiao", SI}, {"Cod_Banco", I}, {"Cod_Conc", SI}, {"Vct_Codigo", SI},
        {"Cod_Transp", I}, {"Cod_Moeda", SI}, {"Tipo", SI}, {"MaxDiasPrz", SI}, {"DDDFone1", T(4)},
        {"DDDFone2", T(4)}, {"DDDFax", T(4)}, {"E_Mail", T(255)}, {"CaixaPostal", F}, {"COMISSAO", F},
        {"Placa", T(7)}, {"Veiculo", T(20)}, {"HomePage", T(40)}, {"Agencia", T(10)}, {"Banco", T(4)},
        {"Conta", T(15)}, {"Ativo", LOGICO}, {"OBSERVACAO", T(80)}, {"Observa2", T(80)}, {"Data_Renov", DATA},
        {"Per_Entr", F}, {"IpiSuspenso", LOGICO}, {"SCI", LOGICO}, {"Transf_ICMS", F}, {"Cod_Sintel", T(8)},
        {"Sigla_AVEB", T(3)}, {"Contrato", I}, {"TipoContrato", T(20)}, {"Cod_Pais", T(4)},
        {"Simples", LOGICO}, {"Revenda", LOGICO}, {"Praca_Banc", T(6)}, {"Cod_Sacado", T(5)},
        {"Ult_Aditivo", I}, {"VlrMinPed", F}, {"Cod_RamoAtiv", SI}, {"NumRadio", T(10)}, {"NumOnLine", T(10)},
        {"CodEnquadra", SI}, {"CodMunicipio", T(7)}, {"CodMuniEnt", T(7)}, {"EmailCompr", T(60)},
        {"UsuInclusao", T(6)}, {"InscSuframa", T(9)}, {"Cod_Contab", I}, {"CodCarimbosAdiNFE", T(100)},
        {"DataAberturaEmp", DATA}, {"Cod_RamoAtiv2", I}, {"Cod_RamoAtiv3", I}, {"Web_Factoring", T(1)},
        {"ListaPrecoPref", I}, {"ConsumidorFinal", T(1)}, {"InscMunicipal", T(20)}, {"CodigoWebServiceNFe", I},
        {"CodRegiaoFiscal", T(2)}, {"CAE", T(10)}, {"FormaPgto", I}, {"ImprimeCodigoProd", T(1)},
        {"NUM_COB", I}, {"NUM_ENT", I}, {"DescontoBoleto", F}, {"DataAtualiza", DATA},
        {"NaoCalcIcmsDifParc", T(1)}, {"TaxaMinAditivo", F}, {"TAXAMINADIT_MES", F}
    }, {"Filial", "Cod_Clifor"}, {{"Nome do Cliente/Fornecedo", {"NOME"}}})});

    // This table has the same key as CLIFOR.DB and no index of its own, so a row is reached only
    // through a partner's branch and code.
    destino.push_back({Pasta::Empresa, tabela("CLIFOR2.DB", {
        {"Filial", SI}, {"Cod_Clifor", I}, {"NOMEPAI", T(35)}, {"NOMEMAE", T(35)}, {"CONJUGE", T(35)},
        {"LOCALTRAB", T(35)}, {"ENDERTRAB", T(35)}, {"CARGO", T(20)}, {"DATAADMIS", DATA},
        {"PROFISSAO", T(20)}, {"CASA", T(1)}, {"LOCALNASC", T(20)}, {"DATANASC", DATA}, {"ESTCIVIL", T(20)},
        {"DTNASCONJ", DATA}, {"LTRABCONJ", T(35)}, {"DTADMCONJ", DATA}, {"ETRABCONJ", T(35)},
        {"CARGOCONJ", T(20)}, {"SALARCONJ", F}, {"PARENTE", T(35)}, {"ENDPARENT", T(35)}, {"INFORMACO", T(70)},
        {"SPC", T(70)}, {"SALARIO", F}, {"CART_IDEN", F}, {"CPROF_NR", F}, {"CPROF_SERI", F},
        {"CPROF_UF", T(2)}, {"CAS_CIVIL", T(1)}, {"CAS_RELIG", T(1)}, {"DTAULTPAG", DATA}, {"VLRULTPAG", F},
        {"ENDERANT", T(42)}, {"ENDERANTT", T(15)}, {"EMPREANT", T(42)}, {"EMPREANTT", T(15)},
        {"OUTRAREND", T(70)}, {"BANCOS", T(65)}, {"TempoResid", T(10)}, {"TempoTrab", T(10)}, {"VlrAluga", F},
        {"Org_EmisRg", T(4)}, {"Sexo", T(1)}, {"CIDADETRA", T(20)}, {"UFTRAB", T(2)}, {"CEPTRAB", T(8)},
        {"FONETRAB", T(15)}, {"CIDTRCONJ", T(20)}, {"UFTRACONJ", T(2)}, {"CEPTRCONJ", T(8)},
        {"FONTRCONJ", T(15)}, {"REFCOMERC", T(65)}, {"Cod_Conven", I}, {"Matricula", T(20)},
        {"Tempo_Cons", T(5)}, {"Ini_AtendM", T(5)}, {"Fim_AtendM", T(5)}, {"Ini_AtendT", T(5)},
        {"Fim_AtendT", T(5)}, {"Cod_GrInst", I}, {"Cod_RendaF", I}, {"Cod_Freq", I}, {"Cod_Divulg", I},
        {"Cod_Profissao", I}, {"BairroEmprego", T(20)}, {"CpfConjuge", T(14)}, {"DataConcedeSuspIPI", DATA},
        {"PisSuspenso", T(1)}, {"CofinsSuspenso", T(1)}, {"NomeResponsavel", T(60)}, {"CpfResponsavel", T(15)},
        {"TipoObsItemBenefSaida", I}, {"UsuarioAltera", T(6)}, {"Nire", T(20)}, {"PercJurPagCart", F},
        {"ID_Contribuinte", T(1)}, {"ExceDocs", MEMO}, {"BlockFactoring", T(1)}, {"BlockFactoringDt", DATA},
        {"BlockFactoringUsu", T(10)}, {"DesblockFactoringDt", DATA}, {"DesblockFactoringUsu", T(10)},
        {"BlockWebFactoringCT", T(1)}, {"EnviarXmlDupli", T(1)}, {"QCertifica", T(1)}, {"CodigoGLN", T(15)},
        {"GuardarNumRegCnab", T(1)}
    }, {"Filial", "Cod_Clifor"})});

    // Layout chosen here: the partner's concept code alone (smallint, as the partner holds it)
    // finds the description, so it is the key; the description has the 20 characters of a text
    // declared without a size in this register.
    destino.push_back({Pasta::Empresa, tabela("Conceito.DB", {
        {"Cod_Conc", SI}, {"DESC_CONC", T(20)}
    }, {"Cod_Conc"})});

    // COMISSAO comes first in the field list. The key is Filial plus Cod_Vende, so a seller code
    // such as CLIFOR.DB's Cod_Vend1 or Cod_Vend2 identifies a row only together with a branch.
    destino.push_back({Pasta::Empresa, tabela("Vendedor.DB", {
        {"COMISSAO", F}, {"Filial", SI}, {"Cod_Vende", I}, {"NOME_VENDE", T(35)}, {"CALC_IRPF", T(1)},
        {"UltiPedido", I}
    }, {"Filial", "Cod_Vende"})});

    // Layout chosen here: the code is the key, since import taxes look a country up by it.
    destino.push_back({Pasta::Empresa, tabela("PAISES.DB", {
        {"CODIGO", T(4)}, {"NOME", T(60)}, {"CodGiaRS", T(3)}
    }, {"CODIGO"}, {{"ID_NOME", {"NOME"}}})});

    // Layout chosen here: only the account code and name are read; the code is the key and an
    // integer, like the product's accounting account that refers to it.
    destino.push_back({Pasta::Empresa, tabela("Contas.DB", {
        {"Cod_Reduz", I}, {"Nome", T(60)}
    }, {"Cod_Reduz"})});
}

}  // namespace catalogo
