/*
 * Builds the brands register on the shared code-numbered register window. The constructor hands it
 * the table, the code and description fields, the last-code query and the two list columns. It
 * then lays out the shared search boxes and a form page and binds each form box to its field.
 */
#include "registers/qt_fo_cad_marcas.h"

#include <QLineEdit>
#include <QTableView>

TfoCadMarcas::TfoCadMarcas(Sessao& sessao, QWidget* pai)
    : JanelaCadastroCodigo(sessao, "TfoCadMarcas", QStringLiteral("foCadMarcas"), QStringLiteral("Cadastro de Marcas"),
                           {.nomeTabela = "MarcVeic.db",
                            .campoCodigo = "Codigo",
                            .campoDescricao = "Descricao",
                            .sqlUltimo = kSqlUltimaMarca,
                            .colunas = {{"Codigo", QStringLiteral("Codigo")},
                                        {"Descricao", QStringLiteral("Descricao")}}},
                           pai),
      edCodigo(new QLineEdit(this)),
      edDescricao(new QLineEdit(this)) {
    Grade->setObjectName(QStringLiteral("grdMarcas"));
    montaDuasPaginas(caixasCodigoDescricao(),
                     {{QStringLiteral("Código"), edCodigo}, {QStringLiteral("Descrição"), edDescricao}},
                     QStringLiteral("Cadastro"));
    const auto opcoes = opcoesLigacao(tbMarcas);
    registra(new LigacaoEdit(*edCodigo, tbMarcas, "Codigo", sessao.interacao, opcoes));
    registra(new LigacaoEdit(*edDescricao, tbMarcas, "Descricao", sessao.interacao, opcoes));
}

TfoCadMarcas::~TfoCadMarcas() = default;

// The list's SQL follows ordemPesquisa(), so changing the search order changes the query.
std::string TfoCadMarcas::sqlLista() const { return SqlListaMarcas(ordemPesquisa()); }
