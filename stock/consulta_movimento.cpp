/*
 * Builds and runs the product movement consult. It checks the user's filter boxes, then assembles
 * two SQL texts that share one WHERE clause and one parameter list. It totals the item result in
 * fixed point, and copies the invoices, their receivables and their payments into scratch tables.
 * RecusaFiltros has to pass before MontaSqlMovimento is called, because MontaSqlMovimento quietly
 * treats an unparsable list box as empty. SqlMovimento::liga binds the same parameters to either
 * query. LeNotasEFinanceiro walks the invoice result once, looking up the salesman, the due-date
 * description, the duplicates and their payments for each invoice.
 */
#include "stock/consulta_movimento.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "session/selecao_multipla.h"
#include "session/tabelas_auxiliares.h"
#include "stock/empenho.h"
#include "stock/quantidade_fixa.h"

using motor::TipoCampo;
using motor::Valor;

namespace {

// Strips whitespace at both ends, so an all-blank text becomes empty. The cast to unsigned char
// keeps bytes above 127 valid arguments for std::isspace.
std::string apara(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// The item query's own columns. A sort field that matches none of the joined tables' fields is
// qualified with Notai.
const char* const kCamposItens[] = {
    "Filial", "Num_Nota", "Tipo_Nota", "Cod_Clifor", "DT_ENTRADA", "Num_Item", "Cod_Reduz", "DESCR_PROD", "TAMANHO",
    "QUANTIDADE", "PRECO_UNIT", "BT_ICMS", "BI_ICMS", "AliquotaIPI", "BO_ICMS", "Nat_Oper", "Est_Hist", "DESCR_HIST",
    "Dt_Emissao", "NOME", "REFERENCIA", "RefFornec", "MARCA", "Nivel1", "Nivel2", "Nivel3", "Nivel4", "Nivel5",
    "Nivel6", "Unid_Pad", "Parametro", "Aliq_Icms", "Ncm", "Calc_TOTALITEM"};

// Where each sort field comes from.
std::string campoQualificado(const std::string& campo) {
    // Fields from joined tables are checked first, so Est_Hist resolves to Notas rather than
    // Notai. Calc_TOTALITEM stays bare because it is an alias computed in the select list.
    static const std::pair<const char*, const char*> deOutras[] = {
        {"Est_Hist", "Notas.Est_Hist"}, {"DESCR_HIST", "Histest.DESCR_HIST"}, {"Dt_Emissao", "Notas.Dt_Emissao"},
        {"NOME", "Clifor.NOME"}, {"Ncm", "Notai3.Ncm"}, {"Calc_TOTALITEM", "Calc_TOTALITEM"}};
    for (const auto& [nome, qualificado] : deOutras)
        if (motor::mesmoNome(campo, nome)) return qualificado;
    for (const char* c : {"REFERENCIA", "RefFornec", "MARCA", "Nivel1", "Nivel2", "Nivel3", "Nivel4", "Nivel5", "Nivel6"})
        if (motor::mesmoNome(campo, c)) return std::string("Estproma.") + c;
    for (const char* c : kCamposItens)
        if (motor::mesmoNome(campo, c)) return std::string("Notai.") + c;
    // Any unknown field sorts by entry date, so text from the caller never reaches the ORDER BY
    // unchecked.
    return "Notai.DT_ENTRADA";
}

// These are inner joins, so an item with no header, supplier or product row is missing from both
// queries.
const char* const kJuncoes =
    " FROM Notai"
    " INNER JOIN Notas ON Notas.Filial = Notai.Filial AND Notas.Num_Nota = Notai.Num_Nota"
    " AND Notas.Tipo_Nota = Notai.Tipo_Nota AND Notas.Cod_Clifor = Notai.Cod_Clifor"
    " AND Notas.DT_ENTRADA = Notai.DT_ENTRADA"
    " INNER JOIN Clifor ON Clifor.Filial = Notai.Filial AND Clifor.Cod_Clifor = Notai.Cod_Clifor"
    " INNER JOIN Estproma ON Estproma.Filial = Notai.Filial AND Estproma.Cod_Reduz = Notai.Cod_Reduz";
// A left join, used only by the item query: an item with no Notai3 row is kept, and its Ncm is
// null.
const char* const kJuncaoNotai3 =
    " LEFT JOIN Notai3 ON Notai3.Filial = Notai.Filial AND Notai3.Num_Nota = Notai.Num_Nota"
    " AND Notai3.Tipo_Nota = Notai.Tipo_Nota AND Notai3.Cod_Clifor = Notai.Cod_Clifor"
    " AND Notai3.DT_ENTRADA = Notai.DT_ENTRADA AND Notai3.Num_Item = Notai.Num_Item";
// A header whose Est_Hist has no Histest row drops out of both queries.
const char* const kJuncaoHistest = " INNER JOIN Histest ON Histest.Est_Hist = Notas.Est_Hist";

// Collects WHERE conditions and their parameters together, so every :name added to condicoes has
// its value in parametros.
struct Montagem {
    std::string condicoes;
    std::vector<std::pair<std::string, Valor>> parametros;

    void igual(const std::string& campo, const std::string& nome, const Valor& valor) {
        condicoes += " AND " + campo + " = :" + nome;
        parametros.emplace_back(nome, valor);
    }
    // Gives each value its own parameter, named by prefix plus index. For example, products 7 and
    // 9 with prefix Prod give "Notai.Cod_Reduz IN (:Prod0, :Prod1)". An empty list adds no
    // condition.
    void lista(const std::string& campo, const std::string& prefixo, const std::vector<int64_t>& valores) {
        if (valores.empty()) return;
        condicoes += " AND " + campo + " IN (";
        for (size_t i = 0; i < valores.size(); ++i) {
            const std::string nome = prefixo + std::to_string(i);
            condicoes += (i ? ", :" : ":") + nome;
            parametros.emplace_back(nome, Valor(static_cast<long long>(valores[i])));
        }
        condicoes += ")";
    }
};

// A level box counts as unset when it holds only zeros and spaces; an empty text also counts.
bool soZeros(const std::string& s) { return std::all_of(s.begin(), s.end(), [](char c) { return c == '0' || c == ' '; }); }

}  // namespace

// Each comma-separated piece is trimmed and must be a whole number that fits in int64_t. "1, 2,3"
// gives {1, 2, 3}. "1,,2", "1,", "x" and an overflowing number give nullopt. std::from_chars
// accepts a leading '-' but not a '+'.
std::optional<std::vector<int64_t>> ListaDeInteiros(const std::string& texto) {
    std::vector<int64_t> r;
    if (apara(texto).empty()) return r;
    size_t inicio = 0;
    while (true) {
        const size_t virgula = texto.find(',', inicio);
        const std::string peca = apara(texto.substr(inicio, virgula == std::string::npos ? std::string::npos
                                                                                          : virgula - inicio));
        int64_t v = 0;
        const auto [fim, erro] = std::from_chars(peca.data(), peca.data() + peca.size(), v);
        if (peca.empty() || erro != std::errc() || fim != peca.data() + peca.size()) return std::nullopt;
        r.push_back(v);
        if (virgula == std::string::npos) return r;
        inicio = virgula + 1;
    }
}

std::optional<std::string> RecusaFiltros(const FiltrosMovimento& f) {
    // A date box counts as empty when it is blank or holds only the mask's separators "/  /".
    const auto semData = [](const std::string& d) { return apara(d).empty() || apara(d) == "/  /"; };
    if (semData(f.dataInicial) || semData(f.dataFinal)) return std::string("Selecione intervalo de datas!");
    // Only the four list boxes are checked here; the CFOP box is handled when the SQL is built.
    const std::pair<const char*, const std::string*> listas[] = {
        {"Historicos", &f.historicos}, {"Produto", &f.produtos}, {"Cliente", &f.clientes},
        {"Parametro", &f.parametros}};
    // Reports only the first failing box, checked in the order Historicos, Produto, Cliente,
    // Parametro.
    for (const auto& [nome, texto] : listas)
        if (!ListaDeInteiros(*texto))
            return std::string("O campo \"") + nome + "\" aceita apenas números inteiros separados por vírgula";
    return std::nullopt;
}

SqlMovimento MontaSqlMovimento(const FiltrosMovimento& f, int filial, const std::string& campoOrdem) {
    Montagem m;
    m.parametros.emplace_back("Filial", filial);
    m.condicoes = " WHERE Notai.Filial = :Filial";
    // The date range applies only when both boxes are filled. The dates are bound as trimmed text,
    // just as they were typed.
    if (!apara(f.dataInicial).empty() && !apara(f.dataFinal).empty()) {
        m.condicoes += " AND Notai.DT_ENTRADA BETWEEN :DataInicial AND :DataFinal";
        m.parametros.emplace_back("DataInicial", apara(f.dataInicial));
        m.parametros.emplace_back("DataFinal", apara(f.dataFinal));
    }
    if (!f.descricao.empty()) {
        // Found anywhere and in any case, alike on every database.
        m.condicoes += " AND UPPER(Notai.DESCR_PROD) LIKE UPPER(:Descricao) ESCAPE '\\'";
        // The typed text is passed through EscapaLike and wrapped in % so it matches anywhere,
        // together with the ESCAPE clause above.
        m.parametros.emplace_back("Descricao", "%" + EscapaLike(f.descricao) + "%");
    }
    // A list that does not parse becomes an empty list here and filters nothing, which is why
    // RecusaFiltros must be checked first.
    m.lista("Notas.Est_Hist", "Hist", ListaDeInteiros(f.historicos).value_or(std::vector<int64_t>{}));
    m.lista("Notai.Cod_Reduz", "Prod", ListaDeInteiros(f.produtos).value_or(std::vector<int64_t>{}));
    m.lista("Notai.Cod_Clifor", "Cli", ListaDeInteiros(f.clientes).value_or(std::vector<int64_t>{}));
    if (!f.referencia.empty()) m.igual("Estproma.REFERENCIA", "Referencia", f.referencia);
    if (!f.refFornecedor.empty()) m.igual("Estproma.RefFornec", "RefFornec", f.refFornecedor);
    if (!f.marca.empty()) m.igual("Estproma.MARCA", "Marca", f.marca);
    if (!f.cfop.empty()) {
        // A CFOP is a number: a text that is not one can only find nothing (and is never compared
        // with the numeric field, which a server would refuse).
        const auto cfop = ListaDeInteiros(f.cfop);
        // "5102" binds the number 5102. Both "5102,5405" and "abc" add "1 = 0", so nothing is
        // found.
        if (cfop && cfop->size() == 1) m.igual("Notai.Nat_Oper", "Cfop", Valor(static_cast<long long>(cfop->front())));
        else m.condicoes += " AND 1 = 0";
    }
    // Levels filter only when at least one of them is non-zero. Each non-zero box i then matches
    // Estproma.Nivel(i+1) as text, so the fifth box matches Nivel5.
    const bool algumNivel = std::any_of(f.niveis.begin(), f.niveis.end(), [](const std::string& n) { return !soZeros(n); });
    if (algumNivel)
        for (size_t i = 0; i < f.niveis.size(); ++i)
            if (!soZeros(f.niveis[i]))
                m.igual("Estproma.Nivel" + std::to_string(i + 1), "Nivel" + std::to_string(i + 1), f.niveis[i]);
    if (!f.unidade.empty()) m.igual("Notai.Unid_Pad", "Unidade", f.unidade);
    m.lista("Notai.Parametro", "Param", ListaDeInteiros(f.parametros).value_or(std::vector<int64_t>{}));

    SqlMovimento r;
    r.parametros = std::move(m.parametros);
    // The item query alone adds the Notai3 join and the ordering. The keys after the chosen field
    // fix the order among items with equal values. COALESCE counts a null tax column as 0 in the
    // total.
    r.itens =
        "SELECT Notai.Filial, Notai.Num_Nota, Notai.Tipo_Nota, Notai.Cod_Clifor, Notai.DT_ENTRADA, Notai.Num_Item,"
        " Notai.Cod_Reduz, Notai.DESCR_PROD, Notai.TAMANHO, Notai.QUANTIDADE, Notai.PRECO_UNIT, Notai.BT_ICMS,"
        " Notai.BI_ICMS, Notai.AliquotaIPI, Notai.BO_ICMS, Notai.Nat_Oper, Notas.Est_Hist, Histest.DESCR_HIST,"
        " Notas.Dt_Emissao, Clifor.NOME, Estproma.REFERENCIA, Estproma.RefFornec, Estproma.MARCA,"
        " Estproma.Nivel1, Estproma.Nivel2, Estproma.Nivel3, Estproma.Nivel4, Estproma.Nivel5, Estproma.Nivel6,"
        " Notai.Unid_Pad, Notai.Parametro, Notai.Aliq_Icms, Notai3.Ncm,"
        " COALESCE(Notai.BT_ICMS, 0) + COALESCE(Notai.BI_ICMS, 0) + COALESCE(Notai.BO_ICMS, 0) AS Calc_TOTALITEM" +
        std::string(kJuncoes) + kJuncaoNotai3 + kJuncaoHistest + m.condicoes + " ORDER BY " +
        campoQualificado(campoOrdem) + ", Notai.Num_Nota, Notai.Tipo_Nota, Notai.Cod_Clifor, Notai.Num_Item";
    // Shares the joins, conditions and parameters with the item query, none of which refer to
    // Notai3. It returns one header row per matching item, so an invoice can repeat.
    r.notas =
        "SELECT Notas.Filial, Notas.Num_Nota, Notas.Tipo_Nota, Notas.Cod_Clifor, Notas.DT_ENTRADA, Notas.Nat_Oper,"
        " Notas.Est_Hist, Histest.DESCR_HIST, Notas.Cod_Vend1, Notas.VLR_NOTA, Notas.Vct_Codigo, Notas.DT_EMISSAO,"
        " Clifor.NOME, Clifor.SISTEMA" +
        std::string(kJuncoes) + kJuncaoHistest + m.condicoes;
    return r;
}

void SqlMovimento::liga(motor::Consulta& q) const {
    // Earlier bindings are cleared first, so a reused query keeps no parameter from a previous
    // filter.
    q.limpaParametros();
    for (const auto& [nome, valor] : parametros) q.defineParametro(nome, valor);
}

// Sums in QuantidadeFixa, so many rows add up without floating-point drift. The cursor is rewound
// afterwards so the caller's view starts at the top.
TotaisMovimento SomaMovimento(motor::ConjuntoDados& itens) {
    const int quantidade = itens.indiceCampo("QUANTIDADE"), total = itens.indiceCampo("Calc_TOTALITEM");
    QuantidadeFixa q = 0, v = 0;
    for (itens.primeiro(); !itens.eof(); itens.proximo()) {
        q += ParaQuantidadeFixa(itens.valor(quantidade));
        v += ParaQuantidadeFixa(itens.valor(total));
    }
    itens.primeiro();
    return {DeQuantidadeFixa(q), DeQuantidadeFixa(v)};
}

// Both labels format their value with two decimals through FormataQuantidade.
std::string TextoQuantidade(double quantidade) { return "Quantidade : " + FormataQuantidade(quantidade, 2); }
std::string TextoValor(double valor) { return "Valor : R$ " + FormataQuantidade(valor, 2); }

namespace {

// The in-memory invoice table. Its index on Filial, Num_Nota, Cod_Clifor and DT_ENTRADA is the key
// that buscaChave looks up below.
motor::DefinicaoTabela definicaoNotas() {
    using motor::DefinicaoIndice;
    return {"NotasConsulta",
            {{"Filial", TipoCampo::Inteiro, 0},
             {"Num_Nota", TipoCampo::Inteiro, 0},
             {"Cod_Clifor", TipoCampo::Inteiro, 0},
             {"DT_ENTRADA", TipoCampo::Data, 0},
             {"Tipo_Nota", TipoCampo::Inteiro, 0},
             {"NOME", TipoCampo::Texto, 40},
             {"Nat_Oper", TipoCampo::Inteiro, 0},
             {"Est_Hist", TipoCampo::Inteiro, 0},
             {"DESCR_HIST", TipoCampo::Texto, 30},
             {"Sistema", TipoCampo::Texto, 1},
             {"DT_EMISSAO", TipoCampo::Data, 0},
             {"Vct_Codigo", TipoCampo::Inteiro, 0},
             {"VLR_NOTA", TipoCampo::Real, 0},
             {"Cod_Vend1", TipoCampo::Inteiro, 0},
             {"NOME_VENDE", TipoCampo::Texto, 35},
             {"Desc_Vencimento", TipoCampo::Texto, 40}},
            {DefinicaoIndice{"", {"Filial", "Num_Nota", "Cod_Clifor", "DT_ENTRADA"}, true, true, false}}};
}

// One row per duplicate, with the amount, the balance and the amount paid held as money.
motor::DefinicaoTabela definicaoReceber() {
    using motor::DefinicaoIndice;
    return {kTabelaReceber,
            {{"Filial", TipoCampo::Inteiro, 0},
             {"Sistema", TipoCampo::Texto, 1},
             {"Cod_Clifor", TipoCampo::Inteiro, 0},
             {"Duplicata", TipoCampo::Texto, 10},
             {"Data_Ent", TipoCampo::Data, 0},
             {"Nota", TipoCampo::Inteiro, 0},
             {"Valor", TipoCampo::Moeda, 0},
             {"DataVen", TipoCampo::Data, 0},
             {"Saldo", TipoCampo::Moeda, 0},
             {"DataPagamento", TipoCampo::Data, 0},
             {"ValorPago", TipoCampo::Moeda, 0}},
            {DefinicaoIndice{"tbTmp303Index1", {"Filial", "Sistema", "Cod_Clifor", "Duplicata", "Data_Ent", "Nota"},
                             true, true, false},
             DefinicaoIndice{"tbTmp303Index2", {"Filial", "Sistema", "Cod_Clifor", "Data_Ent", "Nota"}, false, false,
                             true}}};
}

}  // namespace

std::unique_ptr<motor::TabelaMemoria> LeNotasEFinanceiro(Sessao& sessao, motor::Consulta& qrNotas,
                                                         motor::Tabela& receber) {
    // The definition is set and the table recreated before it is opened, so each call starts from
    // an empty receivables table.
    receber.defineDefinicao(definicaoReceber());
    CriaTabelaTemporaria(kTabelaReceber, receber, sessao.DirTmpDb);
    receber.usaTravas(false);  // the desktop's own scratch table
    receber.abre();
    auto notas = std::make_unique<motor::TabelaMemoria>(sessao.motor, definicaoNotas());
    notas->abre();

    motor::Consulta duplicatas(sessao.motor, Sessao::kAlias,
                               "SELECT Filial, SISTEMA, Cod_Clifor, DUPLICATA, DATA_ENT, Nota, VALOR, DATA_VEN, Saldo"
                               " FROM Duplicat WHERE Filial = :Filial AND SISTEMA = :Sistema"
                               " AND Cod_Clifor = :Cod_Clifor AND Nota = :Nota"
                               " ORDER BY Filial, SISTEMA, Cod_Clifor, Nota, DUPLICATA, DATA_ENT");
    motor::Consulta baixas(sessao.motor, Sessao::kAlias,
                           "SELECT VALOR, DATA_PAG FROM BAIXADPL WHERE Filial = :Filial AND SISTEMA = :Sistema"
                           " AND Cod_Clifor = :Cod_Clifor AND DUPLICATA = :Duplicata AND DATA_ENT = :Data_Ent"
                           " ORDER BY DATA_PAG, Sequencia");
    motor::Consulta vendedor(sessao.motor, Sessao::kAlias,
                             "SELECT NOME_VENDE FROM Vendedor WHERE Filial = :Filial AND Cod_Vende = :Codigo");
    motor::Consulta vencimento(sessao.motor, Sessao::kAlias,
                               "SELECT Descricao FROM Vencto WHERE Filial = :Filial AND Vct_Codigo = :Codigo");
    // Closes the query before rebinding it. When nothing is found it returns an empty Valor, which
    // leaves the looked-up field blank.
    const auto procura = [](motor::Consulta& q, const Valor& filial, const Valor& codigo) {
        q.fecha();
        q.defineParametro("Filial", filial);
        q.defineParametro("Codigo", codigo);
        q.abre();
        return q.eof() ? Valor() : q.valor(0);
    };

    for (qrNotas.primeiro(); !qrNotas.eof(); qrNotas.proximo()) {
        const Valor filial = qrNotas.valor("Filial"), nota = qrNotas.valor("Num_Nota"),
                    clifor = qrNotas.valor("Cod_Clifor"), entrada = qrNotas.valor("DT_ENTRADA");
        // The invoice query repeats a header for each of its matching items, so an invoice already
        // copied is skipped.
        if (notas->buscaChave({filial, nota, clifor, entrada})) continue;
        notas->insere();
        for (const char* c : {"Filial", "Num_Nota", "Cod_Clifor", "DT_ENTRADA", "Tipo_Nota", "NOME", "Nat_Oper",
                              "Est_Hist", "DESCR_HIST", "DT_EMISSAO", "Vct_Codigo", "VLR_NOTA", "Cod_Vend1"})
            notas->defineValor(c, qrNotas.valor(c));
        // SISTEMA comes from Clifor and also selects the invoice's duplicates and payments.
        const Valor sistema = qrNotas.valor("SISTEMA");
        notas->defineValor("Sistema", sistema);
        notas->defineValor("NOME_VENDE", procura(vendedor, filial, qrNotas.valor("Cod_Vend1")));
        notas->defineValor("Desc_Vencimento", procura(vencimento, filial, qrNotas.valor("Vct_Codigo")));
        notas->grava();

        // Each query is closed before its parameters change and then reopened.
        duplicatas.fecha();
        duplicatas.defineParametro("Filial", filial);
        duplicatas.defineParametro("Sistema", sistema);
        duplicatas.defineParametro("Cod_Clifor", clifor);
        duplicatas.defineParametro("Nota", nota);
        duplicatas.abre();
        for (; !duplicatas.eof(); duplicatas.proximo()) {
            baixas.fecha();
            baixas.defineParametro("Filial", filial);
            baixas.defineParametro("Sistema", sistema);
            baixas.defineParametro("Cod_Clifor", clifor);
            baixas.defineParametro("Duplicata", duplicatas.valor("DUPLICATA"));
            baixas.defineParametro("Data_Ent", duplicatas.valor("DATA_ENT"));
            baixas.abre();
            // Payments are summed in fixed point. They arrive ordered by DATA_PAG then Sequencia,
            // so the last row read carries the latest payment date.
            QuantidadeFixa pago = 0;
            Valor ultimoPagamento;
            for (; !baixas.eof(); baixas.proximo()) {
                pago += ParaQuantidadeFixa(baixas.valor(0));
                ultimoPagamento = baixas.valor(1);
            }
            receber.insere();
            receber.defineValor("Filial", filial);
            receber.defineValor("Sistema", sistema);
            receber.defineValor("Cod_Clifor", clifor);
            receber.defineValor("Duplicata", duplicatas.valor("DUPLICATA"));
            receber.defineValor("Data_Ent", duplicatas.valor("DATA_ENT"));
            receber.defineValor("Nota", duplicatas.valor("Nota"));
            receber.defineValor("Valor", duplicatas.valor("VALOR"));
            receber.defineValor("DataVen", duplicatas.valor("DATA_VEN"));
            receber.defineValor("Saldo", duplicatas.valor("Saldo"));
            receber.defineValor("ValorPago", DeQuantidadeFixa(pago));
            // With no payments, DataPagamento stays unset and ValorPago is 0.
            if (!ultimoPagamento.ehNulo()) receber.defineValor("DataPagamento", ultimoPagamento);
            receber.grava();
        }
    }
    // Both results are rewound before returning. The caller owns notas, and receber stays open.
    notas->primeiro();
    receber.primeiro();
    return notas;
}
