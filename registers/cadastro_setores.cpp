/*
 * Carries out the sectors register's actions on an open table, each checked first by
 * PermiteAcaoSetores. A new sector takes a code the user types and is refused when that code
 * already exists. Otherwise it is saved at once and then put in edit mode. Saves and deletes each
 * write an audit entry through registraLog, whose text TextoLogSetor builds from the current row's
 * code and description. Help page addresses come from the installation's tarsel.ini.
 */
#include "registers/cadastro_setores.h"

#include <charconv>
#include <stdexcept>

#include "registers/operacoes_cadastro.h"
#include "session/arquivo_ini.h"
#include "session/log_sistema.h"
#include "session/permissoes.h"
#include "session/registro.h"

namespace {

// Records the branch, the window name, the action and the user, with the current row's code and
// description.
void registraLog(Sessao& sessao, const std::string& acao, const motor::Tabela& setores) {
    GravaLogSistema(sessao, sessao.FilialAtual, kJanelaLogSetores, acao, sessao.UsuarioAtual, "",
                    TextoLogSetor(acao, setores.valor("Codigo"), setores.valor("Descricao")));
}

}  // namespace

bool PermiteAcaoSetores(Sessao& sessao, const std::string& permissao) {
    if (!sessao.ChamadaExterna) return true;
    return TemPermissao(sessao, sessao.DirBaseLogin, sessao.FilialAtualTexto, sessao.UsuarioAtual, permissao,
                        sessao.NivelUsuario, true);
}

int LeCodigoSetor(const std::string& digitado) {
    // Trims spaces at both ends and allows one leading '+', so "  +12 " reads 12. A blank text,
    // letters, trailing characters or a value too big for int all throw.
    size_t a = 0, b = digitado.size();
    while (a < b && digitado[a] == ' ') ++a;
    while (b > a && digitado[b - 1] == ' ') --b;
    if (a < b && digitado[a] == '+') ++a;
    int codigo = 0;
    const char* fim = digitado.data() + b;
    const auto [resto, erro] = std::from_chars(digitado.data() + a, fim, codigo);
    if (a == b || erro != std::errc() || resto != fim)
        throw std::invalid_argument("'" + digitado + "' não é um valor inteiro válido");
    return codigo;
}

std::string TextoLogSetor(const std::string& acao, const motor::Valor& codigo, const motor::Valor& descricao) {
    std::string inicio;
    if (acao == "I") inicio = "Inclusão de cadastro de setores ";
    else if (acao == "E") inicio = "Edição de cadastro de setores ";
    else inicio = "Exclusão de cadastro de setor ";
    return inicio + "|Codigo: " + codigo.comoTexto() + "|Descrição: " + descricao.comoTexto();
}

bool IncluiSetor(Sessao& sessao, motor::Tabela& setores) {
    if (!PermiteAcaoSetores(sessao, kPermissaoIncluirSetor)) return false;
    const auto digitado = sessao.interacao.entrada(kTituloIncluirNovo, kPromptCodigoSetor);
    if (!digitado) return false;
    int codigo = 0;
    try {
        codigo = LeCodigoSetor(*digitado);
    } catch (const std::invalid_argument& e) {
        sessao.interacao.erro(e.what());
        return false;
    }
    // A code already in use is refused before any insert is started.
    if (setores.buscaChave({codigo})) {
        sessao.interacao.informa(kSetorJaExiste);
        return false;
    }
    IncluiComCodigo(setores, "Codigo", codigo);
    if (!GravaRegistro(setores, sessao.interacao)) {
        setores.cancela();
        return false;
    }
    return EditaRegistro(setores, sessao.interacao);
}

bool AlteraSetor(Sessao& sessao, motor::Tabela& setores) {
    if (!PermiteAcaoSetores(sessao, kPermissaoEditarSetor)) return false;
    if (setores.vazio()) return false;
    return EditaRegistro(setores, sessao.interacao);
}

bool GravaSetor(Sessao& sessao, motor::Tabela& setores, bool incluindo) {
    if (!GravaRegistro(setores, sessao.interacao)) return false;
    // The entry is written only after the save has succeeded.
    registraLog(sessao, incluindo ? "I" : "E", setores);
    return true;
}

bool ExcluiSetor(Sessao& sessao, motor::Tabela& setores) {
    if (!PermiteAcaoSetores(sessao, kPermissaoExcluirSetor)) return false;
    if (setores.vazio()) return false;
    if (!sessao.interacao.confirma(kConfirmaEliminacaoSetor)) return false;
    // The entry is logged before the delete, while the current row still holds the sector's code
    // and description.
    registraLog(sessao, "X", setores);
    setores.exclui();
    return true;
}

std::string PaginaAjudaCadastro(const Sessao& sessao, const std::string& nomeJanela) {
    return PaginaAjuda(sessao, "Cadastros", nomeJanela);
}

std::string PaginaAjuda(const Sessao& sessao, const std::string& parte, const std::string& nomeJanela) {
    std::string site = LeIni(sessao.pastaInstalacao + "tarsel.ini", "Ajuda", "Site");
    if (site.empty()) return {};
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site + "/Help/" + parte + "/Hlp_" + nomeJanela + ".html";
}
