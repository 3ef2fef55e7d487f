#pragma once
// The window of a product's description-change log: the caption names the product, a bold title
// panel sits over a read-only grid of the log rows, newest first.

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/consulta.h"
#include "session/sessao.h"
#include "ui/interacao.h"
#include "ui/qt_modelo_grade.h"

class QTableView;

class TFoLogDescricaoProduto : public QDialog, public DialogoModal {
public:
    TFoLogDescricaoProduto(Sessao& sessao, int64_t codigo, const std::string& nome, QWidget* pai = nullptr);
    ~TFoLogDescricaoProduto() override;

    std::string nomeDialogo() const override { return "TFoLogDescricaoProduto"; }
    int executaModal() override { return exec(); }

    QTableView* grdLog;
    // The rows shown; open while the window lives.
    motor::Consulta& log() { return *log_; }

private:
    std::unique_ptr<motor::Consulta> log_;
    std::unique_ptr<ModeloGrade> modelo_;
};

// "Consulta Log de Alteração de Descrição do Produto" on the product (FilialAtual, codigo):
// refused silently when the permissions say no; the window is shown modally through the
// session's port.
void AbreLogDescricao(Sessao& sessao, int64_t codigo, const std::string& nome, QWidget* pai);
