/*
 * Imports every .DB file of a source folder into an installation. It first checks the origin and
 * the installation and picks the company, then brings each target folder's tables and fields up to
 * date. For each file, in name order, it finds the catalogue table (from the fixed list or a month
 * log name), creates it if it is missing and hands it to importaTabela, which shares one report
 * with every file. A file that fails keeps its error on its TabelaImportada, and the loop goes on
 * to the next file. When a company-folder table came in, commitments are recounted per branch and
 * the oldest invoice month is read.
 */
#include "import/importa_paradox.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "engine/consulta.h"
#include "import/importa_tabela.h"
#include "import/leitor_paradox.h"
#include "stock/corrige_empenho.h"
#include "store/catalogo.h"
#include "store/instalacao.h"
#include "store/instalacao_existente.h"
#include "store/tabelas.h"

namespace fs = std::filesystem;

namespace importacao {

namespace {

// Local time formatted by strftime into a 32-byte buffer; the formats used here expand to at most
// 19 characters ("%d/%m/%Y %H:%M:%S").
std::string momento(const char* formato) {
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    localtime_r(&agora, &local);
    char texto[32];
    std::strftime(texto, sizeof texto, formato, &local);
    return texto;
}

// A new file for each run: two runs in the same second get "-2", "-3", ...
std::string arquivoDoRelatorio(const std::string& pastaInstalacao) {
    const auto base = (fs::path(pastaInstalacao) / "importacao" / ("importa-paradox-" + momento("%Y%m%d-%H%M%S")))
                          .string();
    std::string r = base + ".txt";
    // Takes the first free name: if base.txt and base-2.txt exist, the result is base-3.txt.
    for (int n = 2; fs::exists(r); ++n) r = base + "-" + std::to_string(n) + ".txt";
    return r;
}

// The .DB files of the folder, in name order.
std::vector<fs::path> arquivosParadox(const std::string& origem) {
    std::vector<fs::path> r;
    for (const auto& e : fs::directory_iterator(origem)) {
        auto extensao = e.path().extension().string();
        // The extension is lowercased so that "X.DB", "x.Db" and "x.db" are all taken.
        std::transform(extensao.begin(), extensao.end(), extensao.begin(), ::tolower);
        if (e.is_regular_file() && extensao == ".db") r.push_back(e.path());
    }
    std::sort(r.begin(), r.end());
    return r;
}

// Returns false when s is too short, so callers can read positions de..de+n-1 without a bounds
// check.
bool digitos(const std::string& s, size_t de, size_t n) {
    if (s.size() < de + n) return false;
    return std::all_of(s.begin() + static_cast<long>(de), s.begin() + static_cast<long>(de + n), ::isdigit);
}

// The month tables of the company folder, made on first use and so not in the catalogue's list:
// "LogAAMM" (access-point checks) and "LogSys_MM_AAAA" (audit log).
std::optional<motor::DefinicaoTabela> tabelaDoMes(const std::string& nome) {
    // The stored name is compared against lowercase prefixes. Example: "log2403" has 7 characters
    // and digits at 3..6, so it becomes tabelaLogAcesso(3, 2024); "logsys_05_2023" has 14
    // characters and becomes tabelaLogSys(5, 2023). Month comes first in both calls.
    auto base = motor::nomeArmazenado(nome);
    if (base.size() == 7 && base.starts_with("log") && digitos(base, 3, 4))
        return catalogo::tabelaLogAcesso(std::stoi(base.substr(5, 2)), 2000 + std::stoi(base.substr(3, 2)));
    if (base.size() == 14 && base.starts_with("logsys_") && digitos(base, 7, 2) && base[9] == '_' &&
        digitos(base, 10, 4))
        return catalogo::tabelaLogSys(std::stoi(base.substr(7, 2)), std::stoi(base.substr(10, 4)));
    return std::nullopt;
}

struct TabelaConhecida {
    motor::DefinicaoTabela definicao;
    catalogo::Pasta pasta;
};

// The catalogue's fixed list is tried first; only names it does not have are read as month tables,
// which always go to the company folder.
std::optional<TabelaConhecida> tabelaConhecida(const std::string& arquivo) {
    if (catalogo::existe(arquivo)) {
        const auto alvo = motor::nomeArmazenado(arquivo);
        for (const auto& t : catalogo::tabelas())
            if (motor::nomeArmazenado(t.definicao.nome) == alvo) return TabelaConhecida{t.definicao, t.pasta};
    }
    if (auto mes = tabelaDoMes(arquivo)) return TabelaConhecida{*mes, catalogo::Pasta::Empresa};
    return std::nullopt;
}

// A named code must be among the companies or this throws; without a code, it works only when the
// installation has exactly one company.
instalacao::Empresa empresaPedida(const std::vector<instalacao::Empresa>& empresas, std::optional<int> codigo,
                                  const std::string& pasta) {
    if (codigo) {
        for (const auto& e : empresas)
            if (e.codigo == *codigo) return e;
        throw std::runtime_error("A instalação em " + pasta + " não tem a empresa " + std::to_string(*codigo));
    }
    if (empresas.size() == 1) return empresas.front();
    throw std::runtime_error("A instalação em " + pasta + " tem " + std::to_string(empresas.size()) +
                             " empresas: diga em qual importar com --empresa");
}

// Returns an empty string when the query gives no row.
std::string primeiroMes(motor::Motor& motor, const std::string& pasta) {
    motor::Consulta c(motor, pasta);
    c.defineSql("SELECT MIN(ANO_MES) FROM Notai");
    c.abre();
    return c.eof() ? std::string() : c.valor(0).comoTexto();
}

}  // namespace

// Also true when no table was recorded.
bool ResultadoImportacao::todasConcluidas() const {
    return std::all_of(tabelas.begin(), tabelas.end(), [](const TabelaImportada& t) { return t.concluida; });
}

ResultadoImportacao importaParadox(motor::Motor& motor, const PedidoImportacao& pedido,
                                   const AcompanhaImportacao& acompanha) {
    // The error_code overload makes a missing or unreadable origin give false instead of throwing.
    std::error_code erro;
    if (!fs::is_directory(pedido.origem, erro))
        throw std::runtime_error("A origem " + pedido.origem + " não é uma pasta");
    const auto caminhos = instalacao::caminhosDaInstalacao(pedido.instalacao);
    // An Empresa.db table in the installation folder is what marks a folder as an installation.
    if (!motor.banco(caminhos.instalacao).existeTabela("Empresa.db"))
        throw std::runtime_error("Não há instalação em " + caminhos.instalacao);
    const auto empresa =
        empresaPedida(instalacao::empresasDoCadastro(motor, caminhos), pedido.empresa, caminhos.instalacao);
    const auto pastaEmpresa = instalacao::pastaEmpresa(caminhos, empresa);
    const auto cadastro = instalacao::pastaDoCadastro(caminhos);
    // The targets are the registry folder plus, from the registry, the login folders and the
    // chosen company's folder only, so other companies' folders receive nothing.
    std::vector<instalacao::PastaDaInstalacao> pastas{cadastro};
    for (const auto& p : instalacao::pastasDoRegistro(motor, caminhos))
        if (p.tipo == catalogo::Pasta::Login || p.pasta == pastaEmpresa) pastas.push_back(p);
    // Dereferences the find_if result unchecked: every catalogue Pasta type a table can map to
    // must be present in pastas.
    auto destinoDa = [&](catalogo::Pasta tipo) -> const instalacao::PastaDaInstalacao& {
        return *std::find_if(pastas.begin(), pastas.end(), [&](const auto& p) { return p.tipo == tipo; });
    };

    ResultadoImportacao r;
    r.empresa = empresa.codigo;
    r.relatorio = pedido.relatorio.empty() ? arquivoDoRelatorio(caminhos.instalacao) : pedido.relatorio;
    RelatorioImportacao relatorio(r.relatorio);
    relatorio.linha("Importação de " + pedido.origem + " em " + caminhos.instalacao + " (empresa " +
                    std::to_string(empresa.codigo) + "), " + momento("%d/%m/%Y %H:%M:%S"));
    relatorio.aoOcorrer = acompanha.ocorrencia;
    relatorio.aoConcluir = acompanha.tabela;
    relatorio.aoEscrever = acompanha.linha;

    // The folders get the tables and fields of this version first, so that every table has
    // where to go.
    for (const auto& p : pastas) catalogo::atualizaPasta(motor.banco(p.pasta), p.tipo);

    bool empresaMudou = false;
    // Each file gets one TabelaImportada, whether it is skipped, fails or is concluded.
    for (const auto& caminho : arquivosParadox(pedido.origem)) {
        const auto arquivo = caminho.filename().string();
        TabelaImportada t;
        t.arquivo = arquivo;
        const auto conhecida = tabelaConhecida(arquivo);
        // A file the catalogue does not know is reported with its reason and never opened.
        if (!conhecida) {
            t.erro = "tabela que o catálogo não conhece";
            relatorio.tabela(t);
            r.tabelas.push_back(t);
            continue;
        }
        const auto& pasta = destinoDa(conhecida->pasta);
        t.tabela = conhecida->definicao.nome;
        t.descricao = pasta.descricao;
        try {
            LeitorParadox leitor(caminho.string());
            auto& banco = motor.banco(pasta.pasta);
            // The table is created from the catalogue definition before importaTabela opens a
            // cursor on it.
            if (!banco.existeTabela(conhecida->definicao.nome)) banco.criaTabela(conhecida->definicao);
            t = importaTabela(motor, leitor, arquivo, {pasta.pasta, pasta.descricao, &conhecida->definicao}, relatorio,
                              [&](int64_t lidas, int64_t total) {
                                  if (acompanha.progresso) acompanha.progresso(arquivo, lidas, total);
                              });
            // Set only after importaTabela returns, so a company table that threw does not by
            // itself trigger the recount.
            empresaMudou = empresaMudou || conhecida->pasta == catalogo::Pasta::Empresa;
        } catch (const ErroLeitura& e) {
            t.erro = std::string("arquivo ilegível") + (e.linha > 0 ? " na linha " + std::to_string(e.linha) : "") +
                     ": " + e.what();
        } catch (const std::exception& e) {
            t.erro = e.what();
        }
        relatorio.tabela(t);
        r.tabelas.push_back(t);
    }

    // Stock commitments from an old system may not match its open orders: counted again from them.
    for (const auto& e : instalacao::empresasDoCadastro(motor, caminhos))
        if (e.codigo == empresa.codigo)
            for (const auto& f : e.filiais) r.filiais.push_back(f.numero);
    // One try wraps all branches: the first failure stops the remaining branches and goes to
    // erroEmpenho, and primeiroMes is still read afterwards. r.filiais is filled even when no
    // recount runs.
    if (empresaMudou) {
        try {
            for (int filial : r.filiais) {
                const auto c = CorrigeEmpenhoProdutos(motor, pastaEmpresa, filial, acompanha.empenho);
                relatorio.linha("Empenho recontado na filial " + std::to_string(filial) + ": " +
                                std::to_string(c.produtos) + " produtos, " + std::to_string(c.corrigidos) +
                                " corrigidos");
            }
        } catch (const std::exception& e) {
            r.erroEmpenho = e.what();
            relatorio.linha("Empenho NÃO recontado: " + r.erroEmpenho);
        }
        r.primeiroMes = primeiroMes(motor, pastaEmpresa);
    }
    // The count comes from the report, which covers every file of this run.
    r.ocorrencias = relatorio.ocorrencias();
    relatorio.linha(std::string(r.todasConcluidas() ? "Importação concluída" : "Importação terminada com tabelas "
                                                                                 "não importadas") +
                    ", " + momento("%d/%m/%Y %H:%M:%S"));
    return r;
}

}  // namespace importacao
