/*
 * Builds a full installation under a temporary folder and runs the program over it. The database
 * server comes first, then the installation with the given number of companies, then options read
 * from a command line that points at it, and last the Aplicacao with the scripted interaction in
 * place of dialogs. Session, register and stock windows are registered here; a test registers any
 * other family itself. Fields are declared in the order they depend on one another.
 */
#pragma once
// A throw-away installation and the run's objects over it, as the program builds them, with the
// scripted port in place of the desktop's dialogs.

#include <QCoreApplication>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/aplicacao.h"
#include "app/janelas_cadastros.h"
#include "app/janelas_estoque.h"
#include "app/janelas_sessao.h"
#include "app/opcoes_programa.h"
#include "engine/motor.h"
#include "store/instalacao.h"
#include "store/instalacao_existente.h"
#include "tests/banco_de_teste.h"
#include "tests/engine/pasta_temporaria.h"
#include "ui/interacao_roteirizada.h"

struct ShellTeste {
    PastaTemporaria pasta;
    motor::Motor motor;
    InteracaoRoteirizada interacao;
    instalacao::OpcoesInstalacao instalacao;
    OpcoesPrograma opcoes;
    std::unique_ptr<Aplicacao> app;

    // empresas sets how many companies the installation gets; argumentos are appended after the
    // fixed ones; ajusta may change the installation options before anything is created.
    explicit ShellTeste(int empresas = 1, std::vector<std::string> argumentos = {},
                        const std::function<void(instalacao::OpcoesInstalacao&)>& ajusta = {}) {
        usaServidorDoTeste(motor, pasta);
        // The root ends in "/" because it is passed on as a folder path.
        const auto raiz = (pasta.caminho() / "instalacao").string() + "/";
        instalacao = instalacao::opcoesPadrao(raiz, empresas);
        // Runs before criaInstalacao, so a test's changes shape what gets written.
        if (ajusta) ajusta(instalacao);
        instalacao::criaInstalacao(motor, instalacao);
        std::vector<std::string> linha = {"--instalacao", raiz, "--programa", (pasta.caminho() / "programa").string()};
        // Extra arguments come after the defaults.
        linha.insert(linha.end(), argumentos.begin(), argumentos.end());
        opcoes = leOpcoesPrograma(linha);
        // The application keeps working with motor and interacao, both members of this struct, so
        // they must outlive app.
        app = std::make_unique<Aplicacao>(motor, interacao, opcoes);
        registraJanelasSessao(*app);
        registraJanelasCadastros(*app);
        registraJanelasEstoque(*app);
    }

    // at() throws when i is past the last company.
    std::string pastaDaEmpresa(size_t i) const { return instalacao::pastaEmpresa(instalacao.caminhos, instalacao.empresas.at(i)); }
};

// Runs what the forms queued for after their windows are up.
inline void processaEventos() {
    // Three passes also run events queued by the handlers of the pass before.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}
