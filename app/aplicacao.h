#pragma once
// What lives for the whole run: the session, the data modules and the settings of the start-up,
// handed to every form of the shell.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/opcoes_programa.h"
#include "engine/motor.h"
#include "session/sessao.h"
#include "store/dm_as.h"
#include "store/dm_clifor.h"
#include "store/dm_filial.h"
#include "store/dm_mov_est.h"
#include "ui/interacao.h"

class QWidget;

class Aplicacao {
public:
    // Reads the installation's settings and points the alias at its configured path.
    Aplicacao(motor::Motor& motor, Interacao& interacao, const OpcoesPrograma& opcoes);
    ~Aplicacao();
    Aplicacao(const Aplicacao&) = delete;
    Aplicacao& operator=(const Aplicacao&) = delete;

    Sessao sessao;
    TDMFilial DMFilial;
    TDMClifor DMClifor;
    TDMMovEst DMMovEst;
    TDMAS DMAS;

    // The company form waits this long before deciding whether its list is needed.
    int intervaloTimerMs = 2000;
    // The data root of the installation, when it names one (else the alias path's root is used).
    std::string raizConfigurada;
    // The help page of the tool bar; empty when the installation names none.
    std::string enderecoAjuda;

    // Ends the program at once, whatever windows are open.
    void encerraPrograma();
    bool encerrado() const { return encerrado_; }
    // How the end is carried out; the desktop quits its event loops.
    std::function<void()> aoEncerrar;

    // Points the alias "Tarsel" at a company folder. The data modules' tables are closed first,
    // so none of them keeps reading the old company.
    void apontaAlias(const std::string& pasta);
    // The login folder as newlogin.ini names it now.
    std::string leDirBaseLogin() const;

    // The windows the main menu opens, by class name ("TfoCadMarcas"); each subsystem registers
    // its windows as it is installed, and an entry without a window stays disabled.
    struct JanelaDoMenu {
        std::function<QWidget*(Aplicacao&, QWidget* pai)> cria;
        bool modal = false;         // a fresh modal window on each use
        bool novaACadaVez = false;  // freed when it closes, made again on the next use
        int pontoAcesso = 0;        // the access point checked before opening; 0 for none
        // When set, the point depends on the session (the branch's variant) and stands for pontoAcesso.
        std::function<int(const Sessao&)> pontoDaSessao = {};
    };
    std::map<std::string, JanelaDoMenu> janelas;

    // Opens an address in the desktop's browser.
    std::function<void(const std::string&)> abreEndereco;

private:
    bool encerrado_ = false;
};
