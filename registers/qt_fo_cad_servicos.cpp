/*
 * Builds the services register on the code-numbered register window. A service is keyed by
 * Cod_Serv and carries a description, a unit, a price, and the field shown as commission. In the
 * list, the price column goes through FormataValor, and the price box is bound through
 * LigacaoValor. A row missing on Alterar is reported in the confirmation-style box, and the window
 * is marked as needing a table with rows.
 */
#include "registers/qt_fo_cad_servicos.h"

#include <QLineEdit>
#include <QTableView>

#include "registers/formato_valor.h"
#include "registers/qt_ligacoes_cadastro.h"

TfoCadServicos::TfoCadServicos(Sessao& sessao, QWidget* pai)
    : JanelaCadastroCodigo(sessao, "TfoCadServicos", QStringLiteral("foCadServicos"),
                           QStringLiteral("Cadastro de Serviços"),
                           {.nomeTabela = "SERVICO.DB",
                            .campoCodigo = "Cod_Serv",
                            .campoDescricao = "DESC_SERV",
                            .sqlUltimo = kSqlUltimoServico,
                            .colunas = {{"Cod_Serv", QStringLiteral("Codigo")},
                                        {"DESC_SERV", QStringLiteral("Descrição")},
                                        {"Unid_Serv", QStringLiteral("Unid.")},
                                        {"VLR_SERV", QStringLiteral("Valor"),
                                         [](const motor::Valor& v) {
                                             // A null price shows as an empty cell; any other
                                             // value is read with comoReal and formatted by
                                             // FormataValor.
                                             return v.ehNulo() ? QString()
                                                               : QString::fromStdString(FormataValor(v.comoReal()));
                                         }}},
                            .faltaNaEdicao = TipoMensagem::Confirmacao,
                            .exigeTabelaComLinhas = true},
                           pai),
      edCodigo(new QLineEdit(this)),
      edDescricao(new QLineEdit(this)),
      edUnidade(new QLineEdit(this)),
      edPreco(new QLineEdit(this)),
      edComissao(new QLineEdit(this)) {
    Grade->setObjectName(QStringLiteral("grdServicos"));
    montaDuasPaginas(caixasCodigoDescricao(),
                     {{QStringLiteral("Código"), edCodigo},
                      {QStringLiteral("Descrição"), edDescricao},
                      {QStringLiteral("Unidade"), edUnidade},
                      {QStringLiteral("Preço"), edPreco},
                      {QStringLiteral("Comissão"), edComissao}},
                     QStringLiteral("Cadastro"));

    const auto opcoes = opcoesLigacao(tbServicos);
    registra(new LigacaoEdit(*edCodigo, tbServicos, "Cod_Serv", sessao.interacao, opcoes));
    registra(new LigacaoEdit(*edDescricao, tbServicos, "DESC_SERV", sessao.interacao, opcoes));
    registra(new LigacaoEdit(*edUnidade, tbServicos, "Unid_Serv", sessao.interacao, opcoes));
    registra(new LigacaoValor(*edPreco, tbServicos, "VLR_SERV", sessao.interacao, opcoes));
    // The "Comissão" box is bound to the AntecipaPosterga field.
    registra(new LigacaoEdit(*edComissao, tbServicos, "AntecipaPosterga", sessao.interacao, opcoes));
}

TfoCadServicos::~TfoCadServicos() = default;

// The list's SQL follows ordemPesquisa(), so changing the search order changes the query.
std::string TfoCadServicos::sqlLista() const { return SqlListaServicos(ordemPesquisa()); }
