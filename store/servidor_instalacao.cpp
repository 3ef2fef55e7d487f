/*
 * Keeps an installation's server setting in tarsel.ini and checks connection strings and folders
 * against it. Both reading and writing the setting pass through exigeConexaoSemSenha, so a
 * connection carrying a password is refused whether it is stored or read. usaServidorDaInstalacao
 * reads the setting, points the motor at the server and makes the local folders of the registered
 * companies.
 */
#include "store/servidor_instalacao.h"

#include <filesystem>
#include <stdexcept>

#include "engine/banco_dados.h"
#include "engine/conexao_servidor.h"
#include "engine/erro_banco.h"
#include "session/arquivo_ini.h"
#include "store/instalacao_existente.h"

namespace fs = std::filesystem;

namespace instalacao {

namespace {

constexpr const char* kIniTarsel = "tarsel.ini";
constexpr const char* kSecao = "Servidor";
constexpr const char* kChave = "Conexao";

std::string iniTarsel(const std::string& pastaInstalacao) {
    // The ini lives in the installation folder that caminhosPadrao derives from the given folder.
    return (fs::path(caminhosPadrao(pastaInstalacao).instalacao) / kIniTarsel).string();
}

}  // namespace

void exigeConexaoSemSenha(const std::string& conexao) {
    try {
        // conexaoTemSenha throws ErroBanco for text that is not a connection string. The message
        // is passed on as std::runtime_error, so callers catch a single type.
        if (!motor::conexaoTemSenha(conexao)) return;
    } catch (const motor::ErroBanco& e) {
        throw std::runtime_error(e.what());
    }
    // Written down, it would be read by whoever reads the installation's files or the machine's
    // process list.
    throw std::runtime_error(
        "a conexão com o servidor não pode trazer a senha: guarde-a no arquivo de senhas do PostgreSQL "
        "(~/.pgpass, ou o arquivo indicado em PGPASSFILE) ou em PGPASSWORD, e informe a conexão sem ela");
}

std::string servidorDaInstalacao(const std::string& pastaInstalacao) {
    const auto ini = iniTarsel(pastaInstalacao);
    auto conexao = LeIni(ini, kSecao, kChave);
    // An empty setting means SQLite, and there is nothing to check.
    if (conexao.empty()) return conexao;
    try {
        exigeConexaoSemSenha(conexao);
    } catch (const std::exception& e) {
        // The error is prefixed with the file, section and key, so the user knows which setting to
        // change.
        throw std::runtime_error(ini + ", [" + kSecao + "] " + kChave + ": " + e.what());
    }
    return conexao;
}

void exigePastaNaInstalacao(const Caminhos& caminhos, const std::string& pasta) {
    if (!motor::BancoDados::estaFora(pasta, caminhos.instalacao)) return;
    throw std::runtime_error("A pasta " + pasta + " está fora da instalação " + caminhos.instalacao +
                             ": no servidor ficam só as pastas de dentro dela");
}

bool usaServidorDaInstalacao(motor::Motor& motor, const std::string& pastaInstalacao) {
    const auto conexao = servidorDaInstalacao(pastaInstalacao);
    if (conexao.empty()) return false;
    const auto caminhos = caminhosDaInstalacao(pastaInstalacao);
    motor.defineServidor(conexao, caminhos.instalacao);
    // With no Empresa.db on the server nothing is registered yet, so no folder is made. It still
    // returns true, since the motor now points at the server.
    if (!motor.banco(caminhos.instalacao).existeTabela("Empresa.db")) return true;
    for (const auto& p : pastasDoRegistro(motor, caminhos)) {
        exigePastaNaInstalacao(caminhos, p.pasta);
        // create_directories leaves existing folders alone, so repeated sessions are harmless.
        fs::create_directories(p.pasta);
    }
    return true;
}

void gravaServidorDaInstalacao(const std::string& pastaInstalacao, const std::string& conexao) {
    exigeConexaoSemSenha(conexao);
    GravaIni(iniTarsel(pastaInstalacao), kSecao, {{kChave, conexao}});
}

}  // namespace instalacao
