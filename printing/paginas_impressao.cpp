#include "printing/paginas_impressao.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "session/textos.h"

namespace {

constexpr unsigned char kLf = 0x0A, kFf = 0x0C, kTab = 0x09, kEsc = 0x1B, kDel = 0x7F;
constexpr unsigned char kSo = 0x0E;   // double width up to the end of the line
constexpr unsigned char kDc4 = 0x14;  // cancels kSo
constexpr int kColunasTabulacao = 8;

// Bytes of parameters after the ESC commands that change nothing on the screen (line spacing,
// page length, margins, fonts, pitch); every other one not read below takes none.
size_t parametrosEsc(unsigned char comando) {
    switch (comando) {
    case '3': case 'A': case 'J': case 'N': case 'Q': case 'R': case 'S': case 'U': case 'a': case 'l': case 'p':
    case 'q': case 'r': case 's': case 't': case 'w': case 'x': case 'k': case 'I': case 'j': case '+': case '/':
    case 0x19:
        return 1;
    case 'f': case 'e': case '$': case '\\': case 'c':
        return 2;
    case 'X':
        return 3;
    default:
        return 0;
    }
}

// ESC W and ESC - take 1 or "1" for on, 0 or "0" for off.
bool ligado(unsigned char n) { return n == 1 || n == '1'; }

class Leitor {
public:
    explicit Leitor(int linhasPorPagina) : linhasPorPagina_(linhasPorPagina) {}

    std::vector<PaginaImpressa> le(std::string_view b) {
        for (size_t i = 0; i < b.size(); ++i) {
            const auto c = static_cast<unsigned char>(b[i]);
            if (c == kLf) fimDeLinha();
            else if (c == kFf) fimDePagina();
            else if (c == kTab) tabula();
            else if (c == kSo) larguraDaLinha_ = true;
            else if (c == kDc4) larguraDaLinha_ = false;
            else if (c == kEsc) i = esc(b, i);
            else if (c >= ' ' && c != kDel) caractere(static_cast<char>(c));
            // Anything else (the CR of the line ends, the pitch codes, a bell) shows nothing.
        }
        fechaTrecho();
        if (!linha_.empty()) pagina_.push_back(std::move(linha_));
        if (!pagina_.empty()) paginas_.push_back(std::move(pagina_));
        return std::move(paginas_);
    }

private:
    EstiloImpresso estilo() const {
        return {enfatizado_ || passadaDupla_, larguraDupla_ || larguraDaLinha_, sublinhado_, italico_};
    }

    void caractere(char c) {
        const EstiloImpresso e = estilo();
        if (!bytes_.empty() && e != estiloBytes_) fechaTrecho();
        estiloBytes_ = e;
        bytes_ += c;
        coluna_ += e.expandido ? 2 : 1;
        paginaCheia_ = false;
    }

    void tabula() {
        do caractere(' ');
        while (coluna_ % kColunasTabulacao != 0);
    }

    void fechaTrecho() {
        if (bytes_.empty()) return;
        linha_.push_back({Windows1252ParaUtf8(bytes_), estiloBytes_});
        bytes_.clear();
    }

    void fimDeLinha() {
        fechaTrecho();
        pagina_.push_back(std::move(linha_));
        linha_.clear();
        coluna_ = 0;
        larguraDaLinha_ = false;
        paginaCheia_ = false;
        if (linhasPorPagina_ > 0 && static_cast<int>(pagina_.size()) >= linhasPorPagina_) {
            fechaPagina();
            paginaCheia_ = true;
        }
    }

    void fimDePagina() {
        fechaTrecho();
        if (!linha_.empty()) fimDeLinha();
        // A page that ended by its count and is then fed out by the printer is still one page.
        if (paginaCheia_ && pagina_.empty()) {
            paginaCheia_ = false;
            return;
        }
        fechaPagina();
    }

    void fechaPagina() {
        paginas_.push_back(std::move(pagina_));
        pagina_.clear();
        paginaCheia_ = false;
    }

    // Reads the ESC sequence at b[i]; the index of its last byte.
    size_t esc(std::string_view b, size_t i) {
        const auto byte = [&](size_t k) -> unsigned char {
            return i + k < b.size() ? static_cast<unsigned char>(b[i + k]) : 0;
        };
        const unsigned char comando = byte(1);
        size_t tamanho = 2;  // ESC and the command
        switch (comando) {
        case 'E': enfatizado_ = true; break;
        case 'F': enfatizado_ = false; break;
        case 'G': passadaDupla_ = true; break;
        case 'H': passadaDupla_ = false; break;
        case '4': italico_ = true; break;
        case '5': italico_ = false; break;
        case '-':
            sublinhado_ = ligado(byte(2));
            tamanho = 3;
            break;
        case 'W':
            larguraDupla_ = ligado(byte(2));
            tamanho = 3;
            break;
        case '!': {
            const unsigned char modo = byte(2);
            enfatizado_ = modo & 0x08;
            passadaDupla_ = modo & 0x10;
            larguraDupla_ = modo & 0x20;
            italico_ = modo & 0x40;
            sublinhado_ = modo & 0x80;
            tamanho = 3;
            break;
        }
        case '@':
            enfatizado_ = passadaDupla_ = larguraDupla_ = sublinhado_ = italico_ = false;
            break;
        case 'C': tamanho = byte(2) == 0 ? 4 : 3; break;  // page length in lines, or NUL and inches
        case 'B':
        case 'D':  // tab stops, up to a NUL
            while (i + tamanho < b.size() && byte(tamanho) != 0) ++tamanho;
            ++tamanho;
            break;
        case 'K': case 'L': case 'Y': case 'Z':  // bit images: two bytes of columns, one byte each
            tamanho = 4 + byte(2) + 256u * byte(3);
            break;
        case '*': {  // bit image of a density: 1, 3 or 6 bytes a column
            const unsigned char densidade = byte(2);
            const size_t porColuna = densidade < 32 ? 1 : densidade < 64 ? 3 : 6;
            tamanho = 5 + porColuna * (byte(3) + 256u * byte(4));
            break;
        }
        case '(':  // extended commands: ESC ( c, two bytes of length, the data
            tamanho = 5 + byte(3) + 256u * byte(4);
            break;
        default: tamanho = 2 + parametrosEsc(comando); break;
        }
        return std::min(i + tamanho - 1, b.size() - 1);
    }

    int linhasPorPagina_;
    std::vector<PaginaImpressa> paginas_;
    PaginaImpressa pagina_;
    LinhaImpressa linha_;
    std::string bytes_;  // the run being read, still in Windows-1252
    EstiloImpresso estiloBytes_;
    int coluna_ = 0;
    bool paginaCheia_ = false;
    // The printer's modes.
    bool enfatizado_ = false, passadaDupla_ = false, larguraDupla_ = false, larguraDaLinha_ = false;
    bool sublinhado_ = false, italico_ = false;
};

}  // namespace

std::vector<PaginaImpressa> PaginasDaImpressao(std::string_view bytes, int linhasPorPagina) {
    return Leitor(linhasPorPagina).le(bytes);
}

std::optional<std::vector<PaginaImpressa>> LePaginasDaImpressao(const std::string& arquivo, int linhasPorPagina) {
    std::error_code erro;
    if (!std::filesystem::is_regular_file(arquivo, erro)) return std::nullopt;
    std::ifstream f(arquivo, std::ios::binary);
    if (!f) return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    if (f.bad()) return std::nullopt;
    return PaginasDaImpressao(bytes, linhasPorPagina);
}

std::string TextoDaLinha(const LinhaImpressa& linha) {
    std::string texto;
    for (const auto& trecho : linha) texto += trecho.texto;
    return texto;
}
