#pragma once
// The declarations of the catalogue, one file per group of tables.

#include <vector>

#include "store/catalogo.h"

namespace catalogo {

void registraTabelas(std::vector<TabelaCatalogo>& destino);

// Each group appends its tables.
void registraTabelasSessao(std::vector<TabelaCatalogo>& destino);      // registry, users, access, audit, parameters
void registraTabelasFilial(std::vector<TabelaCatalogo>& destino);      // branch and module configuration
void registraTabelasClifor(std::vector<TabelaCatalogo>& destino);      // clients, suppliers and their registers
void registraTabelasMovimento(std::vector<TabelaCatalogo>& destino);   // invoices, orders, receivables
void registraTabelasOrcamentos(std::vector<TabelaCatalogo>& destino);  // quotes, service orders, mechanics' work
void registraTabelasEstoque(std::vector<TabelaCatalogo>& destino);     // balances and stock history
void registraTabelasProdutos(std::vector<TabelaCatalogo>& destino);    // product master, prices, fiscal data
void registraTabelasCadastros(std::vector<TabelaCatalogo>& destino);   // vehicles, services, team, sectors, others

// Registry, users, access and audit: tables made one per month, on first use, in the company
// folder (not created with the folder).
motor::DefinicaoTabela tabelaLogAcesso(int mes, int ano);  // "Log" + YYMM: access-point checks
motor::DefinicaoTabela tabelaLogSys(int mes, int ano);     // "LogSys_MM_YYYY.db": audit log

// Quotes and service orders: the item selection of sales-order generation, recreated in the
// scratch folder for each generation.
motor::DefinicaoTabela tabelaTmp320();

// Reports: the company-folder scratch tables of "Vendas por vendedor" and "Movimento Por Niveis",
// which each report holds whole while it runs, so that two desktops never mix their rows.
motor::DefinicaoTabela tabelaTmp061();
motor::DefinicaoTabela tabelaTmp107();

}  // namespace catalogo
