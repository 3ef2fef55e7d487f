#pragma once
// "Escolhe itens para gerar pedido": the items of the document that still have something to
// order, one row of Tmp320.db each; the user types in "Qtd.Pedido" how much of each goes into
// the sales order, and "Fechar" ends the choice. Nothing but the scratch table is written here.

#include <QDialog>
#include <string>

#include "engine/tabela.h"
#include "session/sessao.h"
#include "ui/interacao.h"

class ModeloItensPedido;
class QPushButton;
class QTableView;

class TfoEscolheItensParaPedido : public QDialog, public DialogoModal {
public:
    // tbTmp320: the scratch table as PreparaEscolhaItensPedido left it, open.
    TfoEscolheItensParaPedido(Sessao& sessao, motor::Tabela& tbTmp320, QWidget* pai = nullptr);
    ~TfoEscolheItensParaPedido() override;

    std::string nomeDialogo() const override { return "TfoEscolheItensParaPedido"; }
    int executaModal() override { return exec(); }

    QTableView* DBGrid1;
    QPushButton* btnFechar;

    // The column "Qtd.Pedido" of the grid.
    int colunaQtdPed() const;
    // What the user typed in "Qtd.Pedido" of a line: stored in the row, through the change
    // handler. False when the text is not a quantity (told).
    bool digitaQuantidade(int linha, const QString& texto);

    void done(int resultado) override;

private:
    void tbTmp320qtdpedChange();

    Sessao& sessao_;
    motor::Tabela& tbTmp320_;
    ModeloItensPedido* modelo_;
    bool aberto_ = true;
};
