#pragma once
// Local SQL over the tables of a data folder. SELECT results are read into memory and walked
// like a table (navigation, locate, filter, field access); other statements run with
// executaSql. Values always go in as bound parameters (":Nome" in the text). Dates compare as
// dates: a literal written as DataSql writes it ('05.01.2024'), and a parameter given as
// "05/01/2024" for a date field, both reach the storage as the stored form of the date. One
// statement per text.
//
// Table names may be written as the program knows them ("Estproma.DB", "OrcaOfic"), and a
// table of another folder by full path in double quotes; date parts are ANO(), MES() and DIA();
// UPPER knows accented letters. "ALTER TABLE t ADD campo tipo" adds fields through the engine.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/conjunto_dados.h"
#include "engine/motor.h"

namespace motor {

class Consulta : public ConjuntoDados {
public:
    Consulta(Motor& motor, std::string nomeBanco = {}, std::string sql = {});
    ~Consulta() override;

    void defineSql(const std::string& sql);  // closes the query
    const std::string& sql() const { return sql_; }
    // Named parameter, with or without the leading ':'; kept across reopenings.
    void defineParametro(const std::string& nome, const Valor& valor);
    void limpaParametros() { parametros_.clear(); }

    // Runs a statement that returns no rows (UPDATE, INSERT, DELETE, ALTER TABLE ... ADD).
    void executaSql();
    int64_t linhasAfetadas() const { return linhasAfetadas_; }

    std::string nomeArquivo() const override { return "Consulta"; }

    // A list shown to the user reads its rows as navigation reaches them, a block at a time,
    // instead of the whole result at opening: the first rows show as soon as the database gives
    // them, "ultimo" reads only the last block and the count is asked of the database. Each block
    // runs the statement again, so it sees what was written meanwhile: never for a walk that
    // writes the rows it selects. A filter on the result still reads every row. Set while closed.
    void defineLeituraEmBlocos(bool ligada);
    bool leituraEmBlocos() const { return emBlocos_; }
    // The same query in the opposite order, for a list whose order leaves no two rows tied: the
    // blocks nearer the end are read through it, so that "ultimo" steps over no row. Cleared by
    // defineSql.
    void defineSqlInverso(const std::string& sql);
    // A statement whose one value is the query's number of rows, cheaper than counting the query
    // itself (without its ordering and its joins that never add or drop a row). Cleared by defineSql.
    void defineSqlContagem(const std::string& sql);
    // Rows whose values were read from the database since opening (not the ones stepped over).
    int64_t linhasLidas() const { return linhasLidas_; }
    // Read in blocks, without a filter or calculated fields: bookmarks are the positions of the
    // rows (0 to quantidadeRegistros() - 1), and copiaLinhas reads any of them without moving.
    bool linhasPorPosicao() const;
    // Appends the values of the stored fields `campos` of up to `maximo` rows from `posicao`,
    // row after row, to `valores`; returns how many rows there were. Needs linhasPorPosicao.
    size_t copiaLinhas(int64_t posicao, size_t maximo, const std::vector<int>& campos, std::vector<Valor>& valores);
    // Goes to row `posicao` (as irParaMarcador does, linhasPorPosicao needed), known to be the first
    // row of `sqlDesde`: the query limited to the rows from a key on, in the same order and with the
    // same parameters. `sqlsAntes` give the rows before that key in the inverse order, one statement
    // after the other. The blocks around the row are read through them, each a seek to the key,
    // instead of stepping over every row before it; when they give fewer rows than the position
    // promised, the blocks are read from the start as usual. False, without moving, when there is
    // no row at the position (no row at or after the key): the result is then known to end there.
    bool irParaPosicaoDaChave(int64_t posicao, const std::string& sqlDesde, const std::vector<std::string>& sqlsAntes);

    void primeiro() override;
    void ultimo() override;
    void proximo() override;
    void anterior() override;
    int64_t quantidadeRegistros() override;
    int64_t marcador() const override;
    void irParaMarcador(int64_t marcador) override;
    bool localiza(std::string_view campos, const std::vector<Valor>& valores, OpcoesLocalizar opcoes = {}) override;
    std::vector<Valor> procura(std::string_view campos, const std::vector<Valor>& valores,
                               std::string_view camposResultado) override;
    void atualiza() override;  // runs the query again

protected:
    void abreInterno() override;
    void fechaInterno() override;
    void filtroMudou() override;

private:
    static constexpr size_t kLinhasBloco = 256;

    BancoDados& banco();
    std::string sqlLocal(BancoDados& banco, const std::string& sql) const;
    void ligaParametros(Comando& c) const;
    std::unique_ptr<Comando> preparaSelecao(const std::string& sql);
    // Steps over the first `inicio` rows of a fresh statement, then reads up to `maximo` rows
    // into their blocks; reaching the end records how many rows there are.
    void leLinhas(Comando& c, size_t inicio, size_t maximo);
    // Walking on, a reading takes as many blocks as there are before it; a search, the rest.
    void leBloco(size_t bloco, bool ateOFim = false);
    bool leBlocoPeloFim(size_t bloco);
    // The block of row `posicao` and the next one (unless read), through the key's statements.
    void leBlocosDaChave(size_t posicao, const std::string& sqlDesde, const std::vector<std::string>& sqlsAntes);
    void leTudo();
    bool blocoLido(size_t bloco) const { return bloco < blocos_.size() && !blocos_[bloco].empty(); }
    const Valor* linhaReal(size_t real, bool ateOFim = false);  // null past the end
    bool filtrando() const { return !filtroAtivo().vazio(); }
    const Valor* linhaVisivel(size_t posicaoVisivel, bool ateOFim = false);
    void refazVisiveis();
    void vaiPara(size_t posicaoVisivel, const Valor* linha, bool eof, bool bof);
    void semLinhas();
    long achaVisivel(std::string_view campos, const std::vector<Valor>& valores, OpcoesLocalizar opcoes);

    Motor& motor_;
    std::string sql_, sqlInverso_, sqlContagem_;
    std::vector<std::pair<std::string, Valor>> parametros_;
    int64_t linhasAfetadas_ = 0;

    bool emBlocos_ = false;
    // The rows read, kLinhasBloco to a block, flattened; an empty block is not read yet. A block
    // is filled in one go and never grows afterwards, so the current row's values stay put.
    std::vector<std::vector<Valor>> blocos_;
    size_t largura_ = 0;
    std::optional<size_t> total_;  // rows of the result, once counted or read to the end
    bool fimLido_ = false;         // total_ comes from reading the last row
    int64_t linhasLidas_ = 0;
    std::vector<size_t> visiveis_;  // with a filter: the rows that pass it, in order
    size_t posicao_ = 0;
};

}  // namespace motor
