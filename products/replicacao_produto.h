#pragma once
// A company group with a single product register keeps every store's copy of a product equal to
// the one just saved: after a save, the product's row, sizes and fiscal regions are rewritten in
// the data folder of each other store of the group.
//
// Each store is rewritten in one transaction of its own folder: its old rows are deleted and the
// saved ones copied in, or, when anything fails there (a row another desktop is editing, a folder
// that cannot be reached), that store keeps what it had. The other stores still get the product;
// the stores that failed are named in one message at the end, and saving the product again
// completes them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "session/sessao.h"

// Variant whose saves replicate even without a single product register.
inline constexpr int kModeloReplicaSempre = 172;
// Variant whose replication leaves the fiscal regions of the other stores alone.
inline constexpr int kModeloReplicaSemRegioes = 202;

// The tables of a product's copy, in the order they are rewritten.
std::vector<std::string> TabelasReplicacaoProduto(int modeloFatNf);

// Whether saving a product replicates it: a single product register (or variant 172) and a known
// principal store.
bool ReplicaAoGravarProduto(const Sessao& sessao);

struct LojaReplicacao {
    Loja loja;
    std::string pasta;  // its data folder: the data root plus its Diretorio, ending in "/"
};
// The stores of the group other than LojaAtual, in the session's order.
std::vector<LojaReplicacao> OutrasLojasDoGrupo(const Sessao& sessao);

struct FalhaReplicacao {
    Loja loja;
    std::string erro;
};

// Copies the product (FilialAtual, codigo) of the current store into every other store of the
// group, one transaction per store. `legenda`, when given, is told the window caption while it
// works ("Cadastro de produtos gravando lojas: " + the store's ordinal, then "Cadastro de
// produtos"). The stores that failed are named in one error message through the session's port
// and returned; nothing is done (and nothing returned) when the principal store is unknown.
std::vector<FalhaReplicacao> ReplicaProdutoLojas(Sessao& sessao, int64_t codigo,
                                                 const std::function<void(const std::string&)>& legenda = {});

// The loop of every copy into the group: `regrava` runs on each store other than LojaAtual, in
// one transaction of that store's folder (a throw leaves the store as it was and names it among
// the failures returned; the next store is tried). `legenda` is told each store's ordinal as
// ReplicaProdutoLojas tells it.
std::vector<FalhaReplicacao> RegravaNasOutrasLojas(
    Sessao& sessao, const std::function<void(motor::Motor&, const std::string&)>& regrava,
    const std::function<void(const std::string&)>& legenda = {});

// One message for the stores that failed: the title, each store with its error, the conclusion.
std::string MensagemFalhasReplicacao(const std::string& titulo, const std::vector<FalhaReplicacao>& falhas,
                                     const std::string& conclusao);
