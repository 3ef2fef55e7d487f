#pragma once
// The layouts behind ImprimeDocumento, and the small formats they share. Internal to the
// printouts' files.

#include <string>
#include <vector>

#include "quotes/impressao_documento.h"

// The common 80-column layout (a 164 branch signs with the client's CGC).
void ImprimeLayoutComum(ImpressaoTexto& impressao, const DocumentoImpresso& documento,
                        const OpcoesImpressaoDocumento& opcoes);
// The 80-column layout of a 363 branch: gross and net columns, payment terms, remarks by choice.
void ImprimeLayout363(ImpressaoTexto& impressao, const DocumentoImpresso& documento,
                      const OpcoesImpressaoDocumento& opcoes);
// The 136-column layouts of a 160 branch, written line by line straight to the print output.
void ImprimeOrcamento160(ImpressaoTexto& impressao, const DocumentoImpresso& documento,
                         const OpcoesImpressaoDocumento& opcoes);
void ImprimeOrdem160(ImpressaoTexto& impressao, const DocumentoImpresso& documento,
                     const OpcoesImpressaoDocumento& opcoes);

namespace impressao_documento {

inline constexpr int kColunaMemo = 14;
inline constexpr const char* kAutorizo = "Autorizo a execucao da presente ordem de servico.";
inline constexpr const char* kObrigado = "OBRIGADO PELA PREFERENCIA!";
inline constexpr const char* kPontilhado = "............................";

// printf's "%W.Wd" of a code: at least `digitos` digits with leading zeros.
std::string Zeros(int64_t valor, int digitos);
// "%W.2n": two decimals, thousands grouped, right-aligned in `largura`.
std::string Numero(ValorFixo valor, int largura);
// The first `caracteres` characters of a UTF-8 text.
std::string Primeiros(const std::string& texto, int caracteres);
// "%-W.Ws": the text cut or filled with blanks to exactly `largura` characters.
std::string Coluna(const std::string& texto, int largura);
// The column where a text is centred on 80 columns: (80 - length) / 2, never before column 1.
int ColunaCentrada(const std::string& texto);

// The lines of a remark as its fixed-pitch box shows them: its own line breaks kept, longer lines
// wrapped at blanks (a word longer than the width is cut) so that none is wider than `largura`.
std::vector<std::string> LinhasDoMemo(const std::string& texto, int largura);

// The header's three lines about the branch.
std::string EnderecoFilial(const FilialImpressa& filial);
std::string CidadeFilial(const FilialImpressa& filial);
// "ORDEM DE SERVICO Nr.: 000123" or "ORCAMENTO Nr.: 000123".
std::string TituloDocumento(const DocumentoImpresso& documento);
// The client's CGC as a 164 branch signs: 9 digits + "-" + 2, or 8 + "/" + 4 + "-" + 2.
std::string CgcAssinatura(const std::string& cgc);
// The mechanics column of a row: the vendor's code of a part, the order's mechanics of a service.
std::string MecanicoDaLinha(const DocumentoImpresso& documento, const LinhaImpressao& linha);

// What a row adds to the totals, in the program's four-place arithmetic.
struct Totais {
    ValorFixo bruto, liquido, desconto;
    void soma(const LinhaImpressao& linha);
};
ValorFixo TotalBruto(const LinhaImpressao& linha);
ValorFixo TotalLiquido(const LinhaImpressao& linha);

}  // namespace impressao_documento
