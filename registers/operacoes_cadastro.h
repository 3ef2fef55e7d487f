#pragma once
// The steps every register window shares, without widgets: numbering, finding the row of the
// list's current line, deleting it, and positioning a list as the user types in a search box.

#include <optional>
#include <string>
#include <vector>

#include "engine/conjunto_dados.h"
#include "engine/motor.h"
#include "engine/tabela.h"
#include "engine/valor.h"
#include "session/sessao.h"

inline constexpr const char* kErroLocalizarEdicao = "Erro ao localizar registro para edição...";
inline constexpr const char* kConfirmaExclusao = "Confirma exclusão do registro?";
inline constexpr const char* kTituloIncluirNovo = "Incluir Novo";

// Why "Gravar" refuses a row: the message (an error box) and the field whose control is focused.
struct Recusa {
    std::string mensagem;
    std::string campo;
};

// What "Gravar" came to: saved, or not; after a refusal, the field whose control takes the focus.
struct ResultadoGravacao {
    bool gravado = false;
    std::string campoFoco;
};

// "Gravar" of a row that may be refused: the refusal's message as an error box, or the post
// through GravaRegistro (whose failure leaves the row in edit or insert mode).
ResultadoGravacao GravaSeAceito(Sessao& sessao, motor::ConjuntoDados& conjunto, const std::optional<Recusa>& recusa);

// The next code of a register: ULTIMO of the query (a "SELECT MAX(...) ULTIMO FROM ...") plus 1;
// 1 when the table is empty.
int ProximoCodigo(motor::Motor& motor, const std::string& nomeBanco, const std::string& sqlUltimo);

// A new row of a register numbered by the program, with its code, in insert mode (not posted).
void IncluiComCodigo(motor::Tabela& tabela, const std::string& campoCodigo, int codigo);

// "Alterar": the row with the list line's key (on the table's primary key), in edit mode through
// EditaRegistro. A missing row shows "Erro ao localizar registro para edição..." with an OK
// button, as an error or in the confirmation-style box some registers use; false then, and when
// the user gives up waiting for a locked row.
bool AlteraPelaChave(Sessao& sessao, motor::Tabela& tabela, const std::vector<motor::Valor>& chave,
                     TipoMensagem tipoFalta = TipoMensagem::Erro);

// "Excluir": asks the question (Yes/No), then deletes the row with the list line's key. False
// when the user says no or the row is gone.
bool ExcluiPelaChave(Sessao& sessao, motor::Tabela& tabela, const std::vector<motor::Valor>& chave,
                     const std::string& pergunta);

// After a row that "  Incluir" posted at once: the edit is dropped and the row deleted, so that
// cancelling the inclusion leaves nothing behind.
void DesfazInclusao(motor::Tabela& tabela);

// How a search box matches: a code exactly, a text by a case-insensitive prefix.
enum class TipoPesquisa { Codigo, Texto };

// The order of a list searched by its code or by its description.
enum class OrdemPesquisa { Codigo, Descricao };

// Moves the list to the first line, in its order, that matches what was typed. False, without
// moving, when nothing matches, the text is blank, or a code search is given something that is
// not a whole number.
bool LocalizaNaLista(motor::ConjuntoDados& lista, const std::string& campo, TipoPesquisa tipo,
                     const std::string& digitado);
