#pragma once
// The image box of the product register's page "Principal" and what fills it.

#include <QLabel>

#include <optional>
#include <string>

#include "engine/conjunto_dados.h"
#include "session/sessao.h"
#include "ui/interacao.h"

class QuadroImagemProduto : public QLabel {
public:
    explicit QuadroImagemProduto(QWidget* pai = nullptr);
    // Shows the file scaled into the box, or clears the box for nullopt. A file that cannot be
    // read clears it and tells "Erro ao carregar imagem do produto: " + the reason.
    void mostra(const std::optional<std::string>& arquivo, Interacao& interacao);
    void limpa();
    bool temImagem() const { return !imagem_.isNull(); }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void ajusta();
    QPixmap imagem_;
};

// Loads the image of the product on the cursor into the box (alteration, consultation, and after
// "Troca Imagem" or "Excluir Imagem").
void MostraImagemProd(QuadroImagemProduto& quadro, Sessao& sessao, const motor::ConjuntoDados& produto);

// The picture dialog of "Troca Imagem", showing JPEG files only; nullopt when cancelled.
std::optional<std::string> EscolheImagemJpg(QWidget* pai);
