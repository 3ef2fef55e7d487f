/*
 * Works out an installation's folders from its ini files, checks the options given and creates the
 * installation folder by folder. Each company folder comes first, then the login folder, then the
 * company registry, each in one transaction, and the ini files last. existeInstalacao relies on
 * those files to recognise a complete installation. It looks for the registry on the server the
 * installation names or in its local database file. The default options and movement types are
 * built here too.
 */
#include "store/instalacao.h"

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/banco_dados.h"
#include "engine/transacao.h"
#include "session/arquivo_ini.h"
#include "store/catalogo.h"
#include "store/instalacao_existente.h"
#include "store/instalacao_linhas.h"
#include "store/instalacao_partes.h"
#include "store/servidor_instalacao.h"

namespace fs = std::filesystem;

namespace instalacao {

namespace {

constexpr const char* kIniTarsel = "tarsel.ini";
constexpr const char* kIniLogin = "newlogin.ini";

std::string comBarra(std::string pasta) {
    // An empty folder becomes "/". A folder already ending in "/" is left alone, so a second call
    // changes nothing.
    if (pasta.empty() || pasta.back() != '/') pasta += '/';
    return pasta;
}

fs::path absoluta(const std::string& pasta) {
    auto p = fs::absolute(pasta).lexically_normal();
    // A trailing slash leaves an empty filename after normalising. Dropping it makes "/x/inst/"
    // and "/x/inst" both "/x/inst", while the root stays the root.
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    return p;
}

// A folder named in an ini file, taken relative to the installation when it is not absolute.
std::string pastaDoIni(const fs::path& instalacao, const std::string& valor) {
    // operator/ with an absolute value discards the installation path, so "/dados" gives "/dados/"
    // while "dados" gives "<instalacao>/dados/".
    return comBarra((instalacao / valor).lexically_normal().string());
}

void exige(bool condicao, const std::string& mensagem) {
    if (!condicao) throw std::runtime_error(mensagem);
}

void validaOpcoes(const OpcoesInstalacao& o) {
    exige(!o.caminhos.instalacao.empty() && !o.caminhos.raizDados.empty() && !o.caminhos.login.empty(),
          "Pastas da instalação não informadas");
    exige(!o.empresas.empty(), "Nenhuma empresa informada para a instalação");
    std::set<int> codigos;
    std::set<std::string> diretorios;
    for (const auto& e : o.empresas) {
        const auto nome = "A empresa " + std::to_string(e.codigo);
        exige(e.codigo > 0 && e.codigo <= 999, nome + " tem um código fora de 1 a 999");
        exige(codigos.insert(e.codigo).second, nome + " aparece duas vezes");
        exige(!e.nome.empty(), nome + " não tem nome");
        exige(!e.diretorio.empty() && fs::path(e.diretorio).is_relative(),
              nome + " precisa de uma pasta relativa à raiz dos dados");
        // The length is checked with the slash added, as the registry stores it, so "abc" counts
        // as 4 characters.
        exige(comBarra(e.diretorio).size() <= 30, nome + " tem uma pasta com mais de 30 caracteres");
        // The comparison is made after adding the slash, so "oficina" and "oficina/" count as the
        // same folder.
        exige(diretorios.insert(comBarra(e.diretorio)).second, nome + " usa a pasta de outra empresa");
        exige(!e.filiais.empty(), nome + " não tem filiais");
        std::set<int> filiais;
        for (const auto& f : e.filiais) {
            exige(f.numero > 0 && f.numero <= 999, nome + ": filial " + std::to_string(f.numero) + " fora de 1 a 999");
            exige(filiais.insert(f.numero).second, nome + ": filial " + std::to_string(f.numero) + " repetida");
        }
    }
    std::set<std::string> usuarios;
    // An empty user list passes. Each given user needs a code of 1 to 6 characters, a password of
    // up to 8, one of the three levels and a code not seen before.
    for (const auto& u : o.usuarios) {
        exige(!u.codigo.empty() && u.codigo.size() <= 6,
              "Código de usuário vazio ou com mais de 6 caracteres: " + u.codigo);
        exige(u.senha.size() <= 8, "A senha do usuário " + u.codigo + " passa de 8 caracteres");
        exige(u.nivel == "SUP" || u.nivel == "ADM" || u.nivel == "USU",
              "O usuário " + u.codigo + " tem um nível que não é SUP, ADM nem USU");
        exige(usuarios.insert(u.codigo).second, "O usuário " + u.codigo + " aparece duas vezes");
    }
}

// One folder's tables and rows, all at once or not at all.
template <typename Preenche>
void preenchePasta(motor::Motor& motor, const std::string& pasta, catalogo::Pasta tipo, Preenche preenche) {
    // The folder must exist before motor.banco opens its database.
    fs::create_directories(pasta);
    motor.esquecePastas();
    auto& banco = motor.banco(pasta);
    motor::Transacao transacao(banco);
    catalogo::atualizaPasta(banco, tipo);
    preenche();
    // Confirmation comes only after preenche returns. An exception from the catalogue update or
    // from preenche leaves the transaction unconfirmed.
    transacao.confirma();
}

void registro(motor::Motor& motor, const std::string& pasta, const std::vector<Empresa>& empresas) {
    std::map<int, int> porGrupo;
    // MULTIEMPRESAS marks a company whose group holds more than one company. Groups 1, 1, 2 give
    // true, true, false.
    for (const auto& e : empresas) ++porGrupo[e.grupo];
    LinhasPadrao t(motor, pasta, "Empresa.db");
    for (const auto& e : empresas)
        t.acrescenta({{"Codigo", e.codigo}, {"Nome", e.nome}, {"Diretorio", comBarra(e.diretorio)}, {"LOJA", e.loja},
                      {"MULTIEMPRESAS", porGrupo[e.grupo] > 1}, {"CLIENTEUNICO", false}, {"PRODUTOUNICO", false},
                      {"Grupo", e.grupo}, {"PWD", ""}, {"TransporUnico", false}, {"PrecoCliUnico", false},
                      {"VencimentoUnico", false}, {"EmailsCliUnico", false}, {"CfopUnico", false}, {"DirFire", ""}});
}

}  // namespace

Caminhos caminhosPadrao(const std::string& pastaInstalacao) {
    const auto base = absoluta(pastaInstalacao);
    // "inst" run from /srv gives /srv/inst, /srv/inst/empresas/ and /srv/inst/login/.
    return {base.string(), comBarra((base / "empresas").string()), comBarra((base / "login").string())};
}

Caminhos caminhosDaInstalacao(const std::string& pastaInstalacao) {
    auto c = caminhosPadrao(pastaInstalacao);
    const fs::path base = c.instalacao;
    auto raiz = LeIni((base / kIniTarsel).string(), "Tarsel", "Raiz");
    // Raiz is read first. PATH, which creaInstalacao writes with the same value, is used only when
    // Raiz is empty.
    if (raiz.empty()) raiz = LeIni((base / kIniTarsel).string(), "Tarsel", "PATH");
    if (!raiz.empty()) c.raizDados = pastaDoIni(base, raiz);
    if (auto login = LeIni((base / kIniLogin).string(), "BaseLogin", "Base"); !login.empty())
        c.login = pastaDoIni(base, login);
    return c;
}

bool existeInstalacao(const std::string& pastaInstalacao) {
    const auto base = absoluta(pastaInstalacao);
    std::error_code erro;
    // Without tarsel.ini nothing else is checked. The ini files are written last, so a creation
    // cut short is reported as no installation.
    if (!fs::is_regular_file(base / kIniTarsel, erro)) return false;
    motor::Motor m;
    // On a server the registry is there, and a server out of reach is an error of its own, never
    // an installation to be created.
    if (const auto conexao = servidorDaInstalacao(base.string()); !conexao.empty()) {
        m.defineServidor(conexao, base.string());
        // Server errors reach the caller instead of turning into false.
        return m.banco(base.string()).existeTabela("Empresa.db");
    }
    // The local database file is checked first, so a missing one gives false without opening a
    // database.
    if (!fs::is_regular_file(base / motor::BancoDados::kArquivoBanco, erro)) return false;
    try {
        return m.banco(base.string()).existeTabela("Empresa.db");
    } catch (const std::exception&) {
        // A local database that cannot be opened or queried counts as no installation.
        return false;
    }
}

OpcoesInstalacao opcoesPadrao(const std::string& pastaInstalacao, int lojas) {
    OpcoesInstalacao o;
    // An existing installation keeps its folders.
    o.caminhos = caminhosDaInstalacao(pastaInstalacao);
    Empresa oficina;
    oficina.codigo = 1;
    oficina.nome = "Oficina Modelo";
    oficina.diretorio = "oficina/";
    oficina.grupo = 1;
    oficina.filiais = {{1, "Oficina Modelo - Centro", 0}, {2, "Oficina Modelo - Jardim", 0}};
    o.empresas.push_back(oficina);
    for (int loja = 1; loja < lojas; ++loja) {
        // Each extra store copies the workshop and keeps group 1. With lojas = 3 the codes are 1,
        // 2, 3, the stores 0, 1, 2 and the folders oficina/, loja2/, loja3/, and the registry
        // marks all three as multi-company.
        Empresa filha = oficina;
        filha.codigo = loja + 1;
        filha.loja = loja;
        filha.nome = "Oficina Modelo Loja " + std::to_string(loja + 1);
        filha.diretorio = "loja" + std::to_string(loja + 1) + "/";
        // Branch 1 is renamed "<name> - Centro" and branch 2 "<name> - Jardim".
        for (auto& f : filha.filiais) f.nome = filha.nome + (f.numero == 1 ? " - Centro" : " - Jardim");
        o.empresas.push_back(filha);
    }
    o.usuarios = {
        {"SUPERV", "Supervisor", "super", "SUP"},
        {"ADMIN", "Administrador", "admin", "ADM"},
        {"BALCAO", "Atendente do balcão", "balcao", "USU"},
    };
    return o;
}

void criaInstalacao(motor::Motor& motor, const OpcoesInstalacao& opcoes, const Progresso& progresso) {
    validaOpcoes(opcoes);
    const auto& c = opcoes.caminhos;
    if (!opcoes.servidor.empty()) {
        // With a server, the motor must already point at it, and the login folder and every
        // company folder must pass exigePastaNaInstalacao before anything is written.
        exige(motor.usaServidor(), "O motor não aponta para o servidor da instalação");
        exigePastaNaInstalacao(c, c.login);
        for (const auto& e : opcoes.empresas) exigePastaNaInstalacao(c, pastaEmpresa(c, e));
    }
    // There are three steps per company plus three more: 2 companies give 9. The final call
    // reports total of total.
    const int64_t total = static_cast<int64_t>(opcoes.empresas.size()) * 3 + 3;
    int64_t feito = 0;
    // Each call reports the steps done before it, then counts itself, so the first call reports 0.
    auto avisa = [&](const std::string& etapa) {
        if (progresso) progresso(etapa, feito, total);
        ++feito;
    };

    // Company folders first and the registry and the ini files last: an installation cut short
    // is not taken for a complete one, and creating it again completes it.
    for (const auto& e : opcoes.empresas) {
        const auto pasta = pastaEmpresa(c, e);
        avisa(e.nome + ": tabelas");
        preenchePasta(motor, pasta, catalogo::Pasta::Empresa, [&] {
            avisa(e.nome + ": filiais, limites, prazos e parâmetros");
            preencheFiliais(motor, pasta, e);
            avisa(e.nome + ": tipos de movimento, cadastros de apoio, usuários e acessos");
            preencheApoio(motor, pasta, e, opcoes.usuarios);
        });
    }
    avisa("Usuários, grupos e permissões");
    preenchePasta(motor, c.login, catalogo::Pasta::Login, [&] { preencheLogin(motor, c.login, opcoes); });
    avisa("Cadastro de empresas");
    preenchePasta(motor, c.instalacao, catalogo::Pasta::Instalacao,
                  [&] { registro(motor, c.instalacao, opcoes.empresas); });
    avisa("Arquivos de configuração");
    const fs::path base = c.instalacao;
    // The ini files are the last thing an installation gets: their presence says it is complete.
    // Only these keys are set, so settings kept beside them outlive creating it again. The server
    // goes first: its tables are complete by now.
    if (!opcoes.servidor.empty()) gravaServidorDaInstalacao(c.instalacao, opcoes.servidor);
    // PATH and Raiz both get the data root, so caminhosDaInstalacao finds it whichever key it
    // reads.
    GravaIni((base / kIniTarsel).string(), "Tarsel",
             {{"PATH", comBarra(c.raizDados)}, {"Raiz", comBarra(c.raizDados)}});
    GravaIni((base / kIniLogin).string(), "BaseLogin", {{"Base", comBarra(c.login)}});
    if (progresso) progresso("Instalação pronta", total, total);
}

const std::vector<TipoMovimento>& tiposMovimentoPadrao() {
    // Codes equal their direction parameter, so a code alone says where the goods go; 75 is the
    // withdrawal of service-order parts that the closing proposes.
    static const std::vector<TipoMovimento> tipos{
        {1, "Compra", 1},
        {2, "Devolução de cliente", 2},
        {3, "Transferência recebida", 3},
        {4, "Retorno de remessa condicional", 4},
        {10, "Acerto de estoque - entrada", 10},
        {50, "Movimento sem estoque", 50},
        {51, "Venda", 51},
        {52, "Devolução a fornecedor", 52},
        {53, "Transferência enviada", 53},
        {54, "Remessa condicional", 54},
        {55, "Remessa para demonstração", 55},
        {60, "Acerto de estoque - saída", 60},
        {75, "Baixa de peças de O.S.", 75},
    };
    // The static table is built on the first call and shared by every later one.
    return tipos;
}

}  // namespace instalacao
