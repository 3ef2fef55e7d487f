/*
 * Implements the product register. The base window's single page is replaced by the product's tab
 * pages, and the rules of the session's invoicing variant (regras) set labels, checks and
 * defaults. Incluir, Alterar and Consultar open a product from the grid's row: they record the
 * process in cProcesso ('I', 'A' or 'C'), show the product pages and pass the same letter to the
 * price pages. Gravar runs its checks in a fixed order before saving, and voltaDoProduto closes
 * the subpanels and returns to the list. The list query qrProduto and the edit table tbProduto are
 * separate: each opening reruns the list without a filter, repositions it, then finds the product
 * in tbProduto by (FilialAtual, code).
 */
#include "products/qt_fo_cad_produto.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include "products/escolhas_produto.h"
#include "products/exclusao_produto.h"
#include "products/inclusao_produto.h"
#include "products/qt_precos_cad_produto.h"
#include "products/qt_grupo_fci_produto.h"
#include "products/qt_pagina_regiao_fiscal.h"
#include "products/qt_tributacao_produto.h"
#include "products/verificacoes_variante_produto.h"
#include "registers/formato_valor.h"
#include "session/acesso.h"
#include "session/parametros.h"
#include "session/permissoes.h"
#include "session/registro.h"
#include "stock/qt_atualiza_saldo_mes.h"
#include "stock/saldo_fisico.h"

namespace {

// The fields of the last product saved that a new one starts from.
constexpr const char* kCamposPrefixados[] = {"Nivel1", "Nivel2", "Nivel3", "Nivel4", "Nivel5", "MARCA", "NOME1", "CLAS_FISC"};

}  // namespace

// regras is chosen once from the session's ModeloFatNf and stays fixed for the window's life; the
// three extra buttons are created before the body runs.
TFoCadProduto::TFoCadProduto(Sessao& sessao, TDMAS& dmas, QWidget* pai)
    : JanelaCadastro(sessao, "TFoCadProduto", QStringLiteral("FoCadProduto"), QStringLiteral("Cadastro de Produtos"),
                     "Estproma.DB", pai, {980, 640}),
      BtnConsultar(novoBotao(QStringLiteral("Consultar"))),
      BtnImprimir(novoBotao(QStringLiteral("Imprimir"))),
      BtnAtualizar(novoBotao(QStringLiteral("Atualizar"))),
      regras(RegrasDaVariante(sessao.ModeloFatNf)),
      dmas_(dmas) {
    Grade->setObjectName(QStringLiteral("grdProdutos"));
    montaLista();
    Paginas->tabBar()->show();
    // The base page is removed and deleted, and PaginaCadastro is later pointed at TabPrincipal,
    // so base code that shows the register page shows Principal.
    Paginas->removeTab(Paginas->indexOf(PaginaCadastro));
    delete PaginaCadastro;
    TabPrincipal = montaPrincipal();
    TabSecundario = montaSecundario();
    TabEstatisticos = montaEstatisticos();
    TabRegiaoFiscal = pgRegiaoFiscal = new PaginaRegiaoFiscal(sessao, this);
    TabTamanho = montaTamanho();
    TabObservacoes = montaObservacoes();
    // montaPrecos runs before the tabs are added, and that list includes TabListaPreco and
    // TabPrecos.
    montaPrecos();
    for (auto [pagina, titulo] : std::initializer_list<std::pair<QWidget*, QString>>{
             {TabPrincipal, QStringLiteral("Principal")},
             {TabSecundario, QStringLiteral("Secundário")},
             {TabEstatisticos, QStringLiteral("Estatísticos")},
             {TabListaPreco, QStringLiteral("Lista de Preço")},
             {TabRegiaoFiscal, QStringLiteral("Região Fiscal")},
             {TabTamanho, QStringLiteral("Tamanho")},
             {TabObservacoes, QStringLiteral("Observações")},
             {TabPrecos, QStringLiteral("Preços")}})
        Paginas->addTab(pagina, titulo);
    PaginaCadastro = TabPrincipal;
    montaBarra();
    ligaCampos();
    aplicaRotulos();
    // The window opens on the list, with every product page hidden.
    mostraPaginasProduto(false);

    ligaServicos();
    ligaFiscal();
    ligaEstatistico();
    ligaVariantes();
    connect(BtnConsultar, &QPushButton::clicked, this, [this] { BtnConsultarClick(); });
    // Atualizar reruns the list and returns to the product of the current row, if there is one.
    connect(BtnAtualizar, &QPushButton::clicked, this, [this] { protegido([this] { rodaListaEm(codigoDaLinha()); }); });
    connect(edReferencia, &QLineEdit::editingFinished, this, [this] { edReferenciaExit(); });
}

// The price pages go before the window's children: their grid must outlive them.
TFoCadProduto::~TFoCadProduto() { delete precos; }

void TFoCadProduto::montaBarra() {
    // The button bar is the last item of the window's layout. Consultar goes in at index 3, after
    // Incluir, Alterar and Excluir.
    auto* barra = static_cast<QBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout());
    // After "Excluir", as on the form: Incluir, Alterar, Excluir, Consultar, Fechar, Gravar,
    // Cancelar, Imprimir, Atualizar.
    barra->insertWidget(3, BtnConsultar);
    // Each of these goes in before the bar's last item, so Imprimir ends up before Atualizar.
    barra->insertWidget(barra->count() - 1, BtnImprimir);
    barra->insertWidget(barra->count() - 1, BtnAtualizar);
}

void TFoCadProduto::aplicaRotulos() {
    lbLocalizacao->setText(QString::fromStdString(regras.rotuloLocalizacao));
    lbLargura->setText(QString::fromStdString(regras.rotuloLargura));
    lbComprimento->setText(QString::fromStdString(regras.rotuloComprimento));
    // When the variant takes the reference from the supplier's, the field is disabled, and
    // BtnGravarClick passes RefFornec in its place.
    edReferencia->setEnabled(!regras.referenciaDoFornecedor);
}

void TFoCadProduto::mostraPaginasProduto(bool produto) {
    // The list page and the product pages are never visible together: the list shows only when
    // produto is false.
    Paginas->setTabVisible(Paginas->indexOf(PaginaLista), !produto);
    for (QWidget* p : {TabPrincipal, TabSecundario, TabEstatisticos, TabListaPreco, TabRegiaoFiscal, TabTamanho,
                       TabObservacoes})
        Paginas->setTabVisible(Paginas->indexOf(p), produto);
    // The price-table page belongs to the variants that keep their prices in a table of their own.
    Paginas->setTabVisible(Paginas->indexOf(TabPrecos), produto && precos->mostraTabelaPrecos());
}

bool TFoCadProduto::pedePermissao(const std::string& nome) {
    // Only an external call asks for the named permission; otherwise every action is allowed.
    if (!sessao_.ChamadaExterna) return true;
    return TemPermissao(sessao_, sessao_.DirBaseLogin, sessao_.FilialAtualTexto, sessao_.UsuarioAtual, nome,
                        sessao_.NivelUsuario, true);
}

// On each showing, the branch parameters are read again and the state of the previous showing is
// reset: the password flags, the last saved fields, the filter, the order and the search.
void TFoCadProduto::aoMostrar() {
    RegistraLogProduto(sessao_, "A", "Acesso Cad Produto ");
    auto parametro = [this](const char* nome) {
        return ParametroBooleano(sessao_, Sessao::kAlias, sessao_.FilialAtualTexto, nome);
    };
    BtnExcluir->setVisible(parametro("PermiteExcluirProdutos"));
    copiaNcmNovoProduto_ = parametro("CopiaClassFiscCadNovoProduto");
    permiteMesmaReferencia_ = parametro("PermiteCadProdMesmaRef");
    permiteInativarComSaldo_ = parametro("PermiteInatvProdSaldo");
    naoAtualizaSaldoNaAlteracao_ = parametro("NaoAtualizaSaldoProdAltProd");
    lPodeAlterar = true;
    lPedirSenha_ = true;
    pgRegiaoFiscal->lSenhaAliqBase = false;
    ultimoSalvo_.clear();
    filtro_ = {};
    ordemLista_ = regras.ordemInicial;
    {
        // The blocker stops currentIndexChanged from firing while the initial order is set by
        // code.
        const QSignalBlocker calado(cbOrdem);
        cbOrdem->setCurrentIndex(static_cast<int>(regras.ordemInicial));
    }
    lbPesquisa->setText(cbOrdem->currentText());
    edPesquisa->clear();
    tributacao->listaCodigosAnp();
    // The origin and type combos are bound again on each showing, with lists read from the engine
    // at that moment.
    ligaEscolhas(ligacaoOrigem_, *cbOrigem, tbProduto, "SIT_TRIBUT", OrigensDeProduto(sessao_.motor));
    ligaEscolhas(ligacaoTipo_, *cbTipoProduto, tbProduto, "TipoItemSped", TiposDeProduto(sessao_.motor));
    precos->aoMostrar();
    ligaNiveis();
    mostraPaginasProduto(false);
}

void TFoCadProduto::showEvent(QShowEvent* evento) {
    // The query is still inactive only before the first showing, so the focus and the read-only
    // check run once.
    const bool primeira = !qrProduto.ativo();
    JanelaCadastro::showEvent(evento);
    if (!primeira) return;
    edPesquisa->setFocus();
    verificaAcessoSoLeitura();
}

void TFoCadProduto::rodaLista() {
    AbreListaProdutos(qrProduto, sessao_.FilialAtual, ordemLista_, filtro_);
    mostraListaAberta({{"Filial", QStringLiteral("Filial")},
                       {"Cod_Reduz", QStringLiteral("Codigo")},
                       {"REFERENCIA", QStringLiteral("Referência")},
                       {"NOME1", QStringLiteral("Descrição")},
                       {"RefFornec", QStringLiteral("Ref. Fornec")},
                       {"MARCA", QStringLiteral("Marca")},
                       {"QTD_EMB", QStringLiteral("Qtd. Emb.")},
                       {"CLAS_FISC", QStringLiteral("NCM")},
                       {"PER_IPI_S", QStringLiteral("% Ipi")},
                       {"UNID_PAD", QStringLiteral("Unid.")},
                       {"LISTA1", QStringLiteral("Lista 1")},
                       {"LISTA2", QStringLiteral("Lista 2")},
                       {"LISTA3", QStringLiteral("Lista 3")},
                       {"LISTA4", QStringLiteral("Lista 4")},
                       {"LISTA5", QStringLiteral("Lista 5")},
                       {"LISTA6", QStringLiteral("Lista 6")},
                       {"LISTA7", QStringLiteral("Lista 7")},
                       {"LISTA8", QStringLiteral("Lista 8")},
                       {"LISTA9", QStringLiteral("Lista 9")},
                       {"LISTA10", QStringLiteral("Lista 10")},
                       {"LOCALIZA", QStringLiteral("Localiza")},
                       {"NOME2", QStringLiteral("Descrição 2")},
                       {"NomeNivel3", QStringLiteral("Nivel 3")},
                       {"PRECO_ENTR", QStringLiteral("Preço Entrada")},
                       {"QTD_FIS", QStringLiteral("Saldo")},
                       {"OBSERV1", QStringLiteral("Observação 1")},
                       {"OBSERV2", QStringLiteral("Observação 2")},
                       {"PercPis", QStringLiteral("%Pis")},
                       {"PercCofins", QStringLiteral("%Cofins")},
                       {"CEST", QStringLiteral("CEST")}});
}

std::optional<int64_t> TFoCadProduto::codigoDaLinha() {
    // nullopt when the grid has no current row to put the query's cursor on.
    if (!cursorNaLinhaAtual()) return std::nullopt;
    return qrProduto.valor("Cod_Reduz").comoInteiro();
}

void TFoCadProduto::rodaListaEm(std::optional<int64_t> codigo) {
    rodaLista();
    // The grid is moved only when a code was given and the rerun list still contains it.
    if (codigo && qrProduto.localiza("Cod_Reduz", {motor::Valor(*codigo)})) posicionaGradeNoCursor();
}

void TFoCadProduto::mostraFisico() {
    motor::Tabela sldpr(sessao_.motor, Sessao::kAlias, "Sldpr.DB");
    sldpr.usaTravas(false);
    // The physical balance is that of the current month for the product in tbProduto; the same
    // text fills the Secundário and Estatísticos edits.
    const double fisico = SaldoFisicoMes(sessao_, sldpr, AnoMesDe(HojeIso()),
                                         static_cast<int>(tbProduto.valor("Cod_Reduz").comoInteiro()), "", 1);
    const QString texto = QString::fromStdString(FormataValor(fisico, 6));
    edFisicoSec->setText(texto);
    edFisicoEst->setText(texto);
}

void TFoCadProduto::BtnIncluirClick() {
    protegido([this] {
        // The row's code is read before the list is rerun without a filter, so the grid returns to
        // the same product.
        const auto atual = codigoDaLinha();
        filtro_ = FiltroProdutos::semFiltro();
        rodaListaEm(atual);
        if (!pedePermissao("IncProdutos")) return;
        cProcesso = 'I';
        edReferencia->clear();
        // The proposed code is only a suggestion the user may change. A cancelled prompt returns
        // nullopt and nothing is inserted.
        const int proposta = PropostaCodigoProduto(sessao_.motor, sessao_.FilialAtual, regras.limiteProposta);
        const auto digitado = sessao_.interacao.entrada(kTituloIncluirNovo, "Codigo", std::to_string(proposta));
        if (!digitado) return;
        if (!IncluiProduto(sessao_, tbProduto, *digitado, regras.unidadeNovoProduto, HojeIso())) return;
        if (!EditaRegistro(tbProduto, sessao_.interacao)) return;
        // A new product has no description to log as replaced.
        nomeAntes_.reset();
        aoAbrir_ = {};
        // A new product copies the fields of the last product saved in this showing, when the
        // variant asks for it. CLAS_FISC is copied only when CopiaClassFiscCadNovoProduto is set.
        // Index i matches ultimoSalvo_, which is filled in the same order of kCamposPrefixados.
        if (regras.prefixaNovoProduto && !ultimoSalvo_.empty())
            for (size_t i = 0; i < std::size(kCamposPrefixados); ++i)
                if (std::string(kCamposPrefixados[i]) != "CLAS_FISC" || copiaNcmNovoProduto_)
                    tbProduto.campo(kCamposPrefixados[i]) = ultimoSalvo_[i];
        mostraPaginasProduto(true);
        aplicaRegrasDoProduto();
        mostraDetalhes();
        mostraImagem();
        defineEditando(true, true);
        // The price pages get the same process letter as cProcesso.
        precos->aoAbrir('I');
        BtnConsultar->setEnabled(false);
        BtnImprimir->setEnabled(false);
        BtnAtualizar->setEnabled(false);
        mostraCadastro(edNome);
    });
}

bool TFoCadProduto::abreProduto(char processo) {
    const auto codigo = codigoDaLinha();
    if (!codigo) return false;
    filtro_ = FiltroProdutos::semFiltro();
    rodaListaEm(codigo);
    // After the rerun, the product is found in the edit table by (FilialAtual, code); if it is
    // gone, an error is shown and nothing opens.
    if (!tbProduto.buscaChave({sessao_.FilialAtual, motor::Valor(*codigo)})) {
        sessao_.interacao.erro(kErroLocalizarEdicao);
        return false;
    }
    cProcesso = processo;
    // Producao and CONVERSAO as they were on opening are kept for RegistraGravacaoProduto to
    // compare at saving.
    aoAbrir_ = {tbProduto.valor("Producao").comoTexto(), tbProduto.valor("CONVERSAO").comoTexto()};
    edReferencia->setText(QString::fromStdString(tbProduto.valor("REFERENCIA").comoTexto()));
    // The month balance is recomputed on every Consultar, and on Alterar unless
    // NaoAtualizaSaldoProdAltProd is set.
    if (processo == 'C' || !naoAtualizaSaldoNaAlteracao_) {
        motor::Tabela sldpr(sessao_.motor, Sessao::kAlias, "Sldpr.DB");
        AtualizaSaldoMesComJanela(sessao_, dmas_, AnoMesDe(HojeIso()), static_cast<int>(*codigo), "", 1, sldpr, this);
    }
    return true;
}

void TFoCadProduto::BtnAlterarClick() {
    protegido([this] {
        if (!pedePermissao("EditarProduto")) return;
        if (!abreProduto('A')) return;
        // Once the variant's access point has been passed, it is not asked again until the next
        // showing resets lPedirSenha_.
        if (regras.pontoAlteracao && lPedirSenha_ && VerificaAcesso(sessao_, regras.pontoAlteracao))
            lPedirSenha_ = false;
        if (!EditaRegistro(tbProduto, sessao_.interacao)) return;
        // A null ProdutoControlado becomes false before the pages show the record.
        if (tbProduto.valor("ProdutoControlado").ehNulo()) tbProduto.campo("ProdutoControlado") = false;
        // The description on opening is kept so that GravaProduto can log the one replaced.
        nomeAntes_ = tbProduto.valor("NOME1").comoTexto();
        mostraFisico();
        mostraPaginasProduto(true);
        aplicaRegrasDoProduto();
        mostraDetalhes();
        mostraImagem();
        defineEditando(true);
        precos->aoAbrir('A');
        BtnConsultar->setEnabled(false);
        BtnImprimir->setEnabled(false);
        BtnAtualizar->setEnabled(false);
        mostraCadastro(edNome);
    });
}

void TFoCadProduto::BtnConsultarClick() {
    protegido([this] {
        if (!abreProduto('C')) return;
        mostraFisico();
        mostraPaginasProduto(true);
        aplicaRegrasDoProduto();
        mostraDetalhes();
        mostraImagem();
        defineEditando(true);
        precos->aoAbrir('C');
        // Consultar opens the record in the edit state but with Gravar disabled; BtnGravarClick
        // also refuses when cProcesso is 'C'.
        BtnGravar->setEnabled(false);
        BtnConsultar->setEnabled(false);
        BtnImprimir->setEnabled(false);
        BtnAtualizar->setEnabled(false);
        mostraCadastro(edNome);
    });
}

void TFoCadProduto::BtnGravarClick() {
    protegido([this] {
        // Saving runs in this order: pending field texts, production and fiscal region, the
        // fields, distinct lists, the save log, the password, inactivation, the price pages, and
        // finally GravaProduto. Any refusal stops it.
        if (cProcesso == 'C' || !escrevePendentes()) return;
        if (regras.exigeProducaoERegiao)
            if (const auto recusa = RecusaProducaoERegiao(sessao_.motor, tbProduto, sessao_.FilialAtual)) {
                sessao_.interacao.erro(*recusa);
                return;
            }
        if (auto recusa = RecusaCamposProduto(sessao_.interacao, tbProduto)) {
            sessao_.interacao.erro(recusa->mensagem);
            focaCampo(recusa->campo);
            return;
        }
        if (regras.listasDiferentes)
            if (const auto recusa = RecusaListasIguais(tbProduto)) {
                sessao_.interacao.erro(*recusa);
                return;
            }
        const std::string codigo = tbProduto.valor("Cod_Reduz").comoTexto();
        RegistraGravacaoProduto(sessao_, tbProduto, cProcesso, aoAbrir_, edConversao->text().toStdString());
        // When the rules ask for a password, the log fields are set first for VerificaAcesso on
        // point 58, and a failed check stops the save.
        if (PedeSenhaGravacao(regras.senhaGravacao, cProcesso, sessao_.NivelUsuario)) {
            sessao_.LogTabela = "ESTPROMA";
            sessao_.LogRegistro = "Produto: " + codigo;
            sessao_.LogOperacao = std::string(1, cProcesso);
            if (!VerificaAcesso(sessao_, 58)) return;
        }
        // Setting SITUACAO to "0" is checked against the stock unless the parameter or the variant
        // allows inactivating with a balance. The first message is shown as the error and the rest
        // as information.
        if (tbProduto.valor("SITUACAO").comoTexto() == "0" && !permiteInativarComSaldo_ && !regras.inativaComSaldo) {
            const auto recusa = RecusaInativacao(sessao_, static_cast<int>(tbProduto.valor("Cod_Reduz").comoInteiro()),
                                                 AnoMesDe(HojeIso()));
            if (!recusa.empty()) {
                sessao_.interacao.erro(recusa.front());
                for (size_t i = 1; i < recusa.size(); ++i) sessao_.interacao.informa(recusa[i]);
                return;
            }
        }
        const std::string referencia = regras.referenciaDoFornecedor ? tbProduto.valor("RefFornec").comoTexto()
                                                                     : edReferencia->text().toStdString();
        // The price pages may refuse before the save. The reference passed is the supplier's or
        // the edit's, as chosen above.
        if (!precos->antesDeGravar() || !GravaProduto(sessao_, tbProduto, referencia, nomeAntes_, HojeIso())) return;
        ultimoSalvo_.clear();
        // The prefixed fields of the product just saved become the start of the next new one.
        for (const char* campo : kCamposPrefixados) ultimoSalvo_.push_back(tbProduto.valor(campo));
        // The code is read before voltaDoProduto and the list rerun move away from the record.
        const motor::Valor salvo = tbProduto.valor("Cod_Reduz");
        replicaGravado(salvo.comoInteiro());
        voltaDoProduto();
        rodaListaEm(salvo.comoInteiro());
    });
}

void TFoCadProduto::voltaDoProduto() {
    pgRegiaoFiscal->fechaProduto();
    // An open size panel is cancelled and closed before the pages are hidden.
    if (pnTamanho->isVisible()) {
        protegido([this] { tbTamanho_->cancela(); });
        fechaPainelTamanho();
    }
    tributacao->fci->fechaProduto();
    defineEditando(false);
    travaSeSoLeitura();
    BtnConsultar->setEnabled(true);
    BtnImprimir->setEnabled(true);
    BtnAtualizar->setEnabled(true);
    mostraPaginasProduto(false);
    mostraLista();
}

void TFoCadProduto::BtnCancelarClick() {
    // The code is read before cancelling, and is nullopt when the table is closed or empty.
    const auto codigo = tbProduto.ativo() && !tbProduto.vazio() ? std::optional<int64_t>(tbProduto.valor("Cod_Reduz").comoInteiro())
                                                               : std::nullopt;
    precos->aoCancelar();
    protegido([this] {
        // A new product is undone with DesfazInclusaoProduto instead of a plain cancel.
        if (cProcesso == 'I') DesfazInclusaoProduto(sessao_, tbProduto);
        else tbProduto.cancela();
    });
    voltaDoProduto();
    // After a cancelled insertion the list is not positioned; otherwise it returns to the product
    // that was open.
    protegido([&] { rodaListaEm(cProcesso == 'I' ? std::nullopt : codigo); });
}

void TFoCadProduto::BtnExcluirClick() {
    protegido([this] {
        const auto codigo = codigoDaLinha();
        if (!codigo || !pedePermissao("ExcluirProduto")) return;
        // The product found in the grid is looked up in the edit table by key before
        // ExcluiProduto, and the list is rerun only when the deletion succeeds.
        if (!tbProduto.buscaChave({sessao_.FilialAtual, motor::Valor(*codigo)})) return;
        if (ExcluiProduto(sessao_, tbProduto)) rodaLista();
    });
}

void TFoCadProduto::edReferenciaExit() {
    // The reference is checked only while inserting or altering, when repeated references are not
    // allowed and the variant asks for the check.
    if (!editando() || cProcesso == 'C' || permiteMesmaReferencia_ || !regras.verificaReferencia) return;
    // Leaving the field for Cancelar skips the check, so a cancel is not blocked by the message.
    if (BtnCancelar->hasFocus()) return;
    protegido([this] {
        if (!ReferenciaEmUso(sessao_.motor, sessao_.FilialAtual, static_cast<int>(tbProduto.valor("Cod_Reduz").comoInteiro()),
                             edReferencia->text().toStdString()))
            return;
        sessao_.interacao.erro("Referencia ja cadastrada");
        // On a repeated reference the text is selected so that it can be typed over; the save
        // itself is not blocked here.
        edReferencia->selectAll();
    });
}
