// The back-office system's financial registers that the receivables of a service order name:
// document types, histories, cash-flow accounts and cost centres (of the whole company: written
// only when empty) and the branch's banks.

#include <optional>
#include <utility>
#include <vector>

#include "engine/tabela.h"
#include "store/demonstracao_contexto.h"

namespace demonstracao {

using motor::Valor;

namespace {

using Linhas = std::vector<std::pair<int, const char*>>;

// Rows (code, name) into a register that has none yet, or none of the branch when `filial` is
// given.
void preenche(Contexto& c, const char* nomeTabela, const char* campoCodigo, const char* campoNome, const Linhas& linhas,
              std::optional<int> filial = std::nullopt) {
    {
        motor::Tabela t(c.motor, c.pasta, nomeTabela);
        t.abre();
        if (filial) t.buscaProxima({*filial});
        if (!t.eof() && !t.vazio() && (!filial || t.valor("Filial").comoInteiro() == *filial)) return;
    }
    Gravador g(c.lote, nomeTabela);
    for (const auto& [codigo, nome] : linhas) {
        g.novo();
        if (filial) g.define("Filial", Valor(*filial));
        g.define(campoCodigo, Valor(codigo));
        g.define(campoNome, Valor(nome));
        g.grava();
    }
}

}  // namespace

void geraCadastrosFinanceiros(Contexto& c) {
    c.lote.etapa("Cadastros financeiros", 0);
    preenche(c, "TIPOD_CC.DB", "TDoc_Cod", "TDOC_NOME", {{1, "Boleto"}, {2, "Carteira"}, {3, "Cheque pré-datado"}});
    preenche(c, "HistCC.DB", "Cod_Histo", "DESC_HISTO",
             {{1, "Venda a prazo"}, {2, "Serviços de oficina"}, {3, "Peças e serviços"}});
    preenche(c, "Plnctafc.DB", "Reduzido", "DESCRICAO",
             {{101, "Receita de serviços"}, {102, "Receita de peças"}, {103, "Outras receitas"}});
    preenche(c, "CustoCC.DB", "Cod_CCusto", "NOME_CC", {{1, "Oficina"}, {2, "Balcão de peças"}, {3, "Administração"}});
    preenche(c, "Banco.DB", "Cod_Banco", "NOME", {{1, "Banco do Brasil"}, {237, "Bradesco"}, {341, "Itaú"}}, c.filial);
}

}  // namespace demonstracao
