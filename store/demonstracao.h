#pragma once
// Demo data of a realistic workshop, generated into a company folder that already has its
// tables and branch rows (see instalacao.h): clients with valid CPF and CNPJ, vehicles, brands
// and models, parts with EAN-13 codes and price lists, services, team, sectors, months of
// invoices with balances consistent with them, and open and closed quotes and service orders.
// The same generator, with large sizes, makes the data set the benchmarks use.

#include <cstdint>
#include <string>

#include "engine/motor.h"
#include "store/progresso.h"

namespace demonstracao {

struct Tamanhos {
    int clientes = 60;
    int fornecedores = 10;
    int veiculos = 80;
    int produtos = 250;
    int servicos = 30;
    int equipe = 8;
    int setores = 4;
    int meses = 6;            // months of invoices, ending with the current month
    int notasPorMes = 40;     // invoices per month (entries and exits)
    int itensPorNota = 4;     // average items per invoice
    int documentos = 60;      // quotes and service orders
    int itensPorDocumento = 5;
};

Tamanhos pequena();
// About 100,000 products, 20,000 clients, 200,000 documents and 2,000,000 invoice items.
Tamanhos grande();

// Fills the branch of the company folder; the same semente gives the same data on the same day
// (the months end with the current one). std::runtime_error when the branch is not in
// "Filial.DB", already has partners, products, vehicles, invoices or documents, or lacks an
// entry and an exit movement type.
void geraDemonstracao(motor::Motor& motor, const std::string& pastaEmpresa, int filial, const Tamanhos& tamanhos,
                      uint32_t semente = 1, const Progresso& progresso = {});

}  // namespace demonstracao
