// The record-access routines every form uses, with the exact messages the user sees.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>
#include <system_error>
#include <vector>

#include "engine/erro_banco.h"
#include "engine/motor.h"
#include "engine/tabela.h"
#include "engine/tabela_memoria.h"
#include "session/registro.h"
#include "session/tabelas_auxiliares.h"
#include "ui/estado_tecla.h"
#include "tests/banco_de_teste.h"
#include "tests/engine/pasta_temporaria.h"
#include "ui/interacao_roteirizada.h"

using namespace motor;
namespace fs = std::filesystem;

namespace {

// Checks the session's record helpers against a Marcas.DB table that each test builds fresh in a
// temporary folder under the alias Tarsel, with three rows. The helpers tell the user about
// failures through the scripted interaction, and each test states the exact question or message
// and its type. SetUp points the engine at the test server before creating anything. TearDown
// checks that the script was used up and closes the databases. Key-state decoding is checked on
// its own at the end, with a stub keyboard source.
class RegistroTeste : public ::testing::Test {
protected:
    PastaTemporaria pastaTemporaria;
    fs::path pasta{pastaTemporaria.path()};
    Motor motorDados;
    InteracaoRoteirizada roteiro;

    void SetUp() override {
        usaServidorDoTeste(motorDados, pastaTemporaria);
        motorDados.defineAlias("Tarsel", pasta.string());
        // The unnamed index on Codigo is the one MudaIndice returns to with "" (757). "Por
        // Nome/Codigo" orders by Nome.
        motorDados.banco("Tarsel").criaTabela({"Marcas.DB",
                                               {{"Codigo", TipoCampo::SmallInt, 0}, {"Nome", TipoCampo::Texto, 20}},
                                               {{"", {"Codigo"}, true, true, false},
                                                {"Por Nome/Codigo", {"Nome"}, false, false, false}}});
        Tabela t(motorDados, "Tarsel", "Marcas.DB");
        t.abre();
        for (auto [c, n] : {std::pair{1, "Volks"}, {2, "Fiat"}, {3, "Ford"}}) {
            t.insere();
            t.campo("Codigo") = c;
            t.campo("Nome") = n;
            t.grava();
        }
    }
    void TearDown() override {
        EXPECT_TRUE(roteiro.concluido()) << roteiro.resumo();
        motorDados.fechaBancos();
    }
};

TEST_F(RegistroTeste, EditaRegistroPerguntaEnquantoOutroSegura) {
    Tabela outra(motorDados, "Tarsel", "Marcas.DB"), minha(motorDados, "Tarsel", "Marcas.DB");
    outra.abre();
    minha.abre();
    // Putting the other dataset into editing holds the row's lock.
    outra.edita();
    const ConferePergunta bloqueado{.botoes = Botoes::OKCancelar, .titulo = "Registro bloqueado"};
    // OK retries and meets the lock again; Cancelar gives up. Both questions use OKCancelar and
    // the title "Registro bloqueado".
    roteiro.esperaPergunta("Existe outro usuário alterando este registro", Resposta::OK, bloqueado)
        .esperaPergunta("Existe outro usuário alterando este registro", Resposta::Cancelar, bloqueado);
    EXPECT_FALSE(EditaRegistro(minha, roteiro));
    // A failed edit leaves the table browsing.
    EXPECT_EQ(minha.estado(), EstadoConjunto::Navegacao);

    outra.cancela();
    // Once the lock is released, the edit goes through at the first attempt, with no question.
    EXPECT_TRUE(EditaRegistro(minha, roteiro));
    EXPECT_EQ(minha.estado(), EstadoConjunto::Edicao);
}

// Only another user's lock is worth waiting for; any other reason an edit fails is told as it is.
TEST_F(RegistroTeste, EditaRegistroMostraOutrasFalhasComoErro) {
    const std::string arquivoTravas = motorDados.banco("Tarsel").caminhoTravas();
    struct Caso {
        const char* nome;
        std::function<void(Tabela& outra)> prepara;
        std::string mensagem;
    };
    // Each case makes the edit fail for a reason other than another user's lock; the reason is
    // shown once as Erro, with no question.
    std::vector<Caso> casos = {
        {"linha excluída", [](Tabela& outra) { outra.exclui(); },
         "Marcas.DB: o registro foi excluído por outro usuário"},
    };
    // On the server the locks are the server's own: there is no lock file to spoil.
    if (!testesNoServidor())
        casos.push_back({"arquivo de travas ilegível",
                         [&](Tabela&) {
                             // A directory in place of the lock file cannot be opened as a file;
                             // the expected text ends with the system's text for EISDIR.
                             fs::remove(arquivoTravas);
                             fs::create_directory(arquivoTravas);
                         },
                         "Não foi possível abrir o arquivo de travas " + arquivoTravas + ": " +
                             std::system_category().message(EISDIR)});
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Tabela outra(motorDados, "Tarsel", "Marcas.DB"), minha(motorDados, "Tarsel", "Marcas.DB");
        outra.abre();
        minha.abre();
        caso.prepara(outra);
        roteiro.esperaMensagem(caso.mensagem, TipoMensagem::Erro);
        EXPECT_FALSE(EditaRegistro(minha, roteiro));
        EXPECT_EQ(minha.estado(), EstadoConjunto::Navegacao);
    }
}

TEST_F(RegistroTeste, GravaRegistroMostraChaveDuplicadaComoInformacao) {
    Tabela t(motorDados, "Tarsel", "Marcas.DB");
    t.abre();
    t.insere();
    t.campo("Codigo") = 2;
    t.campo("Nome") = "Outra";
    // Codigo 2 already exists: shown as Informacao, with "\r" before the table name.
    roteiro.esperaMensagem("Registro ja existe - Key violation.\rTabela : Marcas.DB", TipoMensagem::Informacao);
    EXPECT_FALSE(GravaRegistro(t, roteiro));
    // The record stays in insertion, so the code can be corrected and saved (728-729).
    EXPECT_EQ(t.estado(), EstadoConjunto::Insercao);
    t.campo("Codigo") = 4;
    EXPECT_TRUE(GravaRegistro(t, roteiro));
    // Three rows from SetUp plus the new one make 4.
    EXPECT_EQ(t.quantidadeRegistros(), 4);
}

TEST_F(RegistroTeste, GravaRegistroMostraOutrosErrosComoErro) {
    Tabela t(motorDados, "Tarsel", "Marcas.DB");
    t.abre();
    // A database error's text is shown as it is, as Erro, and the table stays in editing.
    t.antesGravar = [](ConjuntoDados&) { throw ErroBanco("Nome obrigatório"); };
    t.edita();
    roteiro.esperaMensagem("Nome obrigatório", TipoMensagem::Erro);
    EXPECT_FALSE(GravaRegistro(t, roteiro));
    EXPECT_EQ(t.estado(), EstadoConjunto::Edicao);
    // Abortar returns false without a message, as the empty script shows.
    t.antesGravar = [](ConjuntoDados&) { throw Abortar(); };
    EXPECT_FALSE(GravaRegistro(t, roteiro));  // silent
}

TEST_F(RegistroTeste, MudaIndiceJaAtivoNaoReabreEMantemALinha) {
    Tabela t(motorDados, "Tarsel", "Marcas.DB");
    t.defineIndice("Por Nome/Codigo");
    t.abre();
    // Moves to the second row in Nome order, to see whether the row is kept.
    t.proximo();
    auto antes = t.campo("Nome").comoTexto();
    int aberturas = 0;
    t.antesAbrir = [&](ConjuntoDados&) { ++aberturas; };
    EXPECT_TRUE(MudaIndice(t, "Por Nome/Codigo", roteiro));
    EXPECT_EQ(aberturas, 0);
    EXPECT_EQ(t.campo("Nome").comoTexto(), antes);

    // Switching to the unnamed index reopens once and lands on the first row by Codigo.
    EXPECT_TRUE(MudaIndice(t, "", roteiro));
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(t.campo("Codigo").comoInteiro(), 1);  // reopened on the first row
}

TEST_F(RegistroTeste, MudaIndicePerguntaACadaTresFalhas) {
    Tabela t(motorDados, "Tarsel", "Marcas.DB");
    t.abre();
    const std::string pergunta =
        "Impossivel mudar chave:Inexistente do arquivo:Marcas.DB,tentar novamente\r Erro: Índice não encontrado: "
        "Inexistente (Marcas.DB)";
    int aberturas = 0;
    t.antesAbrir = [&](ConjuntoDados&) { ++aberturas; };
    // After every three failed reopens a question is asked: Sim tries three more times, Nao gives
    // up and shows the information. That makes 2 × 3 = 6 openings, and the table is left closed.
    roteiro.esperaPergunta(pergunta, Resposta::Sim, {.botoes = Botoes::SimNao, .tipo = TipoMensagem::Erro})
        .esperaPergunta(pergunta, Resposta::Nao)
        .esperaMensagem("Sair do programa e entrar novamente", TipoMensagem::Informacao);
    EXPECT_FALSE(MudaIndice(t, "Inexistente", roteiro));
    EXPECT_EQ(aberturas, 6);
    EXPECT_FALSE(t.ativo());
}

// Splits on ",": empty pieces inside are kept, one trailing empty piece is dropped ("A," gives A,
// "," gives one empty row), and empty text gives no rows.
TEST_F(RegistroTeste, ListaParaTabela) {
    struct Caso {
        const char* texto;
        std::vector<std::string> linhas;
    } casos[] = {
        {"A,B,,C", {"A", "B", "", "C"}},
        {"A,", {"A"}},
        {"", {}},
        {",", {""}},
        {"12345", {"12345"}},
    };
    TabelaMemoria lista(motorDados, {"", {{"Codigo", TipoCampo::Texto, 20}}, {}});
    for (const auto& caso : casos) {
        // The same list is reused, and each case reads only its own rows, so the list is emptied
        // before it is filled.
        ListaParaTabela(",", caso.texto, lista);
        std::vector<std::string> lidas;
        for (lista.primeiro(); !lista.eof(); lista.proximo()) lidas.push_back(lista.campo("Codigo").comoTexto());
        EXPECT_EQ(lidas, caso.linhas) << caso.texto;
    }
}

TEST_F(RegistroTeste, CriaTabelaTemporariaRecriaVaziaNaPastaDeRascunho) {
    auto tmp = (pasta / "TmpDb").string();
    Tabela t(motorDados, "Tarsel", "qualquer");
    // The definition is given before opening; the name "qualquer" is not the one the temporary
    // table uses.
    t.defineDefinicao({"", {{"Codigo", TipoCampo::Inteiro, 0}, {"Valor", TipoCampo::Moeda, 0}},
                       {{"", {"Codigo"}, true, true, false}}});
    // On the second round the table is empty again, so it was recreated and not reopened.
    for (int vez = 0; vez < 2; ++vez) {
        CriaTabelaTemporaria("Tmp320.db", t, tmp);
        t.abre();
        EXPECT_EQ(t.quantidadeRegistros(), 0);
        t.insere();
        t.campo("Codigo") = 1;
        t.grava();
    }
    // A desktop's scratch folder is outside its installation, on the desktop; in the run on the
    // server every folder of the case is inside the server's root, so there is no file to see.
    if (!testesNoServidor()) {
        EXPECT_TRUE(fs::exists(fs::path(tmp) / "dados.sqlite"));
    }
    // The temporary table is not created in the Tarsel database.
    EXPECT_FALSE(motorDados.banco("Tarsel").existeTabela("Tmp320"));
}

TEST_F(RegistroTeste, MudaBaseDadosFechaEApontaCadaConjunto) {
    Tabela a(motorDados, "Tarsel", "Marcas.DB"), b(motorDados, "Tarsel", "Marcas.DB");
    a.abre();
    // An empty path leaves the datasets as they were, still open.
    MudaBaseDados("", {&a, &b});
    EXPECT_TRUE(a.ativo());
    // A non-empty path closes each dataset and points it at the new database.
    MudaBaseDados("/outra/pasta", {&a, &b});
    EXPECT_FALSE(a.ativo());
    EXPECT_EQ(a.nomeBanco(), "/outra/pasta");
    EXPECT_EQ(b.nomeBanco(), "/outra/pasta");
}

TEST(EstadoTecla, SoOBitDePressionadaEODeAlternada) {
    struct Fonte : FonteTeclado {
        bool p, a;
        Fonte(bool p_, bool a_) : p(p_), a(a_) {}
        bool pressionada(int) const override { return p; }
        bool alternada(int) const override { return a; }
    };
    // Pressed gives bit 0x8000 and toggled gives bit 1, each on its own, so both together give
    // 0x8001.
    EXPECT_EQ(EstadoTecla(tecla::kShift, Fonte(false, false)), 0);
    EXPECT_EQ(EstadoTecla(tecla::kShift, Fonte(true, false)), 0x8000);
    EXPECT_EQ(EstadoTecla(tecla::kCapsLock, Fonte(false, true)), 1);
    EXPECT_EQ(EstadoTecla(tecla::kCapsLock, Fonte(true, true)), 0x8001);
}

}  // namespace
