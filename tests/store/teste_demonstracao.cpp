// The demo data is consistent: invoice items have their header and movement type, balances
// follow the previous month plus the month's items, documents total their items, orders
// closed are withdrawn and open ones hold the commitment, check digits are valid, and the
// same seed gives the same data. Every check is computed here from the tables themselves.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <tuple>

#include "engine/motor.h"
#include "engine/tabela.h"
#include "session/arredonda.h"
#include "store/demonstracao.h"
#include "store/instalacao.h"
#include "store/instalacao_existente.h"
#include "tests/banco_de_teste.h"
#include "tests/engine/pasta_temporaria.h"

using namespace motor;
namespace fs = std::filesystem;

namespace {

// Checks the demo data of one branch against its own tables. A suite fixture builds one
// installation and runs geraDemonstracao once, with small sizes and seed 7. Each test scans tables
// through cada and rebuilds the expected values in maps keyed by invoice, product and month, or
// document, then compares. Items are checked against invoice headers and Histest directions,
// balances and moving-average values against the items, document totals against items and labour
// hours, closed orders against their withdrawal invoices and receivables, and open orders against
// product commitments. Other checks cover CPF, CNPJ and EAN-13 digits, same-seed reproducibility,
// empty sizes and progress reports.
constexpr int kFilial = 1;

// An installation with its company folder, as the administration command makes it.
struct Instalacao {
    PastaTemporaria pasta;
    Motor m;
    std::string empresa;
    explicit Instalacao() {
        usaServidorDoTeste(m, pasta);
        const auto opcoes = instalacao::opcoesPadrao(pasta.path());
        instalacao::criaInstalacao(m, opcoes);
        // The company folder is taken from the first configured company, after the installation
        // has created it.
        empresa = instalacao::pastaEmpresa(opcoes.caminhos, opcoes.empresas.front());
    }
};

// Calls f for each row of the table (all branches).
template <class F>
void cada(Motor& m, const std::string& pasta, const std::string& tabela, F f) {
    // Opens the table without a filter, so f sees every row of every branch in the table's own
    // order.
    Tabela t(m, pasta, tabela);
    t.abre();
    for (t.primeiro(); !t.eof(); t.proximo()) f(t);
}

int64_t inteiro(Tabela& t, const char* campo) { return t.valor(campo).comoInteiro(); }
double real(Tabela& t, const char* campo) { return t.valor(campo).comoReal(); }
std::string texto(Tabela& t, const char* campo) { return t.valor(campo).comoTexto(); }

using ChaveNota = std::tuple<int64_t, int64_t, int64_t, int64_t, std::string>;
ChaveNota chaveNota(Tabela& t) {
    return {inteiro(t, "Filial"), inteiro(t, "Num_Nota"), inteiro(t, "Tipo_Nota"), inteiro(t, "Cod_Clifor"),
            texto(t, "DT_ENTRADA")};
}

// Takes "AAAAMM" and returns the month before, e.g. "202401" gives "202312" because month 0 wraps
// to 12 of the previous year.
std::string mesAnterior(const std::string& anoMes) {
    int ano = std::stoi(anoMes.substr(0, 4)), mes = std::stoi(anoMes.substr(4, 2));
    if (--mes == 0) {
        mes = 12;
        --ano;
    }
    char s[16];
    // The modulo operations keep the year at four digits and the month at two, so the output is
    // always six characters.
    std::snprintf(s, sizeof s, "%04d%02d", ano % 10000, mes % 100);
    return s;
}

// Checks the digit at position base against a mod-11 sum of the digits before it. CPF weights
// count down from pesoInicial. CNPJ weights cycle 2 to 9 from the right: for base 12, they are
// 5,4,3,2,9,8,7,6,5,4,3,2.
bool digitosModulo11(const std::string& d, size_t base, int pesoInicial, bool cnpj) {
    int soma = 0;
    for (size_t i = 0; i < base; ++i) {
        const int peso = cnpj ? static_cast<int>(base - 1 - i) % 8 + 2 : pesoInicial - static_cast<int>(i);
        soma += (d[i] - '0') * peso;
    }
    const int resto = soma % 11;
    // A remainder below 2 gives digit 0, else 11 minus it. For 52998224725 the first sum is 295,
    // 295 % 11 = 9 and 11 - 9 = 2, the tenth digit.
    return d[base] - '0' == (resto < 2 ? 0 : 11 - resto);
}

bool cpfValido(const std::string& d) {
    // The last clause rejects numbers made of one repeated digit, such as 11111111111, which pass
    // both sums.
    return d.size() == 11 && digitosModulo11(d, 9, 10, false) && digitosModulo11(d, 10, 11, false) &&
           d.find_first_not_of(d[0]) != std::string::npos;
}

bool cnpjValido(const std::string& d) {
    // Both CNPJ digits are checked in turn: the first over 12 digits and the second over 13, which
    // include the first.
    return d.size() == 14 && digitosModulo11(d, 12, 0, true) && digitosModulo11(d, 13, 0, true);
}

// EAN-13 weighs digits 1,3,1,3… from the left. For 7891000315507 the sum is 73, and (10 - 3) % 10
// = 7, the last digit; the outer % 10 turns a remainder of 0 into check digit 0.
bool ean13Valido(const std::string& d) {
    if (d.size() != 13 || d.find_first_not_of("0123456789") != std::string::npos) return false;
    int soma = 0;
    for (size_t i = 0; i < 12; ++i) soma += (d[i] - '0') * (i % 2 ? 3 : 1);
    return (10 - soma % 10) % 10 == d[12] - '0';
}

// Few parts for many invoices and orders, so that parts run short, orders compete with sales for
// the same stock and products are bought at several prices.
demonstracao::Tamanhos tamanhosDoTeste() {
    // Starts from the small preset and overrides only the counts the consistency tests stress.
    auto t = demonstracao::pequena();
    t.produtos = 40;
    t.servicos = 12;
    t.documentos = 150;
    t.notasPorMes = 60;
    return t;
}

// One demo branch shared by the consistency tests.
class Demonstracao : public ::testing::Test {
protected:
    // Runs once for the whole suite, so every TEST_F below reads the same generated data and must
    // not change it.
    static void SetUpTestSuite() {
        inst = new Instalacao();
        demonstracao::geraDemonstracao(inst->m, inst->empresa, kFilial, tamanhosDoTeste(), 7);
    }
    // Frees the shared installation after the last test of the suite.
    static void TearDownTestSuite() {
        delete inst;
        inst = nullptr;
    }
    static Instalacao* inst;
    Motor& m() { return inst->m; }
    const std::string& pasta() { return inst->empresa; }

    // The tests treat Param_Hist below 50 as an entry, above 50 as an exit and exactly 50 as no
    // stock movement.
    std::map<int64_t, int64_t> direcoes() {  // Est_Hist -> Param_Hist
        std::map<int64_t, int64_t> r;
        cada(m(), pasta(), "Histest.DB", [&](Tabela& t) { r[inteiro(t, "Est_Hist")] = inteiro(t, "Param_Hist"); });
        return r;
    }
    // Maps each header to its movement type; items find their header through the same five-part
    // key.
    std::map<ChaveNota, int64_t> cabecalhos() {  // invoice key -> Est_Hist
        std::map<ChaveNota, int64_t> r;
        cada(m(), pasta(), "Notas.DB", [&](Tabela& t) { r[chaveNota(t)] = inteiro(t, "Est_Hist"); });
        return r;
    }
};
Instalacao* Demonstracao::inst = nullptr;

TEST(DigitosDeVerificacao, ValidadoresDoTesteConferemComCasosConhecidos) {
    EXPECT_TRUE(cpfValido("52998224725"));
    EXPECT_FALSE(cpfValido("52998224715"));
    EXPECT_TRUE(cnpjValido("11222333000181"));
    EXPECT_FALSE(cnpjValido("11222333000182"));
    EXPECT_TRUE(ean13Valido("7891000315507"));
    EXPECT_FALSE(ean13Valido("7891000315508"));
}

TEST_F(Demonstracao, CadaItemDeNotaTemCabecalhoETipoDeMovimento) {
    const auto tipos = direcoes();
    const auto notas = cabecalhos();
    std::set<int64_t> tiposUsados;
    int64_t itens = 0;
    cada(m(), pasta(), "Notai.DB", [&](Tabela& t) {
        ++itens;
        auto it = notas.find(chaveNota(t));
        // ASSERT inside the lambda only leaves the lambda, so the scan goes on to the next item.
        ASSERT_NE(it, notas.end()) << "item sem cabeçalho: nota " << inteiro(t, "Num_Nota");
        ASSERT_TRUE(tipos.count(it->second)) << "tipo de movimento " << it->second << " fora de Histest";
        tiposUsados.insert(it->second);
        const auto data = texto(t, "DT_ENTRADA");
        // ANO_MES must be the first four characters of the date followed by characters 5 and 6.
        EXPECT_EQ(texto(t, "ANO_MES"), data.substr(0, 4) + data.substr(5, 2));
        EXPECT_EQ(inteiro(t, "Cod_Deposi"), 1);
        EXPECT_EQ(texto(t, "TAMANHO"), "");
        EXPECT_GT(real(t, "QUANTIDADE"), 0);
    });
    // The test sizes must give over 500 items, so the checks cover a real volume of data.
    EXPECT_GT(itens, 500);
    bool entrada = false, saida = false;
    // Each type used is an entry or an exit by Param_Hist; the data must contain both.
    for (auto h : tiposUsados) (tipos.at(h) < 50 ? entrada : saida) = true;
    EXPECT_TRUE(entrada && saida);
}

TEST_F(Demonstracao, SaldoDoMesEhOAnteriorMaisOsItensDoMesENuncaNegativo) {
    const auto tipos = direcoes();
    const auto notas = cabecalhos();
    // Net quantity of each product per month, and per day split into entries and exits.
    std::map<std::pair<int64_t, std::string>, double> liquido;
    std::map<int64_t, std::map<std::string, std::pair<double, double>>> porDia;
    cada(m(), pasta(), "Notai.DB", [&](Tabela& t) {
        // at() throws if an item lacks its header or type, which the previous test checks
        // separately.
        const int64_t param = tipos.at(notas.at(chaveNota(t)));
        if (param == 50) return;
        const double q = real(t, "QUANTIDADE");
        const int64_t produto = inteiro(t, "Cod_Reduz");
        // Net change per product and month: entries add, exits subtract.
        liquido[{produto, texto(t, "ANO_MES")}] += param < 50 ? q : -q;
        // Per product and day, the day's entries and exits are kept apart so that exits can be
        // checked against the day's opening stock.
        auto& dia = porDia[produto][texto(t, "DT_ENTRADA")];
        (param < 50 ? dia.first : dia.second) += q;
    });
    std::map<std::pair<int64_t, std::string>, double> saldos;
    std::set<std::string> meses;
    cada(m(), pasta(), "Sldpr.DB", [&](Tabela& t) {
        ASSERT_EQ(inteiro(t, "Filial"), kFilial);
        ASSERT_EQ(texto(t, "Tamanho"), "");
        ASSERT_EQ(inteiro(t, "Cod_Deposi"), 1);
        saldos[{inteiro(t, "Cod_Reduz"), texto(t, "Ano_Mes")}] = real(t, "Fisico");
        meses.insert(texto(t, "Ano_Mes"));
        // Fisico2 must mirror Fisico; the average cost is never negative and is zero when there is
        // no stock.
        EXPECT_DOUBLE_EQ(real(t, "Fisico2"), real(t, "Fisico"));
        EXPECT_GE(real(t, "Medio"), 0);
        if (real(t, "Fisico") == 0) {
            EXPECT_EQ(real(t, "Medio"), 0);
        }
    });
    // One balance month for each configured month.
    ASSERT_EQ(meses.size(), static_cast<size_t>(tamanhosDoTeste().meses));
    const std::string ultimoMes = *meses.rbegin();
    for (const auto& [chave, fisico] : saldos) {
        const auto& [produto, mes] = chave;
        auto anterior = saldos.find({produto, mesAnterior(mes)});
        // Previous month's balance, or 0 if there is no row, plus the month's net: 5 carried, 3 in
        // and 2 out gives 6.
        const double esperado = (anterior == saldos.end() ? 0.0 : anterior->second) +
                                (liquido.count(chave) ? liquido.at(chave) : 0.0);
        EXPECT_NEAR(fisico, esperado, 1e-6) << "produto " << produto << " mês " << mes;
        EXPECT_GE(fisico, -1e-9) << "produto " << produto << " mês " << mes;
        // The chain of a product with stock goes on to the current month.
        if (fisico != 0 && mes != ultimoMes) {
            // The next month is computed inline, and month 13 wraps to January of the next year.
            int ano = std::stoi(mes.substr(0, 4)), m = std::stoi(mes.substr(4, 2)) + 1;
            if (m == 13) m = 1, ++ano;
            char seguinte[16];
            std::snprintf(seguinte, sizeof seguinte, "%04d%02d", ano % 10000, m % 100);
            EXPECT_TRUE(saldos.count({produto, seguinte})) << "produto " << produto << " sem saldo em " << seguinte;
        }
    }
    // Every product-month with movement must also have a balance row.
    for (const auto& [chave, q] : liquido)
        EXPECT_TRUE(saldos.count(chave)) << "movimento sem saldo: produto " << chave.first << " mês " << chave.second;
    // Whatever the order of a day's items, exits only take what was there when the day began.
    for (const auto& [produto, dias] : porDia) {
        double estoque = 0;
        for (const auto& [dia, es] : dias) {
            // Only the opening stock is compared with the exits, so entries on the same day cannot
            // cover them.
            EXPECT_GE(estoque - es.second, -1e-9) << "produto " << produto << " em " << dia;
            estoque += es.first - es.second;
        }
    }
}

TEST_F(Demonstracao, ValorDoSaldoEhOEstoqueAoCustoMedioMovel) {
    const auto tipos = direcoes();
    const auto notas = cabecalhos();
    // quantidade and valor of one item line; valor is used only for entries.
    struct Movimento {
        double quantidade, valor;  // valor: the cost of an entry line
    };
    // product -> day -> entries, exits; entries of a day come before its exits.
    std::map<int64_t, std::map<std::string, std::pair<std::vector<Movimento>, std::vector<Movimento>>>> movimentos;
    cada(m(), pasta(), "Notai.DB", [&](Tabela& t) {
        const int64_t param = tipos.at(notas.at(chaveNota(t)));
        auto& dia = movimentos[inteiro(t, "Cod_Reduz")][texto(t, "DT_ENTRADA")];
        // An entry's cost is the sum of the three ICMS base fields of the line; type 50 lines are
        // dropped below.
        const Movimento mv{real(t, "QUANTIDADE"), real(t, "BT_ICMS") + real(t, "BI_ICMS") + real(t, "BO_ICMS")};
        if (param < 50) dia.first.push_back(mv);
        else if (param > 50) dia.second.push_back(mv);
    });
    std::map<std::pair<int64_t, std::string>, double> valorNoFimDoMes;
    for (const auto& [produto, dias] : movimentos) {
        double q = 0, v = 0;
        for (const auto& [dia, es] : dias) {
            for (const auto& e : es.first) q += e.quantidade, v += e.valor;
            for (const auto& s : es.second) {
                // An exit removes its share at the current average: q 10, v 100, exit 4 gives v
                // 100 - 4*100/10 = 60. An exit that empties the stock sets v to 0, so no rounding
                // residue is left.
                v = std::abs(q - s.quantidade) < 1e-9 ? 0 : v - s.quantidade * v / q;
                q -= s.quantidade;
            }
            // Later days of the month overwrite earlier ones, so the map ends with each product's
            // value at the end of each month with movement.
            valorNoFimDoMes[{produto, dia.substr(0, 4) + dia.substr(5, 2)}] = q == 0 ? 0 : v;
        }
    }
    int conferidos = 0;
    cada(m(), pasta(), "Sldpr.DB", [&](Tabela& t) {
        auto it = valorNoFimDoMes.find({inteiro(t, "Cod_Reduz"), texto(t, "Ano_Mes")});
        if (it == valorNoFimDoMes.end()) return;  // a month without movement carries the last value
        EXPECT_NEAR(real(t, "Medio"), it->second, 0.001) << "produto " << inteiro(t, "Cod_Reduz");
        ++conferidos;
    });
    // At least 100 product-months must have been compared, so the check covers a real volume of
    // data.
    EXPECT_GT(conferidos, 100);
}

TEST_F(Demonstracao, TotaisDosDocumentosSaoASomaDosItens) {
    struct Somas {
        double pecas = 0, servicos = 0;
        std::set<int64_t> itens;
    };
    // Filial, Tipo and document number, the key used to join items to their OrcaOfic header.
    std::map<std::tuple<int64_t, std::string, int64_t>, Somas> porDocumento;
    std::map<std::tuple<int64_t, int64_t, int64_t>, std::pair<double, double>> horas;  // OS, item -> worked, charged
    cada(m(), pasta(), "OperMeca.DB", [&](Tabela& t) {
        auto& h = horas[{inteiro(t, "Filial"), inteiro(t, "NumOS"), inteiro(t, "Item")}];
        h.first += real(t, "HorasTrabalhadas");
        h.second += real(t, "HorasCobradas");
        // Operations that have ended must start before they end; the comparison is on the texts.
        if (!t.valor("Fim").ehNulo()) {
            EXPECT_LT(texto(t, "Inicio"), texto(t, "Fim"));
        }
    });
    cada(m(), pasta(), "OrcaOfii.DB", [&](Tabela& t) {
        const double q = real(t, "Quantidade"), bruto = real(t, "PrecoUniBru"), liquido = real(t, "PrecoUniLiq");
        const double perc = real(t, "PerDesc");
        // A percentage discount is truncated to the cent: a gross price of 19.99 at 10 gives
        // 199.9, which becomes 199 and then 1.99. The 1e-7 keeps a product that is an exact cent
        // from being truncated down a cent. Without a percentage, the fixed ValDesc is used.
        const double desconto = perc > 0 ? std::trunc(bruto * perc + 1e-7) / 100 : real(t, "ValDesc");
        EXPECT_NEAR(liquido, bruto - desconto, 1e-9);
        EXPECT_NEAR(real(t, "TotalItem"), q * liquido, 1e-9);
        auto& s = porDocumento[{inteiro(t, "Filial"), texto(t, "Tipo"), inteiro(t, "NumOrca")}];
        // Item numbers must not repeat within one document.
        EXPECT_TRUE(s.itens.insert(inteiro(t, "Item")).second) << "número de item repetido";
        (texto(t, "TipoItem") == "Peca" ? s.pecas : s.servicos) += q * liquido;
        if (texto(t, "TipoItem") == "Serv" && texto(t, "Tipo") == "Osv") {
            // operator[] yields zeros when an item has no operations, so such a service item must
            // show zero hours.
            const auto h = horas[{inteiro(t, "Filial"), inteiro(t, "NumOrca"), inteiro(t, "Item")}];
            EXPECT_NEAR(real(t, "HorasTrabalhadas"), h.first, 1e-9);
            EXPECT_NEAR(real(t, "HorasCobradas"), h.second, 1e-9);
        }
    });
    std::map<std::string, std::vector<int64_t>> codigos;
    int abertas = 0, fechadas = 0;
    cada(m(), pasta(), "OrcaOfic.DB", [&](Tabela& t) {
        const auto tipo = texto(t, "Tipo");
        codigos[tipo].push_back(inteiro(t, "Codigo"));
        auto it = porDocumento.find({inteiro(t, "Filial"), tipo, inteiro(t, "Codigo")});
        ASSERT_NE(it, porDocumento.end()) << "documento sem itens";
        // Header totals are the item sums rounded to two decimals.
        EXPECT_DOUBLE_EQ(real(t, "ValorPecas"), Arredonda(2, it->second.pecas));
        EXPECT_DOUBLE_EQ(real(t, "ValorMO"), Arredonda(2, it->second.servicos));
        // Total equals parts plus labour minus ValorFranquia.
        EXPECT_NEAR(real(t, "ValorTotal"), real(t, "ValorPecas") + real(t, "ValorMO") - real(t, "ValorFranquia"), 1e-9);
        EXPECT_NE(inteiro(t, "Cod_Clifor"), 0);
        if (tipo == "Osv") (t.valor("DataFimOS").ehNulo() ? abertas : fechadas)++;
        // Matched documents are removed, so anything left at the end is an item without a header.
        porDocumento.erase(it);
    });
    EXPECT_TRUE(porDocumento.empty()) << "itens sem documento";
    // One sequence per branch and kind, from 1 without gaps.
    for (const auto& [tipo, v] : codigos)
        for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i], static_cast<int64_t>(i) + 1) << tipo;
    // The data must include more than 5 Orc documents, more than 5 closed orders and at least one
    // open order.
    EXPECT_GT(codigos["Orc"].size(), 5u);
    EXPECT_GT(fechadas, 5);
    EXPECT_GT(abertas, 0);
}

TEST_F(Demonstracao, OrdensEncerradasForamBaixadasEAsAbertasEmpenhamSuasPecas) {
    const auto notas = cabecalhos();
    // Parts of closed orders, which must match their withdrawal invoices exactly.
    std::map<std::pair<int64_t, int64_t>, double> pecasPorOrdem;  // (OS, product) -> quantity
    std::map<int64_t, double> empenhoEsperado;
    std::map<int64_t, bool> aberta;
    cada(m(), pasta(), "OrcaOfic.DB", [&](Tabela& t) {
        if (texto(t, "Tipo") == "Osv") aberta[inteiro(t, "Codigo")] = t.valor("DataFimOS").ehNulo();
    });
    cada(m(), pasta(), "OrcaOfii.DB", [&](Tabela& t) {
        if (texto(t, "Tipo") != "Osv" || texto(t, "TipoItem") != "Peca") return;
        const auto os = inteiro(t, "NumOrca");
        // at() requires every order item to have its header; open orders add to the product's
        // expected commitment.
        if (aberta.at(os)) empenhoEsperado[inteiro(t, "Cod_Reduz")] += real(t, "Quantidade");
        else pecasPorOrdem[{os, inteiro(t, "Cod_Reduz")}] += real(t, "Quantidade");
    });
    std::map<int64_t, double> duplicatas;
    // Receivables are summed by Nota, which holds the order code for withdrawal invoices.
    cada(m(), pasta(), "Duplicat.DB", [&](Tabela& t) { duplicatas[inteiro(t, "Nota")] += real(t, "VALOR"); });
    std::map<std::pair<int64_t, int64_t>, double> baixado;
    cada(m(), pasta(), "Notai.DB", [&](Tabela& t) {
        // Items of invoices with Tipo_Nota 3 are the withdrawals, grouped by order and product.
        if (inteiro(t, "Tipo_Nota") == 3) baixado[{inteiro(t, "NumOS"), inteiro(t, "Cod_Reduz")}] += real(t, "QUANTIDADE");
    });
    // Exact map equality: every closed order's parts were withdrawn, and nothing else was.
    EXPECT_EQ(baixado, pecasPorOrdem);
    cada(m(), pasta(), "OrcaOfic.DB", [&](Tabela& t) {
        if (texto(t, "Tipo") != "Osv" || t.valor("DataFimOS").ehNulo()) return;
        EXPECT_EQ(texto(t, "Situacao"), "B");
        // The withdrawal invoice is numbered with the order code, has type 3, the order's client,
        // and the close date as its entry date.
        const ChaveNota chave{kFilial, inteiro(t, "Codigo"), 3, inteiro(t, "Cod_Clifor"), texto(t, "DataFimOS")};
        EXPECT_TRUE(notas.count(chave)) << "OS " << inteiro(t, "Codigo") << " sem nota de baixa";
        if (real(t, "ValorTotal") > 0) {
            // Receivables must add up to the order total within half a cent.
            EXPECT_NEAR(duplicatas[inteiro(t, "Codigo")], real(t, "ValorTotal"), 0.005) << "OS " << inteiro(t, "Codigo");
        }
    });
    // What open orders hold is physically in stock this month.
    std::map<int64_t, double> saldoAtual;
    std::string mesAtual;
    // "AAAAMM" texts sort in month order, so the largest is the current month; a second pass is
    // needed once it is known.
    cada(m(), pasta(), "Sldpr.DB", [&](Tabela& t) { mesAtual = std::max(mesAtual, texto(t, "Ano_Mes")); });
    cada(m(), pasta(), "Sldpr.DB", [&](Tabela& t) {
        if (texto(t, "Ano_Mes") == mesAtual) saldoAtual[inteiro(t, "Cod_Reduz")] = real(t, "Fisico");
    });
    cada(m(), pasta(), "Estproma.DB", [&](Tabela& t) {
        const auto codigo = inteiro(t, "Cod_Reduz");
        EXPECT_NEAR(real(t, "QTD_EMP1"), empenhoEsperado.count(codigo) ? empenhoEsperado.at(codigo) : 0.0, 1e-9)
            << "produto " << codigo;
        // operator[] gives 0 for a product without a balance this month, so its commitment must
        // also be 0.
        EXPECT_GE(saldoAtual[codigo] + 1e-9, real(t, "QTD_EMP1")) << "produto " << codigo;
    });
    EXPECT_FALSE(empenhoEsperado.empty());
}

TEST_F(Demonstracao, CpfCnpjEEan13TemDigitosValidos) {
    int pessoas = 0, empresas = 0;
    cada(m(), pasta(), "CLIFOR.DB", [&](Tabela& t) {
        const auto cgc = texto(t, "CGC");
        // An 11-digit CGC is checked as a CPF, any other length as a CNPJ.
        if (cgc.size() == 11) {
            EXPECT_TRUE(cpfValido(cgc)) << cgc;
            ++pessoas;
        } else {
            EXPECT_TRUE(cnpjValido(cgc)) << cgc;
            ++empresas;
        }
    });
    EXPECT_GT(pessoas, 10);
    EXPECT_GT(empresas, 5);
    std::set<std::string> eans, referencias;
    cada(m(), pasta(), "Estproma.DB", [&](Tabela& t) {
        if (texto(t, "Nivel1") >= "90") return;  // services have no bar code
        const auto ean = texto(t, "GTIN_cEAN");
        EXPECT_TRUE(ean13Valido(ean)) << ean;
        // Bar codes and references must be unique across products.
        EXPECT_TRUE(eans.insert(ean).second) << "código de barras repetido " << ean;
        EXPECT_TRUE(referencias.insert(texto(t, "REFERENCIA")).second) << "referência repetida";
    });
    // One bar code for each configured product; rows skipped as services are not counted.
    EXPECT_EQ(eans.size(), static_cast<size_t>(tamanhosDoTeste().produtos));
}

TEST_F(Demonstracao, CadastrosSeReferemUnsAosOutros) {
    std::map<int64_t, std::string> parceiros;
    cada(m(), pasta(), "CLIFOR.DB", [&](Tabela& t) { parceiros[inteiro(t, "Cod_Clifor")] = texto(t, "NOME"); });
    std::set<int64_t> modelos, placas;
    cada(m(), pasta(), "ModeVeic.db", [&](Tabela& t) { modelos.insert(inteiro(t, "Codigo")); });
    Tabela limites(m(), pasta(), "LIMITCOD.DB");
    limites.abre();
    // Positions limites on the branch's row; the range fields are read from that row here and
    // again at the end.
    ASSERT_TRUE(limites.buscaChave({kFilial}));
    const auto iniBan = inteiro(limites, "Cod_IniBan"), fimBan = inteiro(limites, "Cod_FimBan");
    const auto iniCli = inteiro(limites, "Cod_IniCli"), fimCli = inteiro(limites, "Cod_FimCli");
    // Old plates have three letters and four digits; Mercosul plates have a letter at the fifth
    // position.
    const std::regex formatoPlaca("[A-Z]{3}[0-9][A-Z0-9][0-9]{2}");
    std::set<std::string> todasPlacas;
    int antigas = 0, mercosul = 0, seguradas = 0;
    cada(m(), pasta(), "Veiculos.db", [&](Tabela& t) {
        const auto placa = texto(t, "Placa");
        EXPECT_TRUE(std::regex_match(placa, formatoPlaca)) << placa;
        (std::isdigit(static_cast<unsigned char>(placa[4])) ? antigas : mercosul)++;
        todasPlacas.insert(placa);
        const auto dono = inteiro(t, "Cod_Propr");
        // The owner must be a registered partner inside the branch's client code range.
        EXPECT_TRUE(parceiros.count(dono) && dono >= iniCli && dono <= fimCli) << placa;
        EXPECT_TRUE(modelos.count(inteiro(t, "Cod_Modelo"))) << placa;
        const auto seguradora = inteiro(t, "Cod_Segur");
        if (seguradora != 0) {
            ++seguradas;
            // An insurer, when set, must be a partner inside the other code range of the branch.
            EXPECT_TRUE(parceiros.count(seguradora) && seguradora >= iniBan && seguradora <= fimBan) << placa;
        }
    });
    EXPECT_GT(antigas, 0);
    EXPECT_GT(mercosul, 0);
    EXPECT_GT(seguradas, 0);
    cada(m(), pasta(), "OrcaOfic.DB", [&](Tabela& t) {
        EXPECT_TRUE(parceiros.count(inteiro(t, "Cod_Clifor")));
        if (!t.valor("Placa").ehNulo()) {
            // A document's plate, when set, must be a registered vehicle.
            EXPECT_TRUE(todasPlacas.count(texto(t, "Placa")));
        }
    });
    // The codes given are written back as the last of each range.
    EXPECT_EQ(inteiro(limites, "UltCod_Cli"), parceiros.lower_bound(fimCli + 1) == parceiros.begin()
                                                   ? 0
                                                   : std::prev(parceiros.lower_bound(fimCli + 1))->first);
}

TEST_F(Demonstracao, FilialComDadosNaoRecebeOutraDemonstracao) {
    // Generating again on a branch that already has data must throw and not add to it.
    EXPECT_THROW(demonstracao::geraDemonstracao(m(), pasta(), kFilial, tamanhosDoTeste(), 7), std::runtime_error);
}

// A summary that any change of the data moves.
std::vector<double> resumo(Motor& m, const std::string& pasta) {
    std::vector<double> r;
    for (const char* tabela : {"CLIFOR.DB", "Veiculos.db", "Estproma.DB", "Notas.DB", "Notai.DB", "Sldpr.DB",
                               "OrcaOfic.DB", "OrcaOfii.DB", "OperMeca.DB"}) {
        Tabela t(m, pasta, tabela);
        t.abre();
        r.push_back(static_cast<double>(t.quantidadeRegistros()));
    }
    double quantidades = 0, totais = 0, codigos = 0;
    cada(m, pasta, "Notai.DB", [&](Tabela& t) { quantidades += real(t, "QUANTIDADE") * static_cast<double>(inteiro(t, "Cod_Reduz")); });
    cada(m, pasta, "OrcaOfic.DB", [&](Tabela& t) { totais += real(t, "ValorTotal"); });
    cada(m, pasta, "CLIFOR.DB", [&](Tabela& t) { codigos += static_cast<double>(std::stoll(texto(t, "CGC").substr(0, 9))); });
    r.insert(r.end(), {quantidades, totais, codigos});
    return r;
}

TEST(DemonstracaoSemente, MesmaSementeMesmosDadosOutraSementeOutros) {
    auto tamanhos = demonstracao::pequena();
    tamanhos.meses = 3;
    // Three separate installations, so each generation starts from empty tables.
    Instalacao a, b, c;
    demonstracao::geraDemonstracao(a.m, a.empresa, kFilial, tamanhos, 11);
    demonstracao::geraDemonstracao(b.m, b.empresa, kFilial, tamanhos, 11);
    demonstracao::geraDemonstracao(c.m, c.empresa, kFilial, tamanhos, 12);
    // Seed 11 twice must give equal summaries, and seed 12 must give a different one.
    EXPECT_EQ(resumo(a.m, a.empresa), resumo(b.m, b.empresa));
    EXPECT_NE(resumo(a.m, a.empresa), resumo(c.m, c.empresa));
}

TEST(DemonstracaoTamanhos, RegistrosVaziosNaoImpedemAGeracao) {
    Instalacao a;
    // Every count is zero except the number of months.
    demonstracao::Tamanhos nada{};
    nada.clientes = nada.fornecedores = nada.veiculos = nada.produtos = nada.servicos = 0;
    nada.notasPorMes = nada.documentos = 0;
    nada.meses = 2;
    // Generation must not throw with empty registers, and it must write no invoice items.
    ASSERT_NO_THROW(demonstracao::geraDemonstracao(a.m, a.empresa, kFilial, nada, 1));
    Tabela itens(a.m, a.empresa, "Notai.DB");
    itens.abre();
    EXPECT_EQ(itens.quantidadeRegistros(), 0);
    // Parts without clients or services: purchases only, no documents.
    auto soPecas = nada;
    soPecas.produtos = 20;
    soPecas.notasPorMes = 30;
    soPecas.documentos = 10;
    Instalacao b;
    // With products and orders but no clients or services, generation must not throw and must
    // create no documents.
    ASSERT_NO_THROW(demonstracao::geraDemonstracao(b.m, b.empresa, kFilial, soPecas, 1));
    Tabela documentos(b.m, b.empresa, "OrcaOfic.DB");
    documentos.abre();
    EXPECT_EQ(documentos.quantidadeRegistros(), 0);
}

TEST(DemonstracaoProgresso, InformaEtapasEChegaAoTotal) {
    Instalacao a;
    auto tamanhos = demonstracao::pequena();
    tamanhos.meses = 2;
    std::map<std::string, std::pair<int64_t, int64_t>> ultimo;
    // The callback keeps only the last reported (done, total) pair of each step.
    demonstracao::geraDemonstracao(a.m, a.empresa, kFilial, tamanhos, 1,
                                   [&](const std::string& etapa, int64_t feito, int64_t total) {
                                       ultimo[etapa] = {feito, total};
                                   });
    ASSERT_GE(ultimo.size(), 4u);
    // At least four steps, and each one's last report must reach its total.
    for (const auto& [etapa, v] : ultimo) EXPECT_EQ(v.first, v.second) << etapa;
}

}  // namespace
