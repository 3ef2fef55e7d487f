/*
 * Declares the report forms. Each form derives from JanelaRelatorio, builds its filter widgets in
 * its constructor and overrides imprime to read them and then print or preview. The widgets are
 * public members, so code outside the form can set or read them. JanelaResultadoFinanceiro holds
 * the boxes and the filter reading for three forms, which differ only in title, contract option
 * and the print call they make.
 */
#pragma once
// The report forms of the main menu.

#include <QString>
#include <optional>

#include "reports/qt_janela_relatorio.h"
#include "reports/relatorios_financeiros.h"

class QLabel;
class QProgressBar;
class QToolButton;

class TfoRelProximasTrocas : public JanelaRelatorio {
public:
    TfoRelProximasTrocas(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai = nullptr);
    // Dates typed as dd/mm/yyyy and checked only when imprime runs.
    QLineEdit* edDataInicial;
    QLineEdit* edDataFinal;

protected:
    bool imprime(ImpressaoTexto& imp, bool comDialogo) override;
};

class TfoRelClientesComContrato : public JanelaRelatorio {
public:
    TfoRelClientesComContrato(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai = nullptr);
    QLineEdit* edContratoInicial;
    QLineEdit* edContratoFinal;
    // Index 1 means client order; any other index means contract order.
    QComboBox* cbOrdem;

protected:
    bool imprime(ImpressaoTexto& imp, bool comDialogo) override;
};

class TfoRelHorasPorOS : public JanelaRelatorio {
public:
    TfoRelHorasPorOS(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai = nullptr);
    QLineEdit* edDataInicial;
    QLineEdit* edDataFinal;
    // Its maximum and value are set by the progress callback during the print.
    QProgressBar* pbOrdens;

protected:
    bool imprime(ImpressaoTexto& imp, bool comDialogo) override;
};

class TfoRelMovimentoOSPorNiveis : public JanelaRelatorio {
public:
    TfoRelMovimentoOSPorNiveis(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai = nullptr);
    QLineEdit* edDataInicial;
    QLineEdit* edDataFinal;
    QCheckBox* chkResumido;
    // Its maximum and value are set by the callback while tmp107 is filled.
    QProgressBar* pbItens;

protected:
    bool imprime(ImpressaoTexto& imp, bool comDialogo) override;
};

// The three financial-result reports share their filters; the classification one has no
// contract option.
class JanelaResultadoFinanceiro : public JanelaRelatorio {
public:
    QLineEdit* edPeriodoInicial;
    QLineEdit* edPeriodoFinal;
    QLineEdit* edClienteInicial;
    QLineEdit* edClienteFinal;
    QLineEdit* edProdutoInicial;
    QLineEdit* edProdutoFinal;
    QCheckBox* chkSoContrato;  // null on the classification report

protected:
    // Protected, so only the three report subclasses create it.
    JanelaResultadoFinanceiro(Sessao& sessao, ImpressaoTexto* impressao, const QString& titulo, bool comContrato,
                              QWidget* pai);
    // Throws FiltroInvalido at the first box it cannot read.
    FiltroResultadoFinanceiro leFiltro() const;
};

class TfoRelResultadoFinanceiroOS : public JanelaResultadoFinanceiro {
public:
    TfoRelResultadoFinanceiroOS(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai = nullptr);

protected:
    bool imprime(ImpressaoTexto& imp, bool comDialogo) override;
};

class TfoRelResultadoFinanceiroOSPorGrupo : public JanelaResultadoFinanceiro {
public:
    TfoRelResultadoFinanceiroOSPorGrupo(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai = nullptr);

protected:
    bool imprime(ImpressaoTexto& imp, bool comDialogo) override;
};

class TfoRelResultadoFinanceiroOSPorClassif : public JanelaResultadoFinanceiro {
public:
    TfoRelResultadoFinanceiroOSPorClassif(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai = nullptr);

protected:
    bool imprime(ImpressaoTexto& imp, bool comDialogo) override;
};

class TfoRelVendasPorVendedor : public JanelaRelatorio {
public:
    TfoRelVendasPorVendedor(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai = nullptr);
    QLineEdit* edDataInicial;
    QLineEdit* edDataFinal;
    // Parsed with filtro::Codigo, defaulting to 999999.
    QLineEdit* edVendedor;
    QComboBox* cbSetor;  // the first entry is "no sector"; Delete clears the choice
    QCheckBox* chkSomenteResumo;

protected:
    bool imprime(ImpressaoTexto& imp, bool comDialogo) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;
};

class TfoRelOS : public JanelaRelatorio {
public:
    TfoRelOS(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai = nullptr);
    QLineEdit* edClientes;
    QToolButton* btnClientes;
    QLineEdit* edItens;
    QToolButton* btnItens;
    QLineEdit* edEntradaInicial;
    QLineEdit* edEntradaFinal;
    QLineEdit* edSaidaInicial;
    QLineEdit* edSaidaFinal;
    // Its index is cast to SituacaoOS: 0 is open, 1 is closed and 2 is all.
    QComboBox* cbSituacao;
    // Its index is cast to OrdemRelOS: order number, entry date or exit date.
    QComboBox* cbOrdem;

protected:
    bool imprime(ImpressaoTexto& imp, bool comDialogo) override;
};

class TfoRelHistoricoPorCliente : public JanelaRelatorio {
public:
    TfoRelHistoricoPorCliente(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai = nullptr);
    QLineEdit* edCliente;  // the name; the code is kept in codigoCliente
    QToolButton* btnCliente;
    QComboBox* cbVeiculo;  // the first entry is "no vehicle"
    QLineEdit* edDataInicial;
    QLineEdit* edDataFinal;
    QComboBox* cbSituacao;
    QCheckBox* chkSemValores;
    // Empty until a client is picked. imprime needs either it or a vehicle.
    std::optional<long long> codigoCliente;

    // Chooses the client (as the search dialog would) and lists only the plates of its orders.
    void escolheCliente(long long codigo);

protected:
    // Ignores comDialogo and always shows the preview.
    bool imprime(ImpressaoTexto& imp, bool comDialogo) override;

private:
    // Rebuilds cbVeiculo for the branch, narrowed to the client's plates when codigoCliente is
    // set.
    void carregaVeiculos();
};
