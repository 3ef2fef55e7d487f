/*
 * Links four note tables as master and detail. Notai, indexed by AnoMes, drives Notas and NOTAI3
 * on the note key fields, and Notas drives HISTEST through Est_Hist. abreTabelas opens the masters
 * before their details and refreshes NOTAI3 when it is already active; fechaTabelas closes NOTAI3
 * first.
 */
#include "store/dm_as.h"

#include "store/dm_mov_est.h"

TDMAS::TDMAS(motor::Motor& motor, const std::string& aliasEmpresa)
    : TNotai(motor, aliasEmpresa, "Notai.DB"),
      TNotas(motor, aliasEmpresa, "Notas.DB"),
      THistEst(motor, aliasEmpresa, "HISTEST.DB"),
      TNotai3(motor, aliasEmpresa, "NOTAI3.DB") {
    TNotai.defineIndice("AnoMes");
    TNotas.defineCamposIndice(kCamposChaveNota);
    TNotas.defineMestre(&TNotai, kCamposChaveNota);
    THistEst.defineCamposIndice("Est_Hist");
    THistEst.defineMestre(&TNotas, "Est_Hist");
    TNotai3.defineCamposIndice(kCamposChaveItemNota);
    TNotai3.defineMestre(&TNotai, kCamposChaveItemNota);
}

void TDMAS::abreTabelas() {
    for (motor::ConjuntoDados* c : {&TNotai, &TNotas, &THistEst}) c->abre();
    if (TNotai3.ativo()) TNotai3.atualiza();
    else TNotai3.abre();
}

void TDMAS::fechaTabelas() {
    for (motor::ConjuntoDados* c : {&TNotai3, &TNotai, &TNotas, &THistEst}) c->fecha();
}
