#pragma once
// The choices of the instalment dialog's drop-down lists, read from the back-office system's
// financial registers, each shown by its name.

#include <string>
#include <vector>

#include "engine/motor.h"
#include "registers/listas_escolha.h"

// "Tipo Documento": the document types ("TIPOD_CC.DB"), by code.
std::vector<ItemEscolha> TiposDocumento(motor::Motor& motor, const std::string& nomeBanco);
// "Banco": the branch's banks, by name.
std::vector<ItemEscolha> BancosDaFilial(motor::Motor& motor, const std::string& nomeBanco, int filial);
// "Historico": the histories ("HistCC.DB"), by description.
std::vector<ItemEscolha> HistoricosFinanceiros(motor::Motor& motor, const std::string& nomeBanco);
// "Fluxo Caixa": the cash-flow accounts ("Plnctafc.DB"), by description.
std::vector<ItemEscolha> ContasFluxoCaixa(motor::Motor& motor, const std::string& nomeBanco);
// "Centro Custo": the cost centres ("CustoCC.DB"), by name.
std::vector<ItemEscolha> CentrosCusto(motor::Motor& motor, const std::string& nomeBanco);
