/*
 * Lays a grid's rows out as a paged text report. Each column gets a fixed print position from its
 * screen width, and rows are pulled one at a time from the caller's callback until it returns
 * false. A page header and the column titles are written whenever a page fills.
 */
#include "printing/relatorio_grade.h"

#include "engine/texto.h"

std::vector<int> PosicoesColunas(const std::vector<ColunaRelatorio>& colunas) {
    std::vector<int> posicoes;
    posicoes.reserve(colunas.size());
    int posicao = 1;
    for (const auto& c : colunas) {
        posicoes.push_back(posicao);
        // Integer division: widths of 60 and 90 pixels give positions 1, 11 and 26, and a width of
        // 65 advances only 10.
        posicao += c.largura / kPixelsPorColuna;
    }
    return posicoes;
}

void EscreveRelatorioGrade(ImpressaoTexto& impressao, const std::string& titulo,
                           const std::vector<ColunaRelatorio>& colunas, const ProximaLinhaRelatorio& proximaLinha) {
    const std::vector<int> posicoes = PosicoesColunas(colunas);
    std::vector<std::string> titulos;
    for (const auto& c : colunas) titulos.push_back(motor::maiusculas(c.titulo));

    impressao.PaginaAtual = 0;
    impressao.LinhasDaPagina = impressao.LinhasPorPagina;
    // Only type "G" with orientation "P" gets the 160-character line; every other combination gets
    // 100.
    impressao.LarguraLinha = impressao.TipoImpressao == "G" && impressao.Orientacao == "P" ? 160 : 100;
    // Starting past the limit makes the very first row open a page, so the header and titles
    // always come before any row.
    impressao.LinhaAtual = 99;
    impressao.AbreImpressao();
    impressao.LimpaPagina();

    // A page takes rows only while LinhaAtual stays at or below LinhasPorPagina minus 5.
    const int limite = impressao.LinhasPorPagina - 5;
    std::vector<std::string> textos(colunas.size());
    while (proximaLinha(textos)) {
        ++impressao.LinhaAtual;
        if (limite < impressao.LinhaAtual) {
            impressao.CabecalhoPagina(titulo, {});
            ++impressao.LinhaAtual;
            for (size_t i = 0; i < titulos.size(); ++i)
                impressao.EscreveTexto(impressao.LinhaAtual, posicoes[i], titulos[i]);
            impressao.LinhaAtual += 2;
        }
        // Both sizes bound the loop, so a callback that resizes `textos` cannot index past the
        // positions.
        for (size_t i = 0; i < posicoes.size() && i < textos.size(); ++i)
            impressao.EscreveTexto(impressao.LinhaAtual, posicoes[i], textos[i]);
    }
    impressao.ImprimePagina();
    impressao.FechaImpressao();
}
