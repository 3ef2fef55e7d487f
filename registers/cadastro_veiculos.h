#pragma once
// The vehicles register without its window: the list of the branch's vehicles, the contract
// expiry box, and the steps of "  Incluir", "Gravar", "Cancelar" and "Excluir".

#include <optional>
#include <string>

#include "engine/tabela.h"
#include "registers/operacoes_cadastro.h"
#include "session/sessao.h"

inline constexpr const char* kPromptPlaca = "Placa do Veiculo";
inline constexpr const char* kInformarPlaca = "Informar a placa do veiculo...";
inline constexpr const char* kNaoSelecionouCliente = "Não selecionou cliente...";
inline constexpr const char* kNaoSelecionouModelo = "Não selecionou modelo...";
inline constexpr const char* kErroLocalizarExclusao = "Erro ao localizar registro para exclusão...";
inline constexpr const char* kConfirmaExclusaoVeiculo = "Confirma exclusao do registro";
inline constexpr const char* kVencimentoInvalido =
    "Vencimento inválido: informe o mês e o ano completos (MM/AAAA), com o mês de 01 a 12.";

inline constexpr const char* kCombustiveis[] = {"Álcool", "Gasolina", "Diesel", "Gasolina/Álcool", "Gás(GNV)", "Outro"};

// The items of "Ordem de Pesquisa", in this order; the window opens on Placa.
enum class OrdemVeiculos { Placa, Cliente, Modelo, Chassi };

// The branch's vehicles (parameter :Filial) with the owner's NOME and the model's DESCRICAO; a
// vehicle whose owner is not a client of the branch, or whose model is missing, is not listed.
std::string SqlListaVeiculos(OrdemVeiculos ordem);
// The field the "Pesquisar" box searches in that order.
std::string CampoPesquisaVeiculos(OrdemVeiculos ordem);

// The "Vencimento" box (month/year, "03/2025") as stored in AnoMesVenc ("202503"); a box without
// digits is a blank field. nullopt for anything else: a month or year cut short, or a month
// outside 1 to 12.
std::optional<std::string> AnoMesDoVencimento(const std::string& mesAno);
// AnoMesVenc as the box shows it.
std::string VencimentoDoAnoMes(const std::string& anoMes);

// A vehicle needs an owner and a model, and an expiry box either empty or holding a month/year.
std::optional<Recusa> RecusaVeiculo(const motor::ConjuntoDados& veiculo, const std::string& vencimento);

// "  Incluir": asks the plate in a box that takes no more than the field holds; cancelling does
// nothing and a blank plate is refused. The new row (branch, plate, no air conditioning, no power
// steering) is saved at once and put in edit mode: true then. A plate already registered fails the
// save with GravaRegistro's message and leaves nothing behind.
bool IncluiVeiculo(Sessao& sessao, motor::Tabela& veiculos);

// "Gravar": refuses a vehicle without owner or model, or with an expiry box that is not a
// month/year; stores the expiry box; saves; then, for the branch variant that keeps sister stores
// in step, copies the vehicle to them (their failure is shown, the vehicle stays saved).
ResultadoGravacao GravaVeiculo(Sessao& sessao, motor::Tabela& veiculos, const std::string& vencimento,
                               bool incluindo);

// "Cancelar": drops the changes; the row that "  Incluir" saved is deleted.
void CancelaVeiculo(motor::Tabela& veiculos, bool incluindo);

// "Excluir" of the list line's vehicle: a missing row is an error, then the question; true once
// deleted.
bool ExcluiVeiculo(Sessao& sessao, motor::Tabela& veiculos, const motor::Valor& filial, const motor::Valor& placa);
