// Two reports over a month of 5,000 closed service orders (two parts and a service each, 1,000
// clients), each against the least work that yields the same result in the same run:
//
//   relatorio_os          "Relatório de Ordens de Serviço" up to its scratch table Tmp279.db, against
//                         one raw SQLite statement that computes the same rows into a scratch table
//   resultado_financeiro  "Relatório do resultado financeiro" to a print file, against one raw query
//                         whose rows are formatted with memcpy/snprintf into the same bytes
//
// The rows and bytes of both sides are compared once before timing. The data set is generated
// once into $ORCAMENTOS_BENCH_DADOS/relatorios and reused.

#include <benchmark/benchmark.h>

#include <cmath>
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

#include <unistd.h>

#include "bench/base_bench.h"
#include "bench/desktop_mudo.h"
#include "engine/banco_dados.h"
#include "engine/tabela.h"
#include "engine/transacao.h"
#include "reports/rel_os.h"
#include "reports/relatorios_financeiros.h"
#include "session/sessao.h"
#include "store/instalacao.h"
#include "store/instalacao_existente.h"

namespace {

namespace fs = std::filesystem;
using bench::ComandoBruto;
using bench::ConexaoBruta;

constexpr int kOrdens = 5'000;
constexpr int kClientes = 1'000;
constexpr int kProdutos = 2'000;
constexpr const char* kMarcaCompleta = "relatorios-completo";
constexpr const char* kDe = "2024-05-01";
constexpr const char* kAte = "2024-05-31";
constexpr int kLargura = 132;
constexpr int kLinhasPorPagina = 66;

DataHora momento() { return {2024, 6, 3, 14, 30, 0, 0}; }

std::string dia(int d) {
    char t[16];
    std::snprintf(t, sizeof t, "2024-05-%02d", d);
    return t;
}
// Prices and costs in whole cents, quantities whole: both sides agree to the byte.
int64_t precoCentavos(int ordem, int item) { return 1500 + (ordem * 7 + item * 13) % 9000; }
int64_t custoCentavos(int ordem, int item) { return 900 + (ordem * 5 + item * 11) % 6000; }
int quantidade(int ordem, int item) { return (ordem + item) % 4 + 1; }

void gera(motor::Motor& m) {
    auto& banco = m.banco("Tarsel");
    motor::Transacao t(banco);
    motor::Tabela clifor(m, "Tarsel", "Clifor.DB"), produtos(m, "Tarsel", "Estproma.DB"),
        ordens(m, "Tarsel", "OrcaOfic.DB"), itens(m, "Tarsel", "OrcaOfii.DB");
    for (auto* tab : {&clifor, &produtos, &ordens, &itens}) tab->abre();
    for (int c = 1; c <= kClientes; ++c) {
        clifor.insere();
        clifor.defineValor("Filial", 1);
        clifor.defineValor("Cod_Clifor", c);
        clifor.defineValor("Sistema", "0");
        clifor.defineValor("NOME", "CLIENTE DE NUMERO " + std::to_string(c));
        clifor.grava();
    }
    for (int p = 1; p <= kProdutos; ++p) {
        produtos.insere();
        produtos.defineValor("Filial", 1);
        produtos.defineValor("Cod_Reduz", p);
        produtos.defineValor("NOME1", "PRODUTO " + std::to_string(p));
        produtos.defineValor("UNID_PAD", "PC");
        produtos.defineValor("Nivel1", p % 10 == 0 ? "02" : "01");
        produtos.grava();
    }
    for (int o = 1; o <= kOrdens; ++o) {
        const int fim = o % 31 + 1;
        ordens.insere();
        ordens.defineValor("Filial", 1);
        ordens.defineValor("Tipo", "Osv");
        ordens.defineValor("Codigo", o);
        ordens.defineValor("Cod_Clifor", o % kClientes + 1);
        ordens.defineValor("Placa", "PLC" + std::to_string(o % 900 + 1000));
        ordens.defineValor("DataEntrada", dia(fim > 1 ? fim - 1 : fim));
        ordens.defineValor("DataFimOS", dia(fim));
        ordens.defineValor("Situacao", "E");
        ordens.grava();
        for (int n = 1; n <= 3; ++n) {
            const bool peca = n <= 2;
            itens.insere();
            itens.defineValor("Filial", 1);
            itens.defineValor("Tipo", "Osv");
            itens.defineValor("NumOrca", o);
            itens.defineValor("TipoItem", peca ? "Peca" : "Serv");
            itens.defineValor("Item", peca ? n : 1);
            itens.defineValor("Cod_Reduz", (o * 7 + n * 13) % kProdutos + 1);
            itens.defineValor("Quantidade", quantidade(o, n));
            itens.defineValor("PrecoUniBru", static_cast<double>(precoCentavos(o, n) + 100) / 100);
            itens.defineValor("PrecoUniLiq", static_cast<double>(precoCentavos(o, n)) / 100);
            itens.defineValor("CustoUnit", peca ? static_cast<double>(custoCentavos(o, n)) / 100 : 0.0);
            itens.defineValor("Descr_Prod", "ITEM " + std::to_string(n) + " DA ORDEM " + std::to_string(o));
            itens.grava();
        }
    }
    t.confirma();
}

class DadosRelatorios {
public:
    DadosRelatorios() : dados_("relatorios"), pasta_(dados_.pasta()) {
        const auto opcoes = instalacao::opcoesPadrao(pasta_ + "/");
        empresa_ = instalacao::pastaEmpresa(opcoes.caminhos, opcoes.empresas.front());
        if (!fs::exists(fs::path(pasta_) / kMarcaCompleta)) {
            fs::remove_all(pasta_);
            std::fprintf(stderr, "Gerando %d ordens de serviço encerradas em %s ...\n", kOrdens, pasta_.c_str());
            motor::Motor m;
            instalacao::criaInstalacao(m, opcoes);
            m.defineAlias("Tarsel", empresa_);
            gera(m);
            m.fechaBancos();
            std::ofstream(fs::path(pasta_) / kMarcaCompleta) << "1\n";
        }
    }
    const std::string& pasta() const { return pasta_; }
    const std::string& empresa() const { return empresa_; }

private:
    bench::PastaDadosBench dados_;
    const std::string pasta_;
    std::string empresa_;
};

DadosRelatorios& dados() {
    static DadosRelatorios d;
    return d;
}

// ---------------- ours ----------------

struct Relatorios {
    Relatorios() : sessao(motor, interacao) {
        sessao.pastaPrograma = sessao.pastaInstalacao = dados().pasta() + "/programa/";
        sessao.DirTmpDb = sessao.pastaPrograma + "TmpDb/";
        fs::create_directories(sessao.DirTmpDb);
        sessao.DirDados = dados().empresa();
        motor.defineAlias(Sessao::kAlias, sessao.DirDados);
        sessao.FilialAtual = 1;
        sessao.NomeFilial = "OFICINA CENTRAL";
        sessao.TituloSistema = "ORDEM DE SERVICO";
        impressao.relogio = momento;
        impressao.DestinoImpressao = "V";
        impressao.CodigoCompressao = kCompactada;
        impressao.LinhasPorPagina = kLinhasPorPagina;
        filtroOS.entrada = filtroOS.saida = {kDe, kAte};
        filtroFinanceiro.periodo = {kDe, kAte};
    }
    int64_t relatorioOS() {
        motor::Tabela tmp279(motor);
        PreencheRelOS(sessao, tmp279, filtroOS);
        return tmp279.quantidadeRegistros();
    }
    std::string resultadoFinanceiro() {
        ImprimeRelResultadoFinanceiro(sessao, impressao, filtroFinanceiro);
        return impressao.ArquivoImpressao;
    }

    motor::Motor motor;
    bench::InteracaoMuda interacao;
    bench::PlataformaMuda plataforma;
    Sessao sessao;
    ImpressaoTexto impressao{sessao, plataforma};
    FiltroRelOS filtroOS;
    FiltroResultadoFinanceiro filtroFinanceiro;
};

// ---------------- the least work ----------------

const std::string kOrcaOfic = motor::nomeArmazenado("OrcaOfic.DB");
const std::string kOrcaOfii = motor::nomeArmazenado("OrcaOfii.DB");
const std::string kClifor = motor::nomeArmazenado("Clifor.DB");
const std::string kEstproma = motor::nomeArmazenado("Estproma.DB");

// The month's orders with their sums, written by one statement into a scratch table.
int64_t relatorioOSBruto(ConexaoBruta& c) {
    c.executa("BEGIN IMMEDIATE");
    c.executa("DELETE FROM rascunho.t279");
    c.executa(
        "INSERT INTO rascunho.t279 SELECT a.Filial, a.Tipo, a.Codigo, a.DataEntrada, a.DataEntrOS, a.DataFimOS,"
        " a.Cod_Clifor, a.Placa, a.Seguradora, s.pecas, s.mo, s.pecas + s.mo - (s.dp + s.dmo), a.ValorFranquia, c.NOME,"
        " s.dp, s.dmo FROM " + kOrcaOfic + " a JOIN " + kClifor + " c ON c.Filial = a.Filial AND c.Cod_Clifor = a.Cod_Clifor"
        " JOIN (SELECT i.NumOrca,"
        "   ROUND(TOTAL(CASE WHEN i.TipoItem = 'Peca' THEN i.Quantidade * i.PrecoUniBru END), 2) pecas,"
        "   ROUND(TOTAL(CASE WHEN i.TipoItem <> 'Peca' THEN i.Quantidade * i.PrecoUniBru END), 2) mo,"
        "   ROUND(TOTAL(CASE WHEN i.TipoItem = 'Peca' THEN i.Quantidade * (i.PrecoUniBru - i.PrecoUniLiq) END), 2) dp,"
        "   ROUND(TOTAL(CASE WHEN i.TipoItem <> 'Peca' THEN i.Quantidade * (i.PrecoUniBru - i.PrecoUniLiq) END), 2) dmo"
        "   FROM " + kOrcaOfii + " i WHERE i.Filial = 1 AND i.Tipo = 'Osv' GROUP BY i.NumOrca) s ON s.NumOrca = a.Codigo"
        " WHERE a.Filial = 1 AND a.Tipo = 'Osv' AND a.DataEntrada BETWEEN '" + std::string(kDe) + "' AND '" + kAte + "'"
        " AND ((a.DataFimOS BETWEEN '" + kDe + "' AND '" + kAte + "') OR a.DataFimOS IS NULL)"
        " AND s.pecas + s.mo > 0 ORDER BY a.Codigo");
    c.executa("COMMIT");
    return c.inteiro("SELECT COUNT(*) FROM rascunho.t279");
}

// "%W.Cn" of a value given in units of 10^-casas.
void numero(char* destino, int largura, int64_t valor, int casas) {
    int64_t escala = 1;
    for (int i = 0; i < casas; ++i) escala *= 10;
    const bool negativo = valor < 0;
    const int64_t absoluto = negativo ? -valor : valor;
    char digitos[32];
    const int n = std::snprintf(digitos, sizeof digitos, "%lld", static_cast<long long>(absoluto / escala));
    char texto[48];
    int t = 0;
    if (negativo) texto[t++] = '-';
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) texto[t++] = '.';
        texto[t++] = digitos[i];
    }
    t += std::snprintf(texto + t, sizeof texto - static_cast<size_t>(t), ",%0*lld", casas,
                       static_cast<long long>(absoluto % escala));
    const int brancos = largura > t ? largura - t : 0;
    std::memset(destino, ' ', static_cast<size_t>(brancos));
    std::memcpy(destino + brancos, texto, static_cast<size_t>(t));
}

class FinanceiroBruto {
public:
    explicit FinanceiroBruto(ConexaoBruta& c)
        : consulta_(c.db(), "SELECT o.Codigo, o.DataFimOS, c.NOME, i.Cod_Reduz, i.Descr_Prod, i.PrecoUniLiq,"
                            " i.Quantidade, i.CustoUnit, p.UNID_PAD FROM " + kOrcaOfic + " o"
                            " LEFT JOIN " + kClifor + " c ON c.Filial = o.Filial AND c.Cod_Clifor = o.Cod_Clifor"
                            " LEFT JOIN " + kOrcaOfii + " i ON i.Filial = o.Filial AND i.Tipo = o.Tipo AND i.NumOrca = o.Codigo"
                            " LEFT JOIN " + kEstproma + " p ON p.Filial = o.Filial AND p.Cod_Reduz = i.Cod_Reduz"
                            " WHERE o.Filial = 1 AND o.Tipo = 'Osv' AND o.DataFimOS BETWEEN ?1 AND ?2"
                            " ORDER BY o.DataFimOS, o.Codigo, i.TipoItem, i.Item") {}

    std::string imprime() {
        saida_.clear();
        pagina_ = 0;
        linha_ = 99;
        sqlite3_stmt* st = consulta_.get();
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, kDe, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, kAte, -1, SQLITE_STATIC);
        std::string data;
        int64_t ordemAnterior = -1, total = 0;
        char texto[64];
        while (consulta_.passo()) {
            const int64_t ordem = sqlite3_column_int64(st, 0);
            const std::string d = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            if (ordem != ordemAnterior && d != data) {
                avanca(2);
                poe(1, "DATA:" + d.substr(8, 2) + "/" + d.substr(5, 2) + "/" + d.substr(0, 4));
            }
            ordemAnterior = ordem;
            data = d;
            if (sqlite3_column_type(st, 3) == SQLITE_NULL) continue;
            const int64_t preco = std::llround(sqlite3_column_double(st, 5) * 100);
            const int64_t qtd = std::llround(sqlite3_column_double(st, 6) * 1000);
            const int64_t custo = std::llround(sqlite3_column_double(st, 7) * 100);
            const int64_t lucro = (preco - custo) * qtd / 1000;
            total += lucro;
            avanca(1);
            std::snprintf(texto, sizeof texto, "%6.6lld", static_cast<long long>(ordem));
            poe(1, texto);
            poe(8, reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
            std::snprintf(texto, sizeof texto, "%6.6lld %.32s", static_cast<long long>(sqlite3_column_int64(st, 3)),
                          reinterpret_cast<const char*>(sqlite3_column_text(st, 4)));
            poe(44, texto);
            poe(85, reinterpret_cast<const char*>(sqlite3_column_text(st, 8)));
            numero(celula(89), 10, preco, 2);
            numero(celula(100), 11, qtd, 3);
            numero(celula(112), 10, custo, 2);
            numero(celula(123), 10, lucro, 2);
        }
        avanca(2);
        poe(110, "TOTAL:");
        numero(celula(123), 10, total, 2);
        imprimePagina();
        return saida_;
    }

private:
    char* celula(int coluna) { return linhas_[static_cast<size_t>(linha_ - 1)].data() + coluna - 1; }
    void poe(int coluna, const std::string& t) {
        const size_t cabe = std::min(t.size(), static_cast<size_t>(kLargura - coluna + 1));
        std::memcpy(celula(coluna), t.data(), cabe);
    }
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
        poe(kLargura - 15, "DATA.:03/06/2024");
        linha_ = 2;
        poe(1, "SISTEMA: TARSEL INFORMATICA LTDA");
        poe(kLargura - 15, "HORA.:  14:30:00");
        linha_ = 3;
        poe(1, "RESULTADO FINANCEIRO DE: 01/05/2024 A 31/05/2024");
        char pagina[32];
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

std::string leArquivo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct Bruto {
    Bruto() : conexao(dados().empresa() + motor::BancoDados::kArquivoBanco) {
        // The raw connection opens existing files only; an empty file is an empty database.
        const std::string rascunho = dados().pasta() + "/rascunho_bruto.sqlite";
        if (!fs::exists(rascunho)) std::ofstream(rascunho, std::ios::binary);
        conexao.executa("ATTACH DATABASE '" + dados().pasta() + "/rascunho_bruto.sqlite' AS rascunho");
        conexao.executa("CREATE TABLE IF NOT EXISTS rascunho.t279 (filial, tipo, codigo, dataentrada, dataentros,"
                        " datafimos, cod_clifor, placa, seguradora, valorpecas, valormo, valortotal, valorfranquia,"
                        " nome, valordesconto, valordescMO)");
    }
    ConexaoBruta conexao;
};

void relatorio_os_relatorios(benchmark::State& estado) {
    Relatorios r;
    Bruto b;
    const int64_t linhas = r.relatorioOS();
    if (linhas != relatorioOSBruto(b.conexao) || linhas == 0) {
        estado.SkipWithError("as duas contas não dão as mesmas linhas");
        return;
    }
    for (auto _ : estado) benchmark::DoNotOptimize(r.relatorioOS());
}

void relatorio_os_bruto(benchmark::State& estado) {
    Bruto b;
    for (auto _ : estado) benchmark::DoNotOptimize(relatorioOSBruto(b.conexao));
}

void resultado_financeiro_relatorios(benchmark::State& estado) {
    Relatorios r;
    Bruto b;
    FinanceiroBruto f(b.conexao);
    if (leArquivo(r.resultadoFinanceiro()) != f.imprime()) {
        estado.SkipWithError("os dois lados não imprimem os mesmos bytes");
        return;
    }
    for (auto _ : estado) benchmark::DoNotOptimize(r.resultadoFinanceiro());
}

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

BENCHMARK(relatorio_os_relatorios)->Name("relatorio_os/relatorios")->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(relatorio_os_bruto)->Name("relatorio_os/bruto")->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(resultado_financeiro_relatorios)
    ->Name("resultado_financeiro/relatorios")->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(resultado_financeiro_bruto)
    ->Name("resultado_financeiro/bruto")->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

BENCHMARK_MAIN();
