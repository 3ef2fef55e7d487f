/*
 * Fills a login folder with the users from the options, three fixed groups, the permission
 * catalogue, the permissions each group holds, and each user's group for every branch number of
 * the installation. A user joins the group whose nivel equals the user's level, so a level
 * matching no group gives no group rows. All rows go through LinhasPadrao, so a rerun adds only
 * what is missing.
 */
#include <set>

#include "store/instalacao_linhas.h"
#include "store/instalacao_partes.h"

namespace instalacao {

namespace {

struct Grupo {
    int codigo;
    const char* descricao;
    const char* nivel;  // users of this level belong to the group
};

const Grupo kGrupos[] = {{1, "Supervisores", "SUP"}, {2, "Administradores", "ADM"}, {3, "Balcão", "USU"}};
constexpr int kGrupoBalcao = 3;

struct Permissao {
    const char* nome;
    const char* descricao;
    bool balcao;  // also held by the counter staff
};

// The names the program checks. Supervisors and administrators hold every permission and no
// block; the counter staff may register and alter products and consult stock, but not delete,
// see costs or change prices and commissions.
const Permissao kPermissoes[] = {
    {"IncProdutos", "Incluir produtos", true},
    {"EditarProduto", "Alterar produtos", true},
    {"ExcluirProduto", "Excluir produtos", false},
    {"AcessoAltPrecoCadProd", "Alterar preços no cadastro de produtos e na ficha de estoque", false},
    {"AcessoCadMarkup", "Cadastro de markup", false},
    {"AcessoConsMovProduto", "Consulta da movimentação do produto", true},
    {"AcessoConsultaEntradasECustos", "Consulta de entradas e custos do produto", false},
    {"AcessoConsultaFichaEstoque", "Consulta da ficha de estoque", true},
    {"AcessoConsultaLogAlteraProduto", "Consulta do log de alterações do produto", false},
    {"AcessoConsultaSaldoProduto", "Consulta de saldos do produto", true},
    {"EditPrecoEntradaCadProduto", "Alterar o preço de entrada no cadastro de produtos", false},
    {"AcessoCnsSldProdTodasLjs", "Consulta de saldos do produto em todas as lojas", true},
    {"Bloqueia(o)AbaEsttistcProd", "Bloqueia a página de estatísticas do cadastro de produtos", false},
    {"Bloqueia(o)AltListaPrCadProd", "Bloqueia a alteração das listas de preço no cadastro de produtos", true},
    {"Bloqueia(o)AltPercComissCadProd", "Bloqueia a alteração do percentual de comissão do produto", true},
    {"IncSetores", "Incluir setores", true},
    {"EditarSetor", "Alterar setores", true},
    {"ExcluirSetor", "Excluir setores", false},
};

bool ehBloqueio(const char* nome) { return std::string_view(nome).starts_with("Bloqueia(o)"); }

}  // namespace

void preencheLogin(motor::Motor& motor, const std::string& pasta, const OpcoesInstalacao& opcoes) {
    {
        LinhasPadrao usuarios(motor, pasta, "Usuarios.db");
        // Every user gets the loja of the first company, or 0 when the options list no companies.
        const int loja = opcoes.empresas.empty() ? 0 : opcoes.empresas.front().loja;
        for (const auto& u : opcoes.usuarios)
            usuarios.acrescenta({{"Codigo", u.codigo}, {"Nome", u.nome}, {"Senha", u.senha}, {"Nivel", u.nivel},
                                 {"Loja", loja}});
    }
    LinhasPadrao grupos(motor, pasta, "GruposUsuarios.db"), catalogo(motor, pasta, "permissoes"),
        concedidas(motor, pasta, "PermissoesPorGrupo.DB"), porUsuario(motor, pasta, "GruposPorUsuario.DB");
    for (const auto& g : kGrupos) grupos.acrescenta({{"CodigoGrupo", g.codigo}, {"DescGrupo", g.descricao}, {"Ativo", "S"}});
    for (const auto& p : kPermissoes) {
        catalogo.acrescenta({{"NomePermissao", p.nome}, {"DescPermissao", p.descricao}});
        for (const auto& g : kGrupos) {
            // The counter group takes the balcao flag. The other two groups take every permission
            // that is not a block, so a block is granted only to the counter group, and only when
            // balcao is set. "ExcluirProduto" goes to groups 1 and 2, while
            // "Bloqueia(o)AltListaPrCadProd" goes only to group 3.
            const bool tem = g.codigo == kGrupoBalcao ? p.balcao : !ehBloqueio(p.nome);
            if (tem)
                concedidas.acrescenta({{"CodGrupoUsuario", g.codigo}, {"Permissao", "S"}, {"NomePermissao", p.nome},
                                       {"DescPermissao", p.descricao}});
        }
    }
    // Groups are given per branch number; branches of different companies may share one.
    std::set<int> filiais;
    // The set removes duplicates and sorts the branch numbers. Companies with branches {1, 2} and
    // {1} give {1, 2}, so each matching user gets two rows instead of three.
    for (const auto& e : opcoes.empresas)
        for (const auto& f : e.filiais) filiais.insert(f.numero);
    // Each user gets one row per matching group and per distinct branch number.
    for (const auto& u : opcoes.usuarios)
        for (const auto& g : kGrupos)
            if (u.nivel == g.nivel)
                for (int f : filiais)
                    porUsuario.acrescenta({{"CodFilGrupo", f}, {"CodUsuario", u.codigo}, {"CodGrupo", g.codigo}});
}

}  // namespace instalacao
