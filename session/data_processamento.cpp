/*
 * Checks an entry date against processing dates kept in configuration tables: the branch's row of
 * Filial.DB (field DATAPROCES) and the branch's row of one table per module (field Data).
 * VerificaDataProcessamento reads the date as ISO, runs confere on the branch table unless the
 * module is CONTABILIDADE or PEDIDO, then on the module's own table when its name is listed in
 * kModulos. Each confere shows its own refusal message, and the answer is false when any of them
 * refused.
 */
#include "session/data_processamento.h"

#include <stdexcept>

#include "engine/tabela.h"
#include "engine/texto.h"

namespace {

// One module's configuration table and its two refusal messages; nome is compared exactly with the
// module argument.
struct Modulo {
    const char* nome;
    const char* tabela;
    const char* menor;  // the date is before the module's processing date
    const char* maior;  // the date is after it
};

const Modulo kModulos[] = {
    {"ESTOQUE", "Estoqcfg.DB", "Lançamento no ESTOQUE menor que a data de processamento",
     "Lançamento no ESTOQUE maior que a data de processamento"},
    {"FATURAMENTO", "FATURCFG.DB", "Lançamento no FATURAMENTO menor que a data de processamento",
     "Lançamento no FATURAMENTO maior que a data de processamento"},
    {"PEDIDO", "PEDIDCFG.DB", "Lançamento no PEDIDO menor que a data de processamento",
     "Lançamento no PEDIDO maior que a data de processamento"},
    {"FINANCEIRO", "CRECFG.DB", "Lançamento no FINANCEIRO menor que a data de processamento",
     "Lançamento no FINANCEIRO maior que a data de processamento"},
    {"ESCRITA", "Escricfg.DB", "Lançamento na ESCRITA menor que a data de processamento",
     "Lançamento na ESCRITA maior que a data de processamento"},
    {"CONTABILIDADE", "CONTCFG.DB", "Lançamento na CONTABILIDADE menor que a data de processamento",
     "Lançamento na CONTABILIDADE maior que a data de processamento"},
    {"ORDEM DE PRODUCAO", "OrdemProdCFG.DB", "Lançamento na ORDEM DE PRODUCAO menor que a data de processamento",
     "Lançamento na ORDEM DE PRODUCAO maior que a data de processamento"},
};

const Modulo kFilial{"", "Filial.DB", "Lancamento menor que a data de processamento",
                     "Lancamento maior que a data de processamento"};

// Both tests against the branch's row of the table; a missing row or date reads as blank, which
// comes before every date. TipoData "<" or blank closes the days before the processing date,
// ">" the days after it, anything else nothing.
bool confere(Sessao& sessao, const Modulo& modulo, const char* campoData, const std::string& data) {
    // The table is opened anew on each call, so a changed processing date is seen at once.
    motor::Tabela t(sessao.motor, Sessao::kAlias, modulo.tabela);
    t.abre();
    std::string processamento, tipoData;
    if (t.buscaChave({sessao.FilialAtual})) {
        processamento = t.campo(campoData).valor().comoTexto();
        tipoData = t.campo("TipoData").comoTexto();
    }
    bool permitido = true;
    // Text comparison of the dates; a date equal to the processing date passes both tests. With
    // TipoData "<" only a strictly earlier date is refused.
    if (processamento > data && (tipoData == "<" || tipoData.empty())) {
        sessao.interacao.informa(modulo.menor);
        permitido = false;
    }
    if (data > processamento && tipoData == ">") {
        sessao.interacao.informa(modulo.maior);
        permitido = false;
    }
    return permitido;
}

}  // namespace

bool VerificaDataProcessamento(Sessao& sessao, const std::string& modulo, const std::string& dataIso) {
    const auto data = motor::dataParaIso(dataIso);
    if (!data) throw std::invalid_argument("Data inválida: " + dataIso);
    bool permitido = true;
    // A module name not in kModulos gets only this branch test, and CONTABILIDADE or PEDIDO only
    // their own.
    if (modulo != "CONTABILIDADE" && modulo != "PEDIDO") permitido = confere(sessao, kFilial, "DATAPROCES", *data);
    for (const auto& m : kModulos)
        if (modulo == m.nome && !confere(sessao, m, "Data", *data)) permitido = false;
    return permitido;
}
