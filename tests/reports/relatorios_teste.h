/*
 * Seeds a small workshop into the engine for the report tests, and provides the fixture that
 * prints and reads reports back. dadosDosRelatorios writes the company name, clients, makes,
 * models, vehicles, leveled products, level names, technicians and sectors. It then writes five
 * service orders and one quote through cabecalho, itemOS and operacao. RelatoriosTeste runs that
 * seeding in its constructor and sets the text print state. imprime returns the bytes of the one
 * print file a report opens, and linhasDe and contaLinhasCom turn those bytes into plain lines for
 * counting.
 */
#pragma once
// The fixture of the report tests: a small workshop with fixed data (clients, vehicles with and
// without contracts, parts and services of four product groups, closed and open service orders
// with mechanics' work), the print state of the printing tests, and the print file read back.

#include <string>
#include <vector>

#include "printing/paginas_impressao.h"
#include "reports/relatorios_financeiros.h"
#include "reports/relatorios_os.h"
#include "reports/tabela_exclusiva.h"
#include "store/tabelas.h"
#include "tests/printing/impressao_teste.h"
#include "tests/quotes/documentos_teste.h"

namespace relatorios_teste {

using namespace documentos_teste;

// Always branch 1. Parts use level 1 "01", service 31 uses "02" and the hours use "90", each with
// matching level 2 and level 3 codes.
inline void produtoNiveis(motor::Motor& m, int codigo, const std::string& nome, const std::string& n1,
                          const std::string& n2, const std::string& n3, const std::string& unidade) {
    insere(m, documento::kProdutos, {{"Filial", 1}, {"Cod_Reduz", codigo}, {"NOME1", nome}, {"UNID_PAD", unidade},
                                     {"Nivel1", n1}, {"Nivel2", n2}, {"Nivel3", n3}});
}

// Braced initialisers fill these fields in declaration order. The two hour fields default to 0, so
// part rows can leave them out.
struct ItemOS {
    const char* tipoItem;
    int item, codReduz;
    double quantidade, bruto, liquido, custo;
    int codVend, setor;
    const char* descricao;
    const char* proximaTroca;  // ISO date or ""
    double horasTrab = 0, horasCobr = 0;
};

// Writes one item row through a table opened under the session alias. Unid_Pad is always "PC",
// whatever unit the product has.
inline void itemOS(motor::Motor& m, const char* tipo, int numOrca, const ItemOS& i) {
    motor::Tabela t(m, Sessao::kAlias, documento::kItens);
    t.abre();
    t.insere();
    t.defineValor("Filial", 1);
    t.defineValor("Tipo", tipo);
    t.defineValor("NumOrca", numOrca);
    t.defineValor("TipoItem", i.tipoItem);
    t.defineValor("Item", i.item);
    t.defineValor("Cod_Reduz", i.codReduz);
    t.defineValor("Quantidade", i.quantidade);
    t.defineValor("PrecoUniBru", i.bruto);
    t.defineValor("PrecoUniLiq", i.liquido);
    // TotalItem is derived from the net price, not the gross price. For example, order 13's
    // service at 1 × 72 gives 72, even though its gross price is 80.
    t.defineValor("TotalItem", i.quantidade * i.liquido);
    t.defineValor("CustoUnit", i.custo);
    t.defineValor("Cod_Vend", i.codVend);
    t.defineValor("Setor", i.setor);
    t.defineValor("Descr_Prod", i.descricao);
    t.defineValor("Unid_Pad", "PC");
    // The date field is set only when the string has characters, so parts and non-due services
    // leave it unset.
    if (*i.proximaTroca) t.defineValor("DtProxTroca", i.proximaTroca);
    t.defineValor("HorasTrabalhadas", i.horasTrab);
    t.defineValor("HorasCobradas", i.horasCobr);
    t.grava();
}

// Writes one mechanic work row. The start and end are fixed two hours apart on 2024-06-03, so only
// the charged hours differ between calls.
inline void operacao(motor::Motor& m, int numOS, int item, int seq, int mecanico, double cobradas) {
    insere(m, documento::kTrabalhos, {{"Filial", 1}, {"NumOS", numOS}, {"TipoItem", "Serv"}, {"Item", item},
                                      {"Seq", seq}, {"CodMecanico", mecanico}, {"Inicio", "2024-06-03 08:00:00"},
                                      {"Fim", "2024-06-03 10:00:00"}, {"HorasCobradas", cobradas}});
}

// Osv 10 (Marta, AAA1111, closed 05/06/2024, CLI): a filter with profit, a service due 10/07.
// Osv 11 (Bruno, BBB2222, closed 05/06/2024, CTT): brake pads sold by nobody (Cod_Vend 0), the
//   workshop's overhead hours (level 1 "90", level 3 "9000"), a second service due 10/07.
// Osv 12 (Carlos, AAA1111, closed 02/07/2024, origin "XYZ"): a filter at cost, a part at 0.
// Osv 13 (Marta, AAA1111, open): a service with a discount, due 01/08.
// Osv 14 (Bruno, BBB2222, closed 15/01/2025, GAR): a filter, in the eighth month of June.
// Orc 1: a quote, which no report lists.
inline void dadosDosRelatorios(motor::Motor& m) {
    altera(m, "Filial.DB", {1}, {{"NOME", "AUTO CENTER MODELO LTDA"}});
    // Each phone is "3333-" plus the client code, for example "3333-500" for Marta.
    const std::pair<int, const char*> clientes[] = {{500, "MARTA REIS"}, {501, "BRUNO ALVES"}, {502, "CARLOS DIAS"}};
    for (const auto& [codigo, nome] : clientes)
        insere(m, "Clifor.DB", {{"Filial", 1}, {"Cod_Clifor", codigo}, {"Sistema", "0"}, {"NOME", nome},
                                {"TELEFONE1", "3333-" + std::to_string(codigo)}});
    insere(m, "MarcVeic.db", {{"Codigo", 1}, {"Descricao", "VOLKSWAGEN"}});
    insere(m, "MarcVeic.db", {{"Codigo", 2}, {"Descricao", "FIAT"}});
    insere(m, "ModeVeic.db", {{"Codigo", 1}, {"Descricao", "GOL 1.0"}, {"Cod_Marca", 1}});
    insere(m, "ModeVeic.db", {{"Codigo", 2}, {"Descricao", "UNO MILLE"}, {"Cod_Marca", 2}});
    // AAA1111 has a contract and a due month, BBB2222 has a contract without one, and CCC3333 has
    // no contract at all.
    insere(m, "Veiculos.db", {{"Filial", 1}, {"Placa", "AAA1111"}, {"Cod_Propr", 500}, {"Cod_Modelo", 1},
                              {"Modelo", "GOL 1.0"}, {"Cor", "PRATA"}, {"NumContrato", "000101"}, {"AnoMesVenc", "202612"}});
    insere(m, "Veiculos.db", {{"Filial", 1}, {"Placa", "BBB2222"}, {"Cod_Propr", 501}, {"Cod_Modelo", 2},
                              {"Modelo", "UNO MILLE"}, {"Cor", "AZUL"}, {"NumContrato", "000102"}});
    insere(m, "Veiculos.db", {{"Filial", 1}, {"Placa", "CCC3333"}, {"Cod_Propr", 502}, {"Cod_Modelo", 1},
                              {"Modelo", "GOL 1.0"}, {"Cor", "BRANCO"}});

    produtoNiveis(m, 1001, "FILTRO DE OLEO", "01", "001", "0001", "PC");
    produtoNiveis(m, 1002, "PASTILHA DE FREIO", "01", "002", "0002", "JG");
    produtoNiveis(m, 1003, "BRINDE", "01", "003", "0003", "UN");
    produtoNiveis(m, 31, "REVISAO GERAL", "02", "010", "0100", "SV");
    produtoNiveis(m, 32, "HORAS INTERNAS", "90", "090", "9000", "HR");
    const std::pair<const char*, const char*> niveis2[] = {
        {"001", "FILTROS"}, {"002", "FREIOS"}, {"003", "DIVERSOS"}, {"010", "MECANICA"}, {"090", "ADMINISTRATIVO"}};
    for (const auto& [n, d] : niveis2) insere(m, "ESTNIV2.DB", {{"Filial", 1}, {"Nivel2", n}, {"DESCRIC2", d}});
    const std::pair<const char*, const char*> niveis3[] = {{"0001", "FILTRO OLEO"}, {"0002", "PASTILHAS"},
                                                           {"0003", "BRINDES"}, {"0100", "REVISOES"},
                                                           {"9000", "HORAS INTERNAS"}};
    for (const auto& [n, d] : niveis3) insere(m, "ESTNIV3.DB", {{"Filial", 1}, {"Nivel3", n}, {"DESCRIC3", d}});
    // Item sellers are 3 and 7, and one part uses 0, which has no row here. That is why the seller
    // report shows it as not registered.
    insere(m, "Resptec.db", {{"Codigo", 3}, {"Nome", "JOAO MECANICO"}});
    insere(m, "Resptec.db", {{"Codigo", 7}, {"Nome", "ANA VENDEDORA"}});
    insere(m, "Setores.DB", {{"Codigo", 1}, {"Descricao", "Balcão"}});
    insere(m, "Setores.DB", {{"Codigo", 2}, {"Descricao", "Oficina"}});

    // Total 240 = filter 2 × 45 + service 1.5 × 100. Orders 10 and 13 set no Cod_Clifor, unlike
    // orders 11, 12 and 14.
    cabecalho(m, "Osv", 10, {{"Placa", "AAA1111"}, {"DataEntrada", "2024-06-03"}, {"DataFimOS", "2024-06-05"},
                             {"Situacao", "E"}, {"Origem", "CLI"}, {"KmEntrada", 45200}, {"ValorTotal", 240.0},
                             {"ServSolic", "Revisao dos 45 mil"}, {"ServExec", "Troca de filtro\nRevisao geral"}});
    itemOS(m, "Osv", 10, {"Peca", 1, 1001, 2, 50, 45, 30, 7, 1, "FILTRO DE OLEO", ""});
    // Two hours worked, 1.5 charged. The operation below repeats the 1.5 for mechanic 3 on item 1.
    itemOS(m, "Osv", 10, {"Serv", 1, 31, 1.5, 100, 100, 0, 3, 2, "REVISAO GERAL", "2024-07-10", 2, 1.5});
    operacao(m, 10, 1, 1, 3, 1.5);

    // Total 100 = 4 pads × 25 + the hours at 0.
    cabecalho(m, "Osv", 11, {{"Cod_Clifor", 501}, {"Placa", "BBB2222"}, {"DataEntrada", "2024-06-04"},
                             {"DataFimOS", "2024-06-05"}, {"Situacao", "E"}, {"Origem", "CTT"}, {"KmEntrada", 80100},
                             {"ValorTotal", 100.0}});
    itemOS(m, "Osv", 11, {"Peca", 1, 1002, 4, 25, 25, 10, 0, 2, "PASTILHA DE FREIO", ""});
    // The price is 0, with 2 hours both worked and charged. These are the 2,00 that the seller
    // report puts in its second column.
    itemOS(m, "Osv", 11, {"Serv", 1, 32, 1, 0, 0, 0, 3, 2, "HORAS INTERNAS", "2024-07-10", 2, 2});
    operacao(m, 11, 1, 1, 3, 2);

    // Total 50 = filter 1 × 50 + gift 1 × 0. Its origin XYZ is the one the classification report
    // has no heading for.
    cabecalho(m, "Osv", 12, {{"Cod_Clifor", 502}, {"Placa", "AAA1111"}, {"DataEntrada", "2024-07-01"},
                             {"DataFimOS", "2024-07-02"}, {"Situacao", "E"}, {"Origem", "XYZ"}, {"KmEntrada", 46000},
                             {"ValorTotal", 50.0}, {"Observacoes", "Cliente novo do veiculo"}});
    itemOS(m, "Osv", 12, {"Peca", 1, 1001, 1, 50, 50, 50, 7, 1, "FILTRO DE OLEO", ""});
    // Price and cost are both 0, so the DIVERSOS group shows no total line.
    itemOS(m, "Osv", 12, {"Peca", 2, 1003, 1, 0, 0, 0, 7, 1, "BRINDE", ""});

    // No DataFimOS and no Situacao. This order stays open.
    cabecalho(m, "Osv", 13, {{"Placa", "AAA1111"}, {"DataEntrada", "2024-07-05"}, {"Origem", "CLI"},
                             {"KmEntrada", 46500}, {"ValorTotal", 72.0}});
    itemOS(m, "Osv", 13, {"Serv", 1, 31, 1, 80, 72, 0, 3, 2, "REVISAO GERAL", "2024-08-01"});

    // Closed 15/01/2025, within the June-to-January period used by the text tests.
    cabecalho(m, "Osv", 14, {{"Cod_Clifor", 501}, {"Placa", "BBB2222"}, {"DataEntrada", "2025-01-10"},
                             {"DataFimOS", "2025-01-15"}, {"Situacao", "E"}, {"Origem", "GAR"}, {"KmEntrada", 90000},
                             {"ValorTotal", 45.0}});
    itemOS(m, "Osv", 14, {"Peca", 1, 1001, 1, 45, 45, 30, 7, 1, "FILTRO DE OLEO", ""});

    // A quote with quantity 9 and a due date. It would change totals and due lists if any report
    // read it.
    cabecalho(m, "Orc", 1, {{"Placa", "AAA1111"}, {"DataEntrada", "2024-06-03"}, {"DataFimOS", "2024-06-05"}});
    itemOS(m, "Orc", 1, {"Peca", 1, 1001, 9, 50, 50, 30, 7, 1, "FILTRO DE OLEO", "2024-07-10"});
}

class RelatoriosTeste : public ImpressaoTeste {
protected:
    // inst belongs to the base class, so it exists before this reference is bound.
    motor::Motor& m = inst.motor;

    RelatoriosTeste() {
        dadosDosRelatorios(m);
        // The defaults every report test starts from. Cases that need short pages change
        // LinhasPorPagina afterwards.
        impressao.CodigoCompressao = kCompactada;
        impressao.TipoImpressao = "T";
        impressao.LinhasPorPagina = 66;
    }

    // The bytes of the print file the report left for the screen.
    template <typename F>
    std::string imprime(F&& relatorio) {
        // Expects exactly one new file. If none appears, it returns an empty string instead of
        // reading past the list, so the comparison after it fails cleanly.
        const size_t antes = plataforma.abertos.size();
        relatorio();
        EXPECT_EQ(plataforma.abertos.size(), antes + 1);
        return plataforma.abertos.size() > antes ? leArquivo(plataforma.abertos.back()) : std::string();
    }
};

// Every line of every page, without printer codes.
inline std::vector<std::string> linhasDe(const std::string& bytes, int linhasPorPagina = 66) {
    // The default 66 matches the constructor. A report printed at another page length must be read
    // back with that same length.
    std::vector<std::string> r;
    for (const auto& pagina : PaginasDaImpressao(bytes, linhasPorPagina))
        for (const auto& linha : pagina) r.push_back(TextoDaLinha(linha));
    return r;
}

inline int contaLinhasCom(const std::vector<std::string>& linhas, const std::string& texto) {
    int n = 0;
    // Adds the bool for each line, so it counts lines and not occurrences: "DATA:" twice on one
    // line counts once.
    for (const auto& l : linhas) n += l.find(texto) != std::string::npos;
    return n;
}

}  // namespace relatorios_teste
