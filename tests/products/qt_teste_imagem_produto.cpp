// The register's image box and "Restaurar Padrão" of its grids, headless.

#include <QImage>
#include <QStandardItemModel>
#include <QTableView>

#include <filesystem>
#include <fstream>

#include "products/imagem_produto.h"
#include "products/qt_colunas_produto.h"
#include "products/qt_imagem_produto.h"
#include "tests/products/rotinas_teste.h"
#include "ui/qt_layout_grade.h"

using namespace produtos_teste;
namespace fs = std::filesystem;

namespace {

// Opens product 42 in Estproma.DB positioned on its row, and gives the box a fixed 120×80 size so
// the scaling can be checked.
struct QuadroImagem : ProdutosTeste {
    motor::Tabela produtos{inst.motor, Sessao::kAlias, "Estproma.DB"};
    QuadroImagemProduto quadro;

    void SetUp() override {
        produto(1, 42, "PASTILHA");
        produtos.abre();
        ASSERT_TRUE(produtos.buscaChave({1, 42}));
        quadro.resize(120, 80);
        fs::create_directories(PastaImagensProdutos(inst.sessao));
    }
};

TEST_F(QuadroImagem, MostraAImagemDoProdutoOuNada) {
    // No file exists yet in the images folder, so the box stays empty.
    MostraImagemProd(quadro, inst.sessao, produtos);
    EXPECT_FALSE(quadro.temImagem());

    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    ASSERT_TRUE(imagem.save(QString::fromStdString(ArquivoImagemProduto(inst.sessao, produtos)), "JPG"));
    MostraImagemProd(quadro, inst.sessao, produtos);
    ASSERT_TRUE(quadro.temImagem());
    // The 40×20 image has a 2:1 shape. Fitting it into 120×80 gives width 120 and height 60.
    EXPECT_EQ(quadro.pixmap().size(), QSize(120, 60)) << "scaled into the box, keeping its shape";

    // A file that is no image clears the box and says why.
    std::ofstream(ArquivoImagemProduto(inst.sessao, produtos), std::ios::trunc) << "não é JPEG";
    roteiro.esperaMensagem("Erro ao carregar imagem do produto: Unsupported image format", TipoMensagem::Erro);
    MostraImagemProd(quadro, inst.sessao, produtos);
    EXPECT_FALSE(quadro.temImagem());
}

TEST_F(QuadroImagem, RestaurarPadraoApagaOLayoutENaoDeixaGravarOAtual) {
    QTableView grade;
    grade.setObjectName("DbgProdutos");
    QStandardItemModel modelo(1, 2);
    grade.setModel(&modelo);
    // Passing true writes the grid's layout to DirIni under the grid's object name.
    SalvaColunasGrade(true, grade, inst.sessao.DirIni);
    const auto arquivo = inst.sessao.DirIni + "DbgProdutos.ini";
    ASSERT_TRUE(fs::exists(arquivo));

    bool restaurarGrids = true;
    roteiro.esperaMensagem("Para concluir esta alteração, a tela será fechada!!!", TipoMensagem::Informacao);
    RestauraPadraoColunasGrade(grade, inst.sessao.DirIni, restaurarGrids, inst.interacao);
    EXPECT_FALSE(fs::exists(arquivo));
    // The restore deletes the file and clears the flag. A later save with the flag false writes
    // nothing, so the default layout holds on the next opening.
    EXPECT_FALSE(restaurarGrids);
    SalvaColunasGrade(restaurarGrids, grade, inst.sessao.DirIni);
    EXPECT_FALSE(fs::exists(arquivo)) << "closing the form writes nothing back";
}

}  // namespace
