// Two reports over one month of the large demo data set (cria-instalacao --demo grande, shared with
// the stock benchmarks: bench/dados_estoque.h), each against the least work that yields the same
// result in the same run:
//
//   relatorio_os          "Relatório de Ordens de Serviço" up to its scratch table Tmp279.db, against
//                         one raw SQLite statement that computes the same rows, in the same fixed-point
//                         arithmetic, into a scratch table
//   resultado_financeiro  "Relatório do resultado financeiro" to a print file, against one raw query
//                         whose rows are formatted with memcpy/snprintf into the same bytes
//
// The rows and bytes of both sides are compared once before timing. The program folder, the raw
// side's scratch database and its print file are kept in $ORCAMENTOS_BENCH_DADOS/relatorios_mes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/dados_estoque.h"
#include "bench/desktop_mudo.h"
#include "engine/banco_dados.h"
#include "engine/tabela.h"
#include "engine/texto.h"
#include "reports/rel_os.h"
#include "reports/relatorios_financeiros.h"
#include "session/sessao.h"
#include "session/textos.h"
#include "session/valor_fixo.h"

namespace {

namespace fs = std::filesystem;
using bench::ComandoBruto;
using bench::ConexaoBruta;

// Print line width in characters: each buffered page line is this many spaces, and poe clips text
// at it.
constexpr int kLargura = 132;
// Used as both the engine's page length and the raw side's page buffer, so both paginate alike;
// avanca breaks the page once the line would pass 62 (66 - 4).
constexpr int kLinhasPorPagina = 66;

// A fixed clock for the print engine, so its header date and time match the raw side's literal
// header strings on every run.
DataHora momento() { return {2026, 12, 3, 14, 30, 0, 0}; }

// The large data set, its month as a period of dates, and this comparison's own folder.
class DadosRelatorios {
public:
    // The data set's month is held as "YYYYMM": de_ is its first day and ate_ its last, both in
    // ISO form, to bind into the BETWEEN filters. For a February in a leap year, ate_ ends in
    // "-29".
    DadosRelatorios() : pasta_("relatorios_mes") {
        // Created before either side writes scratch or print files into it.
        fs::create_directories(pasta_.pasta());
        const std::string& mes = estoque_.mes();
        // year_month_day_last yields the month's real last day, leap years included.
        const std::chrono::year_month_day_last ultimo{std::chrono::year{std::stoi(mes.substr(0, 4))},
                                                      std::chrono::month_day_last{std::chrono::month{
                                                          static_cast<unsigned>(std::stoi(mes.substr(4, 2)))}}};
        de_ = mes.substr(0, 4) + "-" + mes.substr(4, 2) + "-01";
        // The last day is always 28 to 31, so to_string always gives two digits and the string
        // compares correctly as text against stored dates.
        ate_ = mes.substr(0, 4) + "-" + mes.substr(4, 2) + "-" + std::to_string(static_cast<unsigned>(ultimo.day()));
    }
    const std::string& pasta() const { return pasta_.pasta(); }
    const std::string& empresa() const { return estoque_.empresa(); }
    const std::string& de() const { return de_; }
    const std::string& ate() const { return ate_; }

private:
    bench::PastaDadosBench pasta_;
    bench::DadosEstoque estoque_;
    std::string de_, ate_;
};

// A function-local static: the data set is opened, or generated, once per process on first use,
// and all four benchmarks share it.
DadosRelatorios& dados() {
    static DadosRelatorios d;
    return d;
}

// ---------------- ours ----------------

struct Relatorios {
    // Points the session's program and install folders at the benchmark's own program folder, with
    // scratch tables under TmpDb/, and its data at the large data set's company folder. Printing
    // goes to destination "V" with compression, the fixed clock and the shared page length. Both
    // filters cover the month.
    Relatorios() : sessao(motor, interacao) {
        sessao.pastaPrograma = sessao.pastaInstalacao = dados().pasta() + "/programa/";
        sessao.DirTmpDb = sessao.pastaPrograma + "TmpDb/";
        // The engine writes its scratch tables here, so the folder must exist first.
        fs::create_directories(sessao.DirTmpDb);
        sessao.DirDados = dados().empresa();
        // Maps the session alias to the company folder, so the reports' table names resolve to the
        // large data set.
        motor.defineAlias(Sessao::kAlias, sessao.DirDados);
        sessao.FilialAtual = 1;
        sessao.NomeFilial = "OFICINA CENTRAL";
        sessao.TituloSistema = "ORDEM DE SERVICO";
        impressao.relogio = momento;
        impressao.DestinoImpressao = "V";
        impressao.CodigoCompressao = kCompactada;
        impressao.LinhasPorPagina = kLinhasPorPagina;
        // The raw statement applies the same period to DataEntrada and to DataFimOS.
        filtroOS.entrada = filtroOS.saida = {dados().de(), dados().ate()};
        filtroFinanceiro.periodo = {dados().de(), dados().ate()};
    }
    // Fills the caller's table and returns its record count; the caller keeps the table so it can
    // read the rows.
    int64_t relatorioOS(motor::Tabela& tmp279) {
        PreencheRelOS(sessao, tmp279, filtroOS);
        return tmp279.quantidadeRegistros();
    }
    // The scratch table lives only for this call, which is the form the timed loop uses.
    int64_t relatorioOS() {
        motor::Tabela tmp279(motor);
        return relatorioOS(tmp279);
    }
    // Returns the path of the print file the engine wrote; the caller reads the file for its
    // bytes.
    std::string resultadoFinanceiro() {
        ImprimeRelResultadoFinanceiro(sessao, impressao, filtroFinanceiro);
        return impressao.ArquivoImpressao;
    }

    motor::Motor motor;
    bench::InteracaoMuda interacao;
    bench::PlataformaMuda plataforma;
    Sessao sessao;
    // Declared after sessao and plataforma, which it is built from, so member order constructs
    // both first.
    ImpressaoTexto impressao{sessao, plataforma};
    FiltroRelOS filtroOS;
    FiltroResultadoFinanceiro filtroFinanceiro;
};

// ---------------- the least work ----------------

const std::string kOrcaOfic = motor::nomeArmazenado("OrcaOfic.DB");
// Names under which the engine stores these tables, as raw SQL has to name them; computed at
// static initialisation.
const std::string kOrcaOfii = motor::nomeArmazenado("OrcaOfii.DB");
const std::string kClifor = motor::nomeArmazenado("Clifor.DB");
const std::string kEstproma = motor::nomeArmazenado("Estproma.DB");

// The program's fixed-point numbers in SQL integers: a stored value in ten-thousandths (to the
// nearest), a product of two such rounded to the nearest with ties to even, and a sum rounded to
// cents with ties away from zero, as the report's rounding of each order's totals.
std::string dezMilesimos(const std::string& campo) { return "CAST(ROUND(IFNULL(" + campo + ", 0) * 10000) AS INTEGER)"; }
// SQLite's integer division truncates toward zero, so the CASE adds the sign when the dropped
// remainder is over half, or exactly half with an odd quotient. Example: 15000 × 12345 =
// 185175000; /10000 = 18517, the remainder 5000 is a tie and 18517 is odd, so the result is 18518.
std::string produto(const std::string& a, const std::string& b) {
    const std::string p = "((" + a + ") * (" + b + "))";
    return "(" + p + " / 10000 + CASE WHEN ABS(" + p + ") % 10000 * 2 > 10000 OR (ABS(" + p + ") % 10000 * 2 = 10000 AND ABS(" +
           p + " / 10000) % 2 = 1) THEN SIGN(" + p + ") ELSE 0 END)";
}
// Adds 50 with the value's sign, then truncating division drops to whole cents, still in
// ten-thousandths: 12350 → 12400, -12350 → -12400, 12349 → 12300.
std::string centavos(const std::string& v) { return "((" + v + " + 50 * SIGN(" + v + ")) / 100 * 100)"; }

// The month's orders with their sums, written by one statement into a scratch table.
class RelatorioOSBruto {
public:
    // The inner join to Clifor and OrcaOfii drops orders that have no client or no items. Items of
    // type 'Peca' are summed apart from all others; IS NOT also counts a NULL TipoItem as labour.
    // Each item's product is rounded first, then each order's sum is rounded to cents. The outer
    // SELECT turns the sums into REAL and drops orders whose pieces plus labour come to zero.
    explicit RelatorioOSBruto(ConexaoBruta& c) : c_(c) {
        const std::string q = dezMilesimos("i.Quantidade"), bruto = dezMilesimos("i.PrecoUniBru"),
                          liquido = dezMilesimos("i.PrecoUniLiq");
        // tipo is a SQL comparison fragment put after i.TipoItem.
        const auto soma = [](const std::string& tipo, const std::string& valor) {
            return "SUM(CASE WHEN i.TipoItem " + tipo + " THEN " + valor + " ELSE 0 END)";
        };
        // The discount per item is the quantity times the gap between the gross and net unit
        // prices, rounded like any product.
        const std::string valor = produto(q, bruto), desconto = produto(q, bruto + " - " + liquido);
        // One pass over the month's orders in key order, their items summed per order.
        insere_ = std::make_unique<ComandoBruto>(
            c.db(),
            "INSERT INTO rascunho.t279 SELECT Filial, Tipo, Codigo, datetime(DataEntrada), datetime(DataEntrOS),"
            " datetime(DataFimOS), Cod_Clifor, Placa, IFNULL(Seguradora, ''), pecas / 10000.0, mo / 10000.0,"
            " (pecas + mo - (dp + dmo)) / 10000.0, ValorFranquia, NOME, dp / 10000.0, dmo / 10000.0"
            " FROM (SELECT *, " + centavos("p") + " pecas, " + centavos("m") + " mo, " + centavos("d") + " dp, " +
                centavos("dm") + " dmo FROM (SELECT a.Filial, a.Tipo, a.Codigo, a.DataEntrada, a.DataEntrOS, a.DataFimOS,"
                " a.Cod_Clifor, a.Placa, a.Seguradora, a.ValorFranquia, c.NOME, " + soma("= 'Peca'", valor) + " p, " +
                soma("IS NOT 'Peca'", valor) + " m, " + soma("= 'Peca'", desconto) + " d, " +
                soma("IS NOT 'Peca'", desconto) + " dm FROM " + kOrcaOfic + " a JOIN " + kClifor +
                " c ON c.Filial = a.Filial AND c.Cod_Clifor = a.Cod_Clifor JOIN " + kOrcaOfii +
                " i ON i.Filial = a.Filial AND i.Tipo = a.Tipo AND i.NumOrca = a.Codigo"
                " WHERE a.Filial = 1 AND a.Tipo = 'Osv' AND a.DataEntrada BETWEEN ?1 AND ?2"
                " AND ((a.DataFimOS BETWEEN ?1 AND ?2) OR a.DataFimOS IS NULL) GROUP BY a.Codigo))"
            " WHERE pecas + mo > 0 ORDER BY Codigo");
    }

    // BEGIN IMMEDIATE takes the write lock up front. The delete and the insert commit together, so
    // each run starts from an empty table. SQLITE_STATIC is enough because the dates belong to the
    // process-wide dados().
    int64_t executa() {
        c_.executa("BEGIN IMMEDIATE");
        c_.executa("DELETE FROM rascunho.t279");
        sqlite3_bind_text(insere_->get(), 1, dados().de().c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insere_->get(), 2, dados().ate().c_str(), -1, SQLITE_STATIC);
        // An INSERT … SELECT completes in one step.
        insere_->passo();
        // Resets the statement so the next call can step it again from the start.
        sqlite3_reset(insere_->get());
        c_.executa("COMMIT");
        return c_.inteiro("SELECT COUNT(*) FROM rascunho.t279");
    }

private:
    // A borrowed connection, which must outlive this object; Bruto owns it.
    ConexaoBruta& c_;
    // Prepared in the constructor body, once the SQL text has been built.
    std::unique_ptr<ComandoBruto> insere_;
};

// "%W.Cn" of a value in ten-thousandths: rounded to `casas` places away from zero, as the report's
// numbers are, and written at the cell.
std::string numero(int64_t dezMilesimos, int largura, int casas) {
    // passo = 10^(4 - casas). Example: -12345678 at casas 2 gives passo 100, absoluto 12345728 and
    // arredondado 123457. The integer digits "1234" become "1.234", and the output is "-1.234,57",
    // padded on the left to largura.
    int64_t passo = 1;
    for (int i = casas; i < 4; ++i) passo *= 10;
    const int64_t absoluto = (dezMilesimos < 0 ? -dezMilesimos : dezMilesimos) + passo / 2;
    const int64_t arredondado = absoluto / passo;  // in units of 10^-casas
    int64_t escala = 1;
    for (int i = 0; i < casas; ++i) escala *= 10;
    char digitos[32];
    const int n = std::snprintf(digitos, sizeof digitos, "%lld", static_cast<long long>(arredondado / escala));
    char texto[48];
    int t = 0;
    // The sign is written only when the rounded value is not zero, so a value that rounds away
    // entirely prints without a minus.
    if (dezMilesimos < 0 && arredondado != 0) texto[t++] = '-';
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) texto[t++] = '.';
        texto[t++] = digitos[i];
    }
    // "%0*lld" zero-pads the fraction to casas digits; for example, 5 at two places becomes ",05".
    t += std::snprintf(texto + t, sizeof texto - static_cast<size_t>(t), ",%0*lld", casas,
                       static_cast<long long>(arredondado % escala));
    // Right-aligns within largura; text wider than the cell keeps its full length.
    std::string r(largura > t ? static_cast<size_t>(largura - t) : 0, ' ');
    return r.append(texto, static_cast<size_t>(t));
}

// sqlite3_column_text gives NULL for a NULL column, and that is mapped to "" here.
const char* textoOuVazio(sqlite3_stmt* st, int coluna) {
    const auto* p = sqlite3_column_text(st, coluna);
    return p ? reinterpret_cast<const char*>(p) : "";
}

// The printer's code page, as the print file has it.
std::string paraImpressora(std::string texto) {
    // Text that is all ASCII is returned unchanged, skipping the Utf8ParaWindows1252 call.
    for (unsigned char ch : texto)
        if (ch >= 0x80) return Utf8ParaWindows1252(texto);
    return texto;
}

class FinanceiroBruto {
public:
    // The LEFT JOINs keep an order that has no client, items or product, with NULL columns in
    // their place. Items are limited to Cod_Reduz 0 to 999999. The ordering by close date, then
    // order, then item keeps each date's orders together for the date headers.
    explicit FinanceiroBruto(ConexaoBruta& c)
        : consulta_(c.db(), "SELECT o.Codigo, o.DataFimOS, c.NOME, i.Cod_Reduz, i.Descr_Prod, i.PrecoUniLiq,"
                            " i.Quantidade, i.CustoUnit, p.UNID_PAD FROM " + kOrcaOfic + " o"
                            " LEFT JOIN " + kClifor + " c ON c.Filial = o.Filial AND c.Cod_Clifor = o.Cod_Clifor"
                            " LEFT JOIN " + kOrcaOfii + " i ON i.Filial = o.Filial AND i.Tipo = o.Tipo AND i.NumOrca = o.Codigo"
                            " AND i.Cod_Reduz BETWEEN 0 AND 999999"
                            " LEFT JOIN " + kEstproma + " p ON p.Filial = o.Filial AND p.Cod_Reduz = i.Cod_Reduz"
                            " WHERE o.Filial = 1 AND o.Tipo = 'Osv' AND o.Cod_Clifor BETWEEN 0 AND 999999"
                            " AND o.DataFimOS BETWEEN ?1 AND ?2 ORDER BY o.DataFimOS, o.Codigo, i.TipoItem, i.Item") {}

    // Builds the whole print output in memory: a date header whenever both the order and the date
    // change, one line per item with profit = (price - cost) × quantity in ValorFixo, and a final
    // total.
    std::string imprime() {
        saida_.clear();
        pagina_ = 0;
        // 99 lies past the page limit, so the first avanca opens page 1 with its headers.
        linha_ = 99;
        sqlite3_stmt* st = consulta_.get();
        // Resets first, since a previous call leaves the statement finished.
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, dados().de().c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, dados().ate().c_str(), -1, SQLITE_STATIC);
        std::string data;
        int64_t ordemAnterior = -1;
        ValorFixo total;
        char texto[64];
        while (consulta_.passo()) {
            const int64_t ordem = sqlite3_column_int64(st, 0);
            const std::string d = textoOuVazio(st, 1);
            if (ordem != ordemAnterior && d != data) {
                avanca(2);
                poe(1, "DATA:" + d.substr(8, 2) + "/" + d.substr(5, 2) + "/" + d.substr(0, 4));
            }
            ordemAnterior = ordem;
            data = d;
            // An order without items still moves the date header along but prints no item line.
            if (sqlite3_column_type(st, 3) == SQLITE_NULL) continue;
            const auto fixo = [st](int coluna) { return ValorFixo::deReal(sqlite3_column_double(st, coluna)); };
            const ValorFixo preco = fixo(5), quantidade = fixo(6), custo = fixo(7);
            const ValorFixo lucro = (preco - custo) * quantidade;
            total += lucro;
            avanca(1);
            // "%6.6lld" zero-pads the order number to six digits; for example, 42 becomes
            // "000042".
            std::snprintf(texto, sizeof texto, "%6.6lld", static_cast<long long>(ordem));
            poe(1, texto);
            poe(8, paraImpressora(textoOuVazio(st, 2)));
            std::snprintf(texto, sizeof texto, "%6.6lld ", static_cast<long long>(sqlite3_column_int64(st, 3)));
            // The item code is written as six zero-padded digits plus a space, then the
            // description is cut by motor::cortaUtf8 at 32, and the line is converted for the
            // printer.
            poe(44, paraImpressora(texto + motor::cortaUtf8(textoOuVazio(st, 4), 32)));
            poe(85, paraImpressora(textoOuVazio(st, 8)));
            poe(89, numero(preco.emDezMilesimos(), 10, 2));
            poe(100, numero(quantidade.emDezMilesimos(), 11, 3));
            poe(112, numero(custo.emDezMilesimos(), 10, 2));
            poe(123, numero(lucro.emDezMilesimos(), 10, 2));
        }
        // The total goes two lines below the last item, which may start a new page.
        avanca(2);
        poe(110, "TOTAL:");
        poe(123, numero(total.emDezMilesimos(), 10, 2));
        // avanca flushes only the pages it leaves, so the last page is written here.
        imprimePagina();
        return saida_;
    }

private:
    // Overwrites the current line from a 1-based column, clipped at kLargura. At column 123, at
    // most 132 - 123 + 1 = 10 characters fit.
    void poe(int coluna, const std::string& t) {
        const size_t cabe = std::min(t.size(), static_cast<size_t>(kLargura - coluna + 1));
        std::memcpy(linhas_[static_cast<size_t>(linha_ - 1)].data() + coluna - 1, t.data(), cabe);
    }
    // Does nothing before page 1. Otherwise it writes a fixed prefix, then every line at full
    // width with CRLF; an all-blank line is reduced to a single space.
    void imprimePagina() {
        if (pagina_ == 0) return;
        saida_ += "\017\0332";
        for (const auto& l : linhas_) {
            saida_ += l.find_first_not_of(' ') == std::string::npos ? std::string(" ") : l;
            saida_ += "\r\n";
        }
    }
    void avanca(int n) {
        linha_ += n;
        if (kLinhasPorPagina - 4 >= linha_) return;
        imprimePagina();
        ++pagina_;
        linhas_.assign(kLinhasPorPagina, std::string(kLargura, ' '));
        linha_ = 1;
        poe(1, "ORDEM DE SERVICO:OFICINA CENTRAL");
        // Column kLargura - 15 = 117, so the 16-character fields end exactly at column 132.
        poe(kLargura - 15, "DATA.:03/12/2026");
        linha_ = 2;
        poe(1, "SISTEMA: TARSEL INFORMATICA LTDA");
        poe(kLargura - 15, "HORA.:  14:30:00");
        linha_ = 3;
        const auto br = [](const std::string& iso) { return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4); };
        poe(1, "RESULTADO FINANCEIRO DE: " + br(dados().de()) + " A " + br(dados().ate()));
        char pagina[32];
        // "%10.10d" zero-pads the page number to ten digits.
        std::snprintf(pagina, sizeof pagina, "PAG..:%10.10d", pagina_);
        poe(kLargura - 15, pagina);
        linha_ = 4;
        poe(1, std::string(kLargura, '-'));
        linha_ = 5;
        poe(1, "O.S.");
        poe(8, "CLIENTE");
        poe(44, "PRODUTO");
        poe(85, "UNP   PR.VENDA  QUANTIDADE  ULT.CUSTO      LUCRO");
        linha_ = 6;
        poe(1, std::string(kLargura, '-'));
        linha_ = 7;
    }

    ComandoBruto consulta_;
    std::string saida_;
    std::vector<std::string> linhas_;
    int pagina_ = 0, linha_ = 99;
};

// Read in binary, so CRLF and the printer's code-page bytes are compared exactly. A missing file
// yields an empty string.
std::string leArquivo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct Bruto {
    // Opens the company database raw and attaches a scratch database in the benchmark folder as
    // "rascunho", which both raw sides write to. The table t279 is created only once.
    Bruto() : conexao(dados().empresa() + motor::BancoDados::kArquivoBanco) {
        // The raw connection opens existing files only; an empty file is an empty database.
        const std::string rascunho = dados().pasta() + "/rascunho_bruto.sqlite";
        if (!fs::exists(rascunho)) std::ofstream(rascunho, std::ios::binary);
        ComandoBruto anexa(conexao.db(), "ATTACH DATABASE ? AS rascunho");
        // SQLITE_TRANSIENT, because rascunho is a local string that goes away after the
        // constructor.
        sqlite3_bind_text(anexa.get(), 1, rascunho.c_str(), -1, SQLITE_TRANSIENT);
        anexa.passo();
        // Journalled as the engine's scratch tables are.
        conexao.executa("PRAGMA rascunho.journal_mode=WAL");
        // The columns have no declared types, so SQLite keeps each value as the INSERT gives it:
        // REAL sums and datetime() text.
        conexao.executa("CREATE TABLE IF NOT EXISTS rascunho.t279 (filial, tipo, codigo, dataentrada, dataentros,"
                        " datafimos, cod_clifor, placa, seguradora, valorpecas, valormo, valortotal, valorfranquia,"
                        " nome, valordesconto, valordescMO)");
    }
    ConexaoBruta conexao;
};

// A row of either scratch table as text, its numbers in ten-thousandths.
std::string linhaConferida(const std::vector<motor::Valor>& campos) {
    std::string r;
    for (const auto& v : campos) {
        // Reals go through ValorFixo to whole ten-thousandths, so floating-point differences below
        // that precision do not count. The '|' separators stop neighbouring fields from merging
        // into equal strings.
        if (v.tipo() == motor::Valor::Tipo::Real) r += std::to_string(ValorFixo::deValor(v).emDezMilesimos());
        else r += v.comoTexto();
        r += '|';
    }
    return r;
}

// Walks the engine's table from first to eof in its own order, taking every field.
std::vector<std::string> linhasNossas(motor::Tabela& t) {
    std::vector<std::string> r;
    for (t.primeiro(); !t.eof(); t.proximo()) {
        std::vector<motor::Valor> campos;
        for (int i = 0; i < t.quantidadeCampos(); ++i) campos.push_back(t.valor(i));
        r.push_back(linhaConferida(campos));
    }
    return r;
}

std::vector<std::string> linhasBrutas(ConexaoBruta& c) {
    // Rowid order is insertion order, which is the INSERT's ORDER BY Codigo.
    ComandoBruto q(c.db(), "SELECT * FROM rascunho.t279 ORDER BY rowid");
    std::vector<std::string> r;
    while (q.passo()) {
        std::vector<motor::Valor> campos;
        for (int i = 0; i < sqlite3_column_count(q.get()); ++i) {
            // Each SQLite storage class is mapped to a motor::Valor, so both sides pass through
            // linhaConferida; any other class, blobs included, is taken as text.
            switch (sqlite3_column_type(q.get(), i)) {
            case SQLITE_NULL: campos.emplace_back(); break;
            case SQLITE_INTEGER: campos.emplace_back(static_cast<long long>(sqlite3_column_int64(q.get(), i))); break;
            case SQLITE_FLOAT: campos.emplace_back(sqlite3_column_double(q.get(), i)); break;
            default: campos.emplace_back(std::string(textoOuVazio(q.get(), i)));
            }
        }
        r.push_back(linhaConferida(campos));
    }
    return r;
}

// Runs each side once and compares their rows. An empty result also fails, so a month without
// orders cannot pass. On a mismatch it prints both counts and the first differing row, then skips.
// Only the engine side is timed, each time with a fresh scratch table.
void relatorio_os_relatorios(benchmark::State& estado) {
    Relatorios r;
    Bruto b;
    RelatorioOSBruto bruto(b.conexao);
    std::vector<std::string> nossas;
    {
        motor::Tabela tmp279(r.motor);
        r.relatorioOS(tmp279);
        nossas = linhasNossas(tmp279);
    }
    bruto.executa();
    const auto brutas = linhasBrutas(b.conexao);
    if (nossas.empty() || nossas != brutas) {
        size_t i = 0;
        while (i < nossas.size() && i < brutas.size() && nossas[i] == brutas[i]) ++i;
        std::fprintf(stderr, "relatorio_os: %zu e %zu linhas; a %zu: %s / %s\n", nossas.size(), brutas.size(), i,
                     i < nossas.size() ? nossas[i].c_str() : "-", i < brutas.size() ? brutas[i].c_str() : "-");
        estado.SkipWithError("as duas contas não dão as mesmas linhas");
        return;
    }
    for (auto _ : estado) benchmark::DoNotOptimize(r.relatorioOS());
}

// Times the raw statement alone; the row check happens in relatorio_os_relatorios.
void relatorio_os_bruto(benchmark::State& estado) {
    Bruto b;
    RelatorioOSBruto bruto(b.conexao);
    for (auto _ : estado) benchmark::DoNotOptimize(bruto.executa());
}

// Compares the print bytes of both sides once. On a mismatch it reports both sizes and the line
// holding the first differing byte, then times only the engine's printing.
void resultado_financeiro_relatorios(benchmark::State& estado) {
    Relatorios r;
    Bruto b;
    FinanceiroBruto f(b.conexao);
    const std::string nosso = leArquivo(r.resultadoFinanceiro()), bruto = f.imprime();
    if (nosso != bruto) {
        size_t i = 0;
        while (i < nosso.size() && i < bruto.size() && nosso[i] == bruto[i]) ++i;
        // The count of '\n' before the first differing byte is that byte's 0-based line.
        const size_t linha = static_cast<size_t>(std::count(nosso.begin(), nosso.begin() + static_cast<long>(i), '\n'));
        std::fprintf(stderr, "resultado_financeiro: %zu e %zu bytes, diferem na linha %zu (byte %zu)\n", nosso.size(),
                     bruto.size(), linha + 1, i);
        estado.SkipWithError("os dois lados não imprimem os mesmos bytes");
        return;
    }
    for (auto _ : estado) benchmark::DoNotOptimize(r.resultadoFinanceiro());
}

// Writes the bytes to a file on each iteration, as the engine writes its print file, so that file
// output is part of both timings.
void resultado_financeiro_bruto(benchmark::State& estado) {
    Bruto b;
    FinanceiroBruto f(b.conexao);
    const std::string arquivo = dados().pasta() + "/financeiro_bruto.imp";
    for (auto _ : estado) {
        const std::string bytes = f.imprime();
        std::FILE* saida = std::fopen(arquivo.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), saida);
        std::fclose(saida);
    }
}

}  // namespace

// Each benchmark is timed on the wall clock, reported in milliseconds, over five repetitions.
BENCHMARK(relatorio_os_relatorios)->Name("relatorio_os/relatorios")->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(relatorio_os_bruto)->Name("relatorio_os/bruto")->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(resultado_financeiro_relatorios)
    ->Name("resultado_financeiro/relatorios")->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(resultado_financeiro_bruto)
    ->Name("resultado_financeiro/bruto")->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// Supplies main, which parses the benchmark flags and runs all four registrations.
BENCHMARK_MAIN();
