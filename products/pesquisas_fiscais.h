#pragma once
// The code searches of the product's tax fields (each through the search dialog, the chosen code
// written into the field) and the descriptions shown beside the codes.

#include <optional>
#include <string>

#include "engine/motor.h"

struct PesquisaFiscal {
    const char* campo;  // the product field that receives the code
    const char* sqlSel;
    const char* sqlWhere;
    const char* sqlOrder;
    const char* campoDescricao;  // the physical fields behind "Descricao" and "Codigo"
    const char* campoCodigo;
};

extern const PesquisaFiscal kPesquisaNcm;
extern const PesquisaFiscal kPesquisaCest;
extern const PesquisaFiscal kPesquisaEnquadIpiImune;
extern const PesquisaFiscal kPesquisaEnquadIpiSusp;
extern const PesquisaFiscal kPesquisaEnquadIpiIsento;
extern const PesquisaFiscal kPesquisaGiaB;
extern const PesquisaFiscal kPesquisaContaContabil;

inline constexpr const char* kSemCstPisCofins = "Primeiro informe o CST do Pis e Cofins";
// The PIS/COFINS table codes of that tax situation. The condition names the CST as a literal, so
// only the two digits of a situation are accepted: nullopt for anything else.
std::optional<PesquisaFiscal> PesquisaTabelaPisCofins(const std::string& cst, std::string& condicao);

// The descriptions beside the codes; empty when the code is blank or unknown.
std::string DescricaoEnquadramentoIpi(motor::Motor& motor, const std::string& codigo);
std::string DescricaoListaServicos(motor::Motor& motor, const std::string& codigo);
std::string DescricaoTabelaPisCofins(motor::Motor& motor, const std::string& cst, const std::string& codigo);
