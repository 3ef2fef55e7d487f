// The steps every register shares: numbering, altering and deleting the list line's row, undoing
// an inclusion that was saved at once, and positioning a list from a search box.

#include <gtest/gtest.h>

#include "engine/consulta.h"
#include "registers/cadastro_marcas.h"
#include "registers/cadastro_modelos.h"
#include "registers/cadastro_servicos.h"
#include "registers/operacoes_cadastro.h"
#include "tests/registers/dados_cadastro.h"

using namespace cadastro_teste;
using motor::Valor;

namespace {

// Brands 3 and 7 are written before the brand table opens. The model and service tables start
// empty.
struct OperacoesCadastro : CadastroTeste {
    motor::Tabela marcas{inst.motor, Sessao::kAlias, "MarcVeic.db"};

    void SetUp() override {
        gravaLinha(inst.motor, "MarcVeic.db", {{"Codigo", 3}, {"Descricao", "Fiat"}});
        gravaLinha(inst.motor, "MarcVeic.db", {{"Codigo", 7}, {"Descricao", "Volkswagen"}});
        marcas.abre();
    }
};

// The highest brand code 7 gives 8. The empty model and service tables give 1, and a single
// service with code 41 gives 42.
TEST_F(OperacoesCadastro, ProximoCodigoEOMaiorMaisUmOuUmNaTabelaVazia) {
    EXPECT_EQ(ProximoCodigo(inst.motor, Sessao::kAlias, kSqlUltimaMarca), 8);
    EXPECT_EQ(ProximoCodigo(inst.motor, Sessao::kAlias, kSqlUltimoModelo), 1);
    EXPECT_EQ(ProximoCodigo(inst.motor, Sessao::kAlias, kSqlUltimoServico), 1);
    gravaLinha(inst.motor, "SERVICO.DB", {{"Cod_Serv", 41}, {"DESC_SERV", "Alinhamento"}});
    EXPECT_EQ(ProximoCodigo(inst.motor, Sessao::kAlias, kSqlUltimoServico), 42);
}

// Key 7 is found and the table enters edit mode on it. Missing key 5 shows the locate error with
// the default type Erro, and a null key shows it with the type passed in. Failed lookups leave the
// table in browse mode.
TEST_F(OperacoesCadastro, AlterarAchaALinhaPelaChaveOuAvisa) {
    EXPECT_TRUE(AlteraPelaChave(inst.sessao, marcas, {7}));
    EXPECT_EQ(marcas.estado(), motor::EstadoConjunto::Edicao);
    EXPECT_EQ(marcas.valor("Descricao").comoTexto(), "Volkswagen");
    marcas.cancela();

    roteiro.esperaMensagem("Erro ao localizar registro para edição...", TipoMensagem::Erro);
    EXPECT_FALSE(AlteraPelaChave(inst.sessao, marcas, {5}));
    roteiro.esperaMensagem("Erro ao localizar registro para edição...", TipoMensagem::Confirmacao);
    EXPECT_FALSE(AlteraPelaChave(inst.sessao, marcas, {Valor()}, TipoMensagem::Confirmacao));
    EXPECT_EQ(marcas.estado(), motor::EstadoConjunto::Navegacao);
}

// A second handle holds row 3 in edit mode, so AlteraPelaChave asks the "Registro bloqueado"
// question. Cancelar gives up and returns false, and outro.cancela then releases the row.
TEST_F(OperacoesCadastro, AlterarDesisteQuandoOutroUsuarioPrendeALinha) {
    motor::Tabela outro(inst.motor, Sessao::kAlias, "MarcVeic.db");
    outro.abre();
    ASSERT_TRUE(outro.buscaChave({3}));
    outro.edita();
    roteiro.esperaPergunta("Existe outro usuário alterando este registro", Resposta::Cancelar,
                           {.titulo = "Registro bloqueado"});
    EXPECT_FALSE(AlteraPelaChave(inst.sessao, marcas, {3}));
    outro.cancela();
}

// The question text comes from kConfirmaExclusao. No keeps both rows, while Yes removes code 3 and
// leaves one.
TEST_F(OperacoesCadastro, ExcluirPerguntaAntesEApagaALinhaDaChave) {
    roteiro.esperaPergunta("Confirma exclusão do registro?", Resposta::Nao, {.botoes = Botoes::SimNao});
    EXPECT_FALSE(ExcluiPelaChave(inst.sessao, marcas, {3}, kConfirmaExclusao));
    EXPECT_EQ(contaLinhas(inst.motor, "MarcVeic.db"), 2);

    roteiro.esperaPergunta("Confirma exclusão do registro?", Resposta::Sim);
    EXPECT_TRUE(ExcluiPelaChave(inst.sessao, marcas, {3}, kConfirmaExclusao));
    EXPECT_EQ(leLinha(inst.motor, "MarcVeic.db", {3}, {"Descricao"}), Campos{});
    EXPECT_EQ(contaLinhas(inst.motor, "MarcVeic.db"), 1);
}

// Brand 9 is included and saved, then edited again. DesfazInclusao drops the typed change and also
// deletes the saved row, bringing the count back to two.
TEST_F(OperacoesCadastro, DesfazerUmaInclusaoJaGravadaNaoDeixaALinha) {
    IncluiComCodigo(marcas, "Codigo", 9);
    marcas.campo("Descricao") = "Ford";
    marcas.grava();
    marcas.edita();
    marcas.campo("Descricao") = "Ford Motor";
    DesfazInclusao(marcas);
    EXPECT_EQ(leLinha(inst.motor, "MarcVeic.db", {9}, {"Descricao"}), Campos{});
    EXPECT_EQ(contaLinhas(inst.motor, "MarcVeic.db"), 2);
}

// Ordered by description, the list is Fiat then Volkswagen. A search that finds moves the cursor,
// and one that fails leaves it where it was, so the misses after "3" and after "FI" stay on Fiat.
// Code search is exact, so "70" and "7a" fail. Text search is a case-insensitive prefix match, so
// "iat" fails, and empty text finds nothing.
TEST_F(OperacoesCadastro, PesquisaPorCodigoExatoEPorTextoSemDiferencaDeMaiusculas) {
    motor::Consulta lista(inst.motor, Sessao::kAlias, SqlListaMarcas(OrdemPesquisa::Descricao));
    lista.abre();
    struct Caso {
        const char* campo;
        TipoPesquisa tipo;
        const char* digitado;
        bool acha;
        const char* descricao;  // where the list stands afterwards
    };
    const Caso casos[] = {
        {"Codigo", TipoPesquisa::Codigo, "7", true, "Volkswagen"},
        {"Codigo", TipoPesquisa::Codigo, "3", true, "Fiat"},
        {"Codigo", TipoPesquisa::Codigo, "70", false, "Fiat"},
        {"Codigo", TipoPesquisa::Codigo, "7a", false, "Fiat"},
        {"Descricao", TipoPesquisa::Texto, "volks", true, "Volkswagen"},
        {"Descricao", TipoPesquisa::Texto, "FI", true, "Fiat"},
        {"Descricao", TipoPesquisa::Texto, "iat", false, "Fiat"},
        {"Descricao", TipoPesquisa::Texto, "", false, "Fiat"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(LocalizaNaLista(lista, c.campo, c.tipo, c.digitado), c.acha) << c.digitado;
        EXPECT_EQ(lista.valor("Descricao").comoTexto(), c.descricao) << c.digitado;
    }
}

TEST_F(OperacoesCadastro, ListasDeMarcasModelosEServicosNaOrdemEscolhida) {
    gravaLinha(inst.motor, "ModeVeic.db", {{"Codigo", 1}, {"Descricao", "Uno"}, {"Cod_Marca", 3}});
    gravaLinha(inst.motor, "ModeVeic.db", {{"Codigo", 2}, {"Descricao", "Gol"}, {"Cod_Marca", 7}});
    gravaLinha(inst.motor, "ModeVeic.db", {{"Codigo", 3}, {"Descricao", "Astra"}, {"Cod_Marca", 99}});
    gravaLinha(inst.motor, "SERVICO.DB", {{"Cod_Serv", 2}, {"DESC_SERV", "Balanceamento"}});
    gravaLinha(inst.motor, "SERVICO.DB", {{"Cod_Serv", 5}, {"DESC_SERV", "Alinhamento"}});
    // Collects one column of a query, in the query's order.
    auto coluna = [&](const std::string& sql, const char* campo) {
        motor::Consulta q(inst.motor, Sessao::kAlias, sql);
        q.abre();
        std::vector<std::string> r;
        for (q.primeiro(); !q.eof(); q.proximo()) r.push_back(q.valor(campo).comoTexto());
        return r;
    };
    using L = std::vector<std::string>;
    EXPECT_EQ(coluna(SqlListaMarcas(OrdemPesquisa::Codigo), "Descricao"), (L{"Fiat", "Volkswagen"}));
    EXPECT_EQ(coluna(SqlListaMarcas(OrdemPesquisa::Descricao), "Codigo"), (L{"3", "7"}));
    // A model whose brand is missing is not listed.
    EXPECT_EQ(coluna(SqlListaModelos(OrdemModelos::Modelo), "Descricao"), (L{"Gol", "Uno"}));
    // Ordering models by brand exposes the brand name as MARCA, which is also the search field for
    // that order.
    EXPECT_EQ(coluna(SqlListaModelos(OrdemModelos::Marca), "MARCA"), (L{"Fiat", "Volkswagen"}));
    EXPECT_EQ(CampoPesquisaModelos(OrdemModelos::Marca), "MARCA");
    EXPECT_EQ(CampoPesquisaModelos(OrdemModelos::Modelo), "Descricao");
    // Ordered by code, Balanceamento (2) comes before Alinhamento (5); ordered by description, the
    // order is reversed.
    EXPECT_EQ(coluna(SqlListaServicos(OrdemPesquisa::Codigo), "DESC_SERV"), (L{"Balanceamento", "Alinhamento"}));
    EXPECT_EQ(coluna(SqlListaServicos(OrdemPesquisa::Descricao), "Cod_Serv"), (L{"5", "2"}));
}

// RecusaModelo returns the message and field while no brand is set, and nothing once Cod_Marca is
// set. GravaSeAceito shows the refusal as an error, returns the field to focus and keeps the
// insert state. Once a brand is set, it saves.
TEST_F(OperacoesCadastro, ModeloSemMarcaERecusado) {
    motor::Tabela modelos(inst.motor, Sessao::kAlias, "ModeVeic.db");
    modelos.abre();
    IncluiComCodigo(modelos, "Codigo", 1);
    const auto recusa = RecusaModelo(modelos);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->mensagem, "Não selecionou marca...");
    EXPECT_EQ(recusa->campo, "Cod_Marca");

    roteiro.esperaMensagem("Não selecionou marca...", TipoMensagem::Erro);
    const auto resultado = GravaSeAceito(inst.sessao, modelos, RecusaModelo(modelos));
    EXPECT_FALSE(resultado.gravado);
    EXPECT_EQ(resultado.campoFoco, "Cod_Marca");
    EXPECT_EQ(modelos.estado(), motor::EstadoConjunto::Insercao) << "the record stays in edit mode";

    modelos.campo("Cod_Marca") = 3;
    EXPECT_FALSE(RecusaModelo(modelos));
    EXPECT_TRUE(GravaSeAceito(inst.sessao, modelos, RecusaModelo(modelos)).gravado);
    EXPECT_EQ(contaLinhas(inst.motor, "ModeVeic.db"), 1);
}

}  // namespace
