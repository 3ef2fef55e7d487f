#pragma once
// What the text reports of the main menu share: the page walk (a row advances the line and, past
// the foot of the page, starts a new page with the standard header and the report's column
// titles) and the few formats their columns use.

#include <cstdint>
#include <functional>
#include <string>

#include "printing/impressao_texto.h"
#include "session/valor_fixo.h"

class PaginasRelatorio {
public:
    // `titulos` writes the report's lines under the standard header, starting on the line after
    // its rule (LinhaAtual is the rule when it is called) and leaving LinhaAtual on its last line.
    PaginasRelatorio(ImpressaoTexto& impressao, int largura, std::string titulo,
                     std::function<void(PaginasRelatorio&)> titulos);

    // Page counters reset, output opened, page cleared.
    void comeca();
    // Advances `linhas` lines; past LinhasPorPagina - 4 the row goes to a new page, under its header.
    void avanca(int linhas = 1);
    void escreve(int coluna, const std::string& texto);
    // A line of "-" as wide as the report.
    void tracos();
    // The last page printed and the output handed over.
    void termina();

    ImpressaoTexto& impressao() { return imp_; }
    int largura() const { return largura_; }

private:
    ImpressaoTexto& imp_;
    int largura_;
    std::string titulo_;
    std::function<void(PaginasRelatorio&)> titulos_;
};

namespace relatorio {

// "%W.Wd": at least `digitos` digits, zeros on the left.
std::string Zeros(int64_t valor, int digitos);
// "%W.Cn": `casas` decimals, thousands grouped, right-aligned in `largura`.
std::string Numero(ValorFixo valor, int largura, int casas = 2);
// The first `caracteres` characters of a UTF-8 text.
std::string Primeiros(const std::string& texto, int caracteres);
// A stored ISO date as "dd/mm/yyyy"; blank stays blank.
std::string DataBr(const std::string& iso);

}  // namespace relatorio
