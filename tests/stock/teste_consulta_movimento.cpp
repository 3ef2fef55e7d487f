// The movement consult without its window: the lists of whole numbers, the refusals, every
// filter box bound as a value (hostile texts change no SQL and find only what they say), the
// level boxes, the totals, and the invoices with their receivables and payments.

#include <gtest/gtest.h>

#include <set>

#include "engine/consulta.h"
#include "stock/consulta_movimento.h"
#include "tests/stock/saldos_teste.h"

using saldos_teste::SaldosTeste;

namespace {

// The values the fixture writes to Estproma and to each product's item. The tests compute from
// them alone which products a filter should find.
struct Produto {
    int codigo;
    const char* descricao;
    const char* referencia;
    const char* refFornec;
    const char* marca;
    const char* nivel1;
    const char* nivel2;
    const char* unidade;
    int cfop;
};

// Each product moves once, on invoice 100 + code, item 1, so a result names its products.
const Produto kProdutos[] = {
    {1, "PASTILHA 50% OFF", "A'B", "F-1", "BOSCH", "01", "002", "PC", 5102},
    {2, "PASTILHA 500", "AXB", "F_2", "BOSCH", "01", "003", "PC", 5102},
    {3, "FILTRO_OLEO", "' or 1=1 --", "F%3", "MAHLE", "02", "002", "UN", 6102},
    {4, "FILTROXOLEO", "X", "F13", "MAH'LE", "02", "003", "U_", 5405},
};

// One partner, the four products of kProdutos and one invoice per product, all dated 10/03/2024 so
// that mes() covers every row.
struct ConsultaMovimentoTeste : SaldosTeste {
    ConsultaMovimentoTeste() {
        insere("Clifor.DB", {{"Filial", 1}, {"Cod_Clifor", kCliente}, {"NOME", "AUTO PECAS LTDA"}, {"Sistema", "0"}});
        for (const auto& p : kProdutos) {
            insere("Estproma.DB", {{"Filial", 1}, {"Cod_Reduz", p.codigo}, {"NOME1", p.descricao},
                                   {"REFERENCIA", p.referencia}, {"RefFornec", p.refFornec}, {"MARCA", p.marca},
                                   {"Nivel1", p.nivel1}, {"Nivel2", p.nivel2}});
            // Odd codes get movement type 1 and even codes 51, and the same value goes into
            // Parametro. Products 1 and 3 therefore move with 1 and products 2 and 4 with 51,
            // which the historicos and parametros cases rely on.
            nota(100 + p.codigo, p.codigo % 2 ? 1 : 51, "2024-03-10");
            // Each item has quantity 2, BT_ICMS 10 and BO_ICMS 0.5; the totals test depends on
            // these amounts.
            item({.nota = 100 + p.codigo, .produto = p.codigo, .quantidade = 2, .data = "2024-03-10",
                  .outros = {{"DESCR_PROD", p.descricao}, {"Unid_Pad", p.unidade}, {"Nat_Oper", p.cfop},
                             {"Parametro", p.codigo % 2 ? 1 : 51}, {"BT_ICMS", 10.0}, {"BO_ICMS", 0.5}}});
        }
    }

    // Covers all of March 2024 in dd/mm/yyyy form and sets no other filter.
    static FiltrosMovimento mes() {
        FiltrosMovimento f;
        f.dataInicial = "01/03/2024";
        f.dataFinal = "31/03/2024";
        return f;
    }

    // Builds the item SQL for branch 1 sorted by DT_ENTRADA, hands the query to sql.liga before
    // opening it, and gathers each row's Cod_Reduz. A product with several matching rows appears
    // once in the set.
    std::set<int> produtos(const FiltrosMovimento& f) {
        const SqlMovimento sql = MontaSqlMovimento(f, 1, "DT_ENTRADA");
        motor::Consulta q(inst.motor, Sessao::kAlias, sql.itens);
        sql.liga(q);
        q.abre();
        std::set<int> r;
        for (; !q.eof(); q.proximo()) r.insert(static_cast<int>(q.valor("Cod_Reduz").comoInteiro()));
        return r;
    }
};

// Empty or blank text gives an empty list, not nullopt. Anything else must be integers with an
// optional sign and surrounding spaces, separated by single commas. 99999999999999999999 exceeds
// the int64_t maximum of 9223372036854775807, so it is refused like malformed text.
TEST(ListaDeInteiros, SoNumerosInteirosSeparadosPorVirgula) {
    struct Caso {
        const char* texto;
        std::optional<std::vector<int64_t>> lista;
    };
    const Caso casos[] = {
        {"", std::vector<int64_t>{}},          {"  ", std::vector<int64_t>{}},
        {"7", std::vector<int64_t>{7}},        {" 1, 2 ,3 ", std::vector<int64_t>{1, 2, 3}},
        {"-5", std::vector<int64_t>{-5}},      {"1,", std::nullopt},
        {",1", std::nullopt},                  {"1,,2", std::nullopt},
        {"1;2", std::nullopt},                 {"1.5", std::nullopt},
        {"1 2", std::nullopt},                 {"1) OR (1=1", std::nullopt},
        {"abc", std::nullopt},                 {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : casos) EXPECT_EQ(ListaDeInteiros(c.texto), c.lista) << "'" << c.texto << "'";
}

// Both dates are checked first. Once both are set, any one list field carrying non-integer text
// yields a message that names that field.
TEST(RecusaFiltros, DatasEListas) {
    FiltrosMovimento f;
    EXPECT_EQ(RecusaFiltros(f), "Selecione intervalo de datas!");
    f.dataInicial = "01/03/2024";
    EXPECT_EQ(RecusaFiltros(f), "Selecione intervalo de datas!");
    f.dataFinal = "31/03/2024";
    EXPECT_EQ(RecusaFiltros(f), std::nullopt);
    const std::pair<std::string FiltrosMovimento::*, const char*> listas[] = {
        {&FiltrosMovimento::historicos, "Historicos"}, {&FiltrosMovimento::produtos, "Produto"},
        {&FiltrosMovimento::clientes, "Cliente"}, {&FiltrosMovimento::parametros, "Parametro"}};
    for (const auto& [campo, nome] : listas) {
        // A fresh copy of the valid filters for each field, so only one list is bad at a time.
        FiltrosMovimento g = f;
        g.*campo = "1, 2) or (1=1";
        EXPECT_EQ(RecusaFiltros(g),
                  std::string("O campo \"") + nome + "\" aceita apenas números inteiros separados por vírgula");
    }
}

// For each text box, the SQL built with a hostile text must equal the SQL built with the harmless
// "ZZ", which shows the text travels only as a bound value. The rows found must then be exactly
// the products whose stored text matches it literally.
TEST_F(ConsultaMovimentoTeste, TextosHostisNaoMudamOSqlEAchamSoOLiteral) {
    struct Caixa {
        const char* nome;
        std::string FiltrosMovimento::*campo;
    };
    const Caixa caixas[] = {{"descricao", &FiltrosMovimento::descricao},   {"referencia", &FiltrosMovimento::referencia},
                            {"refFornecedor", &FiltrosMovimento::refFornecedor}, {"marca", &FiltrosMovimento::marca},
                            {"cfop", &FiltrosMovimento::cfop},             {"unidade", &FiltrosMovimento::unidade}};
    // Quotes, LIKE wildcards, a backslash and texts that try to end the statement.
    const char* hostis[] = {"'", "\"", "%", "_", "' or 1=1 --", "\\", "x'); DROP TABLE Notai; --"};
    for (const auto& caixa : caixas) {
        FiltrosMovimento inofensivo = mes();
        inofensivo.*caixa.campo = "ZZ";
        const SqlMovimento base = MontaSqlMovimento(inofensivo, 1, "DT_ENTRADA");
        for (const char* hostil : hostis) {
            SCOPED_TRACE(std::string(caixa.nome) + ": " + hostil);
            FiltrosMovimento f = mes();
            f.*caixa.campo = hostil;
            const SqlMovimento sql = MontaSqlMovimento(f, 1, "DT_ENTRADA");
            EXPECT_EQ(sql.itens, base.itens);
            EXPECT_EQ(sql.notas, base.notas);
            std::set<int> esperados;
            for (const auto& p : kProdutos) {
                const std::string h = hostil;
                // Description matches by substring and the other boxes by whole value; cfop never
                // matches, since every stored CFOP is a number. So "%" finds only product 1, "_"
                // only FILTRO_OLEO, and "' or 1=1 --" only product 3 through its reference.
                const bool achou = caixa.campo == &FiltrosMovimento::descricao
                                       ? std::string(p.descricao).find(h) != std::string::npos
                                   : caixa.campo == &FiltrosMovimento::referencia    ? h == p.referencia
                                   : caixa.campo == &FiltrosMovimento::refFornecedor ? h == p.refFornec
                                   : caixa.campo == &FiltrosMovimento::marca         ? h == p.marca
                                   : caixa.campo == &FiltrosMovimento::unidade       ? h == p.unidade
                                                                                     : false;
                if (achou) esperados.insert(p.codigo);
            }
            EXPECT_EQ(produtos(f), esperados);
        }
    }
    // Runs only after every hostile text has gone through every box.
    EXPECT_EQ(produtos(mes()).size(), 4u);  // nothing was dropped
}

// Each case starts from mes() and sets one filter. Wildcard characters are literal: "O_O" finds
// FILTRO_OLEO but not FILTROXOLEO, "50%" misses "PASTILHA 500", and "U_" misses unit "UN".
TEST_F(ConsultaMovimentoTeste, CadaFiltroAchaOQueDiz) {
    struct Caso {
        const char* nome;
        std::function<void(FiltrosMovimento&)> preenche;
        std::set<int> produtos;
    };
    // The level boxes are independent. Level 1 "02" finds products 3 and 4, level 2 "002" alone
    // finds 1 and 3, and "01" with "003" leaves only product 2. Client 500 finds all four because
    // every invoice uses kCliente.
    const Caso casos[] = {
        {"sem filtro", [](FiltrosMovimento&) {}, {1, 2, 3, 4}},
        {"descrição em qualquer ponto", [](FiltrosMovimento& f) { f.descricao = "OLEO"; }, {3, 4}},
        {"descrição com %", [](FiltrosMovimento& f) { f.descricao = "50%"; }, {1}},
        {"descrição com _", [](FiltrosMovimento& f) { f.descricao = "O_O"; }, {3}},
        {"referência com aspas", [](FiltrosMovimento& f) { f.referencia = "A'B"; }, {1}},
        {"marca com aspas", [](FiltrosMovimento& f) { f.marca = "MAH'LE"; }, {4}},
        {"ref. fornecedor com _", [](FiltrosMovimento& f) { f.refFornecedor = "F_2"; }, {2}},
        {"cfop", [](FiltrosMovimento& f) { f.cfop = "5102"; }, {1, 2}},
        {"unidade", [](FiltrosMovimento& f) { f.unidade = "U_"; }, {4}},
        {"históricos", [](FiltrosMovimento& f) { f.historicos = "51"; }, {2, 4}},
        {"produtos", [](FiltrosMovimento& f) { f.produtos = "1, 3"; }, {1, 3}},
        {"clientes", [](FiltrosMovimento& f) { f.clientes = "500"; }, {1, 2, 3, 4}},
        {"outro cliente", [](FiltrosMovimento& f) { f.clientes = "501"; }, {}},
        {"parâmetros", [](FiltrosMovimento& f) { f.parametros = "1"; }, {1, 3}},
        {"níveis em zeros: nenhum filtro", [](FiltrosMovimento&) {}, {1, 2, 3, 4}},
        {"nível 1 só, os outros em zeros", [](FiltrosMovimento& f) { f.niveis[0] = "02"; }, {3, 4}},
        {"níveis 1 e 2", [](FiltrosMovimento& f) { f.niveis[0] = "01"; f.niveis[1] = "003"; }, {2}},
        {"nível 2 só", [](FiltrosMovimento& f) { f.niveis[1] = "002"; }, {1, 3}},
        {"fora das datas", [](FiltrosMovimento& f) { f.dataInicial = "11/03/2024"; }, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        FiltrosMovimento f = mes();
        c.preenche(f);
        EXPECT_EQ(produtos(f), c.produtos);
    }
}

// Sorting by DESCR_PROD puts FILTROXOLEO first, because in byte order 'X' (0x58) precedes '_'
// (0x5F). The quantity 8 is four items of 2, and the value 42 matches four items of 10 plus 0.5.
TEST_F(ConsultaMovimentoTeste, TotaisEOrdem) {
    FiltrosMovimento f = mes();
    const SqlMovimento sql = MontaSqlMovimento(f, 1, "DESCR_PROD");
    motor::Consulta q(inst.motor, Sessao::kAlias, sql.itens);
    sql.liga(q);
    q.abre();
    EXPECT_EQ(q.valor("DESCR_PROD").comoTexto(), "FILTROXOLEO");
    const TotaisMovimento t = SomaMovimento(q);
    EXPECT_DOUBLE_EQ(t.quantidade, 8);
    EXPECT_DOUBLE_EQ(t.valor, 42);
    // Thousands take a dot and decimals a comma with two places, so 1234.5 becomes 1.234,50.
    EXPECT_EQ(TextoQuantidade(1234.5), "Quantidade : 1.234,50");
    EXPECT_EQ(TextoValor(t.valor), "Valor : R$ 42,00");
    // A title that is no field of the result sorts by date.
    EXPECT_EQ(MontaSqlMovimento(f, 1, "x; DROP TABLE Notai").itens, MontaSqlMovimento(f, 1, "DT_ENTRADA").itens);
}

// With products 1 and 3 selected, invoice 101 has two matching items and invoice 103 has one. The
// invoice list must hold each invoice once, and each receivable must carry the sum and the latest
// date of its payments.
TEST_F(ConsultaMovimentoTeste, NotasUmaVezComDuplicatasEPagamentos) {
    // Invoice 101 gets a second product; its receivables: one paid 10 and 15, one unpaid.
    item({.nota = 101, .item = 2, .produto = 3, .quantidade = 1, .data = "2024-03-10"});
    const auto duplicata = [&](const char* numero, double valor) {
        insere("Duplicat.DB", {{"Filial", 1}, {"SISTEMA", "0"}, {"Cod_Clifor", kCliente}, {"DUPLICATA", numero},
                               {"DATA_ENT", "2024-03-10"}, {"Nota", 101}, {"VALOR", valor}, {"DATA_VEN", "2024-04-10"},
                               {"Saldo", valor}});
    };
    duplicata("000101A", 40);
    duplicata("000101B", 60);
    // Both payments go to receivable A with sequence 1 and differ only by payment date. A must
    // show 10 + 15 = 25 paid, dated 2024-04-05, the later of the two.
    const auto pagamento = [&](const char* data, int seq, double valor) {
        insere("BAIXADPL.DB", {{"Filial", 1}, {"SISTEMA", "0"}, {"Cod_Clifor", kCliente}, {"DUPLICATA", "000101A"},
                               {"DATA_ENT", "2024-03-10"}, {"DATA_PAG", data}, {"Sequencia", seq}, {"VALOR", valor}});
    };
    pagamento("2024-04-01", 1, 10);
    pagamento("2024-04-05", 1, 15);

    FiltrosMovimento f = mes();
    f.produtos = "1, 3";
    const SqlMovimento sql = MontaSqlMovimento(f, 1, "DT_ENTRADA");
    motor::Consulta notas(inst.motor, Sessao::kAlias, sql.notas);
    sql.liga(notas);
    notas.abre();
    // Receivables land in this table in the session's temporary directory, which
    // LeNotasEFinanceiro fills alongside the invoice list.
    motor::Tabela receber(inst.motor, sessao.DirTmpDb, kTabelaReceber);
    const auto lista = LeNotasEFinanceiro(sessao, notas, receber);
    EXPECT_EQ(lista->quantidadeRegistros(), 2);  // 101 (two products) once, 103 once
    // Invoice rows are found by branch, number, partner and entry date.
    ASSERT_TRUE(lista->buscaChave({1, 101, kCliente, "2024-03-10"}));
    EXPECT_EQ(lista->valor("NOME").comoTexto(), "AUTO PECAS LTDA");

    // Clears the index name before the key searches below, whose values are branch, system,
    // partner and receivable number.
    receber.defineIndice("");
    ASSERT_TRUE(receber.buscaChave({1, "0", kCliente, "000101A"}));
    EXPECT_DOUBLE_EQ(receber.valor("ValorPago").comoReal(), 25);
    EXPECT_EQ(receber.valor("DataPagamento").comoTexto(), "2024-04-05");
    ASSERT_TRUE(receber.buscaChave({1, "0", kCliente, "000101B"}));
    // B has no payment, so it shows 0 paid and a null date rather than a zero date.
    EXPECT_DOUBLE_EQ(receber.valor("ValorPago").comoReal(), 0);
    EXPECT_TRUE(receber.valor("DataPagamento").ehNulo());
    EXPECT_EQ(receber.quantidadeRegistros(), 2);
}

}  // namespace
