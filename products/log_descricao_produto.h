#pragma once
// The viewer of a product's description-change log ("Consulta Log de Alteração de Descrição do
// Produto"): the names the product had before each day's change, the latest change first.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/consulta.h"
#include "session/sessao.h"

struct ColunaLogDescricao {
    const char* campo;
    const char* titulo;
    int largura;  // pixels
};
// The viewer's grid: "Data Altera" and "Descrição Anterior".
const std::vector<ColunaLogDescricao>& ColunasLogDescricaoProduto();

// "Produto : " + code + " - " + name, the viewer's caption.
std::string TituloLogDescricaoProduto(int64_t codigo, const std::string& nome);

// Whether the user may open the viewer: asked of the permissions (with their message) only when
// the back-office system started the program.
bool PodeConsultarLogDescricao(Sessao& sessao);

// The log rows of the product (FilialAtual, codigo), newest first, open: DataAlteracao and
// Descricao.
std::unique_ptr<motor::Consulta> AbreLogDescricaoProduto(Sessao& sessao, int64_t codigo);
