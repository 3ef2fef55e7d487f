#pragma once
// The commitment of stock by open service orders. QTD_EMP1 of a product row ("Estproma.DB") is
// the running total of the part items of the branch's open service orders: the document editor
// and the stock withdrawal keep it current item by item, one routine per event, and the
// quantity still available for new items follows from it.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/conjunto_dados.h"
#include "engine/motor.h"
#include "engine/tabela.h"
#include "ui/interacao.h"

// A document item as the commitment sees it.
struct ItemEmpenho {
    int filial = 0;
    std::string tipo;      // of the document: "Osv" service order, "Orc" quote
    std::string tipoItem;  // "Peca" part, "Serv" service
    int64_t codReduz = 0;
    double quantidade = 0;
};

// The item of the current row of an "OrcaOfii.DB" data set (its edit buffer while editing).
ItemEmpenho ItemDoDocumento(const motor::ConjuntoDados& orcaofii);

// Commitment events. Each finds the product by (the item's branch, Cod_Reduz) through the
// caller's open "Estproma.DB" table, whatever its order, range or filter, and changes QTD_EMP1
// under the row's lock (taking it re-reads the row, so another desktop's change is never lost),
// saving the row at once. Items of quotes and service items are left alone, and so is an item
// whose product does not exist. False when the row could not be changed: the user gave up while
// another desktop held it, or the save failed (its error was shown).

// After the item row of a service order is posted: + its quantity.
bool EmpenhaItemGravado(motor::Tabela& produtos, const ItemEmpenho& item, Interacao& interacao);
// As an item is put into change mode, before editing starts: − its quantity as it was.
bool LiberaItemEmAlteracao(motor::Tabela& produtos, const ItemEmpenho& item, Interacao& interacao);
// After a change of the item is cancelled: + its quantity as it was, again.
bool EmpenhaAlteracaoCancelada(motor::Tabela& produtos, const ItemEmpenho& item, Interacao& interacao);
// Before the item row is deleted, alone or with its whole service order: − its quantity.
bool LiberaItemExcluido(motor::Tabela& produtos, const ItemEmpenho& item, Interacao& interacao);
// For each part item written to the withdrawal invoice of a closed service order: − its quantity.
bool LiberaItemBaixado(motor::Tabela& produtos, const ItemEmpenho& item, Interacao& interacao);
// For each item of a previous withdrawal invoice of the same order ("Notai.DB": Filial,
// Cod_Reduz, QUANTIDADE), undone before the withdrawal is written again: + its quantity.
bool EmpenhaBaixaDesfeita(motor::Tabela& produtos, int filial, int64_t codReduz, double quantidade,
                          Interacao& interacao);

// The recount that the product register of variants 8 and 160 makes as a product is put into
// change mode: the part items of the branch's service orders (numbers below 999999) that are
// open for that variant: an empty situation, or none of "B", "E", "F" (variant 8) or of "B",
// "F" (variant 160). 0 when none; nullopt for every other variant, which keeps QTD_EMP1 as it is.
std::optional<double> RecontaEmpenhoProduto(motor::Motor& motor, const std::string& nomeBanco, int filial,
                                            int64_t codReduz, int modeloFatNf);

// The quantity of a product still free for new items: saldoFisico is SaldoFisicoMes of the
// current month for the product, any size and depot 1; a positive commitment is subtracted,
// except on variant 158, which subtracts nothing.
double QuantidadeDisponivel(double saldoFisico, double qtdEmp1, int modeloFatNf);

// The check of an item of a service order against the available quantity, when the branch's
// BloqSldNeg is "S": a part whose product's Nivel1 is not "90" may not ask for more than is
// available (as much is accepted). The message to show, after which the cursor goes back to the
// quantity; nullopt when the item may be saved.
std::optional<std::string> RecusaSaldoInsuficiente(const ItemEmpenho& item, const std::string& bloqSldNeg,
                                                   const std::string& nivel1Produto, double disponivel);

// A number as quantities are shown: thousands separated by ".", decimals by ",", rounded to
// `casas` places (half away from zero) and right-aligned in `largura` characters when it is
// shorter. The product picker shows the available quantity with (10, 3).
std::string FormataQuantidade(double valor, int casas, int largura = 0);
