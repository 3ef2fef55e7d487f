/*
 * Exercises Tabela, a cursor over one table, on both databases: nearest-key search and document
 * numbering, walks both ways across many windows, key search, ranges, master and detail, changing
 * the order, localiza and procura, editing hooks and states, value conversion on post, filters,
 * bookmarks, and record and table locks between cursors of one process. The fixture opens database
 * "Dados" in a temporary folder; criaOrcamentos and criaItens create and fill tables through
 * carrega, which appends rows in field order inside one transaction. Tests open cursors with abre
 * and compare walks rendered by atual, percorre and percorreAoContrario.
 */
#include "engine/tabela.h"

#include "engine/erro_banco.h"
#include "engine/texto.h"
#include "engine/transacao.h"
#include "dois_bancos.h"
#include "pasta_temporaria.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using motor::Abortar;
using motor::BancoDados;
using motor::ConjuntoDados;
using motor::DefinicaoCampo;
using motor::DefinicaoIndice;
using motor::DefinicaoTabela;
using motor::ErroBanco;
using motor::EstadoConjunto;
using motor::Motor;
using motor::OpcoesLocalizar;
using motor::Tabela;
using motor::TipoCampo;
using motor::Valor;

// Default Valor, used as the blank; texto renders it as "-".
const Valor N;  // blank
using Linha = std::vector<Valor>;
using Lista = std::vector<std::string>;

// Key fields in order, marked both primary and unique.
DefinicaoIndice chavePrimaria(std::vector<std::string> campos) {
    DefinicaoIndice i;
    i.campos = std::move(campos);
    i.primario = i.unico = true;
    return i;
}

// A named secondary index, non-unique; descendente reverses its order.
DefinicaoIndice indice(std::string nome, std::vector<std::string> campos, bool descendente = false) {
    DefinicaoIndice i;
    i.nome = std::move(nome);
    i.campos = std::move(campos);
    i.descendente = descendente;
    return i;
}

std::string texto(const Valor& v) { return v.ehNulo() ? "-" : v.comoTexto(); }

// The current row's fields joined by "|", blanks as "-".
std::string atual(const ConjuntoDados& t, const std::vector<std::string>& campos) {
    std::string r;
    // For fields Filial, Tipo, Codigo on row (1, "Orc", 2) this gives "1|Orc|2".
    for (const auto& c : campos) r += (r.empty() ? "" : "|") + texto(t.valor(c));
    return r;
}

constexpr size_t kLimitePassos = 100000;  // a cursor that never reaches the end fails instead of hanging

Lista percorre(Tabela& t, const std::vector<std::string>& campos) {
    Lista r;
    // Stops at eof or after kLimitePassos rows, so a cursor that cycles yields an overlong list
    // and a failed comparison instead of a hang.
    for (t.primeiro(); !t.eof() && r.size() < kLimitePassos; t.proximo()) r.push_back(atual(t, campos));
    return r;
}

Lista percorreAoContrario(Tabela& t, const std::vector<std::string>& campos) {
    Lista r;
    // Tests bof, not eof: ultimo sets eof while the last row stays current, so that row is still
    // recorded first.
    for (t.ultimo(); !t.bof() && r.size() < kLimitePassos; t.anterior()) r.push_back(atual(t, campos));
    return r;
}

// Reversed copy, for comparing a backward walk with a forward expectation.
Lista invertida(Lista l) {
    std::reverse(l.begin(), l.end());
    return l;
}

class TabelaTeste : public TesteNosDoisBancos {
protected:
    void SetUp() override {
        // When usaBanco returns false the fixture opens nothing further; tests then use banco() as
        // set up by usaBanco.
        if (!usaBanco(motor_, pasta_.path(), "Dados")) return;
    }

    BancoDados& banco() { return motor_.banco("Dados"); }

    // Returns a cursor already open on the named table of "Dados".
    std::unique_ptr<Tabela> abre(const std::string& nome) {
        auto t = std::make_unique<Tabela>(motor_, "Dados", nome);
        t->abre();
        return t;
    }

    // Appends rows given in field order, all in one transaction.
    void carrega(const std::string& nome, const std::vector<Linha>& linhas) {
        Tabela t(motor_, "Dados", nome);
        t.abre();
        // The rows are confirmed together at the end; the lock tests below show an unconfirmed
        // Transacao is rolled back when destroyed.
        motor::Transacao tr(banco());
        for (const auto& l : linhas) {
            t.insere();
            // Values go by field index, so each Linha must list values in the table's field order.
            for (size_t i = 0; i < l.size(); ++i) t.defineValor(static_cast<int>(i), l[i]);
            t.grava();
        }
        tr.confirma();
    }

    // Quotes and service orders: the header the numbering routine walks.
    void criaOrcamentos() {
        DefinicaoTabela d;
        d.nome = "OrcaOfic.DB";
        d.campos = {{"Filial", TipoCampo::SmallInt, 0}, {"Tipo", TipoCampo::Texto, 3},
                    {"Codigo", TipoCampo::Inteiro, 0},  {"Cliente", TipoCampo::Texto, 30},
                    {"Emissao", TipoCampo::Data, 0},    {"Total", TipoCampo::Moeda, 0}};
        // Primary key (Filial, Tipo, Codigo), a "Cliente" index, and "Emissao Desc" in descending
        // date order.
        d.indices = {chavePrimaria({"Filial", "Tipo", "Codigo"}), indice("Cliente", {"Cliente"}),
                     indice("Emissao Desc", {"Emissao"}, true)};
        banco().criaTabela(d);
        // Inserted out of key order; the walk in key order is kTodos. Row (1, Osv, 1) has a blank
        // Emissao.
        carrega("OrcaOfic.DB", {{2, "Orc", 7, "Ana", "01/01/2024", 20.0},
                                {1, "Osv", 2, "João", "05/01/2024", 10.0},
                                {1, "Orc", 1, "João", "02/01/2024", 100.0},
                                {1, "Orc", 3, "ação", "04/01/2024", 75.0},
                                {1, "Osv", 1, "Pedro", N, 0.0},
                                {1, "Orc", 2, "Maria", "03/01/2024", 50.0}});
    }

    void criaItens() {
        DefinicaoTabela d;
        d.nome = "OrcaOfii.DB";
        d.campos = {{"Filial", TipoCampo::SmallInt, 0}, {"Tipo", TipoCampo::Texto, 3},
                    {"NumOrca", TipoCampo::Inteiro, 0}, {"Item", TipoCampo::Inteiro, 0},
                    {"Descr", TipoCampo::Texto, 20}};
        d.indices = {chavePrimaria({"Filial", "Tipo", "NumOrca", "Item"})};
        banco().criaTabela(d);
        // The last item belongs to (1, Osv, 3), which has no header, so it shows only when the
        // detail has no master: seven items in all.
        carrega("OrcaOfii.DB", {{1, "Orc", 1, 1, "filtro"},
                                {1, "Orc", 1, 2, "óleo"},
                                {1, "Osv", 2, 1, "pastilha"},
                                {1, "Osv", 2, 2, "disco"},
                                {1, "Osv", 2, 3, "fluido"},
                                {2, "Orc", 7, 1, "lâmpada"},
                                {1, "Osv", 3, 1, "de um documento que não existe"}});
    }

    // Header key fields, and every header key in key order.
    const std::vector<std::string> kChave{"Filial", "Tipo", "Codigo"};
    const Lista kTodos{"1|Orc|1", "1|Orc|2", "1|Orc|3", "1|Osv|1", "1|Osv|2", "2|Orc|7"};

    PastaTemporaria pasta_;  // outlives the motor: members are destroyed in reverse order
    Motor motor_;
};

// ---------------- nearest key and the numbering of new documents ----------------

// The numbering routine: the nearest key to (branch, type, 999999), one step back when that row
// is of another type, and the number after it.
int64_t proximoNumero(Tabela& t, int filial, const std::string& tipo) {
    // Worked example: for (1, "Orc") the nearest key to (1, Orc, 999999) is the next row (1, Osv,
    // 1); its type differs, so one step back gives (1, Orc, 3) and the result 4. For (1, "Osv")
    // the nearest is (2, Orc, 7), stepping back gives (1, Osv, 2) and 3. For (2, "Orc") the key
    // lies past the end, the cursor rests on (2, Orc, 7) of the same type, giving 8.
    t.buscaProxima({filial, tipo, 999999});
    // An empty table numbers from 1.
    if (t.vazio()) return 1;
    if (t.valor("Tipo").comoTexto() != tipo) t.anterior();
    return t.valor("Codigo").comoInteiro() + 1;
}

TEST_P(TabelaTeste, NumeracaoPelaChaveMaisProxima) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    struct Caso {
        int filial;
        const char* tipo;
        int64_t esperado;
    };
    for (const auto& c : {Caso{1, "Orc", 4}, Caso{1, "Osv", 3}, Caso{2, "Orc", 8}}) {
        // Each case starts from the first row, so the previous case's position cannot affect the
        // search.
        t->primeiro();
        EXPECT_EQ(proximoNumero(*t, c.filial, c.tipo), c.esperado) << c.filial << " " << c.tipo;
    }
}

TEST_P(TabelaTeste, NumeracaoEmTabelaVaziaComecaEmUm) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    // esvazia removes every row of the table.
    t->esvazia();
    EXPECT_TRUE(t->vazio());
    EXPECT_EQ(proximoNumero(*t, 1, "Orc"), 1);
}

TEST_P(TabelaTeste, ChaveMaisProximaAlemDaUltimaRepousaNaUltimaLinha) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    // A key past every row lands on the last row, and a step forward then sets eof without leaving
    // it.
    t->buscaProxima({9, "Zzz", 1});
    ASSERT_FALSE(t->vazio());
    EXPECT_EQ(atual(*t, kChave), "2|Orc|7");
    t->proximo();
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(atual(*t, kChave), "2|Orc|7");

    t->buscaProxima({1, "Orc", 2});
    EXPECT_EQ(atual(*t, kChave), "1|Orc|2") << "a key that exists is its own nearest key";
    // "Op" sorts before "Orc", so the nearest key to (1, "Op") is the first Orc row; (0) sorts
    // before every row.
    t->buscaProxima({1, "Op"});
    EXPECT_EQ(atual(*t, kChave), "1|Orc|1") << "a partial key";
    t->buscaProxima({0});
    EXPECT_EQ(atual(*t, kChave), "1|Orc|1");
}

// A five-field key with blanks in every field but the first, inserted in random order: every
// walk (whole table both ways, every prefix, one step either side of every key) sees the rows in
// key order, blanks first, each once.
TEST_P(TabelaTeste, ChaveCompostaComBrancosEmTodasAsPosicoes) {
    DefinicaoTabela d;
    d.nome = "Movto.DB";
    d.campos = {{"Filial", TipoCampo::SmallInt, 0}, {"Ano", TipoCampo::Inteiro, 0},
                {"Tipo", TipoCampo::Texto, 3},      {"Codigo", TipoCampo::Inteiro, 0},
                {"Item", TipoCampo::Inteiro, 0},    {"Descr", TipoCampo::Texto, 10}};
    d.indices = {chavePrimaria({"Filial", "Ano", "Tipo", "Codigo", "Item"})};
    banco().criaTabela(d);

    std::vector<Linha> ordem;  // the nested loops give key order, blanks first
    // 3 x 3 x 3 x 3 x 4 = 324 rows; each list puts the blank first, so ordem is in key order only
    // if the index sorts blanks before values, which the walks check.
    for (Valor filial : {Valor(1), Valor(2), Valor(3)})
        for (Valor ano : {N, Valor(2023), Valor(2024)})
            for (Valor tipo : {N, Valor("A"), Valor("B")})
                for (Valor codigo : {N, Valor(1), Valor(2)})
                    for (Valor item : {Valor(1), Valor(2), Valor(3), Valor(4)})
                        ordem.push_back({filial, ano, tipo, codigo, item, "x"});
    auto embaralhadas = ordem;
    // A fixed seed keeps the insertion order the same on every run.
    std::shuffle(embaralhadas.begin(), embaralhadas.end(), std::mt19937(42));
    carrega("Movto.DB", embaralhadas);

    const std::vector<std::string> campos{"Filial", "Ano", "Tipo", "Codigo", "Item"};
    // Renders the first n values of a row, blanks as "-".
    auto rep = [](const Linha& l, size_t n = 5) {
        std::string r;
        for (size_t i = 0; i < n; ++i) r += (i ? "|" : "") + texto(l[i]);
        return r;
    };
    Lista esperadas;
    for (const auto& l : ordem) esperadas.push_back(rep(l));

    auto t = abre("Movto.DB");
    EXPECT_EQ(t->quantidadeRegistros(), static_cast<int64_t>(ordem.size()));
    EXPECT_EQ(percorre(*t, campos), esperadas);
    EXPECT_EQ(percorreAoContrario(*t, campos), invertida(esperadas));

    // Every prefix of one to four fields: nearest key, then forward until the prefix changes.
    std::set<std::string> prefixosVistos;
    for (const auto& l : ordem) {
        for (size_t n = 1; n <= 4; ++n) {
            // insert() returns false for a prefix already checked, so each distinct prefix is
            // searched once.
            if (!prefixosVistos.insert(rep(l, n)).second) continue;
            Linha prefixo(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(n));
            Lista vistas, doPrefixo;
            // The expected rows for the prefix come from a linear scan of ordem.
            for (const auto& m : ordem)
                if (rep(m, n) == rep(l, n)) doPrefixo.push_back(rep(m));
            t->buscaProxima(prefixo);
            auto mesmoPrefixo = [&] {
                for (size_t i = 0; i < n; ++i)
                    if (t->valor(campos[i]) != prefixo[i]) return false;
                return true;
            };
            // The walk stops at eof or at the first row whose leading n fields differ from the
            // prefix.
            for (; !t->eof() && mesmoPrefixo() && vistas.size() < kLimitePassos; t->proximo())
                vistas.push_back(atual(*t, campos));
            EXPECT_EQ(vistas, doPrefixo) << "prefixo " << rep(l, n);
        }
    }

    // One step either side of every key, starting each time from a fresh nearest-key search.
    for (size_t i = 0; i < ordem.size(); ++i) {
        Linha chave(ordem[i].begin(), ordem[i].begin() + 5);
        t->buscaProxima(chave);
        ASSERT_EQ(atual(*t, campos), esperadas[i]);
        t->anterior();
        // From the first row, anterior does not move and sets bof; from any other, it lands on the
        // previous key.
        EXPECT_EQ(atual(*t, campos), esperadas[i == 0 ? 0 : i - 1]);
        EXPECT_EQ(t->bof(), i == 0);
        // When i is 0 the cursor never left the row, so no step back is needed.
        if (i > 0) t->proximo();
        EXPECT_EQ(atual(*t, campos), esperadas[i]);
        t->proximo();
        // From the last row, proximo stays put and sets eof.
        EXPECT_EQ(atual(*t, campos), esperadas[std::min(i + 1, ordem.size() - 1)]);
        EXPECT_EQ(t->eof(), i + 1 == ordem.size());
    }

    // Keys that are absent land on the next row in key order.
    t->buscaProxima({1, 2023, "AA"});
    EXPECT_EQ(atual(*t, campos), "1|2023|B|-|1");
    // Codigo 3 is above both codes under (1, blank, blank), so the search lands on the next key,
    // (1, blank, A, blank, 1).
    t->buscaProxima({1, N, N, 3});
    EXPECT_EQ(atual(*t, campos), "1|-|A|-|1");
    // Past the last key of 324: the cursor rests on the last row.
    t->buscaProxima({3, 2024, "B", 2, 5});
    EXPECT_EQ(atual(*t, campos), "3|2024|B|2|4") << "past the end: the last row";
}

// ---------------- walks over many windows ----------------

class TabelaGrandeTeste : public TabelaTeste {
protected:
    static constexpr int kPorGrupo = 2600;  // two groups: more rows than several windows hold

    // The base SetUp may have failed or skipped the test; nothing else is created then.
    void SetUp() override {
        TabelaTeste::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        DefinicaoTabela d;
        d.nome = "Grande.DB";
        d.campos = {{"Grupo", TipoCampo::SmallInt, 0}, {"Codigo", TipoCampo::Inteiro, 0},
                    {"Valor", TipoCampo::Inteiro, 0}};
        d.indices = {chavePrimaria({"Grupo", "Codigo"}), indice("Valor Desc", {"Valor"}, true)};
        banco().criaTabela(d);
        std::vector<Linha> linhas;
        for (int g = 1; g <= 2; ++g)
            for (int c = 1; c <= kPorGrupo; ++c) {
                // Every 13th code gets a blank Valor; the rest get c * 7919 % 101, a value from 0
                // to 100 with repeats, e.g. code 1 gives 7919 % 101 = 41.
                linhas.push_back({g, c, c % 13 == 0 ? N : Valor(c * 7919 % 101)});
                // esperadas_ follows key order, group then code, as built by the loops.
                esperadas_.push_back(std::to_string(g) + "|" + std::to_string(c));
            }
        // Fixed seed, so the shuffled insertion order is the same on every run.
        std::shuffle(linhas.begin(), linhas.end(), std::mt19937(7));
        carrega("Grande.DB", linhas);
    }

    const std::vector<std::string> campos_{"Grupo", "Codigo"};
    Lista esperadas_;
};

TEST_P(TabelaGrandeTeste, PercorreTodasAsJanelasNosDoisSentidos) {
    auto t = abre("Grande.DB");
    EXPECT_EQ(percorre(*t, campos_), esperadas_);
    EXPECT_EQ(percorreAoContrario(*t, campos_), invertida(esperadas_));
}

TEST_P(TabelaGrandeTeste, IdaEVoltaNoMeioDeUmaJanela) {
    auto t = abre("Grande.DB");
    // 3000 steps from the first row cross the group boundary at index 2600, where esperadas_ holds
    // "2|1".
    const size_t ida = 3000;
    t->primeiro();
    for (size_t i = 1; i <= ida; ++i) {
        t->proximo();
        ASSERT_EQ(atual(*t, campos_), esperadas_[i]) << "ida, passo " << i;
    }
    for (size_t i = ida; i-- > 0;) {
        t->anterior();
        ASSERT_EQ(atual(*t, campos_), esperadas_[i]) << "volta, passo " << i;
        ASSERT_FALSE(t->bof());
    }
    // One step before the first row sets bof and leaves the first row current.
    t->anterior();
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(atual(*t, campos_), esperadas_[0]);

    // Backwards from a nearest-key search across the group boundary.
    t->buscaProxima({2});
    ASSERT_EQ(atual(*t, campos_), "2|1");
    for (int c = kPorGrupo; c > kPorGrupo - 2100; --c) {
        t->anterior();
        ASSERT_EQ(atual(*t, campos_), "1|" + std::to_string(c));
    }
}

TEST_P(TabelaGrandeTeste, LerAdianteDaAsLinhasEAPosicaoDoPasseioComProximo) {
    struct Caso {
        const char* nome;
        const char* indice;
        const char* filtro;
        size_t inicio;  // steps with proximo before reading
        size_t bloco;
        bool observado;  // moving then has effects: every row is walked
    };
    // leAdiante reads up to bloco rows ahead, filling one bookmark and two values per row, and
    // returns the count; each case checks it against a second cursor that steps with proximo, and
    // after each block both cursors must agree on eof, bof and bookmark.
    const Caso casos[] = {
        {"blocos maiores que a janela", "", "", 0, 700, false},
        {"a janela inteira, depois blocos", "", "", 0, 16, false},
        {"a janela é a tabela inteira", "", "Codigo <= 8", 0, 16, false},
        {"do meio da janela", "", "", 5, 10, false},
        {"índice descendente com brancos", "Valor Desc", "", 3, 257, false},
        {"filtrada, um bloco maior que a tabela", "", "Valor > 50", 0, 10000, false},
        {"linha a linha", "Valor Desc", "Valor > 90", 1, 1, false},
        {"observada", "", "", 2, 300, true},
    };
    const std::vector<std::string> nomes{"Codigo", "Grupo"};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        auto lido = abre("Grande.DB"), passeio = abre("Grande.DB");
        int avisosLido = 0, avisosPasseio = 0;
        for (auto* t : {lido.get(), passeio.get()}) {
            t->defineIndice(caso.indice);
            t->defineFiltro(caso.filtro);
            // Filtering is switched on only for cases that have a filter text.
            t->defineFiltrado(*caso.filtro != '\0');
            t->primeiro();
            for (size_t i = 0; i < caso.inicio; ++i) t->proximo();
        }
        // observa registers a callback on each cursor; the counts are compared at the end, so
        // reading ahead must notify as often as the walk with proximo.
        if (caso.observado) {
            lido->observa([&] { ++avisosLido; });
            passeio->observa([&] { ++avisosPasseio; });
        }
        // Codigo first, then Grupo, so valores[2r] is the code and valores[2r + 1] the group,
        // matching the order of nomes.
        const std::vector<int> campos{lido->indiceCampo("Codigo"), lido->indiceCampo("Grupo")};
        size_t lidas = 0;
        while (!lido->eof() && lidas < kLimitePassos) {
            std::vector<int64_t> marcadores;
            std::vector<Valor> valores;
            const size_t n = lido->leAdiante(campos, caso.bloco, marcadores, valores);
            // The loop runs only while not at eof, so each call must return at least one row.
            ASSERT_GT(n, 0u);
            ASSERT_EQ(marcadores.size(), n);
            ASSERT_EQ(valores.size(), 2 * n);
            // passeio advances one row per row read, so after the block it sits where lido should
            // be.
            for (size_t r = 0; r < n; ++r, passeio->proximo()) {
                ASSERT_FALSE(passeio->eof()) << "linha " << lidas + r;
                ASSERT_EQ(marcadores[r], passeio->marcador()) << "linha " << lidas + r;
                ASSERT_EQ(texto(valores[2 * r]) + "|" + texto(valores[2 * r + 1]), atual(*passeio, nomes));
            }
            lidas += n;
            ASSERT_EQ(lido->eof(), passeio->eof()) << "depois de " << lidas;
            ASSERT_EQ(lido->bof(), passeio->bof());
            ASSERT_EQ(lido->marcador(), passeio->marcador()) << "depois de " << lidas;
        }
        // Rows read equal the rows visible under the filter minus the rows skipped with proximo
        // before reading.
        EXPECT_EQ(lidas, static_cast<size_t>(lido->quantidadeRegistros()) - caso.inicio);
        EXPECT_EQ(avisosLido, avisosPasseio);
        // The window left behind walks back as well.
        for (int i = 0; i < 300 && !passeio->bof(); ++i) {
            lido->anterior();
            passeio->anterior();
            ASSERT_EQ(atual(*lido, nomes), atual(*passeio, nomes)) << "volta, passo " << i;
        }
    }
}

TEST_P(TabelaGrandeTeste, IndiceDescendenteComBrancosNoFim) {
    auto t = abre("Grande.DB");
    t->defineIndice("Valor Desc");
    const std::vector<std::string> campos{"Valor", "Grupo", "Codigo"};
    auto ida = percorre(*t, campos);
    ASSERT_EQ(ida.size(), esperadas_.size());
    EXPECT_EQ(percorreAoContrario(*t, campos), invertida(ida));

    std::set<std::string> vistas;
    // Starts above 100, the largest value, so the first comparison always holds.
    int anterior = 1000;
    bool brancos = false;
    for (t->primeiro(); !t->eof(); t->proximo()) {
        vistas.insert(atual(*t, campos_));
        // A blank sets the flag; any valued row after it fails the order check.
        if (t->campo("Valor").ehNulo()) {
            brancos = true;
            continue;
        }
        ASSERT_FALSE(brancos) << "blanks come last in descending order";
        int v = static_cast<int>(t->campo("Valor").comoInteiro());
        ASSERT_LE(v, anterior);
        anterior = v;
    }
    EXPECT_TRUE(brancos);
    EXPECT_EQ(vistas.size(), esperadas_.size()) << "every row once";

    // In descending order the nearest key to 50 is the first row at or below it, here a 50; one
    // step back reaches the last 51.
    t->buscaProxima({50});
    EXPECT_EQ(t->campo("Valor").comoInteiro(), 50) << "nearest in descending order: at or below";
    t->anterior();
    EXPECT_EQ(t->campo("Valor").comoInteiro(), 51);
}

TEST_P(TabelaTeste, IndiceDescendenteNomeado) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    t->defineIndice("Emissao Desc");
    // Newest date first: 05/01, 04/01, 03/01, 02/01, 01/01, and the blank Emissao of (1, Osv, 1)
    // last.
    const Lista porData{"1|Osv|2", "1|Orc|3", "1|Orc|2", "1|Orc|1", "2|Orc|7", "1|Osv|1"};
    EXPECT_EQ(percorre(*t, kChave), porData);
    EXPECT_EQ(percorreAoContrario(*t, kChave), invertida(porData));

    struct Caso {
        const char* data;
        const char* esperada;
    };
    // 06/01/2024 is above every date, so it lands on the first row; 31/12/2023 is below every
    // date, so it lands on the blank-dated row; an ISO date is accepted too.
    for (const auto& c : {Caso{"02/01/2024", "1|Orc|1"}, Caso{"06/01/2024", "1|Osv|2"},
                          Caso{"31/12/2023", "1|Osv|1"}, Caso{"2024-01-03", "1|Orc|2"}}) {
        t->buscaProxima({c.data});
        EXPECT_EQ(atual(*t, kChave), c.esperada) << c.data;
    }
}

// ---------------- key search, ranges, master and detail ----------------

TEST_P(TabelaTeste, BuscaChaveExataEParcial) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    // An exact three-field key moves the cursor to that row.
    ASSERT_TRUE(t->buscaChave({1, "Orc", 2}));
    EXPECT_EQ(t->campo("Cliente").comoTexto(), "Maria");

    EXPECT_FALSE(t->buscaChave({1, "Orc", 9}));
    EXPECT_EQ(atual(*t, kChave), "1|Orc|2") << "a key that is absent does not move the cursor";
    EXPECT_FALSE(t->buscaChave({3}));
    EXPECT_EQ(atual(*t, kChave), "1|Orc|2");

    ASSERT_TRUE(t->buscaChave({1, "Osv"}));
    EXPECT_EQ(atual(*t, kChave), "1|Osv|1") << "a partial key finds the first row of the prefix";
    ASSERT_TRUE(t->buscaChave({"2", "Orc", "7"})) << "values given as text are converted to the field type";
    // From the last key, proximo sets eof and anterior reaches the previous row.
    t->proximo();
    EXPECT_TRUE(t->eof());
    t->anterior();
    EXPECT_EQ(atual(*t, kChave), "1|Osv|2") << "the walk goes on from a found key";
}

TEST_P(TabelaTeste, FaixaDeChaves) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    struct Caso {
        Linha inicio, fim;
        Lista esperadas;
    };
    // Bounds are inclusive and may be partial: (1, Osv) to (2) takes every Filial 2 row; (1) to
    // (1, Orc, 1) ends at that exact key; (3) to (4) matches nothing.
    const std::vector<Caso> casos{
        {{1, "Orc"}, {1, "Orc"}, {"1|Orc|1", "1|Orc|2", "1|Orc|3"}},
        {{1, "Osv"}, {2}, {"1|Osv|1", "1|Osv|2", "2|Orc|7"}},
        {{1, "Orc", 2}, {1, "Osv", 1}, {"1|Orc|2", "1|Orc|3", "1|Osv|1"}},
        {{1}, {1, "Orc", 1}, {"1|Orc|1"}},
        {{3}, {4}, {}},
    };
    for (const auto& c : casos) {
        t->defineFaixa(c.inicio, c.fim);
        EXPECT_EQ(percorre(*t, kChave), c.esperadas);
        EXPECT_EQ(percorreAoContrario(*t, kChave), invertida(c.esperadas));
        EXPECT_EQ(t->quantidadeRegistros(), static_cast<int64_t>(c.esperadas.size()));
        // buscaChave succeeds only when (2, Orc, 7) is inside the current range.
        EXPECT_EQ(t->buscaChave({2, "Orc", 7}), std::count(c.esperadas.begin(), c.esperadas.end(), "2|Orc|7") == 1)
            << "key search stays inside the range";
    }
    // After cancelaFaixa the whole table is visible again.
    t->cancelaFaixa();
    EXPECT_EQ(percorre(*t, kChave), kTodos);
}

// The fields a range or a master fixes lead every key of the rows shown: a nearest key with
// other values there lands before or after all of them.
TEST_P(TabelaTeste, ChaveMaisProximaComFaixaOuMestre) {
    criaOrcamentos();
    criaItens();
    auto t = abre("OrcaOfic.DB");
    auto mostra = [](const Linha& chave) {
        std::string r;
        for (const auto& v : chave) r += (r.empty() ? "" : "|") + texto(v);
        return r;
    };
    struct Caso {
        Linha chave;
        const char* esperada;
    };
    auto confere = [&](const std::vector<Caso>& casos) {
        for (const auto& c : casos) {
            t->buscaProxima(c.chave);
            EXPECT_EQ(atual(*t, kChave), c.esperada) << mostra(c.chave);
        }
    };
    t->defineFaixa({1, "Orc"}, {1, "Osv"});
    // With the range (1, Orc) to (1, Osv), (1, "Abc", 5) lies before it and lands on the first
    // row, while (2, Orc, 1) lies after it and lands on the last, (1, Osv, 2).
    confere({{{1, "Orc", 2}, "1|Orc|2"}, {{0}, "1|Orc|1"}, {{1, "Abc", 5}, "1|Orc|1"}, {{1, "Osv", 9}, "1|Osv|2"},
             {{2, "Orc", 1}, "1|Osv|2"}, {{1}, "1|Orc|1"}});
    t->defineFaixa({1, "Orc"}, {1, "Orc"});
    // With only Orc in range, (1, Osv, 1) lies after it and lands on the last Orc row, (1, Orc,
    // 3).
    confere({{{1, "Orc", 2}, "1|Orc|2"}, {{1, "Abc", 5}, "1|Orc|1"}, {{1, "Osv", 1}, "1|Orc|3"},
             {{1, "Orc"}, "1|Orc|1"}, {{1}, "1|Orc|1"}});
    t->cancelaFaixa();

    auto itens = abre("OrcaOfii.DB");
    // The detail's leading key fields follow the master's Filial, Tipo and Codigo, listed
    // separated by semicolons.
    itens->defineMestre(t.get(), "Filial;Tipo;Codigo");
    ASSERT_TRUE(t->buscaChave({1, "Osv", 2}));
    const std::vector<std::string> campos{"NumOrca", "Item"};
    // With the master on (1, Osv, 2) only its three items show; a key with other leading values
    // lands before them, (1, Orc, 1, 1) giving item 1, or after them, (1, Osv, 3, 1) giving item
    // 3, as does Item 9 past the last item.
    for (const auto& [chave, esperada] : std::vector<std::pair<Linha, std::string>>{
             {{1, "Osv", 2, 2}, "2|2"}, {{1, "Osv", 2, 9}, "2|3"}, {{1, "Orc", 1, 1}, "2|1"}, {{1, "Osv", 3, 1}, "2|3"}}) {
        itens->buscaProxima(chave);
        EXPECT_EQ(atual(*itens, campos), esperada) << mostra(chave);
    }
}

TEST_P(TabelaTeste, DetalheSegueOMestre) {
    criaOrcamentos();
    criaItens();
    auto cab = abre("OrcaOfic.DB");
    auto itens = abre("OrcaOfii.DB");
    itens->defineMestre(cab.get(), "Filial;Tipo;Codigo");
    const std::vector<std::string> campos{"NumOrca", "Item"};
    // Items expected for each header key; headers without items show none.
    const std::map<std::string, Lista> porDocumento{
        {"1|Orc|1", {"1|1", "1|2"}}, {"1|Orc|2", {}},   {"1|Orc|3", {}},
        {"1|Osv|1", {}},             {"1|Osv|2", {"2|1", "2|2", "2|3"}}, {"2|Orc|7", {"7|1"}},
    };
    auto confere = [&] {
        const auto doc = atual(*cab, kChave);
        EXPECT_EQ(percorre(*itens, campos), porDocumento.at(doc)) << doc;
        EXPECT_EQ(itens->quantidadeRegistros(), static_cast<int64_t>(porDocumento.at(doc).size())) << doc;
        EXPECT_EQ(itens->vazio(), porDocumento.at(doc).empty()) << doc;
    };
    // The detail must follow the master walked both forward and back.
    for (cab->primeiro(); !cab->eof(); cab->proximo()) confere();
    for (cab->ultimo(); !cab->bof(); cab->anterior()) confere();
    ASSERT_TRUE(cab->buscaChave({1, "Osv", 2}));
    confere();

    // A filter matching no header leaves the master empty.
    cab->defineFiltro("Filial = 9");
    cab->defineFiltrado(true);
    ASSERT_TRUE(cab->vazio());
    EXPECT_TRUE(itens->vazio()) << "an empty master shows no detail rows";
    EXPECT_TRUE(itens->eof());
    EXPECT_EQ(itens->quantidadeRegistros(), 0);
    cab->defineFiltrado(false);
    confere();

    // Closing the master hides every detail row; reopening it restores them.
    cab->fecha();
    EXPECT_TRUE(itens->vazio()) << "a closed master shows no detail rows";
    cab->abre();
    confere();

    // Without a master, all seven items show, the orphan included.
    itens->cancelaMestre();
    EXPECT_EQ(itens->quantidadeRegistros(), 7);
}

TEST_P(TabelaTeste, DetalheDuranteInclusaoNoMestre) {
    criaOrcamentos();
    criaItens();
    auto cab = abre("OrcaOfic.DB");
    auto itens = abre("OrcaOfii.DB");
    itens->defineMestre(cab.get(), "Filial;Tipo;Codigo");
    ASSERT_TRUE(cab->buscaChave({1, "Osv", 2}));
    ASSERT_EQ(itens->quantidadeRegistros(), 3);

    // A new detail row takes the master's key fields before anything is typed.
    itens->insere();
    EXPECT_EQ(atual(*itens, {"Filial", "Tipo", "NumOrca"}), "1|Osv|2") << "a new detail row takes the master's key";
    itens->campo("Item") = 4;
    itens->campo("Descr") = "correia";
    itens->grava();
    EXPECT_EQ(itens->quantidadeRegistros(), 4);

    // aoNovoRegistro presets Filial and Tipo on each new header row, so only Codigo is typed.
    cab->aoNovoRegistro = [](ConjuntoDados& d) {
        d.campo("Filial") = 1;
        d.campo("Tipo") = "Orc";
    };
    // While the master is inserting, its new row has no key yet and the detail shows nothing.
    cab->insere();
    EXPECT_TRUE(itens->vazio()) << "a new master row has no details yet";
    cab->campo("Codigo") = 4;
    cab->grava();
    EXPECT_TRUE(itens->vazio());
    itens->insere();
    itens->campo("Item") = 1;
    itens->grava();
    EXPECT_EQ(atual(*itens, {"Filial", "Tipo", "NumOrca", "Item"}), "1|Orc|4|1");

    cab->insere();
    EXPECT_TRUE(itens->vazio());
    // Cancelling the second insert returns the master to (1, Orc, 4), whose one item shows again.
    cab->cancela();
    EXPECT_EQ(atual(*cab, kChave), "1|Orc|4");
    EXPECT_EQ(itens->quantidadeRegistros(), 1) << "cancelling the master's insert shows its row's details again";
}

// ---------------- active order ----------------

TEST_P(TabelaTeste, TrocaDeOrdemMantemALinhaAtual) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    ASSERT_TRUE(t->buscaChave({1, "Orc", 2}));

    // Changing the order keeps the current row; the step forward follows the client order.
    t->defineIndice("Cliente");
    EXPECT_EQ(atual(*t, kChave), "1|Orc|2");
    EXPECT_EQ(t->camposOrdem(), std::vector<std::string>{"Cliente"});
    t->proximo();
    EXPECT_EQ(t->campo("Cliente").comoTexto(), "Pedro");
    t->anterior();

    // An empty name returns to the primary key order.
    t->defineIndice("");
    EXPECT_EQ(atual(*t, kChave), "1|Orc|2");
    t->proximo();
    EXPECT_EQ(atual(*t, kChave), "1|Orc|3");

    // Order by fields instead of a named index: by Total the rows go 0, 10, 20, 50, 75, 100, so
    // from (1, Orc, 3) at 75 the next is 100, and the nearest key to 15 is the row with 20.
    t->defineCamposIndice("Total;Codigo");
    EXPECT_EQ(atual(*t, kChave), "1|Orc|3");
    t->proximo();
    EXPECT_EQ(t->campo("Total").comoReal(), 100.0);
    t->buscaProxima({15});
    EXPECT_EQ(t->campo("Total").comoReal(), 20.0);
}

TEST_P(TabelaTeste, IndiceDesconhecidoEErroEMantemAOrdem) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    t->defineIndice("Cliente");
    ASSERT_TRUE(t->localiza("Cliente", {"Maria"}));

    // Each failed index change leaves the previous order and the current row as they were.
    EXPECT_THROW(t->defineIndice("Nao Existe"), ErroBanco);
    EXPECT_EQ(t->nomeIndice(), "Cliente");
    EXPECT_THROW(t->defineCamposIndice("Filial;Inexistente"), ErroBanco);
    EXPECT_EQ(t->nomeIndice(), "Cliente");
    EXPECT_EQ(t->campo("Cliente").comoTexto(), "Maria");
    t->proximo();
    EXPECT_EQ(t->campo("Cliente").comoTexto(), "Pedro") << "the previous order still works";

    t->fecha();
    // A closed cursor takes the unknown name without checking; opening then throws and the cursor
    // stays inactive.
    t->defineIndice("Nao Existe");
    EXPECT_THROW(t->abre(), ErroBanco);
    EXPECT_FALSE(t->ativo());
}

// ---------------- locate ----------------

TEST_P(TabelaTeste, LocalizaComOpcoes) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    struct Caso {
        const char* campos;
        Linha valores;
        OpcoesLocalizar opcoes;
        const char* esperada;  // nullptr: not found, the cursor stays
    };
    // As the cases show, the first option ignores case, also for accented letters, and the second
    // matches a prefix.
    const OpcoesLocalizar exata, semCaixa{true, false}, parcial{false, true}, ambas{true, true};
    const std::vector<Caso> casos{
        {"Cliente", {"AÇÃO"}, semCaixa, "1|Orc|3"},
        {"Cliente", {"AÇÃO"}, exata, nullptr},
        {"Cliente", {"ação"}, exata, "1|Orc|3"},
        {"Cliente", {"Jo"}, parcial, "1|Orc|1"},
        {"Cliente", {"jo"}, parcial, nullptr},
        {"Cliente", {"MAR"}, ambas, "1|Orc|2"},
        {"Cliente", {"AÇ"}, ambas, "1|Orc|3"},
        {"Cliente", {"Mariana"}, parcial, nullptr},
        {"Filial;Tipo", {1, "Osv"}, exata, "1|Osv|1"},
        {"cliente;FILIAL", {"João", 1}, exata, "1|Orc|1"},
        {"Codigo", {"7"}, exata, "2|Orc|7"},
        {"Emissao", {"05/01/2024"}, exata, "1|Osv|2"},
        {"Emissao", {""}, exata, "1|Osv|1"},
    };
    for (const auto& c : casos) {
        // Each case starts from (2, Orc, 7), so a search that fails is seen not to move the
        // cursor.
        ASSERT_TRUE(t->buscaChave({2, "Orc", 7}));
        bool achou = t->localiza(c.campos, c.valores, c.opcoes);
        EXPECT_EQ(achou, c.esperada != nullptr) << c.campos << " " << texto(c.valores[0]);
        EXPECT_EQ(atual(*t, kChave), c.esperada ? c.esperada : "2|Orc|7") << c.campos << " " << texto(c.valores[0]);
    }
    // An unknown field throws, and so does a list of two fields given one value.
    EXPECT_THROW(t->localiza("Nada", {1}), ErroBanco);
    EXPECT_THROW(t->localiza("Filial;Tipo", {1}), ErroBanco);
}

TEST_P(TabelaTeste, ProcuraNaoMove) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    ASSERT_TRUE(t->buscaChave({1, "Orc", 2}));
    // procura returns the listed fields of the first match; the date comes back in its stored ISO
    // form.
    auto r = t->procura("Cliente", {"Ana"}, "Codigo;Emissao");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].comoInteiro(), 7);
    EXPECT_EQ(r[1].comoTexto(), "2024-01-01");
    EXPECT_TRUE(t->procura("Cliente", {"Zé"}, "Codigo").empty());
    // Neither search moved the cursor.
    EXPECT_EQ(atual(*t, kChave), "1|Orc|2");
}

// ---------------- editing ----------------

TEST_P(TabelaTeste, OrdemDosGanchos) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    std::vector<std::string> log;
    // Each hook appends its own name to log.
    auto registra = [&log](const char* nome) { return [&log, nome](ConjuntoDados&) { log.push_back(nome); }; };
    t->antesInserir = registra("antesInserir");
    t->aoNovoRegistro = registra("aoNovoRegistro");
    t->depoisInserir = registra("depoisInserir");
    t->antesEditar = registra("antesEditar");
    t->depoisEditar = registra("depoisEditar");
    t->antesGravar = registra("antesGravar");
    t->depoisGravar = registra("depoisGravar");
    t->antesCancelar = registra("antesCancelar");
    t->depoisCancelar = registra("depoisCancelar");
    t->antesExcluir = registra("antesExcluir");
    t->depoisExcluir = registra("depoisExcluir");

    auto passo = [&](auto acao, std::vector<std::string> esperado) {
        log.clear();
        acao();
        EXPECT_EQ(log, esperado);
    };
    passo([&] { t->insere(); }, {"antesInserir", "aoNovoRegistro", "depoisInserir"});
    EXPECT_EQ(t->estado(), EstadoConjunto::Insercao);
    t->campo("Filial") = 3;
    t->campo("Tipo") = "Orc";
    t->campo("Codigo") = 1;
    passo([&] { t->grava(); }, {"antesGravar", "depoisGravar"});
    passo([&] { t->edita(); }, {"antesEditar", "depoisEditar"});
    EXPECT_EQ(t->estado(), EstadoConjunto::Edicao);
    passo([&] { t->cancela(); }, {"antesCancelar", "depoisCancelar"});
    passo([&] { t->edita(); }, {"antesEditar", "depoisEditar"});
    t->campo("Total") = 5;
    passo([&] { t->proximo(); }, {"antesGravar", "depoisGravar"});  // moving posts a changed row
    passo([&] { t->exclui(); }, {"antesExcluir", "depoisExcluir"});
    passo([&] { t->insere(); t->cancela(); },
          {"antesInserir", "aoNovoRegistro", "depoisInserir", "antesCancelar", "depoisCancelar"});
    // Moving off a row in edit with nothing changed cancels the edit, firing the cancel hooks.
    passo([&] { t->edita(); t->primeiro(); }, {"antesEditar", "depoisEditar", "antesCancelar", "depoisCancelar"});
    // Six: the six original rows, plus the inserted one, minus the deleted one.
    EXPECT_EQ(t->quantidadeRegistros(), 6);
}

TEST_P(TabelaTeste, AbortarNoAntesGravarDeixaEmEdicao) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    bool recusa = true;
    // Abortar thrown from antesGravar leaves the post; the cursor stays in edit with the typed
    // value, and a later post succeeds.
    t->antesGravar = [&recusa](ConjuntoDados&) {
        if (recusa) throw Abortar();
    };
    t->antesExcluir = [](ConjuntoDados&) { throw Abortar(); };
    ASSERT_TRUE(t->buscaChave({1, "Orc", 2}));
    t->edita();
    t->campo("Cliente") = "Outra";
    EXPECT_THROW(t->grava(), Abortar);
    EXPECT_EQ(t->estado(), EstadoConjunto::Edicao);
    EXPECT_EQ(t->campo("Cliente").comoTexto(), "Outra");
    recusa = false;
    t->grava();
    EXPECT_EQ(t->estado(), EstadoConjunto::Navegacao);
    EXPECT_EQ(t->campo("Cliente").comoTexto(), "Outra");

    // Abortar from antesExcluir keeps the row, so the count stays 6.
    EXPECT_THROW(t->exclui(), Abortar);
    EXPECT_EQ(t->quantidadeRegistros(), 6);
}

TEST_P(TabelaTeste, ValoresGravadosConformeOCampo) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    t->insere();
    // Text "3" becomes an integer; "Orçamento" is cut to the Tipo size of 3 characters, "Orç",
    // counting UTF-8 characters, not bytes.
    t->campo("Filial") = "3";
    t->campo("Tipo") = "Orçamento";
    t->campo("Codigo") = 1;
    t->campo("Cliente") = "Ação rápida e boa de mais para caber";
    t->campo("Emissao") = "5/1/2024";
    // A comma decimal is accepted: "12,50" is stored as 12.5.
    t->campo("Total") = "12,50";
    EXPECT_EQ(t->campo("Tipo").comoTexto(), "Orç") << "cut to the field size while editing, by characters";
    t->grava();

    auto outra = abre("OrcaOfic.DB");
    ASSERT_TRUE(outra->buscaChave({3, "Orç", 1}));
    // The 37-character client is cut to the field's 30 characters on post.
    EXPECT_EQ(outra->campo("Cliente").comoTexto(), "Ação rápida e boa de mais para");
    EXPECT_EQ(motor::caracteresUtf8(outra->campo("Cliente").comoTexto()), 30u);
    EXPECT_EQ(outra->campo("Emissao").valor(), Valor("2024-01-05")) << "stored as ISO";
    EXPECT_EQ(outra->campo("Emissao").comoTexto(), "05/01/2024") << "shown as dd/mm/yyyy";
    EXPECT_EQ(outra->campo("Total").comoReal(), 12.5);
    EXPECT_EQ(outra->campo("Filial").valor().tipo(), Valor::Tipo::Inteiro);

    outra->edita();
    // Empty text and an empty date are both stored as blank.
    outra->campo("Cliente") = "";
    outra->campo("Emissao") = "";
    outra->grava();
    EXPECT_TRUE(outra->campo("Cliente").ehNulo()) << "blank text is stored as blank";
    EXPECT_TRUE(outra->campo("Emissao").ehNulo());
    outra->defineFiltro("Cliente = NULL");
    outra->defineFiltrado(true);
    // Only this row has a blank client, so the filter counts exactly one.
    EXPECT_EQ(outra->quantidadeRegistros(), 1);

    outra->edita();
    // Impossible dates and non-numeric money are refused when assigned.
    EXPECT_THROW(outra->campo("Emissao") = "31/02/2024", ErroBanco);
    EXPECT_THROW(outra->campo("Total") = "doze", ErroBanco);
}

TEST_P(TabelaTeste, AutoIncrementoNumeraAsLinhas) {
    DefinicaoTabela d;
    d.nome = "Log.DB";
    d.campos = {{"Id", TipoCampo::AutoIncremento, 0}, {"Texto", TipoCampo::Texto, 10}};
    d.indices = {chavePrimaria({"Id"})};
    banco().criaTabela(d);
    auto t = abre("Log.DB");
    for (const char* s : {"a", "b", "c"}) {
        t->insere();
        t->campo("Texto") = s;
        t->grava();
        EXPECT_EQ(t->campo("Texto").comoTexto(), s) << "the cursor rests on the posted row";
    }
    // Rows posted without an Id are numbered 1, 2, 3.
    EXPECT_EQ(percorre(*t, {"Id", "Texto"}), (Lista{"1|a", "2|b", "3|c"}));
    t->insere();
    t->campo("Id") = 10;
    t->grava();
    t->insere();
    t->grava();
    // After an explicit Id of 10, the next unnumbered row gets 11.
    EXPECT_EQ(t->campo("Id").comoInteiro(), 11);
}

TEST_P(TabelaTeste, ChaveDuplicadaNaInclusaoENaAlteracao) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    t->insere();
    t->campo("Filial") = 1;
    t->campo("Tipo") = "Orc";
    t->campo("Codigo") = 1;
    try {
        t->grava();
        ADD_FAILURE() << "a duplicate key was posted";
    } catch (const ErroBanco& e) {
        // The duplicate post fails with "Key violation." and leaves the cursor in insert, so
        // Codigo can be changed and posted again.
        EXPECT_STREQ(e.what(), "Key violation.");
    }
    EXPECT_EQ(t->estado(), EstadoConjunto::Insercao);
    t->campo("Codigo") = 4;  // as the numbering routine does: the next number, and post again
    t->grava();
    EXPECT_EQ(atual(*t, kChave), "1|Orc|4");

    ASSERT_TRUE(t->buscaChave({1, "Orc", 2}));
    t->edita();
    t->campo("Codigo") = 3;
    try {
        t->grava();
        ADD_FAILURE() << "a duplicate key was posted";
    } catch (const ErroBanco& e) {
        EXPECT_STREQ(e.what(), "Key violation.");
    }
    // A failed post from edit stays in edit; cancelling restores the row as it was read.
    EXPECT_EQ(t->estado(), EstadoConjunto::Edicao);
    t->cancela();
    EXPECT_EQ(atual(*t, kChave), "1|Orc|2");
    EXPECT_EQ(t->campo("Cliente").comoTexto(), "Maria");
    // Seven: the six rows plus (1, Orc, 4).
    EXPECT_EQ(t->quantidadeRegistros(), 7);
}

// A blank in a key field is a value like any other: the same key with blanks is a duplicate too,
// and a walk over such keys sees every row once.
TEST_P(TabelaTeste, ChaveComBrancosNaoSeRepete) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    // Returns "gravou" or the error text, cancelling after an error so the next insere starts
    // clean.
    auto tenta = [&](Valor filial, Valor tipo, Valor codigo) {
        t->insere();
        t->campo("Filial") = filial;
        t->campo("Tipo") = tipo;
        t->campo("Codigo") = codigo;
        try {
            t->grava();
            return std::string("gravou");
        } catch (const ErroBanco& e) {
            t->cancela();
            return std::string(e.what());
        }
    };
    struct Caso {
        Valor filial, tipo, codigo;
    };
    // Each key posts once and is refused the second time, whichever of its fields are blank.
    for (const auto& c : {Caso{1, N, 5}, Caso{1, N, N}, Caso{N, N, N}, Caso{N, "Orc", 1}}) {
        EXPECT_EQ(tenta(c.filial, c.tipo, c.codigo), "gravou");
        EXPECT_EQ(tenta(c.filial, c.tipo, c.codigo), "Key violation.");
    }
    ASSERT_TRUE(t->buscaChave({2, "Orc", 7}));
    t->edita();
    t->campo("Filial") = 1;
    // Empty text is stored as blank, so (1, "", 5) repeats the (1, blank, 5) already posted.
    t->campo("Tipo") = "";
    t->campo("Codigo") = 5;
    EXPECT_THROW(t->grava(), ErroBanco);
    t->cancela();

    // The first twenty tries all give (3, blank, 5): one posts, nineteen are refused; codes 20 to
    // 39 add twenty more, so Filial 3 holds 21 rows.
    for (int i = 0; i < 40; ++i) tenta(3, N, i < 20 ? 5 : i);
    t->defineFaixa({3}, {3});
    EXPECT_EQ(percorre(*t, kChave).size(), 21u);
    EXPECT_EQ(t->quantidadeRegistros(), 21);
}

TEST_P(TabelaTeste, GravarPosicionaNaLinhaGravada) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    t->primeiro();
    t->insere();
    t->campo("Filial") = 1;
    t->campo("Tipo") = "Orc";
    t->campo("Codigo") = 5;
    t->grava();
    // The new row (1, Orc, 5) sits between (1, Orc, 3) and (1, Osv, 1), and the walk goes on from
    // it.
    EXPECT_EQ(atual(*t, kChave), "1|Orc|5");
    t->proximo();
    EXPECT_EQ(atual(*t, kChave), "1|Osv|1");
    t->anterior();
    t->anterior();
    EXPECT_EQ(atual(*t, kChave), "1|Orc|3");

    // A changed key moves the row to its new place in the order.
    ASSERT_TRUE(t->buscaChave({2, "Orc", 7}));
    t->edita();
    t->campo("Filial") = 1;
    // (1, Orc, 0) sorts before every other row, so after the post it is the first row.
    t->campo("Codigo") = 0;
    t->grava();
    EXPECT_EQ(atual(*t, kChave), "1|Orc|0");
    EXPECT_EQ(t->campo("Cliente").comoTexto(), "Ana");
    t->anterior();
    EXPECT_TRUE(t->bof());
    t->proximo();
    EXPECT_EQ(atual(*t, kChave), "1|Orc|1");
}

// A single integer key: editing it must not lose the row.
TEST_P(TabelaTeste, AlteraChaveInteiraUnica) {
    DefinicaoTabela d;
    d.nome = "ModeVeic.db";
    d.campos = {{"Codigo", TipoCampo::Inteiro, 0}, {"Descricao", TipoCampo::Texto, 30}};
    d.indices = {chavePrimaria({"Codigo"})};
    banco().criaTabela(d);
    carrega("ModeVeic.db", {{1, "Gol"}, {2, "Uno"}, {3, "Fusca"}});
    auto t = abre("ModeVeic.db");
    ASSERT_TRUE(t->buscaChave({2}));
    t->edita();
    t->campo("Codigo") = 20;
    t->grava();
    EXPECT_EQ(atual(*t, {"Codigo", "Descricao"}), "20|Uno");
    EXPECT_EQ(percorre(*t, {"Codigo", "Descricao"}), (Lista{"1|Gol", "3|Fusca", "20|Uno"}));

    t->insere();
    // A row posted without Codigo keeps a blank key, which sorts first.
    t->campo("Descricao") = "sem código";
    t->grava();
    EXPECT_TRUE(t->campo("Codigo").ehNulo()) << "a blank key stays blank";
    t->primeiro();
    EXPECT_EQ(atual(*t, {"Codigo", "Descricao"}), "-|sem código");
}

TEST_P(TabelaTeste, ExcluirPosicionaNaProximaOuNaAnterior) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    ASSERT_TRUE(t->buscaChave({1, "Orc", 2}));
    // Deleting moves the cursor to the next row.
    t->exclui();
    EXPECT_EQ(atual(*t, kChave), "1|Orc|3");
    t->anterior();
    EXPECT_EQ(atual(*t, kChave), "1|Orc|1");

    t->ultimo();
    t->exclui();
    EXPECT_EQ(atual(*t, kChave), "1|Osv|2") << "the last row deleted: the new last row";
    t->edita();
    // Deleting from edit ends the edit and returns to browsing.
    t->exclui();  // deleting from edit mode
    EXPECT_EQ(t->estado(), EstadoConjunto::Navegacao);
    EXPECT_EQ(percorre(*t, kChave), (Lista{"1|Orc|1", "1|Orc|3", "1|Osv|1"}));

    while (!t->vazio()) t->exclui();
    EXPECT_TRUE(t->eof());
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->quantidadeRegistros(), 0);
    // Deleting from an empty table throws.
    EXPECT_THROW(t->exclui(), ErroBanco);
}

TEST_P(TabelaTeste, CamposCalculadosEDePesquisa) {
    criaOrcamentos();
    DefinicaoTabela d;
    d.nome = "Filial.DB";
    d.campos = {{"Codigo", TipoCampo::SmallInt, 0}, {"Nome", TipoCampo::Texto, 20}};
    d.indices = {chavePrimaria({"Codigo"})};
    banco().criaTabela(d);
    carrega("Filial.DB", {{1, "Matriz"}, {2, "Loja Centro"}});
    auto filiais = abre("Filial.DB");

    Tabela t(motor_, "Dados", "OrcaOfic.DB");
    // Fields added before abre: Dobro is filled by aoCalcular, and NomeFilial looks up this
    // table's Filial in the Codigo field of Filial.DB and shows its Nome.
    t.adicionaCampoCalculado({"Dobro", TipoCampo::Moeda, 0});
    t.adicionaCampoLookup({"NomeFilial", TipoCampo::Texto, 20}, "Filial", filiais.get(), "Codigo", "Nome");
    t.aoCalcular = [](ConjuntoDados& c) { c.defineValor("Dobro", c.valor("Total").comoReal() * 2); };
    t.abre();
    // E.g. (1, Orc, 1) has Total 100, giving Dobro 200, and Filial 1, giving the name of code 1.
    EXPECT_EQ(percorre(t, {"Codigo", "Dobro", "NomeFilial"}),
              (Lista{"1|200|Matriz", "2|100|Matriz", "3|150|Matriz", "1|0|Matriz", "2|20|Matriz", "7|40|Loja Centro"}));

    t.insere();
    EXPECT_TRUE(t.campo("NomeFilial").ehNulo());
    t.campo("Filial") = 2;
    t.campo("Total") = 4;
    EXPECT_EQ(t.campo("Dobro").comoReal(), 8.0) << "recalculated while editing";
    EXPECT_EQ(t.campo("NomeFilial").comoTexto(), "Loja Centro");
    // Filial 3 is not in Filial.DB, so the lookup turns blank.
    t.campo("Filial") = 3;
    EXPECT_TRUE(t.campo("NomeFilial").ehNulo());
    EXPECT_THROW(t.campo("Dobro") = 1, ErroBanco) << "only the calculation fills a calculated field";
    t.cancela();
    // Adding a calculated field once the cursor is open throws.
    EXPECT_THROW(t.adicionaCampoCalculado({"Outro", TipoCampo::Inteiro, 0}), ErroBanco);
}

// ---------------- filters ----------------

TEST_P(TabelaTeste, FiltroLigaEDesliga) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    t->defineFiltro("Filial = 1 and Tipo = 'Orc'");
    // A filter acts only when switched on.
    EXPECT_EQ(t->quantidadeRegistros(), 6) << "a filter acts only when switched on";
    t->defineFiltrado(true);
    EXPECT_EQ(percorre(*t, kChave), (Lista{"1|Orc|1", "1|Orc|2", "1|Orc|3"}));
    EXPECT_EQ(t->quantidadeRegistros(), 3);
    // With the filter on, buscaChave and localiza see only the rows it admits.
    EXPECT_FALSE(t->buscaChave({1, "Osv", 1}));
    EXPECT_FALSE(t->localiza("Cliente", {"Ana"}));

    for (const char* ruim : {"Filial = = 1", "Nada = 1", "Filial = 'x'", "Filial = 1 and", "(Filial = 1"}) {
        EXPECT_THROW(t->defineFiltro(ruim), ErroBanco) << ruim;
        EXPECT_EQ(t->textoFiltro(), "Filial = 1 and Tipo = 'Orc'");
        EXPECT_EQ(t->quantidadeRegistros(), 3) << "the previous filter stays: " << ruim;
    }

    t->defineFaixa({1, "Orc", 2}, {1, "Osv"});
    // Range (1, Orc, 2) to (1, Osv) under the Orc filter leaves (1, Orc, 2) and (1, Orc, 3).
    EXPECT_EQ(t->quantidadeRegistros(), 2) << "filter and range together";
    t->defineFiltro("Total >= 60");
    EXPECT_EQ(percorre(*t, kChave), (Lista{"1|Orc|3"}));
    t->cancelaFaixa();
    // Without the range, Total >= 60 matches (1, Orc, 1) at 100 and (1, Orc, 3) at 75.
    EXPECT_EQ(t->quantidadeRegistros(), 2);
    t->defineFiltrado(false);
    EXPECT_EQ(t->quantidadeRegistros(), 6);
}

TEST_P(TabelaTeste, FiltroComValoresHostis) {
    criaOrcamentos();
    const char* hostis[] = {"O'Brien", "x'; DROP TABLE orcaofic; --", "%", "100%", "a_b", "\"aspas\""};
    {
        std::vector<Linha> linhas;
        int codigo = 10;
        // Values shaped like SQL or LIKE patterns, stored as client names under codes 10 to 15.
        for (const char* h : hostis) linhas.push_back({3, "Orc", codigo++, h, N, 1.0});
        carrega("OrcaOfic.DB", linhas);
    }
    auto t = abre("OrcaOfic.DB");
    struct Caso {
        const char* filtro;
        Lista esperadas;
    };
    // '%*' is a prefix search for "%" and finds only that row, not "100%"; 'a?b' finds nothing, so
    // ? is no wildcard either.
    const std::vector<Caso> casos{
        {"Cliente = 'O''Brien'", {"3|Orc|10"}},
        {"Cliente = 'x''; DROP TABLE orcaofic; --'", {"3|Orc|11"}},
        {"Cliente = '%'", {"3|Orc|12"}},
        {"Cliente = '%*'", {"3|Orc|12"}},
        {"Cliente = '100%'", {"3|Orc|13"}},
        {"Cliente = 'a?b'", {}},
        {"Cliente = 'a_b'", {"3|Orc|14"}},
        {"Cliente = '\"aspas\"'", {"3|Orc|15"}},
        {"Cliente = \"O'Brien\"", {"3|Orc|10"}},
    };
    t->defineFiltrado(true);
    for (const auto& c : casos) {
        t->defineFiltro(c.filtro);
        EXPECT_EQ(percorre(*t, kChave), c.esperadas) << c.filtro;
    }
    t->defineFiltrado(false);
    // The table still exists and holds all twelve rows.
    EXPECT_TRUE(banco().existeTabela("OrcaOfic.DB"));
    EXPECT_EQ(t->quantidadeRegistros(), 12);
    EXPECT_TRUE(t->localiza("Cliente", {"%"}, {false, true}));
    EXPECT_EQ(atual(*t, kChave), "3|Orc|12") << "a partial key is a prefix, not a pattern";
    EXPECT_FALSE(t->localiza("Cliente", {"_"}, {false, true}));
}

// A post reaches only the row its edit started from. When that row was deleted or given another
// key while the edit held no lock on it (a cursor without locks, here), the post is an error,
// changed fields or not: the cursor stays in edit with what was typed, and no other row is written.
TEST_P(TabelaTeste, GravacaoDeLinhaQueSumiuEhErro) {
    criaOrcamentos();
    struct Caso {
        const char* nome;
        int codigo;
        bool alteraCampo;
        std::function<void(Tabela&)> someCom;
    } casos[] = {
        {"excluída", 1, true, [](Tabela& t) { t.exclui(); }},
        {"excluída, nada alterado", 2, false, [](Tabela& t) { t.exclui(); }},
        {"chave alterada", 3, true,
         [](Tabela& t) {
             t.edita();
             t.campo("Codigo") = 9;
             t.grava();
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        auto a = abre("OrcaOfic.DB");
        // Without locks, the second cursor can delete or rekey the row that a is editing.
        a->usaTravas(false);
        ASSERT_TRUE(a->buscaChave({1, "Orc", caso.codigo}));
        a->edita();
        if (caso.alteraCampo) a->campo("Cliente") = "digitado";
        {
            auto b = abre("OrcaOfic.DB");
            ASSERT_TRUE(b->buscaChave({1, "Orc", caso.codigo}));
            // b goes out of scope before a posts.
            caso.someCom(*b);
        }
        try {
            a->grava();
            ADD_FAILURE() << "a gravação de uma linha que sumiu voltou como se gravasse";
        } catch (const ErroBanco& e) {
            EXPECT_STREQ(e.what(), "OrcaOfic.DB: o registro foi excluído ou teve a chave alterada por outro usuário");
        }
        EXPECT_EQ(a->estado(), EstadoConjunto::Edicao);
        if (caso.alteraCampo) {
            EXPECT_EQ(a->campo("Cliente").comoTexto(), "digitado");
        }
        a->cancela();
        // No row received the typed client.
        EXPECT_FALSE(a->localiza("Cliente", {"digitado"})) << "a gravação alcançou outra linha";
    }
}

// A filter that parses but that the database cannot run (here an "or" of more terms than one
// statement may hold, on either database) is refused when set; left installed, every later move
// would fail.
TEST_P(TabelaTeste, FiltroQueOBancoNaoExecutaERecusadoEOAnteriorFica) {
    criaOrcamentos();
    std::string longo = "Codigo = 0";
    // Seventy thousand terms joined by or.
    for (int i = 1; i < 70000; ++i) longo += " or Codigo = " + std::to_string(i);
    // The message cuts the filter to its first 30 characters, "Codigo = 0 or Codigo = 1 or Co",
    // followed by "...".
    const std::string mensagem = "Filtro inválido: o banco de dados não conseguiu aplicar o filtro "
                                 "'Codigo = 0 or Codigo = 1 or Co...'";
    auto t = abre("OrcaOfic.DB");
    t->defineFiltro("Filial = 1 and Tipo = 'Orc'");
    t->defineFiltrado(true);
    try {
        t->defineFiltro(longo);
        ADD_FAILURE() << "filtro aceito";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(std::string(e.what()), mensagem);
    }
    EXPECT_EQ(t->textoFiltro(), "Filial = 1 and Tipo = 'Orc'");
    EXPECT_EQ(percorre(*t, kChave), (Lista{"1|Orc|1", "1|Orc|2", "1|Orc|3"}));

    // Set while switched off it only parses; switching it on is what the database refuses.
    t->defineFiltrado(false);
    t->defineFiltro(longo);
    try {
        t->defineFiltrado(true);
        ADD_FAILURE() << "filtro ligado";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(std::string(e.what()), mensagem);
    }
    EXPECT_FALSE(t->filtrado());
    EXPECT_EQ(percorre(*t, kChave), kTodos);
    EXPECT_TRUE(t->buscaChave({1, "Osv", 2}));
}

// ---------------- bookmarks and the ends of the table ----------------

TEST_P(TabelaTeste, Marcadores) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    ASSERT_TRUE(t->buscaChave({1, "Osv", 1}));
    auto m = t->marcador();
    t->primeiro();
    // The bookmark brings the cursor back to its row, and walking goes on from there.
    t->irParaMarcador(m);
    EXPECT_EQ(atual(*t, kChave), "1|Osv|1");
    t->proximo();
    EXPECT_EQ(atual(*t, kChave), "1|Osv|2");
    t->anterior();
    t->anterior();
    EXPECT_EQ(atual(*t, kChave), "1|Orc|3");

    t->defineFiltro("Tipo = 'Orc'");
    t->defineFiltrado(true);
    // A bookmark to a row the filter hides throws.
    EXPECT_THROW(t->irParaMarcador(m), ErroBanco) << "a row outside the filter";
}

TEST_P(TabelaTeste, FimEInicioDaTabela) {
    criaOrcamentos();
    auto t = abre("OrcaOfic.DB");
    t->primeiro();
    // primeiro sets bof, ultimo sets eof; both leave a row current.
    EXPECT_TRUE(t->bof());
    EXPECT_FALSE(t->eof());
    t->ultimo();
    EXPECT_TRUE(t->eof());
    EXPECT_FALSE(t->bof());
    t->anterior();
    EXPECT_FALSE(t->eof());
    t->proximo();
    t->proximo();
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(atual(*t, kChave), "2|Orc|7") << "past the end the last row stays current";

    t->defineFaixa({2}, {2});
    EXPECT_EQ(percorre(*t, kChave), (Lista{"2|Orc|7"}));
    EXPECT_EQ(percorreAoContrario(*t, kChave), (Lista{"2|Orc|7"}));

    // An empty range sets both eof and bof, walks yield nothing, moves change nothing, and asking
    // for a bookmark throws.
    t->defineFaixa({5}, {5});
    EXPECT_TRUE(t->vazio());
    EXPECT_TRUE(t->eof());
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(percorre(*t, kChave), Lista{});
    EXPECT_EQ(percorreAoContrario(*t, kChave), Lista{});
    t->proximo();
    t->anterior();
    EXPECT_TRUE(t->eof() && t->bof());
    EXPECT_THROW(t->marcador(), ErroBanco);
}

// ---------------- record locks inside one process ----------------

TEST_P(TabelaTeste, TravaDeRegistroEntreCursores) {
    criaOrcamentos();
    enum class Libera { Grava, Cancela, Fecha };
    for (auto libera : {Libera::Grava, Libera::Cancela, Libera::Fecha}) {
        auto a = abre("OrcaOfic.DB");
        auto b = abre("OrcaOfic.DB");
        ASSERT_TRUE(a->buscaChave({1, "Orc", 1}));
        ASSERT_TRUE(b->buscaChave({1, "Orc", 1}));
        const double antes = b->campo("Total").comoReal();
        a->edita();
        a->campo("Total") = antes + 1;

        // a's edit holds the row: b can neither edit nor delete it, but can edit the next row.
        EXPECT_THROW(b->edita(), ErroBanco);
        EXPECT_EQ(b->estado(), EstadoConjunto::Navegacao);
        EXPECT_THROW(b->exclui(), ErroBanco);
        b->proximo();
        b->edita();  // another row is free
        b->cancela();
        b->anterior();

        switch (libera) {
        case Libera::Grava: a->grava(); break;
        case Libera::Cancela: a->cancela(); break;
        case Libera::Fecha: a->fecha(); break;
        }
        // Releasing the lock does not refresh b; only taking the lock re-reads the row.
        EXPECT_EQ(b->campo("Total").comoReal(), antes) << "b still shows the row as it read it";
        ASSERT_NO_THROW(b->edita());
        EXPECT_EQ(b->campo("Total").comoReal(), libera == Libera::Grava ? antes + 1 : antes)
            << "taking the lock re-reads the row";
        // In the Fecha case a is closed, so there is nothing to check on it.
        if (a->ativo()) {
            EXPECT_THROW(a->edita(), ErroBanco) << "now b holds it";
        }
        b->cancela();
    }
}

// Inside a transaction a posted row stays locked until the transaction ends, even when its cursor
// is closed first: the other desktops still read the row as it was before the commit.
TEST_P(TabelaTeste, TravaDuraAteOFimDaTransacao) {
    criaOrcamentos();
    auto b = abre("OrcaOfic.DB");
    ASSERT_TRUE(b->buscaChave({1, "Orc", 1}));
    // The first pass commits a's change and its deletion of the next row; the second rolls both
    // back, so the table ends with 5 rows.
    for (bool confirma : {true, false}) {
        {
            motor::Transacao tr(banco());
            {
                auto a = abre("OrcaOfic.DB");
                ASSERT_TRUE(a->buscaChave({1, "Orc", 1}));
                a->edita();
                a->campo("Total") = 1;
                a->grava();
                EXPECT_THROW(b->edita(), ErroBanco) << "posted, not yet committed";
                a->proximo();
                a->exclui();
            }
            EXPECT_THROW(b->edita(), ErroBanco) << "the cursor is gone, the transaction is not";
            if (confirma) tr.confirma();
        }
        ASSERT_NO_THROW(b->edita()) << (confirma ? "the commit" : "the rollback") << " lets go of the row";
        b->cancela();
    }
    EXPECT_EQ(b->quantidadeRegistros(), 5);
}

// A long walk locks its table once: its rows take no lock of their own, other cursors are kept
// out of every row until the commit (or the rollback), and a cursor sharing its locks is not.
TEST_P(TabelaTeste, TravaDeTabelaDuraAteOFimDaTransacao) {
    criaOrcamentos();
    auto b = abre("OrcaOfic.DB");
    ASSERT_TRUE(b->buscaChave({1, "Orc", 1}));
    for (bool confirma : {true, false}) {
        {
            motor::Transacao tr(banco());
            auto a = abre("OrcaOfic.DB");
            auto parceira = abre("OrcaOfic.DB");
            parceira->compartilhaTravas(*a);
            // a takes the table lock inside the transaction and edits every row under it.
            a->travaTabela();
            for (a->primeiro(); !a->eof(); a->proximo()) {
                a->edita();
                a->campo("Total") = a->campo("Total").comoReal() + 1;
                a->grava();
            }
            EXPECT_THROW(b->edita(), ErroBanco) << "the table is held";
            ASSERT_TRUE(parceira->buscaChave({1, "Orc", 1}));
            ASSERT_NO_THROW(parceira->edita()) << "locks shared with the holder";
            parceira->cancela();
            if (confirma) tr.confirma();
        }
        ASSERT_NO_THROW(b->edita()) << (confirma ? "the commit" : "the rollback") << " lets go of the table";
        b->cancela();
    }

    // b's edit holds a row, so a table lock from c is refused.
    b->edita();  // a row held elsewhere refuses the table
    auto c = abre("OrcaOfic.DB");
    try {
        c->travaTabela();
        ADD_FAILURE() << "the table lock should be refused";
    } catch (const ErroBanco& e) {
        EXPECT_STREQ(e.what(), "OrcaOfic.DB: tabela em uso por outro usuário");
    }
    b->cancela();
    ASSERT_NO_THROW(c->travaTabela());
    // Outside a transaction, liberaTabela releases at once.
    c->liberaTabela();
    ASSERT_NO_THROW(b->edita()) << "outside a transaction liberaTabela lets go at once";
    b->cancela();
}

// Under a table lock a row read afterwards is current and is not read again on edit; a row read
// before the lock, or before a write by a cursor sharing the locks, is.
TEST_P(TabelaTeste, EdicaoSobTravaDeTabelaPartedoQueOsOutrosGravaram) {
    criaOrcamentos();
    // Changes Total through a separate cursor with its own edit and post.
    auto muda = [this](double total) {
        auto c = abre("OrcaOfic.DB");
        ASSERT_TRUE(c->buscaChave({1, "Orc", 1}));
        c->edita();
        c->campo("Total") = total;
        c->grava();
    };
    auto a = abre("OrcaOfic.DB");
    auto parceira = abre("OrcaOfic.DB");
    parceira->compartilhaTravas(*a);
    ASSERT_TRUE(a->buscaChave({1, "Orc", 1}));
    muda(71);  // after a read its row, before a takes the table
    a->travaTabela();
    a->edita();
    EXPECT_EQ(a->campo("Total").comoReal(), 71) << "read before the lock: read again";
    a->cancela();

    // Found again after the lock, the row is current, and edita reads it again only because a
    // sharing cursor wrote to it since.
    ASSERT_TRUE(a->buscaChave({1, "Orc", 1}));
    ASSERT_TRUE(parceira->buscaChave({1, "Orc", 1}));
    parceira->edita();
    parceira->campo("Total") = 72;
    parceira->grava();
    a->edita();
    EXPECT_EQ(a->campo("Total").comoReal(), 72) << "a cursor sharing the locks wrote since";
    a->campo("Total") = 73;
    a->grava();
    ASSERT_TRUE(a->buscaChave({1, "Orc", 1}));
    a->edita();
    EXPECT_EQ(a->campo("Total").comoReal(), 73);
    a->cancela();
    a->liberaTabela();
}

// A row posted under a table lock is not read back: what the cursor shows must be exactly what a
// fresh read gives, value and type, for every kind of field and every form a value is given in.
TEST_P(TabelaTeste, GravadoSobTravaDeTabelaIgualAoReLido) {
    DefinicaoTabela d;
    d.nome = "Tipos.DB";
    d.campos = {{"Codigo", TipoCampo::Inteiro, 0}, {"Texto", TipoCampo::Texto, 5},   {"Pequeno", TipoCampo::SmallInt, 0},
                {"Real", TipoCampo::Real, 0},     {"Moeda", TipoCampo::Moeda, 0},   {"Data", TipoCampo::Data, 0},
                {"Hora", TipoCampo::Hora, 0},     {"Momento", TipoCampo::DataHora, 0}, {"Logico", TipoCampo::Logico, 0},
                {"Memo", TipoCampo::Memo, 0},     {"Binario", TipoCampo::Binario, 0}};
    d.indices = {chavePrimaria({"Codigo"})};
    banco().criaTabela(d);
    carrega("Tipos.DB", {{1, "a", 1, 1.5, 2.5, "01/01/2024", N, N, 0, "m", N}});
    struct Caso {
        const char* campo;
        Valor valor;
    } casos[] = {
        {"Texto", Valor("abcdefgh")}, {"Texto", Valor(42LL)},     {"Texto", Valor("")},
        {"Pequeno", Valor("12")},     {"Pequeno", Valor(3.0)},    {"Real", Valor(7LL)},
        {"Real", Valor(" 2,5 ")},     {"Moeda", Valor(10LL)},     {"Data", Valor("05/02/2024")},
        {"Hora", Valor("10:20:30")},  {"Momento", Valor("05/02/2024 10:20:30")},
        {"Logico", Valor(1LL)},       {"Memo", Valor(123LL)},     {"Binario", Valor(motor::Binario{0, 1, 2})},
        {"Real", Valor()},
    };
    auto a = abre("Tipos.DB");
    a->travaTabela();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        ASSERT_TRUE(a->buscaChave({1}));
        a->edita();
        a->campo(c.campo) = c.valor;
        a->grava();
        // A fresh cursor without locks, so it can read while a holds the table.
        auto fresca = abre("Tipos.DB");
        fresca->usaTravas(false);
        ASSERT_TRUE(fresca->buscaChave({1}));
        for (const auto& f : d.campos) {
            EXPECT_EQ(a->valor(f.nome).tipo(), fresca->valor(f.nome).tipo()) << f.nome;
            EXPECT_EQ(a->valor(f.nome), fresca->valor(f.nome)) << f.nome;
        }
        // Both cursors must point to the same row.
        EXPECT_EQ(a->marcador(), fresca->marcador());
    }
    a->liberaTabela();
}

// An inserted row is not read back when the stored form is known: what the cursor shows, and what
// a hook after the post sees, must still be what another cursor reads. Only a numbered
// autoincrement, or a table whose declared types the engine did not choose, is read back.
TEST_P(TabelaTeste, IncluidoIgualAoReLido) {
    DefinicaoTabela d;
    d.nome = "Tipos.DB";
    d.campos = {{"Id", TipoCampo::AutoIncremento, 0}, {"Texto", TipoCampo::Texto, 5},   {"Pequeno", TipoCampo::SmallInt, 0},
                {"Real", TipoCampo::Real, 0},          {"Moeda", TipoCampo::Moeda, 0},   {"Data", TipoCampo::Data, 0},
                {"Hora", TipoCampo::Hora, 0},          {"Momento", TipoCampo::DataHora, 0}, {"Logico", TipoCampo::Logico, 0},
                {"Memo", TipoCampo::Memo, 0},          {"Binario", TipoCampo::Binario, 0}};
    d.indices = {chavePrimaria({"Id"})};
    banco().criaTabela(d);
    struct Caso {
        const char* tabela;
        std::vector<std::pair<const char*, Valor>> valores;
    };
    std::vector<Caso> casos = {
        {"Tipos.DB", {{"Texto", "abcdefgh"}, {"Pequeno", "12"}, {"Real", 7LL}, {"Moeda", " 2,5 "}, {"Data", "05/02/2024"},
                      {"Hora", "10:20:30"}, {"Momento", "05/02/2024 10:20:30"}, {"Logico", 1LL}, {"Memo", 123LL},
                      {"Binario", motor::Binario{0, 1, 2}}}},
        {"Tipos.DB", {{"Id", 10}, {"Texto", 42LL}, {"Pequeno", 3.0}}},
        {"Tipos.DB", {{"Texto", ""}}},  // numbered after 10
    };
    // Only the local database accepts this outside table.
    if (!noServidor()) {
        // Not the engine's declared types: NUMERIC keeps 5.0 as the whole number 5. (On the server
        // every table carries the engine's row identity, so only the engine creates them.)
        banco().conexao().executa("CREATE TABLE externa (Id INT PRIMARY KEY, Valor NUMERIC)");
        casos.push_back({"externa", {{"Id", 1}, {"Valor", 5.0}}});
    }
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela + std::string(" ") + c.valores.front().first);
        auto a = abre(c.tabela);
        std::vector<Valor> vistosNoGancho;
        // Records every field value the hook sees after each post.
        a->depoisGravar = [&](ConjuntoDados& t) {
            for (int i = 0; i < t.quantidadeCampos(); ++i) vistosNoGancho.push_back(t.valor(i));
        };
        a->insere();
        for (const auto& [campo, valor] : c.valores) a->campo(campo) = valor;
        a->grava();
        auto fresca = abre(c.tabela);
        fresca->usaTravas(false);
        // Reads the very row a posted.
        fresca->irParaMarcador(a->marcador());
        ASSERT_EQ(vistosNoGancho.size(), static_cast<size_t>(fresca->quantidadeCampos()));
        for (int i = 0; i < fresca->quantidadeCampos(); ++i) {
            const auto& nome = fresca->definicaoCampo(i).nome;
            EXPECT_EQ(a->valor(i).tipo(), fresca->valor(i).tipo()) << nome;
            EXPECT_EQ(a->valor(i), fresca->valor(i)) << nome;
            EXPECT_EQ(vistosNoGancho[static_cast<size_t>(i)].tipo(), fresca->valor(i).tipo()) << nome;
            EXPECT_EQ(vistosNoGancho[static_cast<size_t>(i)], fresca->valor(i)) << nome;
        }
    }
    auto t = abre("Tipos.DB");
    // "abcdefgh" is cut to 5 characters, 42 is stored as the text "42", the empty text as blank;
    // the ids are 1, 10 and the 11 numbered after 10.
    EXPECT_EQ(percorre(*t, {"Id", "Texto"}), (Lista{"1|abcde", "10|42", "11|-"}));
}

// An insert that stores nothing (here a trigger drops it) is an error, and the cursor stays in
// insert mode with what was typed, as after a key violation.
TEST_P(TabelaTeste, InclusaoQueNaoGravaEhErro) {
    criaOrcamentos();
    // On each database a trigger silently drops inserts whose client is "ignorado".
    if (noServidor()) {
        banco().conexao().executa("CREATE FUNCTION ignora() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                  "IF NEW.cliente = 'ignorado' THEN RETURN NULL; END IF; RETURN NEW; END $$");
        banco().conexao().executa("CREATE TRIGGER ignora BEFORE INSERT ON orcaofic FOR EACH ROW EXECUTE FUNCTION ignora()");
    } else {
        banco().conexao().executa("CREATE TRIGGER ignora BEFORE INSERT ON orcaofic WHEN NEW.Cliente = 'ignorado' "
                                  "BEGIN SELECT RAISE(IGNORE); END");
    }
    auto t = abre("OrcaOfic.DB");
    for (const char* cliente : {"ignorado", "João"}) {
        SCOPED_TRACE(cliente);
        t->insere();
        t->campo("Filial") = 1;
        t->campo("Tipo") = "Orc";
        // "João" takes code 1, a key that already exists, so both posts fail: one dropped by the
        // trigger, one a key violation.
        t->campo("Codigo") = std::string(cliente) == "João" ? 1 : 9;
        t->campo("Cliente") = cliente;
        EXPECT_THROW(t->grava(), ErroBanco);
        EXPECT_EQ(t->estado(), EstadoConjunto::Insercao);
        EXPECT_EQ(t->campo("Cliente").comoTexto(), cliente);
        t->cancela();
    }
    // Neither insert stored a row.
    EXPECT_EQ(t->quantidadeRegistros(), 6);
}

}  // namespace

namespace {

// A form may declare a detail before its master; the detail must outlive it safely.
TEST(MestreDetalheVida, DetalheSobreviveAoMestreDestruido) {
    PastaTemporaria pasta;
    motor::Motor m;
    // Here the database is opened by the folder path itself.
    auto& banco = m.banco(pasta.path());
    banco.criaTabela({"Mestre", {{"Codigo", motor::TipoCampo::Inteiro, 0}}, {{"", {"Codigo"}, true, true, false}}});
    banco.criaTabela({"Detalhe",
                      {{"Codigo", motor::TipoCampo::Inteiro, 0}, {"Item", motor::TipoCampo::Inteiro, 0}},
                      {{"", {"Codigo", "Item"}, true, true, false}}});
    motor::Tabela detalhe(m, pasta.path(), "Detalhe");
    {
        motor::Tabela mestre(m, pasta.path(), "Mestre");
        mestre.abre();
        mestre.insere();
        mestre.campo("Codigo") = 1;
        mestre.grava();
        detalhe.defineMestre(&mestre, "Codigo");
        detalhe.abre();
        detalhe.insere();
        EXPECT_EQ(detalhe.campo("Codigo").comoInteiro(), 1);
        detalhe.campo("Item") = 1;
        detalhe.grava();
        EXPECT_EQ(detalhe.quantidadeRegistros(), 1);
    }
    // After the master is destroyed, refreshing shows no rows, and a new row copies no key.
    detalhe.atualiza();
    EXPECT_EQ(detalhe.quantidadeRegistros(), 0);  // no master, no rows
    detalhe.insere();                               // and no key copied from a dead master
    EXPECT_TRUE(detalhe.campo("Codigo").ehNulo());
    detalhe.cancela();
}

// Both fixtures run once per database in kDoisBancos.
INSTANTIATE_TEST_SUITE_P(Bancos, TabelaTeste, kDoisBancos, nomeDoBanco);
INSTANTIATE_TEST_SUITE_P(Bancos, TabelaGrandeTeste, kDoisBancos, nomeDoBanco);

}  // namespace
