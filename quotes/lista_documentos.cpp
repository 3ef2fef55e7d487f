/*
 * Builds and runs the document list query. sqlLista joins the selection with condicoes and an
 * ORDER BY from termosOrdem. The inverse text flips every term's direction, and the count text
 * applies the same conditions to the headers alone, so all three texts agree on the rows.
 * AbreListaDocumentos gives the query all three, binds :Filial and, only when one kind is shown,
 * :Tipo. PesquisaListaDocumentos reads the typed text according to the current order and locates
 * the matching row.
 */
#include "quotes/lista_documentos.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>
#include <stdexcept>

#include "engine/texto.h"
#include "quotes/documento.h"
#include "registers/operacoes_cadastro.h"

namespace {

// With outer joins, a header with no client, vehicle or model still appears, with a null CLIENTE
// or MODEVEIC.
constexpr const char* kSelecao =
    "SELECT A.Filial, A.Tipo, A.Codigo, A.Cod_Clifor, A.Placa, A.DataEntrada, A.DataEntrOS, A.DataFimOS, A.NumOS, "
    "A.KMEntrada, A.ValorPecas, A.ValorMO, A.ValorTotal, A.Seguradora, A.Origem, A.Num_Pdcp, A.Descricao, "
    "B.NOME AS CLIENTE, D.DESCRICAO MODEVEIC FROM ORCAOFIC A "
    "LEFT OUTER JOIN CLIFOR B   ON (B.FILIAL = A.FILIAL and B.COD_CLIFOR = A.COD_CLIFOR) "
    "LEFT OUTER JOIN VEICULOS C   ON (C.FILIAL = A.FILIAL and C.PLACA = A.PLACA) "
    "LEFT OUTER JOIN MODEVEIC D   ON (D.CODIGO = C.COD_MODELO) "
    "WHERE A.FILIAL = :Filial";

// The list's joins are outer and on the other tables' keys: they never add or drop a header, so
// the headers alone give the count.
constexpr const char* kContagem = "SELECT COUNT(*) FROM ORCAOFIC A WHERE A.FILIAL = :Filial";

const char* tipoMostrado(MostrarDocumentos mostrar) {
    switch (mostrar) {
    case MostrarDocumentos::Orcamentos: return documento::kOrcamento;
    case MostrarDocumentos::OrdensServico: return documento::kOrdemServico;
    case MostrarDocumentos::Todos: break;
    }
    return nullptr;
}

// One ORDER BY term: a column or alias and its direction before any inversion.
struct TermoOrdem {
    const char* expressao;
    bool descendente;
};

// The order of the choice, then the document's key, so that no two rows tie and the list reads
// the same from either end.
std::vector<TermoOrdem> termosOrdem(OrdemDocumentos ordem) {
    std::vector<TermoOrdem> termos;
    switch (ordem) {
    // The header's own columns are named with the table: the model table has a CODIGO too.
    case OrdemDocumentos::Codigo: termos = {{"A.CODIGO", false}}; break;
    case OrdemDocumentos::Data: termos = {{"A.DATAENTRADA", false}}; break;
    // Within one plate, the newest entry comes first.
    case OrdemDocumentos::Placa: termos = {{"A.PLACA", false}, {"A.DATAENTRADA", true}}; break;
    case OrdemDocumentos::Veiculo: termos = {{"MODEVEIC", false}, {"A.PLACA", false}, {"A.DATAENTRADA", true}}; break;
    case OrdemDocumentos::Cliente: termos = {{"CLIENTE", false}, {"A.DATAENTRADA", true}, {"A.CODIGO", false}}; break;
    }
    // Codigo and then Tipo are appended unless already present. Placa gives A.PLACA, A.DATAENTRADA
    // DESC, A.CODIGO, A.TIPO, and Codigo gives A.CODIGO, A.TIPO. With the branch fixed by the
    // WHERE clause, this completes a unique key.
    for (const char* chave : {"A.CODIGO", "A.TIPO"})
        if (std::none_of(termos.begin(), termos.end(),
                         [chave](const TermoOrdem& t) { return std::string_view(t.expressao) == chave; }))
            termos.push_back({chave, false});
    return termos;
}

// What "Mostrar" and "Situação" add to the branch's headers.
std::string condicoes(MostrarDocumentos mostrar, SituacaoDocumentos situacao) {
    std::string sql;
    if (tipoMostrado(mostrar)) sql += " AND A.TIPO = :Tipo";
    // Todas adds no condition.
    if (situacao == SituacaoDocumentos::EmAberto) sql += " AND A.DATAFIMOS IS NULL";
    else if (situacao == SituacaoDocumentos::Encerradas) sql += " AND A.DATAFIMOS IS NOT NULL";
    return sql;
}

std::string sqlLista(MostrarDocumentos mostrar, SituacaoDocumentos situacao, OrdemDocumentos ordem, bool inversa) {
    const std::string sql = kSelecao + condicoes(mostrar, situacao);
    std::string termos;
    for (const auto& t : termosOrdem(ordem))
        termos += std::string(termos.empty() ? "" : ", ") + t.expressao + (t.descendente != inversa ? " DESC" : "");
    return sql + "\n ORDER BY " + termos;
}

// Trims blanks, skips one leading '+', and requires from_chars to consume every remaining
// character. " +42 " gives 42, while "4a", blank text or a number beyond long long all throw.
long long leCodigo(const std::string& digitado) {
    size_t a = 0, b = digitado.size();
    while (a < b && digitado[a] == ' ') ++a;
    while (b > a && digitado[b - 1] == ' ') --b;
    if (a < b && digitado[a] == '+') ++a;
    long long codigo = 0;
    const char* fim = digitado.data() + b;
    const auto [resto, erro] = std::from_chars(digitado.data() + a, fim, codigo);
    if (a == b || erro != std::errc() || resto != fim)
        throw std::invalid_argument("'" + digitado + "' não é um valor inteiro válido");
    return codigo;
}

}  // namespace

std::string SqlListaDocumentos(MostrarDocumentos mostrar, SituacaoDocumentos situacao, OrdemDocumentos ordem) {
    return sqlLista(mostrar, situacao, ordem, false);
}

std::string SqlListaDocumentosInversa(MostrarDocumentos mostrar, SituacaoDocumentos situacao, OrdemDocumentos ordem) {
    return sqlLista(mostrar, situacao, ordem, true);
}

void AbreListaDocumentos(motor::Consulta& lista, int filial, MostrarDocumentos mostrar, SituacaoDocumentos situacao,
                         OrdemDocumentos ordem) {
    lista.defineSql(SqlListaDocumentos(mostrar, situacao, ordem));
    lista.defineSqlInverso(SqlListaDocumentosInversa(mostrar, situacao, ordem));
    // The count uses the same conditions, so the count matches the rows the list can reach.
    lista.defineSqlContagem(kContagem + condicoes(mostrar, situacao));
    lista.defineLeituraEmBlocos(true);
    // Clearing first stops a :Tipo from an earlier "Mostrar" choice from lingering when all kinds
    // are shown.
    lista.limpaParametros();
    lista.defineParametro("Filial", filial);
    if (const char* tipo = tipoMostrado(mostrar)) lista.defineParametro("Tipo", tipo);
    lista.abre();
}

bool PesquisaListaDocumentos(motor::ConjuntoDados& lista, OrdemDocumentos ordem, const std::string& digitado) {
    // An inactive list or empty text returns false before any parsing.
    if (!lista.ativo() || digitado.empty()) return false;
    switch (ordem) {
    case OrdemDocumentos::Codigo: return lista.localiza("Codigo", {motor::Valor(leCodigo(digitado))});
    case OrdemDocumentos::Data: {
        // Any length other than ten UTF-8 characters returns false without an error, so a date
        // still being typed raises nothing.
        if (motor::caracteresUtf8(digitado) != 10) return false;
        const auto iso = motor::dataParaIso(digitado);
        if (!iso) throw std::invalid_argument("'" + digitado + "' não é uma data válida");
        return lista.localiza("DataEntrada", {motor::Valor(*iso)});
    }
    case OrdemDocumentos::Placa: return LocalizaNaLista(lista, "Placa", TipoPesquisa::Texto, digitado);
    case OrdemDocumentos::Veiculo: return LocalizaNaLista(lista, "MODEVEIC", TipoPesquisa::Texto, digitado);
    case OrdemDocumentos::Cliente: return LocalizaNaLista(lista, "CLIENTE", TipoPesquisa::Texto, digitado);
    }
    // Reached only by a value outside the enum's listed items.
    return false;
}
