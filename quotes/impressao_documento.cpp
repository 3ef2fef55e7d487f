/*
 * Reads a quote or service order with the data its print needs, and prints it as text.
 * LeDocumentoImpresso gathers the header, branch, client, vehicle, payment terms, mechanics and
 * lines into one DocumentoImpresso. ImprimeDocumento then drops the unmarked lines and picks a
 * layout by ModeloFatNf. The functions in impressao_documento format values for the layouts:
 * zero-padded numbers, fixed-width UTF-8 columns, wrapped remarks, addresses and totals. Every
 * table is read through Leitura, without row locks.
 */
#include "quotes/impressao_documento.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "engine/texto.h"
#include "printing/configuracao_impressao.h"
#include "quotes/impressao_documento_layouts.h"
#include "quotes/tabelas_documento.h"
#include "session/arquivo_ini.h"
#include "stock/empenho.h"

using motor::Valor;

namespace impressao_documento {

std::string Zeros(int64_t valor, int digitos) {
    char texto[32];
    // The precision pads an integer with zeros: Zeros(42, 6) gives "000042", and a number longer
    // than `digitos` is printed whole.
    std::snprintf(texto, sizeof texto, "%*.*lld", digitos, digitos, static_cast<long long>(valor));
    return texto;
}

// Always two decimals, right in a field of `largura`.
std::string Numero(ValorFixo valor, int largura) { return FormataQuantidade(valor.real(), 2, largura); }

std::string Primeiros(const std::string& texto, int caracteres) { return motor::cortaUtf8(texto, caracteres); }

// Width is counted in UTF-8 characters, not bytes: Coluna("Óleo", 6) gives "Óleo" plus two blanks,
// and a longer text is cut at 6 characters.
std::string Coluna(const std::string& texto, int largura) {
    std::string r = motor::cortaUtf8(texto, largura);
    const auto n = static_cast<int>(motor::caracteresUtf8(r));
    if (n < largura) r.append(static_cast<size_t>(largura - n), ' ');
    return r;
}

int ColunaCentrada(const std::string& texto) {
    // Centres on 80 columns: a 20-character text starts at column 30, and a text of 79 characters
    // or more gives 1.
    return std::max(1, (80 - static_cast<int>(motor::caracteresUtf8(texto))) / 2);
}

std::vector<std::string> LinhasDoMemo(const std::string& texto, int largura) {
    std::vector<std::string> linhas;
    if (texto.empty()) return linhas;
    size_t inicio = 0;
    // Splits the remark at each '\n'; the loop stops after the segment that reaches the end of the
    // text.
    while (inicio <= texto.size()) {
        size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos) fim = texto.size();
        std::string linha = texto.substr(inicio, fim - inicio);
        // A '\r' before the line break is dropped, so CRLF lines wrap the same as LF lines.
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        // Wrapped like the box does: at the last blank that fits, the blank itself dropped.
        while (static_cast<int>(motor::caracteresUtf8(linha)) > largura) {
            const std::string cabe = motor::cortaUtf8(linha, largura);
            // The search looks one byte past the cut, so a blank right after it counts: width 5
            // and "abcde fgh" give "abcde", then "fgh".
            const size_t branco = linha.substr(0, cabe.size() + 1).find_last_of(' ');
            // With no blank, or only a leading one, the line is cut hard: width 5 and "abcdefgh"
            // give "abcde", then "fgh".
            if (branco == std::string::npos || branco == 0) {
                linhas.push_back(cabe);
                linha.erase(0, cabe.size());
            } else {
                linhas.push_back(linha.substr(0, branco));
                linha.erase(0, branco + 1);
            }
        }
        linhas.push_back(linha);
        if (fim == texto.size()) break;
        inicio = fim + 1;
    }
    // A remark ended by a line break has no blank last line on paper.
    while (!linhas.empty() && linhas.back().empty()) linhas.pop_back();
    return linhas;
}

std::string EnderecoFilial(const FilialImpressa& f) {
    // The separators are kept even when a field is empty.
    return f.endereco + ", " + f.numero + " " + f.complemento + " - " + f.bairro;
}

std::string CidadeFilial(const FilialImpressa& f) {
    return f.cep + " - " + f.cidade + " - " + f.estado + " - Fone: " + f.fone;
}

std::string TituloDocumento(const DocumentoImpresso& documento) {
    return std::string(documento.ehOrcamento() ? "ORCAMENTO Nr.: " : "ORDEM DE SERVICO Nr.: ") +
           Zeros(documento.chave.codigo, 6);
}

std::string CgcAssinatura(const std::string& cgc) {
    // 11 characters become 9-2 and 14 become 8/4-2, for example "12345678000199" gives
    // "12345678/0001-99"; any other length is printed as it is.
    if (cgc.size() == 11) return cgc.substr(0, 9) + "-" + cgc.substr(9, 2);
    if (cgc.size() == 14) return cgc.substr(0, 8) + "/" + cgc.substr(8, 4) + "-" + cgc.substr(12, 2);
    return cgc;
}

std::string MecanicoDaLinha(const DocumentoImpresso& documento, const LinhaImpressao& linha) {
    // A part shows its line's Cod_Vend, and a service shows the order's mechanics.
    return linha.tipoItem == documento::kPeca ? std::to_string(linha.codVend) : documento.mecanicos;
}

ValorFixo TotalBruto(const LinhaImpressao& linha) { return linha.quantidade * linha.precoUniBru; }
ValorFixo TotalLiquido(const LinhaImpressao& linha) { return linha.quantidade * linha.precoUniLiq; }

void Totais::soma(const LinhaImpressao& linha) {
    // The discount adds up gross minus net line by line: 2 × 10.00 gross and 2 × 9.00 net add 20,
    // 18 and 2.
    const ValorFixo b = TotalBruto(linha), l = TotalLiquido(linha);
    bruto += b;
    liquido += l;
    desconto += b - l;
}

}  // namespace impressao_documento

namespace {

std::string texto(motor::ConjuntoDados& c, const char* campo) { return c.valor(campo).comoTexto(); }

std::string data(motor::ConjuntoDados& c, const char* campo) { return motor::isoParaTextoBr(texto(c, campo)); }

// An open table read without taking row locks.
struct Leitura {
    motor::Tabela t;
    Leitura(Sessao& sessao, const char* nome) : t(sessao.motor, Sessao::kAlias, nome) {
        t.usaTravas(false);
        t.abre();
    }
};

FilialImpressa leFilial(Sessao& sessao, int filial) {
    FilialImpressa f;
    Leitura l(sessao, "Filial.DB");
    // A missing branch gives an empty FilialImpressa, not an error.
    if (!l.t.buscaChave({filial})) return f;
    f.nome = texto(l.t, "NOME");
    f.endereco = texto(l.t, "FIL_ENDERE");
    f.numero = texto(l.t, "FIL_NUMERO");
    f.complemento = texto(l.t, "FIL_COMPLE");
    f.bairro = texto(l.t, "FIL_BAIRRO");
    f.cep = texto(l.t, "FIL_CEP");
    f.cidade = texto(l.t, "FIL_CIDADE");
    f.estado = texto(l.t, "FIL_ESTADO");
    f.fone = texto(l.t, "FIL_FONE");
    return f;
}

ClienteImpresso leCliente(Sessao& sessao, const Valor& filial, const Valor& codigo) {
    ClienteImpresso c;
    // The code is kept even when the client is not found, so the print still shows it.
    c.codigo = codigo.comoInteiro();
    Leitura l(sessao, "Clifor.DB");
    if (!l.t.buscaChave({filial, codigo})) return c;
    c.nome = texto(l.t, "NOME");
    c.endereco = texto(l.t, "ENDERECO");
    c.numero = texto(l.t, "NUMERO");
    c.complemento = texto(l.t, "COMPLEMENTO");
    c.bairro = texto(l.t, "BAIRRO");
    c.cidade = texto(l.t, "CIDADE");
    c.estado = texto(l.t, "ESTADO");
    c.cep = texto(l.t, "COD_CEPEND");
    c.telefone = texto(l.t, "TELEFONE1");
    c.cgc = texto(l.t, "CGC");
    return c;
}

std::optional<VeiculoImpresso> leVeiculo(Sessao& sessao, const Valor& filial, const std::string& placa) {
    // With no plate, or no vehicle under this branch and plate, there is no vehicle block.
    if (placa.empty()) return std::nullopt;
    Leitura l(sessao, "Veiculos.db");
    if (!l.t.buscaChave({filial, placa})) return std::nullopt;
    VeiculoImpresso v;
    v.placa = placa;
    Leitura modelos(sessao, "ModeVeic.db");
    // The model's description is read from ModeVeic.db by the vehicle's Cod_Modelo.
    v.modelo = ValorProcurado(modelos.t, "Codigo", {l.t.valor("Cod_Modelo")}, "Descricao").comoTexto();
    v.cor = texto(l.t, "Cor");
    v.chassi = texto(l.t, "Chassi");
    v.anoModelo = texto(l.t, "Ano_Modelo");
    v.contrato = texto(l.t, "NumContrato");
    v.anoMesVenc = texto(l.t, "AnoMesVenc");
    return v;
}

// The order's mechanics in the order of its work records. A quote has no work records: the
// records are keyed by the order's number only, and a quote's number may be an order's too.
std::string leMecanicos(Sessao& sessao, const ChaveDocumento& chave) {
    if (chave.tipo != documento::kOrdemServico) return {};
    Leitura l(sessao, documento::kTrabalhos);
    const std::vector<Valor> faixa{chave.filial, static_cast<long long>(chave.codigo), documento::kServico};
    // The same lower and upper bound limits the table to the service records of this branch and
    // order.
    l.t.defineFaixa(faixa, faixa);
    std::vector<int64_t> codigos;
    for (l.t.primeiro(); !l.t.eof(); l.t.proximo()) {
        const int64_t codigo = l.t.valor("CodMecanico").comoInteiro();
        // Repeated codes are kept once, in the order first met: records 7, 3, 7 give "7/3".
        if (std::find(codigos.begin(), codigos.end(), codigo) == codigos.end()) codigos.push_back(codigo);
    }
    std::string r;
    for (int64_t c : codigos) r += (r.empty() ? "" : "/") + std::to_string(c);
    return r;
}

std::vector<LinhaImpressao> leLinhas(Sessao& sessao, const ChaveDocumento& chave) {
    // The document's items, ordered by kind of item and then by number.
    motor::Consulta q(sessao.motor, Sessao::kAlias,
                      "SELECT A.*, B.GEROUOS AS IMPRIMIR"
                      "  FROM ORCAOFII A, ORCAOFIC B"
                      " WHERE A.FILIAL = :Filial"
                      "   AND A.TIPO = :Tipo"
                      "   AND A.NUMORCA = :Codigo"
                      "   AND B.FILIAL = A.FILIAL"
                      "   AND B.TIPO = A.TIPO"
                      "   AND B.CODIGO = A.NUMORCA"
                      " ORDER BY TIPOITEM, ITEM");
    q.defineParametro("Filial", chave.filial);
    q.defineParametro("Tipo", chave.tipo);
    q.defineParametro("Codigo", static_cast<long long>(chave.codigo));
    q.abre();
    std::vector<LinhaImpressao> linhas;
    for (q.primeiro(); !q.eof(); q.proximo()) {
        LinhaImpressao l;
        l.tipoItem = texto(q, "TipoItem");
        l.item = static_cast<int>(q.valor("Item").comoInteiro());
        l.codReduz = q.valor("Cod_Reduz").comoInteiro();
        l.descricao = texto(q, "Descr_Prod");
        l.quantidade = ValorFixo::deValor(q.valor("Quantidade"));
        l.precoUniBru = ValorFixo::deValor(q.valor("PrecoUniBru"));
        l.precoUniLiq = ValorFixo::deValor(q.valor("PrecoUniLiq"));
        l.codVend = q.valor("Cod_Vend").comoInteiro();
        l.imprimir = true;  // every row starts marked, whatever the header's GerouOS
        linhas.push_back(std::move(l));
    }
    return linhas;
}

}  // namespace

DocumentoImpresso LeDocumentoImpresso(Sessao& sessao, const ChaveDocumento& chave) {
    Leitura cab(sessao, documento::kCabecalhos);
    if (!cab.t.buscaChave({chave.filial, chave.tipo, static_cast<long long>(chave.codigo)}))
        throw std::runtime_error("Documento não encontrado: " + chave.tipo + " " + std::to_string(chave.codigo));
    DocumentoImpresso d;
    d.chave = chave;
    d.dataEntrada = data(cab.t, "DataEntrada");
    d.dataPrevSai = data(cab.t, "DataPrevSai");
    // Only the first five characters of the time are kept.
    d.horaPrevSai = texto(cab.t, "HoraPrevSai").substr(0, 5);
    d.kmEntrada = texto(cab.t, "KmEntrada");
    d.placa = texto(cab.t, "Placa");
    d.vctCodigo = static_cast<int>(cab.t.valor("Vct_Codigo").comoInteiro());
    d.observacoes = texto(cab.t, "Observacoes");
    d.servSolic = texto(cab.t, "ServSolic");
    d.servExec = texto(cab.t, "ServExec");
    d.filial = leFilial(sessao, chave.filial);
    d.cliente = leCliente(sessao, cab.t.valor("Filial"), cab.t.valor("Cod_Clifor"));
    // The client and the vehicle are read under the header's branch, but the payment terms below
    // under the session's FilialAtual.
    d.veiculo = leVeiculo(sessao, cab.t.valor("Filial"), d.placa);
    // Terms are read only for a code above zero; otherwise condicaoPagamento stays as
    // default-built.
    if (d.vctCodigo > 0) {
        Leitura prazos(sessao, "Vencto.DB");
        if (prazos.t.buscaChave({sessao.FilialAtual, d.vctCodigo})) d.condicaoPagamento = texto(prazos.t, "Descricao");
    }
    d.mecanicos = leMecanicos(sessao, chave);
    d.linhas = leLinhas(sessao, chave);
    return d;
}

std::vector<std::string> LinhasOficina160(const Sessao& sessao, const FilialImpressa& filial) {
    const std::string ini = ArquivoConfigInstalacao(sessao);
    std::vector<std::string> linhas;
    for (const char* chave : {"Linha1", "Linha2", "Linha3"}) linhas.push_back(LeIni(ini, "Oficina160", chave));
    // The installation file's lines are used unless all three are empty. With even one line filled
    // the empty ones stay empty; with none filled, the branch's name, address and city lines take
    // their place.
    if (std::all_of(linhas.begin(), linhas.end(), [](const std::string& l) { return l.empty(); }))
        linhas = {filial.nome, impressao_documento::EnderecoFilial(filial), impressao_documento::CidadeFilial(filial)};
    return linhas;
}

void RemoveNaoImpressas(std::vector<LinhaImpressao>& linhas) {
    std::erase_if(linhas, [](const LinhaImpressao& l) { return !l.imprimir; });
}

void ImprimeDocumento(ImpressaoTexto& impressao, const DocumentoImpresso& documento,
                      const OpcoesImpressaoDocumento& opcoes) {
    // Works on a copy, so the caller's document keeps its unmarked lines.
    DocumentoImpresso marcadas = documento;
    RemoveNaoImpressas(marcadas.linhas);
    impressao.LinhasDaPagina = impressao.LinhasPorPagina;
    // Model 160 prints 136 columns and every other model 80.
    impressao.LarguraLinha = opcoes.modeloFatNf == 160 ? 136 : 80;
    impressao.LinhaAtual = 0;
    impressao.PaginaAtual = 0;
    impressao.AbreImpressao();
    if (opcoes.modeloFatNf == 160) {
        // Model 160 has separate layouts for a quote and an order; 363 has one layout, and any
        // other model uses the common one.
        if (marcadas.ehOrcamento()) ImprimeOrcamento160(impressao, marcadas, opcoes);
        else ImprimeOrdem160(impressao, marcadas, opcoes);
    } else if (opcoes.modeloFatNf == 363) {
        ImprimeLayout363(impressao, marcadas, opcoes);
    } else {
        ImprimeLayoutComum(impressao, marcadas, opcoes);
    }
    // Prints the page the layout left open before the print is closed.
    impressao.ImprimePagina();
    impressao.FechaImpressao();
}
