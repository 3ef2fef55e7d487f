// Company parameters read through the session's cache, and this program's configuration row.

#include <gtest/gtest.h>

#include <string>

#include "engine/tabela.h"
#include "session/parametros.h"
#include "tests/session/instalacao_teste.h"

using namespace motor;

namespace {

// Checks ParametroBooleano, ParametroNumerico and ParametroTexto, which answer from a cache on the
// session that is loaded from ParametrosEmpresa on first use, for the branch of that first call.
// The same cache answers every branch until LiberaParametros sets it back to null. A branch text
// that is not a number shows an error and caches nothing. kTodasFiliaisParametros loads every
// branch. define inserts or updates the row keyed by branch and name, writing one value field.
// NaoGeraMovEstoque is read from the first row of QuovantaCfg.db, whatever its branch.
class Parametros : public testing::Test {
protected:
    InstalacaoTeste inst;
    Sessao& s = inst.sessao;
    void TearDown() override { EXPECT_TRUE(inst.interacao.concluido()) << inst.interacao.resumo(); }

    // The installation gives both branches every parameter with its default value.
    void define(int filial, const std::string& nome, const char* campo, const Valor& valor) {
        Tabela t(inst.motor, Sessao::kAlias, "ParametrosEmpresa");
        t.abre();
        // The key is branch then name; a new row also needs both key fields set.
        if (t.buscaChave({filial, nome})) {
            t.edita();
        } else {
            t.insere();
            t.campo("Filial") = filial;
            t.campo("NomeParametro") = nome;
        }
        t.campo(campo) = valor;
        t.grava();
    }
};

TEST_F(Parametros, ValoresDaFilialEPadraoQuandoFalta) {
    define(1, "PermiteExcluirProdutos", "ValorBoolean", true);
    define(1, "CodSetorItemOs", "ValorNumerico", 7.0);
    define(1, "DirImpTmp", "ValorStr", "/mnt/remoto/");
    EXPECT_TRUE(ParametroBooleano(s, "Tarsel", "1", "PermiteExcluirProdutos"));
    EXPECT_EQ(ParametroNumerico(s, "Tarsel", "1", "CodSetorItemOs"), 7);
    EXPECT_EQ(ParametroTexto(s, "Tarsel", "1", "DirImpTmp"), "/mnt/remoto/");
    // A parameter present with its default value reads false.
    EXPECT_FALSE(ParametroBooleano(s, "Tarsel", "1", "PermiteInatvProdSaldo"));

    // Absent names, including one that differs only in case.
    EXPECT_FALSE(ParametroBooleano(s, "Tarsel", "1", "NaoExiste"));
    // Names are matched with their case, so the lowercase form counts as absent.
    EXPECT_FALSE(ParametroBooleano(s, "Tarsel", "1", "permiteexcluirprodutos"));
    // Absent names read as false, 0 or an empty string, depending on the reader.
    EXPECT_EQ(ParametroNumerico(s, "Tarsel", "1", "NaoExiste"), 0);
    EXPECT_EQ(ParametroTexto(s, "Tarsel", "1", "NaoExiste"), "");
}

TEST_F(Parametros, CacheDaFilial1RespondeAFilial2AteLiberar) {
    define(1, "CodSetorItemOs", "ValorNumerico", 1.0);
    define(2, "CodSetorItemOs", "ValorNumerico", 2.0);
    EXPECT_EQ(ParametroNumerico(s, "Tarsel", "1", "CodSetorItemOs"), 1);
    // Branch 2 gets branch 1's value, 1, because the cache loaded for branch 1 answers every
    // branch.
    EXPECT_EQ(ParametroNumerico(s, "Tarsel", "2", "CodSetorItemOs"), 1);
    define(1, "CodSetorItemOs", "ValorNumerico", 10.0);
    EXPECT_EQ(ParametroNumerico(s, "Tarsel", "1", "CodSetorItemOs"), 1);  // the table is read once

    LiberaParametros(s);
    EXPECT_EQ(s.cacheParametros, nullptr);
    // Reloaded for branch 2, the cache then answers branch 1 with 2 as well.
    EXPECT_EQ(ParametroNumerico(s, "Tarsel", "2", "CodSetorItemOs"), 2);
    EXPECT_EQ(ParametroNumerico(s, "Tarsel", "1", "CodSetorItemOs"), 2);
}

TEST_F(Parametros, ZeroCarregaTodasAsFiliais) {
    define(2, "SoNaFilial2", "ValorStr", "dois");
    // Loaded for branch 1 only, a name that exists just on branch 2 reads as absent.
    EXPECT_EQ(ParametroTexto(s, "Tarsel", "1", "SoNaFilial2"), "");
    LiberaParametros(s);
    EXPECT_EQ(ParametroTexto(s, "Tarsel", kTodasFiliaisParametros, "SoNaFilial2"), "dois");
}

TEST_F(Parametros, FilialQueNaoEhNumeroFalhaSemGuardarCache) {
    define(1, "PermiteExcluirProdutos", "ValorBoolean", true);
    // Texts that are not plain numbers, the empty one included: each shows the error quoting the
    // text and returns false.
    for (const std::string filial : {"1 or 1=1", "1; DELETE FROM ParametrosEmpresa", "abc", ""}) {
        SCOPED_TRACE(filial);
        inst.interacao.esperaMensagem(
            "Erro na abertura da sessão de parametros : '" + filial + "' não é um número de filial",
            TipoMensagem::Erro);
        EXPECT_FALSE(ParametroBooleano(s, "Tarsel", filial, "PermiteExcluirProdutos"));
        EXPECT_EQ(s.cacheParametros, nullptr);
    }
    // Nothing was kept by the failures, so this call loads anew and finds the true value.
    EXPECT_TRUE(ParametroBooleano(s, "Tarsel", "1", "PermiteExcluirProdutos"));
}

TEST_F(Parametros, NaoGeraMovEstoqueLeAPrimeiraLinhaSejaQualForAFilial) {
    EXPECT_FALSE(NaoGeraMovEstoque(s));  // the installation's row

    Tabela t(inst.motor, Sessao::kAlias, "QuovantaCfg.db");
    t.abre();
    while (!t.vazio()) t.exclui();
    // With no row the answer is false.
    EXPECT_FALSE(NaoGeraMovEstoque(s));

    // Branch 4's row with false is written first, then branch 2's with true.
    for (auto [filial, valor] : {std::pair{4, false}, {2, true}}) {
        t.insere();
        t.campo("Filial") = filial;
        t.campo("NaoGeraMovEstoque") = valor;
        t.grava();
    }
    EXPECT_TRUE(NaoGeraMovEstoque(s));  // branch 2's row comes first, though the session is on branch 1
}

}  // namespace
