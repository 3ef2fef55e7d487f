// The search and multi-selection dialog's state and steps, without widgets: the query chosen per
// table, the searches and their rows, picking with its limits, pre-picking from the receiving
// edit and the text written back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "engine/texto.h"
#include "session/selecao_multipla.h"
#include "tests/session/instalacao_teste.h"

using namespace motor;

namespace {

// The caller's minimal client query. Its aliases Codigo and Descricao are the names the list is
// read by, and DesenhaSelecao swaps this text for a wider query with more columns, so tests
// compare against s.SqlSel rather than against this text.
const char* const kSelClientes = " SELECT Cod_Clifor as Codigo, Nome as Descricao FROM \"Clifor.DB\" Clifor ";
// The caller's minimal product query, which DesenhaSelecao likewise replaces with the wider
// Estproma query and its extra columns.
const char* const kSelProdutos = " SELECT Cod_Reduz as Codigo, Nome1 as Descricao FROM \"Estproma.DB\" Estproma ";

// One row for CLIFOR.DB. filial decides visibility: the fixture's caller filter keeps only filial
// 1, so 13 of the 14 rows list and code 30 appears only when that filter is removed.
struct Cliente {
    int filial;
    int codigo;
    const char* nome;
    const char* cidade;
    int numero;
};

// Names that hold the characters a search must take literally, beside plain ones.
const std::vector<Cliente> kClientes{
    {1, 10, "José da Silva", "Porto Alegre", 100},
    {1, 11, "Silva Peças Ltda", "Canoas", 25},
    {1, 12, "Maria Silveira", "Porto Alegre", 100},
    {1, 13, "Auto Elétrica Silva", "Gravataí", 7},
    {1, 14, "O'Brien Motores", "Canoas", 8},
    {1, 15, "100% Peças", "Esteio", 9},
    {1, 16, "100 Peças", "Esteio", 10},
    {1, 17, "A_B Comércio", "Canoas", 11},
    {1, 18, "AXB Comércio", "Canoas", 12},
    {1, 19, "x' OR '1'='1", "Canoas", 13},
    {1, 20, "\"; DROP TABLE Clifor; --", "Canoas", 14},
    {1, 21, "João Gonçalves", "São Leopoldo", 15},
    {1, 22, "Barra \\ Invertida", "Canoas", 16},
    {2, 30, "Silva da Filial Dois", "Canoas", 17},
};

// Each test gets its own installation and its own receiving edit. SetUp fills CLIFOR.DB before the
// test body runs, and TearDown checks the interaction record afterwards.
class SelecaoMultiplaTeste : public testing::Test {
protected:
    // Gives the tests the engine, the session, the company and the interaction record that holds
    // the messages a test expects to be shown.
    InstalacaoTeste inst;
    // Text of the receiving edit. clientes() points editRecebe here, so pre-picking reads it when
    // the dialog opens and Confirma overwrites it.
    std::string edit;

    // Inserts every kClientes row with one insere/grava pair, always with Sistema "0", so every
    // test starts from the same 14 rows.
    void SetUp() override {
        Tabela t(inst.motor, Sessao::kAlias, "CLIFOR.DB");
        t.abre();
        for (const auto& c : kClientes) {
            t.insere();
            t.campo("Filial") = c.filial;
            t.campo("Cod_Clifor") = c.codigo;
            t.campo("Sistema") = "0";
            t.campo("NOME") = c.nome;
            t.campo("CIDADE") = c.cidade;
            t.campo("NUMERO") = c.numero;
            t.grava();
        }
    }
    // Tests queue each expected message with esperaMensagem before the call that shows it. The
    // test fails unless the record reports itself concluded, and the summary is printed to explain
    // why.
    void TearDown() override { EXPECT_TRUE(inst.interacao.concluido()) << inst.interacao.resumo(); }

    // Builds the dialog arguments for branch 1's clients. The default maximo of 999 keeps the
    // limit out of the way. Nome and Cod_Clifor are the real columns behind the aliases, and
    // searches build on them, for example UPPER(Nome) like … and Cod_Clifor = ….
    ArgumentosSelecao clientes(int maximo = 999) {
        ArgumentosSelecao a;
        a.sqlSel = kSelClientes;
        a.sqlWhere = " Where filial=1";
        a.maximo = maximo;
        a.editRecebe = &edit;
        a.nomeFieldDescricao = "Nome";
        a.nomeFieldCodigo = "Cod_Clifor";
        return a;
    }

    // The codes the list shows, in its order.
    static std::vector<std::string> listados(SelecaoMultipla& s) {
        // An inactive list yields an empty vector, so a test on a query that never opened compares
        // equal to an empty result.
        std::vector<std::string> r;
        if (!s.QLista.ativo()) return r;
        // This walk moves the list's cursor and leaves it at eof. Tests that then need a current
        // row call vaiParaCodigo first.
        for (s.QLista.primeiro(); !s.QLista.eof(); s.QLista.proximo()) r.push_back(s.QLista.campo("Codigo").comoTexto());
        return r;
    }
    static std::vector<std::string> ordenados(std::vector<std::string> v) {
        // Sorts as text, so "9" would come after "10". It is only used where the search has no
        // fixed order.
        std::sort(v.begin(), v.end());
        return v;
    }
    static std::vector<std::string> codigosSelecionados(SelecaoMultipla& s) {
        std::vector<std::string> r;
        // Keeps the order in which Selecionados returns the pairs, which is the picking order, so
        // expected vectors are written in that order.
        for (const auto& [codigo, descricao] : s.Selecionados()) r.push_back(codigo);
        return r;
    }
    // Branch 1's clients whose upper-case name holds the text, as the oracle of a search.
    static std::vector<std::string> nomesContendo(const std::string& texto, bool iniciando = false) {
        std::vector<std::string> r;
        const auto procurado = maiusculas(texto);
        for (const auto& c : kClientes) {
            const auto nome = maiusculas(c.nome);
            const auto pos = nome.find(procurado);
            // With iniciando the match must be at position 0. For "SILVA", Contendo gives 10, 11
            // and 13, while Iniciando gives only 11. Code 12 ("Silveira") never matches, and code
            // 30 is dropped by its branch.
            if (c.filial == 1 && pos != std::string::npos && (!iniciando || pos == 0))
                r.push_back(std::to_string(c.codigo));
        }
        // Sorted as text, to be compared with ordenados(listados(s)).
        std::sort(r.begin(), r.end());
        return r;
    }
    void vaiParaCodigo(SelecaoMultipla& s, const std::string& codigo) {
        // Moves the list's cursor to the row whose Codigo equals the text, and fails with that
        // code if no such row exists.
        ASSERT_TRUE(s.QLista.localiza("Codigo", {codigo})) << codigo;
    }
};

// ---------------- the query and columns per table ----------------

TEST(DesenhoSelecao, ConsultaEColunasPorTabela) {
    // One table's expected design: the statement it runs, the columns as (field, width) in display
    // order, and the titles offered for searching.
    struct Caso {
        const char* nome;
        std::string sqlSel;
        std::string sqlUsado;  // empty: the caller's
        std::vector<std::pair<std::string, int>> colunas;  // field, width
        std::vector<std::string> pesquisa;
    };
    const std::string base = " SELECT Codigo as Codigo, Descricao as Descricao FROM ";
    // The search titles need not follow column order. For naturezas, COMPLNATOP is shown before
    // Descricao but offered after it. The naturezas input names its table unquoted and in lower
    // case, and still gets the quoted wider query.
    const std::vector<Caso> casos{
        {"produtos", kSelProdutos,
         "SELECT Cod_Reduz as Codigo, Nome1 as Descricao,Unid_Pad, Marca, Referencia, Filial, Situacao, RefFornec, "
         "NOME2, LOCALIZA, OBSERV1,QTD_FIS  FROM \"ESTPROMA.DB\" Estproma ",
         {{"Codigo", 43}, {"Descricao", 407}, {"Unid_Pad", 30}, {"Marca", 100}, {"Referencia", 100}, {"RefFornec", 100},
          {"NOME2", 100}, {"LOCALIZA", 100}, {"OBSERV1", 200}, {"QTD_FIS", 200}},
         {"Codigo", "Descricao", "Unidade", "Marca", "Referencia", "Ref. Fornecedor", "Nome 2", "Localiza", "Obs 1",
          "Saldo"}},
        {"clientes", kSelClientes,
         " SELECT Cod_Clifor as Codigo, Nome as Descricao, FANTASIA, CIDADE, BAIRRO, ENDERECO, NUMERO, COMPLEMENTO, "
         "CGC, TELEFONE1, TELEFONE2, E_Mail, Observacao, Observa2  FROM \"Clifor.DB\" Clifor",
         {{"Codigo", 43}, {"Descricao", 407}, {"FANTASIA", 100}, {"CIDADE", 125}, {"BAIRRO", 125}, {"ENDERECO", 175},
          {"NUMERO", 50}, {"COMPLEMENTO", 120}, {"CGC", 100}, {"TELEFONE1", 100}, {"TELEFONE2", 100}, {"E_Mail", 100},
          {"Observacao", 100}, {"Observa2", 100}},
         {"Codigo", "Descricao", "Fantasia", "Cidade", "Bairro", "Endereço", "Numero", "Complemento", "Cnpj",
          "Telefone 1", "Telefone 2", "Email", "Observacao 1", "Observacao 2"}},
        {"equipamentos", base + "\"ManutEquip.DB\" ManutEquip",
         " SELECT Codigo as Codigo, Descricao as Descricao, Modelo, Referencia, Cod_Reduz FROM \"ManutEquip.DB\" "
         "ManutEquip",
         {{"Codigo", 43}, {"Descricao", 350}, {"Cod_Reduz", 60}, {"Referencia", 120}, {"Modelo", 70}},
         {"Codigo", "Descricao", "Código", "Referencia", "Modelo"}},
        {"naturezas", " select Cod_NatOpe as Codigo, DESC_NATOP as Descricao from natuoper ",
         "SELECT Cod_NatOpe as Codigo, DESC_NATOP as Descricao, COMPLNATOP as COMPLNATOP FROM \"Natuoper.DB\" Natuoper",
         {{"Codigo", 60}, {"COMPLNATOP", 60}, {"Descricao", 400}},
         {"Codigo", "Descricao", "COMPLNATOP"}},
        {"NCM", " SELECT NCM as Codigo, Descricao as Descricao FROM \"EstpromaNCM.DB\" EstpromaNCM ", "",
         {{"Codigo", 100}, {"Descricao", 390}}, {"Codigo", "Descricao"}},
        {"tabela de PIS e COFINS, sem colunas a mais",
         " SELECT Codigo as Codigo, Descricao as Descricao FROM \"EstpromaSitTribPisCofins.DB\" x ", "",
         {{"Codigo", 43}, {"Descricao", 407}}, {"Codigo", "Descricao"}},
        {"carimbos", base + "\"Carimbo.DB\" Carimbo", "",
         {{"Codigo", 43}, {"Descricao", 100}, {"CAR_DESC1", 100}, {"CAR_DESC2", 125}, {"CAR_DESC3", 125},
          {"CAR_DESC4", 125}, {"CAR_DESC5", 125}, {"CAR_DESC6", 125}},
         {"Codigo", "Descricao", "Linha 1", "Linha 2", "Linha 3", "Linha 4", "Linha 5", "Linha 6"}},
        {"contas referenciais", base + "\"ContasReferencial.DB\" c", "",
         {{"Codigo", 43}, {"Descricao", 407}, {"DtInicioValidade", 70}, {"DtFimValidade", 70}, {"Tipo", 20}},
         {"Codigo", "Descricao", "Inicio Validade", "Fim Validade", "Tipo"}},
        {"isenções", base + "\"TabIsencaoOutrasIcmsRS.DB\" t", "",
         {{"Codigo", 43}, {"Descricao", 407}, {"Tipo", 35}, {"ValidadeInicial", 70}, {"ValidadeFinal", 70}},
         {"Codigo", "Descricao", "Tipo", "Inicio Validade", "Fim Validade"}},
        {"compressores", base + "\"Compress.DB\" c", "", {{"Codigo", 43}, {"Descricao", 407}, {"Modelo", 70}},
         {"Codigo", "Descricao", "Modelo"}},
        {"outra tabela", " SELECT CEST as Codigo, Descricao as Descricao FROM \"CEST.DB\" CEST ", "",
         {{"Codigo", 43}, {"Descricao", 407}}, {"Codigo", "Descricao"}},
    };
    for (const auto& caso : casos) {
        // Names the failing table in the gtest output.
        SCOPED_TRACE(caso.nome);
        const auto d = DesenhaSelecao(caso.sqlSel);
        // An empty sqlUsado means DesenhaSelecao must hand back the caller's text unchanged.
        EXPECT_EQ(d.sqlSel, caso.sqlUsado.empty() ? caso.sqlSel : caso.sqlUsado);
        std::vector<std::pair<std::string, int>> colunas;
        for (const auto& c : d.colunas) colunas.emplace_back(c.campo, c.largura);
        EXPECT_EQ(colunas, caso.colunas);
        EXPECT_EQ(d.camposPesquisa, caso.pesquisa);
    }
    // A different SELECT over the same table still gets the first title "Código", so titles follow
    // the table and not the statement text.
    const auto natureza = DesenhaSelecao("SELECT x FROM \"Natuoper.DB\" n");
    EXPECT_EQ(natureza.colunas[0].titulo, "Código");
    // Index 5 of the client columns is ENDERECO, the one after Codigo, Descricao, FANTASIA, CIDADE
    // and BAIRRO.
    EXPECT_EQ(DesenhaSelecao(kSelClientes).colunas[5].titulo, "Endereço");
}

TEST(DesenhoSelecao, TabelaEntreAsPrimeirasAspas) {
    // The name between the first pair of double quotes, without what follows the dot. Its case is
    // kept, as "ESTPROMA" shows. A second quoted table is ignored, a name with no dot is taken
    // whole, and an unquoted table gives an empty name.
    EXPECT_EQ(TabelaDaSelecao(kSelClientes), "Clifor");
    EXPECT_EQ(TabelaDaSelecao("SELECT a FROM \"ESTPROMA.db\" e JOIN \"Outra.DB\" o"), "ESTPROMA");
    EXPECT_EQ(TabelaDaSelecao("SELECT a FROM \"CEST\""), "CEST");
    EXPECT_EQ(TabelaDaSelecao("SELECT a FROM Clifor"), "");
}

// ---------------- searches ----------------

TEST_F(SelecaoMultiplaTeste, AbreComOWhereDoChamadorEMostraAQuantidade) {
    SelecaoMultipla s(inst.sessao, clientes());
    // Before Abre, the search defaults to Descricao with Contendo. The columns file name is built
    // from DirIni and the table name "Clifor".
    EXPECT_EQ(s.PesquisarEm, "Descricao");
    EXPECT_EQ(s.Logico, "Contendo");
    EXPECT_EQ(s.sArqColunas, inst.sessao.DirIni + "Arq_ini_colunas_sw_Clifor.ini");
    s.Abre();
    // Abre runs the caller's Where filial=1, which gives the 13 branch-1 rows. The status bar then
    // ends with "-reg " followed by the count.
    EXPECT_EQ(listados(s).size(), 13u);
    EXPECT_EQ(s.StatusBar, "Pressione F3 para fechar tela de seleção com o resultado atual ou ESC para sair sem "
                           "alterar a seleção atual-reg 13");
    vaiParaCodigo(s, "11");
    // CIDADE is not in kSelClientes, but the list can read it because Abre runs the wider query.
    EXPECT_EQ(s.QLista.campo("CIDADE").comoTexto(), "Canoas");  // the richer query's columns
}

TEST_F(SelecaoMultiplaTeste, IniciandoEContendo) {
    SelecaoMultipla s(inst.sessao, clientes());
    s.Abre();
    s.TextoValor = "SILVA";
    s.Logico = "Iniciando";
    const auto iniciando = s.MontaPesquisa();
    // The caller's where comes after one joining space, which explains the two spaces. The search
    // is then added with "and". The column is nomeFieldDescricao in upper case, the value is bound
    // as :ValorPesquisa, and a backslash escapes like's wildcards.
    EXPECT_EQ(iniciando.sql, std::string(s.SqlSel) + "  Where filial=1 and UPPER(Nome) like (:ValorPesquisa) ESCAPE '\\'");
    // Iniciando puts the wildcard only at the end: "SILVA" becomes "SILVA%".
    EXPECT_EQ(iniciando.valor, Valor("SILVA%"));
    ASSERT_TRUE(s.Localizar());
    EXPECT_EQ(ordenados(listados(s)), (std::vector<std::string>{"11"}));
    // Each successful search rewrites the count in the status bar, here to 1 for client 11.
    EXPECT_EQ(s.StatusBar.substr(s.StatusBar.size() - 6), "-reg 1");

    s.Logico = "Contendo";
    ASSERT_TRUE(s.Localizar());
    // Contendo widens the result to the three names holding SILVA. 12 ("SILVEIRA") and branch 2's
    // 30 stay out.
    EXPECT_EQ(ordenados(listados(s)), (std::vector<std::string>{"10", "11", "13"}));
    EXPECT_EQ(nomesContendo("SILVA"), ordenados(listados(s)));

    // Accented letters are compared in upper case on both sides.
    s.TextoValor = "GONÇALVES";
    ASSERT_TRUE(s.Localizar());
    EXPECT_EQ(listados(s), (std::vector<std::string>{"21"}));

    // An empty text lists everything again.
    s.TextoValor.clear();
    ASSERT_TRUE(s.Localizar());
    // The 13 rows are those of the caller's filter, the same count as after Abre.
    EXPECT_EQ(listados(s).size(), 13u);
}

TEST_F(SelecaoMultiplaTeste, SemWhereDoChamadorACondicaoComecaComWhere) {
    auto a = clientes();
    a.sqlWhere.clear();
    a.sqlOrder = "Order by Codigo";
    SelecaoMultipla s(inst.sessao, a);
    s.Abre();
    // With no caller filter, all 14 rows list, branch 2 included.
    EXPECT_EQ(listados(s).size(), kClientes.size());
    s.TextoValor = "SILVA";
    // With no caller where, the search condition starts with " Where" instead of "and", and
    // sqlOrder comes last after one space.
    EXPECT_EQ(s.MontaPesquisa().sql,
              s.SqlSel + " Where UPPER(Nome) like (:ValorPesquisa) ESCAPE '\\' Order by Codigo");
    ASSERT_TRUE(s.Localizar());
    // 30 now matches, and the caller's Order by Codigo fixes the order.
    EXPECT_EQ(listados(s), (std::vector<std::string>{"10", "11", "13", "30"}));
}

TEST_F(SelecaoMultiplaTeste, CampoInteiroPesquisaPorIgualdade) {
    SelecaoMultipla s(inst.sessao, clientes());
    s.Abre();
    s.PesquisarEm = "Codigo";
    s.TextoValor = "12";
    // For an integer column the condition is equality on nomeFieldCodigo, and the bound value is
    // the integer 12, not text.
    const auto c = s.MontaPesquisa();
    EXPECT_NE(c.sql.find("Where filial=1 and Cod_Clifor = :ValorPesquisa"), std::string::npos) << c.sql;
    EXPECT_EQ(c.valor, Valor(12));
    ASSERT_TRUE(s.Localizar());
    EXPECT_EQ(listados(s), (std::vector<std::string>{"12"}));

    // An extra column of integers: equal, never "contains".
    s.PesquisarEm = "Numero";
    s.TextoValor = "10";
    ASSERT_TRUE(s.Localizar());
    // Only client 16 has NUMERO 10. A contains search on "10" would also have taken 10 and 12,
    // whose NUMERO is 100.
    EXPECT_EQ(listados(s), (std::vector<std::string>{"16"}));
}

TEST_F(SelecaoMultiplaTeste, ValorQueNaoEInteiroERecusadoEAListaFica) {
    SelecaoMultipla s(inst.sessao, clientes());
    s.Abre();
    s.TextoValor = "SILVA";
    ASSERT_TRUE(s.Localizar());
    const auto antes = listados(s);
    const auto statusAntes = s.StatusBar;
    // Letters, a decimal comma, extra words, and 22 digits that are more than a 64-bit integer can
    // hold all fail the integer check.
    for (const char* valor : {"ABC", "1,5", "12 OR 1=1", "9999999999999999999999"}) {
        SCOPED_TRACE(valor);
        s.PesquisarEm = "Codigo";
        s.TextoValor = valor;
        // The message quotes the text and the column title, and it must be queued before Localizar
        // shows it.
        inst.interacao.esperaMensagem("'" + std::string(valor) + "' não é um valor inteiro válido para o campo Codigo",
                                      TipoMensagem::Erro);
        EXPECT_FALSE(s.Localizar());
        // A refused value leaves the previous SILVA rows and status bar in place.
        EXPECT_EQ(listados(s), antes);
        EXPECT_EQ(s.StatusBar, statusAntes);
    }
}

TEST_F(SelecaoMultiplaTeste, ConsultaRecusadaPeloMotorMostraOErroEAListaFica) {
    auto a = clientes();
    // Abre does not use this name, so the list opens. The search built on it names a column the
    // table lacks.
    a.nomeFieldDescricao = "NomeQueNaoExiste";
    SelecaoMultipla s(inst.sessao, a);
    s.Abre();
    const auto antes = listados(s);
    s.TextoValor = "SILVA";
    // The message is the engine's own for that statement.
    std::string mensagem;
    try {
        // Runs the very statement the dialog will run, to capture the engine's own error text as
        // the expected message.
        Consulta q(inst.motor, Sessao::kAlias, s.MontaPesquisa().sql);
        q.abre();
    } catch (const std::exception& e) {
        mensagem = e.what();
    }
    ASSERT_FALSE(mensagem.empty());
    inst.interacao.esperaMensagem(mensagem, TipoMensagem::Erro);
    EXPECT_FALSE(s.Localizar());
    // After the engine refuses the query, the list stays open and keeps its earlier rows.
    EXPECT_TRUE(s.QLista.ativo());
    EXPECT_EQ(listados(s), antes);
}

TEST_F(SelecaoMultiplaTeste, TextoDePesquisaLongoDemaisERecusadoSemSql) {
    SelecaoMultipla s(inst.sessao, clientes());
    s.Abre();
    s.TextoValor = "SILVA";
    ASSERT_TRUE(s.Localizar());
    const auto antes = listados(s);
    const auto statusAntes = s.StatusBar;
    const struct {
        const char* pesquisarEm;
        const char* logico;
        std::string texto;
    } casos[] = {
        {"Descricao", "Contendo", std::string(256, 'A')},
        {"Descricao", "Contendo", std::string(60000, 'A')},
        {"Descricao", "Iniciando", std::string(60000, '%')},
        {"Cidade", "Contendo", std::string(256, 'A')},
        {"Codigo", "Contendo", std::string(256, '1')},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pesquisarEm) + " " + c.logico + " " + std::to_string(c.texto.size()));
        s.PesquisarEm = c.pesquisarEm;
        s.Logico = c.logico;
        s.TextoValor = c.texto;
        inst.interacao.esperaMensagem("O texto da pesquisa pode ter no máximo 255 caracteres.", TipoMensagem::Erro);
        EXPECT_FALSE(s.Localizar());
        EXPECT_EQ(listados(s), antes);
        EXPECT_EQ(s.StatusBar, statusAntes);
    }
    // The limit counts characters, not bytes; a text of 255 is searched and finds nothing.
    s.PesquisarEm = "Descricao";
    std::string cedilhas;
    // When the source is UTF-8, each Ç is two bytes, so this text is 255 characters but 510 bytes
    // and must still be accepted.
    for (int i = 0; i < 255; ++i) cedilhas += "Ç";
    for (const std::string& texto : {std::string(255, 'A'), cedilhas}) {
        s.TextoValor = texto;
        EXPECT_TRUE(s.Localizar());
        // No name holds 255 repeats of either letter, so the accepted search lists nothing.
        EXPECT_TRUE(listados(s).empty());
    }
}

TEST_F(SelecaoMultiplaTeste, PesquisaEmColunaExtraUsaOCampoDaColuna) {
    SelecaoMultipla s(inst.sessao, clientes());
    s.Abre();
    s.PesquisarEm = "cidade";  // titles match in any case
    s.TextoValor = "PORTO";
    s.Logico = "Iniciando";
    ASSERT_TRUE(s.Localizar());
    // The title "cidade" finds the CIDADE column, and Iniciando "PORTO" keeps the two Porto Alegre
    // clients.
    EXPECT_EQ(ordenados(listados(s)), (std::vector<std::string>{"10", "12"}));
    s.PesquisarEm = "Cidade";
    s.TextoValor = "SÃO";
    // Logico is still Iniciando, so only "São Leopoldo" starts with SÃO.
    ASSERT_TRUE(s.Localizar());
    EXPECT_EQ(listados(s), (std::vector<std::string>{"21"}));
}

TEST_F(SelecaoMultiplaTeste, TextosHostisSaoProcuradosLiteralmente) {
    // Quotes, like's wildcards, the escape character, and SQL fragments, each to be matched only
    // as written.
    const std::vector<std::string> hostis{"'", "%", "_", "\\", "x' OR '1'='1", "\"; DROP TABLE", "' OR 1=1 --",
                                          "%' OR '%'='", "A_B", "100%"};
    SelecaoMultipla s(inst.sessao, clientes());
    s.Abre();
    for (const auto& logico : {"Contendo", "Iniciando"})
        for (const auto& texto : hostis) {
            SCOPED_TRACE(std::string(logico) + " " + texto);
            s.Logico = logico;
            s.TextoValor = texto;
            ASSERT_TRUE(s.Localizar());
            // The dialog must list exactly what the literal oracle finds. For example, "_" must
            // not also take 18 "AXB Comércio", and "100%" must not take 16 "100 Peças".
            EXPECT_EQ(ordenados(listados(s)), nomesContendo(texto, std::string(logico) == "Iniciando"));
        }
    // Spot checks of the oracle itself.
    EXPECT_EQ(nomesContendo("_"), (std::vector<std::string>{"17"}));
    EXPECT_EQ(nomesContendo("%"), (std::vector<std::string>{"15"}));
    EXPECT_EQ(nomesContendo("'"), (std::vector<std::string>{"14", "19"}));

    // The tables are all still there, with every row.
    Tabela t(inst.motor, Sessao::kAlias, "CLIFOR.DB");
    t.abre();
    // After every search the table still exists and still holds all 14 rows.
    EXPECT_EQ(t.quantidadeRegistros(), static_cast<int64_t>(kClientes.size()));
    EXPECT_TRUE(inst.empresa().existeTabela("Clifor.DB"));
}

TEST_F(SelecaoMultiplaTeste, TituloClicadoOrdenaEPesquisaDeNovo) {
    SelecaoMultipla s(inst.sessao, clientes());
    s.Abre();
    s.TextoValor = "SILVA";
    // Clicking column 1 records it, orders by its alias, and reruns the SILVA search at once.
    s.ClicaTitulo(1);
    EXPECT_EQ(s.NumColunaSelecionada, 1);
    EXPECT_EQ(s.SqlOrder, "Order by Descricao");
    // By name: "Auto Elétrica Silva" (13), "José da Silva" (10), "Silva Peças Ltda" (11).
    EXPECT_EQ(listados(s), (std::vector<std::string>{"13", "10", "11"}));
    s.ClicaTitulo(0);
    EXPECT_EQ(s.SqlOrder, "Order by Codigo");
    EXPECT_EQ(listados(s), (std::vector<std::string>{"10", "11", "13"}));
}

TEST_F(SelecaoMultiplaTeste, Variante163OrdenaPorEnderecoQuandoPesquisaNoEndereco) {
    Tabela t(inst.motor, Sessao::kAlias, "CLIFOR.DB");
    t.abre();
    // Rows 10 and 12 get "Rua A" and row 11 gets "Rua B", each with a different NUMERO.
    for (auto [codigo, endereco, numero] : {std::tuple{10, "Rua A", 9}, {11, "Rua B", 1}, {12, "Rua A", 3}}) {
        ASSERT_TRUE(t.buscaChave({1, codigo}));
        t.edita();
        t.campo("ENDERECO") = endereco;
        t.campo("NUMERO") = numero;
        t.grava();
    }
    for (int variante : {0, 163}) {
        SCOPED_TRACE(variante);
        // Set on the session before the dialog is built, for each variant in turn.
        inst.sessao.ModeloFatNf = variante;
        auto a = clientes();
        a.sqlOrder = "Order by Codigo desc";
        SelecaoMultipla s(inst.sessao, a);
        s.Abre();
        s.PesquisarEm = "Endereço";
        s.TextoValor = "RUA";
        ASSERT_TRUE(s.Localizar());
        const std::vector<std::string> esperados =
            variante == 163 ? std::vector<std::string>{"12", "10", "11"} : std::vector<std::string>{"12", "11", "10"};
        EXPECT_EQ(listados(s), esperados);
        // Only the address search is ordered by address.
        s.PesquisarEm = "Descricao";
        s.TextoValor = "SILVA";
        ASSERT_TRUE(s.Localizar());
        // A name search under variant 163 keeps the caller's Codigo desc order.
        EXPECT_EQ(listados(s), (std::vector<std::string>{"13", "11", "10"}));
    }
}

TEST_F(SelecaoMultiplaTeste, ProdutosComOWhereDoChamadorEPesquisaNumericaNoSaldo) {
    Tabela t(inst.motor, Sessao::kAlias, "Estproma.DB");
    t.abre();
    for (auto [codigo, nome, situacao, saldo] :
         {std::tuple{1, "Filtro de óleo", "1", 2.5}, {2, "Filtro de ar", "1", 4.0}, {3, "Filtro antigo", "2", 2.5}}) {
        t.insere();
        t.campo("Filial") = 1;
        t.campo("Cod_Reduz") = codigo;
        t.campo("NOME1") = nome;
        t.campo("SITUACAO") = situacao;
        t.campo("QTD_FIS") = saldo;
        t.grava();
    }
    ArgumentosSelecao a;
    a.sqlSel = kSelProdutos;
    // The caller's filter starts with a lower-case "where" and drops product 3, whose SITUACAO is
    // "2".
    a.sqlWhere = "where SITUACAO = '1'";
    a.maximo = 999;
    a.nomeFieldDescricao = "Nome1";
    a.nomeFieldCodigo = "Cod_Reduz";
    SelecaoMultipla s(inst.sessao, a);
    s.Abre();
    EXPECT_EQ(ordenados(listados(s)), (std::vector<std::string>{"1", "2"}));
    s.TextoValor = "ÓLEO";
    ASSERT_TRUE(s.Localizar());
    EXPECT_EQ(listados(s), (std::vector<std::string>{"1"}));
    s.PesquisarEm = "Saldo";
    // The Saldo title maps to QTD_FIS, and "2,5" is read with a decimal comma as 2.5. Product 3
    // has the same balance but stays filtered out, so only 1 lists.
    s.TextoValor = "2,5";
    ASSERT_TRUE(s.Localizar());
    EXPECT_EQ(listados(s), (std::vector<std::string>{"1"}));
    s.TextoValor = "muito";
    // Numeric columns have their own error text, separate from the integer one.
    inst.interacao.esperaMensagem("'muito' não é um número válido para o campo Saldo", TipoMensagem::Erro);
    EXPECT_FALSE(s.Localizar());
}

TEST_F(SelecaoMultiplaTeste, ColunasQueAConsultaNaoTrazFicamDeFora) {
    // A caller's SELECT over stamps without the six lines the dialog would add.
    Tabela t(inst.motor, Sessao::kAlias, "Carimbo.DB");
    t.abre();
    t.insere();
    t.campo("Car_Codigo") = 1;
    t.campo("CAR_DESC1") = "Isento";
    t.grava();
    ArgumentosSelecao a;
    // CAR_DESC1 is already Descricao, and CAR_DESC2 is the only other column the query returns.
    a.sqlSel = " SELECT Car_Codigo as Codigo, CAR_DESC1 as Descricao, CAR_DESC2 FROM \"Carimbo.DB\" Carimbo ";
    a.nomeFieldDescricao = "CAR_DESC1";
    a.nomeFieldCodigo = "Car_Codigo";
    SelecaoMultipla s(inst.sessao, a);
    s.Abre();
    std::vector<std::string> campos;
    for (const auto& c : s.Colunas) campos.push_back(c.campo);
    // The columns kept are exactly those the open query returns, whatever the table's design would
    // add.
    EXPECT_EQ(campos, (std::vector<std::string>{"Codigo", "Descricao", "CAR_DESC2"}));
}

// ---------------- picking ----------------

TEST_F(SelecaoMultiplaTeste, AdicionaAvancaNaoRepeteERespeitaOMaximo) {
    // Limit of 2, ordered by code, so the list opens on 10.
    auto a = clientes(2);
    a.sqlOrder = "Order by Codigo";
    SelecaoMultipla s(inst.sessao, a);
    s.Abre();
    // Picks the current row and moves to the next one, so several picks in a row take consecutive
    // rows.
    EXPECT_TRUE(s.AdicionaItem());
    EXPECT_EQ(s.QLista.campo("Codigo").comoTexto(), "11");  // moved on
    vaiParaCodigo(s, "10");
    // A code already picked returns true but neither adds it again nor moves the list.
    EXPECT_TRUE(s.AdicionaItem());  // already picked: nothing, and the list stays
    EXPECT_EQ(s.QLista.campo("Codigo").comoTexto(), "10");
    vaiParaCodigo(s, "14");
    EXPECT_TRUE(s.AdicionaItem());
    EXPECT_EQ(s.Selecionados(), (std::vector<std::pair<std::string, std::string>>{
                                    {"10", "José da Silva"}, {"14", "O'Brien Motores"}}));
    inst.interacao.esperaMensagem(SelecaoMultipla::kMensagemMaximo, TipoMensagem::Informacao);
    // A third pick is refused with an information message, and the selection stays at two.
    EXPECT_FALSE(s.AdicionaItem());
    EXPECT_EQ(codigosSelecionados(s), (std::vector<std::string>{"10", "14"}));
}

TEST_F(SelecaoMultiplaTeste, DuploCliqueComEscolhaUnicaEscreveOCodigoEFecha) {
    SelecaoMultipla s(inst.sessao, clientes(1));
    s.Abre();
    s.TextoValor = "BRIEN";
    ASSERT_TRUE(s.Localizar());
    // With a limit of 1, a double click writes the current code to the edit and returns true to
    // close.
    EXPECT_TRUE(s.DuploCliqueLista());
    EXPECT_EQ(edit, "14");
}

TEST_F(SelecaoMultiplaTeste, DuploCliqueComVariasEscolhasSoSelecionaAteOMaximo) {
    auto a = clientes(2);
    a.sqlOrder = "Order by Codigo";
    SelecaoMultipla s(inst.sessao, a);
    s.Abre();
    // With a limit above 1, a double click acts as a pick (add, then advance) and returns false to
    // stay open.
    EXPECT_FALSE(s.DuploCliqueLista());
    EXPECT_FALSE(s.DuploCliqueLista());
    EXPECT_EQ(codigosSelecionados(s), (std::vector<std::string>{"10", "11"}));
    inst.interacao.esperaMensagem(SelecaoMultipla::kMensagemMaximo, TipoMensagem::Informacao);
    EXPECT_FALSE(s.DuploCliqueLista());
    // The edit is written only by a confirm, never by picks.
    EXPECT_EQ(edit, "");
}

TEST_F(SelecaoMultiplaTeste, InserirTodos) {
    auto a = clientes(5);
    a.sqlOrder = "Order by Codigo";
    {
        SCOPED_TRACE("nada marcado e nenhuma pesquisa");
        SelecaoMultipla s(inst.sessao, a);
        s.Abre();
        inst.interacao.esperaMensagem(SelecaoMultipla::kMensagemNadaParaInserir, TipoMensagem::Erro);
        // No marked rows and no search made: an error, and nothing is picked.
        s.InserirTodos({});
        EXPECT_TRUE(s.Selecionados().empty());
    }
    {
        SCOPED_TRACE("linhas marcadas");
        SelecaoMultipla s(inst.sessao, a);
        s.Abre();
        std::vector<int64_t> marcados;
        // Bookmarks of 15, 12 and 15 again. The repeat is picked once, and the marking order is
        // kept.
        for (const char* codigo : {"15", "12", "15"}) {
            vaiParaCodigo(s, codigo);
            marcados.push_back(s.QLista.marcador());
        }
        s.InserirTodos(marcados);
        EXPECT_EQ(codigosSelecionados(s), (std::vector<std::string>{"15", "12"}));
    }
    {
        SCOPED_TRACE("tudo o que a pesquisa listou, até o máximo");
        SelecaoMultipla s(inst.sessao, a);
        s.Abre();
        vaiParaCodigo(s, "12");
        s.AdicionaItem();
        s.TextoValor = "A";
        ASSERT_TRUE(s.Localizar());
        ASSERT_GT(listados(s).size(), 5u);
        inst.interacao.esperaMensagem(SelecaoMultipla::kMensagemMaximo, TipoMensagem::Informacao);
        // 12 is already picked, so the listed rows 10, 11, 13 and 15 bring the total to 5. At that
        // point the limit message is shown and the rest of the list is skipped.
        s.InserirTodos({});
        EXPECT_EQ(codigosSelecionados(s), (std::vector<std::string>{"12", "10", "11", "13", "15"}));
    }
    {
        SCOPED_TRACE("tudo o que a pesquisa listou, abaixo do máximo");
        SelecaoMultipla s(inst.sessao, a);
        s.Abre();
        s.TextoValor = "SILVA";
        ASSERT_TRUE(s.Localizar());
        s.InserirTodos({});
        // Three rows fit under the limit of 5, so no message is expected.
        EXPECT_EQ(codigosSelecionados(s), (std::vector<std::string>{"10", "11", "13"}));
    }
}

TEST_F(SelecaoMultiplaTeste, RemoveELimpa) {
    auto a = clientes();
    a.sqlOrder = "Order by Codigo";
    SelecaoMultipla s(inst.sessao, a);
    s.Abre();
    // Three picks from the top take 10, 11 and 12 and leave the list on 13.
    for (int i = 0; i < 3; ++i) s.AdicionaItem();
    ASSERT_TRUE(s.JSel.localiza("Codigo", {"11"}));
    // Removes the selection row JSel is on. The list's own cursor does not move.
    s.RemoveItem();
    EXPECT_EQ(codigosSelecionados(s), (std::vector<std::string>{"10", "12"}));
    EXPECT_EQ(s.QLista.campo("Codigo").comoTexto(), "13");
    s.LimpaItens();
    EXPECT_TRUE(s.Selecionados().empty());
    EXPECT_TRUE(s.l_Limpar);
    // Clearing also sets l_Limpar and sends the list back to its first row.
    EXPECT_EQ(s.QLista.campo("Codigo").comoTexto(), "10");
    s.RemoveItem();  // nothing to remove
    EXPECT_TRUE(s.Selecionados().empty());
}

TEST_F(SelecaoMultiplaTeste, ConfirmaNaOrdemDaSelecaoComOSeparador) {
    // Separator "" gives 15,10,21. Separator "'" gives '15','10','21'.
    for (const std::string separador : {"", "'"}) {
        SCOPED_TRACE(separador);
        auto a = clientes();
        a.separador = separador;
        SelecaoMultipla s(inst.sessao, a);
        s.Abre();
        for (const char* codigo : {"15", "10", "21"}) {
            vaiParaCodigo(s, codigo);
            s.AdicionaItem();
        }
        const auto esperado = separador + "15" + separador + "," + separador + "10" + separador + "," + separador +
                              "21" + separador;
        // Codes are joined with commas in picking order, not list order. Each code is wrapped in
        // the separator, and the same text is returned and written to the edit.
        EXPECT_EQ(s.Confirma(), esperado);
        EXPECT_EQ(edit, esperado);
    }
}

TEST_F(SelecaoMultiplaTeste, ConfirmaSemNadaSelecionado) {
    struct Caso {
        const char* nome;
        bool clicou, limpou;
        std::string esperado;
    };
    for (const auto& caso : {Caso{"nada clicado", false, false, ""}, Caso{"linha clicada", true, false, "12"},
                             Caso{"clicada mas a seleção foi limpa", true, true, ""}}) {
        SCOPED_TRACE(caso.nome);
        edit = "antes";
        auto a = clientes();
        // With no edit at construction, "antes" is not read as codes to pre-pick. The edit is
        // attached just afterwards, so Confirma still writes into it.
        a.editRecebe = nullptr;  // nothing to pre-pick
        SelecaoMultipla s(inst.sessao, a);
        s.EditRecebe = &edit;
        s.Abre();
        // FormShow resets l_Clicou and l_Limpar. Clearing and setting l_Clicou must therefore come
        // after it, or they would be undone.
        s.FormShow();
        if (caso.limpou) s.LimpaItens();
        vaiParaCodigo(s, "12");
        s.l_Clicou = caso.clicou;
        // With nothing picked, a clicked row gives its own code unless the selection was cleared.
        // Every case overwrites "antes".
        EXPECT_EQ(s.Confirma(), caso.esperado);
        EXPECT_EQ(edit, caso.esperado);
    }
}

TEST_F(SelecaoMultiplaTeste, FormShowLimpaAsMarcasEListaDoInicio) {
    auto a = clientes();
    a.sqlOrder = "Order by Codigo";
    SelecaoMultipla s(inst.sessao, a);
    s.Abre();
    s.l_Clicou = s.l_Limpar = true;
    vaiParaCodigo(s, "15");
    // Opening the form drops both flags and returns the list to the first row, 10.
    s.FormShow();
    EXPECT_FALSE(s.l_Clicou);
    EXPECT_FALSE(s.l_Limpar);
    EXPECT_EQ(s.QLista.campo("Codigo").comoTexto(), "10");
}

// ---------------- pre-picking ----------------

TEST_F(SelecaoMultiplaTeste, PreSelecionaOQueOEditJaTem) {
    struct Caso {
        const char* nome;
        std::string edit, separador;
        int maximo;
        std::vector<std::string> selecionados;
        bool avisaMaximo;
    };
    // From "12, 30,abc,,12,99" only 12 is both listed and new: 30 is branch 2, abc is no code, the
    // empty entry and the second 12 add nothing, and 99 does not exist. A limit of 2 keeps 12 and
    // 15 and warns.
    const std::vector<Caso> casos{
        {"dois códigos", "12,15", "", 999, {"12", "15"}, false},
        {"com o separador", "'15','12'", "'", 999, {"15", "12"}, false},
        {"vazio", "", "", 999, {}, false},
        {"fora da lista, repetido, com brancos ou que não é número", "12, 30,abc,,12,99", "", 999, {"12"}, false},
        {"além do máximo", "12,15,10", "", 2, {"12", "15"}, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        edit = caso.edit;
        auto a = clientes(caso.maximo);
        a.separador = caso.separador;
        // Pre-picking happens while the dialog opens, so the message must be queued before the
        // dialog is built.
        if (caso.avisaMaximo)
            inst.interacao.esperaMensagem(SelecaoMultipla::kMensagemMaximo, TipoMensagem::Informacao);
        SelecaoMultipla s(inst.sessao, a);
        s.Abre();
        EXPECT_EQ(codigosSelecionados(s), caso.selecionados);
        EXPECT_EQ(edit, caso.edit);  // untouched until confirmed
    }
}

TEST_F(SelecaoMultiplaTeste, ConsultaDoChamadorInvalidaMostraOErroEAListaFicaFechada) {
    auto a = clientes();
    a.sqlWhere = " Where CampoInexistente = 1";
    std::string mensagem;
    try {
        // The statement Abre itself runs: the wider query, a space, then the caller's where. Its
        // error is expected exactly once.
        Consulta q(inst.motor, Sessao::kAlias, DesenhaSelecao(a.sqlSel).sqlSel + " " + a.sqlWhere);
        q.abre();
    } catch (const std::exception& e) {
        mensagem = e.what();
    }
    ASSERT_FALSE(mensagem.empty());
    inst.interacao.esperaMensagem(mensagem, TipoMensagem::Erro);
    edit = "12";
    SelecaoMultipla s(inst.sessao, a);
    s.Abre();
    s.FormShow();  // the same statement is not tried, nor shown failing, twice
    // The list never opened. Adding then does nothing, pre-picking "12" does not happen, and
    // Confirma returns an empty text.
    EXPECT_FALSE(s.QLista.ativo());
    s.AdicionaItem();
    EXPECT_TRUE(s.Selecionados().empty());
    EXPECT_EQ(s.Confirma(), "");
}

}  // namespace
