/*
 * Builds the state that lasts the whole run. The constructor copies the start-up options into the
 * session, derives the ini and temporary-database folders from the program folder, and creates the
 * ini folder if it is missing. It then reads tarsel.ini for the data root, the help address and
 * the alias path. Re-pointing the alias at a company first closes the tables of all four data
 * modules.
 */
#include "app/aplicacao.h"

#include <filesystem>

#include "session/arquivo_ini.h"
#include "store/instalacao.h"

namespace {

constexpr const char* kIniInstalacao = "tarsel.ini";

}  // namespace

Aplicacao::Aplicacao(motor::Motor& motor, Interacao& interacao, const OpcoesPrograma& opcoes)
    : sessao(motor, interacao),
      DMFilial(motor, Sessao::kAlias, opcoes.pastaInstalacao),
      DMClifor(motor, Sessao::kAlias),
      DMMovEst(motor, Sessao::kAlias),
      DMAS(motor, Sessao::kAlias) {
    sessao.pastaInstalacao = opcoes.pastaInstalacao;
    sessao.pastaPrograma = opcoes.pastaPrograma;
    sessao.argumentos = opcoes.argumentos;
    sessao.DirIni = opcoes.pastaPrograma + "ini/";
    sessao.DirTmpDb = opcoes.pastaPrograma + "TmpDb/";
    std::filesystem::create_directories(sessao.DirIni);

    const auto ini = opcoes.pastaInstalacao + kIniInstalacao;
    raizConfigurada = LeIni(ini, "Tarsel", "Raiz");
    enderecoAjuda = LeIni(ini, "Ajuda", "Endereco");
    // An empty PATH entry falls back to the data root that the installation's own paths give.
    auto caminhoAlias = LeIni(ini, "Tarsel", "PATH");
    if (caminhoAlias.empty()) caminhoAlias = instalacao::caminhosDaInstalacao(opcoes.pastaInstalacao).raizDados;
    motor.defineAlias(Sessao::kAlias, caminhoAlias);
    sessao.CaminhoAlias = caminhoAlias;
}

Aplicacao::~Aplicacao() = default;

void Aplicacao::encerraPrograma() {
    encerrado_ = true;
    if (aoEncerrar) aoEncerrar();
}

void Aplicacao::apontaAlias(const std::string& pasta) {
    DMFilial.fechaTabelasFilial();
    DMClifor.fechaTabelas();
    DMMovEst.fechaTabelas();
    DMAS.fechaTabelas();
    sessao.motor.defineAlias(Sessao::kAlias, pasta);
}

std::string Aplicacao::leDirBaseLogin() const {
    return instalacao::caminhosDaInstalacao(sessao.pastaInstalacao).login;
}
