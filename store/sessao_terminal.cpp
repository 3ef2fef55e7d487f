/*
 * Opens a session on one branch of one company. The motor is pointed at the installation's server,
 * if it names one, before the companies are read. The company and branch are then looked up, and
 * their data is copied into the Sessao fields that the branch selection fills.
 */
#include "store/sessao_terminal.h"

#include <algorithm>
#include <stdexcept>

#include "store/instalacao.h"
#include "store/instalacao_existente.h"
#include "store/servidor_instalacao.h"

SessaoTerminal::SessaoTerminal(const std::string& pastaInstalacao, int empresa, int filial) {
    // Runs first because it must precede the opening of any database. A false result simply leaves
    // the motor on SQLite.
    instalacao::usaServidorDaInstalacao(motor, pastaInstalacao);
    const auto empresas = instalacao::empresasDaInstalacao(motor, pastaInstalacao);
    // Companies are matched by code and branches by number, and the first match wins.
    auto e = std::find_if(empresas.begin(), empresas.end(), [&](const auto& x) { return x.codigo == empresa; });
    if (e == empresas.end()) throw std::runtime_error("A empresa " + std::to_string(empresa) + " não está cadastrada");
    auto f = std::find_if(e->filiais.begin(), e->filiais.end(), [&](const auto& x) { return x.numero == filial; });
    if (f == e->filiais.end())
        throw std::runtime_error("A filial " + std::to_string(filial) + " não existe na empresa " +
                                 std::to_string(empresa));
    const auto caminhos = instalacao::caminhosDaInstalacao(pastaInstalacao);
    sessao.pastaInstalacao = caminhos.instalacao;
    sessao.DirBaseLogin = caminhos.login;
    // The alias and CaminhoAlias both point at the company folder, so tables opened by alias land
    // there.
    sessao.DirDados = instalacao::pastaEmpresa(caminhos, *e);
    sessao.CaminhoAlias = sessao.DirDados;
    motor.defineAlias(Sessao::kAlias, sessao.DirDados);
    sessao.GrupoEmpresa = e->grupo;
    sessao.LojaAtual = e->loja;
    sessao.NomeEmpresa = e->nome;
    sessao.FilialAtual = f->numero;
    sessao.FilialAtualTexto = std::to_string(f->numero);
    sessao.NomeFilial = f->nome;
    sessao.ModeloFatNf = f->modeloFatNf;
}
