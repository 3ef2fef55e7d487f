// The month's average cost recomputed over the demo data, checked row by row and item by item
// against a plain replay of the invoice items written here, from SQL reads alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include "engine/consulta.h"
#include "session/arredonda.h"
#include "stock/recalcula_custo_medio.h"
#include "store/demonstracao.h"
#include "tests/stock/saldos_teste.h"

namespace {

using Chave = std::tuple<std::string, int, std::string, int>;  // month, product, size, depot
using ChaveItem = std::tuple<int, int, int, std::string, int>;  // invoice, type, partner, date, item

// One invoice item as read by itens(): the balance row it belongs to, its identity for matching
// after the recomputation, and the quantities and costs it carries.
struct ItemLido {
    Chave chave;
    ChaveItem id;
    std::optional<int> param;  // none: no header or no movement type
    double quantidade = 0, quantidade2 = 0, custoInformado = 0, custo = 0, medio = 0;
};

// A balance row as compared: quantity, second quantity and total value.
struct Linha {
    double fisico = 0, fisico2 = 0, medio = 0;
};

// Four-place rounding with the session's Arredonda, which the replay applies at each step.
double r4(double v) { return Arredonda(4, v); }

class CustoMedioDemonstracao : public saldos_teste::SaldosTeste {
protected:
    // The query is opened before it is returned. Callers walk it with eof and proximo while the
    // pointer lives.
    std::unique_ptr<motor::Consulta> consulta(const std::string& sql) {
        auto q = std::make_unique<motor::Consulta>(inst.motor, Sessao::kAlias, sql);
        q->abre();
        return q;
    }

    // Every item of the branch in the order of the "AnoMes" index, with its movement type.
    std::vector<ItemLido> itens() {
        // The sort leads with the four Chave columns, so each balance row's items come together
        // and in replay order. The replay steps through this list beside the row map's key order,
        // which this sort must agree with.
        auto c = consulta(
            "SELECT i.ANO_MES, i.Cod_Reduz, i.TAMANHO, i.Cod_Deposi, i.Num_Nota, i.Tipo_Nota, i.Cod_Clifor, "
            "i.DT_ENTRADA, i.Num_Item, h.Param_Hist, n.Num_Nota, i.QUANTIDADE, i.Quantidade2, i.CUSTO_INF, "
            "i.VLR_CUSTO, i.VLR_MEDIO "
            "FROM Notai AS i LEFT JOIN Notas AS n ON n.Filial = i.Filial AND n.Num_Nota = i.Num_Nota "
            "AND n.Tipo_Nota = i.Tipo_Nota AND n.Cod_Clifor = i.Cod_Clifor AND n.DT_ENTRADA = i.DT_ENTRADA "
            "LEFT JOIN Histest AS h ON h.Est_Hist = n.Est_Hist WHERE i.Filial = 1 "
            "ORDER BY i.ANO_MES, i.Cod_Reduz, i.TAMANHO, i.Cod_Deposi, i.DT_ENTRADA, i.Num_Nota, i.Tipo_Nota, "
            "i.Cod_Clifor, i.Num_Item");
        auto& q = *c;
        std::vector<ItemLido> r;
        for (; !q.eof(); q.proximo()) {
            ItemLido i;
            i.chave = {q.valor(0).comoTexto(), static_cast<int>(q.valor(1).comoInteiro()), q.valor(2).comoTexto(),
                       static_cast<int>(q.valor(3).comoInteiro())};
            i.id = {static_cast<int>(q.valor(4).comoInteiro()), static_cast<int>(q.valor(5).comoInteiro()),
                    static_cast<int>(q.valor(6).comoInteiro()), q.valor(7).comoTexto(),
                    static_cast<int>(q.valor(8).comoInteiro())};
            // Both joins are LEFT. A null n.Num_Nota means the header is missing, and a null
            // Param_Hist means its movement type is not in Histest; either one leaves param empty.
            if (!q.valor(9).ehNulo() && !q.valor(10).ehNulo()) i.param = static_cast<int>(q.valor(9).comoInteiro());
            i.quantidade = q.valor(11).comoReal();
            i.quantidade2 = q.valor(12).comoReal();
            i.custoInformado = q.valor(13).comoReal();
            i.custo = q.valor(14).comoReal();
            i.medio = q.valor(15).comoReal();
            r.push_back(i);
        }
        return r;
    }

    // Every branch-1 row, keyed as the items are. The map gives month-first key order.
    std::map<Chave, Linha> linhas() {
        auto c = consulta("SELECT Ano_Mes, Cod_Reduz, Tamanho, Cod_Deposi, Fisico, Fisico2, Medio FROM Sldpr "
                          "WHERE Filial = 1");
        auto& q = *c;
        std::map<Chave, Linha> r;
        for (; !q.eof(); q.proximo())
            r[{q.valor(0).comoTexto(), static_cast<int>(q.valor(1).comoInteiro()), q.valor(2).comoTexto(),
               static_cast<int>(q.valor(3).comoInteiro())}] = {q.valor(4).comoReal(), q.valor(5).comoReal(),
                                                              q.valor(6).comoReal()};
        return r;
    }

    // Maps each branch-1 product to its CustoMedio.
    std::map<int, double> custosMedios() {
        auto c = consulta("SELECT Cod_Reduz, CustoMedio FROM Estproma WHERE Filial = 1");
        auto& q = *c;
        std::map<int, double> r;
        for (; !q.eof(); q.proximo()) r[static_cast<int>(q.valor(0).comoInteiro())] = q.valor(1).comoReal();
        return r;
    }
};

// Gives the month before a "YYYYMM" month: "202401" gives "202312", and "202405" gives "202404".
std::string mesAnterior(const std::string& anoMes) {
    int ano = std::stoi(anoMes.substr(0, 4)), mes = std::stoi(anoMes.substr(4));
    if (--mes == 0) {
        mes = 12;
        --ano;
    }
    char t[32];
    std::snprintf(t, sizeof t, "%04d%02d", ano, mes);
    return t;
}

TEST_F(CustoMedioDemonstracao, CadaLinhaEItemIgualAoReplayDosItens) {
    demonstracao::geraDemonstracao(inst.motor, sessao.DirDados, 1, demonstracao::pequena(), 7);
    const auto antes = itens();
    const auto linhasAntes = linhas();
    // Starts from the stored values. A product whose depot-1 rows never end with both quantity and
    // value keeps its stored cost.
    auto esperadoProduto = custosMedios();
    std::set<std::string> meses;
    for (const auto& i : antes) meses.insert(std::get<0>(i.chave));
    // At least six months, so that later months build on recomputed ones.
    ASSERT_GE(meses.size(), 6u);

    for (const auto& m : meses) {
        SCOPED_TRACE(m);
        // The set runs months in ascending order, so each month follows the one before. The key's
        // "YYYYMM" becomes the "MMYYYY" the call takes, over every product.
        ASSERT_TRUE(RecalculaCustoMedio(sessao, m.substr(4) + m.substr(0, 4), 0, INT_MAX, notas, notai, estproma,
                                        sldpr, histest));
    }
    const auto depois = itens();
    const auto linhasDepois = linhas();
    // Only item fields are rewritten. The same count, read in the same order, keeps antes and
    // depois index-aligned.
    ASSERT_EQ(depois.size(), antes.size());

    // The replay: each month in order, each row of the month from the previous month's row as
    // this replay left it (or as stored, for a month not replayed), then the row's items.
    std::map<Chave, Linha> esperado;
    size_t proximoItem = 0, itensConferidos = 0, saidasDeTudo = 0;
    // With month-first key order, the previous month's row is already in esperado when a month
    // needs it.
    for (const auto& [chave, linhaAntes] : linhasAntes) {
        const auto& [mes, produto, tamanho, deposito] = chave;
        // A month with no items was never recomputed. Its stored row stands as expected and seeds
        // the following month.
        if (!meses.count(mes)) {
            esperado[chave] = linhaAntes;
            continue;
        }
        // A row with no row in the month before starts from nothing.
        double v = 0, q = 0, q2 = 0;
        const Chave anterior{mesAnterior(mes), produto, tamanho, deposito};
        if (auto it = esperado.find(anterior); it != esperado.end()) {
            v = it->second.medio;
            q = it->second.fisico;
            q2 = it->second.fisico2;
        }
        while (proximoItem < antes.size() && antes[proximoItem].chave < chave) ++proximoItem;
        // These are the items of this row. Items keyed to no stored row were passed over just
        // above.
        for (; proximoItem < antes.size() && antes[proximoItem].chave == chave; ++proximoItem) {
            const auto& i = antes[proximoItem];
            ASSERT_TRUE(i.param) << "item sem nota ou tipo de movimento";
            // Type 2 entries take the cost of the moment, which this replay does not model.
            ASSERT_NE(*i.param, 2) << "a demonstração não tem entradas pelo custo médio";
            double custo = i.custo, medio = i.medio;
            // Types below 49 enter and those above 50 leave. Types 49 and 50 move nothing and keep
            // their stored costs. An entry takes CUSTO_INF over VLR_CUSTO when it is set.
            if (*i.param < 49) {
                if (i.custoInformado != 0) custo = i.custoInformado;
                v += custo;
                q = r4(q + i.quantidade);
                q2 += i.quantidade2;
                // The unit is 0 when there is no quantity or no positive value, and it is never
                // below 0.
                medio = q != 0 && v > 0 ? std::max(0.0, r4(v / q)) : 0;
            } else if (*i.param > 50) {
                // Compared at four places, an exit that empties the stock takes all the value
                // left, residue included.
                if (r4(q) == r4(i.quantidade)) {
                    ++saidasDeTudo;
                    custo = v;
                    if (q != 0) medio = std::max(0.0, r4(v / q));
                    v = 0;
                } else if (q != 0) {
                    custo = r4(i.quantidade * v / q);
                    medio = std::max(0.0, r4(v / q));
                    v -= custo;
                }
                q = r4(q - i.quantidade);
                q2 -= i.quantidade2;
            }
            // The item at the same index of depois is checked to be the same item before its
            // figures are compared.
            const auto& d = depois[proximoItem];
            ASSERT_EQ(d.id, i.id);
            EXPECT_NEAR(d.custo, custo, 1e-9) << std::get<0>(i.id) << "/" << std::get<4>(i.id);
            EXPECT_NEAR(d.medio, medio, 1e-9) << std::get<0>(i.id) << "/" << std::get<4>(i.id);
            ++itensConferidos;
        }
        Linha l{r4(q), r4(q2), r4(v)};
        // With no quantity, the row also holds no value and no second quantity.
        if (l.fisico == 0) l.medio = l.fisico2 = 0;
        esperado[chave] = l;
        // Only depot 1 sets the product's cost, and only when both value and quantity are nonzero:
        // 390 over 20 gives 19.5.
        if (deposito == 1 && l.medio != 0 && l.fisico != 0) esperadoProduto[produto] = r4(l.medio / l.fisico);

        // at throws if the row is missing after the recomputation.
        const auto& obtida = linhasDepois.at(chave);
        EXPECT_NEAR(obtida.fisico, l.fisico, 1e-9) << mes << " " << produto;
        EXPECT_NEAR(obtida.fisico2, l.fisico2, 1e-9) << mes << " " << produto;
        EXPECT_NEAR(obtida.medio, l.medio, 1e-9) << mes << " " << produto;
    }
    // The replay saw the month's walk at work: items of every kind and exits of the whole stock.
    EXPECT_GT(itensConferidos, antes.size() / 2);
    // At least one exit emptied a stock.
    EXPECT_GT(saidasDeTudo, 0u);
    // Every product's cost must match, whether recomputed or not.
    EXPECT_EQ(custosMedios(), esperadoProduto);
}

}  // namespace
