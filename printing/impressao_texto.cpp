/*
 * Runs one text print. AbreImpressao picks and opens the output, the report fills the BufferPagina
 * through EscreveTexto and CabecalhoPagina, ImprimePagina renders each finished page to the open
 * file or, in graphic mode, to the platform, and FechaImpressao closes the output and delivers it.
 * The output path, open error and pending queue are shared between these calls: a failed open is
 * only stored in erroSaida_ and raised as ErroImpressao on the first write. A queue set in fila_
 * gets the spool file through lp at close. Text comes in as UTF-8 and goes to the file as
 * Windows-1252.
 */
#include "printing/impressao_texto.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "printing/configuracao_impressao.h"
#include "session/textos.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kEspacamento = "\x1B" "2";  // line spacing of 1/6 inch: 66 lines make 11 inches
constexpr const char* kFimDeLinha = "\r\n";

bool soBrancos(std::string_view texto) {
    // Used to write a line of only blanks as a single blank.
    return texto.find_first_not_of(' ') == std::string_view::npos;
}

bool ehAscii(std::string_view texto) {
    // ASCII text is the same in UTF-8 and Windows-1252, so conversion is skipped.
    for (char c : texto)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The first line of a small text file, without its line end; nullopt when it cannot be read.
std::optional<std::string> primeiraLinha(const std::string& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    if (!f) return std::nullopt;
    std::string linha;
    std::getline(f, linha);
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    return EhUtf8Valido(linha) ? linha : Windows1252ParaUtf8(linha);
}

std::string semPrimeiro(std::string texto, char c) {
    // Only the first ":" goes: "D:" gives "D", "D:\Imp" gives "D\Imp".
    if (const auto p = texto.find(c); p != std::string::npos) texto.erase(p, 1);
    return texto;
}

}  // namespace

ImpressaoTexto::ImpressaoTexto(Sessao& sessao, PlataformaImpressao& plataforma)
    : sessao_(sessao), plataforma_(plataforma) {}

ImpressaoTexto::~ImpressaoTexto() {
    // Closes the output even when a report stops by an exception before FechaImpressao.
    fechaSaida();
    if (avisoAberto_) plataforma_.fechaAviso();
}

std::string ImpressaoTexto::pastaArquivoUsuario() {
    if (!sessao_.TerminalRemoto) return PastaImpressaoLocal(sessao_);
    // The client may name its own drive for print files; otherwise the company's parameter does.
    DirImpressaoCliente.clear();
    // ImpTmp.txt is looked up on the client's drive C, its name matched without regard to case.
    if (const auto linha = primeiraLinha(ArquivoSemCaixa(PastaNoCliente(sessao_, "C"), "ImpTmp.txt")))
        DirImpressaoCliente = semPrimeiro(*linha, ':');
    if (!DirImpressaoCliente.empty()) return PastaNoCliente(sessao_, DirImpressaoCliente);
    DirImpressaoRemota = DirImpressaoRemotaParametro(sessao_);
    const std::string pasta = PastaNoCliente(sessao_, DirImpressaoRemota);
    // Only a folder other than the default "C" is created.
    if (DirImpressaoRemota != "C") {
        std::error_code erro;
        fs::create_directories(pasta, erro);
    }
    return pasta;
}

void ImpressaoTexto::AbreImpressao() {
    // Graphic mode opens no file: its pages go to the platform.
    if (!modoTexto()) return;
    // A report that stopped halfway left its output open.
    fechaSaida();
    // Clears a queue left by an earlier print so its spool is not sent at this print's close.
    fila_.reset();
    std::string caminho;
    if (emArquivoDoUsuario()) {
        // The name comes from the clock; ApagaImpressoesAntigas keeps files sharing its first
        // eight characters, that is, today's.
        const std::string nome = NomeArquivoImpressao(relogio());
        const std::string pasta = pastaArquivoUsuario();
        std::error_code erro;
        if (!sessao_.TerminalRemoto) fs::create_directories(pasta, erro);
        ApagaImpressoesAntigas(pasta, nome);
        // The path replaces the target, and FechaImpressao shows this file for "V".
        ArquivoImpressao = pasta + nome;
        caminho = ArquivoImpressao;
        if (sessao_.TerminalRemoto) {
            plataforma_.mostraAviso(ArquivoImpressao);
            avisoAberto_ = true;
        }
    } else if (DestinoImpressao == "I") {
        // An empty target means "LPT1".
        const std::string nome = ArquivoImpressao.empty() ? "LPT1" : ArquivoImpressao;
        const std::string dispositivo = SaidaDaImpressora(sessao_, nome);
        // A path starting with "/" is a raw device written directly.
        if (!dispositivo.empty() && dispositivo.front() == '/') {
            caminho = dispositivo;
        } else {
            // A print queue takes the whole print at the end, from a spool file.
            const std::string pasta = PastaImpressaoLocal(sessao_);
            std::error_code erro;
            fs::create_directories(pasta, erro);
            caminho = pasta + NomeArquivoImpressao(relogio());
            fila_ = dispositivo;
        }
    } else {
        const std::string pasta = PastaImpressaoLocal(sessao_);
        std::error_code erro;
        fs::create_directories(pasta, erro);
        // "BROWSER" and "EXCEL" write a file named after the destination unless a target is set.
        caminho = pasta + (ArquivoImpressao.empty() ? DestinoImpressao : ArquivoImpressao);
    }
    abreSaida(caminho);
}

void ImpressaoTexto::abreSaida(const std::string& caminho) {
    caminhoSaida_ = caminho;
    saida_ = std::fopen(caminho.c_str(), "wb");
    // errno is saved now because the error is only raised at the first write.
    erroSaida_ = saida_ ? 0 : errno;
}

void ImpressaoTexto::fechaSaida() {
    if (saida_) std::fclose(saida_);
    saida_ = nullptr;
}

void ImpressaoTexto::LimpaPagina() { buffer.limpa(); }

void ImpressaoTexto::EscreveTexto(int linha, int coluna, std::string_view texto) {
    if (texto.empty()) return;
    std::string convertido;
    if (!ehAscii(texto)) {
        convertido = Utf8ParaWindows1252(texto);
        texto = convertido;
    }
    // A text starting with a control byte is kept whole in one cell that takes no print column.
    if (static_cast<unsigned char>(texto.front()) < ' ') buffer.escreveCelula(linha, coluna, texto);
    else buffer.escreve(linha, coluna, texto);
}

void ImpressaoTexto::CabecalhoPagina(std::string_view titulo, std::string_view subtitulo) {
    // The first call prints nothing, since PaginaAtual is still 0, and makes it 1.
    ImprimePagina();
    LimpaPagina();
    const DataHora agora = relogio();
    // With LarguraLinha 100 the right block starts at column 85, and "DATA.:dd/mm/yyyy" (16
    // characters) ends on column 100.
    const int direita = LarguraLinha - 15;
    char pagina[32];
    // Ten digits, zero-padded: page 7 prints "0000000007".
    std::snprintf(pagina, sizeof pagina, "%10.10d", PaginaAtual);
    EscreveTexto(1, 1, sessao_.TituloSistema + ":" + sessao_.NomeFilial);
    EscreveTexto(1, direita, "DATA.:" + DataTexto(agora));
    EscreveTexto(2, 1, "SISTEMA: TARSEL INFORMATICA LTDA");
    EscreveTexto(2, direita, "HORA.:  " + HoraTexto(agora));
    EscreveTexto(3, 1, titulo);
    EscreveTexto(3, direita, std::string("PAG..:") + pagina);
    LinhaAtual = 4;
    if (!subtitulo.empty()) EscreveTexto(LinhaAtual++, 1, subtitulo);
    if (LarguraLinha > 0) EscreveTexto(LinhaAtual, 1, std::string(static_cast<size_t>(LarguraLinha), '-'));
}

void ImpressaoTexto::ImprimePagina() {
    // PaginaAtual 0 means no header has started a page yet, so there is nothing to send.
    if (PaginaAtual > 0) {
        if (modoTexto()) imprimePaginaTexto();
        else imprimePaginaGrafica();
    }
    ++PaginaAtual;
}

void ImpressaoTexto::imprimePaginaTexto() {
    if (!saida_) {
        // EBADF covers the case where no open was attempted.
        throw ErroImpressao("Erro de entrada/saída em " + caminhoSaida_ + ": " +
                            std::strerror(erroSaida_ ? erroSaida_ : EBADF));
    }
    // Progress shows only for a file on the remote-desktop client while the notice is open.
    const bool mostraLinhas = sessao_.TerminalRemoto && emArquivoDoUsuario() && avisoAberto_;
    pagina_.clear();
    // Every page restates the pitch and line spacing before its lines.
    pagina_ += CodigoCompressao;
    pagina_ += kEspacamento;
    // All LinhasDaPagina lines are written, blank ones too, so every page has the same length.
    for (int linha = 1; linha <= LinhasDaPagina; ++linha) {
        const size_t inicio = pagina_.size();
        buffer.acrescentaLinha(linha, LarguraLinha, pagina_);
        if (soBrancos(std::string_view(pagina_).substr(inicio))) {
            pagina_.resize(inicio);
            pagina_ += ' ';
        }
        pagina_ += kFimDeLinha;
        if (mostraLinhas)
            plataforma_.mostraAviso("Pagina: " + std::to_string(PaginaAtual) + "   Linha: " + std::to_string(linha));
    }
    // Flushing each page makes a write failure show at that page rather than at close.
    if (std::fwrite(pagina_.data(), 1, pagina_.size(), saida_) != pagina_.size() || std::fflush(saida_) != 0)
        throw ErroImpressao("Erro de entrada/saída em " + caminhoSaida_ + ": " + std::strerror(errno));
}

void ImpressaoTexto::EscreveLinha(std::string_view texto) {
    if (!modoTexto()) throw ErroImpressao(kImpressaoSoTexto);
    std::string linha = ehAscii(texto) ? std::string(texto) : Utf8ParaWindows1252(texto);
    linha += kFimDeLinha;
    if (!saida_) {
        throw ErroImpressao("Erro de entrada/saída em " + caminhoSaida_ + ": " +
                            std::strerror(erroSaida_ ? erroSaida_ : EBADF));
    }
    // Unlike pages, lines are not flushed here.
    if (std::fwrite(linha.data(), 1, linha.size(), saida_) != linha.size())
        throw ErroImpressao("Erro de entrada/saída em " + caminhoSaida_ + ": " + std::strerror(errno));
}

void ImpressaoTexto::imprimePaginaGrafica() {
    PaginaGrafica pagina;
    pagina.titulo = sessao_.TituloSistema;
    // Anything other than "R" prints landscape.
    pagina.paisagem = Orientacao != "R";
    pagina.compactada = CodigoCompressao == kCompactada;
    const int colunas = std::min(LarguraLinha, BufferPagina::kColunas);
    // A negative line count gives no lines.
    pagina.linhas.resize(static_cast<size_t>(std::max(LinhasDaPagina, 0)));
    for (int linha = 1; linha <= LinhasDaPagina; ++linha) {
        auto& celulas = pagina.linhas[static_cast<size_t>(linha - 1)];
        celulas.reserve(static_cast<size_t>(std::max(colunas, 0)));
        for (int coluna = 1; coluna <= colunas; ++coluna) {
            const std::string_view c = buffer.celula(linha, coluna);
            // Cells go back to UTF-8 for drawing.
            celulas.push_back(ehAscii(c) ? std::string(c) : Windows1252ParaUtf8(std::string(c)));
        }
    }
    plataforma_.imprimePaginaGrafica(pagina);
}

void ImpressaoTexto::FechaImpressao() {
    if (!modoTexto()) return;
    plataforma_.processaEventos();
    fechaSaida();
    // The spool is handed over only after the file is closed, so lp reads it whole.
    if (fila_) entregaAFila();
    // Viewing requires at least one page to have been started.
    if (DestinoImpressao == "V" && PaginaAtual > 0 && !plataforma_.visualizaImpressao(ArquivoImpressao, LinhasDaPagina))
        sessao_.interacao.avisa(std::string(kImpressaoNaoMostrada) + ArquivoImpressao);
    if (DestinoImpressao == "T") {
        sessao_.interacao.informa(
            "O relatorio já pode ser impresso...\r\n \r\no arquivo foi gerado na pasta\r\n \r\nC:\\\r\n \r\n"
            "Minimize o Remote Desktop, e dê um duplo clique no\r\n \r\nícone ImpTmp do seu desktop.");
    }
    if (avisoAberto_) {
        plataforma_.fechaAviso();
        avisoAberto_ = false;
    }
}

void ImpressaoTexto::entregaAFila() {
    const std::string fila = *fila_;
    // Reset before delivery so a second close does not send it again.
    fila_.reset();
    std::error_code erro;
    const auto tamanho = fs::file_size(caminhoSaida_, erro);
    // An empty or unreadable spool is not sent, but is still removed below.
    if (!erro && tamanho > 0) {
        std::vector<std::string> argumentos{"-o", "raw"};
        // Without -d, lp uses its default destination.
        if (!fila.empty()) argumentos.insert(argumentos.end(), {"-d", fila});
        argumentos.push_back(caminhoSaida_);
        if (plataforma_.executa("lp", argumentos) != 0) {
            sessao_.interacao.erro("Não foi possível enviar a impressão para a fila " +
                                   (fila.empty() ? std::string("padrão") : fila) + ".");
            return;  // the spool file stays, so the print is not lost
        }
    }
    fs::remove(caminhoSaida_, erro);
}

std::string RemoveCaractere(std::string_view texto, std::string_view caractere) {
    std::string saida(texto);
    if (caractere.empty()) return saida;
    // The search resumes where the erased text was, so adjacent copies all go: "a::b" without ":"
    // gives "ab".
    for (auto p = saida.find(caractere); p != std::string::npos; p = saida.find(caractere, p))
        saida.erase(p, caractere.size());
    return saida;
}
