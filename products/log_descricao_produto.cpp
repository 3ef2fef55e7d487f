/*
 * Supplies the description-log viewer's grid columns and caption, its permission check, and the
 * query its grid reads. The caller checks permission first, then opens the rows and shows them
 * under the caption.
 */
#include "products/log_descricao_produto.h"

#include "session/permissoes.h"

const std::vector<ColunaLogDescricao>& ColunasLogDescricaoProduto() {
    // Built once on the first call and shared by every later one.
    static const std::vector<ColunaLogDescricao> colunas{{"DataAlteracao", "Data Altera", 95},
                                                         {"Descricao", "Descrição Anterior", 380}};
    return colunas;
}

std::string TituloLogDescricaoProduto(int64_t codigo, const std::string& nome) {
    return "Produto : " + std::to_string(codigo) + " - " + nome;
}

bool PodeConsultarLogDescricao(Sessao& s) {
    // When the back-office system did not start the program, the viewer is always allowed and
    // TemPermissao is never consulted.
    return !s.ChamadaExterna || TemPermissao(s, s.DirBaseLogin, s.FilialAtualTexto, s.UsuarioAtual,
                                             "AcessoConsultaLogAlteraProduto", s.NivelUsuario, true);
}

std::unique_ptr<motor::Consulta> AbreLogDescricaoProduto(Sessao& sessao, int64_t codigo) {
    auto q = std::make_unique<motor::Consulta>(sessao.motor, Sessao::kAlias,
                                               "SELECT DataAlteracao, Descricao FROM Sped_AlteraProduto"
                                               " WHERE Filial = :Filial AND Cod_Reduz = :Codigo"
                                               " ORDER BY DataAlteracao DESC");
    q->defineParametro("Filial", sessao.FilialAtual);
    q->defineParametro("Codigo", static_cast<long long>(codigo));
    q->abre();
    return q;
}
