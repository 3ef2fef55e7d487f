// The items page: saving, changing and deleting items with their commitment, stock check,
// replacement date and the header's totals, and what the cursors show when a save fails.

#include <gtest/gtest.h>

#include "quotes/itens_documento.h"
#include "quotes/saldo_item.h"
#include "tests/quotes/documentos_teste.h"

using namespace documentos_teste;
using motor::EstadoConjunto;

namespace {

// The window's cursors: the header in edit mode and its items.
struct Itens : Documentos {
    // The header cursor, put in edit mode by abre as the window has it.
    motor::Tabela cab{m, Sessao::kAlias, documento::kCabecalhos};
    // The items cursor, limited by abre to the open document's key range.
    motor::Tabela itens{m, Sessao::kAlias, documento::kItens};
    // Key of the document abre created. ProximoNumeroItem and noCabecalho use it.
    ChaveDocumento doc;

    void SetUp() override {
        produto(m, 10);
        produto(m, 11);
        produto(m, 20, 0, "01", "900");
        // A single sector. SemSetorNaoGrava deletes it to reach the no-sectors result.
        setor(m, 1);
    }
    // Creates the header with any extra fields, finds it and puts it in edit, then opens the items
    // restricted to this document. Tests must call it before novo or grava.
    void abre(const std::string& tipo, int codigo, Campos extras = {}) {
        doc = {1, tipo, codigo};
        cabecalho(m, tipo, codigo, extras);
        cab.abre();
        ASSERT_TRUE(cab.buscaChave({1, tipo, codigo}));
        cab.edita();
        const std::vector<motor::Valor> faixa{1, tipo, codigo};
        itens.defineFaixa(faixa, faixa);
        itens.abre();
    }
    // IniciaInclusaoItem must start the insert before the values are set. The gross price defaults
    // to 10.
    void novo(const char* tipoItem, int produto, double quantidade, double preco = 10) {
        IniciaInclusaoItem(inst.sessao, itens, doc, 1);
        itens.defineValor("TipoItem", tipoItem);
        itens.defineValor("Cod_Reduz", produto);
        itens.defineValor("Quantidade", quantidade);
        itens.defineValor("PrecoUniBru", preco);
    }
    // anterior is the item's state that IniciaAlteracaoItem returned before a change. nullopt
    // means a new item.
    ResultadoGravacaoItem grava(const std::optional<ItemEmpenho>& anterior = std::nullopt) {
        return GravaItemDocumento(inst.sessao, cab, itens, anterior, kAgora);
    }
    motor::Valor noCabecalho(const char* campo) { return le(m, documento::kCabecalhos, {1, doc.tipo, doc.codigo}, campo); }
    void vaiAoItem(const char* tipoItem, int numero) { ASSERT_TRUE(itens.localiza("TipoItem;Item", {tipoItem, numero})); }
};

TEST_F(Itens, PecaNovaGravaPrecosEmpenhoETotaisDoCabecalho) {
    abre("Osv", 40, {{"ValorFranquia", 4.0}});
    // 10% off 19,99 gives a net unit price of 18, so 3 items total 54. The header's total is 54 −
    // 4 of ValorFranquia = 50.
    novo("Peca", 10, 3, 19.99);
    itens.defineValor("PerDesc", 10.0);
    EXPECT_EQ(grava(), ResultadoGravacaoItem::Gravado);
    EXPECT_EQ(le(m, documento::kItens, {1, "Osv", 40, "Peca", 1}, "PrecoUniLiq").comoReal(), 18);
    EXPECT_EQ(le(m, documento::kItens, {1, "Osv", 40, "Peca", 1}, "TotalItem").comoReal(), 54);
    EXPECT_EQ(le(m, documento::kItens, {1, "Osv", 40, "Peca", 1}, "QuantPedido").comoReal(), 0);
    EXPECT_EQ(empenho(m, 10), 3);
    EXPECT_EQ(noCabecalho("ValorPecas").comoReal(), 54);
    EXPECT_EQ(noCabecalho("ValorMO").comoReal(), 0);
    EXPECT_EQ(noCabecalho("ValorTotal").comoReal(), 50);
    // After a save the header is back in edit and the items cursor is browsing.
    EXPECT_EQ(cab.estado(), EstadoConjunto::Edicao) << "o cabeçalho volta à edição";
    EXPECT_EQ(itens.estado(), EstadoConjunto::Navegacao);

    // The service is numbered 2 after part 1. The total becomes 54 + 80 − 4 = 130.
    novo("Serv", 20, 1, 80);
    EXPECT_EQ(grava(), ResultadoGravacaoItem::Gravado);
    EXPECT_TRUE(existe(m, documento::kItens, {1, "Osv", 40, "Serv", 2})) << "números seguem entre os tipos";
    EXPECT_EQ(noCabecalho("ValorTotal").comoReal(), 130);
    EXPECT_EQ(empenho(m, 20), 0) << "serviço não empenha";
}

TEST_F(Itens, NumeroDoNovoItemSegueOMaiorDosDoisTipos) {
    abre("Osv", 40);
    item(m, "Osv", 40, "Peca", 1, 10, 1);
    item(m, "Osv", 40, "Serv", 5, 20, 1);
    item(m, "Osv", 40, "Peca", 2, 10, 1);
    // The highest of Peca 1, Serv 5 and Peca 2 is 5, so the next number is 6. A document without
    // items starts at 1.
    EXPECT_EQ(ProximoNumeroItem(inst.sessao, doc), 6);
    EXPECT_EQ(ProximoNumeroItem(inst.sessao, {1, "Orc", 40}), 1);
}

TEST_F(Itens, AlteracaoMoveOEmpenhoSoAoGravarECancelarNadaGrava) {
    abre("Osv", 40);
    item(m, "Osv", 40, "Peca", 1, 10, 5);
    // The commitment is set to match item 1's 5, so each move below can be traced from it.
    altera(m, documento::kProdutos, {1, 10}, {{"QTD_EMP1", 5.0}});
    itens.atualiza();

    // Neither starting a change nor cancelling it touches the commitment.
    auto anterior = IniciaAlteracaoItem(itens, roteiro);
    ASSERT_TRUE(anterior);
    EXPECT_EQ(empenho(m, 10), 5) << "nada muda quando a alteração começa";
    itens.cancela();
    EXPECT_EQ(empenho(m, 10), 5) << "cancelar não grava";

    anterior = IniciaAlteracaoItem(itens, roteiro);
    itens.defineValor("Quantidade", 3.0);
    // Changing 5 to 3 leaves a commitment of 3 and a parts value of 3 × 10 = 30.
    EXPECT_EQ(grava(anterior), ResultadoGravacaoItem::Gravado);
    EXPECT_EQ(empenho(m, 10), 3);
    EXPECT_EQ(noCabecalho("ValorPecas").comoReal(), 30);

    anterior = IniciaAlteracaoItem(itens, roteiro);
    itens.defineValor("Cod_Reduz", 11);
    // Changing the product moves the whole 3 from product 10 to 11.
    EXPECT_EQ(grava(anterior), ResultadoGravacaoItem::Gravado);
    EXPECT_EQ(empenho(m, 10), 0);
    EXPECT_EQ(empenho(m, 11), 3);

    anterior = IniciaAlteracaoItem(itens, roteiro);
    itens.defineValor("TipoItem", "Serv");
    itens.defineValor("Cod_Reduz", 20);
    // A part turned into a service releases its commitment, and its 30 moves to ValorMO.
    EXPECT_EQ(grava(anterior), ResultadoGravacaoItem::Gravado);
    EXPECT_EQ(empenho(m, 11), 0) << "a peça que virou serviço deixa o empenho";
    EXPECT_EQ(noCabecalho("ValorMO").comoReal(), 30);
}

TEST_F(Itens, OrcamentoNuncaEmpenhaNemConfereSaldo) {
    // BLOQSLDNEG "S" turns the stock check on, as the next test shows. Even so, a quote takes 50
    // with no check and no commitment, and deleting it changes nothing.
    altera(m, "Filial.DB", {1}, {{"BLOQSLDNEG", "S"}});
    abre("Orc", 40);
    novo("Peca", 10, 50);
    EXPECT_EQ(grava(), ResultadoGravacaoItem::Gravado);
    EXPECT_EQ(empenho(m, 10), 0);
    ASSERT_TRUE(ExcluiItemDocumento(inst.sessao, cab, itens));
    EXPECT_EQ(empenho(m, 10), 0);
    EXPECT_EQ(noCabecalho("ValorPecas").comoReal(), 0);
}

TEST_F(Itens, SaldoInsuficienteNoLimiteAcimaEAbaixo) {
    altera(m, "Filial.DB", {1}, {{"BLOQSLDNEG", "S"}});
    saldo(m, "202403", 10, 10);
    saldo(m, "202402", 10, 100);  // another month does not count
    // Stock 10 in 202403 minus 4 committed leaves 6 available.
    altera(m, documento::kProdutos, {1, 10}, {{"QTD_EMP1", 4.0}});  // held by other orders: 6 left
    produto(m, 90, 0, "90");
    struct Caso {
        const char* nome;
        ItemEmpenho item;
        int modelo;
        std::optional<std::string> esperado;
    };
    // 5 and 6 pass, and 6.01 fails showing 6,00 right-aligned in 12 characters. Model 158 ignores
    // the commitment, so its limit is the 10 in stock. A quote, a service, product 90 (made with
    // "90" as its fourth argument) and a missing product are not checked.
    const Caso casos[] = {
        {"abaixo", {1, "Osv", "Peca", 10, 5}, 0, std::nullopt},
        {"no limite", {1, "Osv", "Peca", 10, 6}, 0, std::nullopt},
        {"acima", {1, "Osv", "Peca", 10, 6.01}, 0, "Saldo insuficiente: " + std::string(8, ' ') + "6,00"},
        {"variante 158 não desconta o empenho", {1, "Osv", "Peca", 10, 10}, 158, std::nullopt},
        {"variante 158 acima do físico", {1, "Osv", "Peca", 10, 11}, 158, "Saldo insuficiente: " + std::string(7, ' ') + "10,00"},
        {"orçamento", {1, "Orc", "Peca", 10, 50}, 0, std::nullopt},
        {"serviço", {1, "Osv", "Serv", 10, 50}, 0, std::nullopt},
        {"nível 90", {1, "Osv", "Peca", 90, 50}, 0, std::nullopt},
        {"produto ausente", {1, "Osv", "Peca", 77, 50}, 0, std::nullopt},
    };
    motor::Tabela produtos(m, Sessao::kAlias, documento::kProdutos);
    produtos.abre();
    for (const auto& c : casos) {
        // VerificaSaldoItem reads ModeloFatNf from the session, so it is set per case and reset
        // after the loop.
        inst.sessao.ModeloFatNf = c.modelo;
        EXPECT_EQ(VerificaSaldoItem(inst.sessao, produtos, c.item, "202403"), c.esperado) << c.nome;
    }
    inst.sessao.ModeloFatNf = 0;
    // With "N" nothing is checked, even a quantity of 50.
    altera(m, "Filial.DB", {1}, {{"BLOQSLDNEG", "N"}});
    EXPECT_EQ(VerificaSaldoItem(inst.sessao, produtos, {1, "Osv", "Peca", 10, 50}, "202403"), std::nullopt)
        << "filial que não bloqueia";
}

TEST_F(Itens, SaldoInsuficienteNaGravacaoNadaGravaEGuardaODigitado) {
    altera(m, "Filial.DB", {1}, {{"BLOQSLDNEG", "S"}});
    saldo(m, "202403", 10, 10);
    abre("Osv", 40);
    item(m, "Osv", 40, "Peca", 1, 10, 4);
    // Stock 10 − 8 committed leaves 2, so a new item of 3 fails showing 2,00.
    altera(m, documento::kProdutos, {1, 10}, {{"QTD_EMP1", 8.0}});  // 4 of this item, 4 of others
    itens.atualiza();
    const auto antes = fotografa(m, {TABELAS_DOCUMENTO});

    novo("Peca", 10, 3);
    roteiro.esperaMensagem("Saldo insuficiente: " + std::string(8, ' ') + "2,00", TipoMensagem::Erro);
    EXPECT_EQ(grava(), ResultadoGravacaoItem::SaldoInsuficiente);
    // Nothing is written. The cursor is still inserting with the 3 typed, and the header is still
    // in edit.
    EXPECT_EQ(fotografa(m, {TABELAS_DOCUMENTO}), antes);
    EXPECT_EQ(itens.estado(), EstadoConjunto::Insercao);
    EXPECT_EQ(itens.valor("Quantidade").comoReal(), 3);
    EXPECT_EQ(cab.estado(), EstadoConjunto::Edicao);
    itens.cancela();

    // The item's own quantity is free again when it is changed: 2 + 4 may be taken.
    vaiAoItem("Peca", 1);
    auto anterior = IniciaAlteracaoItem(itens, roteiro);
    // Item 1 may go up to its own 4 plus the free 2 = 6. The commitment becomes 8 − 4 + 6 = 10.
    itens.defineValor("Quantidade", 6.0);
    EXPECT_EQ(grava(anterior), ResultadoGravacaoItem::Gravado);
    EXPECT_EQ(empenho(m, 10), 10);
}

TEST_F(Itens, SemSetorNaoGrava) {
    abre("Osv", 40);
    novo("Peca", 10, 1);
    // Sector 0 counts as not informed, and the item stays in insert.
    itens.defineValor("Setor", 0);
    roteiro.esperaMensagem("Setor de Origem não foi informado.", TipoMensagem::Erro);
    EXPECT_EQ(grava(), ResultadoGravacaoItem::SetorNaoInformado);
    EXPECT_EQ(itens.estado(), EstadoConjunto::Insercao);

    motor::Tabela setores(m, Sessao::kAlias, "Setores.DB");
    setores.abre();
    // With no sector left the result and the message differ. Nothing is saved and nothing
    // committed.
    setores.exclui();
    roteiro.esperaMensagem("Não existem setores cadastrados, cadastre na próxima tela.", TipoMensagem::Informacao);
    EXPECT_EQ(grava(), ResultadoGravacaoItem::SemSetoresCadastrados);
    EXPECT_EQ(conta(m, documento::kItens), 0);
    EXPECT_EQ(empenho(m, 10), 0);
}

TEST_F(Itens, ServicoDeManutencaoGanhaADataDaProximaTroca) {
    abre("Osv", 40);
    novo("Serv", 20, 1);
    // A validity of 6 with type "M" must give 2024-09-10 as the next change date.
    itens.defineValor("Validade", 6);
    itens.defineValor("TipoValidade", "M");
    EXPECT_EQ(grava(), ResultadoGravacaoItem::Gravado);
    EXPECT_EQ(le(m, documento::kItens, {1, "Osv", 40, "Serv", 1}, "DtProxTroca").comoTexto(), "2024-09-10");
}

TEST_F(Itens, ExclusaoDesfazEmpenhoETrabalhoEGravaOsTotais) {
    abre("Osv", 40);
    item(m, "Osv", 40, "Peca", 1, 10, 3);
    item(m, "Osv", 40, "Serv", 2, 20, 1, 80);
    item(m, "Osv", 40, "Serv", 3, 20, 1, 50);
    altera(m, documento::kProdutos, {1, 10}, {{"QTD_EMP1", 3.0}});
    // Work records for services 2 and 3, so deleting service 2 can be shown to remove only its own
    // record.
    trabalho(m, 40, 2, 1, 7, "2024-03-10 08:00:00", "2024-03-10 09:00:00", 1, 1);
    trabalho(m, 40, 3, 1, 7, "2024-03-10 09:00:00", "2024-03-10 10:00:00", 1, 1);
    itens.atualiza();

    vaiAoItem("Peca", 1);
    // Deleting the part clears its commitment and sets ValorPecas to 0. ValorMO stays 80 + 50 =
    // 130, and the header stays in edit.
    ASSERT_TRUE(ExcluiItemDocumento(inst.sessao, cab, itens));
    EXPECT_EQ(empenho(m, 10), 0);
    EXPECT_EQ(noCabecalho("ValorPecas").comoReal(), 0);
    EXPECT_EQ(noCabecalho("ValorMO").comoReal(), 130);
    EXPECT_EQ(cab.estado(), EstadoConjunto::Edicao);

    vaiAoItem("Serv", 2);
    ASSERT_TRUE(ExcluiItemDocumento(inst.sessao, cab, itens));
    EXPECT_FALSE(existe(m, documento::kTrabalhos, {1, 40, "Serv", 2, 1}));
    EXPECT_TRUE(existe(m, documento::kTrabalhos, {1, 40, "Serv", 3, 1}));
    // Only service 3's 50 remains.
    EXPECT_EQ(noCabecalho("ValorTotal").comoReal(), 50);
}

// The other desktop holding the product, or a failure after the item was posted: nothing is
// written and the cursors show again what the user had typed.
TEST_F(Itens, FalhaNaGravacaoDesfazTudoEDevolveOQueFoiDigitado) {
    abre("Osv", 40);
    item(m, "Osv", 40, "Peca", 1, 11, 2);
    altera(m, documento::kProdutos, {1, 11}, {{"QTD_EMP1", 2.0}});
    itens.atualiza();
    // This unsaved header edit must survive every failure below, both in the cursor and unwritten
    // in the snapshot.
    cab.defineValor("KmEntrada", 12345);  // typed in the header, not saved yet
    const auto antes = fotografa(m, {TABELAS_DOCUMENTO});
    InteracaoAnotada anotada;
    Sessao sessao(m, anotada);
    sessao.FilialAtual = 1;

    {
        // A second cursor editing product 10 holds its record. Saving a part of product 10 must
        // then fail with a message containing "bloqueado".
        motor::Tabela outroCursor(m, Sessao::kAlias, documento::kProdutos);
        outroCursor.abre();
        ASSERT_TRUE(outroCursor.buscaChave({1, 10}));
        outroCursor.edita();
        novo("Peca", 10, 3);
        EXPECT_EQ(GravaItemDocumento(sessao, cab, itens, std::nullopt, kAgora), ResultadoGravacaoItem::Falhou);
        ASSERT_EQ(anotada.mensagens.size(), 1u);
        EXPECT_NE(anotada.mensagens[0].find("bloqueado"), std::string::npos) << anotada.mensagens[0];
        EXPECT_EQ(fotografa(m, {TABELAS_DOCUMENTO}), antes);
        EXPECT_EQ(itens.estado(), EstadoConjunto::Insercao);
        EXPECT_EQ(itens.valor("Quantidade").comoReal(), 3);
        EXPECT_EQ(cab.estado(), EstadoConjunto::Edicao);
        EXPECT_EQ(cab.valor("KmEntrada").comoInteiro(), 12345);
        itens.cancela();
    }

    // The header's update for document 40 is made to fail after the item itself was posted, for a
    // new item and for a change alike.
    falhaAoGravar(inst.empresa(), documento::kCabecalhos, "UPDATE", "NEW.Codigo = 40");
    for (bool alteracao : {false, true}) {
        SCOPED_TRACE(alteracao ? "alteração" : "inclusão");
        anotada.mensagens.clear();
        std::optional<ItemEmpenho> anterior;
        if (alteracao) {
            vaiAoItem("Peca", 1);
            anterior = IniciaAlteracaoItem(itens, roteiro);
            itens.defineValor("Quantidade", 7.0);
        } else {
            novo("Peca", 10, 3);
        }
        EXPECT_EQ(GravaItemDocumento(sessao, cab, itens, anterior, kAgora), ResultadoGravacaoItem::Falhou);
        ASSERT_EQ(anotada.mensagens.size(), 1u);
        EXPECT_NE(anotada.mensagens[0].find("falha injetada"), std::string::npos) << anotada.mensagens[0];
        EXPECT_EQ(fotografa(m, {TABELAS_DOCUMENTO}), antes);
        // The items cursor returns to insert or edit with the typed quantity, 3 or 7.
        EXPECT_EQ(itens.estado(), alteracao ? EstadoConjunto::Edicao : EstadoConjunto::Insercao);
        EXPECT_EQ(itens.valor("Quantidade").comoReal(), alteracao ? 7 : 3);
        EXPECT_EQ(cab.estado(), EstadoConjunto::Edicao);
        EXPECT_EQ(cab.valor("KmEntrada").comoInteiro(), 12345);
        itens.cancela();
    }

    vaiAoItem("Peca", 1);
    // Deleting also needs the header update, so it fails too. The snapshot is unchanged and the
    // cursor is back on item 1.
    EXPECT_FALSE(ExcluiItemDocumento(sessao, cab, itens));
    EXPECT_EQ(fotografa(m, {TABELAS_DOCUMENTO}), antes);
    EXPECT_EQ(itens.valor("Item").comoInteiro(), 1) << "o cursor volta ao item";
    EXPECT_EQ(cab.estado(), EstadoConjunto::Edicao);
}

}  // namespace
