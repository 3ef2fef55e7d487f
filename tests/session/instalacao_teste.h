#pragma once
// A throw-away installation for session tests: the default company with its two branches, the
// login folder with users and permissions, a program folder, and a session pointed at branch 1
// of the company as the branch selection would leave it.

#include <filesystem>
#include <string>

#include "engine/motor.h"
#include "session/sessao.h"
#include "store/instalacao.h"
#include "store/instalacao_existente.h"
#include "tests/banco_de_teste.h"
#include "tests/engine/pasta_temporaria.h"
#include "ui/interacao_roteirizada.h"

struct InstalacaoTeste {
    PastaTemporaria pasta;
    motor::Motor motor;
    InteracaoRoteirizada interacao;
    Sessao sessao{motor, interacao};
    instalacao::OpcoesInstalacao opcoes;

    explicit InstalacaoTeste(int lojas = 1) {
        usaServidorDoTeste(motor, pasta);
        const auto raiz = (pasta.caminho() / "instalacao").string() + "/";
        opcoes = instalacao::opcoesPadrao(raiz, lojas);
        instalacao::criaInstalacao(motor, opcoes);
        sessao.pastaInstalacao = raiz;
        sessao.pastaPrograma = (pasta.caminho() / "programa").string() + "/";
        sessao.DirIni = sessao.pastaPrograma + "ini/";
        sessao.DirTmpDb = sessao.pastaPrograma + "TmpDb/";
        std::filesystem::create_directories(sessao.pastaPrograma);
        sessao.DirBaseLogin = opcoes.caminhos.login;
        sessao.DirDados = instalacao::pastaEmpresa(opcoes.caminhos, opcoes.empresas.front());
        sessao.CaminhoAlias = sessao.DirDados;
        motor.defineAlias(Sessao::kAlias, sessao.DirDados);
        sessao.FilialAtual = 1;
        sessao.FilialAtualTexto = std::to_string(sessao.FilialAtual);
        sessao.NomeFilial = opcoes.empresas.front().filiais.front().nome;
    }

    motor::BancoDados& empresa() { return motor.banco(sessao.DirDados); }
    motor::BancoDados& login() { return motor.banco(sessao.DirBaseLogin); }
};
