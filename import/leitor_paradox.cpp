/*
 * Reads a Paradox table row by row and turns each field into a motor::Valor. The constructor opens
 * the file with pxlib only to check the header and list the fields. It then keeps its own FILE
 * handle to walk the chain of data blocks. leBloco loads one block at a time into Estado::bloco,
 * and proxima hands out that block's records in order. valorDoCampo decodes each field, calling
 * blob for values kept in the .MB file and texto for the iconv conversion to UTF-8. Warnings about
 * one row collect in avisosDaLinha_, which is cleared at every row; warnings about the whole file
 * go to avisos_.
 */
#include "import/leitor_paradox.h"

#include <iconv.h>
#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

extern "C" {
#include <paradox.h>
}

namespace fs = std::filesystem;

namespace importacao {

namespace {

// Paradox counts days from 1 January of year 1; pxlib's calendar counts them as serial day numbers.
constexpr long kDiaZeroParadox = 1721425;
// Splits a timestamp's milliseconds into whole days and the time of day.
constexpr int64_t kMsPorDia = 86400000;
// Each data block starts with these bytes: the next block's number at offset 0 and the used-byte
// count at offset 4. Records follow them.
constexpr int kTamanhoCabecalhoBloco = 6;

// Little-endian 16-bit read: bytes 0x34 0x12 give 0x1234.
uint16_t curtoLe(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t longoLe(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Any pxlib type code not listed becomes Desconhecido, which valorDoCampo leaves blank with a row
// warning.
TipoParadox tipoDe(char t) {
    switch (t) {
    case pxfAlpha: return TipoParadox::Alpha;
    case pxfDate: return TipoParadox::Date;
    case pxfShort: return TipoParadox::Short;
    case pxfLong: return TipoParadox::Long;
    case pxfCurrency: return TipoParadox::Currency;
    case pxfNumber: return TipoParadox::Number;
    case pxfLogical: return TipoParadox::Logical;
    case pxfMemoBLOb: return TipoParadox::Memo;
    case pxfFmtMemoBLOb: return TipoParadox::FmtMemo;
    case pxfBLOb: return TipoParadox::Blob;
    case pxfGraphic: return TipoParadox::Graphic;
    case pxfOLE: return TipoParadox::Ole;
    case pxfTime: return TipoParadox::Time;
    case pxfTimestamp: return TipoParadox::Timestamp;
    case pxfAutoInc: return TipoParadox::AutoInc;
    case pxfBCD: return TipoParadox::Bcd;
    case pxfBytes: return TipoParadox::Bytes;
    default: return TipoParadox::Desconhecido;
    }
}

// Types whose record bytes hold only a leader and a pointer into the .MB file. The constructor
// looks for that file only when a field has one of these types.
bool guardadoNoMb(TipoParadox t) {
    return t == TipoParadox::Memo || t == TipoParadox::FmtMemo || t == TipoParadox::Blob ||
           t == TipoParadox::Graphic || t == TipoParadox::Ole;
}

// Only these .MB types are converted as text; the others stay binary.
bool ehTexto(TipoParadox t) { return t == TipoParadox::Memo || t == TipoParadox::FmtMemo; }

// Pads a single digit, so 7 gives "07"; wider numbers keep all their digits.
std::string doisDigitos(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Shifts to pxlib's serial day, converts to a calendar date and pads the year to four digits, so
// year 800 gives "0800-...".
std::string dataIso(long dias) {
    int ano = 0, mes = 0, dia = 0;
    PX_SdnToGregorian(dias + kDiaZeroParadox, &ano, &mes, &dia);
    std::string a = std::to_string(ano);
    return std::string(a.size() < 4 ? 4 - a.size() : 0, '0') + a + "-" + doisDigitos(mes) + "-" + doisDigitos(dia);
}

// Truncates to whole seconds: 45296789 ms is 45296 s, which gives "12:34:56".
std::string horaIso(int64_t ms) {
    const int64_t s = ms / 1000;
    return doisDigitos(static_cast<int>(s / 3600)) + ":" + doisDigitos(static_cast<int>(s / 60 % 60)) + ":" +
           doisDigitos(static_cast<int>(s % 60));
}

// The .MB file of a table: the same name with .MB, in any case.
std::string arquivoMemos(const fs::path& tabela) {
    // With an error code, an unreadable folder gives an empty iteration and so no match, instead
    // of an exception from the constructor.
    std::error_code erro;
    const auto base = tabela.stem().string();
    // A bare file name is searched in the current directory.
    for (const auto& e : fs::directory_iterator(tabela.parent_path().empty() ? "." : tabela.parent_path(), erro)) {
        const auto nome = e.path().filename().string();
        // The name must be the stem plus three characters, with both parts compared
        // case-insensitively, so "clientes.db" finds "CLIENTES.MB".
        if (nome.size() == base.size() + 3 && strncasecmp(nome.c_str(), base.c_str(), base.size()) == 0 &&
            strcasecmp(nome.c_str() + base.size(), ".mb") == 0)
            return e.path().string();
    }
    // No match: the constructor leaves memos null and adds a warning.
    return {};
}

// pxlib's error handler. Warnings are ignored; an error's text is stored in the string passed as
// dados (Estado::erroPxlib), so the constructor can say why PX_open_file failed.
void trataErroPxlib(pxdoc_t*, int tipo, const char* mensagem, void* dados) {
    if (tipo == PX_Warning || !dados) return;
    *static_cast<std::string*>(dados) = mensagem ? mensagem : "";
}

}  // namespace

std::string descricaoTipo(const CampoParadox& c) {
    switch (c.tipo) {
    case TipoParadox::Alpha: return "alpha(" + std::to_string(c.tamanho) + ")";
    case TipoParadox::Date: return "date";
    case TipoParadox::Short: return "short";
    case TipoParadox::Long: return "long";
    case TipoParadox::Currency: return "money";
    case TipoParadox::Number: return "number";
    case TipoParadox::Logical: return "logical";
    case TipoParadox::Memo: return "memo";
    case TipoParadox::FmtMemo: return "formatted memo";
    case TipoParadox::Blob: return "blob";
    case TipoParadox::Graphic: return "graphic";
    case TipoParadox::Ole: return "ole";
    case TipoParadox::Time: return "time";
    case TipoParadox::Timestamp: return "timestamp";
    case TipoParadox::AutoInc: return "autoincrement";
    case TipoParadox::Bcd: return "bcd";
    case TipoParadox::Bytes: return "bytes";
    case TipoParadox::Desconhecido: break;
    }
    // Reached for Desconhecido and for any value the switch does not name.
    return "desconhecido";
}

// Each resource is released only when it was acquired. If the constructor throws halfway, the
// already built unique_ptr still destroys Estado and closes what was opened.
struct LeitorParadox::Estado {
    pxdoc_t* doc = nullptr;
    std::string erroPxlib;
    std::FILE* tabela = nullptr;
    std::FILE* memos = nullptr;
    // The value iconv_open returns on failure, used here to mean "not open".
    iconv_t conversor = reinterpret_cast<iconv_t>(-1);
    long tamanhoArquivo = 0;
    int tamanhoRegistro = 0, tamanhoBloco = 0, cabecalho = 0, blocosNoArquivo = 0;
    // The 1-based number of the next block in the chain; 0 ends the chain.
    unsigned proximoBloco = 0;
    // Counts block loads, so a chain that revisits a block is caught.
    int blocosLidos = 0;
    std::vector<char> bloco;
    // Cursor within the current block. Both start at 0, so the first proxima loads a block.
    int registrosNoBloco = 0, registroNoBloco = 0;

    ~Estado() {
        if (doc) {
            PX_close(doc);
            PX_delete(doc);
        }
        if (tabela) std::fclose(tabela);
        if (memos) std::fclose(memos);
        if (conversor != reinterpret_cast<iconv_t>(-1)) iconv_close(conversor);
    }
};

LeitorParadox::LeitorParadox(const std::string& arquivo) : e_(std::make_unique<Estado>()) {
    PX_boot();
    // The address of erroPxlib is the callback's data pointer, which lets trataErroPxlib fill it
    // in.
    e_->doc = PX_new3(trataErroPxlib, nullptr, nullptr, nullptr, &e_->erroPxlib);
    if (!e_->doc) throw ErroLeitura("pxlib não iniciou");
    if (PX_open_file(e_->doc, arquivo.c_str()) < 0)
        throw ErroLeitura(e_->erroPxlib.empty() ? "não é uma tabela Paradox" : e_->erroPxlib);
    const pxhead_t* h = e_->doc->px_head;
    if (h->px_filetype != pxfFileTypIndexDB && h->px_filetype != pxfFileTypNonIndexDB)
        throw ErroLeitura("não é uma tabela Paradox (.DB) e sim um arquivo de índice");
    if (h->px_encryption) throw ErroLeitura("tabela protegida por senha");
    // A second handle: the rows are read straight from the file, not through pxlib.
    e_->tabela = std::fopen(arquivo.c_str(), "rb");
    if (!e_->tabela) throw ErroLeitura(std::strerror(errno));
    std::fseek(e_->tabela, 0, SEEK_END);
    // The file size lets leBloco reject blocks that would end past the file.
    e_->tamanhoArquivo = std::ftell(e_->tabela);
    e_->tamanhoRegistro = h->px_recordsize;
    // The header gives the block size in KiB, so 4 means 4096-byte blocks.
    e_->tamanhoBloco = h->px_maxtablesize * 1024;
    e_->cabecalho = h->px_headersize;
    e_->blocosNoArquivo = static_cast<int>(h->px_fileblocks);
    e_->proximoBloco = h->px_firstblock;
    linhas_ = h->px_numrecords;
    // Guards the divisions and block reads below against zero or undersized values.
    if (e_->tamanhoRegistro <= 0 || e_->tamanhoBloco <= kTamanhoCabecalhoBloco || e_->cabecalho <= 0)
        throw ErroLeitura("cabeçalho inválido");
    // An upper bound on the row count. For example, 10 blocks of 4096 bytes with 100-byte records
    // allow at most 409 rows.
    if (linhas_ < 0 || linhas_ > static_cast<int64_t>(e_->blocosNoArquivo) * e_->tamanhoBloco / e_->tamanhoRegistro)
        throw ErroLeitura("o cabeçalho diz " + std::to_string(linhas_) + " linhas, mais do que cabem nos blocos");
    e_->bloco.resize(static_cast<size_t>(e_->tamanhoBloco));

    const pxfield_t* f = PX_get_fields(e_->doc);
    int soma = 0;
    bool temMemos = false;
    // Field widths must add up to the record size; otherwise the field offsets that proxima walks
    // would drift.
    for (int i = 0; i < PX_get_num_fields(e_->doc); ++i) {
        campos_.push_back({f[i].px_fname ? f[i].px_fname : "", tipoDe(f[i].px_ftype), f[i].px_flen});
        soma += f[i].px_flen;
        temMemos = temMemos || guardadoNoMb(campos_.back().tipo);
    }
    if (soma != e_->tamanhoRegistro) throw ErroLeitura("os campos não somam o tamanho do registro");

    codigoPagina_ = h->px_doscodepage;
    // Code page 850 is asked of iconv as "CP850". A code page of 0, or a name iconv does not know,
    // leaves the converter unopened.
    const std::string pagina = "CP" + std::to_string(codigoPagina_);
    if (codigoPagina_ > 0) e_->conversor = iconv_open("UTF-8", pagina.c_str());
    if (e_->conversor == reinterpret_cast<iconv_t>(-1)) {
        avisos_.push_back("página de código " + std::to_string(codigoPagina_) +
                          " desconhecida: textos lidos como Windows-1252");
        e_->conversor = iconv_open("UTF-8", "CP1252");
    }
    // The .MB file is looked for only when some field is stored there.
    if (temMemos) {
        const auto mb = arquivoMemos(arquivo);
        if (!mb.empty()) e_->memos = std::fopen(mb.c_str(), "rb");
        if (!e_->memos)
            avisos_.push_back("sem o arquivo .MB: os memos ficam só com o início guardado na linha");
    }
}

LeitorParadox::~LeitorParadox() = default;

// Follows the chain, skipping blocks that hold no records. Returns true with the cursor reset, or
// false when the chain ends.
bool LeitorParadox::leBloco() {
    while (e_->proximoBloco != 0) {
        // A chain longer than the file's block count must pass through some block twice.
        if (++e_->blocosLidos > e_->blocosNoArquivo)
            throw ErroLeitura("os blocos de dados formam um ciclo", lidas_);
        // Block n lies at header + (n-1)·block size. With a 2048-byte header and 4096-byte blocks,
        // block 3 is at 10240.
        const long posicao = e_->cabecalho + static_cast<long>(e_->proximoBloco - 1) * e_->tamanhoBloco;
        if (e_->proximoBloco > static_cast<unsigned>(e_->blocosNoArquivo) ||
            posicao + e_->tamanhoBloco > e_->tamanhoArquivo || std::fseek(e_->tabela, posicao, SEEK_SET) != 0 ||
            std::fread(e_->bloco.data(), 1, e_->bloco.size(), e_->tabela) != e_->bloco.size())
            throw ErroLeitura("arquivo cortado: falta o bloco " + std::to_string(e_->proximoBloco), lidas_);
        const auto* cab = reinterpret_cast<const unsigned char*>(e_->bloco.data());
        // The next block's number is taken before this block is checked, so the loop can move on
        // past an empty block.
        e_->proximoBloco = curtoLe(cab);
        const auto ocupados = static_cast<int16_t>(curtoLe(cab + 4));
        // The signed count is the offset of the last record, so 200 with 100-byte records means 3
        // records. A negative value means the block is empty.
        const int registros = ocupados < 0 ? 0 : ocupados / e_->tamanhoRegistro + 1;
        // Rejects a count that would read records beyond the block buffer.
        if (kTamanhoCabecalhoBloco + registros * e_->tamanhoRegistro > e_->tamanhoBloco)
            throw ErroLeitura("bloco de dados inválido", lidas_);
        e_->registrosNoBloco = registros;
        e_->registroNoBloco = 0;
        if (registros > 0) return true;
    }
    return false;
}

bool LeitorParadox::proxima(std::vector<motor::Valor>& valores) {
    // When the current block is used up, the next is loaded. At the chain's end, the rows read
    // must equal the header's count.
    if (e_->registroNoBloco >= e_->registrosNoBloco && !leBloco()) {
        if (lidas_ != linhas_)
            throw ErroLeitura("o cabeçalho diz " + std::to_string(linhas_) + " linhas e os blocos têm " +
                                  std::to_string(lidas_),
                              lidas_);
        return false;
    }
    ++lidas_;
    // Checked before decoding, so a file with surplus rows stops at the first extra one.
    if (lidas_ > linhas_) throw ErroLeitura("os blocos têm mais linhas que o cabeçalho", lidas_);
    // Record address: after the block header, at index · record size. The index then advances.
    char* registro = e_->bloco.data() + kTamanhoCabecalhoBloco + e_->registroNoBloco++ * e_->tamanhoRegistro;
    // Cleared here so that avisosDaLinha describes only this row.
    avisosDaLinha_.clear();
    valores.resize(campos_.size());
    // Fields lie back to back in header order, so each offset is the sum of the widths before it.
    for (size_t i = 0; i < campos_.size(); ++i) {
        valores[i] = valorDoCampo(i, registro);
        registro += campos_[i].tamanho;
    }
    return true;
}

motor::Valor LeitorParadox::valorDoCampo(size_t i, char* dados) {
    pxdoc_t* doc = e_->doc;
    const auto& c = campos_[i];
    switch (c.tipo) {
    case TipoParadox::Alpha: {
        // Alpha text ends at the first NUL or fills the whole width. Zero length becomes null.
        const auto* fim = static_cast<const char*>(std::memchr(dados, 0, static_cast<size_t>(c.tamanho)));
        const size_t n = fim ? static_cast<size_t>(fim - dados) : static_cast<size_t>(c.tamanho);
        return n == 0 ? motor::Valor() : motor::Valor(texto(dados, n, c));
    }
    case TipoParadox::Short: {
        short v = 0;
        // A pxlib getter returning 0 or less means the field holds no value, and that gives null.
        return PX_get_data_short(doc, dados, c.tamanho, &v) > 0 ? motor::Valor(static_cast<int>(v)) : motor::Valor();
    }
    case TipoParadox::Long:
    case TipoParadox::AutoInc: {
        long v = 0;
        return PX_get_data_long(doc, dados, c.tamanho, &v) > 0 ? motor::Valor(v) : motor::Valor();
    }
    case TipoParadox::Number:
    case TipoParadox::Currency: {
        double v = 0;
        return PX_get_data_double(doc, dados, c.tamanho, &v) > 0 ? motor::Valor(v) : motor::Valor();
    }
    case TipoParadox::Date: {
        long v = 0;
        return PX_get_data_long(doc, dados, c.tamanho, &v) > 0 ? motor::Valor(dataIso(v)) : motor::Valor();
    }
    case TipoParadox::Time: {
        long v = 0;
        return PX_get_data_long(doc, dados, c.tamanho, &v) > 0 ? motor::Valor(horaIso(v)) : motor::Valor();
    }
    case TipoParadox::Timestamp: {
        double v = 0;
        if (PX_get_data_double(doc, dados, c.tamanho, &v) <= 0) return {};
        // Milliseconds since Paradox day zero, rounded and then split. For example, day 3 plus
        // 45296000 ms gives dataIso(3) followed by "12:34:56".
        const auto ms = static_cast<int64_t>(std::llround(v));
        return motor::Valor(dataIso(static_cast<long>(ms / kMsPorDia)) + " " + horaIso(ms % kMsPorDia));
    }
    case TipoParadox::Logical: {
        char v = 0;
        return PX_get_data_byte(doc, dados, c.tamanho, &v) > 0 ? motor::Valor(v != 0) : motor::Valor();
    }
    case TipoParadox::Bcd: {
        char* v = nullptr;
        // pxlib returns the BCD value as text, allocated by the document. It is parsed into a
        // double and freed with the document's own free.
        if (PX_get_data_bcd(doc, reinterpret_cast<unsigned char*>(dados), c.tamanho, &v) <= 0 || !v) return {};
        const double d = std::strtod(v, nullptr);
        doc->free(doc, v);
        return motor::Valor(d);
    }
    case TipoParadox::Bytes: {
        bool vazio = true;
        // A bytes field that is all zeros counts as blank.
        for (int k = 0; k < c.tamanho && vazio; ++k) vazio = dados[k] == 0;
        if (vazio) return {};
        return motor::Valor(motor::Binario(dados, dados + c.tamanho));
    }
    case TipoParadox::Memo:
    case TipoParadox::FmtMemo:
    case TipoParadox::Blob:
    case TipoParadox::Graphic:
    case TipoParadox::Ole: {
        std::string bytes;
        try {
            bytes = blob(dados, c);
        } catch (const ErroLeitura& e) {
            avisosDaLinha_.push_back(c.nome + ": " + descricaoTipo(c) + " ilegível (" + e.what() + "): fica em branco");
            return {};
        }
        if (bytes.empty()) return {};
        if (ehTexto(c.tipo)) {
            while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
            return bytes.empty() ? motor::Valor() : motor::Valor(texto(bytes.data(), bytes.size(), c));
        }
        return motor::Valor(motor::Binario(bytes.begin(), bytes.end()));
    }
    case TipoParadox::Desconhecido: break;
    }
    avisosDaLinha_.push_back(c.nome + ": tipo de campo desconhecido: fica em branco");
    return {};
}

// The bytes of a memo or blob: the record keeps its first bytes and, in its last ten, where the
// whole value lies in the .MB file (offset and index, size, modification number). Read here and
// not through PX_set_blob_file: pxlib 0.6.8 (Debian 12) overruns its stack building the .MB block
// list of a table opened for reading, and aborts the program.
std::string LeitorParadox::blob(const char* dados, const CampoParadox& c) {
    // The record's leader width. A 20-byte memo field keeps 10 bytes inline before its 10-byte
    // pointer.
    const int guia = c.tamanho - 10;
    if (guia < 0) throw ErroLeitura("campo curto demais");
    const auto* p = reinterpret_cast<const unsigned char*>(dados) + guia;
    const uint32_t posicaoIndice = longoLe(p);
    int64_t tamanho = longoLe(p + 4);
    const bool grafico = c.tipo == TipoParadox::Graphic;
    // A graphic's stored size counts 8 more bytes than its data.
    if (grafico) tamanho -= 8;
    if (tamanho <= 0) return {};
    // A value that fits in the leader needs no read from the .MB file.
    if (tamanho <= guia) return std::string(dados, static_cast<size_t>(tamanho));
    if (!e_->memos) {
        avisosDaLinha_.push_back(c.nome + ": sem o arquivo .MB, só os primeiros " + std::to_string(guia) +
                                 " de " + std::to_string(tamanho) + " bytes");
        return std::string(dados, static_cast<size_t>(guia));
    }
    // The low byte is the slot index and the rest is the block's offset: 0x00012345 gives offset
    // 0x12300 and index 0x45.
    const long inicio = static_cast<long>(posicaoIndice & 0xffffff00u);
    const unsigned indice = posicaoIndice & 0xffu;
    auto le = [&](long onde, size_t quantos) {
        std::string r(quantos, '\0');
        if (std::fseek(e_->memos, onde, SEEK_SET) != 0 || std::fread(r.data(), 1, quantos, e_->memos) != quantos)
            throw ErroLeitura("o .MB acaba antes");
        return r;
    };
    // The first byte of the block header gives the block type.
    const auto cabecalho = le(inicio, 3);
    const auto tipoBloco = static_cast<unsigned char>(cabecalho[0]);
    if (tipoBloco == 2) {  // a block of its own: 9 bytes of header (17 for a graphic), then the data
        // A block of its own is addressed with index 0xff only.
        if (indice != 0xff) throw ErroLeitura("ponteiro inválido");
        const auto resto = le(inicio + 3, grafico ? 14 : 6);
        // The length stored right after the 3-byte header must match the row's size, including the
        // graphic's extra 8.
        if (longoLe(reinterpret_cast<const unsigned char*>(resto.data())) != static_cast<uint32_t>(tamanho + (grafico ? 8 : 0)))
            throw ErroLeitura("tamanho diferente do da linha");
        return le(inicio + (grafico ? 17 : 9), static_cast<size_t>(tamanho));
    }
    if (tipoBloco == 3) {  // a block shared by small values: a table of 5-byte pointers at 12
        // The pointer table has room for 64 entries.
        if (indice >= 64) throw ErroLeitura("ponteiro inválido");
        // Each 5-byte entry holds the data offset in 16-byte units (byte 0), the length in 16-byte
        // units rounded up (byte 1) and the remainder (byte 4). So 3 and 5 give (3-1)·16+5 = 37
        // bytes.
        const auto ponteiro = le(inicio + 12 + static_cast<long>(indice) * 5, 5);
        const auto* q = reinterpret_cast<const unsigned char*>(ponteiro.data());
        if ((static_cast<int64_t>(q[1]) - 1) * 16 + q[4] != tamanho + (grafico ? 8 : 0))
            throw ErroLeitura("tamanho diferente do da linha");
        return le(inicio + static_cast<long>(q[0]) * 16 + (grafico ? 8 : 0), static_cast<size_t>(tamanho));
    }
    // Any other block type cannot be read, so the field is left blank.
    throw ErroLeitura("bloco do .MB de tipo " + std::to_string(tipoBloco));
}

std::string LeitorParadox::texto(const char* dados, size_t tamanho, const CampoParadox& c) {
    // The output buffer allows three bytes per input byte, plus a margin.
    std::string r(tamanho * 3 + 4, '\0');
    char* entrada = const_cast<char*>(dados);
    size_t falta = tamanho, livre = r.size();
    char* saida = r.data();
    // Resets the converter's shift state, so one conversion does not carry into the next.
    iconv(e_->conversor, nullptr, nullptr, nullptr, nullptr);
    bool invalido = false;
    while (falta > 0) {
        // Success ends the loop. Any error other than an invalid or incomplete sequence also ends
        // it, keeping what was converted so far.
        if (iconv(e_->conversor, &entrada, &falta, &saida, &livre) != static_cast<size_t>(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;
        // A byte the code page does not define: kept visible as the replacement character.
        invalido = true;
        // Skips the one undecodable byte and resumes with the rest.
        ++entrada;
        --falta;
        static const char kSubstituto[] = "\xEF\xBF\xBD";
        std::memcpy(saida, kSubstituto, 3);
        saida += 3;
        livre -= 3;
    }
    // Trims the buffer to the bytes actually written.
    r.resize(static_cast<size_t>(saida - r.data()));
    if (invalido)
        avisosDaLinha_.push_back(c.nome + ": caracteres que a página de código " + std::to_string(codigoPagina_) +
                                 " não define, trocados por \xEF\xBF\xBD");
    return r;
}

}  // namespace importacao
