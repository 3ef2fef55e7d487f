#pragma once
// The items of the document being edited: a new item, a change, the save and the deletion, each
// with its effects on the product's commitment, the mechanics' work and the header's totals.
//
// The window keeps the header in edit mode while its items are edited, and an item in insert or
// edit mode while the user types it. Saving and deleting write the item, the commitment and the
// header's totals in one transaction and put the header back into edit mode; when anything fails
// nothing is written and the cursors show again what the user saw and typed.
//
// A change takes the old quantity out of the commitment in the same transaction that adds the new
// one: nothing is written when the change starts, and cancelling a change writes nothing.

#include <optional>

#include "engine/tabela.h"
#include "quotes/documento.h"
#include "session/sessao.h"
#include "stock/empenho.h"
#include "ui/interacao.h"

// Undoes what an item did before it is deleted: a part of a service order gives its quantity
// back to the product's commitment; a service of a service order loses its mechanics' work
// ("OperMeca.DB"). Items of quotes have neither. False when the product could not be changed
// (its reason was shown through the port).
bool EstornaItem(const motor::ConjuntoDados& item, motor::Tabela& produtos, motor::Tabela& trabalhos,
                 Interacao& interacao);

// Inside a transaction, before a commitment event on the item: holds its product's row (when the
// item commits and the product exists) until the transaction ends; the engine's refusal is thrown.
void ReservaProdutoDoItem(motor::Tabela& produtos, const ItemEmpenho& item);

// The number of a new item: the highest Item of the document, parts and services alike, + 1.
int ProximoNumeroItem(Sessao& sessao, const ChaveDocumento& chave);

// Item "Incluir": `itens` (the window's cursor on the document's items) inserts an item of the
// document numbered ProximoNumeroItem, with the default sector and QuantPedido 0.
void IniciaInclusaoItem(Sessao& sessao, motor::Tabela& itens, const ChaveDocumento& chave, int setorPadrao);

// Item "Alterar": puts the current item into edit mode (asking while another desktop holds it)
// and gives it as it stands, which the save needs to move the commitment. nullopt when there is
// no item or the user gave up.
std::optional<ItemEmpenho> IniciaAlteracaoItem(motor::Tabela& itens, Interacao& interacao);

enum class ResultadoGravacaoItem {
    Gravado,
    SemSetoresCadastrados,  // told; the window opens the sectors register
    SetorNaoInformado,      // told
    SaldoInsuficiente,      // told; the window focuses "Quantidade"
    Falhou,                 // told (a row another desktop holds, an engine error)
};

// Item "Gravar". The sector is checked first ("Não existem setores cadastrados, cadastre na
// próxima tela." or "Setor de Origem não foi informado."); then, in one transaction: the old
// quantity of a changed item (itemAnterior, from IniciaAlteracaoItem) leaves the commitment, the
// stock check of a part of a service order, the replacement date of a maintenance service, the
// item's prices (CalculaItem), the post, the new quantity into the commitment, the header's
// totals (CalculaTotais) and the header's post. The header, in edit mode before, is in edit mode
// again after. `agora` gives the month of the stock check.
ResultadoGravacaoItem GravaItemDocumento(Sessao& sessao, motor::Tabela& cabecalho, motor::Tabela& itens,
                                         const std::optional<ItemEmpenho>& itemAnterior, const Momento& agora);

// Item "Excluir" (after the confirmation): in one transaction EstornaItem, the item's deletion,
// the header's totals and its post; the header is in edit mode again after. False when nothing
// was deleted (no item, or a failure that was told).
bool ExcluiItemDocumento(Sessao& sessao, motor::Tabela& cabecalho, motor::Tabela& itens);
