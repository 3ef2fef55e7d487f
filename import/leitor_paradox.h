#pragma once
// A Paradox table (.DB, with its .MB file of memos and blobs) read row by row: pxlib reads the
// header and decodes each field; the rows are taken block by block along the file's chain of data
// blocks, and memos straight from the .MB file. Texts come out in UTF-8, converted from the code
// page the header names.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/valor.h"

namespace importacao {

// The file cannot be read (any more): not a Paradox table, cut short, or its blocks do not hold
// together. linha is the row where reading stopped (0: before the first).
class ErroLeitura : public std::runtime_error {
public:
    ErroLeitura(const std::string& mensagem, int64_t linha = 0) : std::runtime_error(mensagem), linha(linha) {}
    int64_t linha;
};

enum class TipoParadox {
    Alpha, Date, Short, Long, Currency, Number, Logical, Memo, FmtMemo, Blob, Graphic, Ole, Time, Timestamp,
    AutoInc, Bcd, Bytes, Desconhecido
};

struct CampoParadox {
    std::string nome;
    TipoParadox tipo;
    int tamanho;  // bytes in the record
};

// "alpha(20)", "memo", ... as the report names a field's type.
std::string descricaoTipo(const CampoParadox& campo);

class LeitorParadox {
public:
    // ErroLeitura when the file is missing or not a Paradox table. The .MB file beside it (same
    // name, any case) is used when the table has memo or blob fields.
    explicit LeitorParadox(const std::string& arquivo);
    ~LeitorParadox();
    LeitorParadox(const LeitorParadox&) = delete;
    LeitorParadox& operator=(const LeitorParadox&) = delete;

    const std::vector<CampoParadox>& campos() const { return campos_; }
    int64_t linhasNoArquivo() const { return linhas_; }  // as the header counts them
    int codigoPagina() const { return codigoPagina_; }
    // Said once about the whole file (a code page taken for another, a missing .MB file).
    const std::vector<std::string>& avisos() const { return avisos_; }

    // The next row's values, one per field, blank as null: texts and memos as UTF-8 text, dates,
    // times and timestamps as ISO text, logicals as 0/1, numbers as integers or reals, blobs as
    // bytes. false after the last. ErroLeitura when the file breaks off.
    bool proxima(std::vector<motor::Valor>& valores);
    int64_t linha() const { return lidas_; }  // the row proxima() gave last, from 1
    // What could not be read whole in that row, one text per field ("Obs: memo ilegível ...").
    const std::vector<std::string>& avisosDaLinha() const { return avisosDaLinha_; }

private:
    struct Estado;
    bool leBloco();
    motor::Valor valorDoCampo(size_t indice, char* dados);
    std::string texto(const char* dados, size_t tamanho, const CampoParadox& campo);
    std::string blob(const char* dados, const CampoParadox& campo);

    std::unique_ptr<Estado> e_;
    std::vector<CampoParadox> campos_;
    std::vector<std::string> avisos_, avisosDaLinha_;
    int64_t linhas_ = 0, lidas_ = 0;
    int codigoPagina_ = 0;
};

}  // namespace importacao
