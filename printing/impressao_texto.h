#pragma once
// Text-mode printing: one print at a time, laid out on a page of cells and sent page by page to
// a print file, a raw printer, or drawn with a fixed-pitch font on a graphic printer.
//
// One object holds the whole print state for the run (whoever prints keeps it and passes it
// on): the choices of the print-type dialog, which stay from one print to the next, and the
// page, line and page counters of the print in progress, which each report resets itself.
//
// A text report: set CodigoCompressao and TipoImpressao to its defaults, EscolheTipoImpressao,
// ask "Confirma Emissao"; then PaginaAtual = 0, LinhasDaPagina = LinhasPorPagina, LarguraLinha,
// LinhaAtual past the page end (99); AbreImpressao, LimpaPagina; per row advance LinhaAtual,
// CabecalhoPagina when it passes the report's limit, EscreveTexto; ImprimePagina, FechaImpressao.

#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "printing/arquivos_impressao.h"
#include "printing/buffer_pagina.h"
#include "printing/plataforma_impressao.h"
#include "session/sessao.h"

inline constexpr const char* kCompactada = "\017";
inline constexpr const char* kPassoNormal = "\022";
// Followed by the print file's path.
inline constexpr const char* kImpressaoNaoMostrada =
    "Não foi possível mostrar a impressão na tela.\r\nO arquivo da impressão está em:\r\n";

// A printout that lays out its own pages asked for graphic printing.
inline constexpr const char* kImpressaoSoTexto =
    "Esta impressão sai somente em modo texto: escolha \"Texto\" em \"Tipo de Impressão\".";

// Writing to a print output that could not be opened, or that failed.
class ErroImpressao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ImpressaoTexto {
public:
    ImpressaoTexto(Sessao& sessao, PlataformaImpressao& plataforma);
    ~ImpressaoTexto();
    ImpressaoTexto(const ImpressaoTexto&) = delete;
    ImpressaoTexto& operator=(const ImpressaoTexto&) = delete;

    // ---- chosen in the print-type dialog, kept for the run ----
    std::string CodigoCompressao = kCompactada;  // kCompactada or kPassoNormal
    std::string TipoImpressao = "T";             // "T" text, "G" graphic
    std::string Orientacao = "R";                // "R" portrait, "P" landscape
    int LinhasPorPagina = 66;
    std::string DispositivoImpressao;  // the device text chosen
    // The target behind the device; AbreImpressao replaces it by the print file's path.
    std::string ArquivoImpressao;
    // "I" printer, "V" view on screen, "T" file on the remote-desktop client; "BROWSER" and
    // "EXCEL" write a file of that name in the local print folder.
    std::string DestinoImpressao = "V";
    // The device list position chosen last; nullopt until the dialog was first shown.
    std::optional<int> PosicaoDispositivo;

    // ---- the print in progress ----
    BufferPagina buffer;
    int LinhaAtual = 99;  // 1-based; reports read and advance it
    int PaginaAtual = 0;
    int LarguraLinha = 100;  // columns sent per line
    int LinhasDaPagina = 66;
    std::string DirImpressaoCliente;  // the client drive read from ImpTmp.txt
    std::string DirImpressaoRemota;   // the client folder of the "DirImpTmp" parameter

    // The clock of page headers and print-file names.
    std::function<DataHora()> relogio = AgoraLocal;

    // Opens the output of a new print (text mode only). An output that cannot be opened is not
    // an error yet: the first page written raises it.
    void AbreImpressao();
    // Every cell of the page back to a blank.
    void LimpaPagina();
    // Places a UTF-8 text on the page at (linha, coluna), converted to the print file's code
    // page. A text starting with a control character is a printer sequence and takes one cell.
    void EscreveTexto(int linha, int coluna, std::string_view texto);
    // Prints the page so far and starts the next one with the standard header; LinhaAtual ends
    // on the header's rule.
    void CabecalhoPagina(std::string_view titulo, std::string_view subtitulo);
    // Sends the page (nothing before the first header) and advances PaginaAtual. ErroImpressao
    // when the output fails.
    void ImprimePagina();
    // Writes one UTF-8 line straight to the output, after what was sent so far, ended by CR LF:
    // for printouts that lay out their own pages instead of using the page buffer (text mode
    // only: in graphic mode ErroImpressao with kImpressaoSoTexto). ErroImpressao when the output
    // fails.
    void EscreveLinha(std::string_view texto);
    // Closes the output and hands it to the user (text mode only): "VISUALIZAR" shows it on the
    // screen, or says where the file is when it cannot.
    void FechaImpressao();

    Sessao& sessao() { return sessao_; }
    PlataformaImpressao& plataforma() { return plataforma_; }

private:
    bool modoTexto() const { return TipoImpressao != "G"; }
    bool emArquivoDoUsuario() const { return DestinoImpressao == "V" || DestinoImpressao == "T"; }
    std::string pastaArquivoUsuario();
    void abreSaida(const std::string& caminho);
    void fechaSaida();
    void imprimePaginaTexto();
    void imprimePaginaGrafica();
    void entregaAFila();

    Sessao& sessao_;
    PlataformaImpressao& plataforma_;
    std::FILE* saida_ = nullptr;
    std::string caminhoSaida_;
    int erroSaida_ = 0;  // errno of the failed open
    // Set while the output is a spool file for a print queue: the queue (empty: the default one).
    std::optional<std::string> fila_;
    bool avisoAberto_ = false;
    std::string pagina_;  // reused for every page
};

// The text without any occurrence of the character (one UTF-8 character).
std::string RemoveCaractere(std::string_view texto, std::string_view caractere);
