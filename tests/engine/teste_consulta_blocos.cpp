// A query read in blocks: it reads only what the navigation reaches, and walks, counts, finds and
// keeps bookmarks exactly as a query read whole.

#include "dois_bancos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/consulta.h"
#include "engine/erro_banco.h"
#include "engine/motor.h"
#include "engine/tabela.h"
#include "engine/transacao.h"
#include "tests/engine/pasta_temporaria.h"

using namespace motor;

namespace {

constexpr int kPecas = 1000;
constexpr int kBloco = 256;  // the rows of one reading

class ConsultaEmBlocos : public TesteNosDoisBancos {
protected:
    PastaTemporaria pasta;
    Motor motor;

    void SetUp() override {
        if (!usaBanco(motor, pasta.path(), "Tarsel")) return;
        auto& banco = motor.banco("Tarsel");
        banco.criaTabela({"Pecas.DB", {{"Codigo", TipoCampo::Inteiro, 0}, {"Nome", TipoCampo::Texto, 20}},
                          {{"", {"Codigo"}, true, true, false}}});
        Tabela t(motor, "Tarsel", "Pecas.DB");
        t.abre();
        Transacao tr(banco);
        for (int c = 1; c <= kPecas; ++c) {
            t.insere();
            t.campo("Codigo") = c;
            t.campo("Nome") = "Peca " + std::to_string(c);
            t.grava();
        }
        tr.confirma();
    }

    // Codes down from `ate`, so that the order is the query's and not the table's; `peloFim`
    // gives the inverse query too.
    void abre(Consulta& q, int ate, bool emBlocos, bool peloFim = false) {
        q.defineSql("SELECT Codigo, Nome FROM Pecas WHERE Codigo <= :Ate ORDER BY Codigo DESC");
        if (peloFim) q.defineSqlInverso("SELECT Codigo, Nome FROM Pecas WHERE Codigo <= :Ate ORDER BY Codigo");
        q.defineParametro("Ate", ate);
        q.defineLeituraEmBlocos(emBlocos);
        q.abre();
    }
};

int codigo(const Consulta& q) { return static_cast<int>(q.valor("Codigo").comoInteiro()); }

std::vector<int> paraFrente(Consulta& q) {
    std::vector<int> r;
    for (q.primeiro(); !q.eof(); q.proximo()) r.push_back(codigo(q));
    return r;
}

std::vector<int> paraTras(Consulta& q) {
    std::vector<int> r;
    for (q.ultimo(); !q.bof(); q.anterior()) r.push_back(codigo(q));
    return r;
}

TEST_P(ConsultaEmBlocos, PrimeiraTelaLeUmBlocoEUltimoLeSoOFim) {
    Consulta q(motor, "Tarsel");
    abre(q, kPecas, true, true);
    EXPECT_EQ(codigo(q), kPecas);
    EXPECT_EQ(q.linhasLidas(), kBloco) << "opening reads the first block only";
    EXPECT_EQ(q.quantidadeRegistros(), kPecas);
    EXPECT_EQ(q.linhasLidas(), kBloco) << "the count is asked of the database";

    q.ultimo();
    EXPECT_EQ(codigo(q), 1);
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.linhasLidas(), kBloco + kPecas % kBloco) << "the last block, not the rows between";
    q.anterior();
    EXPECT_EQ(codigo(q), 2);
    const int64_t marca = q.marcador();
    q.primeiro();
    EXPECT_EQ(codigo(q), kPecas);
    q.irParaMarcador(marca);
    EXPECT_EQ(codigo(q), 2);
    EXPECT_THROW(q.irParaMarcador(kPecas), ErroBanco);
    EXPECT_EQ(codigo(q), 2) << "a bookmark past the end leaves the row";

    EXPECT_EQ(paraFrente(q).size(), static_cast<size_t>(kPecas));
    EXPECT_EQ(q.linhasLidas(), kPecas) << "a block once read is never read again";
}

TEST_P(ConsultaEmBlocos, CaminhaEContaComoLendoTudo) {
    for (int ate : {0, 1, kBloco - 1, kBloco, kBloco + 1, 3 * kBloco, kPecas}) {
        Consulta inteira(motor, "Tarsel"), emBlocos(motor, "Tarsel");
        abre(inteira, ate, false);
        abre(emBlocos, ate, true);
        EXPECT_EQ(emBlocos.quantidadeRegistros(), inteira.quantidadeRegistros()) << ate;
        EXPECT_EQ(paraFrente(emBlocos), paraFrente(inteira)) << ate;
        for (bool peloFim : {false, true}) {
            Consulta deTras(motor, "Tarsel");  // from the end before anything else was read
            abre(deTras, ate, true, peloFim);
            EXPECT_EQ(paraTras(deTras), paraTras(inteira)) << ate << " " << peloFim;
            EXPECT_EQ(deTras.vazio(), ate == 0) << ate;
            EXPECT_EQ(deTras.eof() && deTras.bof(), ate == 0) << ate;
            EXPECT_EQ(paraFrente(deTras), paraFrente(inteira)) << ate << " " << peloFim;
            EXPECT_EQ(deTras.linhasLidas(), ate) << "every row read once, from either end";
        }
    }
}

TEST_P(ConsultaEmBlocos, LocalizaProcuraEFiltroVeemOResultadoInteiro) {
    Consulta q(motor, "Tarsel");
    abre(q, kPecas, true);
    EXPECT_TRUE(q.localiza("Nome", {"peca 12"}, {.ignoraMaiusculas = true, .chaveParcial = true}));
    EXPECT_EQ(codigo(q), 129) << "the first in the query's order, beyond the first block";
    q.proximo();
    EXPECT_EQ(codigo(q), 128);
    EXPECT_FALSE(q.localiza("Codigo", {kPecas + 1}));
    EXPECT_EQ(codigo(q), 128) << "not found: the row stays";
    EXPECT_EQ(q.procura("Codigo", {3}, "Nome").at(0).comoTexto(), "Peca 3");
    EXPECT_EQ(codigo(q), 128);

    q.defineFiltro("Codigo < 300");
    q.defineFiltrado(true);
    EXPECT_EQ(q.quantidadeRegistros(), 299);
    q.ultimo();
    EXPECT_EQ(codigo(q), 1);
    EXPECT_EQ(paraFrente(q).front(), 299);
}

// Codes down from kPecas: the row of code `c` is at position kPecas - c, and the statements from
// it on and back from it seek to it.
TEST_P(ConsultaEmBlocos, PosicaoDaChaveLeSoOsBlocosEmVolta) {
    const std::string desde = "SELECT Codigo, Nome FROM Pecas WHERE Codigo <= :Ate AND Codigo <= :K ORDER BY Codigo DESC";
    const std::vector<std::string> antes{"SELECT Codigo, Nome FROM Pecas WHERE Codigo <= :Ate AND Codigo > :K ORDER BY Codigo"};
    struct Caso {
        const char* nome;
        int codigo;
        std::vector<std::string> antes;
        int64_t lidas;  // rows read by opening and moving
    };
    const Caso casos[] = {
        {"no meio de um bloco: ele e o seguinte", 700, antes, 3 * kBloco},
        {"no começo de um bloco", kPecas - kBloco, antes, 3 * kBloco},
        {"no último bloco: até o fim", 10, antes, kBloco + kPecas % kBloco},
        {"no primeiro bloco, já lido", kPecas - 5, antes, kBloco},
        {"antes em duas instruções",
         700,
         {"SELECT Codigo, Nome FROM Pecas WHERE Codigo > :K AND Codigo <= 720 ORDER BY Codigo",
          "SELECT Codigo, Nome FROM Pecas WHERE Codigo > 720 ORDER BY Codigo"},
         3 * kBloco},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Consulta inteira(motor, "Tarsel"), q(motor, "Tarsel");
        abre(inteira, kPecas, false);
        abre(q, kPecas, true, true);
        q.defineParametro("K", caso.codigo);
        EXPECT_TRUE(q.irParaPosicaoDaChave(kPecas - caso.codigo, desde, caso.antes));
        EXPECT_EQ(codigo(q), caso.codigo);
        EXPECT_EQ(q.marcador(), kPecas - caso.codigo);
        EXPECT_EQ(q.linhasLidas(), caso.lidas);
        // The rows around it are the query's own, both ways and to either end.
        std::vector<int> volta, esperada;
        for (int i = 0; i < 300 && !q.bof(); ++i, q.anterior()) volta.push_back(codigo(q));
        inteira.irParaMarcador(kPecas - caso.codigo);
        for (int i = 0; i < 300 && !inteira.bof(); ++i, inteira.anterior()) esperada.push_back(codigo(inteira));
        EXPECT_EQ(volta, esperada);
        EXPECT_EQ(paraFrente(q), paraFrente(inteira));
        EXPECT_EQ(paraTras(q), paraTras(inteira));
    }
}

// Statements that give fewer rows before the key than the position says: the rows are read from
// the start, and the row is the one at the position.
TEST_P(ConsultaEmBlocos, PosicaoDaChaveSemAsLinhasDeAntesLeDoComeco) {
    Consulta q(motor, "Tarsel");
    abre(q, kPecas, true);
    q.defineParametro("K", 400);
    EXPECT_TRUE(q.irParaPosicaoDaChave(kPecas - 400,
                                       "SELECT Codigo, Nome FROM Pecas WHERE Codigo <= :K ORDER BY Codigo DESC",
                                       {"SELECT Codigo, Nome FROM Pecas WHERE Codigo > 990 ORDER BY Codigo"}));
    EXPECT_EQ(codigo(q), 400);
    EXPECT_FALSE(q.irParaPosicaoDaChave(kPecas, "SELECT Codigo, Nome FROM Pecas WHERE 1 = 0", {}));
    EXPECT_EQ(codigo(q), 400);
}

// A key past the last row: the rows before it are all there and none is at or after it, so the
// result is known to end at the position, without counting it.
TEST_P(ConsultaEmBlocos, PosicaoDaChaveDepoisDoFim) {
    Consulta q(motor, "Tarsel");
    abre(q, kPecas, true);
    q.defineParametro("K", 0);
    EXPECT_FALSE(q.irParaPosicaoDaChave(kPecas, "SELECT Codigo, Nome FROM Pecas WHERE Codigo <= :K ORDER BY Codigo DESC",
                                        {"SELECT Codigo, Nome FROM Pecas WHERE Codigo > :K ORDER BY Codigo"}));
    EXPECT_EQ(codigo(q), kPecas) << "not moved";
    q.ultimo();
    EXPECT_EQ(codigo(q), 1);
    EXPECT_EQ(q.linhasLidas(), kBloco + kPecas % kBloco);
}

INSTANTIATE_TEST_SUITE_P(Bancos, ConsultaEmBlocos, kDoisBancos, nomeDoBanco);

}  // namespace
