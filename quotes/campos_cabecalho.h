#pragma once
// Field lists of the document header ("OrcaOfic.DB") that more than one action walks.

#include <array>

namespace documento {

// The body check-list of the vehicle, in the order of the table.
inline constexpr std::array<const char*, 32> kCamposCheckList = {
    "CheCapo", "ChePBrisa", "CheTeto", "CheVPortaDE", "CheVPortaTE", "ChePLamaTE", "ChePortaTE",
    "CheRVisorE", "ChePortaDE", "CheSaiaE", "ChePLamaDE", "ChePiscaE", "CheFarolE", "CheFaroleteE",
    "CheGrade", "ChePChoqueD", "CheFaroleteD", "CheFarolD", "ChePiscaD", "CheVidroT", "CheVPortaTD",
    "CheVPortaDD", "CheRVisorD", "ChePLamaDD", "ChePortaDD", "CheSaiaD", "ChePortaTD", "ChePLamaTD",
    "CheSinaleiraD", "CheTampaPMalas", "ChePChoqueT", "CheSinaleiraE",
};

// The accessories present in the vehicle.
inline constexpr std::array<const char*, 10> kCamposAcessorios = {
    "AceAerofolio", "AceAntena", "AceBreakLight", "AceChRoda", "AceEstepe", "AceMacaco", "AceRadioTF",
    "AceRadioCD", "AceTapetes", "AceTriangulo",
};

// What "Gerar OS" copies from the quote into the new service order, besides the two lists above.
inline constexpr std::array<const char*, 55> kCamposCopiadosNaGeracaoOS = {
    "Orcamentista", "Cod_Clifor", "Placa", "DataEntrada", "HoraEntrada", "KmEntrada", "PrazoEntrega",
    "HoraPrevSai", "KmSaida", "KmEntrOS", "TipoServ", "Complemento", "Garantia", "Ativo", "Vct_Codigo",
    "ValorPecas", "ValorMO", "ValorFranquia", "ValorTotal", "NumApolice", "IniVigencia", "FimVigencia",
    "TipoSeg", "Seguradora", "NumSinistro", "CodCorretora", "DataSinistro", "HoraSinistro", "LocalSinistro",
    "RegPolicia", "DistrPolicial", "Velocidade", "DetAcidente", "ObsAcidente", "NomeCondut", "IdadeCondut",
    "CNHCondut", "ValidCNH", "SitVistoria", "Evento", "Vistoriador", "LocalVist", "DataRecl", "HoraRecl",
    "DataVist", "HoraVist", "DataAut", "HoraAut", "Responsavel", "ObsCheckList", "QtdComb", "Observacoes",
    "ServSolic", "GerouOS", "NumOS",
};

// What "Gerar OS" copies from each item of the quote, besides its kind and number.
inline constexpr std::array<const char*, 9> kCamposItemCopiadosNaGeracaoOS = {
    "Cod_Reduz", "Quantidade", "PrecoUniBru", "ValDesc", "PerDesc", "PrecoUniLiq", "TotalItem", "Unid_Pad",
    "Descr_Prod",
};

}  // namespace documento
