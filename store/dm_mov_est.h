#pragma once
// The shared movement documents: invoices (header, items and item extensions), receivables,
// sales and purchase orders (header and items) and the monthly balances. Items are reached
// through their header's key. Posts need no save-to-disk step here: the engine's posts are
// durable before they return.

#include <functional>
#include <string>

#include "engine/motor.h"
#include "engine/tabela.h"

// The invoice key, and the item key that extension rows share.
inline constexpr const char* kCamposChaveNota = "Filial;Num_Nota;Tipo_Nota;Cod_Clifor;DT_ENTRADA";
inline constexpr const char* kCamposChaveItemNota = "Filial;Num_Nota;Tipo_Nota;Cod_Clifor;DT_ENTRADA;Num_Item";
// The order key that items share.
inline constexpr const char* kCamposChavePedido = "Filial;Sistema;Num_Pdcp;Cod_Clifor";

// What is still to be delivered of an order item: ordered less delivered less cancelled, to
// four places, never below 0.
double QuantidadePendente(double quantidade, double entregue, double cancelada);

class TDMMovEst {
public:
    TDMMovEst(motor::Motor& motor, const std::string& aliasEmpresa);
    TDMMovEst(const TDMMovEst&) = delete;
    TDMMovEst& operator=(const TDMMovEst&) = delete;

    void abreTabelas();
    void fechaTabelas();

    // Deletes the invoice TNotas stands on together with its items and their extension rows,
    // all or nothing. antesDeExcluirItem runs with TNotai on each item just before it goes
    // (a withdrawal being undone gives the item's quantity back to the commitment there).
    // Afterwards TNotas stands on the next invoice.
    void excluiNotaAtual(const std::function<void(motor::Tabela& item)>& antesDeExcluirItem = {});
    // Deletes the order TPdcps stands on together with its items, all or nothing.
    void excluiPedidoAtual();

    motor::Tabela TNotas;
    motor::Tabela TNotai;   // items of the current invoice
    motor::Tabela TNotai3;  // extension row of the current item
    motor::Tabela TDuplicat;
    motor::Tabela TPdcps;
    motor::Tabela TPdcpi;   // items of the current order
    motor::Tabela TSldpr;
};
