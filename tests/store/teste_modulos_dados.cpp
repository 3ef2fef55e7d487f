// The data modules: which row each linked table shows as its master moves, the company list,
// and the delete rules of the movement documents.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/erro_banco.h"
#include "engine/motor.h"
#include "engine/tabela.h"
#include "store/catalogo.h"
#include "store/dm_as.h"
#include "store/dm_clifor.h"
#include "store/dm_filial.h"
#include "store/dm_mov_est.h"
#include "tests/banco_de_teste.h"
#include "tests/engine/pasta_temporaria.h"

using namespace motor;

namespace {

using Linha = std::vector<std::pair<const char*, Valor>>;

// A company folder with every table of the catalogue, behind the alias "Tarsel", and a folder
// for an installation (before the engine, so that they outlive its databases).
struct PastaEmpresa : ::testing::Test {
    PastaTemporaria pastaEmpresa;
    PastaTemporaria raizInstalacao;
    Motor motor;

    // Each of the two folders goes through usaServidorDoTeste before any database is taken from
    // the engine. The company catalogue is then created through the alias, so every test starts
    // with empty company tables. The installation folder stays empty until ModuloFilial fills it.
    PastaEmpresa() {
        usaServidorDoTeste(motor, pastaEmpresa);
        usaServidorDoTeste(motor, raizInstalacao);
        motor.defineAlias("Tarsel", pastaEmpresa.path());
        catalogo::atualizaPasta(motor.banco("Tarsel"), catalogo::Pasta::Empresa);
    }

    // Opens a new Tabela on the given database, starts an insert, assigns the listed fields in
    // order and writes the row. Fields not listed are left as the insert leaves them. The banco
    // argument may be an alias or a folder path; the company-list test passes the installation
    // folder.
    void insere(const std::string& tabela, const Linha& linha, const std::string& banco = "Tarsel") {
        Tabela t(motor, banco, tabela);
        t.abre();
        t.insere();
        for (const auto& [campo, valor] : linha) t.campo(campo) = valor;
        t.grava();
    }

    // Counts through a Tabela of its own, which has no master link, so it sees the whole file
    // rather than what a linked module table shows.
    int64_t quantidade(const std::string& tabela) {
        Tabela t(motor, "Tarsel", tabela);
        t.abre();
        return t.quantidadeRegistros();
    }
};

// ---------------- TDMFilial ----------------

// Two branches; branch 2 has no row in "Estoqcfg.DB".
struct ModuloFilial : PastaEmpresa {
    // The quotes and spaces become part of the path handed to motor.banco and to TDMFilial.
    std::string pastaInstalacao = raizInstalacao.path() + "/Arquivos de programas \"Tarsel\"";
    // Members are initialised before the constructor body runs. TDMFilial is therefore built
    // before this folder exists on disk and before its catalogue tables are created.
    TDMFilial dm{motor, "Tarsel", pastaInstalacao};

    ModuloFilial() {
        std::filesystem::create_directories(pastaInstalacao);
        catalogo::atualizaPasta(motor.banco(pastaInstalacao), catalogo::Pasta::Instalacao);
        // The FIL_ESTADO values SP and RS pick the two ESTADO rows written below.
        insere("Filial.DB", {{"Filial", 1}, {"NOME", "MATRIZ"}, {"FIL_ESTADO", "SP"}});
        insere("Filial.DB", {{"Filial", 2}, {"NOME", "FILIAL CENTRO"}, {"FIL_ESTADO", "RS"}});
        for (int filial : {1, 2}) {
            // Each configuration table gets one row per branch. For branch 2 the date is "2024-0"
            // + "2" + "-01" = "2024-02-01".
            for (const char* tabela : {"Escricfg.DB", "CRECFG.DB", "FATURCFG.DB", "PEDIDCFG.DB", "CONTCFG.DB",
                                       "OrdemProdCFG.DB"})
                insere(tabela, {{"Filial", filial}, {"Data", "2024-0" + std::to_string(filial) + "-01"}});
            insere("Filial2.DB", {{"Filial", filial}, {"Nire", "NIRE " + std::to_string(filial)}});
            // The code limits get 1000 for branch 1 and 2000 for branch 2, one row each.
            insere("LIMITCOD.DB", {{"Filial", filial}, {"Cod_IniCli", filial * 1000}});
        }
        // Only branch 1 gets a stock configuration row, so branch 2 tests the empty case.
        insere("Estoqcfg.DB", {{"Filial", 1}, {"Data", "2024-01-31"}, {"TipoData", "<"}});
        insere("ESTADO.DB", {{"ESTADO", "SP"}, {"DESCRICAO", "SAO PAULO"}, {"ICMS_SAI", 18.0}});
        insere("ESTADO.DB", {{"ESTADO", "RS"}, {"DESCRICAO", "RIO GRANDE DO SUL"}, {"ICMS_SAI", 17.0}});
    }

    // Every table that follows the branch, with the set's own ones first.
    std::vector<std::pair<const char*, Tabela*>> tabelasLigadas() {
        // The returned pointers refer to dm's members, so they stay valid only while the fixture
        // lives.
        return {{"TEscriCfg", &dm.TEscriCfg},         {"TCreCfg", &dm.TCreCfg},
                {"TFaturCfg", &dm.TFaturCfg},         {"TPedidCfp", &dm.TPedidCfp},
                {"TContCfg", &dm.TContCfg},           {"TOrdemProdCFG", &dm.TOrdemProdCFG},
                {"TDadosFilialCompl", &dm.TDadosFilialCompl}, {"TFil", &dm.TFil}};
    }

    // The set's own open call alone leaves some of these tables closed; TFaturCfg is one, as the
    // reopen test shows. Each linked table and the state table are therefore opened explicitly
    // afterwards.
    void abreTudo() {
        dm.abreTabelasFilial();
        for (auto& [nome, t] : tabelasLigadas()) t->abre();
        dm.tEstadoFilial.abre();
    }
};

TEST_F(ModuloFilial, CadaTabelaLigadaMostraSoALinhaDaFilialPosicionada) {
    abreTudo();
    // The order 2, 1, 2 moves the master both ways and returns to a branch already shown. A detail
    // that only followed the first move would fail.
    for (int filial : {2, 1, 2}) {
        ASSERT_TRUE(dm.posicionaFilial(filial));
        EXPECT_EQ(dm.TFilial.campo("Filial").comoInteiro(), filial);
        for (auto& [nome, t] : tabelasLigadas()) {
            SCOPED_TRACE(std::string(nome) + " na filial " + std::to_string(filial));
            // Each linked table holds one row per branch, so the filter must leave exactly one.
            EXPECT_EQ(t->quantidadeRegistros(), 1);
            EXPECT_EQ(t->campo("Filial").comoInteiro(), filial);
        }
        // Not linked: the code limits show every branch, and the caller finds its own.
        EXPECT_EQ(dm.TLimitCod.quantidadeRegistros(), 2);
    }
    // The loop ends on branch 2, whose stored "2024-02-01" is read back as day/month/year text.
    EXPECT_EQ(dm.TEscriCfg.campo("Data").comoTexto(), "01/02/2024");
    EXPECT_EQ(dm.TDadosFilialCompl.campo("Nire").comoTexto(), "NIRE 2");
}

TEST_F(ModuloFilial, FilialSemLinhaEmEstoqcfgNaoTemDataDeProcessamentoDeEstoque) {
    dm.abreTabelasFilial();
    ASSERT_TRUE(dm.posicionaFilial(2));
    EXPECT_TRUE(dm.TEstoqCfg.vazio());
    EXPECT_EQ(dm.TEstoqCfg.quantidadeRegistros(), 0);
    // With no row shown, the field is null. Read through valor() it must give empty text, not a
    // stale value from another branch.
    EXPECT_TRUE(dm.TEstoqCfg.campo("Data").ehNulo());
    EXPECT_EQ(dm.TEstoqCfg.campo("TipoData").valor().comoTexto(), "");
    EXPECT_EQ(dm.TEscriCfg.campo("Filial").comoInteiro(), 2);  // the other tables are unaffected

    // Moving back to branch 1 must refill the table that was empty for branch 2.
    ASSERT_TRUE(dm.posicionaFilial(1));
    EXPECT_EQ(dm.TEstoqCfg.campo("Data").comoTexto(), "31/01/2024");
}

TEST_F(ModuloFilial, FecharEReabrirOConjuntoVoltaNaFilialEscolhida) {
    abreTudo();
    ASSERT_TRUE(dm.posicionaFilial(2));
    EXPECT_FALSE(dm.posicionaFilial(7));  // no such branch: neither moves nor changes the choice
    EXPECT_EQ(dm.TFilial.campo("Filial").comoInteiro(), 2);

    // Closing the set closes the seven tables listed below. TPedidCfp stays open with no rows.
    dm.fechaTabelasFilial();
    for (Tabela* t : {&dm.TFilial, &dm.TEscriCfg, &dm.TEstoqCfg, &dm.TCreCfg, &dm.TFaturCfg, &dm.TAcesso,
                      &dm.TLimitCod})
        EXPECT_FALSE(t->ativo()) << t->nomeTabela();
    EXPECT_TRUE(dm.TPedidCfp.vazio());  // open, but its master is closed

    dm.abreTabelasFilial();
    // value_or(0) turns a forgotten choice into 0, which fails the check. The reopened set must
    // stand on branch 2 again, with its details following.
    EXPECT_EQ(dm.filialEscolhida().value_or(0), 2);
    EXPECT_EQ(dm.TFilial.campo("Filial").comoInteiro(), 2);
    EXPECT_EQ(dm.TEscriCfg.campo("Filial").comoInteiro(), 2);
    EXPECT_EQ(dm.TCreCfg.campo("Filial").comoInteiro(), 2);
    EXPECT_EQ(dm.TPedidCfp.campo("Filial").comoInteiro(), 2);
    EXPECT_TRUE(dm.TEstoqCfg.vazio());
    EXPECT_TRUE(dm.TAcesso.ativo());
    EXPECT_TRUE(dm.TLimitCod.ativo());
    EXPECT_FALSE(dm.TFaturCfg.ativo());  // closed with the set, opened by whoever reads it
}

TEST_F(ModuloFilial, EstadoDaFilialSegueFIL_ESTADO) {
    // Branch 3 points to "MT", which has no ESTADO row.
    insere("Filial.DB", {{"Filial", 3}, {"NOME", "SEM ESTADO CADASTRADO"}, {"FIL_ESTADO", "MT"}});
    abreTudo();
    struct Caso {
        int filial;
        const char* estado;  // nullptr: no row shown
        double icms;
    };
    // The last case returns to branch 1 after the empty case, so the lookup must recover after
    // showing nothing. The 0.0 of the empty case is never read.
    for (const auto& c : std::vector<Caso>{{1, "SP", 18.0}, {2, "RS", 17.0}, {3, nullptr, 0.0}, {1, "SP", 18.0}}) {
        SCOPED_TRACE(c.filial);
        ASSERT_TRUE(dm.posicionaFilial(c.filial));
        if (!c.estado) {
            EXPECT_TRUE(dm.tEstadoFilial.vazio());
            continue;
        }
        EXPECT_EQ(dm.tEstadoFilial.quantidadeRegistros(), 1);
        EXPECT_EQ(dm.tEstadoFilial.campo("ESTADO").comoTexto(), c.estado);
        EXPECT_DOUBLE_EQ(dm.tEstadoFilial.campo("ICMS_SAI").comoReal(), c.icms);
    }
}

TEST_F(ModuloFilial, ListaDeEmpresasPorNomeComCodigoENome) {
    const std::string registro = pastaInstalacao + "/Empresa.db";
    // The company list lives in the installation folder, so the folder path is passed as the
    // database.
    insere("Empresa.db", {{"Codigo", 3}, {"Nome", "OFICINA CENTRAL"}}, pastaInstalacao);
    insere("Empresa.db", {{"Codigo", 1}, {"Nome", "AUTO PECAS BETA"}}, pastaInstalacao);
    // Inserted in code order 3, 1, 12, which differs from both code and name order. "12 - " plus
    // this 29-character name is 34 characters. Cut to 30, it ends at "...DIESEL E FR".
    insere("Empresa.db", {{"Codigo", 12}, {"Nome", "ALFA MECANICA DIESEL E FREIOS"}}, pastaInstalacao);

    dm.QListaEmpresasDb.abre();
    std::vector<std::string> vistos;
    for (dm.QListaEmpresasDb.primeiro(); !dm.QListaEmpresasDb.eof(); dm.QListaEmpresasDb.proximo())
        vistos.push_back(dm.QListaEmpresasDb.campo("CalcCodNome").valor().comoTexto());
    // Cut to the 30 characters of the calculated field.
    EXPECT_EQ(vistos, (std::vector<std::string>{"12 - ALFA MECANICA DIESEL E FR", "1 - AUTO PECAS BETA",
                                                "3 - OFICINA CENTRAL"}));
}

TEST_F(ModuloFilial, ConsultaAuxiliarLeAPastaDaEmpresa) {
    // The unqualified "Filial.DB" must resolve in the company folder, where the branches were
    // written. The installation folder has its own tables too.
    dm.qAux.defineSql("SELECT NOME FROM \"Filial.DB\" WHERE Filial = :Filial");
    dm.qAux.defineParametro("Filial", 2);
    dm.qAux.abre();
    EXPECT_EQ(dm.qAux.campo("NOME").comoTexto(), "FILIAL CENTRO");
}

// ---------------- TDMClifor ----------------

struct ModuloClifor : PastaEmpresa {
    TDMClifor dm{motor, "Tarsel"};
};

TEST_F(ModuloClifor, ParceiroComNomeDoConceitoEDadosComplementares) {
    // This 100-character name is compared whole at the end, so NOME must not be cut the way the
    // 30-character calculated field is.
    const std::string nome100(100, 'N');
    insere("Conceito.DB", {{"Cod_Conc", 2}, {"DESC_CONC", "BOM PAGADOR"}});
    insere("CLIFOR.DB", {{"Filial", 1}, {"Cod_Clifor", 10}, {"NOME", nome100}, {"Cod_Conc", 2}});
    // Client 11 points to concept 9, which does not exist. The branch 2 row has no concept at all.
    insere("CLIFOR.DB", {{"Filial", 1}, {"Cod_Clifor", 11}, {"NOME", "SEM CONCEITO"}, {"Cod_Conc", 9}});
    insere("CLIFOR.DB", {{"Filial", 2}, {"Cod_Clifor", 10}, {"NOME", "OUTRA FILIAL"}});
    // The complementary rows exist only for code 10. They differ by branch, so the link must match
    // branch as well as code.
    insere("CLIFOR2.DB", {{"Filial", 1}, {"Cod_Clifor", 10}, {"NOMEMAE", "MARIA"}});
    insere("CLIFOR2.DB", {{"Filial", 2}, {"Cod_Clifor", 10}, {"NOMEMAE", "JOANA"}});
    dm.abreTabelas();

    struct Caso {
        int filial, codigo;
        const char* conceito;
        const char* mae;  // nullptr: no complementary row
    };
    // A missing concept must read as empty text through valor(). A missing complementary row must
    // leave TClifor2 empty.
    for (const auto& c : std::vector<Caso>{{1, 10, "BOM PAGADOR", "MARIA"}, {1, 11, "", nullptr},
                                           {2, 10, "", "JOANA"}}) {
        SCOPED_TRACE(std::to_string(c.filial) + "/" + std::to_string(c.codigo));
        ASSERT_TRUE(dm.TClifor.buscaChave({c.filial, c.codigo}));
        EXPECT_EQ(dm.TClifor.campo("DESC_CONC").valor().comoTexto(), c.conceito);
        if (c.mae) EXPECT_EQ(dm.TClifor2.campo("NOMEMAE").comoTexto(), c.mae);
        else EXPECT_TRUE(dm.TClifor2.vazio());
    }
    ASSERT_TRUE(dm.TClifor.buscaChave({1, 10}));
    EXPECT_EQ(dm.TClifor.campo("NOME").comoTexto(), nome100);
}

// ---------------- TDMMovEst ----------------

TEST(QuantidadePendente, NuncaAbaixoDeZero) {
    struct Caso {
        double quantidade, entregue, cancelada, pendente;
    };
    // Each expected value is quantity minus delivered minus cancelled, floored at zero. For
    // example, 10 - 3 - 2 = 5, 10 - 8 - 5 = -3 gives 0, and 2.5 - 0.75 - 0.25 = 1.5.
    for (const auto& c : std::vector<Caso>{{10, 3, 2, 5},
                                           {10, 10, 0, 0},
                                           {10, 8, 5, 0},  // delivered and cancelled beyond the order
                                           {2.5, 0.75, 0.25, 1.5},
                                           {1, 0.3333, 0.6667, 0},
                                           {0.3, 0.1, 0.1, 0.1}}) {
        SCOPED_TRACE(std::to_string(c.quantidade) + " - " + std::to_string(c.entregue) + " - " +
                     std::to_string(c.cancelada));
        EXPECT_DOUBLE_EQ(QuantidadePendente(c.quantidade, c.entregue, c.cancelada), c.pendente);
    }
}

// The withdrawal invoice (1, 100, 3, 500, 31/05/2024) with items 1 and 2, and beside it invoices
// that differ from it in one key field each, with one item apiece.
struct ModuloMovEst : PastaEmpresa {
    // The base fixture has already created the catalogue when this member is built, so the
    // module's tables exist from the start.
    TDMMovEst dm{motor, "Tarsel"};

    // The five fields that make up the key shared by the header (Notas.DB) and its item tables
    // (Notai.DB and NOTAI3.DB).
    struct Chave {
        int filial, nota, tipo, clifor;
        const char* entrada;
    };
    static constexpr Chave kNota{1, 100, 3, 500, "2024-05-31"};
    // Each neighbour differs from kNota in exactly one field: branch, number, type, partner or
    // entry date. A delete that ignored any key field would reach one of them.
    const std::vector<Chave> vizinhas{{2, 100, 3, 500, "2024-05-31"},
                                      {1, 101, 3, 500, "2024-05-31"},
                                      {1, 100, 1, 500, "2024-05-31"},
                                      {1, 100, 3, 501, "2024-05-31"},
                                      {1, 100, 3, 500, "2024-06-01"}};

    static Linha chave(const Chave& c) {
        return {{"Filial", c.filial}, {"Num_Nota", c.nota}, {"Tipo_Nota", c.tipo}, {"Cod_Clifor", c.clifor},
                {"DT_ENTRADA", c.entrada}};
    }
    // The item vector is written to NOTAI3.DB before Cod_Reduz and QUANTIDADE are appended, so the
    // extension row holds only the key and item number. The fixture totals 6 headers, 7 items and
    // 7 extensions.
    void insereNota(const Chave& c, int itens) {
        auto cabecalho = chave(c);
        cabecalho.emplace_back("Est_Hist", 75);
        insere("Notas.DB", cabecalho);
        for (int i = 1; i <= itens; ++i) {
            auto item = chave(c);
            item.emplace_back("Num_Item", i);
            insere("NOTAI3.DB", item);
            item.emplace_back("Cod_Reduz", 40 + i);
            item.emplace_back("QUANTIDADE", 1.0 * i);
            insere("Notai.DB", item);
        }
    }
    bool posicionaNota(const Chave& c) {
        // Returns false when no header has all five values, which the delete test relies on
        // afterwards.
        return dm.TNotas.buscaChave({c.filial, c.nota, c.tipo, c.clifor, c.entrada});
    }

    ModuloMovEst() {
        insereNota(kNota, 2);
        for (const auto& v : vizinhas) insereNota(v, 1);
        // The tables are opened only after all rows are written, so they see the complete files.
        dm.abreTabelas();
    }
};

TEST_F(ModuloMovEst, ItensSeguemACabecaEDiferemSoNoNumero) {
    insere("Notas.DB", chave({1, 200, 3, 600, "2024-07-10"}));
    ASSERT_TRUE(posicionaNota({1, 200, 3, 600, "2024-07-10"}));
    // The new header has no items, so the linked item table shows nothing.
    EXPECT_TRUE(dm.TNotai.vazio());
    for (int item : {1, 2}) {
        dm.TNotai.insere();  // takes the header's key
        dm.TNotai.campo("Num_Item") = item;
        dm.TNotai.campo("Cod_Reduz") = 77;
        dm.TNotai.grava();
    }
    // Both items carry number 200, partner 600 and the entry date from the header. The date is
    // stored as "2024-07-10" and shown as "10/07/2024".
    EXPECT_EQ(dm.TNotai.quantidadeRegistros(), 2);
    dm.TNotai.primeiro();
    EXPECT_EQ(dm.TNotai.campo("Num_Nota").comoInteiro(), 200);
    EXPECT_EQ(dm.TNotai.campo("Cod_Clifor").comoInteiro(), 600);
    EXPECT_EQ(dm.TNotai.campo("DT_ENTRADA").comoTexto(), "10/07/2024");

    // Item 2 already exists under this header, so writing it again must throw ErroBanco carrying
    // kViolacaoChave. If the write succeeds instead, ADD_FAILURE records it.
    dm.TNotai.insere();
    dm.TNotai.campo("Num_Item") = 2;
    try {
        dm.TNotai.grava();
        ADD_FAILURE() << "item repetido gravado";
    } catch (const ErroBanco& e) {
        EXPECT_STREQ(e.what(), kViolacaoChave);
    }
    // Cancelling discards the rejected insert, so the count stays at 2.
    dm.TNotai.cancela();
    EXPECT_EQ(dm.TNotai.quantidadeRegistros(), 2);
}

TEST_F(ModuloMovEst, ExcluirANotaLevaSeusItensEExtensoesENadaMais) {
    ASSERT_TRUE(posicionaNota(kNota));
    std::vector<int64_t> itensVistos;
    // The callback runs once for each item, with the item table standing on that item.
    dm.excluiNotaAtual([&](Tabela& item) {
        itensVistos.push_back(item.campo("Num_Item").comoInteiro());
        EXPECT_TRUE(dm.TNotai3.vazio());  // its extension row went first
    });
    EXPECT_EQ(itensVistos, (std::vector<int64_t>{1, 2}));
    EXPECT_FALSE(posicionaNota(kNota));
    // One header and two items with their two extensions are gone: 6 - 1, 7 - 2 and 7 - 2 each
    // give 5.
    EXPECT_EQ(quantidade("Notas.DB"), 5);
    EXPECT_EQ(quantidade("Notai.DB"), 5);
    EXPECT_EQ(quantidade("NOTAI3.DB"), 5);
    // Every neighbour keeps its item and extension, so the delete matched all five key fields.
    for (const auto& v : vizinhas) {
        SCOPED_TRACE(std::to_string(v.filial) + "/" + std::to_string(v.nota) + "/" + std::to_string(v.tipo) + "/" +
                     std::to_string(v.clifor) + "/" + v.entrada);
        ASSERT_TRUE(posicionaNota(v));
        EXPECT_EQ(dm.TNotai.quantidadeRegistros(), 1);
        EXPECT_EQ(dm.TNotai3.quantidadeRegistros(), 1);
    }
}

TEST_F(ModuloMovEst, FalhaNoMeioDaExclusaoNaoApagaNada) {
    ASSERT_TRUE(posicionaNota(kNota));
    // The callback for item 1 runs first; the throw comes only at item 2.
    EXPECT_THROW(dm.excluiNotaAtual([](Tabela& item) {
        if (item.campo("Num_Item").comoInteiro() == 2) throw ErroBanco("Registro bloqueado");
    }),
                 ErroBanco);
    // The counts are still the fixture's 6, 7 and 7, so nothing done for item 1 before the throw
    // remained.
    EXPECT_EQ(quantidade("Notas.DB"), 6);
    EXPECT_EQ(quantidade("Notai.DB"), 7);
    EXPECT_EQ(quantidade("NOTAI3.DB"), 7);
    EXPECT_EQ(dm.TNotas.campo("Num_Nota").comoInteiro(), 100);
    EXPECT_EQ(dm.TNotas.campo("Tipo_Nota").comoInteiro(), 3);
    // Both items are still shown, with one extension row for whichever item the item table stands
    // on.
    EXPECT_EQ(dm.TNotai.quantidadeRegistros(), 2);
    EXPECT_EQ(dm.TNotai3.quantidadeRegistros(), 1);
}

TEST_F(ModuloMovEst, PedidoComSeusItens) {
    // The order key is branch, system, number and partner. Only Sistema tells the two orders
    // apart.
    auto cabecalho = [](const char* sistema, int numero) {
        return Linha{{"Filial", 1}, {"Sistema", sistema}, {"Num_Pdcp", numero}, {"Cod_Clifor", 500}};
    };
    insere("Pdcps.DB", cabecalho("1", 7));  // a purchase order with the same number
    insere("Pdcpi.DB", {{"Filial", 1}, {"Sistema", "1"}, {"Num_Pdcp", 7}, {"Cod_Clifor", 500}, {"Num_Item", 1}});
    // The order under test has Sistema "0".
    insere("Pdcps.DB", cabecalho("0", 7));
    ASSERT_TRUE(dm.TPdcps.buscaChave({1, "0", 7, 500}));
    for (int item : {1, 2}) {
        dm.TPdcpi.insere();  // takes the header's key
        dm.TPdcpi.campo("Num_Item") = item;
        dm.TPdcpi.campo("Sequencia") = item;
        dm.TPdcpi.grava();
    }
    EXPECT_EQ(dm.TPdcpi.quantidadeRegistros(), 2);
    // The items inherited Sistema "0" from the positioned header, not the "1" of the other order
    // with the same number.
    EXPECT_EQ(dm.TPdcpi.campo("Sistema").comoTexto(), "0");

    dm.excluiPedidoAtual();
    // Only the other order and its single item remain.
    EXPECT_EQ(quantidade("Pdcps.DB"), 1);
    EXPECT_EQ(quantidade("Pdcpi.DB"), 1);
    ASSERT_TRUE(dm.TPdcps.buscaChave({1, "1", 7, 500}));
    EXPECT_EQ(dm.TPdcpi.quantidadeRegistros(), 1);
}

// ---------------- TDMAS ----------------

// Invoices of March 2024: a purchase (type 1, entry) with items 1 and 2, a withdrawal that
// differs from it only in Tipo_Nota (type 75, exit), and an item whose header is missing.
struct ModuloAS : PastaEmpresa {
    TDMAS dm{motor, "Tarsel"};

    // Every item shares branch 1, partner 500, month "202403", deposit 1 and quantity 1, so items
    // differ only in the arguments.
    void insereItem(int nota, int tipo, int item, int produto, const char* entrada) {
        insere("Notai.DB", {{"Filial", 1}, {"Num_Nota", nota}, {"Tipo_Nota", tipo}, {"Cod_Clifor", 500},
                            {"DT_ENTRADA", entrada}, {"Num_Item", item}, {"Cod_Reduz", produto}, {"ANO_MES", "202403"},
                            {"Cod_Deposi", 1}, {"QUANTIDADE", 1.0}});
    }
    // The entry date is always 2024-03-05, so extensions can only join items of that date.
    void insereExtensao(int nota, int tipo, int item, const char* naoAtualiza) {
        insere("NOTAI3.DB", {{"Filial", 1}, {"Num_Nota", nota}, {"Tipo_Nota", tipo}, {"Cod_Clifor", 500},
                             {"DT_ENTRADA", "2024-03-05"}, {"Num_Item", item}, {"NaoAtualizaSaldos", naoAtualiza}});
    }

    ModuloAS() {
        // Param_Hist is set equal to Est_Hist, so one expected number checks both fields.
        insere("Histest.DB", {{"Est_Hist", 1}, {"DESCR_HIST", "COMPRA"}, {"Param_Hist", 1}});
        insere("Histest.DB", {{"Est_Hist", 75}, {"DESCR_HIST", "BAIXA OS"}, {"Param_Hist", 75}});
        // The type 1 header points to history 1, and the type 3 header to history 75.
        for (auto [tipo, estHist] : {std::pair{1, 1}, std::pair{3, 75}})
            insere("Notas.DB", {{"Filial", 1}, {"Num_Nota", 100}, {"Tipo_Nota", tipo}, {"Cod_Clifor", 500},
                                {"DT_ENTRADA", "2024-03-05"}, {"Est_Hist", estHist}});
        insereItem(100, 1, 1, 10, "2024-03-05");
        insereItem(100, 1, 2, 11, "2024-03-05");
        insereItem(100, 3, 1, 10, "2024-03-05");
        // Invoice 999 has no header row, and its earlier date puts it first in the stock order.
        insereItem(999, 1, 1, 10, "2024-03-02");
        // Only the two type 1 items get extensions, with "S" and "N". The type 3 item and the item
        // of 999 have none.
        insereExtensao(100, 1, 1, "S");
        insereExtensao(100, 1, 2, "N");
        dm.abreTabelas();
    }
};

TEST_F(ModuloAS, ItemTrazCabecaTipoDeMovimentoEExtensao) {
    struct Caso {
        int nota, tipo, item;
        int estHist;             // 0: no header
        const char* naoAtualiza;  // nullptr: no extension row
    };
    // The last case repeats the first, so the links must come back after the headerless item left
    // them empty.
    for (const auto& c : std::vector<Caso>{{100, 1, 1, 1, "S"}, {100, 1, 2, 1, "N"}, {100, 3, 1, 75, nullptr},
                                           {999, 1, 1, 0, nullptr}, {100, 1, 1, 1, "S"}}) {
        SCOPED_TRACE(std::to_string(c.nota) + "-" + std::to_string(c.tipo) + "/" + std::to_string(c.item));
        ASSERT_TRUE(dm.TNotai.localiza("Num_Nota;Tipo_Nota;Num_Item", {c.nota, c.tipo, c.item}));
        if (c.estHist) {
            EXPECT_EQ(dm.TNotas.quantidadeRegistros(), 1);
            EXPECT_EQ(dm.TNotas.campo("Tipo_Nota").comoInteiro(), c.tipo);
            EXPECT_EQ(dm.THistEst.campo("Est_Hist").comoInteiro(), c.estHist);
            EXPECT_EQ(dm.THistEst.campo("Param_Hist").comoInteiro(), c.estHist);
        } else {
            EXPECT_TRUE(dm.TNotas.vazio());
            // The history follows the header, so it is empty too when there is no header.
            EXPECT_TRUE(dm.THistEst.vazio());
        }
        if (c.naoAtualiza) {
            EXPECT_EQ(dm.TNotai3.quantidadeRegistros(), 1);
            EXPECT_EQ(dm.TNotai3.campo("NaoAtualizaSaldos").comoTexto(), c.naoAtualiza);
        } else {
            EXPECT_TRUE(dm.TNotai3.vazio());
        }
    }
}

TEST_F(ModuloAS, ItensEmOrdemDeEstoque) {
    // By branch, month and product first: the walk of product 10 sees its three items, then 11.
    dm.TNotai.buscaProxima({1, "202403", 10});
    std::vector<std::pair<int64_t, int64_t>> vistos;  // product, invoice
    for (; !dm.TNotai.eof(); dm.TNotai.proximo())
        vistos.push_back({dm.TNotai.campo("Cod_Reduz").comoInteiro(), dm.TNotai.campo("Num_Nota").comoInteiro()});
    ASSERT_EQ(vistos.size(), 4u);
    EXPECT_EQ(vistos[0], (std::pair<int64_t, int64_t>{10, 999}));  // the earliest entry date first
    EXPECT_EQ(vistos[3], (std::pair<int64_t, int64_t>{11, 100}));
}

TEST_F(ModuloAS, ReabrirReleAsExtensoesGravadasDepois) {
    ASSERT_TRUE(dm.TNotai.localiza("Num_Nota;Tipo_Nota;Num_Item", {100, 3, 1}));
    ASSERT_TRUE(dm.TNotai3.vazio());
    // The extension is written through a separate Tabela after the module's tables were opened.
    insereExtensao(100, 3, 1, "S");
    // The tables are already open. Calling abreTabelas again must keep the item position and show
    // the new extension.
    dm.abreTabelas();
    EXPECT_EQ(dm.TNotai.campo("Tipo_Nota").comoInteiro(), 3);  // still on the same item
    EXPECT_EQ(dm.TNotai3.campo("NaoAtualizaSaldos").comoTexto(), "S");
}

}  // namespace
