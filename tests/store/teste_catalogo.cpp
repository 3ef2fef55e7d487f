// The catalogue as a whole: names are unique, every folder kind can be created from it, and a
// folder made by an older version is upgraded without losing data.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

#include "engine/motor.h"
#include "engine/tabela.h"
#include "store/catalogo.h"
#include "store/construcao.h"
#include "tests/banco_de_teste.h"
#include "tests/engine/pasta_temporaria.h"

using namespace motor;
namespace fs = std::filesystem;

namespace {


// Checks the catalogue as a whole, as returned by catalogo::tabelas(). It checks that no name
// repeats within a folder kind and that every index field exists. It checks that each folder kind
// can be built in a fresh temporary folder and reopened table by table. It checks that a table
// holding only its key fields gains the rest without losing its row. Each folder case builds its
// own Motor, binds it to a PastaTemporaria through usaServidorDoTeste, and only then asks for the
// banco. catalogo::atualizaPasta creates or upgrades a folder and reports how many tables, fields
// and indexes it had to add.
TEST(Catalogo, NomesUnicosPorPastaECamposDeIndiceExistentes) {
    // Keyed by folder kind and stored name, so the same name may appear in two folder kinds, but a
    // repeat inside one folder makes insert return false.
    std::set<std::pair<int, std::string>> vistos;
    for (const auto& t : catalogo::tabelas()) {
        // Comparing nomeArmazenado values rather than raw names means two entries that store under
        // the same name count as a repeat.
        EXPECT_TRUE(vistos.insert({static_cast<int>(t.pasta), nomeArmazenado(t.definicao.nome)}).second)
            << "repetida na mesma pasta: " << t.definicao.nome;
        // Every field an index names must resolve through campo(), or a folder built from this
        // definition would index a column it does not have.
        for (const auto& i : t.definicao.indices)
            for (const auto& c : i.campos) EXPECT_NE(t.definicao.campo(c), nullptr) << t.definicao.nome << "." << c;
    }
}

TEST(Catalogo, CadaPastaNovaAbreComTodasAsTabelas) {
    for (auto pasta : {catalogo::Pasta::Empresa, catalogo::Pasta::Instalacao, catalogo::Pasta::Login}) {
        PastaTemporaria p;
        Motor m;
        usaServidorDoTeste(m, p);
        auto& banco = m.banco(p.path());
        // Builds the folder from nothing; the loop then opens only the tables the catalogue
        // assigns to this folder kind.
        catalogo::atualizaPasta(banco, pasta);
        for (const auto& t : catalogo::tabelas()) {
            if (t.pasta != pasta) continue;
            Tabela tabela(m, p.path(), t.definicao.nome);
            ASSERT_NO_THROW(tabela.abre()) << t.definicao.nome;
            // The field count read back from the opened table must equal the definition's,
            // catching any field dropped while creating.
            EXPECT_EQ(tabela.quantidadeCampos(), static_cast<int>(t.definicao.campos.size())) << t.definicao.nome;
        }
        auto segunda = catalogo::atualizaPasta(banco, pasta);  // nothing left to do
        EXPECT_EQ(segunda.tabelasCriadas + segunda.camposAdicionados + segunda.indicesCriados, 0);
    }
}

TEST(Catalogo, PastaAntigaGanhaOQueFaltaSemPerderDados) {
    const auto& atual = catalogo::tabelas();
    // Picks the first Empresa table that has a primary key and more than two fields, so there are
    // fields outside the key for the upgrade to add.
    auto it = std::find_if(atual.begin(), atual.end(), [](const auto& t) {
        return t.pasta == catalogo::Pasta::Empresa && t.definicao.campos.size() > 2 && t.definicao.chavePrimaria();
    });
    if (it == atual.end()) GTEST_SKIP() << "catálogo ainda vazio";
    // An older version of the table: only its key fields, no secondary indexes, one row.
    DefinicaoTabela antiga;
    antiga.nome = it->definicao.nome;
    // Key fields are copied from the current definition, so their types and widths already match
    // and the upgrade has nothing to change on them.
    for (const auto& c : it->definicao.chavePrimaria()->campos) antiga.campos.push_back(*it->definicao.campo(c));
    antiga.indices.push_back(*it->definicao.chavePrimaria());
    PastaTemporaria p;
    Motor m;
    usaServidorDoTeste(m, p);
    auto& banco = m.banco(p.path());
    banco.criaTabela(antiga);
    {
        Tabela t(m, p.path(), antiga.nome);
        t.abre();
        t.insere();
        for (const auto& c : antiga.campos)
            t.campo(c.nome) = c.tipo == TipoCampo::Texto ? Valor("1") : (c.tipo == TipoCampo::Data ? Valor("01/01/2024") : Valor(1));
        t.grava();
    }
    auto r = catalogo::atualizaPasta(banco, catalogo::Pasta::Empresa);
    // Expected additions are the current field count minus the key fields kept; for example, a
    // 10-field table keyed on 2 fields must report 8.
    EXPECT_EQ(r.camposAdicionados, static_cast<int>(it->definicao.campos.size() - antiga.campos.size()));
    Tabela t(m, p.path(), antiga.nome);
    t.abre();
    EXPECT_EQ(t.quantidadeRegistros(), 1);
    EXPECT_EQ(t.quantidadeCampos(), static_cast<int>(it->definicao.campos.size()));
    // Key values written before the upgrade must still be present after it.
    for (const auto& c : antiga.campos) EXPECT_FALSE(t.campo(c.nome).ehNulo()) << c.nome;
}

}  // namespace
