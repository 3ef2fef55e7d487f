// The graphic reports: the service-order list and the client or vehicle history, shown in a page
// preview that prints and saves PDF.

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "engine/consulta.h"
#include "printing/arquivos_impressao.h"
#include "reports/filtros_relatorio.h"
#include "reports/qt_fo_relatorios.h"
#include "reports/qt_relatorio_grafico.h"
#include "reports/rel_historico_cliente.h"
#include "reports/rel_os.h"
#include "session/qt_fo_selecao_multipla.h"
#include "ui/acao_protegida.h"

namespace {

std::string texto(const QLineEdit* e) { return e->text().toStdString(); }

// The order must match SituacaoOS, because situacao casts the combo index straight to that enum.
// Both forms use index 2, "Todas", as the default.
const std::vector<QString> kSituacoes = {QStringLiteral("Em Aberto"), QStringLiteral("Encerradas"),
                                         QStringLiteral("Todas")};

SituacaoOS situacao(const QComboBox* c) { return static_cast<SituacaoOS>(c->currentIndex()); }

// An edit box with a "?" beside it, in a row of its own.
QToolButton* botaoPesquisa(QWidget* pai, QLineEdit* edit, QHBoxLayout*& linha) {
    // The row layout is returned through linha without a parent. The caller must set it on a
    // widget, as both forms do.
    auto* b = new QToolButton(pai);
    b->setText(QStringLiteral("?"));
    linha = new QHBoxLayout;
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(edit, 1);
    linha->addWidget(b);
    return b;
}

void mostraPrevia(Sessao& sessao, RelatorioGrafico relatorio, QWidget* pai) {
    // The preview exists only for this call and is run through the session's interaction.
    TfoPreviaRelatorio previa(sessao.interacao, std::move(relatorio), pai);
    sessao.interacao.executa(previa);
}

}  // namespace

// Clients and items are boxes of comma-separated codes, each with a search button. Both searches
// are limited to the current branch and pass kMaximoClientesRelOS. Situation defaults to Todas and
// the order defaults to Num.OS.
TfoRelOS::TfoRelOS(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai)
    : JanelaRelatorio(sessao, impressao, QStringLiteral("Relatório de Ordens de Serviço"), false, pai) {
    setObjectName(QStringLiteral("foRelOS"));
    QHBoxLayout* linhaClientes = nullptr;
    QHBoxLayout* linhaItens = nullptr;
    edClientes = new QLineEdit(this);
    edClientes->setObjectName(QStringLiteral("edClientes"));
    btnClientes = botaoPesquisa(this, edClientes, linhaClientes);
    auto* wClientes = new QWidget(this);
    wClientes->setLayout(linhaClientes);
    linha(QStringLiteral("Cliente(s)"), wClientes);
    edItens = new QLineEdit(this);
    edItens->setObjectName(QStringLiteral("edItens"));
    btnItens = botaoPesquisa(this, edItens, linhaItens);
    auto* wItens = new QWidget(this);
    wItens->setLayout(linhaItens);
    linha(QStringLiteral("Item(ns)"), wItens);
    edEntradaInicial = campo(QStringLiteral("Data Entrada de"), PrimeiroDiaDoMes(), "edEntradaInicial");
    edEntradaFinal = campo(QStringLiteral("a"), HojeMais(0), "edEntradaFinal");
    edSaidaInicial = campo(QStringLiteral("Data Saída de"), PrimeiroDiaDoMes(), "edSaidaInicial");
    edSaidaFinal = campo(QStringLiteral("a"), HojeMais(0), "edSaidaFinal");
    cbSituacao = escolha(QStringLiteral("Situação"), kSituacoes, 2, "cbSituacao");
    cbOrdem = escolha(QStringLiteral("Ordem de Impressão"),
                      {QStringLiteral("Num.OS"), QStringLiteral("Data Entrada"), QStringLiteral("Data Saída")}, 0,
                      "cbOrdem");
    connect(btnClientes, &QToolButton::clicked, this, [this] {
        ExecutaProtegido(sessao_.interacao, [this] {
            AbreSelecaoMultipla(sessao_, Sessao::kAlias,
                                " SELECT Cod_Clifor as Codigo, Nome as Descricao FROM \"Clifor.DB\" Clifor ",
                                " Where filial=" + sessao_.FilialAtualTexto, kMaximoClientesRelOS, edClientes, ",",
                                "Codigo", "Nome", "Cod_Clifor");
        });
    });
    connect(btnItens, &QToolButton::clicked, this, [this] {
        ExecutaProtegido(sessao_.interacao, [this] {
            AbreSelecaoMultipla(sessao_, Sessao::kAlias,
                                " SELECT Cod_Reduz as Codigo, NOME1 as Descricao FROM \"Estproma.DB\" Estproma ",
                                " Where filial=" + sessao_.FilialAtualTexto, kMaximoClientesRelOS, edItens, ",",
                                "Codigo", "NOME1", "Cod_Reduz");
        });
    });
}

// comDialogo is ignored, because this report always goes to the preview. Both code lists are
// parsed first, and an empty box means no restriction list. The order index is cast to OrdemRelOS,
// so the cbOrdem entries must keep that enum's order.
bool TfoRelOS::imprime(ImpressaoTexto& imp, bool) {
    FiltroRelOS f;
    f.clientes = filtro::ListaCodigos(texto(edClientes), "Cliente(s)");
    f.itens = filtro::ListaCodigos(texto(edItens), "Item(ns)");
    f.entrada = {filtro::Data(texto(edEntradaInicial)), filtro::Data(texto(edEntradaFinal))};
    f.saida = {filtro::Data(texto(edSaidaInicial)), filtro::Data(texto(edSaidaFinal))};
    f.situacao = situacao(cbSituacao);
    f.ordem = static_cast<OrdemRelOS>(cbOrdem->currentIndex());
    // A local table: PreencheRelOS fills it and returns the totals, and MontaRelOS reads both.
    motor::Tabela tmp279(sessao_.motor);
    const TotaisRelOS totais = PreencheRelOS(sessao_, tmp279, f);
    // The date and time in the header come from the print object's clock, not straight from the
    // system.
    const DataHora agora = imp.relogio();
    mostraPrevia(sessao_, MontaRelOS(sessao_, tmp279, f, totais, DataTexto(agora), HoraTexto(agora)), this);
    return true;
}

// The client box is read-only, so a client is set only through the search button and
// escolheCliente. Until then carregaVeiculos lists every vehicle of the branch. The dates default
// to the last thirty days.
TfoRelHistoricoPorCliente::TfoRelHistoricoPorCliente(Sessao& sessao, ImpressaoTexto* impressao, QWidget* pai)
    : JanelaRelatorio(sessao, impressao, QStringLiteral("Relatório de Histórico por Cliente"), false, pai) {
    setObjectName(QStringLiteral("foRelHistoricoPorCliente"));
    QHBoxLayout* linhaCliente = nullptr;
    edCliente = new QLineEdit(this);
    edCliente->setObjectName(QStringLiteral("edCliente"));
    edCliente->setReadOnly(true);
    btnCliente = botaoPesquisa(this, edCliente, linhaCliente);
    auto* wCliente = new QWidget(this);
    wCliente->setLayout(linhaCliente);
    linha(QStringLiteral("Cliente"), wCliente);
    cbVeiculo = escolha(QStringLiteral("Veículo"), {QString()}, 0, "cbVeiculo");
    edDataInicial = campo(QStringLiteral("Data Inicial"), HojeMais(-30), "edDataInicial");
    edDataFinal = campo(QStringLiteral("Data Final"), HojeMais(0), "edDataFinal");
    cbSituacao = escolha(QStringLiteral("Ordens de Serviço"), kSituacoes, 2, "cbSituacao");
    chkSemValores = opcao(QStringLiteral("Sem Valores"), "chkSemValores");
    connect(btnCliente, &QToolButton::clicked, this, [this] {
        ExecutaProtegido(sessao_.interacao, [this] {
            // A local QLineEdit is handed to the search and thrown away; only the returned code is
            // used.
            QLineEdit codigo;
            if (const auto escolhido = EscolheClienteDaFilial(sessao_, &codigo)) escolheCliente(*escolhido);
        });
    });
    carregaVeiculos();
}

// The code is stored before the reload because carregaVeiculos reads codigoCliente. A code that is
// not found leaves the name box empty but keeps the code.
void TfoRelHistoricoPorCliente::escolheCliente(long long codigo) {
    codigoCliente = codigo;
    motor::Consulta q(sessao_.motor, Sessao::kAlias,
                      "SELECT NOME FROM CLIFOR WHERE FILIAL = :Filial AND COD_CLIFOR = :Codigo");
    q.defineParametro("Filial", sessao_.FilialAtual);
    q.defineParametro("Codigo", codigo);
    q.abre();
    edCliente->setText(q.eof() ? QString() : QString::fromStdString(q.valor("NOME").comoTexto()));
    carregaVeiculos();
}

// With a client chosen, lists only the plates that appear on that client's 'Osv' orders in the
// branch. Rebuilding the combo drops any earlier vehicle choice. Each entry shows the plate and
// model but keeps the bare plate as its data.
void TfoRelHistoricoPorCliente::carregaVeiculos() {
    motor::Consulta q(sessao_.motor, Sessao::kAlias);
    std::string sql = "SELECT V.PLACA, M.DESCRICAO FROM VEICULOS V"
                      "  LEFT OUTER JOIN MODEVEIC M ON (M.CODIGO = V.COD_MODELO)"
                      " WHERE V.FILIAL = :Filial";
    if (codigoCliente) {
        sql += " AND V.PLACA IN (SELECT O.PLACA FROM ORCAOFIC O WHERE O.FILIAL = :Filial AND O.TIPO = 'Osv'"
               " AND O.COD_CLIFOR = :Cliente)";
        q.defineParametro("Cliente", *codigoCliente);
    }
    q.defineSql(sql + " ORDER BY V.PLACA");
    q.defineParametro("Filial", sessao_.FilialAtual);
    q.abre();
    cbVeiculo->clear();
    cbVeiculo->addItem(QString());
    for (q.primeiro(); !q.eof(); q.proximo()) {
        const QString placa = QString::fromStdString(q.valor("PLACA").comoTexto());
        cbVeiculo->addItem(placa + QStringLiteral(" - ") + QString::fromStdString(q.valor("DESCRICAO").comoTexto()), placa);
    }
}

// Warns and stops when there is neither a client nor a vehicle, before any date is parsed; either
// one alone is enough.
bool TfoRelHistoricoPorCliente::imprime(ImpressaoTexto& imp, bool) {
    FiltroHistorico f;
    f.cliente = codigoCliente;
    if (cbVeiculo->currentIndex() > 0) f.placa = cbVeiculo->currentData().toString().toStdString();
    if (!f.cliente && f.placa.empty()) {
        sessao_.interacao.avisa(kEscolhaClienteOuVeiculo);
        return false;
    }
    f.entrada = {filtro::Data(texto(edDataInicial)), filtro::Data(texto(edDataFinal))};
    f.situacao = situacao(cbSituacao);
    f.semValores = chkSemValores->isChecked();
    const DataHora agora = imp.relogio();
    mostraPrevia(sessao_, MontaRelHistorico(sessao_, f, DataTexto(agora), HoraTexto(agora)), this);
    return true;
}
