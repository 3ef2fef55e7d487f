#include "session/acesso.h"
#include "session/log_sistema.h"
#include "store/construcao.h"
#include "store/tabelas.h"

namespace catalogo {

// The access check creates the month's log on first use, so its layout lives with it.
motor::DefinicaoTabela tabelaLogAcesso(int mes, int ano) { return DefinicaoLogAcesso(mes, ano); }

// The audit log creates its tables on first use, so their layout lives with it.
motor::DefinicaoTabela tabelaLogSys(int mes, int ano) { return DefinicaoLogSistema(mes, ano); }

void registraTabelasSessao(std::vector<TabelaCatalogo>& destino) {
    // Rows are taken in key order when the store list is built, so the code is the key.
    destino.push_back({Pasta::Instalacao, tabela("Empresa.db", {
        {"Codigo", SI}, {"Nome", T(30)}, {"Diretorio", T(30)}, {"LOJA", SI}, {"MULTIEMPRESAS", LOGICO},
        {"CLIENTEUNICO", LOGICO}, {"PRODUTOUNICO", LOGICO}, {"Grupo", SI}, {"PWD", T(30)},
        {"TransporUnico", LOGICO}, {"PrecoCliUnico", LOGICO}, {"VencimentoUnico", LOGICO},
        {"EmailsCliUnico", LOGICO}, {"CfopUnico", LOGICO}, {"DirFire", T(255)}
    }, {"Codigo"})});

    // Layout chosen here: located by point number, hence the key. Descricao is cut to the 30
    // characters of the access log's field when logged; UsuariosLiberacao holds a comma list of
    // six-character user codes.
    destino.push_back({Pasta::Empresa, tabela("Acesso.db", {
        {"Codigo", I}, {"Conteudo", T(20)}, {"Descricao", T(60)}, {"Inf_Usuario", T(1)},
        {"LiberacaoEspecial", LOGICO}, {"UsuariosLiberacao", T(255)}
    }, {"Codigo"})});

    // The login folder holds a second copy, read by full path for special releases; the catalogue
    // names each table once, so that copy is made from this same definition.
    const auto usuarios = tabela("Usuarios.db", {
        {"Codigo", T(6)}, {"Nome", T(35)}, {"Senha", T(8)}, {"Nivel", T(3)}, {"Loja", SI},
        {"AssinaturaEmail", T(20)}
    }, {"Codigo"});
    // Two copies with one layout: the company's, for access points, and the login folder's,
    // for special releases.
    destino.push_back({Pasta::Empresa, usuarios});
    destino.push_back({Pasta::Login, usuarios});

    // Layout chosen here for the permission tables: group codes are integers on all three sides
    // of the permission join, the branch is a number (compared unquoted), the user code is the
    // six characters of "Usuarios.db"; permission names are unique in the catalogue and within
    // a group, which makes them the keys. Permissao only marks a grant and is never read.
    destino.push_back({Pasta::Login, tabela("GruposUsuarios.db", {
        {"CodigoGrupo", I}, {"DescGrupo", T(50)}, {"Ativo", T(1)}
    }, {"CodigoGrupo"})});
    destino.push_back({Pasta::Login, tabela("GruposPorUsuario.DB", {
        {"CodFilGrupo", SI}, {"CodUsuario", T(6)}, {"CodGrupo", I}
    }, {"CodFilGrupo", "CodUsuario", "CodGrupo"})});
    destino.push_back({Pasta::Login, tabela("PermissoesPorGrupo.DB", {
        {"CodGrupoUsuario", I}, {"Permissao", T(1)}, {"NomePermissao", T(50)}, {"DescPermissao", T(100)}
    }, {"CodGrupoUsuario", "NomePermissao"})});
    destino.push_back({Pasta::Login, tabela("permissoes", {
        {"NomePermissao", T(50)}, {"DescPermissao", T(100)}
    }, {"NomePermissao"})});

    destino.push_back({Pasta::Empresa, DefinicaoTiposLogSistema()});

    // Layout chosen here: a parameter is looked up by its name within the branch's rows, so
    // branch and name make the key and a name cannot be ambiguous; ValorStr holds folder paths.
    destino.push_back({Pasta::Empresa, tabela("ParametrosEmpresa", {
        {"Filial", SI}, {"CodParametro", I}, {"DescParametro", T(100)}, {"NomeParametro", T(50)},
        {"ValorStr", T(255)}, {"ValorNumerico", F}, {"ValorWide", MEMO}, {"ValorOleObject", BLOB},
        {"ValorBoolean", LOGICO}
    }, {"Filial", "NomeParametro"})});

    // Layout chosen here: keyed by the branch that created the row, so "the first row" that every
    // reader takes is a well-defined one.
    destino.push_back({Pasta::Empresa, tabela("QuovantaCfg.db", {
        {"Filial", I}, {"NaoGeraMovEstoque", LOGICO}
    }, {"Filial"})});
}

}  // namespace catalogo
