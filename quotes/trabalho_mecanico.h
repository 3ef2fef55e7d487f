#pragma once
// The mechanics' work on the service items of a service order ("OperMeca.DB"): who worked from
// when to when, the checks before a record is saved, and the hours summed into the service item.

#include <optional>
#include <string>

#include "engine/tabela.h"
#include "quotes/documento.h"
#include "session/sessao.h"
#include "session/valor_fixo.h"
#include "ui/interacao.h"

// (fim − inicio) in hours when both date-times are filled and inicio is the earlier; nullopt
// otherwise.
std::optional<ValorFixo> HorasEntre(const motor::Valor& inicio, const motor::Valor& fim);

// On leaving "Início" or "Fim" of the record in edit mode: HorasTrabalhadas from its Inicio and
// Fim, when Inicio is earlier than Fim; otherwise the record is left as it is.
void CalculaHorasTrabalhadas(motor::ConjuntoDados& trabalho);

// The open-work check of a record about to be saved without an end: walks the branch's records
// of its mechanic on the index "Mecanico", open ones first, and answers "Mecânico com serviço em
// aberto na OS " + number for the first open record other than this one. nullopt when the
// mechanic is free or the record has an end.
std::optional<std::string> VerificaMecanicoLivre(Sessao& sessao, const motor::ConjuntoDados& trabalho);

// "Data e hora de fim menor que início" when Fim is filled and Inicio is later.
std::optional<std::string> VerificaFimDepoisDoInicio(const motor::ConjuntoDados& trabalho);

// Sums HorasTrabalhadas and HorasCobradas of the work records of the service item that
// itemServico ("OrcaOfii.DB") stands on into the item's fields of the same names, saved with
// GravaRegistro. False when the item could not be saved (told through the port).
bool SomaHorasServico(motor::Tabela& itemServico, Interacao& interacao);

// Work "Incluir": a new record of the service item that itemServico stands on, numbered after
// the item's last record (`trabalhos` shows exactly the item's records), started at `agora`, and
// stored at once; the cursor stays on it. Abandoning it later deletes it again.
void IniciaTrabalhoMecanico(motor::Tabela& trabalhos, const motor::ConjuntoDados& itemServico, const Momento& agora);

enum class ResultadoTrabalho {
    Gravado,
    MecanicoOcupado,   // told
    FimAntesDoInicio,  // told; the window focuses "Fim"
    Falhou,            // told
};

// Work "Gravar" of the record in edit or insert mode: the two checks, then in one transaction the
// record's post and SomaHorasServico. A refusal or failure leaves the record as it was typed.
ResultadoTrabalho GravaTrabalhoMecanico(Sessao& sessao, motor::Tabela& trabalho, motor::Tabela& itemServico);

// Work "Excluir", once confirmed: the record's deletion and SomaHorasServico in one transaction.
bool ExcluiTrabalhoMecanico(Sessao& sessao, motor::Tabela& trabalho, motor::Tabela& itemServico);
