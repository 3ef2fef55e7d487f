// The fiscal data of "Cadastro de Produtos", headless through the real window: the region chooser
// and the page "Região Fiscal" with their messages and audit entries, the CEST applied to the
// NCM from the open product, and the import tax by origin.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <memory>

#include "products/qt_fo_cad_imposto_importacao.h"
#include "products/qt_fo_cad_produto.h"
#include "products/qt_fo_cons_regiao_fiscal.h"
#include "products/qt_grupo_fci_produto.h"
#include "products/qt_pagina_regiao_fiscal.h"
#include "products/qt_tributacao_produto.h"
#include "products/regiao_fiscal.h"
#include "session/form_senha.h"
#include "session/qt_fo_selecao_multipla.h"
#include "tests/products/produtos_teste.h"
#include "tests/registers/cadastro_teste.h"

using namespace cadastro_teste;
using namespace produtos_teste;

namespace {

// Drives the product register window headless for its fiscal parts. Each test first writes table
// rows, then opens the window on a product and clicks through it while roteiro answers the
// expected dialogs, messages and questions in the order they come. FiscalProduto holds one TDMAS
// over the session's engine and the current window in fo; altera must run before pagina() or fo is
// used. escolheRegiao only queues the chooser's answer, so the click that opens the chooser must
// come after it. regioes lists the branch 1 regions of one product from ALIQBASE.DB as
// region|rate|CST strings, the shape the assertions compare.
struct FiscalProduto : CadastroTeste {
    TDMAS dmas{inst.motor, Sessao::kAlias};
    std::unique_ptr<TFoCadProduto> fo;

    PaginaRegiaoFiscal& pagina() { return *fo->pgRegiaoFiscal; }

    // The register open on the product `codigo`, in alteration.
    void altera(int codigo) {
        // Each call builds a new window, and assigning to fo destroys the one it held before.
        fo = std::make_unique<TFoCadProduto>(inst.sessao, dmas);
        fo->show();
        auto* m = fo->Grade->model();
        while (m->canFetchMore({})) m->fetchMore({});
        // Column 1 holds the product code. If no row matches, the current row is left unchanged.
        for (int l = 0; l < m->rowCount(); ++l)
            if (m->index(l, 1).data().toString() == QString::number(codigo)) fo->Grade->setCurrentIndex(m->index(l, 1));
        fo->BtnAlterar->click();
        // An ASSERT here returns only from altera. The calling test carries on after a failure.
        ASSERT_TRUE(fo->editando());
    }
    void vaiARegiaoFiscal() { fo->Paginas->setCurrentWidget(fo->TabRegiaoFiscal); }

    // The chooser answered with that item of its combo (added when it does not offer it).
    void escolheRegiao(const QString& item) {
        // The handler is queued with roteiro and runs when the chooser is shown. An item the combo
        // lacks, such as "Região - 10", is added first so that an invalid region can be chosen.
        roteiro.esperaDialogo("TfoConsRegiaoFiscal", [item](DialogoModal& d) {
            auto& c = dynamic_cast<TfoConsRegiaoFiscal&>(d);
            if (c.cbRegiao->findText(item) < 0) c.cbRegiao->addItem(item);
            c.cbRegiao->setCurrentIndex(c.cbRegiao->findText(item));
            c.btnConfirma->click();
            // Returns the dialog's result as the modal answer, as set by the confirm click.
            return c.result();
        });
    }

    std::vector<std::string> regioes(int codigo) {
        motor::Tabela t(inst.motor, Sessao::kAlias, "ALIQBASE.DB");
        // Locks are turned off for this read-only pass over the table.
        t.usaTravas(false);
        t.abre();
        const std::vector<motor::Valor> chave{1, codigo};
        // The range fixes branch 1 and the given code, so only that product's regions in branch 1
        // are listed.
        t.defineFaixa(chave, chave);
        std::vector<std::string> r;
        // Empty fields read as empty text, which gives rows like "9||".
        for (t.primeiro(); !t.eof(); t.proximo())
            r.push_back(t.valor("REGIAOFISC").comoTexto() + "|" + t.campo("ALIQUOTA").comoTexto() + "|" +
                        t.valor("CstICMS").comoTexto());
        return r;
    }
};

// Region 9 is offered even though no state belongs to it. Confirming stores only the chosen number
// in WSelRegFisc_foConsRegiaoFiscal, and cancelling leaves it empty.
TEST_F(FiscalProduto, OEscolhedorOfereceSempreARegiao9EComecaNa1ComSeusEstados) {
    TfoConsRegiaoFiscal c(inst.sessao);
    EXPECT_EQ(c.windowTitle(), "Tarsel - Escolher Região Fiscal:");
    EXPECT_EQ(itens(c.cbRegiao), (QStringList{"Região - 1", "Região - 2", "Região - 3", "Região - 9"}));
    EXPECT_EQ(c.cbRegiao->currentText(), "Região - 1");
    EXPECT_EQ(c.lbEstados->count(), 6);
    EXPECT_EQ(c.lbEstados->item(0)->text(), "MG - Minas Gerais");
    escolhe(c.cbRegiao, "Região - 9");
    EXPECT_EQ(c.lbEstados->count(), 0) << "no state belongs to region 9";
    c.btnConfirma->click();
    EXPECT_EQ(c.WSelRegFisc_foConsRegiaoFiscal, "9");

    TfoConsRegiaoFiscal cancelado(inst.sessao);
    cancelado.btnCancelar->click();
    EXPECT_EQ(cancelado.WSelRegFisc_foConsRegiaoFiscal, "");
}

// An invalid answer to the chooser gives an error, and a cancel writes nothing. Region 9 is posted
// at once and opens the panel, and OK writes the rate, the CST and an audit line. Choosing 9 again
// is then refused because it already exists.
TEST_F(FiscalProduto, IncluirRegiaoRecusa10NadaFazAoCancelarEGravaARegiao9) {
    produto(inst.motor, 1, "PARAFUSO");
    altera(1);
    vaiARegiaoFiscal();
    ASSERT_TRUE(pagina().btnIncRegiao->isEnabled()) << "access point 165 has no password here";

    // Every expectation is queued before the click that triggers it, because the dialogs are modal
    // and are answered while the click is running.
    escolheRegiao("Região - 10");
    roteiro.esperaMensagem(kRegiaoFiscalInvalida, TipoMensagem::Erro);
    pagina().btnIncRegiao->click();
    roteiro.esperaDialogo("TfoConsRegiaoFiscal", [](DialogoModal& d) {
        dynamic_cast<TfoConsRegiaoFiscal&>(d).btnCancelar->click();
        return 0;
    });
    pagina().btnIncRegiao->click();
    EXPECT_TRUE(regioes(1).empty());
    // isVisibleTo the window tells whether the panel would show, whether or not the window itself
    // is on screen.
    EXPECT_FALSE(pagina().pnRegiao->isVisibleTo(fo.get()));

    escolheRegiao("Região - 9");
    pagina().btnIncRegiao->click();
    EXPECT_EQ(regioes(1), std::vector<std::string>{"9||"}) << "posted at once";
    ASSERT_TRUE(pagina().pnRegiao->isVisibleTo(fo.get()));
    // While the panel is open, a second inclusion is blocked.
    EXPECT_FALSE(pagina().btnIncRegiao->isEnabled());
    digita(pagina().edAliquota, "12");
    escolhe(pagina().cbCstIcms, "60 ICMS cob. anteriormente p/ ST");
    pagina().btnOk->click();
    EXPECT_FALSE(pagina().pnRegiao->isVisibleTo(fo.get()));
    EXPECT_EQ(regioes(1), std::vector<std::string>{"9|12|60"});
    EXPECT_EQ(colunaGrade(pagina().grdRegiao, 1), QStringList{"9"});
    // The audit line lists each field of the region in a fixed order. Fields never filled appear
    // as 0 or empty, as Base and Carimbo do here.
    EXPECT_EQ(linhasLogDoMes(inst.motor).back(),
              "FoCadProduto|I|Nenhum|Inclusão região fiscal Produto: 1|Região: 9|Aliq.: 12|Base: 0|Aliq. Cup.: 0"
              "|Mva: 0|Carimbo: |Cst: 60");

    escolheRegiao("Região - 9");
    roteiro.esperaMensagem(kRegiaoFiscalJaExiste, TipoMensagem::Informacao);
    pagina().btnIncRegiao->click();
    fo->BtnCancelar->click();
}

// An alteration writes two audit entries: the stored values labelled ANTERIOR first, then the
// edited ones labelled ATUAL. Fields left untouched, such as Base and Aliq. Cup., keep their
// values in both.
TEST_F(FiscalProduto, AlterarRegiaoGravaDuasEntradasAAnteriorPrimeiro) {
    produto(inst.motor, 1, "PARAFUSO");
    gravaLinha(inst.motor, "ALIQBASE.DB",
               {{"Filial", 1}, {"Cod_Reduz", 1}, {"REGIAOFISC", "1"}, {"ALIQUOTA", 18.0}, {"BASEICMS", 100.0},
                {"ALIQCUPOM", 18.0}, {"PercSubst", 71.78}, {"COD_CARIMB", 2}, {"CstICMS", "10"}});
    altera(1);
    vaiARegiaoFiscal();
    pagina().btnAltRegiao->click();
    ASSERT_TRUE(pagina().pnRegiao->isVisibleTo(fo.get()));
    // The rate is typed with a decimal comma and reads back as "12,5". Mva goes from 71,78 to 0,
    // and the cleared CST is stored empty.
    digita(pagina().edAliquota, "12,5");
    digita(pagina().edMva, "0");
    pagina().btnLimpaCst->click();
    pagina().btnOk->click();
    EXPECT_EQ(regioes(1), std::vector<std::string>{"1|12,5|"});
    const auto log = linhasLogDoMes(inst.motor);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{
                  "FoCadProduto|E|Nenhum|Edição de região fiscal Produto ANTERIOR: 1|Região: 1|Aliq.: 18|Base: 100"
                  "|Aliq. Cup.: 18|Mva: 71,78|Carimbo: 2|Cst: 10",
                  "FoCadProduto|E|Nenhum|Edição de região fiscal Produto ATUAL: 1|Região: 1|Aliq.: 12,5|Base: 100"
                  "|Aliq. Cup.: 18|Mva: 0|Carimbo: 2|Cst: ",
              }));

    // Deleting asks, then it is gone with its entry.
    roteiro.esperaPergunta(kConfirmaExclusaoRegiao, Resposta::Sim);
    // The question is queued before the click, and answering Sim deletes the region row.
    pagina().btnExcRegiao->click();
    EXPECT_TRUE(regioes(1).empty());
    fo->BtnCancelar->click();
}

// The CEST typed on product 1 reaches every product with the same NCM in every branch, including
// product 2 of branch 2. Product 3, with another NCM, keeps its own CEST.
TEST_F(FiscalProduto, OCestDoProdutoAbertoChegaATodosOsProdutosDoNcmEAoProprio) {
    produto(inst.motor, 1, "AMORTECEDOR", {{"CLAS_FISC", "87088000"}});
    produto(inst.motor, 2, "MOLA", {{"CLAS_FISC", "87088000"}});
    produto(inst.motor, 2, "MOLA DA FILIAL 2", {{"CLAS_FISC", "87088000"}}, 2);
    produto(inst.motor, 3, "JUNTA", {{"CLAS_FISC", "40169300"}, {"CEST", "0100700"}});
    altera(1);
    digita(fo->tributacao->edCest, "0107700");
    roteiro.esperaPergunta("Confirma aplicar este CEST em todos os produtos com o NCM 87088000?", Resposta::Sim);
    roteiro.esperaMensagem("Ok, procedimento concluído!", TipoMensagem::Informacao);
    fo->tributacao->btnAplicaCest->click();
    EXPECT_TRUE(fo->editando()) << "the product stays open";
    auto cest = [&](int filial, int codigo) {
        return leLinha(inst.motor, "Estproma.DB", {filial, codigo}, {"CEST"}).at(0).second.comoTexto();
    };
    EXPECT_EQ(cest(1, 2), "0107700");
    EXPECT_EQ(cest(2, 2), "0107700");
    EXPECT_EQ(cest(1, 3), "0100700");
    // Product 1 already holds the new CEST before Gravar, and it still holds it after.
    EXPECT_EQ(cest(1, 1), "0107700");
    fo->BtnGravar->click();
    EXPECT_FALSE(fo->editando());
    EXPECT_EQ(cest(1, 1), "0107700");
}

// Gravar with every field blank reports three errors, and with the code and rate filled only the
// missing name remains. Picking China fills in the code 1600.
TEST_F(FiscalProduto, ImpostoDeImportacaoRecusaCamposEmBrancoEGravaPorPais) {
    produto(inst.motor, 1, "PASTILHA", {{"REFERENCIA", "P-1"}});
    altera(1);
    roteiro.esperaDialogo("TFoCadImpostoImportacaoPorOrigem", [this](DialogoModal& d) {
        auto& w = dynamic_cast<TFoCadImpostoImportacaoPorOrigem&>(d);
        EXPECT_EQ(w.windowTitle(), "Tarsel - Imposto de Importação Por Origem (País) :");
        w.btnIncluir->click();
        EXPECT_TRUE(w.btnGravar->isVisibleTo(&w));
        EXPECT_FALSE(w.btnIncluir->isVisibleTo(&w));
        roteiro.esperaMensagem("Erros encontrados impedem a gravação do registro : \r\r\r Codigo do Pais em branco"
                               "\r Nome do Pais em branco\r Aliquota em branco\r\rFavor conferir e tentar novamente",
                               TipoMensagem::Erro);
        w.btnGravar->click();
        digita(w.edPais, "9999");
        digita(w.edPercImp, "14");
        roteiro.esperaMensagem("Erros encontrados impedem a gravação do registro : \r\r\r Nome do Pais em branco"
                               "\r\rFavor conferir e tentar novamente",
                               TipoMensagem::Erro);
        w.btnGravar->click();
        escolhe(w.cbNomePais, "China");
        EXPECT_EQ(w.edPais->text(), "1600");
        w.btnGravar->click();
        EXPECT_FALSE(w.gbDados->isEnabled());
        EXPECT_EQ(colunaGrade(w.grdImposto, 2), QStringList{"1600"});
        w.btnSair->click();
        return 0;
    });
    fo->tributacao->btnImpImportacao->click();
    // The row is read by branch 1, product 1, country 1600 and "I". The rate typed as "14" reads
    // back as 14.0.
    EXPECT_EQ(leLinha(inst.motor, "ALIQBASE_Importacao.DB", {1, 1, "1600", "I"}, {"PercImpImportacao"}),
              (Campos{{"PercImpImportacao", 14.0}}));
    EXPECT_EQ(linhasLogDoMes(inst.motor).back(),
              "FoCadImpostoImportacaoPorOrigem|I|Nenhum|Inclusão de Aliquota de Imp de Importação  |Pais 1600");
    fo->BtnCancelar->click();
}

// Each search button opens the multiple-selection dialog. The handler finds the code in the list,
// adds it and confirms, and the product's field then holds that code.
TEST_F(FiscalProduto, PesquisasFiscaisPoemOCodigoEscolhidoNoCampoDoProduto) {
    produto(inst.motor, 1, "PARAFUSO");
    altera(1);
    // This lambda hides the escolhe helper used for combos, for the rest of this test.
    auto escolhe = [this](const char* codigo) {
        roteiro.esperaDialogo("TFoSelecaoMultipla", [codigo](DialogoModal& d) {
            auto& sel = dynamic_cast<TFoSelecaoMultipla&>(d);
            EXPECT_TRUE(sel.selecao.QLista.localiza("Codigo", {codigo})) << codigo;
            sel.BtnAdicionaClick();
            sel.BtnConfirmaClick();
            return sel.result();
        });
    };
    auto& t = *fo->tributacao;
    struct Caso {
        QPushButton* botao;
        const char* codigo;
        const char* campo;
    };
    for (const auto& c : {Caso{t.btnPesquisaNcm, "87088000", "CLAS_FISC"}, Caso{t.btnPesquisaCest, "0100700", "CEST"},
                          Caso{t.btnPesquisaImune, "001", "EnquadIpiImune"}}) {
        SCOPED_TRACE(c.campo);
        escolhe(c.codigo);
        c.botao->click();
        EXPECT_EQ(fo->tbProduto.valor(c.campo).comoTexto(), c.codigo);
    }
    EXPECT_EQ(t.lbEnquadIpiImune->text().toStdString(), "Livros, jornais, periódicos e o papel destinado à sua impressão");

    // The PIS/Cofins search needs the CST first. With 06 typed, code 217 is found and its
    // description is shown.
    roteiro.esperaMensagem("Primeiro informe o CST do Pis e Cofins", TipoMensagem::Erro);
    t.btnPesquisaPisCofins->click();
    digita(t.edCstPisCofins, "06");
    escolhe("217");
    t.btnPesquisaPisCofins->click();
    EXPECT_EQ(t.edTabelaPisCofins->text(), "217");
    EXPECT_EQ(t.lbTabelaPisCofins->text(), "Óleo Diesel");

    fo->BtnGravar->click();
    // The three chosen codes are checked in Estproma.DB only after Gravar.
    EXPECT_EQ(leLinha(inst.motor, "Estproma.DB", {1, 1}, {"CLAS_FISC", "CEST", "CodAliqZeroPisCofins"}),
              (Campos{{"CLAS_FISC", "87088000"}, {"CEST", "0100700"}, {"CodAliqZeroPisCofins", "217"}}));
}

// The ANP combo lists code and description cut to 60 characters, here with 210203001 first even
// though it was written second. Saving keeps only the code before the dash.
TEST_F(FiscalProduto, CodigoAnpListaCodigoEDescricaoCortadosEGravaSoOCodigo) {
    gravaLinha(inst.motor, "EstpromaANP.DB", {{"Codigo", "820101001"}, {"Descrica", "ÓLEO DIESEL B S10 - COMUM"}});
    const std::string longa = "GÁS LIQUEFEITO DE PETRÓLEO EM BOTIJÃO DE 13 KG, PARA USO DOMÉSTICO (GLP P13)";
    gravaLinha(inst.motor, "EstpromaANP.DB", {{"Codigo", "210203001"}, {"Descrica", longa}});
    produto(inst.motor, 1, "DIESEL", {{"CodANP", "820101001"}});
    altera(1);
    auto& cb = *fo->tributacao->cbCodAnp;
    const QString inteira = QString::fromStdString("210203001-" + longa);
    // left(60) of the code, the dash and the long name is the exact item text, so the cut counts
    // the code and the dash.
    EXPECT_EQ(itens(&cb), (QStringList{inteira.left(60), "820101001-ÓLEO DIESEL B S10 - COMUM"}));
    EXPECT_EQ(cb.currentText(), "820101001-ÓLEO DIESEL B S10 - COMUM");
    escolhe(&cb, inteira.left(60));
    fo->BtnGravar->click();
    EXPECT_EQ(leLinha(inst.motor, "Estproma.DB", {1, 1}, {"CodANP"}), (Campos{{"CodANP", "210203001"}}));
}

// The FCI group saves three values on the product itself and keeps a history by date in
// estproma_FCI.DB. Another product's rows stay hidden and untouched.
TEST_F(FiscalProduto, FciGuardaOsValoresDoProdutoEUmHistoricoPorDataQueOProdutoConsultadoSoMostra) {
    produto(inst.motor, 1, "BOMBA INJETORA");
    produto(inst.motor, 2, "BICO INJETOR");
    gravaLinha(inst.motor, "estproma_FCI.DB", {{"Filial", 1}, {"Cod_Reduz", 2}, {"DataFCI", "2025-03-01"}, {"NumeroFCI", "OUTRO"}});
    altera(1);
    auto& g = *fo->tributacao->fci;
    EXPECT_EQ(g.title(), "FCI - Ficha de Conteudo Importado");
    EXPECT_EQ(g.grdFci->model()->rowCount(), 0) << "only the open product's history";
    digita(g.edPercConteudoImportado, "45,5");
    digita(g.edVlrParcelaImpFCI, "120,3");
    digita(g.edVlrMedVendaItImp, "264,4");

    // Fills every field of a new row and saves it. Incluir stays disabled while the row is being
    // edited.
    auto inclui = [&](const QString& data, const QString& numero) {
        g.btnIncluir->click();
        ASSERT_TRUE(g.editando());
        EXPECT_FALSE(g.btnIncluir->isEnabled());
        digita(g.edFciData, data);
        digita(g.edFciPercConteudo, "45,5");
        digita(g.edFciPrecoUnit, "264,4");
        digita(g.edFciNumeroProt, "PROT-1");
        digita(g.edFciNumero, numero);
        g.btnGravar->click();
        EXPECT_FALSE(g.editando());
    };
    // The date is the row's key: a row without it is refused and stays in edit.
    g.btnIncluir->click();
    digita(g.edFciNumero, "SEM DATA");
    roteiro.esperaMensagem(kDataFciObrigatoria, TipoMensagem::Erro);
    g.btnGravar->click();
    EXPECT_TRUE(g.editando());
    g.btnCancelar->click();
    inclui("10/01/2026", "B01F70AF-10BF-4B1F-848C-65FF57F616FE");
    inclui("05/02/2026", "FCI-2");
    EXPECT_EQ(colunaGrade(g.grdFci, 4), (QStringList{"B01F70AF-10BF-4B1F-848C-65FF57F616FE", "FCI-2"}));

    // Typing over the row the grid shows alters that row; "X" drops the typing.
    g.grdFci->setCurrentIndex(g.grdFci->model()->index(1, 0));
    // Typing alone puts the selected row, the second one, into edit.
    digita(g.edFciNumero, "FCI-2B");
    ASSERT_TRUE(g.editando());
    g.btnGravar->click();
    // Typing after the save followed by the X button drops only that typing, so both rows keep
    // PROT-1.
    digita(g.edFciNumeroProt, "ESQUECIDO");
    g.btnCancelar->click();
    EXPECT_EQ(colunaGrade(g.grdFci, 3), (QStringList{"PROT-1", "PROT-1"}));

    g.grdFci->setCurrentIndex(g.grdFci->model()->index(0, 0));
    // Row 0, the first one added, is the one deleted; the count of 2 below is the remaining row
    // plus the other product's row.
    roteiro.esperaPergunta(kConfirmaExclusaoFci, Resposta::Sim);
    g.btnExcluir->click();
    fo->BtnGravar->click();
    EXPECT_FALSE(fo->editando());
    EXPECT_EQ(leLinha(inst.motor, "Estproma.DB", {1, 1}, {"PercConteudoImportado", "VlrParcelaImpFCI", "VlrMedVendaItImp"}),
              (Campos{{"PercConteudoImportado", 45.5}, {"VlrParcelaImpFCI", 120.3}, {"VlrMedVendaItImp", 264.4}}));
    // The date key is read back in year-month-day form.
    EXPECT_EQ(leLinha(inst.motor, "estproma_FCI.DB", {1, 1, "2026-02-05"}, {"PercConteudoImportado", "PrecoUnit", "NumeroFCI"}),
              (Campos{{"PercConteudoImportado", 45.5}, {"PrecoUnit", 264.4}, {"NumeroFCI", "FCI-2B"}}));
    EXPECT_EQ(contaLinhas(inst.motor, "estproma_FCI.DB"), 2) << "the first row deleted, the other product's kept";

    // Consulted, the history is only shown.
    fo->Grade->setCurrentIndex(fo->Grade->model()->index(colunaGrade(fo->Grade, 1).indexOf("1"), 1));
    // In consultation every FCI button is disabled, and typing does not start an edit.
    fo->BtnConsultar->click();
    EXPECT_EQ(colunaGrade(g.grdFci, 4), QStringList{"FCI-2B"});
    for (auto* b : {g.btnIncluir, g.btnExcluir, g.btnGravar, g.btnCancelar}) EXPECT_FALSE(b->isEnabled());
    digita(g.edFciNumero, "MUDADO");
    EXPECT_FALSE(g.editando());
    fo->BtnCancelar->click();
}

// With variant 121 and access point 128 set to "NCM", entering the NCM or the Ex TIPI field asks
// for a password. A cancel sends the focus to the conversion field, while giving "NCM" leaves the
// focus where it is.
TEST_F(FiscalProduto, Variante121PedeOPonto128AoEntrarNoNcmEQuandoRecusadoVaiParaAConversao) {
    inst.sessao.ModeloFatNf = 121;
    {
        // The braces end this handle's life before the window is created.
        motor::Tabela acesso(inst.motor, Sessao::kAlias, "Acesso.db");
        acesso.abre();
        ASSERT_TRUE(acesso.buscaChave({128}));
        acesso.edita();
        acesso.campo("Conteudo") = "NCM";
        acesso.grava();
    }
    produto(inst.motor, 1, "PARAFUSO");
    altera(1);
    for (QWidget* controle : {static_cast<QWidget*>(fo->edClasFisc), static_cast<QWidget*>(fo->tributacao->edExTipi)}) {
        roteiro.esperaDialogo("TFormSenha", [](DialogoModal&) { return TFormSenha::kResultadoCancelar; });
        entra(controle);
        EXPECT_EQ(fo->focusWidget(), fo->edConversao);
    }
    roteiro.esperaDialogo("TFormSenha", [](DialogoModal& d) {
        dynamic_cast<TFormSenha&>(d).EdSenha.define("NCM");
        return TFormSenha::kResultadoOK;
    });
    // The focus starts on the name field, so a focus that stays there shows the access was
    // granted.
    fo->edNome->setFocus();
    entra(fo->edClasFisc);
    EXPECT_EQ(fo->focusWidget(), fo->edNome) << "granted: the focus is not sent away";
    fo->BtnCancelar->click();
}

// Cancelling an inclusion removes the rows written for the new code 2, its region and its size.
// Product 1, which has no regions, stays as it was.
TEST_F(FiscalProduto, CancelarAInclusaoLevaAsRegioesEOsTamanhosDoProdutoNovo) {
    produto(inst.motor, 1, "PARAFUSO");
    fo = std::make_unique<TFoCadProduto>(inst.sessao, dmas);
    fo->show();
    // The code prompt is answered with 2, so the new product's rows are keyed by code 2.
    roteiro.esperaEntradaComValor("Codigo", "2", "2", "Incluir Novo");
    fo->BtnIncluir->click();
    ASSERT_TRUE(fo->editando());
    vaiARegiaoFiscal();
    escolheRegiao("Região - 9");
    pagina().btnIncRegiao->click();
    pagina().btnOk->click();
    // A size row for code 2 is written directly, so the cancel has one to remove.
    gravaLinha(inst.motor, "Tamanho.DB", {{"Filial", 1}, {"Cod_Reduz", 2}, {"TAMANHO", "10"}});
    ASSERT_EQ(regioes(2).size(), 1u);

    fo->BtnCancelar->click();
    EXPECT_TRUE(regioes(2).empty()) << "a product later given code 2 would inherit them";
    EXPECT_EQ(contaLinhas(inst.motor, "Tamanho.DB"), 0);
    EXPECT_EQ(contaLinhas(inst.motor, "Estproma.DB"), 1);
    EXPECT_EQ(regioes(1).size(), 0u);
}

}  // namespace
