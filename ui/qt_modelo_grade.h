#pragma once
// The rows of a grid, read lazily: a block at construction and one more each time the view
// scrolls near the end, so a list of a million rows opens as fast as one of ten.
//
// Over a table the model walks its own cursor, configured like the form's, so scrolling never
// moves the form's row; the form positions its cursor on the picked row by its bookmark.
// Over a query the model walks the query itself and leaves it on the row it was on; a query read
// in blocks is read by position instead, without moving it, and a jump to a far row (its last,
// say) takes only the rows shown: the rows between are read when the view reaches them.

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/definicao_tabela.h"
#include "engine/valor.h"

namespace motor {
class ConjuntoDados;
class Consulta;
class Motor;
class Tabela;
}  // namespace motor

// How the model's own cursor is opened: the same table, order, filter and range as the form's.
struct OrigemGrade {
    std::string nomeBanco;
    std::string nomeTabela;
    std::string nomeIndice;    // a named index; empty with camposIndice empty means the primary key
    std::string camposIndice;  // or an order by fields, "Filial;Codigo"
    std::string filtro;        // applied when not empty
    std::optional<std::pair<std::vector<motor::Valor>, std::vector<motor::Valor>>> faixa;
};

struct ColunaGrade {
    std::string campo;
    QString titulo;
    // How the column shows a value ("000" for a code, say); empty shows it as the field does.
    std::function<QString(const motor::Valor&)> formata = {};
};

class ModeloGrade : public QAbstractTableModel {
public:
    static constexpr int kTamanhoBloco = 256;

    // No columns means every field of the data set, titled by its name. An unknown field or a
    // table that cannot be opened raises ErroBanco.
    ModeloGrade(motor::Motor& motor, OrigemGrade origem, std::vector<ColunaGrade> colunas = {},
                QObject* pai = nullptr);
    // The query must stay open, and outlive the model.
    explicit ModeloGrade(motor::Consulta& consulta, std::vector<ColunaGrade> colunas = {}, QObject* pai = nullptr);
    ~ModeloGrade() override;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    // Final, so that what a cell shows is always textoCelula's text.
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const final;
    // What a cell shows, in UTF-8 (empty outside the rows read): a report prints it without
    // going through QString.
    std::string textoCelula(int linha, int coluna) const;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& pai) const override;
    void fetchMore(const QModelIndex& pai) override;

    // The bookmark of a fetched row, for irParaMarcador on the form's cursor.
    int64_t marcadorDaLinha(int linha) const;
    // The fetched row with that bookmark; -1 when it has not been fetched (or does not exist).
    int linhaDoMarcador(int64_t marcador) const;
    // The row with that bookmark, reading on as far as needed; -1 when there is none.
    int buscaLinhaDoMarcador(int64_t marcador);
    // Forgets every row and reads the first block again (after posts, or a new filter).
    void recarrega();

    const std::vector<ColunaGrade>& colunas() const { return colunas_; }

private:
    // Rows read in one go: their bookmarks, and their values row after row, one per column.
    struct Bloco {
        std::vector<int64_t> marcadores;
        std::vector<motor::Valor> valores;
    };

    void abreCursor();
    void resolveColunas();
    Bloco leBloco();
    void anexa(Bloco&& bloco);
    void esquece();
    const motor::Valor& valorEm(int linha, size_t coluna) const;
    // By position: the values of a block of rows, read from the query when not read yet.
    const std::vector<motor::Valor>& blocoPorPosicao(size_t bloco) const;

    motor::Motor* motor_ = nullptr;
    OrigemGrade origem_;
    std::unique_ptr<motor::Tabela> propria_;
    motor::Consulta* consulta_ = nullptr;
    motor::ConjuntoDados* cursor_ = nullptr;

    std::vector<ColunaGrade> colunas_;
    bool colunasDadas_ = false;
    std::vector<int> indicesCampos_;
    std::vector<motor::DefinicaoCampo> definicoes_;

    // The values of the rows read, one block of kTamanhoBloco rows each (the last may hold
    // fewer), so that rows are stored without an allocation of their own. By position, a block
    // the view has not reached yet is empty.
    mutable std::vector<std::vector<motor::Valor>> blocos_;
    std::vector<int64_t> marcadores_;  // one per row read; by position a row's bookmark is its row
    bool porPosicao_ = false;
    int linhasPorPosicao_ = 0;
    // Bookmark to row, filled only as far as linhaDoMarcador needed: scrolling pays nothing for it.
    mutable std::unordered_map<int64_t, int> linhaPorMarcador_;
    mutable size_t linhasIndexadas_ = 0;
    // The walk stops on the first row not yet read, so a full last block still knows it was the last.
    bool fim_ = true;
    // Views and checkers ask for more while new rows or a reset are being announced; those asks
    // wait for the next scroll instead of nesting one change in another.
    bool inserindo_ = false;
    std::optional<int64_t> proximoMarcador_;  // the query's unread row, to come back to
};
