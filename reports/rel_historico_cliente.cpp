/*
 * Builds the client-history graphic report in one pass over the current branch's service orders,
 * sorted by client, vehicle and newest entry first. Each order's texts and items are both copied
 * into the freshly recreated scratch tables Tmp333 and Tmp297 and turned into report lines. All of
 * this runs under one transaction on the items table's database. Client and vehicle groups are
 * tracked by two optionals and closed with total lines when the key changes and at the end; with
 * semValores, values and totals are left out.
 */
#include "reports/rel_historico_cliente.h"

#include <map>
#include <sstream>
#include <vector>

#include "engine/banco_dados.h"
#include "engine/consulta.h"
#include "engine/transacao.h"
#include "reports/relatorio_texto.h"
#include "session/tabelas_auxiliares.h"
#include "stock/empenho.h"
#include "store/construcao.h"

using namespace relatorio;

namespace {

// Scratch copy of the order items, keyed by branch, type, order, item type and item.
motor::DefinicaoTabela definicaoTmp297() {
    using namespace catalogo;
    return tabela("Tmp297.db", {
        {"filial", I}, {"tipo", T(3)}, {"numorca", I}, {"tipoitem", T(4)}, {"item", I}, {"cod_reduz", I},
        {"quantidade", F}, {"totalitem", F}, {"unid_pad", T(3)}, {"descr_prod", T(60)},
    }, {"filial", "tipo", "numorca", "tipoitem", "item"});
}

motor::DefinicaoTabela definicaoTmp333() {
    using namespace catalogo;
    return tabela("Tmp333.db", {
        {"filial", I}, {"tipo", T(3)}, {"numorca", I}, {"texto1", MEMO}, {"texto2", MEMO}, {"texto3", MEMO},
    }, {"filial", "tipo", "numorca"});
}

// Order matters: the definition first, then creation in the session's DirTmpDb, then opening the
// created table.
void recria(Sessao& sessao, motor::Tabela& t, const motor::DefinicaoTabela& def) {
    t.defineDefinicao(def);
    CriaTabelaTemporaria(def.nome, t, sessao.DirTmpDb);
    t.abre();
}

struct ItemHistorico {
    int64_t codReduz;
    std::string descricao, unidade;
    ValorFixo quantidade, total;
};

// Columns of the items: code, description, unit, quantity, value.
constexpr double kX[] = {0.0, 0.09, 0.66, 0.72, 0.84};
// Each width ends just before the next column starts; e.g. the description starts at 0.09 and
// spans 0.56, ending at 0.65 before the unit at 0.66.
constexpr double kLargura[] = {0.08, 0.56, 0.06, 0.11, 0.16};

// Columns 3 and 4 (quantity and value) are right-aligned; the rest are left-aligned.
CelulaGrafica coluna(int i, std::string texto, bool negrito = false) {
    return {std::move(texto), kX[i], kLargura[i], i >= 3, negrito};
}

// A free-text cell from x to the right edge of the page, used for headings and for the order
// texts.
CelulaGrafica texto(std::string t, double x, bool negrito = false) { return {std::move(t), x, 1.0 - x, false, negrito}; }

std::string quantidade(ValorFixo v) { return FormataQuantidade(v.real(), 2); }

}  // namespace

RelatorioGrafico MontaRelHistorico(Sessao& sessao, const FiltroHistorico& filtro, const std::string& data,
                                   const std::string& hora) {
    motor::Tabela tmp297(sessao.motor), tmp333(sessao.motor);
    recria(sessao, tmp297, definicaoTmp297());
    recria(sessao, tmp333, definicaoTmp333());

    // Each optional filter adds its clause and sets its parameter together, so every placeholder
    // in the SQL gets a value.
    motor::Consulta ordens(sessao.motor, Sessao::kAlias);
    std::string sql = "SELECT A.FILIAL, A.TIPO, A.CODIGO, A.COD_CLIFOR, A.PLACA, A.DATAENTRADA, A.KMENTRADA,"
                      "       A.VALORTOTAL, A.SERVSOLIC, A.SERVEXEC, A.OBSERVACOES, C.NOME,"
                      "       M.DESCRICAO AS MODELO, K.DESCRICAO AS MARCA"
                      "  FROM ORCAOFIC A"
                      "  LEFT OUTER JOIN CLIFOR C ON (C.FILIAL = A.FILIAL AND C.COD_CLIFOR = A.COD_CLIFOR)"
                      "  LEFT OUTER JOIN VEICULOS V ON (V.FILIAL = A.FILIAL AND V.PLACA = A.PLACA)"
                      "  LEFT OUTER JOIN MODEVEIC M ON (M.CODIGO = V.COD_MODELO)"
                      "  LEFT OUTER JOIN MARCVEIC K ON (K.CODIGO = M.COD_MARCA)"
                      " WHERE A.FILIAL = :Filial AND A.TIPO = 'Osv'";
    if (filtro.cliente) {
        sql += " AND A.COD_CLIFOR = :Cliente";
        ordens.defineParametro("Cliente", *filtro.cliente);
    }
    if (!filtro.placa.empty()) {
        sql += " AND A.PLACA = :Placa";
        ordens.defineParametro("Placa", filtro.placa);
    }
    sql += " AND (A.DATAENTRADA BETWEEN :De AND :Ate)";
    if (filtro.situacao == SituacaoOS::EmAberto) sql += " AND A.DATAFIMOS IS NULL";
    if (filtro.situacao == SituacaoOS::Encerradas) sql += " AND A.DATAFIMOS IS NOT NULL";
    // The grouping below depends on this order: rows of one client, and within it of one vehicle,
    // arrive together.
    sql += " ORDER BY A.FILIAL, A.TIPO, A.COD_CLIFOR, A.PLACA, A.DATAENTRADA DESC, A.CODIGO DESC";
    ordens.defineSql(sql);
    ordens.defineParametro("Filial", sessao.FilialAtual);
    ordens.defineParametro("De", filtro.entrada.de);
    ordens.defineParametro("Ate", filtro.entrada.ate);
    ordens.abre();

    // Prepared once and reopened for each order with that order's keys.
    motor::Consulta itens(sessao.motor, Sessao::kAlias,
                          "SELECT TipoItem, Item, Cod_Reduz, Quantidade, TotalItem, Unid_Pad, Descr_Prod FROM ORCAOFII"
                          " WHERE Filial = :Filial AND Tipo = :Tipo AND NumOrca = :NumOrca ORDER BY TipoItem, Item");

    RelatorioGrafico r;
    r.titulo = "Relatório de Histórico por Cliente";
    r.nomeFilial = NomeDaFilial(sessao);
    r.subtitulo = "Ordens de Serviço: " + TextoSituacao(filtro.situacao) + " de " + DataBr(filtro.entrada.de) + " a " +
                  DataBr(filtro.entrada.ate);
    r.data = data;
    r.hora = hora;
    const char* titulos[] = {"Código", "Descrição", "Un. ", "Quant.", "Valor"};
    // With semValores the "Valor" title is dropped, along with the item values and the totals.
    for (int i = 0; i < (filtro.semValores ? 4 : 5); ++i) r.titulosColunas.push_back(coluna(i, titulos[i], true));

    auto linha = [&r](std::vector<CelulaGrafica> celulas, bool separador = false) {
        r.linhas.push_back({std::move(celulas), separador});
    };
    std::optional<int64_t> cliente;
    std::optional<std::string> placa;
    ValorFixo totalVeiculo, totalCliente;
    // A vehicle total is added only while a vehicle group is open; the running total is zeroed
    // either way.
    auto fechaVeiculo = [&] {
        if (placa && !filtro.semValores)
            linha({coluna(1, "Total do Veículo", true), coluna(4, quantidade(totalVeiculo), true)});
        totalVeiculo = ValorFixo();
    };
    // Closing a client closes its last vehicle first. Resetting placa makes the next client's
    // first order open a vehicle heading even when its plate equals the previous one.
    auto fechaCliente = [&] {
        fechaVeiculo();
        if (cliente && !filtro.semValores)
            linha({coluna(1, "Total do Cliente", true), coluna(4, quantidade(totalCliente), true)}, true);
        totalCliente = ValorFixo();
        placa.reset();
    };

    // One transaction wraps every scratch insert and is confirmed only after the loop.
    motor::Transacao transacao(tmp297.banco());
    for (ordens.primeiro(); !ordens.eof(); ordens.proximo()) {
        const int64_t codCliente = ordens.valor("COD_CLIFOR").comoInteiro();
        const std::string placaOrdem = ordens.valor("PLACA").comoTexto();
        // An empty optional compares unequal to any value, so the first order always opens a
        // client group.
        if (cliente != codCliente) {
            fechaCliente();
            linha({texto("Cliente: " + std::to_string(codCliente) + " - " + ordens.valor("NOME").comoTexto(), 0, true)},
                  true);
            cliente = codCliente;
        }
        if (placa != placaOrdem) {
            fechaVeiculo();
            linha({texto("Veículo: " + placaOrdem + " - " + ordens.valor("MARCA").comoTexto() + " " +
                             ordens.valor("MODELO").comoTexto(),
                         0.02, true)});
            placa = placaOrdem;
        }
        // VALORTOTAL is added to the running totals even with semValores; only the total lines are
        // skipped.
        const ValorFixo valorTotal = ValorFixo::deValor(ordens.valor("VALORTOTAL"));
        totalVeiculo += valorTotal;
        totalCliente += valorTotal;
        linha({texto("O.S.: " + ordens.valor("CODIGO").comoTexto(), 0.04, true),
               texto("Data: " + DataBr(ordens.valor("DATAENTRADA").comoTexto()), 0.20),
               texto("Km: " + ordens.valor("KMENTRADA").comoTexto(), 0.40)});

        tmp333.insere();
        tmp333.defineValor("filial", ordens.valor("FILIAL"));
        tmp333.defineValor("tipo", ordens.valor("TIPO"));
        tmp333.defineValor("numorca", ordens.valor("CODIGO"));
        const std::pair<const char*, const char*> textos[] = {
            {"SERVSOLIC", "Serviços Solicitados:"}, {"SERVEXEC", "Serviços Executados:"}, {"OBSERVACOES", "Observações:"}};
        int n = 1;
        for (const auto& [campo, rotulo] : textos) {
            const std::string t = ordens.valor(campo).comoTexto();
            tmp333.defineValor("texto" + std::to_string(n++), t);
            // A text of only blanks and line breaks is still stored in Tmp333 but prints no
            // heading.
            if (t.find_first_not_of(" \r\n") == std::string::npos) continue;
            linha({texto(rotulo, 0.04, true)});
            std::istringstream partes(t);
            // Each line of a memo becomes its own report line; the carriage return left by CRLF
            // text is trimmed.
            for (std::string parte; std::getline(partes, parte);) {
                if (!parte.empty() && parte.back() == '\r') parte.pop_back();
                linha({texto(parte, 0.06)});
            }
        }
        tmp333.grava();

        // The query is closed before its parameters change, so the reopen reads this order's
        // items.
        itens.fecha();
        itens.defineParametro("Filial", ordens.valor("FILIAL"));
        itens.defineParametro("Tipo", ordens.valor("TIPO"));
        itens.defineParametro("NumOrca", ordens.valor("CODIGO"));
        itens.abre();
        for (itens.primeiro(); !itens.eof(); itens.proximo()) {
            tmp297.insere();
            tmp297.defineValor("filial", ordens.valor("FILIAL"));
            tmp297.defineValor("tipo", ordens.valor("TIPO"));
            tmp297.defineValor("numorca", ordens.valor("CODIGO"));
            for (const char* campo : {"TipoItem", "Item", "Cod_Reduz", "Quantidade", "TotalItem", "Unid_Pad", "Descr_Prod"})
                tmp297.defineValor(campo, itens.valor(campo));
            tmp297.grava();
            std::vector<CelulaGrafica> celulas = {coluna(0, itens.valor("Cod_Reduz").comoTexto()),
                                                  coluna(1, itens.valor("Descr_Prod").comoTexto()),
                                                  coluna(2, itens.valor("Unid_Pad").comoTexto()),
                                                  coluna(3, quantidade(ValorFixo::deValor(itens.valor("Quantidade"))))};
            if (!filtro.semValores) celulas.push_back(coluna(4, quantidade(ValorFixo::deValor(itens.valor("TotalItem")))));
            linha(std::move(celulas));
        }
    }
    transacao.confirma();
    // After the last order the open vehicle and client are closed so their totals print. With no
    // orders nothing is added, since both optionals are still empty.
    fechaCliente();
    return r;
}
