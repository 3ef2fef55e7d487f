#pragma once
// The editor's list of documents: the branch's quotes and service orders with their client and
// vehicle, as "Mostrar", "Situação" and "Ordem Pesquisa" choose, and the "Pesquisar" box that
// moves it.

#include <string>

#include "engine/conjunto_dados.h"
#include "engine/consulta.h"

// The items of the three choices, in the order the window lists them.
enum class MostrarDocumentos { Orcamentos, OrdensServico, Todos };
enum class SituacaoDocumentos { EmAberto, Encerradas, Todas };
enum class OrdemDocumentos { Codigo, Data, Placa, Veiculo, Cliente };

// The list's text: the headers of branch :Filial (and of kind :Tipo when one kind is shown),
// each with its client's name CLIENTE and its vehicle's model MODEVEIC. Open and closed look only
// at DataFimOS, so a quote is always open. Documents that tie in the order come in key order.
std::string SqlListaDocumentos(MostrarDocumentos mostrar, SituacaoDocumentos situacao, OrdemDocumentos ordem);
// The same rows in exactly the opposite order, to read the end of the list first.
std::string SqlListaDocumentosInversa(MostrarDocumentos mostrar, SituacaoDocumentos situacao, OrdemDocumentos ordem);

// Runs the list of the branch with those choices.
void AbreListaDocumentos(motor::Consulta& lista, int filial, MostrarDocumentos mostrar, SituacaoDocumentos situacao,
                         OrdemDocumentos ordem);

// "Pesquisar": moves the list to the row that matches what was typed, in the list's order: the
// code equal to the text read as a whole number; the entry date, only once ten characters
// (dd/mm/yyyy) were typed; the first plate, model or client name that begins with the text, in
// any case. False, without moving, when nothing matches or the text is blank. A code that is not
// a whole number, or ten characters that are not a date, raise std::invalid_argument with the
// message for the user.
bool PesquisaListaDocumentos(motor::ConjuntoDados& lista, OrdemDocumentos ordem, const std::string& digitado);
