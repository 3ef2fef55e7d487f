#pragma once
// "Pesquisa Avançada": the products of every branch whose name holds the text typed in the
// register's search box, in any case. The text is a bound value.

#include <string>

#include "engine/consulta.h"

// Opens `q` on FILIAL, COD_REDUZ, NOME1 and UNID_PAD of the products whose NOME1 holds `texto`.
void AbrePesquisaAvancadaProdutos(motor::Consulta& q, const std::string& texto);
