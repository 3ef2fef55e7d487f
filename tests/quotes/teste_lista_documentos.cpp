// The documents list read in blocks, in every choice of "Mostrar", "Situação" and "Ordem
// Pesquisa": counted, walked from the end and walked on, it shows exactly the rows, in exactly the
// order, that the whole query gives; ties and blanks included.

#include <string>
#include <vector>

#include "engine/transacao.h"
#include "quotes/lista_documentos.h"
#include "tests/quotes/documentos_teste.h"

using namespace documentos_teste;

namespace {

constexpr int kDocumentos = 700;  // past two blocks, so that the end is read on its own

struct ListaEmBlocos : Documentos {
    void SetUp() override {
        insere(m, "ModeVeic.db", {{"Codigo", 1}, {"Descricao", "Gol"}});
        insere(m, "ModeVeic.db", {{"Codigo", 2}, {"Descricao", "Uno"}});
        for (int c = 0; c < 7; ++c)  // names that repeat, and clients 505 and 506 without a name
            insere(m, "Clifor.DB", {{"Filial", 1}, {"Cod_Clifor", 500 + c}, {"Sistema", "0"},
                                    {"NOME", c < 5 ? motor::Valor(c % 3 ? "Carla Dias" : "Bruno Alves") : motor::Valor()}});
        insere(m, "Veiculos.db", {{"Filial", 1}, {"Placa", "AAA1111"}, {"Cod_Propr", 500}, {"Cod_Modelo", 1}});
        insere(m, "Veiculos.db", {{"Filial", 1}, {"Placa", "BBB2222"}, {"Cod_Propr", 501}, {"Cod_Modelo", 2}});
        insere(m, "Veiculos.db", {{"Filial", 1}, {"Placa", "CCC3333"}, {"Cod_Propr", 502}});  // no model
        const char* placas[] = {"AAA1111", "BBB2222", "CCC3333", "", "ZZZ9999"};  // blank; not registered
        motor::Transacao t(m.banco(Sessao::kAlias));
        int orcamentos = 0, ordens = 0;
        for (int d = 0; d < kDocumentos; ++d) {
            // Codes shared by a quote and an order; few dates, clients and plates: many ties.
            const std::string data = d % 11 ? "2024-05-" + std::to_string(10 + d % 9) : "";
            const bool ordem = d % 3 == 0;
            cabecalho(m, ordem ? "Osv" : "Orc", ordem ? ++ordens : ++orcamentos,
                      {{"Cod_Clifor", d % 13 ? 500 + d % 8 : 0},
                       {"Placa", placas[d % 5]},
                       {"DataEntrada", data},
                       {"DataFimOS", d % 4 ? motor::Valor() : motor::Valor("2024-06-01")}});
        }
        t.confirma();
    }
};

std::string chave(const motor::ConjuntoDados& q) {
    return q.valor("Tipo").comoTexto() + " " + q.valor("Codigo").comoTexto();
}

TEST_F(ListaEmBlocos, CadaEscolhaContaECaminhaDosDoisLadosComoAConsultaInteira) {
    for (auto mostrar : {MostrarDocumentos::Orcamentos, MostrarDocumentos::OrdensServico, MostrarDocumentos::Todos})
        for (auto situacao : {SituacaoDocumentos::EmAberto, SituacaoDocumentos::Encerradas, SituacaoDocumentos::Todas})
            for (auto ordem : {OrdemDocumentos::Codigo, OrdemDocumentos::Data, OrdemDocumentos::Placa,
                               OrdemDocumentos::Veiculo, OrdemDocumentos::Cliente}) {
                const auto caso = std::to_string(static_cast<int>(mostrar)) + "/" +
                                  std::to_string(static_cast<int>(situacao)) + "/" +
                                  std::to_string(static_cast<int>(ordem));
                motor::Consulta inteira(m, Sessao::kAlias);
                AbreListaDocumentos(inteira, 1, mostrar, situacao, ordem);
                inteira.fecha();
                inteira.defineLeituraEmBlocos(false);
                inteira.abre();
                std::vector<std::string> esperada;
                for (; !inteira.eof(); inteira.proximo()) esperada.push_back(chave(inteira));

                motor::Consulta lista(m, Sessao::kAlias);
                AbreListaDocumentos(lista, 1, mostrar, situacao, ordem);
                EXPECT_EQ(lista.quantidadeRegistros(), static_cast<int64_t>(esperada.size())) << caso;
                std::vector<std::string> deTras;
                for (lista.ultimo(); !lista.bof(); lista.anterior()) deTras.insert(deTras.begin(), chave(lista));
                EXPECT_EQ(deTras, esperada) << caso;
                std::vector<std::string> adiante;
                for (lista.primeiro(); !lista.eof(); lista.proximo()) adiante.push_back(chave(lista));
                EXPECT_EQ(adiante, esperada) << caso;
            }
}

}  // namespace
