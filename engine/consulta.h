#pragma once
// Local SQL over the tables of a data folder. SELECT results are read whole into memory and
// walked like a table (navigation, locate, filter, field access); other statements run with
// executaSql. Values always go in as bound parameters (":Nome" in the text). Dates compare as
// dates: a literal written as DataSql writes it ('05.01.2024'), and a parameter given as
// "05/01/2024" for a date field, both reach the storage as the stored form of the date. One
// statement per text.
//
// Table names may be written as the program knows them ("Estproma.DB", "OrcaOfic"), and a
// table of another folder by full path in double quotes; date parts are ANO(), MES() and DIA();
// UPPER knows accented letters. "ALTER TABLE t ADD campo tipo" adds fields through the engine.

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
    BancoDados& banco();
    std::string sqlLocal(BancoDados& banco) const;
    void ligaParametros(Comando& c) const;
    void refazVisiveis();
    void vaiPara(size_t posicaoVisivel, bool eof, bool bof);
    const Valor* linha(size_t real) const { return dados_.data() + real * largura_; }
    long achaVisivel(std::string_view campos, const std::vector<Valor>& valores, OpcoesLocalizar opcoes);

    Motor& motor_;
    std::string sql_;
    std::vector<std::pair<std::string, Valor>> parametros_;
    int64_t linhasAfetadas_ = 0;

    std::vector<Valor> dados_;      // every row, flattened
    size_t largura_ = 0, linhas_ = 0;
    std::vector<size_t> visiveis_;  // rows that pass the filter, in order
    size_t posicao_ = 0;
};

}  // namespace motor
