/*
 * Registers the document tables under Pasta::Empresa: the OrcaOfic.DB headers with SegTerce.db,
 * the OrcaOfii.DB items with OperMeca.DB, the Vencto.DB terms, and two TMP tables.
 * registraTabelasOrcamentos sets the order by calling cabecalhos, itens and prazos and then
 * appending the TMP061 and TMP107 definitions, all into the caller's vector. The TMP builders are
 * public and return a bare motor::DefinicaoTabela with no folder attached, so a caller can build
 * the same layout by itself. tabelaTmp320 is the one builder whose result the registration does
 * not append.
 */
#include "store/construcao.h"
#include "store/tabelas.h"

namespace catalogo {

namespace {

// Appends the header table and then SegTerce.db. SegTerce.db's key fields Filial and NumOrca have
// the same types as OrcaOfic.DB's Filial and Codigo.
void cabecalhos(std::vector<TabelaCatalogo>& destino) {
    // With the key (Filial, Tipo, Codigo), the same Codigo may recur under another Tipo or branch.
    // OsvGerada reaches a document from its NumOS within a branch and type. ListaCodigo puts Tipo
    // after Codigo, so the list by code mixes the types together.
    destino.push_back({Pasta::Empresa, tabela("OrcaOfic.DB", {
        {"Filial", SI}, {"Tipo", T(3)}, {"Codigo", I}, {"Orcamentista", I}, {"Cod_Clifor", I}, {"Placa", T(8)},
        {"KmEntrada", I}, {"PrazoEntrega", SI}, {"Complemento", LOGICO}, {"Garantia", LOGICO}, {"Ativo", LOGICO},
        {"Vct_Codigo", SI}, {"ValorPecas", F}, {"ValorMO", F}, {"ValorTotal", F}, {"NumApolice", T(20)},
        {"IniVigencia", DATA}, {"FimVigencia", DATA}, {"TipoSeg", T(10)}, {"Seguradora", I},
        {"NumSinistro", T(16)}, {"DataSinistro", DATA}, {"HoraSinistro", HORA}, {"LocalSinistro", T(60)},
        {"RegPolicia", LOGICO}, {"Velocidade", SI}, {"NomeCondut", T(40)}, {"IdadeCondut", SI},
        {"CNHCondut", T(15)}, {"ValidCNH", DATA}, {"SitVistoria", T(15)}, {"Evento", T(10)}, {"Vistoriador", I},
        {"LocalVist", T(60)}, {"DataRecl", DATA}, {"HoraRecl", HORA}, {"DataVist", DATA}, {"HoraVist", HORA},
        {"DataAut", DATA}, {"HoraAut", HORA}, {"Responsavel", I}, {"QtdComb", T(10)},
        // body check-list
        {"CheCapo", LOGICO}, {"ChePBrisa", LOGICO}, {"CheTeto", LOGICO}, {"CheVPortaDE", LOGICO},
        {"CheVPortaTE", LOGICO}, {"ChePLamaTE", LOGICO}, {"ChePortaTE", LOGICO}, {"CheRVisorE", LOGICO},
        {"ChePortaDE", LOGICO}, {"CheSaiaE", LOGICO}, {"ChePLamaDE", LOGICO}, {"ChePiscaE", LOGICO},
        {"CheFarolE", LOGICO}, {"CheFaroleteE", LOGICO}, {"CheGrade", LOGICO}, {"ChePChoqueD", LOGICO},
        {"CheFaroleteD", LOGICO}, {"CheFarolD", LOGICO}, {"ChePiscaD", LOGICO}, {"CheVidroT", LOGICO},
        {"CheVPortaTD", LOGICO}, {"CheVPortaDD", LOGICO}, {"CheRVisorD", LOGICO}, {"ChePLamaDD", LOGICO},
        {"ChePortaDD", LOGICO}, {"CheSaiaD", LOGICO}, {"ChePortaTD", LOGICO}, {"ChePLamaTD", LOGICO},
        {"CheSinaleiraD", LOGICO}, {"CheTampaPMalas", LOGICO}, {"ChePChoqueT", LOGICO}, {"CheSinaleiraE", LOGICO},
        // accessories present in the vehicle
        {"AceAerofolio", LOGICO}, {"AceAntena", LOGICO}, {"AceBreakLight", LOGICO}, {"AceChRoda", LOGICO},
        {"AceEstepe", LOGICO}, {"AceMacaco", LOGICO}, {"AceRadioTF", LOGICO}, {"AceRadioCD", LOGICO},
        {"AceTapetes", LOGICO}, {"AceTriangulo", LOGICO},
        {"CodCorretora", I}, {"DistrPolicial", T(20)}, {"DataEntrada", DATA}, {"HoraEntrada", HORA},
        {"DataPrevSai", DATA}, {"HoraPrevSai", HORA}, {"KmSaida", I}, {"TipoServ", T(10)}, {"ValorFranquia", F},
        {"DataEntrOS", DATA}, {"HoraEntrOS", HORA}, {"KmEntrOS", I}, {"GerouOS", LOGICO}, {"NumOS", I},
        {"DataFimOS", DATA}, {"DetAcidente", MEMO}, {"ObsAcidente", MEMO}, {"ObsCheckList", MEMO},
        {"Observacoes", MEMO}, {"ServSolic", MEMO}, {"ServExec", MEMO}, {"DataOrca", DATA}, {"Observacao", MEMO},
        {"Situacao", T(1)}, {"Prioridade", T(10)}, {"Origem", T(3)}, {"CondPgto", T(40)}, {"NumOrc", I},
        {"Num_Pdcp", I}, {"Descricao", T(50)}, {"Cod_Equipto", I}, {"Serie_Equipto", T(20)}, {"ValDesc", F},
        {"PerDesc", F}, {"Cod_MarcaEquip", I}, {"ModeloEquip", T(20)}, {"AnoFabricEquip", T(4)},
        {"TempoInstalacaoEquip", T(20)}, {"Iluminacao", T(40)},
    }, {"Filial", "Tipo", "Codigo"}, {
        {"OsvGerada", {"Filial", "Tipo", "NumOS"}},
        // The editor's list in "Código" and "Data" order reads its first and last rows straight
        // from these, without sorting the branch's documents.
        {"ListaCodigo", {"Filial", "Codigo", "Tipo"}},
        {"ListaData", {"Filial", "DataEntrada", "Codigo", "Tipo"}},
    })});

    // Layout chosen here: only the key. The other parties' data is carried by existing files and
    // kept by them (fields are never dropped); this program only links and deletes the row.
    destino.push_back({Pasta::Empresa, tabela("SegTerce.db", {
        {"Filial", SI}, {"NumOrca", I},
    }, {"Filial", "NumOrca"})});
}

// Appends the item table and then OperMeca.DB. Both key on Filial, TipoItem and Item with the same
// types: OrcaOfii.DB places them under the document (Tipo, NumOrca), and OperMeca.DB places them
// under NumOS.
void itens(std::vector<TabelaCatalogo>& destino) {
    // The first three key fields line up with the header's key, with NumOrca in the place of
    // Codigo and of the same type, so a document's items sort together and then by TipoItem and
    // Item. Hours are kept as HorasTrabalhadas/HorasCobradas, as HorasTrab/HorasCobr, and as the
    // pairs HrTrab/MnTrab and HrCobr/MnCobr; the declarations do not tie these together.
    destino.push_back({Pasta::Empresa, tabela("OrcaOfii.DB", {
        {"Filial", SI}, {"Tipo", T(3)}, {"NumOrca", I}, {"TipoItem", T(4)}, {"Item", SI}, {"Cod_Reduz", I},
        {"Quantidade", F}, {"PrecoUniBru", F}, {"ValDesc", F}, {"PerDesc", F}, {"PrecoUniLiq", F},
        {"TotalItem", F}, {"Unid_Pad", T(3)}, {"Descr_Prod", T(40)}, {"Referencia", T(20)},
        {"HorasTrabalhadas", F}, {"HorasCobradas", F}, {"Cod_Vend", I}, {"Descr_Prod2", T(60)},
        {"Garantia1", T(20)}, {"Garantia2", T(20)}, {"Garantia3", T(20)}, {"Garantia4", T(20)},
        {"CustoUnit", F}, {"DtProxTroca", DATA}, {"Validade", I}, {"TipoValidade", T(1)}, {"Setor", I},
        {"Cod_Grupo", I}, {"Cod_Contab", I}, {"Dimensoes", T(20)}, {"Posicao", T(5)}, {"Desenho", T(15)},
        {"RevDesenho", T(5)}, {"Nivel1", SI}, {"Nivel2", SI}, {"Nivel3", SI}, {"FornOC", I}, {"NumOC", I},
        {"ItemOC", SI}, {"DtEntrada", DATA}, {"DtNecess", DATA}, {"DtPrevisao", DATA}, {"HorasTrab", HORA},
        {"HorasCobr", HORA}, {"HrTrab", I}, {"MnTrab", I}, {"HrCobr", I}, {"MnCobr", I},
        {"TipoCobranca", T(10)}, {"ComplFicha", T(2)}, {"Origem", T(1)}, {"QuantPedido", F},
    }, {"Filial", "Tipo", "NumOrca", "TipoItem", "Item"})});

    // "Mecanico" puts a mechanic's open work (blank `Fim`, which sorts first) before finished work.
    destino.push_back({Pasta::Empresa, tabela("OperMeca.DB", {
        {"Filial", SI}, {"NumOS", I}, {"TipoItem", T(4)}, {"Item", SI}, {"Seq", SI}, {"CodMecanico", SI},
        {"Inicio", DATAHORA}, {"Fim", DATAHORA}, {"Observacao", T(80)}, {"HorasTrabalhadas", F},
        {"HorasCobradas", F},
    }, {"Filial", "NumOS", "TipoItem", "Item", "Seq"}, {
        {"Mecanico", {"Filial", "CodMecanico", "Fim"}},
    })});
}

// The key field Vct_Codigo has the same name and type as OrcaOfic.DB's Vct_Codigo. Instalment n is
// the group VCT_VENCn, VCT_PERCn, VCT_PDESn and VCT_DDESn, while VCT_PACRES and VCT_PDESC occur
// once per row.
void prazos(std::vector<TabelaCatalogo>& destino) {
    // Ten instalments of four fields each, then two more after the description.
    destino.push_back({Pasta::Empresa, tabela("Vencto.DB", {
        {"Filial", SI}, {"Vct_Codigo", SI}, {"VCT_VENC1", SI}, {"VCT_PERC1", F}, {"VCT_PDES1", F},
        {"VCT_DDES1", SI}, {"VCT_VENC2", SI}, {"VCT_PERC2", F}, {"VCT_PDES2", F}, {"VCT_DDES2", SI},
        {"VCT_VENC3", SI}, {"VCT_PERC3", F}, {"VCT_PDES3", F}, {"VCT_DDES3", SI}, {"VCT_VENC4", SI},
        {"VCT_PERC4", F}, {"VCT_PDES4", F}, {"VCT_DDES4", SI}, {"VCT_VENC5", SI}, {"VCT_PERC5", F},
        {"VCT_PDES5", F}, {"VCT_DDES5", SI}, {"VCT_VENC6", SI}, {"VCT_PERC6", F}, {"VCT_PDES6", F},
        {"VCT_DDES6", SI}, {"VCT_VENC7", SI}, {"VCT_PERC7", F}, {"VCT_PDES7", F}, {"VCT_DDES7", SI},
        {"VCT_VENC8", SI}, {"VCT_PERC8", F}, {"VCT_PDES8", F}, {"VCT_DDES8", SI}, {"VCT_VENC9", SI},
        {"VCT_PERC9", F}, {"VCT_PDES9", F}, {"VCT_DDES9", SI}, {"VCT_VENC10", SI}, {"VCT_PERC10", F},
        {"VCT_PDES10", F}, {"VCT_DDES10", SI}, {"VCT_PACRES", F}, {"Descricao", T(40)}, {"VCT_VENC11", SI},
        {"VCT_PERC11", F}, {"VCT_PDES11", F}, {"VCT_DDES11", SI}, {"VCT_VENC12", SI}, {"VCT_PERC12", F},
        {"VCT_PDES12", F}, {"VCT_DDES12", SI}, {"VCT_PDESC", F},
    }, {"Filial", "Vct_Codigo"})});
}

}  // namespace

// Appends without clearing destino, so repeated calls add duplicate entries.
void registraTabelasOrcamentos(std::vector<TabelaCatalogo>& destino) {
    cabecalhos(destino);
    itens(destino);
    prazos(destino);
    // The TMP entries come from the public builders, so the registered layout and the one a caller
    // gets from tabelaTmp061 or tabelaTmp107 come from the same code, and each call builds a fresh
    // definition.
    destino.push_back({Pasta::Empresa, tabelaTmp061()});
    destino.push_back({Pasta::Empresa, tabelaTmp107()});
}

// Key (Data, Cod_Vend, NumOrdServ), with Quantidade, Quantidade2 and Valor as the only non-key
// fields.
motor::DefinicaoTabela tabelaTmp061() {
    return tabela("TMP061.db", {
        {"Data", DATA}, {"Cod_Vend", I}, {"NumOrdServ", I}, {"Quantidade", MOEDA}, {"Quantidade2", MOEDA},
        {"Valor", MOEDA},
    }, {"Data", "Cod_Vend", "NumOrdServ"});
}

// Key (Nivel1, Nivel2, Nivel3, AnoMes), so each row holds one Valor per combination. Nivel2 and
// Nivel3 are declared T(30) here, wider than the Nivel fields of Estproma.DB.
motor::DefinicaoTabela tabelaTmp107() {
    return tabela("TMP107.DB", {
        {"Nivel1", T(2)}, {"Nivel2", T(30)}, {"Nivel3", T(30)}, {"AnoMes", T(6)}, {"Valor", MOEDA},
    }, {"Nivel1", "Nivel2", "Nivel3", "AnoMes"});
}

motor::DefinicaoTabela tabelaTmp320() {
    return tabela("Tmp320.db", {
        {"filial", I}, {"tipo", T(3)}, {"numorca", I}, {"tipoitem", T(4)}, {"item", I}, {"cod_reduz", I},
        {"descr_prod", T(60)}, {"saldo", MOEDA}, {"unid_pad", T(3)}, {"precouniliq", MOEDA},
        {"totalitem", MOEDA}, {"qtdped", MOEDA},
    });
}

}  // namespace catalogo
