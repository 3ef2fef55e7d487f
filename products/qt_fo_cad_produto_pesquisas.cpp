// The register's searches that open a dialog of their own: by observation and by name
// ("Pesquisa Avançada"); the code picked becomes the search text in the order "Codigo".

#include <QComboBox>
#include <QLineEdit>

#include "products/qt_fo_cad_produto.h"
#include "products/qt_fo_pesq_avancada_produtos.h"
#include "products/qt_fo_pesquisa_obs_produto.h"

void TFoCadProduto::vaiAoCodigoEscolhido(int64_t codigo) {
    if (ordem() != OrdemProduto::Codigo) cbOrdem->setCurrentIndex(static_cast<int>(OrdemProduto::Codigo));
    edPesquisa->setText(QString::number(codigo));
    edPesquisaChange(edPesquisa->text());
}

void TFoCadProduto::btnPesquisaObsClick() {
    protegido([this] {
        const int64_t codigo = PesquisaProdutoPorObservacao(sessao_, this);
        if (codigo > 0) vaiAoCodigoEscolhido(codigo);
    });
}

void TFoCadProduto::btnPesquisaAvancadaClick() {
    const std::string texto = edPesquisa->text().toStdString();
    if (texto.empty()) return;
    protegido([&] {
        if (const auto codigo = PesquisaAvancadaProdutos(sessao_, texto, this)) vaiAoCodigoEscolhido(*codigo);
    });
}
