#include "products/lista_produtos.h"

#include <charconv>
#include <utility>

#include "engine/texto.h"

namespace {

// The list's columns; Formula and CodOutroSistema are read for their searches.
constexpr const char* kSelecao =
    "SELECT P.Filial, P.Cod_Reduz, P.REFERENCIA, P.NOME1, P.RefFornec, P.MARCA, P.QTD_EMB, P.CLAS_FISC, "
    "P.PER_IPI_S, P.UNID_PAD, P.LISTA1, P.LISTA2, P.LISTA3, P.LISTA4, P.LISTA5, P.LISTA6, P.LISTA7, P.LISTA8, "
    "P.LISTA9, P.LISTA10, P.LOCALIZA, P.NOME2, N.DESCRIC3 AS NomeNivel3, P.PRECO_ENTR, P.QTD_FIS, P.OBSERV1, "
    "P.OBSERV2, P.PercPis, P.PercCofins, P.CEST, P.SITUACAO, P.Nivel1, P.Nivel2, P.Nivel3, P.Nivel4, P.Nivel5, "
    "P.Nivel6, P.Formula, P.CodOutroSistema FROM ESTPROMA P "
    "LEFT OUTER JOIN ESTNIV3 N ON (N.FILIAL = P.FILIAL AND N.NIVEL3 = P.NIVEL3) ";
// The join is on the level table's key: it never adds or drops a product.
constexpr const char* kContagem = "SELECT COUNT(*) FROM ESTPROMA P ";

// One condition of the filter per filled text, each value a parameter of its own.
struct Condicoes {
    std::string sql = "WHERE P.FILIAL = :Filial";
    std::vector<std::pair<std::string, std::string>> parametros;

    void igual(const char* campo, const std::string& texto, const char* parametro) {
        if (texto.empty()) return;
        sql += std::string(" AND P.") + campo + " = :" + parametro;
        parametros.emplace_back(parametro, texto);
    }
    void preenchimento(const char* campo, Preenchimento p) {
        const std::string c = std::string("P.") + campo;
        if (p == Preenchimento::NaoPreenchido) sql += " AND (" + c + " IS NULL OR " + c + " = '')";
        else if (p == Preenchimento::Preenchido) sql += " AND " + c + " <> ''";
    }
};

Condicoes condicoes(const FiltroProdutos& f) {
    Condicoes c;
    if (f.situacao == SituacaoFiltro::Ativos) c.sql += " AND P.SITUACAO = '1'";
    else if (f.situacao == SituacaoFiltro::Inativos) c.sql += " AND P.SITUACAO <> '1'";
    c.igual("REFERENCIA", f.referencia, "FReferencia");
    c.igual("RefFornec", f.refFornec, "FRefFornec");
    c.igual("NOME2", f.nome2, "FNome2");
    c.igual("NOME3", f.nome3, "FNome3");
    c.igual("CLAS_FISC", f.ncm, "FNcm");
    c.igual("UNID_PAD", f.unidade, "FUnidade");
    c.igual("MARCA", f.marca, "FMarca");
    c.igual("SIT_TRIBUT", f.origem, "FOrigem");
    c.preenchimento("CLAS_FISC", f.ncmPreenchido);
    c.preenchimento("CEST", f.cestPreenchido);
    return c;
}

void ligaParametros(motor::Consulta& q, int filial, const Condicoes& c) {
    q.limpaParametros();
    q.defineParametro("Filial", filial);
    for (const auto& [nome, valor] : c.parametros) q.defineParametro(nome, valor);
}

std::string ordenacao(OrdemProduto ordem, bool inversa) {
    std::string termos;
    for (const auto& campo : CamposDaOrdem(ordem))
        termos += (termos.empty() ? "P." : ", P.") + campo + (inversa ? " DESC" : "");
    return " ORDER BY " + termos;
}

// The text between two character positions (1-based, as the search cuts it), blank past its end.
motor::Valor trecho(const std::string& texto, int de, int tamanho) {
    const size_t pulados = motor::cortaUtf8(texto, de - 1).size();
    if (pulados >= texto.size()) return {};
    return motor::Valor(motor::cortaUtf8(std::string_view(texto).substr(pulados), tamanho));
}

// The rows whose key, in the list's order, is below `chave`: for each field, the rows equal on
// the fields before it and below on it. Blanks sort first, and nothing sorts below a blank.
std::string antesDaChave(const std::vector<std::string>& campos, const std::vector<motor::Valor>& chave,
                         motor::Consulta& q) {
    std::string ou, iguais;
    for (size_t i = 0; i < campos.size() && i < chave.size(); ++i) {
        const std::string c = "P." + campos[i], p = "K" + std::to_string(i);
        const bool branco = chave[i].ehNulo();
        if (!branco) {
            q.defineParametro(p, chave[i]);
            ou += (ou.empty() ? "(" : " OR (") + iguais + "(" + c + " IS NULL OR " + c + " < :" + p + "))";
        }
        iguais += branco ? c + " IS NULL AND " : c + " = :" + p + " AND ";
    }
    return ou.empty() ? "1 = 0" : ou;
}

// The rows at or after `chave`: the others than antesDaChave's, led by a range on the first field
// that the order's index seeks to.
std::string desdeAChave(const std::vector<std::string>& campos, const std::vector<motor::Valor>& chave,
                        motor::Consulta& q) {
    const std::string antes = "NOT (" + antesDaChave(campos, chave, q) + ")";
    return chave.empty() || chave[0].ehNulo() ? antes : "P." + campos[0] + " >= :K0 AND " + antes;
}

// The rows before `chave` as the inverse order meets them: those whose first field is filled, from
// the key down (an index range), then those where it is blank, which sort before any filled key.
std::vector<std::string> antesDaChaveAoContrario(const std::vector<std::string>& campos,
                                                 const std::vector<motor::Valor>& chave, motor::Consulta& q) {
    const std::string antes = "(" + antesDaChave(campos, chave, q) + ")";
    if (chave.empty() || chave[0].ehNulo()) return {antes};
    const std::string primeiro = "P." + campos[0];
    return {primeiro + " <= :K0 AND " + antes, primeiro + " IS NULL"};
}

}  // namespace

std::vector<std::string> CamposDaOrdem(OrdemProduto ordem) {
    switch (ordem) {
    case OrdemProduto::Classificacao: return {"Nivel1", "Nivel2", "Nivel3", "Nivel4", "Nivel5", "Nivel6", "Cod_Reduz"};
    case OrdemProduto::ClassificacaoFiscal: return {"CLAS_FISC", "Cod_Reduz"};
    case OrdemProduto::Marca: return {"MARCA", "Cod_Reduz"};
    case OrdemProduto::NivelAlfa: return {"Nivel1", "Nivel2", "Nivel3", "Nivel4", "Nivel5", "NOME1", "Cod_Reduz"};
    case OrdemProduto::Nome: return {"NOME1", "Cod_Reduz"};
    case OrdemProduto::Referencia: return {"REFERENCIA", "Cod_Reduz"};
    case OrdemProduto::RefFornecedor: return {"RefFornec", "Cod_Reduz"};
    case OrdemProduto::Codigo:
    case OrdemProduto::Formula:
    case OrdemProduto::CodigoOutroSistema: break;
    }
    return {"Cod_Reduz"};
}

bool OrdemTemIndice(OrdemProduto ordem) {
    return ordem != OrdemProduto::Formula && ordem != OrdemProduto::CodigoOutroSistema;
}

std::vector<motor::Valor> ChaveDaPesquisa(OrdemProduto ordem, const std::string& texto) {
    switch (ordem) {
    case OrdemProduto::Codigo: {
        long long codigo = 0;
        const char* fim = texto.data() + texto.size();
        const auto [resto, erro] = std::from_chars(texto.data(), fim, codigo);
        if (texto.empty() || erro != std::errc() || resto != fim) return {};
        return {motor::Valor(codigo)};
    }
    case OrdemProduto::Classificacao:
        return {trecho(texto, 1, 2),  trecho(texto, 3, 3),  trecho(texto, 6, 4),
                trecho(texto, 10, 3), trecho(texto, 13, 6), trecho(texto, 19, 6)};
    case OrdemProduto::NivelAlfa:
        return {trecho(texto, 1, 2),  trecho(texto, 3, 3),  trecho(texto, 6, 4),
                trecho(texto, 10, 3), trecho(texto, 13, 6), trecho(texto, 19, 30)};
    default: return {texto.empty() ? motor::Valor() : motor::Valor(texto)};
    }
}

void AbreListaProdutos(motor::Consulta& lista, int filial, OrdemProduto ordemLista, const FiltroProdutos& filtro) {
    const Condicoes c = condicoes(filtro);
    lista.defineSql(kSelecao + c.sql + ordenacao(ordemLista, false));
    lista.defineSqlInverso(kSelecao + c.sql + ordenacao(ordemLista, true));
    lista.defineSqlContagem(kContagem + c.sql);
    lista.defineLeituraEmBlocos(true);
    ligaParametros(lista, filial, c);
    lista.abre();
}

bool PesquisaListaProdutos(motor::Motor& motor, motor::Consulta& lista, int filial, OrdemProduto ordemLista, const FiltroProdutos& filtro,
                           OrdemProduto ordem, const std::string& texto) {
    if (!lista.ativo() || texto.empty()) return false;
    if (!OrdemTemIndice(ordem) || (ordem == OrdemProduto::RefFornecedor && ordemLista != ordem)) {
        const char* campo = ordem == OrdemProduto::Formula              ? "Formula"
                            : ordem == OrdemProduto::CodigoOutroSistema ? "CodOutroSistema"
                                                                        : "RefFornec";
        return lista.localiza(campo, {motor::Valor(texto)}, {.ignoraMaiusculas = true, .chaveParcial = true});
    }
    // The nearest key is found by counting the rows before it; then only the rows around it are
    // read, from the key on and back from it.
    const Condicoes c = condicoes(filtro);
    const auto campos = CamposDaOrdem(ordem);
    const auto chave = ChaveDaPesquisa(ordem, texto);
    motor::Consulta antes(motor, lista.nomeBanco());
    ligaParametros(antes, filial, c);
    antes.defineSql(kContagem + c.sql + " AND (" + antesDaChave(campos, chave, antes) + ")");
    antes.abre();
    const int64_t posicao = antes.valor(0).comoInteiro();
    if (lista.vazio()) return false;
    if (lista.linhasPorPosicao() && ordem == ordemLista) {
        // Past the last key the list rests on its last row; the seek finds that out without
        // counting the whole list.
        const std::string selecao = kSelecao + c.sql + " AND ";
        std::vector<std::string> sqlsAntes;
        for (const auto& condicao : antesDaChaveAoContrario(campos, chave, lista))
            sqlsAntes.push_back(selecao + condicao + ordenacao(ordem, true));
        if (!lista.irParaPosicaoDaChave(posicao,
                                        selecao + desdeAChave(campos, chave, lista) + ordenacao(ordem, false),
                                        sqlsAntes))
            lista.ultimo();
    } else if (posicao >= lista.quantidadeRegistros()) lista.ultimo();
    else if (lista.linhasPorPosicao()) lista.irParaMarcador(posicao);
    else {
        lista.primeiro();
        for (int64_t i = 0; i < posicao && !lista.eof(); ++i) lista.proximo();
    }
    return true;
}
