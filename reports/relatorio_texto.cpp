/*
 * Drives the text report page walk over ImpressaoTexto and formats its columns. comeca must run
 * first: with LinhaAtual at 99, the first avanca passes the foot of any page shorter than 103
 * lines and so prints the header and column titles. Each row then calls avanca before its escreve
 * calls, and termina prints the last page and closes the output.
 */
#include "reports/relatorio_texto.h"

#include "engine/texto.h"
#include "session/textos.h"
#include "stock/empenho.h"

PaginasRelatorio::PaginasRelatorio(ImpressaoTexto& impressao, int largura, std::string titulo,
                                   std::function<void(PaginasRelatorio&)> titulos)
    : imp_(impressao), largura_(largura), titulo_(std::move(titulo)), titulos_(std::move(titulos)) {}

void PaginasRelatorio::comeca() {
    imp_.PaginaAtual = 0;
    imp_.LinhasDaPagina = imp_.LinhasPorPagina;
    imp_.LarguraLinha = largura_;
    imp_.LinhaAtual = 99;
    imp_.AbreImpressao();
    imp_.LimpaPagina();
}

void PaginasRelatorio::avanca(int linhas) {
    imp_.LinhaAtual += linhas;
    if (imp_.LinhasPorPagina - 4 < imp_.LinhaAtual) {
        imp_.CabecalhoPagina(titulo_, {});
        if (titulos_) titulos_(*this);
        // The column titles leave LinhaAtual on their last line, so this moves the row to the line
        // below them.
        ++imp_.LinhaAtual;
    }
}

void PaginasRelatorio::escreve(int coluna, const std::string& texto) {
    imp_.EscreveTexto(imp_.LinhaAtual, coluna, texto);
}

void PaginasRelatorio::tracos() { escreve(1, std::string(static_cast<size_t>(largura_), '-')); }

void PaginasRelatorio::termina() {
    imp_.ImprimePagina();
    imp_.FechaImpressao();
}

namespace relatorio {

std::string Zeros(int64_t valor, int digitos) {
    // The sign goes before the zeros and is not counted in digitos: -7 with 3 digits gives "-007".
    if (valor < 0) return "-" + CompletaEsquerda(std::to_string(-valor), digitos, '0');
    return CompletaEsquerda(std::to_string(valor), digitos, '0');
}

std::string Numero(ValorFixo valor, int largura, int casas) { return FormataQuantidade(valor.real(), casas, largura); }

std::string Primeiros(const std::string& texto, int caracteres) { return motor::cortaUtf8(texto, caracteres); }

std::string DataBr(const std::string& iso) { return iso.empty() ? std::string() : motor::isoParaTextoBr(iso); }

}  // namespace relatorio
