#pragma once
// "Excluir" of the product register: only an inactive product, with a reason of at least ten
// characters written to the audit log, and never one that any invoice item of any branch names.

#include "engine/tabela.h"
#include "session/sessao.h"

inline constexpr const char* kInativeParaExcluir = "ATENÇÃO : primeiro inative o produto para poder excluir!";
inline constexpr const char* kConfirmaExclusaoProduto =
    "Confirma exclusao do registro?\n\nNa tela a seguir, informe o motivo da exclusão com no mínimo 10 caracteres...";
inline constexpr const char* kTituloMotivoExclusao = "Informe o motivo da exclusão :";
inline constexpr const char* kRotuloMotivoExclusao = "Motivo :";
inline constexpr const char* kFaltaMotivoExclusao =
    "ATENÇÃO : Produto não excluido, você precisa informar o motivo da exclusão... tente novamente!";
inline constexpr const char* kProdutoComMovimentacao = "Item possui movimentação, impossível excluir!!!";
inline constexpr const char* kProdutoExcluido = "Produto excluido com sucesso!!!";

// Asks and deletes the product on which `produtos` stands, with its fiscal regions and sizes of
// the same branch, in one transaction. True when it was deleted.
bool ExcluiProduto(Sessao& sessao, motor::Tabela& produtos);

// Cancelling an inclusion: the row posted when it began goes, and with it the fiscal regions,
// sizes, FCI and price-table rows added meanwhile, so that a product later given the same code does not
// inherit them. One transaction.
void DesfazInclusaoProduto(Sessao& sessao, motor::Tabela& produtos);
