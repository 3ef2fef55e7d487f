#pragma once
// The product image: a JPEG file in the images folder, named after the product's code
// left-padded with "0" to six digits (000042.jpg; 1234567.jpg keeps its seven), or after its
// reference in the variant that names images that way. The folder is a setting of the
// installation, in tarsel.ini:
//
//   [Produtos]
//   PastaImagens=<folder>
//
// relative to the installation folder or a full path; without it, the installation's imagens/.
// Whatever a reference holds, the file is always a plain file of that folder.

#include <optional>
#include <string>

#include "engine/conjunto_dados.h"
#include "session/sessao.h"

// Variant whose images are named by REFERENCIA instead of the code.
inline constexpr int kModeloImagemPorReferencia = 455;

// The images folder, ending in "/".
std::string PastaImagensProdutos(const Sessao& sessao);

// The image file of the product on the cursor (Cod_Reduz, or REFERENCIA by variant). Throws
// std::invalid_argument, saying why, when its name could not be a plain file of the folder (a
// reference with a slash, or blank).
std::string ArquivoImagemProduto(const Sessao& sessao, const motor::ConjuntoDados& produto);

// The file to show for the product: its image file when there is one; nullopt clears the box.
std::optional<std::string> ImagemParaMostrar(const Sessao& sessao, const motor::ConjuntoDados& produto);

// "Troca Imagem": the chosen file becomes the product's image (the folder is created when
// missing; the old file is replaced whole, never written through). False, with the error told,
// when it could not be.
bool TrocaImagemProduto(Sessao& sessao, const motor::ConjuntoDados& produto, const std::string& arquivoEscolhido);

// "Excluir Imagem": asks "Deseja excluir a imagem do produto?" and deletes the file when there is
// one. True when the product has no image file afterwards.
bool ExcluiImagemProduto(Sessao& sessao, const motor::ConjuntoDados& produto);
