/*
 * Copies a saved product from the current store into every other store of the group.
 * ReplicaProdutoLojas first reads the product's rows of each table in TabelasReplicacaoProduto
 * into memory. It then hands RegravaNasOutrasLojas a callback that, for each store, deletes that
 * store's rows of the product and inserts the rows read, field by field. RegravaNasOutrasLojas
 * wraps each callback in a transaction on the store's folder and records a failure per store
 * instead of stopping, and MensagemFalhasReplicacao joins those failures into the single error
 * shown.
 */
#include "products/replicacao_produto.h"

#include "engine/consulta.h"
#include "engine/erro_banco.h"
#include "engine/tabela.h"
#include "engine/transacao.h"
#include <stdexcept>
#include "store/instalacao.h"
#include "store/instalacao_existente.h"

namespace {

using Linha = std::vector<std::pair<std::string, motor::Valor>>;

// The product's rows of one table in the current store, read before any store is written.
struct LinhasDaTabela {
    std::string tabela;
    std::vector<Linha> linhas;
};

// The range from the key to itself limits the cursor to the rows of this branch and product. Each
// row is kept as field name and value pairs so it can be written by name in another store.
std::vector<Linha> linhasDoProduto(motor::Motor& motor, const std::string& tabela, int filial, int64_t codigo) {
    motor::Tabela t(motor, Sessao::kAlias, tabela);
    t.usaTravas(false);
    t.abre();
    const std::vector<motor::Valor> chave{filial, static_cast<long long>(codigo)};
    t.defineFaixa(chave, chave);
    std::vector<Linha> linhas;
    for (t.primeiro(); !t.eof(); t.proximo()) {
        Linha l;
        for (int i = 0; i < t.quantidadeCampos(); ++i) l.emplace_back(t.definicaoCampo(i).nome, t.valor(i));
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// One store's rewrite: all of it, or (by the exception) none of it.
// Inside the store's transaction: any failure leaves the store as it was.
void regravaNaLoja(motor::Motor& motor, const std::string& pasta, const std::vector<LinhasDaTabela>& produto,
                   int filial, int64_t codigo) {
    for (const auto& [tabela, linhas] : produto) {
        // A row being edited on a desktop of that store refuses the delete, and the store is left
        // as it was rather than overwritten under its user.
        motor::Consulta apaga(motor, pasta,
                              "DELETE FROM " + tabela + " WHERE Filial = :Filial AND Cod_Reduz = :Codigo");
        apaga.defineParametro("Filial", filial);
        apaga.defineParametro("Codigo", static_cast<long long>(codigo));
        // Deleting first means rows the current store no longer has, such as a removed size,
        // disappear from the other store too.
        apaga.executaSql();
        motor::Tabela destino(motor, pasta, tabela);
        destino.abre();
        for (const auto& linha : linhas) {
            destino.insere();
            // By name: a store upgraded at another time may hold the fields in another order.
            for (const auto& [campo, valor] : linha)
                if (destino.temCampo(campo)) destino.defineValor(campo, valor);
            destino.grava();
        }
    }
}

}  // namespace

std::vector<std::string> TabelasReplicacaoProduto(int modeloFatNf) {
    // Estproma.DB comes first, and ReplicaProdutoLojas treats its rows as the product itself.
    if (modeloFatNf == kModeloReplicaSemRegioes) return {"Estproma.DB", "Tamanho.DB"};
    return {"Estproma.DB", "Tamanho.DB", "ALIQBASE.DB"};
}

bool ReplicaAoGravarProduto(const Sessao& sessao) {
    return (sessao.ProdutoUnico || sessao.ModeloFatNf == kModeloReplicaSempre) && !sessao.DirLojaPrincipal.empty();
}

std::vector<LojaReplicacao> OutrasLojasDoGrupo(const Sessao& sessao) {
    const auto caminhos = instalacao::caminhosDaInstalacao(sessao.pastaInstalacao);
    std::vector<LojaReplicacao> r;
    for (const auto& loja : sessao.Lojas) {
        // The codes are compared as numbers, so a code such as "01" matches store 1.
        if (std::stoi(loja.codigo) == sessao.LojaAtual) continue;
        instalacao::Empresa empresa;
        empresa.diretorio = loja.diretorio;
        r.push_back({loja, instalacao::pastaEmpresa(caminhos, empresa)});
    }
    return r;
}

std::vector<FalhaReplicacao> ReplicaProdutoLojas(Sessao& sessao, int64_t codigo,
                                                 const std::function<void(const std::string&)>& legenda) {
    if (sessao.DirLojaPrincipal.empty()) return {};

    std::vector<LinhasDaTabela> produto;
    std::string erroLeitura;
    try {
        for (const auto& tabela : TabelasReplicacaoProduto(sessao.ModeloFatNf))
            produto.push_back({tabela, linhasDoProduto(sessao.motor, tabela, sessao.FilialAtual, codigo)});
        // Without the row itself there is nothing to copy: the other stores keep theirs.
        if (produto.front().linhas.empty()) erroLeitura = "Produto " + std::to_string(codigo) + " não encontrado";
    } catch (const std::exception& e) {
        erroLeitura = e.what();
    }

    // A reading failure is not shown on its own: every store's callback throws it, so each store
    // is listed as failed with that text and none is written.
    auto emCadaLoja = [&](motor::Motor& motor, const std::string& pasta) {
        if (!erroLeitura.empty()) throw std::runtime_error(erroLeitura);
        regravaNaLoja(motor, pasta, produto, sessao.FilialAtual, codigo);
    };
    auto falhas = RegravaNasOutrasLojas(sessao, emCadaLoja, legenda);
    // The caption is restored whether or not any store failed.
    if (legenda) legenda("Cadastro de produtos");
    if (!falhas.empty())
        sessao.interacao.erro(MensagemFalhasReplicacao("Erro ao regravar produto nas demais bases!", falhas,
                                                       "Essas lojas ficaram como estavam: grave o produto novamente para concluir."));
    return falhas;
}

std::vector<FalhaReplicacao> RegravaNasOutrasLojas(
    Sessao& sessao, const std::function<void(motor::Motor&, const std::string&)>& regrava,
    const std::function<void(const std::string&)>& legenda) {
    std::vector<FalhaReplicacao> falhas;
    int ordinal = 0;
    for (const auto& [loja, pasta] : OutrasLojasDoGrupo(sessao)) {
        // The ordinal counts every store tried, starting at 1, including those that then fail.
        if (legenda) legenda("Cadastro de produtos gravando lojas: " + std::to_string(++ordinal));
        try {
            motor::Transacao transacao(sessao.motor.banco(pasta));
            regrava(sessao.motor, pasta);
            // The transaction is confirmed only when the callback returns; a throw skips this line
            // and leaves the store's transaction unconfirmed.
            transacao.confirma();
        } catch (const std::exception& e) {
            falhas.push_back({loja, e.what()});
        }
    }
    return falhas;
}

std::string MensagemFalhasReplicacao(const std::string& titulo, const std::vector<FalhaReplicacao>& falhas,
                                     const std::string& conclusao) {
    std::string texto = titulo + "\n\n";
    // Each failure adds "Loja " + code + " - " + name, then a line "Erro : " + the error, then a
    // blank line, between the title and the conclusion.
    for (const auto& f : falhas) texto += "Loja " + f.loja.codigo + " - " + f.loja.nome + "\nErro : " + f.erro + "\n\n";
    return texto + conclusao;
}
