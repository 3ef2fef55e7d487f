// The printouts of a 160 branch: 136 columns on pages of 66 lines, written line by line straight
// to the print output. The header, totals and closing lines are in normal pitch (80 columns), the
// items and remarks compressed.

#include <string>
#include <vector>

#include "quotes/impressao_documento_layouts.h"

using namespace impressao_documento;

namespace {

constexpr int kLinhasPagina = 66;
constexpr int kUltimaLinhaUtil = 60;
constexpr int kLarguraCompactada = 136;
constexpr int kLarguraNormal = 80;
// Only the first line of a run carries a pitch code. The header's second and third lines and its
// title line have none and follow the pitch set before them.
constexpr const char* kNormal = "\022";
constexpr const char* kCompacta = "\017";
constexpr const char* kEspacamento = "\x1B" "2";

// The parts and services titles differ only in VENDEDOR versus MECANICOS over the same
// 14-character column, which ImprimeOrdem160 fills with MecanicoDaLinha in both sections.
constexpr const char* kTituloPecasOrdem =
    "SQ CODIGO DESCRICAO                                VENDEDOR         QUANT.  UN.BRUTO   TOT.BRUTO DESCONTO   "
    "UN.LIQ.    TOT.LIQ.";
constexpr const char* kTituloServicosOrdem =
    "SQ CODIGO DESCRICAO                                MECANICOS        QUANT.  UN.BRUTO   TOT.BRUTO DESCONTO   "
    "UN.LIQ.    TOT.LIQ.";
// The quote's title carries its own compress code, because ImprimeOrcamento160 passes it without
// the prefix that the order's titles get.
constexpr const char* kTituloOrcamento =
    "\017SQ CODIGO DESCRICAO                      MECANICOS    QUANT. UNITARIO      TOTAL      DESC. ";

// The check list follows the client block, which prints on the first page of each section and
// never on a continuation page.
const std::vector<std::string> kCheckListOrdem{
    "Ch. List: (B)Bom / (R)Ruim -> (  )Sinalizacao (  )Palhetas Limpador (  )Extintor",
    "                              (  )Macaco      (  )Estepe            (  )Triangulo",
    "                              (  )Pneus       (  )Tapetes           (  )Radio",
};
const std::vector<std::string> kCheckListOrcamento{
    "Check List - (B)Bom / (R)Ruim-----------",
    "(  )Sinalizacao (  )Palhetas Limpador (  )Extintor (  )Macaco",
    "(  )Estepe      (  )Triangulo         (  )Pneus    (  )Tapetes",
};

// ColunaCentrada gives the 1-based column where the text starts, so the text is preceded by one
// space fewer than that column.
std::string centrado(const std::string& texto) {
    return std::string(static_cast<size_t>(ColunaCentrada(texto) - 1), ' ') + texto;
}

// A normal-pitch line ending at column 80.
std::string aDireita(const std::string& texto) {
    const auto n = static_cast<int>(texto.size());
    // Text longer than 80 characters gets no padding. A 31-character total line gets 49 spaces, so
    // its last character falls on column 80.
    return kNormal + std::string(static_cast<size_t>(std::max(0, kLarguraNormal - n)), ' ') + texto;
}

// An eight-character CEP such as 12345678 becomes 12345-678; any other length prints as stored.
std::string cep(const std::string& c) { return c.size() == 8 ? c.substr(0, 5) + "-" + c.substr(5) : c; }

// The pages of a 160 printout: the line count of the page, the page break before a line that
// would pass line 60 (blank lines up to the end of the page, then the next page's header).
class Saida160 {
public:
    // Keeps references to the engine, the document and the check list, so all three must outlive
    // the object; the check list constants of this file do.
    Saida160(ImpressaoTexto& impressao, const DocumentoImpresso& documento, const std::vector<std::string>& checkList)
        : imp_(impressao), doc_(documento), checkList_(checkList) {}

    // The header lines of the pages from now on: the branch's, or the workshop's of a services
    // section; the column titles come after it on every page.
    void defineCabecalho(std::vector<std::string> tresLinhas, std::vector<std::string> titulos) {
        tresLinhas.resize(3);
        tresLinhas_ = std::move(tresLinhas);
        titulos_ = std::move(titulos);
    }

    // A new page with the client's block: the first page, or the first of a section.
    void comecaSecao() {
        // linha_ is zero only before the first write, so the first section does not open with a
        // blank page.
        if (linha_ > 0) completaPagina();
        cabecalho(true);
    }

    void escreve(const std::string& texto) {
        // The check covers only the line about to be written. Header lines go through direta and
        // never trigger a break themselves.
        if (linha_ + 1 > kUltimaLinhaUtil) {
            completaPagina();
            cabecalho(false);
        }
        direta(texto);
    }

    void memo(const std::string& rotulo, const std::string& texto) {
        escreve("");
        bool primeira = true;
        for (const std::string& l : LinhasDoMemo(texto, kLarguraCompactada - kColunaMemo + 1)) {
            // Continuation lines replace the label with as many spaces, so the text stays in one
            // column, and each line repeats the compress code.
            escreve(kCompacta + (primeira ? rotulo : std::string(rotulo.size(), ' ')) + l);
            primeira = false;
        }
        // A text that yields no wrapped lines still prints its label.
        if (primeira) escreve(kCompacta + rotulo);
    }

    void fim() {
        // The services texts print whenever they have text; the options' servSolic and servExec
        // are not read in this layout.
        if (!doc_.observacoes.empty()) memo("Observacoes: ", doc_.observacoes);
        if (!doc_.servSolic.empty()) memo("Serv.Solic.: ", doc_.servSolic);
        if (!doc_.servExec.empty()) memo("Serv.Exec..: ", doc_.servExec);
        escreve("");
        // kNormal returns to normal pitch after the compressed remarks. Leading spaces then place
        // the signature lines within 80 columns.
        escreve(std::string(kNormal) + "   " + kAutorizo);
        escreve(std::string(47, ' ') + kObrigado);
        escreve("");
        escreve("");
        escreve(std::string(46, ' ') + kPontilhado);
        escreve(std::string(57, ' ') + "Cliente");
    }

private:
    void direta(const std::string& texto) {
        // An empty line is sent as one space. Every line, header or body, counts toward linha_.
        imp_.EscreveLinha(texto.empty() ? " " : texto);
        ++linha_;
    }

    void completaPagina() {
        while (linha_ < kLinhasPagina) direta("");
        linha_ = 0;
    }

    void cabecalho(bool comCliente) {
        direta(kEspacamento + std::string(kNormal) + centrado(tresLinhas_[0]));
        direta(centrado(tresLinhas_[1]));
        direta(centrado(tresLinhas_[2]));
        direta("");
        direta(TituloDocumento(doc_) + "  Data: " + doc_.dataEntrada + "     Prev.Saida: " + doc_.dataPrevSai + " " +
               doc_.horaPrevSai);
        direta(std::string(kLarguraNormal, '='));
        // A first-page header with a vehicle takes 17 lines: 3 branch, blank, title, rule, 3
        // client, 2 vehicle, 3 check list, blank, 2 titles. A continuation header takes 10.
        if (comCliente) blocoCliente();
        else direta(centrado("CONTINUACAO"));
        direta("");
        for (const std::string& t : titulos_) direta(t);
    }

    void blocoCliente() {
        const ClienteImpresso& c = doc_.cliente;
        direta("Cliente.: " + Zeros(c.codigo, 6) + " - " + c.nome);
        direta("Endereco: " + c.endereco + ", " + c.numero + " " + c.complemento + "  CEP: " + cep(c.cep));
        direta("Cidade..: " + c.cidade + "/" + c.estado + "  Fone: " + c.telefone + "  CPF: " + c.cgc);
        // The vehicle lines need only a plate. value_or gives an empty vehicle for an unregistered
        // plate, so model, colour, year and chassis print blank.
        if (!doc_.placa.empty()) {
            const VeiculoImpresso v = doc_.veiculo.value_or(VeiculoImpresso{});
            direta("Veiculo.: " + Coluna(v.modelo, 30) + " Cor: " + Coluna(v.cor, 15) + " Ano: " + v.anoModelo);
            direta("Placa...: " + Coluna(doc_.placa, 8) + " Chassi: " + Coluna(v.chassi, 20) + " Km: " + doc_.kmEntrada);
        } else {
            direta("Km......: " + doc_.kmEntrada);
        }
        for (const std::string& l : checkList_) direta(l);
    }

    ImpressaoTexto& imp_;
    const DocumentoImpresso& doc_;
    const std::vector<std::string>& checkList_;
    std::vector<std::string> tresLinhas_, titulos_;
    int linha_ = 0;
};

std::vector<std::string> linhasFilial(const FilialImpressa& f) { return {f.nome, EnderecoFilial(f), CidadeFilial(f)}; }

std::string tracosCompactados() { return kCompacta + std::string(kLarguraCompactada, '-'); }

void totaisOrdem(Saida160& s, const Totais& t) {
    s.escreve(tracosCompactados());
    s.escreve(aDireita("Total Bruto ----->  " + Numero(t.bruto, 11)));
    s.escreve(aDireita("Desconto -------->  " + Numero(t.desconto, 11)));
    s.escreve(aDireita("Total Liquido --->  " + Numero(t.liquido, 11)));
}

}  // namespace

// Runs twice over the rows, parts first, then services. Each pass collects its rows by pointer and
// starts its own page with the client block and its own totals.
void ImprimeOrdem160(ImpressaoTexto& impressao, const DocumentoImpresso& doc, const OpcoesImpressaoDocumento& opcoes) {
    Saida160 s(impressao, doc, kCheckListOrdem);
    for (const bool servicos : {false, true}) {
        std::vector<const LinhaImpressao*> linhas;
        for (const LinhaImpressao& l : doc.linhas)
            if ((l.tipoItem != documento::kPeca) == servicos) linhas.push_back(&l);
        // A section without items is left out; with no item at all the parts' header still prints.
        if (linhas.empty() && (servicos || !doc.linhas.empty())) continue;
        // Services are headed by the workshop lines of the options, parts by the branch's lines.
        s.defineCabecalho(servicos ? opcoes.linhasOficina160 : linhasFilial(doc.filial),
                          {kCompacta + std::string(servicos ? kTituloServicosOrdem : kTituloPecasOrdem),
                           tracosCompactados()});
        s.comecaSecao();
        Totais t;
        for (const LinhaImpressao* l : linhas) {
            // The discount column is the row's TotalBruto minus its TotalLiquido.
            s.escreve(kCompacta + Zeros(l->item, 2) + " " + Zeros(l->codReduz, 6) + " " + Coluna(l->descricao, 40) + " " +
                      Coluna(MecanicoDaLinha(doc, *l), 14) + " " + Numero(l->quantidade, 8) + " " +
                      Numero(l->precoUniBru, 9) + " " + Numero(TotalBruto(*l), 11) + " " +
                      Numero(TotalBruto(*l) - TotalLiquido(*l), 8) + " " + Numero(l->precoUniLiq, 9) + " " +
                      Numero(TotalLiquido(*l), 11));
            t.soma(*l);
        }
        if (!linhas.empty()) totaisOrdem(s, t);
    }
    s.fim();
}

// Prints a single section under the branch header; the options are not used.
void ImprimeOrcamento160(ImpressaoTexto& impressao, const DocumentoImpresso& doc, const OpcoesImpressaoDocumento&) {
    Saida160 s(impressao, doc, kCheckListOrcamento);
    s.defineCabecalho(linhasFilial(doc.filial), {kTituloOrcamento, tracosCompactados()});
    s.comecaSecao();
    // Every total line uses 10-character amounts. aDireita right-aligns each line, so labels of
    // different lengths still end their amounts at column 80.
    auto totais = [&s](const char* semDesconto, const char* desconto, const char* comDesconto, const Totais& t) {
        s.escreve(tracosCompactados());
        s.escreve(aDireita(semDesconto + Numero(t.bruto, 10)));
        s.escreve(aDireita(desconto + Numero(t.desconto, 10)));
        s.escreve(aDireita(comDesconto + Numero(t.liquido, 10)));
    };
    auto totaisGrupo = [&totais](const Totais& t) {
        totais("Total sem Desconto -------->  ", "Desconto ------------------>  ", "Total com Desconto -------->  ", t);
    };
    std::string tipoAnt;
    Totais grupo, geral;
    // Groups are runs of consecutive rows with the same TipoItem, so each kind prints once only
    // because the rows arrive ordered by TipoItem.
    for (const LinhaImpressao& l : doc.linhas) {
        if (l.tipoItem != tipoAnt) {
            // tipoAnt is empty only before the first row, so no totals precede the first group's
            // title.
            if (!tipoAnt.empty()) totaisGrupo(grupo);
            grupo = {};
            s.escreve(kCompacta + std::string(l.tipoItem == documento::kPeca ? "PECAS" : "SERVICOS"));
            tipoAnt = l.tipoItem;
        }
        s.escreve(kCompacta + Zeros(l.item, 2) + " " + Zeros(l.codReduz, 6) + " " + Coluna(l.descricao, 30) + " " +
                  Coluna(MecanicoDaLinha(doc, l), 12) + " " + Numero(l.quantidade, 6) + " " + Numero(l.precoUniBru, 8) +
                  " " + Numero(TotalBruto(l), 10) + " " + Numero(TotalBruto(l) - TotalLiquido(l), 10));
        grupo.soma(l);
        geral.soma(l);
    }
    // With no rows there are no group or grand totals, only the header and the closing lines.
    if (!tipoAnt.empty()) {
        totaisGrupo(grupo);
        s.escreve("");
        totais("Total Geral sem Desconto -->  ", "Desconto Geral ------------> ", "Total Geral com Desconto -->  ", geral);
    }
    s.fim();
}
