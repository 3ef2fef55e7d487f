/*
 * Shows a product image in a label that rescales it on every resize. The unscaled pixmap is kept
 * in imagem_, so each resize scales from the original rather than from an already shrunk copy.
 */
#include "products/qt_imagem_produto.h"

#include <QFileDialog>
#include <QImageReader>
#include <QResizeEvent>

#include "products/imagem_produto.h"

QuadroImagemProduto::QuadroImagemProduto(QWidget* pai) : QLabel(pai) {
    setObjectName("ImagemProduto");
    setAlignment(Qt::AlignCenter);
    setMinimumSize(1, 1);
}

void QuadroImagemProduto::mostra(const std::optional<std::string>& arquivo, Interacao& interacao) {
    // The box is cleared first, so a missing or unreadable file leaves it empty.
    limpa();
    if (!arquivo) return;
    QImageReader leitor(QString::fromStdString(*arquivo));
    // Auto-transform applies the orientation stored in the file before the image is shown.
    leitor.setAutoTransform(true);
    const QImage lida = leitor.read();
    if (lida.isNull()) {
        interacao.erro("Erro ao carregar imagem do produto: " + leitor.errorString().toStdString());
        return;
    }
    imagem_ = QPixmap::fromImage(lida);
    ajusta();
}

void QuadroImagemProduto::limpa() {
    imagem_ = {};
    clear();
}

void QuadroImagemProduto::resizeEvent(QResizeEvent* evento) {
    QLabel::resizeEvent(evento);
    ajusta();
}

void QuadroImagemProduto::ajusta() {
    if (imagem_.isNull()) return;
    // The image is scaled to the label's current size, keeping its proportions.
    setPixmap(imagem_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void MostraImagemProd(QuadroImagemProduto& quadro, Sessao& sessao, const motor::ConjuntoDados& produto) {
    quadro.mostra(ImagemParaMostrar(sessao, produto), sessao.interacao);
}

std::optional<std::string> EscolheImagemJpg(QWidget* pai) {
    const QString arquivo = QFileDialog::getOpenFileName(pai, "Troca Imagem", {}, "Imagens JPEG (*.jpg *.JPG *.jpeg)");
    // An empty file name means the dialog was cancelled.
    if (arquivo.isEmpty()) return std::nullopt;
    return arquivo.toStdString();
}
