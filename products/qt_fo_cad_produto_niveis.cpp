// The classification levels of page "Principal": each level's code edit with a combo of the
// branch's descriptions of that level; in some variants choosing level 5 also writes its
// description into "Marca".

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

#include "products/escolhas_produto.h"
#include "products/qt_fo_cad_produto.h"

QWidget* TFoCadProduto::montaNivel(int i) {
    auto* caixa = new QWidget(this);
    cbNivel[i] = new QComboBox(caixa);
    cbNivel[i]->setObjectName(QStringLiteral("cbNivel%1").arg(i + 1));
    auto* lado = new QHBoxLayout(caixa);
    lado->setContentsMargins(0, 0, 0, 0);
    lado->addWidget(edNivel[i]);
    lado->addWidget(cbNivel[i], 1);
    if (i == 4)
        connect(cbNivel[i], &QComboBox::activated, this, [this](int indice) {
            if (!regras.copiaNivel5NaMarca || !editando() || indice < 0) return;
            const QString descricao = cbNivel[4]->itemText(indice);
            protegido([&] { tbProduto.campo("MARCA") = descricao.toStdString(); });
            edMarca->setText(descricao);
        });
    return caixa;
}

void TFoCadProduto::ligaNiveis() {
    for (int i = 0; i < 5; ++i)
        ligaEscolhas(ligacoesNivel_[i], *cbNivel[i], tbProduto, "Nivel" + std::to_string(i + 1),
                     NiveisDeProduto(sessao_.motor, sessao_.FilialAtual, i + 1));
}
