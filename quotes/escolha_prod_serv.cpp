#include "quotes/escolha_prod_serv.h"

#include "stock/empenho.h"
#include "stock/saldo_fisico.h"

namespace {

// The first group level of the services; the parts' levels sort below it.
constexpr const char* kGrupoServicos = "90";

// Nearly every product is a part: the list reads best along the index of its order, filtering as
// it goes, and the group's index would sort the whole branch first. The concatenation keeps the
// comparison (and its blanks) and leaves that index out.
constexpr const char* kPecas =
    "  FROM ESTPROMA\n WHERE FILIAL = :Filial\n   AND NIVEL1 || '' < :Servicos\n   AND SITUACAO = :Ativo\n";
constexpr const char* kServicos = "  FROM ESTPROMA\n WHERE FILIAL = :Filial\n   AND NIVEL1 = :Servicos\n";
const std::string kSelecaoPecas = std::string("SELECT FILIAL, COD_REDUZ, REFERENCIA, NOME1, UNID_PAD, LISTA1, QTD_EMP1\n") + kPecas;
const std::string kSelecaoServicos = std::string("SELECT FILIAL, COD_REDUZ, REFERENCIA, NOME1, UNID_PAD, LISTA1\n") + kServicos;
// A jump to a far row counts the list: without its order, nothing to sort.
const std::string kContagemPecas = std::string("SELECT COUNT(*)\n") + kPecas;
const std::string kContagemServicos = std::string("SELECT COUNT(*)\n") + kServicos;

}  // namespace

std::string SqlPecas(OrdemPecas ordem) {
    return kSelecaoPecas + "ORDER BY " + CampoPesquisaPecas(ordem);
}

std::string SqlServicos(OrdemServicos ordem) {
    return kSelecaoServicos + "ORDER BY " + CampoPesquisaServicos(ordem);
}

void AbrePecas(motor::Consulta& pecas, int filial, OrdemPecas ordem) {
    pecas.defineSql(SqlPecas(ordem));
    pecas.defineSqlContagem(kContagemPecas);
    pecas.defineLeituraEmBlocos(true);
    pecas.defineParametro("Filial", filial);
    pecas.defineParametro("Servicos", kGrupoServicos);
    pecas.defineParametro("Ativo", "1");
    pecas.abre();
}

void AbreServicos(motor::Consulta& servicos, int filial, OrdemServicos ordem) {
    servicos.defineSql(SqlServicos(ordem));
    servicos.defineSqlContagem(kContagemServicos);
    servicos.defineLeituraEmBlocos(true);
    servicos.defineParametro("Filial", filial);
    servicos.defineParametro("Servicos", kGrupoServicos);
    servicos.abre();
}

const char* CampoPesquisaPecas(OrdemPecas ordem) {
    switch (ordem) {
    case OrdemPecas::Codigo: return "COD_REDUZ";
    case OrdemPecas::Referencia: return "REFERENCIA";
    case OrdemPecas::Descricao: return "NOME1";
    }
    return "COD_REDUZ";
}

const char* CampoPesquisaServicos(OrdemServicos ordem) {
    return ordem == OrdemServicos::Descricao ? "NOME1" : "COD_REDUZ";
}

std::string SaldoDisponivelPeca(Sessao& sessao, motor::Tabela& sldpr, const motor::ConjuntoDados& peca,
                                const std::string& anoMes) {
    const double fisico =
        SaldoFisicoMes(sessao, sldpr, anoMes, static_cast<int>(peca.valor("COD_REDUZ").comoInteiro()), "", 1);
    return FormataQuantidade(QuantidadeDisponivel(fisico, peca.valor("QTD_EMP1").comoReal(), sessao.ModeloFatNf), 3, 10);
}

void InsereProdutoNoItem(motor::ConjuntoDados& item, const motor::ConjuntoDados& produto, const std::string& tipoItem) {
    item.defineValor("TipoItem", tipoItem);
    item.defineValor("Cod_Reduz", produto.valor("COD_REDUZ"));
    item.defineValor("PrecoUniBru", produto.valor("LISTA1"));
    item.defineValor("Unid_Pad", produto.valor("UNID_PAD"));
    item.defineValor("Descr_Prod", produto.valor("NOME1"));  // the field's size cuts it
}
