#pragma once
// Removing a whole document: "Excluir" of a stored quote or service order, and "Cancelar" of a
// document just created ("Incluir" or "Gerar OS"). Both undo what the document did (the quote it
// came from, the commitment of its parts, its mechanics' work) and delete its rows, all in one
// transaction.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/tabela.h"
#include "quotes/documento.h"
#include "session/sessao.h"

// The number every receivable of the order starts with: its code in six digits ("%6.6d").
std::string NumeroDuplicataDaOrdem(int64_t codigoOrdem);

// The receivables of service order codigoOrdem ("Duplicat.DB" on its primary order): from the
// nearest key to (filial, "0", codClifor, the number as "%6.6d") on, deletes while the row is of
// the branch, system "0" and the client and the first six characters of its number are digits that
// read as the order's number; stops at the first row that is not. Returns how many it deleted.
int ExcluiDuplicatas(motor::Tabela& duplicatas, int filial, int64_t codClifor, int64_t codigoOrdem);

// What refuses "Excluir" before the access check and the confirmation are asked: "Ordem de serviço
// já foi baixada" for a service order closed and withdrawn from stock. nullopt otherwise.
std::optional<std::string> RecusaExclusao(Sessao& sessao, const ChaveDocumento& chave);

enum class ResultadoExclusao {
    Excluido,
    NaoEncontrado,  // nothing to do, nothing told
    Recusado,       // withdrawn meanwhile, or a failure: told, nothing changed
};

// "Excluir", once the user confirmed: in one transaction a service order gives its quote back
// (GerouOS false, NumOS 0) and loses its receivables (ExcluiDuplicatas); the "SegTerce.db" row
// goes, unless the document of the other kind with the same number still uses it; every item is
// undone with EstornaItem and deleted; then the header.
ResultadoExclusao ExcluiDocumento(Sessao& sessao, const ChaveDocumento& chave);

// "Cancelar" of a document created in this session (the window has already cancelled its edit):
// the same as "Excluir" without receivables (a new document has none), so its parts leave the
// commitment and the quote it was just generated from is free to generate again. False when
// nothing was deleted (a failure was told).
bool CancelaDocumentoNovo(Sessao& sessao, const ChaveDocumento& chave);
