/*
 * Builds the movement data module. It chains invoice items to their header, extension rows to
 * their item and order items to their order header. It deletes a whole invoice or order inside one
 * transaction. Deletion walks the detail tables through their master links, so it reaches only
 * rows of the current header.
 */
#include "store/dm_mov_est.h"

#include <algorithm>

#include "engine/transacao.h"
#include "session/arredonda.h"

double QuantidadePendente(double quantidade, double entregue, double cancelada) {
    // Rounding comes before the clamp. With 10 ordered, 6 delivered and 4 cancelled, a float
    // residue becomes 0; 3 delivered of 2 ordered gives 0, not -1.
    return std::max(0.0, Arredonda(4, quantidade - entregue - cancelada));
}

namespace {

// Deletes every row a detail shows (it stands on its master), each after `antes`.
void excluiDetalhes(motor::Tabela& detalhe, const std::function<void()>& antes) {
    detalhe.abre();
    detalhe.primeiro();
    // Each exclui removes the row the detail shows, so the loop ends once the master has no detail
    // rows left.
    while (!detalhe.vazio()) {
        if (antes) antes();
        detalhe.exclui();
    }
}

}  // namespace

TDMMovEst::TDMMovEst(motor::Motor& motor, const std::string& aliasEmpresa)
    : TNotas(motor, aliasEmpresa, "Notas.DB"),
      TNotai(motor, aliasEmpresa, "Notai.DB"),
      TNotai3(motor, aliasEmpresa, "NOTAI3.DB"),
      TDuplicat(motor, aliasEmpresa, "Duplicat.DB"),
      TPdcps(motor, aliasEmpresa, "Pdcps.DB"),
      TPdcpi(motor, aliasEmpresa, "Pdcpi.DB"),
      TSldpr(motor, aliasEmpresa, "Sldpr.DB") {
    TNotas.defineCamposIndice(kCamposChaveNota);
    TNotai.defineCamposIndice(kCamposChaveItemNota);
    TNotai.defineMestre(&TNotas, kCamposChaveNota);
    TNotai3.defineCamposIndice(kCamposChaveItemNota);
    TNotai3.defineMestre(&TNotai, kCamposChaveItemNota);
    TPdcps.defineCamposIndice(kCamposChavePedido);
    TPdcpi.defineCamposIndice(std::string(kCamposChavePedido) + ";Num_Item;Sequencia");
    TPdcpi.defineMestre(&TPdcps, kCamposChavePedido);
}

void TDMMovEst::abreTabelas() {
    for (motor::ConjuntoDados* c : {&TNotas, &TNotai, &TNotai3, &TDuplicat, &TPdcps, &TPdcpi, &TSldpr}) c->abre();
}

void TDMMovEst::fechaTabelas() {
    for (motor::ConjuntoDados* c : {&TNotai3, &TNotai, &TNotas, &TDuplicat, &TPdcpi, &TPdcps, &TSldpr}) c->fecha();
}

void TDMMovEst::excluiNotaAtual(const std::function<void(motor::Tabela& item)>& antesDeExcluirItem) {
    if (TNotas.vazio()) return;
    try {
        // Until confirma is reached nothing is kept. If the hook throws on the third item, the
        // first two items and their extension rows come back as well.
        motor::Transacao transacao(TNotas.banco());
        // For each item, the extension rows go first, then the hook runs while TNotai still stands
        // on the item. The header goes only after all items are gone.
        excluiDetalhes(TNotai, [&] {
            excluiDetalhes(TNotai3, {});
            if (antesDeExcluirItem) antesDeExcluirItem(TNotai);
        });
        TNotas.exclui();
        transacao.confirma();
    } catch (...) {
        // Rolled back by now: the cursors re-read the rows they had walked past.
        TNotas.atualiza();
        throw;
    }
}

void TDMMovEst::excluiPedidoAtual() {
    if (TPdcps.vazio()) return;
    try {
        motor::Transacao transacao(TPdcps.banco());
        // Same order as the invoice: all order items first, then the header, confirmed together.
        excluiDetalhes(TPdcpi, {});
        TPdcps.exclui();
        transacao.confirma();
    } catch (...) {
        TPdcps.atualiza();
        throw;
    }
}
