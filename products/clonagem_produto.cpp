#include "products/clonagem_produto.h"

#include <string>
#include <vector>

#include "engine/erro_banco.h"
#include "engine/tabela.h"
#include "engine/transacao.h"
#include "session/permissoes.h"

namespace {

constexpr const char* kErro = "Erro ao clonar produto!\n\n";

// What the source holds because of its own movements: the clone has received, committed and
// ordered nothing yet, and its average cost comes from its first entry.
constexpr const char* kCamposDoEstoque[] = {"QTD_FIS", "QTD_EMP1", "QTD_EMP2", "QTD_PED", "CustoMedio"};

bool permite(Sessao& s, const char* permissao) {
    return TemPermissao(s, s.DirBaseLogin, s.FilialAtualTexto, s.UsuarioAtual, permissao, s.NivelUsuario, true);
}

// The clone's code; nullopt when the source is not there. Inside the caller's transaction.
std::optional<int64_t> gravaClone(Sessao& sessao, int64_t codigo) {
    motor::Tabela produtos(sessao.motor, Sessao::kAlias, "Estproma.DB");
    produtos.usaTravas(false);
    produtos.abre();
    const int filial = sessao.FilialAtual;
    if (!produtos.buscaChave({filial, static_cast<long long>(codigo)})) return std::nullopt;
    std::vector<motor::Valor> valores;
    for (int i = 0; i < produtos.quantidadeCampos(); ++i) valores.push_back(produtos.valor(i));

    // The branch's last code: the row before the first key of the next branch.
    produtos.buscaProxima({filial + 1});
    if (produtos.valor("Filial").comoInteiro() != filial) produtos.anterior();
    int64_t novo = produtos.valor("Cod_Reduz").comoInteiro() + 1;

    produtos.insere();
    for (int i = 0; i < produtos.quantidadeCampos(); ++i) produtos.defineValor(i, valores[static_cast<size_t>(i)]);
    for (const char* campo : kCamposDoEstoque) produtos.defineValor(campo, motor::Valor(0.0));
    for (;; ++novo) {
        try {
            produtos.defineValor("Cod_Reduz", motor::Valor(static_cast<long long>(novo)));
            produtos.grava();
            return novo;
        } catch (const motor::ErroBanco& e) {
            if (e.what() != std::string(motor::kViolacaoChave)) throw;
        }
    }
}

}  // namespace

std::optional<int64_t> ClonaProduto(Sessao& sessao, int64_t codigo) {
    if (!sessao.interacao.confirma("Tem certeza que deseja clonar o registro selecionado?")) return std::nullopt;
    if (sessao.ChamadaExterna && !(permite(sessao, "IncProdutos") && permite(sessao, "EditarProduto")))
        return std::nullopt;
    std::optional<int64_t> novo;
    try {
        motor::Transacao transacao(sessao.motor.banco(Sessao::kAlias));
        novo = gravaClone(sessao, codigo);
        if (novo) transacao.confirma();
    } catch (const std::exception& e) {
        sessao.interacao.erro(kErro + std::string(e.what()));
        return std::nullopt;
    }
    if (!novo) {
        sessao.interacao.erro(std::string(kErro) + "Erro ao posicionar no produto para copia!");
        return std::nullopt;
    }
    sessao.interacao.informa("Registro clonado com sucesso! Clique em GRAVAR na próxima tela para concluir!");
    return novo;
}
