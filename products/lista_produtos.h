#pragma once
// The register's list of products: the branch's products in one of the ten search orders, as
// "Filtrar" and "Sem Filtro" leave them, and the search text that moves it. Every text the user
// types reaches the database as a bound parameter.

#include <string>
#include <vector>

#include "engine/consulta.h"
#include "engine/motor.h"
#include "engine/valor.h"
#include "products/regras_variante_produto.h"

// The combo's items, in the order of OrdemProduto.
inline constexpr const char* kTextosOrdemProduto[] = {
    "Codigo", "Classificação", "Classificação Fiscal", "Marca", "Nivel / Alfa",
    "Nome", "Referencia", "Ref. Fornecedor", "Formula", "Código Outro Sistema"};

enum class SituacaoFiltro { Ativos, Inativos, Todos };
// The NCM and CEST combos: any value, only blank ones, only filled ones.
enum class Preenchimento { Indiferente, NaoPreenchido, Preenchido };

// What "Filtrar" keeps; the default is the list as the window opens (active products only).
// Each non-empty text keeps the products whose field equals it.
struct FiltroProdutos {
    SituacaoFiltro situacao = SituacaoFiltro::Ativos;
    std::string referencia, refFornec, nome2, nome3, ncm, unidade, marca, origem;
    Preenchimento ncmPreenchido = Preenchimento::Indiferente;
    Preenchimento cestPreenchido = Preenchimento::Indiferente;

    // "Sem Filtro": every product of the branch, inactive ones too.
    static FiltroProdutos semFiltro() {
        FiltroProdutos f;
        f.situacao = SituacaoFiltro::Todos;
        return f;
    }
};

// The fields whose order the list follows for an order that has an index; the orders searched
// by value ("Formula", "Código Outro Sistema") have none and keep the list's order.
std::vector<std::string> CamposDaOrdem(OrdemProduto ordem);
bool OrdemTemIndice(OrdemProduto ordem);

// What a search text stands for in the order's key fields: the code read as a whole number
// (nothing when it is not one); "Classificação" cut into the six levels (2, 3, 4, 3, 6 and 6
// characters) and "Nivel / Alfa" into the five levels and the name (30), a level past the text
// left blank; the other orders, the text itself.
std::vector<motor::Valor> ChaveDaPesquisa(OrdemProduto ordem, const std::string& texto);

// Runs the list of the branch in the order `ordemLista` (one with an index) with the filter.
// The list is read in blocks as the grid reaches it.
void AbreListaProdutos(motor::Consulta& lista, int filial, OrdemProduto ordemLista, const FiltroProdutos& filtro);

// The search text typed in order `ordem`: for an order with an index, the list goes to the
// nearest key (the first row whose key is not below the typed one, or the last row); for the
// orders searched by value, to the first product whose field begins with the text, in any case.
// False, without moving, when the text is empty or nothing matches a search by value.
bool PesquisaListaProdutos(motor::Motor& motor, motor::Consulta& lista, int filial, OrdemProduto ordemLista, const FiltroProdutos& filtro,
                           OrdemProduto ordem, const std::string& texto);
