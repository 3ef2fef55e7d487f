// The product image: its folder (an installation setting), its file name, and replacing and
// deleting it without ever reaching outside the folder.

#include <filesystem>
#include <fstream>

#include "products/imagem_produto.h"
#include "session/arquivo_ini.h"
#include "tests/products/rotinas_teste.h"

using namespace produtos_teste;
namespace fs = std::filesystem;

namespace {

// Tests the product image helpers against a test installation. SetUp adds three branch-1 products:
// 42 with reference "77", 1234567 with reference "../../fora" and 8 with none. It then opens the
// product table and writes a chosen image into the test folder, outside the image folder. Each
// test positions the table with em() and passes it, with the session, to the function under test.
// Expected paths are built from pasta(), and every question or message a call raises is queued on
// roteiro before that call.
std::string conteudo(const fs::path& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

struct ImagemProduto : ProdutosTeste {
    motor::Tabela produtos{inst.motor, Sessao::kAlias, "Estproma.DB"};
    fs::path escolhida;

    void SetUp() override {
        produto(1, 42, "PASTILHA", {{"REFERENCIA", "77"}});
        produto(1, 1234567, "DISCO", {{"REFERENCIA", "../../fora"}});
        produto(1, 8, "SEM REFERENCIA");
        produtos.abre();
        // The chosen file holds a known text, so a test can check the bytes that were copied, not
        // just that a file exists.
        escolhida = inst.pasta.caminho() / "escolhida.jpg";
        std::ofstream(escolhida) << "JPEG nova";
    }
    // The key is {branch 1, code}. A missing product fails the test through EXPECT_TRUE, but the
    // table is still returned, left wherever the search put it.
    const motor::ConjuntoDados& em(int64_t codigo) {
        EXPECT_TRUE(produtos.buscaChave({1, static_cast<long long>(codigo)}));
        return produtos;
    }
    std::string pasta() { return PastaImagensProdutos(inst.sessao); }
};

// The setting is written between calls, and each call reflects it. With no setting the folder is
// "imagens/" under the installation. A relative setting is joined to the installation folder, an
// absolute one is taken as it is, and both gain a trailing slash.
TEST_F(ImagemProduto, PastaDaInstalacaoPorConfiguracao) {
    const auto ini = inst.sessao.pastaInstalacao + "tarsel.ini";
    EXPECT_EQ(pasta(), inst.sessao.pastaInstalacao + "imagens/");
    GravaIni(ini, "Produtos", {{"PastaImagens", "fotos/produtos"}});
    EXPECT_EQ(pasta(), inst.sessao.pastaInstalacao + "fotos/produtos/");
    const auto completa = (inst.pasta.caminho() / "outra").string();
    GravaIni(ini, "Produtos", {{"PastaImagens", completa}});
    EXPECT_EQ(pasta(), completa + "/");
}

TEST_F(ImagemProduto, NomeDoArquivoPeloCodigoOuPelaReferencia) {
    // By default the code is zero-padded to six digits (42 gives "000042.jpg"). A seven-digit code
    // is kept whole.
    EXPECT_EQ(ArquivoImagemProduto(inst.sessao, em(42)), pasta() + "000042.jpg");
    EXPECT_EQ(ArquivoImagemProduto(inst.sessao, em(1234567)), pasta() + "1234567.jpg");
    // In this model the reference names the file and is padded the same way ("77" gives
    // "000077.jpg"). A reference with a slash, or a blank one, throws instead of producing a path.
    inst.sessao.ModeloFatNf = kModeloImagemPorReferencia;
    EXPECT_EQ(ArquivoImagemProduto(inst.sessao, em(42)), pasta() + "000077.jpg");
    EXPECT_THROW(ArquivoImagemProduto(inst.sessao, em(1234567)), std::invalid_argument) << "a reference with a slash";
    EXPECT_THROW(ArquivoImagemProduto(inst.sessao, em(8)), std::invalid_argument) << "a blank reference";
}

TEST_F(ImagemProduto, TrocarMostraEExcluirAImagem) {
    EXPECT_EQ(ImagemParaMostrar(inst.sessao, em(42)), std::nullopt);
    ASSERT_TRUE(TrocaImagemProduto(inst.sessao, em(42), escolhida.string()));
    EXPECT_EQ(ImagemParaMostrar(inst.sessao, em(42)), pasta() + "000042.jpg");
    EXPECT_EQ(conteudo(pasta() + "000042.jpg"), "JPEG nova");

    // Answering No keeps the file and returns false. Only Yes deletes it, after which there is
    // nothing to show.
    roteiro.esperaPergunta("Deseja excluir a imagem do produto?", Resposta::Nao);
    EXPECT_FALSE(ExcluiImagemProduto(inst.sessao, em(42)));
    EXPECT_TRUE(fs::exists(pasta() + "000042.jpg"));
    roteiro.esperaPergunta("Deseja excluir a imagem do produto?", Resposta::Sim);
    EXPECT_TRUE(ExcluiImagemProduto(inst.sessao, em(42)));
    EXPECT_EQ(ImagemParaMostrar(inst.sessao, em(42)), std::nullopt);
}

TEST_F(ImagemProduto, NadaSaiDaPastaDeImagens) {
    // A link left in the folder under the product's name is replaced, never written through.
    const auto alvo = inst.pasta.caminho() / "alheio.txt";
    std::ofstream(alvo) << "intocado";
    fs::create_directories(pasta());
    fs::create_symlink(alvo, pasta() + "000042.jpg");
    // The replacement must leave the link's target untouched and leave a regular file under the
    // product's name.
    ASSERT_TRUE(TrocaImagemProduto(inst.sessao, em(42), escolhida.string()));
    EXPECT_EQ(conteudo(alvo), "intocado");
    EXPECT_FALSE(fs::is_symlink(pasta() + "000042.jpg"));

    // A reference that names another folder never becomes a path.
    inst.sessao.ModeloFatNf = kModeloImagemPorReferencia;
    roteiro.esperaMensagem("Erro ao trocar imagem do produto: a referência \"../../fora\" não serve de nome de arquivo",
                           TipoMensagem::Erro);
    // Here the bad reference is reported as an error message and the call returns false, where
    // ArquivoImagemProduto throws.
    EXPECT_FALSE(TrocaImagemProduto(inst.sessao, em(1234567), escolhida.string()));
    EXPECT_EQ(ImagemParaMostrar(inst.sessao, em(1234567)), std::nullopt);
    // Neither the test folder nor the installation folder may gain a fora.jpg.
    EXPECT_FALSE(fs::exists(inst.pasta.caminho() / "fora.jpg"));
    EXPECT_FALSE(fs::exists(inst.sessao.pastaInstalacao + "fora.jpg"));
}

}  // namespace
