/*
 * Answers permission questions for a user from two caches kept in the session: the permissions the
 * user holds through active groups in the branch, and the catalogue of every permission name with
 * its description. TemPermissao loads both on first need, looks the name up, fills the description
 * from the catalogue and may warn: when an ordinary permission is missing, or when a name starting
 * with "Bloqueia(o)" is present, which means the user is blocked. LiberaPermissoes drops both
 * caches so the next call loads again.
 */
#include "session/permissoes.h"

#include <charconv>
#include <memory>
#include <vector>

#include "engine/consulta.h"
#include "engine/erro_banco.h"
#include "engine/tabela_memoria.h"
#include "session/sessao.h"

namespace {

const std::string kBloqueio = "Bloqueia(o)";
const std::string kQuebra = "\r\n";

// Leading spaces are skipped but trailing ones are not: " 12" gives 12, while "12 " and a blank
// text throw ErroBanco, which TemPermissao shows.
int numeroFilial(const std::string& filial) {
    size_t inicio = filial.find_first_not_of(' ');
    if (inicio == std::string::npos) inicio = filial.size();
    int numero = 0;
    const char* fim = filial.data() + filial.size();
    const auto [parou, erro] = std::from_chars(filial.data() + inicio, fim, numero);
    if (inicio == filial.size() || erro != std::errc() || parou != fim)
        throw motor::ErroBanco("'" + filial + "' não é um número de filial válido");
    return numero;
}

// The rows of a query, kept with the given fields only, for the rest of the run.
std::unique_ptr<motor::TabelaMemoria> copiaLinhas(Sessao& sessao, motor::ConjuntoDados& origem,
                                                  const std::vector<std::string>& campos) {
    // The copy's definition holds only the listed fields, each taken from the source's own field
    // definition.
    motor::DefinicaoTabela definicao;
    for (const auto& nome : campos) definicao.campos.push_back(origem.definicaoCampo(origem.campo(nome).indice()));
    auto copia = std::make_unique<motor::TabelaMemoria>(sessao.motor, std::move(definicao));
    copia->abre();
    for (origem.primeiro(); !origem.eof(); origem.proximo()) {
        copia->insere();
        for (const auto& nome : campos) copia->campo(nome) = origem.valor(nome);
        copia->grava();
    }
    return copia;
}

// Both copies are built before either is stored, so a failure in the second query leaves the
// session's caches as they were.
void carregaCaches(Sessao& sessao, const std::string& base, const std::string& filial, const std::string& usuario) {
    motor::Consulta permissoes(sessao.motor, base,
        " SELECT Gruposporusuario.CodFilGrupo, Permissoesporgrupo.CodGrupoUsuario, Gruposusuarios.DescGrupo,"
        " Gruposporusuario.CodUsuario,\n"
        " Permissoesporgrupo.Permissao, Permissoesporgrupo.NomePermissao, Permissoesporgrupo.DescPermissao\n"
        " FROM \"GruposPorUsuario.DB\" Gruposporusuario, \"PermissoesPorGrupo.DB\" Permissoesporgrupo,\n"
        " \"GruposUsuarios.db\" Gruposusuarios\n"
        " WHERE   (Permissoesporgrupo.CodGrupoUsuario = Gruposporusuario.CodGrupo)\n"
        " AND  (Gruposusuarios.CodigoGrupo = Gruposporusuario.CodGrupo)\n"
        " AND  (Gruposusuarios.Ativo = :Ativo)\n"
        " AND Gruposporusuario.CodFilGrupo = :Filial and Gruposporusuario.CodUsuario = :Usuario");
    // Only groups marked active with "S" grant permissions.
    permissoes.defineParametro("Ativo", motor::Valor("S"));
    permissoes.defineParametro("Filial", motor::Valor(numeroFilial(filial)));
    permissoes.defineParametro("Usuario", motor::Valor(usuario));
    permissoes.abre();
    auto doUsuario =
        copiaLinhas(sessao, permissoes, {"CodGrupoUsuario", "Permissao", "DescPermissao", "NomePermissao"});

    motor::Consulta catalogo(sessao.motor, base, "Select NomePermissao, DescPermissao from permissoes");
    catalogo.abre();
    auto nomes = copiaLinhas(sessao, catalogo, {"DescPermissao", "NomePermissao"});

    // The caches are tied to no branch or user: later calls reuse these rows whatever filial and
    // usuario they pass, until LiberaPermissoes.
    sessao.cachePermissoes = std::move(doUsuario);
    sessao.cacheCatalogoPermissoes = std::move(nomes);
}

}  // namespace

bool TemPermissao(Sessao& sessao, const std::string& base, const std::string& filial, const std::string& usuario,
                  const std::string& nome, const std::string& nivel, bool mostraMensagem) {
    bool resposta = false;
    std::string descricao;
    try {
        if (!sessao.cachePermissoes || !sessao.cacheCatalogoPermissoes) carregaCaches(sessao, base, filial, usuario);
        // Level "SUP" makes the answer true for any name, so for a block name it reports the user
        // as blocked.
        resposta = sessao.cachePermissoes->localiza("NomePermissao", {motor::Valor(nome)}) || nivel == "SUP";
        const auto achada =
            sessao.cacheCatalogoPermissoes->procura("NomePermissao", {motor::Valor(nome)}, "DescPermissao");
        // The description stays empty when the catalogue has no such name.
        if (!achada.empty()) descricao = achada.front().comoTexto();
    } catch (const motor::ErroBanco& e) {
        sessao.interacao.erro("Erro na leitura de permissão : " + nome + " ERRO : " + e.what());
        // Only ErroBanco is caught: the answer is false and the warnings below are skipped even
        // when mostraMensagem is set.
        return false;
    }

    if (mostraMensagem) {
        // For a block name true means "blocked", so the warning fires when the name is found; for
        // any other name it fires when the name is missing.
        const bool bloqueio = nome.starts_with(kBloqueio);
        if (!bloqueio && !resposta)
            sessao.interacao.avisa("O usuário " + usuario + " não possui permissão de acesso para esta função! " +
                                   kQuebra + kQuebra + "Nome Permissão : " + descricao + kQuebra +
                                   "Nome Interno   : " + nome + kQuebra + kQuebra +
                                   "Entre em contato com o administrador de sistema para que atribua esta "
                                   "permissão ao seu grupo de usuários!");
        else if (bloqueio && resposta)
            sessao.interacao.avisa("O usuário " + usuario + " possui BLOQUEIO de acesso para esta função! " + kQuebra +
                                   kQuebra + "Nome Bloqueio : " + descricao + kQuebra + "Nome Interno   : " + nome +
                                   kQuebra + kQuebra + "Entre em contato com o administrador de sistema!");
    }
    return resposta;
}

void LiberaPermissoes(Sessao& sessao) {
    // Both are dropped together, and TemPermissao reloads when either is missing.
    sessao.cachePermissoes.reset();
    sessao.cacheCatalogoPermissoes.reset();
}
