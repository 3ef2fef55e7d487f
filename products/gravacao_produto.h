#pragma once
// "Gravar" of the product register: the required fields, the audit entries, the check that
// refuses to inactivate a product with stock, and the save itself, which writes the product,
// its derived fields and the description log in one transaction.

#include <optional>
#include <string>
#include <vector>

#include "engine/tabela.h"
#include "registers/operacoes_cadastro.h"
#include "session/sessao.h"

inline constexpr const char* kJanelaProduto = "FoCadProduto";
inline constexpr const char* kProdutoComSaldo = "Produto com saldo não pode ser desativato";
inline constexpr const char* kSaldoNoDeposito = "Saldo no deposito: ";

// One entry of the product register in the audit log.
void RegistraLogProduto(Sessao& sessao, const std::string& acao, const std::string& texto);

// The first required field left blank, with its message, in the order the register checks them;
// the CEST notice of a product under tax substitution is shown on the way and does not refuse.
std::optional<Recusa> RecusaCamposProduto(Interacao& interacao, const motor::ConjuntoDados& produto);

// What the product was when it was opened, for the audit entries of the save.
struct ProdutoAoAbrir {
    std::string producao;
    std::string conversao;  // as the box showed it; only an alteration compares it
};

// The audit entries of a save in mode `processo` ('I' or 'A').
void RegistraGravacaoProduto(Sessao& sessao, const motor::ConjuntoDados& produto, char processo,
                             const ProdutoAoAbrir& aoAbrir, const std::string& conversaoAgora);

// Why the product cannot be saved inactive: empty when it may be; otherwise "Produto com saldo
// não pode ser desativato" and one "Saldo no deposito: " line per balance row of the current
// month. It has stock when the previous month's balance plus the current month's invoice items
// (entries below parameter 50 add, exits above it subtract) is not zero, or when the month has
// any item of it.
std::vector<std::string> RecusaInativacao(Sessao& sessao, int codigo, const std::string& anoMes);

// Writes the derived fields (GRADE by whether the product has sizes, REFERENCIA, Nivel6 as six
// digits) and posts the product, with the row of today's description log when the name changed
// from `nomeAntes`, all in one transaction: on any failure nothing is written and the product
// stays in edit. False (the reason shown) then.
bool GravaProduto(Sessao& sessao, motor::Tabela& produtos, const std::string& referencia,
                  const std::optional<std::string>& nomeAntes, const std::string& hojeIso);

// The product's row of that day in "Sped_AlteraProduto.DB", made or replaced with the name
// that the change replaced: a product keeps one row a day.
void RegistraAlteracaoDescricao(motor::Motor& motor, int filial, int codigo, const std::string& hojeIso,
                                const std::string& nomeAnterior);

// Whether another product of the branch has that reference.
bool ReferenciaEmUso(motor::Motor& motor, int filial, int codigo, const std::string& referencia);
