#pragma once
// The receivables of a closed service order ("Duplicat.DB"): generated again from scratch each
// time, the order's total split into instalments one "Gravar" at a time, each instalment also
// entered by due date ("DUPLICA2.DB").
//
// The instalment being typed lives in a one-row table in memory, never in the company's tables:
// nothing is written, and nothing is held, while the user types. Each "Gravar" writes the
// receivable and its due-date row in one short transaction.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/conjunto_dados.h"
#include "engine/tabela_memoria.h"
#include "quotes/documento.h"
#include "session/sessao.h"
#include "session/valor_fixo.h"

// What the stored header of the order gives its receivables.
struct OrdemDuplicatas {
    int filial = 0;
    int64_t codigo = 0;
    int64_t codClifor = 0;
    motor::Valor dataFimOS;  // the receivables' entry and issue date
    ValorFixo valorTotal;
};

// The stored header; nullopt when it is gone.
std::optional<OrdemDuplicatas> LeOrdemDuplicatas(Sessao& sessao, const ChaveDocumento& chave);

// The first step of generating them again: the order's receivables (ExcluiDuplicatas) deleted in
// one transaction. False after a failure was told; nothing was deleted then.
bool ApagaDuplicatasDaOrdem(Sessao& sessao, const OrdemDuplicatas& ordem);

// Enters the receivable the data set stands on in "DUPLICA2.DB" by its branch, system, due date,
// number, client and entry date, unless it is there already; saved with GravaRegistro. False
// after a failure was told through the port.
bool GravaDuplica2(Sessao& sessao, const motor::ConjuntoDados& duplicata, Interacao& interacao);

// The remaining value as "Saldo" shows it: "#,###,##0.00" right-aligned in `largura` characters.
std::string FormataSaldo(ValorFixo saldo, int largura);

enum class ResultadoParcela {
    Gravada,    // stored; another instalment is pending
    Concluida,  // stored, and nothing remains to split
    Recusada,   // told why; nothing stored, the typed instalment stays as it was
};

class DesdobramentoDuplicatas {
public:
    // The remaining value starts at the order's total; the first instalment pending carries the
    // order's number and the whole total.
    DesdobramentoDuplicatas(Sessao& sessao, OrdemDuplicatas ordem);

    // The instalment being typed: one row with the fields of "Duplicat.DB".
    motor::Tabela& pendente() { return *pendente_; }
    const OrdemDuplicatas& ordem() const { return ordem_; }
    ValorFixo saldo() const { return saldo_; }
    // Instalments stored so far.
    int nSequencia() const { return nSequencia_; }

    // False, after "Valor maior que o saldo", when the pending value is above the remaining one.
    bool valorCabeNoSaldo();

    // "Gravar": the pending instalment becomes a receivable of the order, with the order's
    // client, number and dates, the remaining value as the invoice value (and, on the first one,
    // as the goods value), and its own value as its balance; then "Duplicata gravada", the
    // remaining value goes down, and a new instalment with the order's number is pending. A
    // number already used is "Duplicata ja existe" and stores nothing: the next "Gravar" is
    // still that same instalment.
    ResultadoParcela grava();

private:
    void novaPendente(bool primeira);

    Sessao& sessao_;
    OrdemDuplicatas ordem_;
    ValorFixo saldo_;
    int nSequencia_ = 0;
    std::unique_ptr<motor::TabelaMemoria> pendente_;
};
