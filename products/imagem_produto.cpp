/*
 * Locates, shows, replaces and deletes a product's image file. PastaImagensProdutos reads the
 * folder from the installation's ini. nomeDoArquivo builds the name from the code or reference and
 * refuses names that could leave the folder. The other functions all go through
 * ArquivoImagemProduto, so they agree on one path.
 */
#include "products/imagem_produto.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "session/arquivo_ini.h"
#include "session/textos.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kIniInstalacao = "tarsel.ini";

std::string nomeDoArquivo(const Sessao& sessao, const motor::ConjuntoDados& produto) {
    const bool porReferencia = sessao.ModeloFatNf == kModeloImagemPorReferencia;
    const std::string base = porReferencia ? produto.valor("REFERENCIA").comoTexto()
                                           : std::to_string(produto.valor("Cod_Reduz").comoInteiro());
    if (base.empty()) throw std::invalid_argument("o produto não tem referência");
    // A reference is typed by the user: it must never name another folder.
    if (base.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        throw std::invalid_argument("a referência \"" + base + "\" não serve de nome de arquivo");
    return CompletaEsquerda(base, 6, '0') + ".jpg";
}

}  // namespace

std::string PastaImagensProdutos(const Sessao& sessao) {
    const fs::path instalacao = sessao.pastaInstalacao;
    const std::string valor = LeIni((instalacao / kIniInstalacao).string(), "Produtos", "PastaImagens");
    // A relative setting is joined under the installation folder, while an absolute one replaces
    // it, as path's operator/ does.
    std::string pasta = (instalacao / (valor.empty() ? std::string("imagens") : valor)).lexically_normal().string();
    if (pasta.back() != '/') pasta += '/';
    return pasta;
}

std::string ArquivoImagemProduto(const Sessao& sessao, const motor::ConjuntoDados& produto) {
    return PastaImagensProdutos(sessao) + nomeDoArquivo(sessao, produto);
}

std::optional<std::string> ImagemParaMostrar(const Sessao& sessao, const motor::ConjuntoDados& produto) {
    try {
        const auto arquivo = ArquivoImagemProduto(sessao, produto);
        std::error_code erro;
        // The error_code overload does not throw, so an unreadable path just means no image; an
        // invalid name, caught below, gives the same nullopt.
        if (fs::is_regular_file(arquivo, erro)) return arquivo;
    } catch (const std::invalid_argument&) {
    }
    return std::nullopt;
}

bool TrocaImagemProduto(Sessao& sessao, const motor::ConjuntoDados& produto, const std::string& arquivoEscolhido) {
    try {
        const fs::path destino = ArquivoImagemProduto(sessao, produto);
        fs::create_directories(destino.parent_path());
        // Copied beside and renamed over: a link left in the folder is replaced, not followed,
        // and nobody sees half a file.
        fs::path temporario = destino;
        temporario += ".novo";
        // Clears a leftover from an earlier failed attempt, since copy_file with default options
        // fails when the target exists.
        fs::remove(temporario);
        fs::copy_file(arquivoEscolhido, temporario);
        fs::rename(temporario, destino);
        return true;
    } catch (const std::exception& e) {
        sessao.interacao.erro("Erro ao trocar imagem do produto: " + std::string(e.what()));
        return false;
    }
}

bool ExcluiImagemProduto(Sessao& sessao, const motor::ConjuntoDados& produto) {
    if (!sessao.interacao.confirma("Deseja excluir a imagem do produto?")) return !ImagemParaMostrar(sessao, produto);
    try {
        // Removing a file that is not there is no error, so this also returns true when there was
        // no image.
        fs::remove(ArquivoImagemProduto(sessao, produto));
        return true;
    } catch (const std::exception& e) {
        sessao.interacao.erro("Erro ao excluir imagem do produto: " + std::string(e.what()));
        return false;
    }
}
