#pragma once
// The quote and service-order printouts: what a document prints (read once from the tables),
// the print rows with their in-memory "Imprimir" flags, and the fixed-pitch layouts chosen by
// the branch's variant code, written through the text print engine.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "printing/impressao_texto.h"
#include "quotes/documento.h"
#include "session/sessao.h"
#include "session/valor_fixo.h"

// One item of the document as it is printed. `imprimir` lives only here: it is never written to
// the tables.
struct LinhaImpressao {
    std::string tipoItem;  // documento::kPeca or documento::kServico
    int item = 0;
    int64_t codReduz = 0;
    std::string descricao;  // Descr_Prod
    ValorFixo quantidade;
    ValorFixo precoUniBru;
    ValorFixo precoUniLiq;
    int64_t codVend = 0;
    bool imprimir = true;
};

struct FilialImpressa {
    std::string nome, endereco, numero, complemento, bairro, cep, cidade, estado, fone;
};

struct ClienteImpresso {
    int64_t codigo = 0;
    std::string nome, endereco, numero, complemento, bairro, cidade, estado, cep, telefone, cgc;
};

struct VeiculoImpresso {
    std::string placa, modelo, cor, chassi, anoModelo, contrato;
    std::string anoMesVenc;  // "YYYYMM" as stored
};

// Everything a printout shows of one document.
struct DocumentoImpresso {
    ChaveDocumento chave;
    std::string dataEntrada;  // dd/mm/yyyy
    std::string dataPrevSai;  // dd/mm/yyyy
    std::string horaPrevSai;  // hh:mm
    std::string kmEntrada;
    std::string placa;
    int vctCodigo = 0;
    std::string condicaoPagamento;  // the payment terms' Descricao
    std::string observacoes, servSolic, servExec;
    FilialImpressa filial;
    ClienteImpresso cliente;
    // The document's own vehicle, found by its plate; empty without a plate, or for a plate that
    // is not registered in the branch.
    std::optional<VeiculoImpresso> veiculo;
    // The mechanics of the order's work records, each code once, joined by "/".
    std::string mecanicos;
    std::vector<LinhaImpressao> linhas;  // by TipoItem, then Item

    bool ehOrcamento() const { return chave.tipo == documento::kOrcamento; }
};

// The choices of the page "Impressão" and of the installation.
struct OpcoesImpressaoDocumento {
    int modeloFatNf = 0;
    std::string validade = "1 DIA";  // "Validade do Orçamento" (variant 363)
    bool servSolic = true;           // "Serv.Solic.Sintomas" (variant 363)
    bool servExec = true;            // "Serv.Executados" (variant 363)
    // The workshop's name, address and telephone that head the services section of a 160 order.
    std::vector<std::string> linhasOficina160;
};

// Reads the document of the list row: header, branch, client, vehicle, payment terms, the
// order's mechanics and the print rows, each row marked to print. std::runtime_error when the
// header is missing.
DocumentoImpresso LeDocumentoImpresso(Sessao& sessao, const ChaveDocumento& chave);

// The three lines that head a 160 order's services section: [Oficina160] Linha1..Linha3 of
// ConfigTarsel.ini in the installation folder, or, when none is set, the branch's name,
// address and city line as the other headers print them.
std::vector<std::string> LinhasOficina160(const Sessao& sessao, const FilialImpressa& filial);

// Drops the rows not marked to print.
void RemoveNaoImpressas(std::vector<LinhaImpressao>& linhas);

// Prints the rows marked to print with the layout of opcoes.modeloFatNf: the lines per page
// taken from the print-type dialog's choice, the width of the layout, the output opened, the
// layout written, the last page printed and the output closed and handed over. The print-type
// dialog and the confirmation come first and are the caller's.
void ImprimeDocumento(ImpressaoTexto& impressao, const DocumentoImpresso& documento,
                      const OpcoesImpressaoDocumento& opcoes);
