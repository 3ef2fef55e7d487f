#pragma once
// The fixture of the editor window tests: the document fixture with the branch's clients, their
// vehicles, the team and a few quotes and service orders, and what the tests do on the window as
// the user would.

#include <QAbstractItemModel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include "quotes/qt_fo_cad_orcamentos.h"
#include "quotes/qt_ligacoes_documento.h"
#include "session/form_senha.h"
#include "tests/quotes/documentos_teste.h"
#include "tests/registers/cadastro_teste.h"

namespace janela_teste {

using namespace documentos_teste;

// Clients 500 (a company: "C1"), 501 (works somewhere: "C2") and 502; their vehicles; two team
// members; quotes 1, 2, 12 and 123 and service orders 5 (closed, with sales order 77) and 6.
inline void dadosDaJanela(motor::Motor& m) {
    insere(m, "Clifor.DB", {{"Filial", 1}, {"Cod_Clifor", 500}, {"Sistema", "0"}, {"NOME", "Marta Reis"},
                            {"CGC", "12345678000199"}, {"TELEFONE1", "3333-1000"}});
    insere(m, "Clifor.DB", {{"Filial", 1}, {"Cod_Clifor", 501}, {"Sistema", "0"}, {"NOME", "Bruno Alves"},
                            {"TELEFONE1", "3333-2000"}});
    insere(m, "Clifor2.DB", {{"Filial", 1}, {"Cod_Clifor", 501}, {"LOCALTRAB", "Padaria Sol"}});
    insere(m, "Clifor.DB", {{"Filial", 1}, {"Cod_Clifor", 502}, {"Sistema", "0"}, {"NOME", "Carla Dias"}});
    insere(m, "ModeVeic.db", {{"Codigo", 1}, {"Descricao", "Gol"}});
    insere(m, "ModeVeic.db", {{"Codigo", 2}, {"Descricao", "Uno"}});
    insere(m, "Veiculos.db", {{"Filial", 1}, {"Placa", "AAA1111"}, {"Cod_Propr", 500}, {"Cod_Modelo", 1},
                              {"Cod_Segur", 700002}, {"Ano_Fabric", 2019}, {"NumContrato", "CT-9"},
                              {"AnoMesVenc", "202612"}});
    insere(m, "Veiculos.db", {{"Filial", 1}, {"Placa", "BBB2222"}, {"Cod_Propr", 501}, {"Cod_Modelo", 2},
                              {"Cod_Segur", 700001}});
    insere(m, "Veiculos.db", {{"Filial", 1}, {"Placa", "CCC3333"}, {"Cod_Propr", 500}, {"Cod_Modelo", 2}});
    insere(m, "Resptec.db", {{"Codigo", 1}, {"Nome", "João"}, {"Qualificacao", "Mecânico"}});
    insere(m, "Resptec.db", {{"Codigo", 2}, {"Nome", "Pedro"}, {"Qualificacao", "Balconista"}});
    cabecalho(m, "Orc", 1, {{"Placa", "AAA1111"}, {"DataEntrada", "2024-05-10"}});
    cabecalho(m, "Orc", 2, {{"Cod_Clifor", 501}, {"Placa", "BBB2222"}, {"DataEntrada", "2024-05-12"}});
    cabecalho(m, "Orc", 12, {{"Cod_Clifor", 502}, {"DataEntrada", "2024-05-12"}});
    cabecalho(m, "Orc", 123, {{"Cod_Clifor", 502}, {"DataEntrada", "2024-05-14"}});
    cabecalho(m, "Osv", 5, {{"Placa", "AAA1111"}, {"DataEntrada", "2024-05-11"}, {"DataFimOS", "2024-05-20"},
                            {"Situacao", "E"}, {"Num_Pdcp", 77}, {"ValorTotal", 1234.5}});
    cabecalho(m, "Osv", 6, {{"Cod_Clifor", 501}, {"Placa", "BBB2222"}, {"DataEntrada", "2024-05-13"}});
}

// The lines of the list: "Tipo Codigo" each, in the grid's order.
inline QStringList documentosDaLista(const QTableView* grade) {
    const auto tipos = cadastro_teste::colunaGrade(grade, 0), codigos = cadastro_teste::colunaGrade(grade, 1);
    QStringList r;
    for (int i = 0; i < tipos.size(); ++i) r << tipos[i] + " " + codigos[i];
    return r;
}

// The line the list stands on, as "Tipo Codigo"; empty when none.
inline QString documentoAtual(const QTableView* grade) {
    const int l = grade->currentIndex().row();
    if (l < 0) return {};
    return cadastro_teste::celula(grade, l, 0) + " " + cadastro_teste::celula(grade, l, 1);
}

// Puts the list on that document's line, as a click does.
inline void vaiAoDocumento(QTableView* grade, const QString& documento) {
    auto* m = grade->model();
    ASSERT_NE(m, nullptr) << "a lista não abriu";
    while (m->canFetchMore({})) m->fetchMore({});
    for (int l = 0; l < m->rowCount(); ++l) {
        if (m->index(l, 0).data().toString() + " " + m->index(l, 1).data().toString() != documento) continue;
        grade->setCurrentIndex(m->index(l, 0));
        return;
    }
    ADD_FAILURE() << "documento fora da lista: " << documento.toStdString();
}

// The tabs shown, in order.
inline QStringList paginasVisiveis(const TfoCadOrcamentos& fo) {
    QStringList r;
    for (int i = 0; i < fo.Paginas->count(); ++i)
        if (fo.Paginas->isTabVisible(i)) r << fo.Paginas->tabText(i);
    return r;
}

// The access form, answered with a password (OK) or cancelled (nullopt).
inline void esperaSenha(InteracaoRoteirizada& roteiro, std::optional<std::string> senha) {
    roteiro.esperaDialogo("TFormSenha", [senha](DialogoModal& d) {
        auto& form = dynamic_cast<TFormSenha&>(d);
        if (!senha) return TFormSenha::kResultadoCancelar;
        form.EdSenha.define(*senha);
        return TFormSenha::kResultadoOK;
    });
}

// "Incluir" answered with the kind of document.
inline void esperaEscolha(InteracaoRoteirizada& roteiro, const char* tipo) {
    roteiro.esperaDialogo("TfoEscolheDocumento", [tipo](DialogoModal& d) {
        auto& escolhe = dynamic_cast<TfoEscolheDocumento&>(d);
        (std::string(tipo) == "Osv" ? escolhe.rbOrdemServico : escolhe.rbOrcamento)->setChecked(true);
        escolhe.btnOkClick();
        return escolhe.result();
    });
}

struct Janela : Documentos {
    void SetUp() override { dadosDaJanela(m); }
};

}  // namespace janela_teste
