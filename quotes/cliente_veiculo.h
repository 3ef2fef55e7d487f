#pragma once
// What the header's "Geral" page shows about its client and vehicle, and what choosing a plate
// writes into the header.

#include <cstdint>
#include <string>

#include "engine/conjunto_dados.h"
#include "session/sessao.h"

struct DadosCliente {
    std::string telefone;      // TELEFONE1
    std::string tipoCadastro;  // " Tipo de Cadastro ": "C1", "C2" or none
};

// The client of the session's branch. A client with a CGC is "C1"; one whose "Clifor2.DB" row
// names a workplace (LOCALTRAB) is "C2", whatever its CGC. Blank for a missing client.
DadosCliente LeCliente(Sessao& sessao, int64_t codClifor);

struct DadosVeiculo {
    std::string descricao;   // the model's
    std::string ano;         // Ano_Fabric
    std::string contrato;    // NumContrato
    std::string vencimento;  // AnoMesVenc as "MM/YYYY"
};

// The vehicle of the session's branch with that plate; blank when there is none.
DadosVeiculo LeVeiculo(Sessao& sessao, const std::string& placa);

// A plate chosen for the header in edit mode: the insurer becomes the vehicle's, and the client
// its owner when the header has none or another. True when the client changed. Nothing happens
// for a plate not registered in the branch.
bool AplicaVeiculoEscolhido(Sessao& sessao, motor::ConjuntoDados& cabecalho);
