#pragma once
// AtualizaSaldoMes as the desktop runs it: with the small "Andamento..." window showing the
// item being counted (none for variant 135).

#include <string>

#include "engine/tabela.h"
#include "session/sessao.h"
#include "store/dm_as.h"

class QWidget;

bool AtualizaSaldoMesComJanela(Sessao& sessao, TDMAS& dmas, const std::string& anoMes, int codReduz,
                               const std::string& tamanho, int deposito, motor::Tabela& sldpr, QWidget* pai = nullptr);
