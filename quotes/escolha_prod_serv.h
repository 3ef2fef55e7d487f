#pragma once
// The part and service picker without its window: the branch's active parts and its services,
// each list in the order its search box asks for, the available quantity of a part, and what
// picking writes into the document's item.

#include <string>

#include "engine/conjunto_dados.h"
#include "engine/consulta.h"
#include "engine/tabela.h"
#include "session/sessao.h"

// The orders of the two lists, by the search box the user entered.
enum class OrdemPecas { Codigo = 1, Referencia = 2, Descricao = 3 };
enum class OrdemServicos { Codigo = 1, Descricao = 2 };

// Parts: products of branch :Filial whose first group level sorts below "90", active (SITUACAO
// "1"). Services: those of group "90", whatever their situation.
std::string SqlPecas(OrdemPecas ordem);
std::string SqlServicos(OrdemServicos ordem);
void AbrePecas(motor::Consulta& pecas, int filial, OrdemPecas ordem);
void AbreServicos(motor::Consulta& servicos, int filial, OrdemServicos ordem);

// The field a search box looks in, and whether it is a code.
const char* CampoPesquisaPecas(OrdemPecas ordem);
const char* CampoPesquisaServicos(OrdemServicos ordem);

// "Saldo": the month's balance of the part (any size, depot 1) less its commitment (QTD_EMP1,
// when above 0 and the branch's variant is not 158), as "%10.3n".
std::string SaldoDisponivelPeca(Sessao& sessao, motor::Tabela& sldpr, const motor::ConjuntoDados& peca,
                                const std::string& anoMes);

// "Inserir Peça" / "Inserir Serviço": the item being included or changed takes the kind, the code,
// LISTA1 as its gross price, the unit and the description (cut to the item's field) of the row.
void InsereProdutoNoItem(motor::ConjuntoDados& item, const motor::ConjuntoDados& produto, const std::string& tipoItem);
