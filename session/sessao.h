#pragma once
// The state of one run that every form reads: the chosen company and branch, the user, the
// folders, and the caches of permissions and parameters. One object is made at start and passed
// to whoever needs it; nothing here is a global.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/motor.h"
#include "engine/tabela_memoria.h"
#include "ui/interacao.h"

// One store of a company group, as listed in the company registry.
struct Loja {
    std::string codigo;     // LOJA as two digits ("%2.2d")
    std::string diretorio;  // Diretorio of the registry
    std::string nome;
};

struct Sessao {
    Sessao(motor::Motor& motor, Interacao& interacao) : motor(motor), interacao(interacao) {}
    Sessao(const Sessao&) = delete;
    Sessao& operator=(const Sessao&) = delete;

    static constexpr const char* kAlias = "Tarsel";
    static constexpr int kMaximoLojas = 50;

    motor::Motor& motor;
    Interacao& interacao;

    // Folders, each ending in "/". The installation folder holds the company registry and the
    // ini files of the installation; the program folder holds the per-user files.
    std::string pastaInstalacao;
    std::string pastaPrograma;
    std::string DirIni;        // per-user layouts: pastaPrograma + "ini/"
    std::string DirTmpDb;      // scratch tables: pastaPrograma + "TmpDb/"
    std::string DirBaseLogin;  // users, groups and permissions
    std::string DirDados;      // the chosen company's folder
    std::string CaminhoAlias;  // the folder the alias points to after the choice

    // The command line, without the program's own options.
    std::vector<std::string> argumentos;
    std::string argumento(size_t posicao) const {  // 1-based, empty when absent
        return posicao >= 1 && posicao <= argumentos.size() ? argumentos[posicao - 1] : std::string();
    }

    bool ChamadaExterna = false;
    std::string UsuarioAtual;
    std::string NivelUsuario;  // "SUP", "ADM" or "USU"

    // The company.
    int GrupoEmpresa = 0;
    int LojaAtual = 0;
    std::string NomeEmpresa;
    int QtdEmpresas = 0;
    bool MultiEmpresas = false;
    bool ClienteUnico = false;
    bool ProdutoUnico = false;
    bool EmpresaMatriz = false;
    std::string DirLojaPrincipal;
    std::vector<Loja> Lojas;  // at most kMaximoLojas

    // The branch.
    int FilialAtual = 0;
    std::string FilialAtualTexto;
    std::string NomeFilial;
    int ModeloFatNf = 0;
    bool TerminalRemoto = false;
    std::string SistemaAtual = "0";
    std::string TituloSistema;  // text printing: the report title
    std::string CodigoPassoNormal;  // text printing: the printer's normal-pitch code

    // What an access check is about, written to the access log; cleared by every check.
    std::string LogTabela;
    std::string LogRegistro;
    std::string LogOperacao;

    // Caches kept for the run; see LiberaPermissoes and LiberaParametros.
    std::unique_ptr<motor::TabelaMemoria> cachePermissoes;
    std::unique_ptr<motor::TabelaMemoria> cacheCatalogoPermissoes;
    std::unique_ptr<motor::TabelaMemoria> cacheParametros;
    // Shows the access-password form on the desktop; unset, the form answers as cancelled.
    std::function<int(class TFormSenha&)> mostraFormSenha;
};
