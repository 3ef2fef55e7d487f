// The administration command: creates and upgrades installations from a terminal or a script.
// Exit codes: 0 done, 1 the work failed, 2 the command line is wrong.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <termios.h>
#include <unistd.h>

#include "app/ajuda_administracao.h"
#include "engine/armazenamento.h"
#include "engine/motor.h"
#include "import/importa_paradox.h"
#include "quotes/baixa_estoque_terminal.h"
#include "session/codigo_utilitario.h"
#include "stock/corrige_empenho.h"
#include "stock/meses.h"
#include "stock/saldos_terminal.h"
#include "store/sessao_terminal.h"
#include "store/catalogos_fiscais.h"
#include "store/demonstracao.h"
#include "store/instalacao.h"
#include "store/instalacao_demonstracao.h"
#include "store/instalacao_existente.h"
#include "store/instalacao_terminal.h"
#include "store/migracao_servidor.h"
#include "store/servidor_instalacao.h"

namespace {

// Parses a subcommand and its "--name value" options from the command line, runs it, and turns
// what went wrong into the exit code. main looks the first word up in the static subcommand table,
// builds an Argumentos from the remaining words checked against that subcommand's accepted
// options, and calls its function pointer. ErroUso becomes exit 2 with the subcommand's syntax
// line, and any other exception becomes exit 1. Each subcommand reads and range-checks its options
// before handing the work to the installation, stock, import or catalogue routines, shows their
// progress through a ProgressoTerminal scoped to that work, and ends with a summary timed with
// steady_clock. The help text is built from the same subcommand and size tables, so an option
// added there is both parsed and documented.
constexpr const char* kPrograma = "orcamentos-admin";
constexpr int kSucesso = 0, kFalha = 1, kUsoIncorreto = 2;

// The options that take no value: present or not.
const std::string kMarcas[] = {"--substitui"};

// Thrown for any problem in the command line itself; main catches it before std::exception, so it
// yields exit 2 and the usage line instead of exit 1.
class ErroUso : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The "--nome valor" pairs that follow a subcommand.
class Argumentos {
public:
    // Walks the words left to right, consuming a value after each option that is not a flag:
    // {"--empresa","1","--filial","2"} stores two pairs, while {"--empresa","--filial","2"} throws
    // because the word after --empresa starts with "--". Every rejection is an ErroUso, so a
    // subcommand never starts on a bad command line.
    Argumentos(const std::vector<std::string>& palavras, const std::string& subcomando,
               const std::vector<std::string>& aceitas) {
        for (size_t i = 0; i < palavras.size(); ++i) {
            const auto& p = palavras[i];
            // A bare word is refused here, including one left over after an option has already
            // taken its value.
            if (!p.starts_with("--")) throw ErroUso("argumento inesperado: " + p);
            // Only the options listed for this subcommand are accepted, so a flag in kMarcas is
            // still refused by a subcommand that does not list it.
            if (std::find(aceitas.begin(), aceitas.end(), p) == aceitas.end())
                throw ErroUso("opção desconhecida para " + subcomando + ": " + p);
            const bool marca = std::find(std::begin(kMarcas), std::end(kMarcas), p) != std::end(kMarcas);
            // A value may not begin with "--", which is how a forgotten value is caught; a word
            // such as "-5", with a single dash, still passes as a value.
            if (!marca && (i + 1 >= palavras.size() || palavras[i + 1].starts_with("--")))
                throw ErroUso("falta o valor de " + p);
            // The ++i inside the call skips the value word; a flag is stored with an empty string,
            // and emplace failing on an existing key is how a repeated option is detected.
            if (!valores_.emplace(p, marca ? std::string() : palavras[++i]).second) throw ErroUso("opção repetida: " + p);
        }
    }

    // Tests presence only, so it is true for any option given, flag or not.
    bool marca(const std::string& nome) const { return valores_.count(nome) > 0; }

    std::optional<std::string> texto(const std::string& nome) const {
        auto it = valores_.find(nome);
        return it == valores_.end() ? std::nullopt : std::optional(it->second);
    }
    // An option given with an empty value, such as an empty quoted word, counts as missing just
    // like an absent one.
    std::string exige(const std::string& nome) const {
        auto v = texto(nome);
        if (!v || v->empty()) throw ErroUso("falta a opção " + nome);
        return *v;
    }
    // An absent option yields nullopt so the caller can pick a default. A present option that is
    // not a whole integer in [minimo, maximo] throws: "--lojas 0" fails the minimum of 1, and
    // "12a" fails because from_chars stops before the end.
    std::optional<long long> inteiro(const std::string& nome, long long minimo, long long maximo) const {
        auto v = texto(nome);
        if (!v) return std::nullopt;
        long long n = 0;
        // from_chars accepts no leading whitespace or plus sign, and it reports a number too large
        // for long long as an error instead of clamping it.
        auto [fim, erro] = std::from_chars(v->data(), v->data() + v->size(), n);
        if (erro != std::errc() || fim != v->data() + v->size() || n < minimo || n > maximo)
            throw ErroUso(nome + " espera um número de " + std::to_string(minimo) + " a " + std::to_string(maximo) +
                          ": " + *v);
        return n;
    }

private:
    // Maps each option name to its value; keyed by name, so each option has at most one entry.
    std::map<std::string, std::string> valores_;
};

// Binds a size option to the field of demonstracao::Tamanhos it sets and to the help text that
// describes it.
struct OpcaoTamanho {
    const char* opcao;
    // A pointer to an int member, applied as (*tamanhos).*campo, so a single loop can set any of
    // the sizes.
    int demonstracao::Tamanhos::*campo;
    const char* descricao;
};

// The single list of size options: criaInstalacao applies them, opcoesCriacao adds them to the
// accepted options, and textoAjuda lists them in this order.
const OpcaoTamanho kTamanhos[] = {
    {"--clientes", &demonstracao::Tamanhos::clientes, "clientes"},
    {"--fornecedores", &demonstracao::Tamanhos::fornecedores, "fornecedores"},
    {"--veiculos", &demonstracao::Tamanhos::veiculos, "veículos"},
    {"--produtos", &demonstracao::Tamanhos::produtos, "peças"},
    {"--servicos", &demonstracao::Tamanhos::servicos, "serviços"},
    {"--equipe", &demonstracao::Tamanhos::equipe, "membros da equipe"},
    {"--setores", &demonstracao::Tamanhos::setores, "setores"},
    {"--meses", &demonstracao::Tamanhos::meses, "meses de notas, até o mês atual"},
    {"--notas-mes", &demonstracao::Tamanhos::notasPorMes, "notas por mês"},
    {"--itens-nota", &demonstracao::Tamanhos::itensPorNota, "itens por nota, em média"},
    {"--documentos", &demonstracao::Tamanhos::documentos, "orçamentos e ordens de serviço"},
    {"--itens-documento", &demonstracao::Tamanhos::itensPorDocumento, "itens por documento, em média"},
};

// Formats an elapsed time with a decimal comma. For example, 12.34 s becomes "12,3 s", and 125.7 s
// becomes "2 min 05 s", with the seconds truncated rather than rounded.
std::string duracao(std::chrono::steady_clock::duration d) {
    const double segundos = std::chrono::duration<double>(d).count();
    char texto[32];
    if (segundos < 60)
        std::snprintf(texto, sizeof texto, "%.1f s", segundos);
    else
        std::snprintf(texto, sizeof texto, "%d min %02d s", static_cast<int>(segundos) / 60,
                      static_cast<int>(segundos) % 60);
    // Each '.' written by %.1f is turned into ',' to match the Portuguese messages.
    std::string r = texto;
    for (auto& c : r)
        if (c == '.') c = ',';
    return r;
}

// Picks the singular only for exactly one, so zero reads as plural: quantos(0, "tabela",
// "tabelas") gives "0 tabelas".
std::string quantos(size_t n, const char* singular, const char* plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

// The connection string of --servidor. One with a password is refused before anything is done:
// on the command line it is seen by every user of the machine, and it would be kept in tarsel.ini.
std::optional<std::string> servidorPedido(const Argumentos& args) {
    auto conexao = args.texto("--servidor");
    // When --servidor is absent, the command did not ask for a server, and the empty optional goes
    // back unchanged.
    if (!conexao) return conexao;
    // A present but empty value can only arrive as an empty word after --servidor, which the
    // parser lets through.
    if (conexao->empty()) throw ErroUso("falta o valor de --servidor");
    // The refusal from exigeConexaoSemSenha is rethrown as ErroUso, so it counts as a command-line
    // error: exit 2, with the usage line.
    try {
        instalacao::exigeConexaoSemSenha(*conexao);
    } catch (const std::runtime_error& e) {
        throw ErroUso(e.what());
    }
    return conexao;
}

// The server of the installation being created: the one asked for, or the one it already names.
// An installation on SQLite is not moved by creating it again: that is migra-para-servidor.
std::string servidorDaCriacao(const Argumentos& args, const std::string& pasta) {
    // Both values are read before deciding; an empty atual is the case the code treats as an
    // installation on SQLite.
    const auto pedido = servidorPedido(args);
    const auto atual = instalacao::servidorDaInstalacao(pasta);
    // Without --servidor, the installation keeps whatever server it already names, possibly none.
    if (!pedido) return atual;
    // Asking again for the same server is allowed and returns it; a different one is refused
    // before anything is written.
    if (!atual.empty() && atual != *pedido)
        throw std::runtime_error("A instalação em " + instalacao::caminhosPadrao(pasta).instalacao +
                                 " já usa o servidor " + motor::conexaoSemSenha(atual) + " (tarsel.ini)");
    // Here atual is empty. An existing installation must go through migra-para-servidor instead,
    // while a new one takes the requested server.
    if (atual.empty() && instalacao::existeInstalacao(pasta))
        throw std::runtime_error("A instalação em " + instalacao::caminhosPadrao(pasta).instalacao +
                                 " está no SQLite: para levá-la ao servidor, use migra-para-servidor");
    return *pedido;
}

// ---- subcommands ----

int criaInstalacao(const Argumentos& args) {
    // Checks everything that can fail on the command line (folder, server, demo preset, sizes,
    // seed, store count) before creating anything. It then creates or completes the installation,
    // generates the demo data when a size was chosen, and prints a summary of companies, branches
    // and users.
    const auto pasta = args.exige("--instalacao");
    const auto servidor = servidorDaCriacao(args, pasta);
    std::optional<demonstracao::Tamanhos> tamanhos;
    // --demo picks the preset; any word other than pequena or grande is a usage error.
    if (auto demo = args.texto("--demo")) {
        if (*demo == "pequena")
            tamanhos = demonstracao::pequena();
        else if (*demo == "grande")
            tamanhos = demonstracao::grande();
        else
            throw ErroUso("--demo espera pequena ou grande: " + *demo);
    }
    // Each size option given overrides one field. Without --demo the small preset is the base, so
    // "--produtos 500" alone still generates a demo, with 500 products and the other small sizes.
    for (const auto& t : kTamanhos)
        if (auto n = args.inteiro(t.opcao, 0, 100000000)) {
            if (!tamanhos) tamanhos = demonstracao::pequena();
            (*tamanhos).*(t.campo) = static_cast<int>(*n);
        }
    // The seed defaults to 1, and its accepted range is exactly that of uint32_t, so the cast
    // never truncates.
    const auto semente = static_cast<uint32_t>(args.inteiro("--semente", 0, 4294967295LL).value_or(1));

    const auto inicio = std::chrono::steady_clock::now();
    // Checked before creation, since afterwards it would be true; it only chooses between "criada"
    // and "completada" in the summary.
    const bool existia = instalacao::existeInstalacao(pasta);
    // --lojas ranges from 1 to 50 and defaults to 1; it shapes the default options, which the help
    // describes as a group of companies 1 to N.
    const auto lojas = static_cast<int>(args.inteiro("--lojas", 1, 50).value_or(1));
    auto opcoes = instalacao::opcoesPadrao(pasta, lojas);
    motor::Motor motorDados;
    // An empty servidor leaves the engine and the options untouched; otherwise both the engine and
    // opcoes.servidor receive the connection.
    if (!servidor.empty()) {
        motorDados.defineServidor(servidor, opcoes.caminhos.instalacao);
        opcoes.servidor = servidor;
    }
    // The ProgressoTerminal lives only in the block below, so it ends before the summary lines are
    // written. Demo generation shares the same progress display and runs only after creation
    // returns.
    std::vector<instalacao::FilialDemonstracao> demo;
    {
        instalacao::ProgressoTerminal terminal(stdout);
        instalacao::criaInstalacao(motorDados, opcoes, terminal.progresso());
        if (tamanhos)
            demo = instalacao::geraDemonstracaoInstalacao(motorDados, opcoes, *tamanhos, semente, terminal.progresso());
    }

    // Branches are summed over every company in the options used for creation.
    size_t filiais = 0;
    for (const auto& e : opcoes.empresas) filiais += e.filiais.size();
    std::string resumo = std::string(existia ? "Instalação completada em " : "Instalação criada em ") +
                         opcoes.caminhos.instalacao + ": " + quantos(opcoes.empresas.size(), "empresa", "empresas") +
                         ", " + quantos(filiais, "filial", "filiais") + ", " +
                         quantos(opcoes.usuarios.size(), "usuário", "usuários");
    if (!servidor.empty()) resumo += ", no servidor " + motor::conexaoSemSenha(servidor);
    if (tamanhos) {
        size_t geradas = 0;
        // A branch that already had data is reported and left out of the count, so the summary
        // tells how many branches actually received a demo.
        for (const auto& d : demo) {
            if (d.gerada)
                ++geradas;
            else
                std::cout << "A filial " << d.filial << " da empresa " << d.empresa
                          << " já tinha dados; a demonstração não foi gerada nela.\n";
        }
        resumo += "; demonstração em " + quantos(geradas, "filial", "filiais");
    }
    std::cout << resumo << "; em " << duracao(std::chrono::steady_clock::now() - inicio) << ".\n";
    return kSucesso;
}

// Updates every folder of the installation and prints what each one received. It exits 1 if any
// folder reported an error, but only after the remaining folders have still been processed.
int atualiza(const Argumentos& args) {
    const auto pasta = args.exige("--instalacao");
    const auto inicio = std::chrono::steady_clock::now();
    motor::Motor motorDados;
    instalacao::usaServidorDaInstalacao(motorDados, pasta);
    std::vector<instalacao::PastaAtualizada> pastas;
    {
        instalacao::ProgressoTerminal terminal(stdout);
        pastas = instalacao::atualizaInstalacao(motorDados, pasta, terminal.progresso());
    }
    int falhas = 0;
    // A folder with an error is reported on stderr and counted; the loop continues so the other
    // folders still print their results.
    for (const auto& p : pastas) {
        if (!p.erro.empty()) {
            std::cerr << kPrograma << ": " << p.descricao << ": não foi atualizada: " << p.erro << "\n";
            ++falhas;
            continue;
        }
        const auto& r = p.resultado;
        std::cout << p.descricao << ": ";
        // Only when all three counts are zero does it print that nothing was added; otherwise all
        // three are shown, zeros included.
        if (r.tabelasCriadas + r.camposAdicionados + r.indicesCriados == 0)
            std::cout << "nada a acrescentar\n";
        else
            std::cout << quantos(static_cast<size_t>(r.tabelasCriadas), "tabela criada", "tabelas criadas") << ", "
                      << quantos(static_cast<size_t>(r.camposAdicionados), "campo acrescentado", "campos acrescentados")
                      << ", " << quantos(static_cast<size_t>(r.indicesCriados), "índice criado", "índices criados")
                      << "\n";
    }
    // With any failure, the closing "atualizada" line is not printed.
    if (falhas) return kFalha;
    std::cout << "Instalação " << instalacao::caminhosPadrao(pasta).instalacao << " atualizada em "
              << duracao(std::chrono::steady_clock::now() - inicio) << ".\n";
    return kSucesso;
}

// One line of standard input; typed at a terminal, it is not echoed.
std::string leLinhaSecreta(const char* convite) {
    // Echo is turned off only when standard input is a terminal whose attributes could be read.
    // From a pipe, the line is read as is, with no prompt.
    termios antes{};
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        // The prompt goes to stderr, so stdout carries only the final message.
        std::cerr << convite << std::flush;
        termios semEco = antes;
        // Only ECHO is cleared; canonical mode stays, so getline still returns when Enter is
        // pressed.
        semEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
    }
    std::string linha;
    // At end of input getline leaves linha empty, which the caller refuses.
    std::getline(std::cin, linha);
    // The saved attributes are restored and a newline is printed, since the Enter that was typed
    // was not echoed.
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
        std::cerr << "\n";
    }
    // A trailing carriage return from CRLF input is dropped, so "abc\r" and "abc" give the same
    // code.
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    return linha;
}

// The code comes from standard input, never from the command line, where every user of the
// machine could read it in the process list.
int defineCodigoUtilitario(const Argumentos& args) {
    // Checks that the installation exists before asking for the code, so nothing is read for a
    // wrong folder. An empty line is refused with exit 1, and only the hash of the line read is
    // passed to GravaCodigoUtilitario.
    const auto caminhos = instalacao::caminhosPadrao(args.exige("--instalacao"));
    if (!instalacao::existeInstalacao(caminhos.instalacao))
        throw std::runtime_error("Não há instalação em " + caminhos.instalacao);
    const auto codigo = leLinhaSecreta("Código de acesso: ");
    if (codigo.empty()) throw std::runtime_error("nenhum código lido da entrada padrão");
    GravaCodigoUtilitario(caminhos.instalacao, HashCodigoUtilitario(codigo));
    std::cout << "Código de acesso dos utilitários gravado em " << caminhos.instalacao << "/tarsel.ini.\n";
    return kSucesso;
}

// The month and branch of the balance subcommands.
estoque::PedidoSaldos pedidoSaldos(const Argumentos& args) {
    // Builds the request shared by atualiza-saldos and recalcula-custo-medio. Every check here
    // throws ErroUso, so a bad month or code stops both commands with exit 2.
    estoque::PedidoSaldos p;
    p.instalacao = args.exige("--instalacao");
    // exige runs first, so a missing option reports "falta a opção", and the dereference of
    // inteiro's result is always on a filled optional.
    const auto exigeInteiro = [&](const std::string& nome, long long maximo) {
        args.exige(nome);
        return static_cast<int>(*args.inteiro(nome, 1, maximo));
    };
    p.empresa = exigeInteiro("--empresa", 999999);
    p.filial = exigeInteiro("--filial", 32767);
    const auto mes = args.exige("--mes");
    try {
        // Only the MM/AAAA shape is checked here: "03/2024" passes, while "3/2024" fails the
        // length test. This check and any std::invalid_argument from AnoMesDeMesAno lead to the
        // same usage message.
        if (mes.size() != 7 || mes[2] != '/') throw std::invalid_argument(mes);
        p.anoMes = AnoMesDeMesAno(mes);
    } catch (const std::invalid_argument&) {
        throw ErroUso("--mes espera MM/AAAA: " + mes);
    }
    // Without --de and --ate the range runs from 0 to INT_MAX, which covers every product code the
    // parser accepts.
    p.de = static_cast<int>(args.inteiro("--de", 0, 2147483647LL).value_or(0));
    p.ate = static_cast<int>(args.inteiro("--ate", 0, 2147483647LL).value_or(2147483647LL));
    return p;
}

// Phrase shared by the two balance summaries, e.g. "na filial 2 da empresa 1".
std::string descricaoFilial(const estoque::PedidoSaldos& p) {
    return "na filial " + std::to_string(p.filial) + " da empresa " + std::to_string(p.empresa);
}

// anoMes holds the year in its first four characters and the month in the next two, so the summary
// rebuilds MM/AAAA from those slices.
int recalculaCustoMedio(const Argumentos& args) {
    const auto p = pedidoSaldos(args);
    const auto inicio = std::chrono::steady_clock::now();
    const auto saldos = estoque::recalculaCustoMedioNoTerminal(p);
    std::cout << "Custo médio de " << p.anoMes.substr(4, 2) << "/" << p.anoMes.substr(0, 4) << " recalculado "
              << descricaoFilial(p) << ": " << quantos(static_cast<size_t>(saldos), "saldo", "saldos") << "; em "
              << duracao(std::chrono::steady_clock::now() - inicio) << ".\n";
    return kSucesso;
}

// Uses the same request and summary layout as recalculaCustoMedio; the count shown is the number
// of balances atualizaSaldosNoTerminal returns.
int atualizaSaldos(const Argumentos& args) {
    const auto p = pedidoSaldos(args);
    const auto inicio = std::chrono::steady_clock::now();
    const auto saldos = estoque::atualizaSaldosNoTerminal(p);
    std::cout << "Saldos de " << p.anoMes.substr(4, 2) << "/" << p.anoMes.substr(0, 4) << " atualizados "
              << descricaoFilial(p) << ": " << quantos(static_cast<size_t>(saldos), "saldo", "saldos") << "; em "
              << duracao(std::chrono::steady_clock::now() - inicio) << ".\n";
    return kSucesso;
}

// The commitment of every product of a branch counted again, as the "Corrige Empenho" utility
// counts it; all or nothing.
int corrigeEmpenho(const Argumentos& args) {
    // Empresa and filial are first checked for presence and then for range, so the dereferences
    // below are always on filled optionals.
    const auto pasta = args.exige("--instalacao");
    args.exige("--empresa");
    args.exige("--filial");
    const auto empresa = static_cast<int>(*args.inteiro("--empresa", 1, 999999));
    const auto filial = static_cast<int>(*args.inteiro("--filial", 1, 32767));
    const auto inicio = std::chrono::steady_clock::now();
    // The session is opened for the chosen company and branch, and its engine and current branch
    // are what the correction works on.
    SessaoTerminal t(pasta, empresa, filial);
    ResultadoCorrecaoEmpenho r;
    {
        instalacao::ProgressoTerminal terminal(stdout);
        r = CorrigeEmpenhoProdutos(t.motor, Sessao::kAlias, t.sessao.FilialAtual, terminal.progresso());
    }
    std::cout << "Empenho corrigido na filial " << filial << " da empresa " << empresa << ": "
              << quantos(static_cast<size_t>(r.produtos), "produto", "produtos") << ", "
              << quantos(static_cast<size_t>(r.corrigidos), "corrigido", "corrigidos") << "; em "
              << duracao(std::chrono::steady_clock::now() - inicio) << ".\n";
    return kSucesso;
}

// The stock withdrawal of the service orders closed in a period, as "Baixa peças das OS
// encerradas" makes it.
int baixaEstoqueOS(const Argumentos& args) {
    // Builds the withdrawal request from the options. --historico defaults to movement type "75",
    // and the reference date is taken from MomentoAtual when the command runs.
    PedidoBaixaTerminal p;
    p.instalacao = args.exige("--instalacao");
    args.exige("--empresa");
    args.exige("--filial");
    p.empresa = static_cast<int>(*args.inteiro("--empresa", 1, 999999));
    p.filial = static_cast<int>(*args.inteiro("--filial", 1, 32767));
    p.baixa.dataInicial = args.exige("--inicio");
    p.baixa.dataFinal = args.exige("--fim");
    p.baixa.historico = args.texto("--historico").value_or("75");
    p.baixa.hoje = MomentoAtual().data;
    // No window repaints here and no desktop is expected: longer transactions, fewer commits,
    // the tables held whole.
    p.baixa.porTransacao = std::chrono::milliseconds(500);
    p.baixa.tabelasInteiras = true;
    const auto inicio = std::chrono::steady_clock::now();
    const auto r = baixaEstoqueNoTerminal(p);
    std::cout << "Baixa das OS encerradas de " << p.baixa.dataInicial << " a " << p.baixa.dataFinal << " na filial "
              << p.filial << " da empresa " << p.empresa << ": "
              << quantos(static_cast<size_t>(r.baixadas), "ordem baixada", "ordens baixadas") << "; em "
              << duracao(std::chrono::steady_clock::now() - inicio) << ".\n";
    return kSucesso;
}

// Copies an installation on SQLite into a server, table by table, and then names the server in
// tarsel.ini; the SQLite files are left as they were.
int migraParaServidor(const Argumentos& args) {
    // --servidor is required here, and exige runs first, so servidorPedido can only return a
    // value. A connection carrying a password is still refused as a usage error.
    const auto pasta = args.exige("--instalacao");
    args.exige("--servidor");
    const auto servidor = *servidorPedido(args);
    const auto inicio = std::chrono::steady_clock::now();
    std::vector<instalacao::TabelaCopiada> tabelas;
    {
        instalacao::ProgressoTerminal terminal(stdout);
        instalacao::AcompanhaMigracao acompanha;
        // Progress is shown as "description: table" on the shared terminal line, with the rows
        // done out of the total.
        acompanha.progresso = [&](const std::string& descricao, const std::string& tabela, int64_t feitas,
                                  int64_t total) { terminal.progresso()(descricao + ": " + tabela, feitas, total);
        };
        // Called as each table finishes. The progress line is closed first so the result does not
        // mix with it; copied tables go to stdout, and failed ones go to stderr with their error.
        acompanha.copiada = [&](const instalacao::TabelaCopiada& t) {
            terminal.encerraLinha();
            if (t.erro.empty())
                std::cout << t.pasta << ": " << t.tabela << ": "
                          << quantos(static_cast<size_t>(t.linhas), "linha copiada", "linhas copiadas") << std::endl;
            else
                std::cerr << kPrograma << ": " << t.pasta << ": " << t.tabela << ": não foi copiada: " << t.erro
                          << std::endl;
        };
        tabelas = instalacao::migraParaServidor(pasta, servidor, args.marca("--substitui"), acompanha);
    }
    size_t linhas = 0, falhas = 0;
    // Rows are summed over every returned table, failed ones included with whatever count they
    // carry; adding the bool counts one per failed table.
    for (const auto& t : tabelas) {
        linhas += static_cast<size_t>(t.linhas);
        falhas += !t.erro.empty();
    }
    const auto semSenha = motor::conexaoSemSenha(servidor);
    const auto caminhos = instalacao::caminhosPadrao(pasta);
    // The table count excludes failures: 40 tables with 3 failures prints 37.
    std::cout << "Total: " << quantos(linhas, "linha copiada", "linhas copiadas") << " em "
              << quantos(tabelas.size() - falhas, "tabela", "tabelas") << " para o servidor " << semSenha << "; em "
              << duracao(std::chrono::steady_clock::now() - inicio) << ".\n";
    // Any failed table gives exit 1 after the totals, with advice to rerun with --substitui. The
    // message that the installation now uses the server is printed only when none failed.
    if (falhas) {
        std::cerr << kPrograma << ": " << quantos(falhas, "tabela não foi copiada", "tabelas não foram copiadas")
                  << " (no servidor ficaram como estavam); a instalação continua no SQLite. Corrija e rode de novo "
                     "com --substitui.\n";
        return kFalha;
    }
    std::cout << "A instalação em " << caminhos.instalacao << " passa a usar o servidor " << semSenha
              << " (tarsel.ini, [Servidor] Conexao). Os arquivos do SQLite ficaram como estavam: para voltar a eles, "
                 "apague a seção [Servidor] do tarsel.ini.\n";
    return kSucesso;
}

// The Paradox tables of the old system brought into the installation, table by table; what did
// not come in whole goes to the report file (and the first lines of each table to the terminal).
int importaParadox(const Argumentos& args) {
    // Reads the origin, the installation and, only when given, the company; the engine is
    // configured from the installation before the import starts.
    importacao::PedidoImportacao pedido;
    pedido.origem = args.exige("--origem");
    pedido.instalacao = args.exige("--instalacao");
    if (args.texto("--empresa")) pedido.empresa = static_cast<int>(*args.inteiro("--empresa", 1, 999999));
    const auto inicio = std::chrono::steady_clock::now();
    motor::Motor motorDados;
    instalacao::usaServidorDaInstalacao(motorDados, pedido.instalacao);
    // Per-file cap on how many problems are echoed to the terminal.
    constexpr int kOcorrenciasNoTerminal = 10;
    importacao::ResultadoImportacao r;
    {
        instalacao::ProgressoTerminal terminal(stdout);
        std::map<std::string, int> mostradas;
        importacao::AcompanhaImportacao acompanha;
        acompanha.progresso = [&](const std::string& arquivo, int64_t lidas, int64_t total) {
            terminal.progresso()(arquivo + ": linhas lidas", lidas, total);
        };
        acompanha.ocorrencia = [&](const importacao::Ocorrencia& o) {
            // Counts problems per file. The first ten are printed, the eleventh is replaced by one
            // line pointing to the report, and from the twelfth on nothing more is printed for
            // that file.
            const int n = ++mostradas[o.arquivo];
            if (n > kOcorrenciasNoTerminal + 1) return;
            terminal.encerraLinha();
            if (n <= kOcorrenciasNoTerminal)
                std::cout << "  " << importacao::textoOcorrencia(o) << std::endl;
            else
                std::cout << "  " << o.arquivo << ": ... (as demais estão no relatório)" << std::endl;
        };
        // A concluded table is reported on stdout, an incomplete one on stderr.
        acompanha.tabela = [&](const importacao::TabelaImportada& t) {
            terminal.encerraLinha();
            (t.concluida ? std::cout : std::cerr) << importacao::textoTabela(t) << std::endl;
        };
        acompanha.linha = [&](const std::string& linha) {
            terminal.encerraLinha();
            std::cout << linha << std::endl;
        };
        // The commitment recount reports through the same progress display.
        acompanha.empenho = terminal.progresso();
        r = importacao::importaParadox(motorDados, pedido, acompanha);
    }
    size_t falhas = 0;
    // Failed tables are those not concluded; the summary counts only the others.
    for (const auto& t : r.tabelas) falhas += !t.concluida;
    std::cout << "Importação de " << quantos(r.tabelas.size() - falhas, "tabela", "tabelas") << " em "
              << duracao(std::chrono::steady_clock::now() - inicio) << "; "
              << quantos(static_cast<size_t>(r.ocorrencias), "ocorrência", "ocorrências") << " no relatório "
              << r.relatorio << ".\n";
    // A non-empty primeiroMes uses the same year-then-month layout as anoMes. One pair of
    // atualiza-saldos and recalcula-custo-medio lines is printed per branch in r.filiais, with
    // MM/AAAA left for the user to fill in month by month.
    if (!r.primeiroMes.empty()) {
        const auto mes = r.primeiroMes.substr(4, 2) + "/" + r.primeiroMes.substr(0, 4);
        std::cout << "Os saldos dos meses vieram do sistema antigo e podem não bater com as notas. Para "
                     "recalculá-los, de "
                  << mes << " até o mês atual, um mês de cada vez e em ordem, em cada filial:\n";
        for (int filial : r.filiais)
            std::cout << "  " << kPrograma << " atualiza-saldos --instalacao " << pedido.instalacao << " --empresa "
                      << r.empresa << " --filial " << filial << " --mes MM/AAAA\n"
                      << "  " << kPrograma << " recalcula-custo-medio --instalacao " << pedido.instalacao
                      << " --empresa " << r.empresa << " --filial " << filial << " --mes MM/AAAA\n";
    }
    // A recount failure is reported even when tables also failed, so both messages can appear.
    if (!r.erroEmpenho.empty())
        std::cerr << kPrograma << ": o empenho não foi recontado (" << r.erroEmpenho
                  << "); rode corrige-empenho em cada filial.\n";
    // Exit 1 for failed tables or for a failed recount; 0 only when both went well.
    if (falhas) {
        std::cerr << kPrograma << ": " << quantos(falhas, "tabela não foi importada", "tabelas não foram importadas")
                  << " (ficaram como estavam; veja o relatório). Corrija e rode de novo: o que já veio não se "
                     "repete.\n";
        return kFalha;
    }
    return r.erroEmpenho.empty() ? kSucesso : kFalha;
}

// An official NCM or CEST table, from a CSV file, into the catalogue of a company: all of it in
// one transaction, or nothing when any row is refused (each named by its line).
int carregaCatalogoFiscal(const Argumentos& args) {
    // All options are read and --tabela is checked before the engine is set up, so a usage error
    // touches no data.
    const auto pasta = args.exige("--instalacao");
    args.exige("--empresa");
    const auto tabela = args.exige("--tabela");
    const auto arquivo = args.exige("--arquivo");
    const auto empresa = static_cast<int>(*args.inteiro("--empresa", 1, 999999));
    instalacao::CatalogoFiscal catalogo;
    if (tabela == "ncm") catalogo = instalacao::CatalogoFiscal::Ncm;
    else if (tabela == "cest") catalogo = instalacao::CatalogoFiscal::Cest;
    else throw ErroUso("--tabela espera ncm ou cest: " + tabela);
    motor::Motor motorDados;
    instalacao::usaServidorDaInstalacao(motorDados, pasta);
    // The company code must be registered in the installation; its folder is then derived from the
    // installation's paths and that company record.
    const auto empresas = instalacao::empresasDaInstalacao(motorDados, pasta);
    const auto e = std::find_if(empresas.begin(), empresas.end(), [&](const auto& x) { return x.codigo == empresa; });
    if (e == empresas.end()) throw std::runtime_error("A empresa " + std::to_string(empresa) + " não está cadastrada");
    const auto destino = instalacao::pastaEmpresa(instalacao::caminhosDaInstalacao(pasta), *e);
    const auto r = instalacao::carregaCatalogoFiscal(motorDados, destino, catalogo, arquivo);
    // Any refused line means nothing was written: each one is printed on stderr, prefixed by the
    // file name, and the command exits 1.
    if (!r.recusadas.empty()) {
        for (const auto& l : r.recusadas) std::cerr << kPrograma << ": " << arquivo << ": " << l << "\n";
        std::cerr << kPrograma << ": "
                  << quantos(r.recusadas.size(), "linha recusada", "linhas recusadas")
                  << "; nada foi gravado. Corrija o arquivo e rode de novo.\n";
        return kFalha;
    }
    std::cout << "Tabela " << (catalogo == instalacao::CatalogoFiscal::Ncm ? "NCM" : "CEST") << " da empresa "
              << empresa << ": " << quantos(static_cast<size_t>(r.gravadas), "código gravado", "códigos gravados")
              << ".\n";
    return kSucesso;
}

// Declared ahead because the subcommand table refers to it, while its body needs textoAjuda, which
// reads that table.
int ajuda(const Argumentos&);

// One row of the dispatch table. The name and syntax feed both the help and the usage line on
// errors, opcoes is the whitelist given to Argumentos, and executa is called with the parsed
// options.
struct Subcomando {
    const char* nome;
    const char* sintaxe;
    const char* descricao;
    std::vector<std::string> opcoes;
    int (*executa)(const Argumentos&);
};

// The fixed creation options plus one per entry of kTamanhos, so a size added there is accepted
// without touching this list.
std::vector<std::string> opcoesCriacao() {
    std::vector<std::string> r{"--instalacao", "--servidor", "--demo", "--semente", "--lojas"};
    for (const auto& t : kTamanhos) r.push_back(t.opcao);
    return r;
}

// Built once, on the first call, as a function-local static. main and textoAjuda read the same
// vector, and its order is the order shown in the help.
const std::vector<Subcomando>& subcomandos() {
    static const std::vector<Subcomando> lista{
        {"cria-instalacao",
         "--instalacao PASTA [--servidor CONEXAO] [--lojas N] [--demo pequena|grande] [--semente N] [tamanhos]",
         "Cria a instalação: cadastro de empresas, usuários, grupos e permissões, e a pasta de cada\n"
         "      empresa com todas as tabelas, as filiais e seus dados iniciais. Numa instalação existente,\n"
         "      completa o que falta sem repetir nada. --lojas N cria um grupo de N lojas (empresas\n"
         "      1 a N, a 1 a principal). Com --demo, gera também os dados de demonstração em cada\n"
         "      filial que ainda não tem dados. Com --servidor, as tabelas ficam no servidor PostgreSQL\n"
         "      (uma conexão do libpq, por exemplo \"host=servidor dbname=orcamentos user=oficina\",\n"
         "      sem a senha, que vem de ~/.pgpass, PGPASSFILE ou PGPASSWORD), um esquema por pasta,\n"
         "      e o tarsel.ini guarda a conexão; na pasta ficam só os arquivos .ini.",
         opcoesCriacao(), criaInstalacao},
        {"migra-para-servidor", "--instalacao PASTA --servidor CONEXAO [--substitui]",
         "Copia uma instalação do SQLite para o servidor PostgreSQL: o cadastro de empresas, os\n"
         "      usuários e a pasta de cada empresa, todas as tabelas, cada tabela numa transação,\n"
         "      mostrando as linhas copiadas de cada uma e o total. Recusa um servidor que já tem\n"
         "      linhas em alguma tabela; com --substitui, esvazia cada tabela e copia de novo. Com\n"
         "      todas copiadas, o tarsel.ini passa a indicar o servidor; os arquivos do SQLite ficam\n"
         "      como estavam (para voltar, apague a seção [Servidor] do tarsel.ini). Se alguma\n"
         "      falha, a instalação continua no SQLite: rode de novo com --substitui.",
         {"--instalacao", "--servidor", "--substitui"}, migraParaServidor},
        {"importa-paradox", "--origem PASTA --instalacao PASTA [--empresa CODIGO]",
         "Traz para a instalação as tabelas Paradox (.DB, com os memos do .MB) do sistema antigo\n"
         "      que estão na pasta --origem: cada tabela que o catálogo conhece vai para a pasta dela\n"
         "      (cadastro de empresas, usuários ou a pasta da empresa --empresa, que pode faltar\n"
         "      quando a instalação tem uma só), numa transação por tabela, juntando pela chave com o\n"
         "      que já existe: rodar de novo não duplica nada e traz o que o sistema antigo gravou\n"
         "      depois. O que não veio inteiro (tabela desconhecida, arquivo ilegível, campo que não\n"
         "      cabe, linha que repete a chave) fica no relatório em PASTA/importacao/. No fim conta de\n"
         "      novo o empenho das filiais e diz como recalcular os saldos dos meses.",
         {"--origem", "--instalacao", "--empresa"}, importaParadox},
        {"atualiza", "--instalacao PASTA",
         "Acrescenta ao cadastro de empresas, à pasta de usuários e à pasta de cada empresa do\n"
         "      cadastro as tabelas, campos e índices desta versão, e mostra o que acrescentou.",
         {"--instalacao"}, atualiza},
        {"define-codigo-utilitario", "--instalacao PASTA",
         "Define o código de acesso do utilitário \"Corrige Empenho\": lê o código numa linha da\n"
         "      entrada padrão (nunca da linha de comando; digitado no terminal, não aparece) e guarda\n"
         "      em tarsel.ini só o seu hash com sal. Maiúsculas e minúsculas não se distinguem.",
         {"--instalacao"}, defineCodigoUtilitario},
        {"recalcula-custo-medio",
         "--instalacao PASTA --empresa CODIGO --filial N --mes MM/AAAA [--de COD --ate COD]",
         "Recalcula o custo médio do mês na filial: o custo de cada item das notas, o valor e as\n"
         "      quantidades dos saldos que existem no mês e o custo médio dos produtos, dos produtos\n"
         "      --de a --ate (todos, sem eles).",
         {"--instalacao", "--empresa", "--filial", "--mes", "--de", "--ate"}, recalculaCustoMedio},
        {"atualiza-saldos",
         "--instalacao PASTA --empresa CODIGO --filial N --mes MM/AAAA [--de COD --ate COD]",
         "Recalcula as quantidades dos saldos do mês na filial a partir do mês anterior e das notas:\n"
         "      os saldos que existem e os de cada produto, tamanho e depósito com itens no mês, dos\n"
         "      produtos --de a --ate (todos, sem eles).",
         {"--instalacao", "--empresa", "--filial", "--mes", "--de", "--ate"}, atualizaSaldos},
        {"corrige-empenho", "--instalacao PASTA --empresa CODIGO --filial N",
         "Conta de novo o empenho (QTD_EMP1) de cada produto da filial pelas peças das ordens de\n"
         "      serviço ainda sem data de fim, como o utilitário \"Corrige Empenho\"; se algo falha,\n"
         "      nenhum produto muda.",
         {"--instalacao", "--empresa", "--filial"}, corrigeEmpenho},
        {"baixa-estoque-os",
         "--instalacao PASTA --empresa CODIGO --filial N --inicio DD/MM/AAAA --fim DD/MM/AAAA [--historico COD]",
         "Baixa do estoque as peças das ordens de serviço encerradas no período (dentro de um mês),\n"
         "      como \"Baixa peças das OS encerradas\": uma nota de saída por ordem, com o tipo de\n"
         "      movimento --historico (75 sem ele), tirando as peças do empenho e atualizando os\n"
         "      saldos. Uma ordem baixada antes é refeita. Cada ordem é baixada inteira ou não é; se\n"
         "      algo falha, basta rodar de novo.",
         {"--instalacao", "--empresa", "--filial", "--inicio", "--fim", "--historico"}, baixaEstoqueOS},
        {"carrega-catalogo-fiscal",
         "--instalacao PASTA --empresa CODIGO --tabela ncm|cest --arquivo CSV",
         "Carrega a tabela oficial de NCM (código; descrição) ou de CEST (CEST; NCM; descrição) de\n"
         "      um arquivo CSV (separado por \";\" ou \",\", em UTF-8 ou Windows-1252, com ou sem\n"
         "      cabeçalho; os códigos podem vir com pontos) no catálogo da empresa, numa transação: os\n"
         "      códigos que já existem são substituídos. Uma linha com código inválido ou sem descrição\n"
         "      recusa o arquivo inteiro, e cada linha recusada é mostrada com o seu número.",
         {"--instalacao", "--empresa", "--tabela", "--arquivo"}, carregaCatalogoFiscal},
        {"ajuda", "[--formato texto|man]", "Mostra este texto; com --formato man, como página do manual.",
         {"--formato"}, ajuda},
    };
    return lista;
}

// Assembles the help from the subcommand table, the size table and the default options; the
// default users are listed from opcoesPadrao(".") with each code, level and password those options
// hold.
TextoAjuda textoAjuda() {
    TextoAjuda a{kPrograma, "administra as instalações do Controle de Orçamentos e Ordens de Serviço",
                 "<subcomando> [opções]", {}};
    SecaoAjuda subcomandosAjuda{"Subcomandos", "", "", {}};
    for (const auto& s : subcomandos()) subcomandosAjuda.entradas.push_back({s.nome, s.sintaxe, s.descricao});
    SecaoAjuda tamanhos{"Tamanhos da demonstração", "mudam os de --demo; sem --demo, os da pequena", "", {}, true};
    for (const auto& t : kTamanhos) tamanhos.entradas.push_back({t.opcao, "N", t.descricao});
    std::string usuarios;
    for (const auto& u : instalacao::opcoesPadrao(".").usuarios)
        usuarios += (usuarios.empty() ? "" : ", ") + u.codigo + " (" + u.nivel + ", senha " + u.senha + ")";
    a.secoes = {subcomandosAjuda, tamanhos, {"Usuários da instalação padrão", "", usuarios + ".", {}},
                {"Saída", "", "0 concluído, 1 falha, 2 linha de comando incorreta.", {}}};
    return a;
}

// "--formato man" writes the manual page the package installs, from the same text.
int ajuda(const Argumentos& args) {
    // Without --formato the text form is used; any value other than texto or man is a usage error.
    const auto formato = args.texto("--formato").value_or("texto");
    if (formato == "texto")
        std::cout << ajudaParaTerminal(textoAjuda());
    else if (formato == "man")
        std::cout << ajudaParaManual(textoAjuda(), std::string("orcamentos ") + ORCAMENTOS_VERSAO);
    else
        throw ErroUso("--formato espera texto ou man: " + formato);
    return kSucesso;
}

}  // namespace

// Any "--help" or "-h", anywhere among the words, shows the help and returns 0 before the
// subcommand is looked up. With no words at all, the help is shown too.
int main(int argc, char** argv) {
    std::vector<std::string> palavras(argv + 1, argv + argc);
    // An Argumentos built from no words accepts nothing and holds nothing, so ajuda finds no
    // --formato and writes the text form.
    const Argumentos nenhum({}, {}, {});
    if (palavras.empty()) return ajuda(nenhum);
    for (const auto& p : palavras)
        if (p == "--help" || p == "-h") return ajuda(nenhum);

    // Only the first word names the subcommand; an unknown one gives exit 2 without a usage line,
    // since there is no syntax to show.
    const auto& lista = subcomandos();
    auto it = std::find_if(lista.begin(), lista.end(), [&](const Subcomando& s) { return palavras[0] == s.nome; });
    if (it == lista.end()) {
        std::cerr << kPrograma << ": subcomando desconhecido: " << palavras[0] << "\n"
                  << "Use \"" << kPrograma << " ajuda\" para ver os subcomandos.\n";
        return kUsoIncorreto;
    }
    try {
        // The parser is built inside the try, so its ErroUso also gets the usage line.
        const Argumentos args({palavras.begin() + 1, palavras.end()}, it->nome, it->opcoes);
        return it->executa(args);
    } catch (const ErroUso& e) {
        std::cerr << kPrograma << " " << it->nome << ": " << e.what() << "\n"
                  << "Uso: " << kPrograma << " " << it->nome << " " << it->sintaxe << "\n";
        return kUsoIncorreto;
    } catch (const std::exception& e) {
        std::cerr << kPrograma << " " << it->nome << ": erro: " << e.what() << "\n";
        return kFalha;
    }
}
