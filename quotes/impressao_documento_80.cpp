// The 80-column printouts: the common layout and the layout of a 363 branch, both on the page
// buffer under the same page header.

#include <string>

#include "quotes/impressao_documento_layouts.h"

using namespace impressao_documento;

namespace {

// Covers kColunaMemo through column 80 inclusive, hence the +1.
constexpr int kLarguraMemo = 80 - kColunaMemo + 1;  // remark lines end within the 80 columns
// Both section titles are exactly 80 characters wide.
constexpr const char* kTituloPecas = "------------------------------------ PECAS -------------------------------------";
constexpr const char* kTituloServicos =
    "----------------------------------- SERVICOS -----------------------------------";

// Double width on and off around the vehicle's contract on the "Km" line.
const std::string kLarguraDuplaLiga("\x1BW\x01", 3);
// The length is given because of the embedded zero byte: built from the literal alone, the string
// would stop before that byte and lose it.
const std::string kLarguraDuplaDesliga("\x1BW\x00", 3);

// Turns a stored YYYYMM into MM/YYYY; a shorter value prints nothing.
std::string vencimento(const std::string& anoMes) {
    return anoMes.size() >= 6 ? anoMes.substr(4, 2) + "/" + anoMes.substr(0, 4) : std::string();
}

// The page of an 80-column printout: its header and the advance of the current line, which
// starts a new page when the lines would reach the foot of the page.
class Pagina80 {
public:
    Pagina80(ImpressaoTexto& impressao, const DocumentoImpresso& documento)
        : imp_(impressao), doc_(documento) {}

    // Writes at column coluna of the engine's LinhaAtual. Lines are placed by that cursor, not by
    // the order of the calls.
    void escreve(int coluna, const std::string& texto) { imp_.EscreveTexto(imp_.LinhaAtual, coluna, texto); }
    void centrado(const std::string& texto) { escreve(ColunaCentrada(texto), texto); }
    // The dashes span the engine's LarguraLinha, not a fixed 80 columns.
    void tracos() { escreve(1, std::string(static_cast<size_t>(imp_.LarguraLinha), '-')); }

    void avanca(int linhas) {
        if (imp_.LinhasPorPagina - 5 < imp_.LinhaAtual + linhas) cabecalho();
        imp_.LinhaAtual += linhas;
    }

    void cabecalho() {
        // The buffered page goes out and the buffer is cleared before the new header is laid out,
        // which is why imprime80 clears the buffer before its first call.
        imp_.ImprimePagina();
        imp_.LimpaPagina();
        // Header lines are set by absolute line number, and each is centred.
        auto linha = [this](int n, const std::string& texto) {
            imp_.LinhaAtual = n;
            centrado(texto);
        };
        const std::string titulo = TituloDocumento(doc_);
        linha(1, doc_.filial.nome);
        linha(2, EnderecoFilial(doc_.filial));
        linha(3, CidadeFilial(doc_.filial));
        linha(5, titulo);
        linha(6, std::string(titulo.size(), '='));
        linha(7, "Data: " + doc_.dataEntrada);
        if (imp_.PaginaAtual == 1) blocoCliente();
        else linha(9, "CONTINUACAO");
    }

    // The remark's lines from column 14, each followed by an advance.
    void memo(int avanco, const std::string& rotulo, const std::string& texto) {
        // The label shares the line of the first text line. The cursor moves on after each text
        // line, so it ends one line past the remark, or stays on the label when the text yields no
        // lines. A break inside the remark continues it after the next header.
        avanca(avanco);
        escreve(1, rotulo);
        for (const std::string& l : LinhasDoMemo(texto, kLarguraMemo)) {
            escreve(kColunaMemo, l);
            avanca(1);
        }
    }

    // The remarks and the closing lines; a 164 branch signs with the client's CGC.
    void fim(bool servSolic, bool servExec, bool assinaComCgc) {
        // Observations always print when present. The services texts depend on the flags, which
        // Comum sets to true and Modelo363 takes from the options.
        if (!doc_.observacoes.empty()) memo(2, "Observacoes: ", doc_.observacoes);
        if (servSolic && !doc_.servSolic.empty()) memo(1, "Serv.Solic.: ", doc_.servSolic);
        if (servExec && !doc_.servExec.empty()) memo(1, "Serv.Exec..: ", doc_.servExec);
        // The closing lines move the cursor with avanca like the body does, so any of them can
        // start a new page.
        avanca(2);
        escreve(4, kAutorizo);
        avanca(1);
        escreve(48, kObrigado);
        avanca(3);
        escreve(47, kPontilhado);
        avanca(1);
        if (assinaComCgc) escreve(48, "Cliente - " + CgcAssinatura(doc_.cliente.cgc));
        else escreve(58, "Cliente");
    }

    // The section title of a kind of item.
    void tituloGrupo(const std::string& tipoItem) {
        // Advancing two lines leaves a blank line above each kind's title.
        avanca(2);
        escreve(1, tipoItem == documento::kPeca ? kTituloPecas : kTituloServicos);
    }

    // A label with its amount at column 71, on the next line.
    void total(int colunaRotulo, const std::string& rotulo, ValorFixo valor) {
        // Label and amount both go on the current line, and the caller advances. A 10-character
        // amount at column 71 ends at column 80.
        escreve(colunaRotulo, rotulo);
        escreve(71, Numero(valor, 10));
    }
    // Gross, discount and net, one line each, the cursor left on the last.
    void brutoDescontoLiquido(int colunaRotulo, const std::string& bruto, const std::string& desconto,
                              const std::string& liquido, const Totais& t) {
        // Advances only between the three lines, so the spacing after the block is left to the
        // caller.
        total(colunaRotulo, bruto, t.bruto);
        avanca(1);
        total(colunaRotulo, desconto, t.desconto);
        avanca(1);
        total(colunaRotulo, liquido, t.liquido);
    }

private:
    void blocoCliente() {
        const ClienteImpresso& c = doc_.cliente;
        imp_.LinhaAtual = 9;
        escreve(1, "Cliente.: " + Zeros(c.codigo, 6) + " - " + c.nome);
        imp_.LinhaAtual = 10;
        escreve(1, "Endereco: " + c.endereco + ", " + c.numero + " " + c.complemento);
        imp_.LinhaAtual = 11;
        escreve(1, "Cidade..: " + c.cidade + "/" + c.estado + "  Fone: " + c.telefone + "  CPF: " + c.cgc);
        // With no plate, or an unregistered one, the vehicle is empty, so the contract and due
        // date on the Km line print blank.
        const VeiculoImpresso v = doc_.veiculo.value_or(VeiculoImpresso{});
        if (!doc_.placa.empty()) {
            imp_.LinhaAtual += 2;
            escreve(1, "Veiculo.: " + v.modelo);
            escreve(41, "Cor: " + v.cor);
            imp_.LinhaAtual += 1;
            escreve(1, "Placa...: " + doc_.placa);
            escreve(31, "Chassi: " + v.chassi);
            escreve(66, "Ano: " + v.anoModelo);
        }
        imp_.LinhaAtual += 1;
        escreve(1, "Km......: " + doc_.kmEntrada);
        // The contract is cut to its first six characters, and the whole text is wrapped in the
        // double-width codes.
        escreve(20, kLarguraDuplaLiga + "Contr.:" + Primeiros(v.contrato, 6) + "  Venc.:" + vencimento(v.anoMesVenc) +
                        kLarguraDuplaDesliga);
    }

    ImpressaoTexto& imp_;
    const DocumentoImpresso& doc_;
};

// What differs between the two 80-column layouts.
struct Variante80 {
    // imprime80 calls these hooks in printout order: column titles and item rows for each kind,
    // then group totals, document totals, validity text, what follows it and the closing.
    virtual ~Variante80() = default;
    virtual void titulosColunas(Pagina80& p) const = 0;
    virtual void linhaItem(Pagina80& p, const DocumentoImpresso& doc, const LinhaImpressao& l) const = 0;
    virtual void totaisGrupo(Pagina80& p, const std::string& tipoItem, const Totais& t) const = 0;
    virtual bool totaisDoUltimoGrupo(int grupos) const = 0;
    virtual void totaisDocumento(Pagina80& p, const Totais& t) const = 0;
    virtual std::string validade() const = 0;
    virtual void depoisDaValidade(Pagina80& p, const DocumentoImpresso& doc) const = 0;
    virtual void fim(Pagina80& p) const = 0;
};

// The items by kind, each kind under its title and followed by its totals, then the document's
// totals, the quote's validity and the end of the printout.
void imprime80(ImpressaoTexto& impressao, const DocumentoImpresso& doc, const Variante80& variante) {
    Pagina80 p(impressao, doc);
    // The buffer is cleared here because cabecalho prints it before it draws the first header.
    impressao.LimpaPagina();
    p.cabecalho();
    std::string tipoAnt;
    Totais grupo, documento;
    int grupos = 0;
    for (const LinhaImpressao& l : doc.linhas) {
        if (l.tipoItem != tipoAnt) {
            // Totals print only for a group with a positive net total. At the first row the group
            // is still empty, so nothing precedes the first title.
            if (grupo.liquido > ValorFixo()) variante.totaisGrupo(p, tipoAnt, grupo);
            grupo = {};
            // grupos counts the kinds seen, for totaisDoUltimoGrupo.
            ++grupos;
            p.tituloGrupo(l.tipoItem);
            variante.titulosColunas(p);
            // The column titles are followed by dashes on the next line; each row then advances
            // one line before it is written.
            p.avanca(1);
            p.tracos();
            tipoAnt = l.tipoItem;
        }
        p.avanca(1);
        variante.linhaItem(p, doc, l);
        grupo.soma(l);
        documento.soma(l);
    }
    // The variant decides on the last group's totals. Comum always prints them; Modelo363 prints
    // them only with more than one kind, since with one kind they equal the document totals.
    if (grupo.liquido > ValorFixo() && variante.totaisDoUltimoGrupo(grupos)) variante.totaisGrupo(p, tipoAnt, grupo);
    // A document whose net total is not positive prints no document totals.
    if (documento.liquido > ValorFixo()) {
        p.avanca(2);
        variante.totaisDocumento(p, documento);
    }
    // Only a quote prints its validity, centred two lines lower.
    if (doc.ehOrcamento()) {
        p.avanca(2);
        p.centrado("ORCAMENTO VALIDO POR " + variante.validade() + ".");
    }
    variante.depoisDaValidade(p, doc);
    variante.fim(p);
}

class Comum : public Variante80 {
public:
    // assinaComCgc picks the closing signature that carries the client's CGC.
    explicit Comum(bool assinaComCgc) : assinaComCgc_(assinaComCgc) {}

    void titulosColunas(Pagina80& p) const override {
        p.avanca(1);
        p.escreve(1, "SQ CODIGO DESCRICAO");
        p.escreve(42, "MECANICOS    QUANT. UNITARIO      TOTAL      DESC.");
    }
    // Prints the net unit price and net total. The sequence number is not zero-padded, and the
    // description is cut to 30 characters.
    void linhaItem(Pagina80& p, const DocumentoImpresso& doc, const LinhaImpressao& l) const override {
        p.escreve(1, std::to_string(l.item));
        p.escreve(4, Zeros(l.codReduz, 6));
        p.escreve(11, Primeiros(l.descricao, 30));
        p.escreve(42, MecanicoDaLinha(doc, l));
        p.escreve(55, Numero(l.quantidade, 6));
        p.escreve(62, Numero(l.precoUniLiq, 8));
        p.escreve(71, Numero(TotalLiquido(l), 10));
    }
    void totaisGrupo(Pagina80& p, const std::string& tipoItem, const Totais& t) const override {
        // Both kind names are nine characters long, so the labels built from them have equal
        // length.
        const std::string g = tipoItem == documento::kPeca ? "Pecas ---" : "Servicos ";
        p.avanca(1);
        p.tracos();
        p.avanca(1);
        // With a discount, gross, discount and net go on three lines; without one, a single line
        // shows the gross value.
        if (t.desconto > ValorFixo()) {
            p.brutoDescontoLiquido(42, "Valor Bruto " + g + "------>", "Desconto ------------------>",
                                   "Valor Liquido " + g + "---->", t);
        } else {
            p.total(42, "Valor " + g + "------------>", t.bruto);
        }
    }
    bool totaisDoUltimoGrupo(int) const override { return true; }
    void totaisDocumento(Pagina80& p, const Totais& t) const override {
        if (t.desconto > ValorFixo()) {
            p.brutoDescontoLiquido(42, "Valor Total Bruto --------->", "Desconto Total ------------>",
                                   "Valor Total Liquido ------->", t);
        } else {
            p.total(42, "Valor Total --------------->", t.bruto);
        }
    }
    std::string validade() const override { return "15 DIAS"; }
    void depoisDaValidade(Pagina80&, const DocumentoImpresso&) const override {}
    void fim(Pagina80& p) const override { p.fim(true, true, assinaComCgc_); }

private:
    bool assinaComCgc_;
};

// Keeps a reference to the options; ImprimeLayout363 keeps them alive for the whole printout.
class Modelo363 : public Variante80 {
public:
    explicit Modelo363(const OpcoesImpressaoDocumento& opcoes) : opcoes_(opcoes) {}

    void titulosColunas(Pagina80& p) const override {
        p.avanca(1);
        p.escreve(1, "SQ CODIGO DESCRICAO                        QUANT. UNITARIO  TOTAL BRU  TOTAL LIQ");
    }
    // Gross unit price, gross total and net total fill columns 44 to 80; there is no mechanic
    // column.
    void linhaItem(Pagina80& p, const DocumentoImpresso&, const LinhaImpressao& l) const override {
        p.escreve(1, std::to_string(l.item));
        p.escreve(4, Zeros(l.codReduz, 6));
        p.escreve(11, Primeiros(l.descricao, 32));
        p.escreve(44, Numero(l.quantidade, 6));
        p.escreve(51, Numero(l.precoUniBru, 8));
        p.escreve(60, Numero(TotalBruto(l), 10));
        p.escreve(71, Numero(TotalLiquido(l), 10));
    }
    // The net line always prints; the gross and discount lines print only with a discount.
    void totaisGrupo(Pagina80& p, const std::string&, const Totais& t) const override {
        p.avanca(1);
        p.tracos();
        p.avanca(1);
        if (t.desconto > ValorFixo()) {
            p.total(46, "Total Bruto ----------->", t.bruto);
            p.avanca(1);
            p.total(46, "Desconto -------------->", t.desconto);
            p.avanca(1);
        }
        p.total(46, "Total Liquido --------->", t.liquido);
    }
    bool totaisDoUltimoGrupo(int grupos) const override { return grupos > 1; }
    void totaisDocumento(Pagina80& p, const Totais& t) const override {
        if (t.desconto > ValorFixo()) {
            p.brutoDescontoLiquido(46, "Total Geral Bruto ----->", "Desconto -------------->",
                                   "Total Geral Liquido --->", t);
        } else {
            p.total(46, "Total Geral Liquido --->", t.bruto);
        }
    }
    std::string validade() const override { return opcoes_.validade; }
    void depoisDaValidade(Pagina80& p, const DocumentoImpresso& doc) const override {
        // Payment terms print only for a positive terms code.
        if (doc.vctCodigo <= 0) return;
        p.avanca(2);
        p.escreve(1, "Cond. Pagamento: " + doc.condicaoPagamento);
    }
    // The services texts follow the options, and the signature never carries the CGC.
    void fim(Pagina80& p) const override { p.fim(opcoes_.servSolic, opcoes_.servExec, false); }

private:
    const OpcoesImpressaoDocumento& opcoes_;
};

}  // namespace

void ImprimeLayoutComum(ImpressaoTexto& impressao, const DocumentoImpresso& documento,
                        const OpcoesImpressaoDocumento& opcoes) {
    // Variant 164 signs with the client's CGC; any other code passed here signs with Cliente
    // alone.
    imprime80(impressao, documento, Comum(opcoes.modeloFatNf == 164));
}

void ImprimeLayout363(ImpressaoTexto& impressao, const DocumentoImpresso& documento,
                      const OpcoesImpressaoDocumento& opcoes) {
    imprime80(impressao, documento, Modelo363(opcoes));
}
