#pragma once
// "Pesquisa Avançada de Produtos": the products of every branch whose name holds a text. A
// double click on a row picks its code and closes with OK; "Fechar" closes with nothing picked.

#include <QDialog>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/consulta.h"
#include "session/sessao.h"
#include "ui/interacao.h"

class GradeDados;
class QPushButton;
class QTableView;

class TfoPesqAvancadaProdutos : public QDialog, public DialogoModal {
public:
    TfoPesqAvancadaProdutos(Sessao& sessao, const std::string& texto, QWidget* pai = nullptr);
    ~TfoPesqAvancadaProdutos() override;

    std::string nomeDialogo() const override { return "TfoPesqAvancadaProdutos"; }
    int executaModal() override { return exec(); }

    QTableView* grdProdutos;
    QPushButton* btnFechar;
    motor::Consulta qrPesquisa;
    int64_t codigoEscolhido = 0;

    void grdProdutosDblClick();
    void done(int resultado) override;

private:
    std::unique_ptr<GradeDados> grade_;
};

// Opens the search on `texto` through the session's port: the code picked, nullopt when closed
// without one.
std::optional<int64_t> PesquisaAvancadaProdutos(Sessao& sessao, const std::string& texto, QWidget* pai);
