/*
 * Defines the search descriptors of the tax fields and small lookups of the description shown
 * beside a code. Each PesquisaFiscal pairs the product field with the select, condition and order
 * that the search dialog runs. It also names the physical fields behind the aliased Codigo and
 * Descricao columns. The three IPI framing searches share one select and differ only in the range
 * of codes they keep.
 */
#include "products/pesquisas_fiscais.h"

#include "engine/consulta.h"
#include "session/sessao.h"

const PesquisaFiscal kPesquisaNcm{
    "CLAS_FISC", " SELECT NCM as Codigo, Descricao as Descricao FROM \"EstpromaNCM.DB\" EstpromaNCM ", "", "",
    "Descricao", "NCM"};
const PesquisaFiscal kPesquisaCest{
    "CEST", " SELECT  CEST as Codigo, Descricao as Descricao, Ncm as Ncm, Descr2, Descr3  FROM \"CEST.DB\" CEST ", "",
    "order by DESCRICAO", "Descricao", "CEST"};

#define ENQUADRAMENTO_IPI                                                                                      \
    " SELECT  Codigo as Codigo, Tipo as Tipo, DescricaoReduzida as Descricao FROM \"CodEnquadIPI.DB\" CodEnquadIPI "
// The ranges compare codes as text, which orders three-digit codes correctly: '050' falls in the
// first range and '150' in the second.
const PesquisaFiscal kPesquisaEnquadIpiImune{"EnquadIpiImune", ENQUADRAMENTO_IPI,
                                             "Where Codigo between '001' and '099'", "oRDER BY DESCRICAO",
                                             "DescricaoReduzida", "Codigo"};
const PesquisaFiscal kPesquisaEnquadIpiSusp{"EnquadIpiSusp", ENQUADRAMENTO_IPI, "Where Codigo between '101' and '199'",
                                            "oRDER BY DESCRICAO", "DescricaoReduzida", "Codigo"};
const PesquisaFiscal kPesquisaEnquadIpiIsento{"CodEnquadIPI", ENQUADRAMENTO_IPI,
                                              "Where Codigo between '301' and '399'", "oRDER BY DESCRICAO",
                                              "DescricaoReduzida", "Codigo"};
#undef ENQUADRAMENTO_IPI

const PesquisaFiscal kPesquisaGiaB{
    "CodGIA", " SELECT  Codigo as Codigo,Descricao as Descricao FROM \"GiaB_CodigosSped.DB\" GiaB_CodigosSped ", "", "",
    "Descricao", "Codigo"};
const PesquisaFiscal kPesquisaContaContabil{
    "CodigoContabil", " SELECT Cod_Reduz as Codigo, Nome as Descricao FROM \"Contas.DB\" Contas ", "", "", "Nome",
    "Cod_Reduz"};

std::optional<PesquisaFiscal> PesquisaTabelaPisCofins(const std::string& cst, std::string& condicao) {
    // The CST is pasted into the condition, so anything but two digits is refused: "01" gives
    // Where CST = '01', while "1" or "0a" give nullopt.
    if (cst.size() != 2 || cst.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    condicao = "Where CST = '" + cst + "'";
    // sqlWhere points into condicao, so the caller must keep that string alive and unchanged for
    // as long as the descriptor is used.
    return PesquisaFiscal{"CodAliqZeroPisCofins",
                          " SELECT Codigo as Codigo, Descricao as Descricao FROM \"EstpromaSitTribPisCofins.DB\" "
                          "EstpromaSitTribPisCofins ",
                          condicao.c_str(), "", "Descricao", "Codigo"};
}

namespace {

std::string umTexto(motor::Motor& motor, const std::string& sql, const std::vector<std::string>& valores) {
    // Any blank value returns an empty text without querying. Values bind by position as P0, P1
    // and so on, and only the first column of the first row is returned.
    for (const auto& v : valores)
        if (v.empty()) return {};
    motor::Consulta q(motor, Sessao::kAlias, sql);
    for (size_t i = 0; i < valores.size(); ++i) q.defineParametro("P" + std::to_string(i), valores[i]);
    q.abre();
    return q.eof() ? std::string() : q.valor(0).comoTexto();
}

}  // namespace

std::string DescricaoEnquadramentoIpi(motor::Motor& motor, const std::string& codigo) {
    return umTexto(motor, "SELECT DescricaoReduzida FROM CodEnquadIPI WHERE Codigo = :P0", {codigo});
}

std::string DescricaoListaServicos(motor::Motor& motor, const std::string& codigo) {
    return umTexto(motor, "SELECT Descricao FROM CodListaServicos WHERE CListServ = :P0", {codigo});
}

std::string DescricaoTabelaPisCofins(motor::Motor& motor, const std::string& cst, const std::string& codigo) {
    return umTexto(motor, "SELECT Descricao FROM EstpromaSitTribPisCofins WHERE Cst = :P0 AND Codigo = :P1",
                   {cst, codigo});
}
