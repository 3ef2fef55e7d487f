/*
 * Serves the rows of a data source to a Qt view in blocks of kTamanhoBloco rows: either a table
 * this model opens and owns from an OrigemGrade, or a caller's query it borrows. In the usual mode
 * rows are read in order with leAdiante, each block appended with its bookmarks, and more is read
 * as the view scrolls through canFetchMore and fetchMore. When the query reports linhasPorPosicao,
 * a row's number is its bookmark and blocks are copied by position, lazily in blocoPorPosicao.
 * Each block stores its values flat, row by row, colunas_.size() per row. inserindo_ keeps a fetch
 * from nesting inside an insertion or reset.
 */
#include "ui/qt_modelo_grade.h"

#include <QtGlobal>
#include <exception>
#include <stdexcept>

#include "engine/consulta.h"
#include "engine/conversao_campo.h"
#include "engine/tabela.h"

ModeloGrade::ModeloGrade(motor::Motor& motor, OrigemGrade origem, std::vector<ColunaGrade> colunas, QObject* pai)
    : QAbstractTableModel(pai), motor_(&motor), origem_(std::move(origem)), colunas_(std::move(colunas)),
      colunasDadas_(!colunas_.empty()) {
    // Order matters: columns are resolved against the open cursor's fields, and the first block is
    // read with those field indices.
    abreCursor();
    resolveColunas();
    anexa(leBloco());
}

// The query is not owned: the caller keeps it alive while the model lives.
ModeloGrade::ModeloGrade(motor::Consulta& consulta, std::vector<ColunaGrade> colunas, QObject* pai)
    : QAbstractTableModel(pai), consulta_(&consulta), cursor_(&consulta), colunas_(std::move(colunas)),
      colunasDadas_(!colunas_.empty()) {
    resolveColunas();
    // The mode is set after resolving columns and before the first read, which depends on it.
    porPosicao_ = consulta.linhasPorPosicao();
    anexa(leBloco());
}

ModeloGrade::~ModeloGrade() = default;

void ModeloGrade::abreCursor() {
    auto t = std::make_unique<motor::Tabela>(*motor_, origem_.nomeBanco, origem_.nomeTabela);
    t->usaTravas(false);
    if (!origem_.nomeIndice.empty()) t->defineIndice(origem_.nomeIndice);
    else if (!origem_.camposIndice.empty()) t->defineCamposIndice(origem_.camposIndice);
    if (!origem_.filtro.empty()) {
        t->defineFiltro(origem_.filtro);
        t->defineFiltrado(true);
    }
    if (origem_.faixa) t->defineFaixa(origem_.faixa->first, origem_.faixa->second);
    t->abre();
    // The new table replaces the old only once it has opened, so a failure leaves cursor_ on the
    // previous one.
    propria_ = std::move(t);
    cursor_ = propria_.get();
}

void ModeloGrade::resolveColunas() {
    auto colunas = colunas_;
    // With no columns given, every field is listed with its name as title; re-resolved on
    // recarrega, so fields added to the table appear.
    if (!colunasDadas_) {
        colunas.clear();
        for (int i = 0; i < cursor_->quantidadeCampos(); ++i) {
            const auto& nome = cursor_->definicaoCampo(i).nome;
            colunas.push_back({nome, QString::fromStdString(nome)});
        }
    }
    std::vector<int> indices;
    std::vector<motor::DefinicaoCampo> definicoes;
    for (const auto& c : colunas) {
        const int i = cursor_->campo(c.campo).indice();
        indices.push_back(i);
        definicoes.push_back(cursor_->definicaoCampo(i));
    }
    // Members are replaced only after every field was found, so a lookup that raises leaves the
    // old columns intact.
    colunas_ = std::move(colunas);
    indicesCampos_ = std::move(indices);
    definicoes_ = std::move(definicoes);
}

ModeloGrade::Bloco ModeloGrade::leBloco() {
    Bloco bloco;
    // Ended by default, so a closed cursor reads as having no more rows.
    fim_ = true;
    if (!cursor_->ativo()) return bloco;

    if (porPosicao_) {
        // Whether a full block was the last shows on the next reading, which then adds nothing:
        // asking now would read the next block before the first screen.
        const int64_t primeira = rowCount();
        bloco.valores.reserve(kTamanhoBloco * indicesCampos_.size());
        const size_t n = consulta_->copiaLinhas(primeira, kTamanhoBloco, indicesCampos_, bloco.valores);
        for (size_t k = 0; k < n; ++k) bloco.marcadores.push_back(primeira + static_cast<int64_t>(k));
        // Example: with exactly one full block of rows, the first read sets fim_ false and the
        // next copies 0 rows and sets it true.
        fim_ = n < kTamanhoBloco;
        return bloco;
    }

    // The query is the caller's cursor: put it back where it was once the block is read.
    struct Posicao {
        bool vazio, eof, bof;
        int64_t marcador;
    };
    std::optional<Posicao> doChamador;
    if (consulta_) {
        // An empty query has no position to save or restore.
        if (!consulta_->vazio())
            doChamador = Posicao{false, consulta_->eof(), consulta_->bof(), consulta_->marcador()};
        // Reading resumes at the bookmark saved after the last block; with none, an empty model
        // starts at the first row and a non-empty one has already reached the end.
        if (proximoMarcador_) consulta_->irParaMarcador(*proximoMarcador_);
        else if (marcadores_.empty()) consulta_->primeiro();
        else return bloco;
    } else if (marcadores_.empty()) {
        // The owned table is moved only by these reads, so after the first block it already stands
        // on the next unread row.
        cursor_->primeiro();
    }

    bloco.marcadores.reserve(kTamanhoBloco);
    bloco.valores.reserve(kTamanhoBloco * indicesCampos_.size());
    cursor_->leAdiante(indicesCampos_, kTamanhoBloco, bloco.marcadores, bloco.valores);
    fim_ = cursor_->eof();

    if (consulta_) {
        proximoMarcador_.reset();
        // The bookmark where the query stands after the block, for the next read; none once it hit
        // the end.
        if (!fim_) proximoMarcador_ = consulta_->marcador();
        if (doChamador) {
            // The caller's query is put back: at eof to the last row, at bof to the first,
            // otherwise to its bookmark.
            if (doChamador->eof) consulta_->ultimo();
            else if (doChamador->bof) consulta_->primeiro();
            else consulta_->irParaMarcador(doChamador->marcador);
        }
    }
    return bloco;
}

// Only the last block may be short: a block is read short only at the end of the rows.
void ModeloGrade::anexa(Bloco&& bloco) {
    if (bloco.marcadores.empty()) return;
    if (porPosicao_) {
        // blocoPorPosicao may have filled blocks past the rows counted so far; they are dropped so
        // the new block lands at index linhasPorPosicao_ / kTamanhoBloco.
        blocos_.resize(static_cast<size_t>(linhasPorPosicao_) / kTamanhoBloco);
        blocos_.push_back(std::move(bloco.valores));
        linhasPorPosicao_ += static_cast<int>(bloco.marcadores.size());
        return;
    }
    marcadores_.insert(marcadores_.end(), bloco.marcadores.begin(), bloco.marcadores.end());
    blocos_.push_back(std::move(bloco.valores));
}

void ModeloGrade::esquece() {
    blocos_.clear();
    linhasPorPosicao_ = 0;
    marcadores_.clear();
    linhaPorMarcador_.clear();
    linhasIndexadas_ = 0;
}

const motor::Valor& ModeloGrade::valorEm(int linha, size_t coluna) const {
    const auto l = static_cast<size_t>(linha);
    // Were the block size 100, row 250, column 1 of a 3-column grid would be block 2, index 50 * 3
    // + 1 = 151.
    const auto blocoDaLinha = l / kTamanhoBloco, naLinha = l % kTamanhoBloco;
    if (porPosicao_) {
        static const motor::Valor nulo;
        const auto& bloco = blocoPorPosicao(blocoDaLinha);
        const auto i = naLinha * colunas_.size() + coluna;
        // A position past what the block holds shows blank.
        return i < bloco.size() ? bloco[i] : nulo;
    }
    return blocos_[blocoDaLinha][naLinha * colunas_.size() + coluna];
}

const std::vector<motor::Valor>& ModeloGrade::blocoPorPosicao(size_t bloco) const {
    // blocos_ is grown on demand from const methods; blocks not yet read stay empty until asked
    // for.
    if (blocos_.size() <= bloco) blocos_.resize(bloco + 1);
    auto& valores = blocos_[bloco];
    if (valores.empty()) {
        valores.reserve(kTamanhoBloco * colunas_.size());
        try {
            // A failed copy leaves the block padded with blanks and it is not tried again until
            // recarrega.
            consulta_->copiaLinhas(static_cast<int64_t>(bloco * kTamanhoBloco), kTamanhoBloco, indicesCampos_, valores);
        } catch (const std::exception& e) {
            // Asked by the view's painting, where an exception cannot be handled: the rows show blank.
            qWarning("ModeloGrade: %s", e.what());
        }
        // Rows the query no longer has show blank, and are not asked for again.
        valores.resize(kTamanhoBloco * colunas_.size());
    }
    return valores;
}

int ModeloGrade::rowCount(const QModelIndex& pai) const {
    if (pai.isValid()) return 0;
    // In position mode the count may run ahead of the blocks read: rows are read when shown.
    return porPosicao_ ? linhasPorPosicao_ : static_cast<int>(marcadores_.size());
}

int ModeloGrade::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : static_cast<int>(colunas_.size());
}

QVariant ModeloGrade::data(const QModelIndex& indice, int papel) const {
    // Invalid indexes, or ones with a parent, get an empty answer.
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const auto coluna = static_cast<size_t>(indice.column());
    switch (papel) {
    case Qt::DisplayRole:
        // A column's own formata takes precedence over the field's display text.
        if (const auto& formata = colunas_[coluna].formata) return formata(valorEm(indice.row(), coluna));
        return QString::fromStdString(textoCelula(indice.row(), indice.column()));
    case Qt::TextAlignmentRole:
        if (motor::tipoNumerico(definicoes_[coluna].tipo)) return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

std::string ModeloGrade::textoCelula(int linha, int coluna) const {
    const auto c = static_cast<size_t>(coluna);
    // Out-of-range cells give an empty text rather than failing.
    if (linha < 0 || linha >= rowCount() || c >= colunas_.size()) return {};
    const auto& valor = valorEm(linha, c);
    if (const auto& formata = colunas_[c].formata) return formata(valor).toStdString();
    return motor::textoExibido(definicoes_[c], valor);
}

QVariant ModeloGrade::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 &&
        secao < static_cast<int>(colunas_.size()))
        return colunas_[static_cast<size_t>(secao)].titulo;
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

bool ModeloGrade::canFetchMore(const QModelIndex& pai) const { return !pai.isValid() && !fim_; }

void ModeloGrade::fetchMore(const QModelIndex& pai) {
    // A view asking for more while rows are being inserted or the model reset gets nothing, so
    // insertions never nest.
    if (pai.isValid() || fim_ || inserindo_) return;
    Bloco bloco;
    try {
        bloco = leBloco();
    } catch (const std::exception& e) {
        // Called from the view's scrolling, where an exception cannot be handled: the grid
        // simply shows what it has.
        fim_ = true;
        qWarning("ModeloGrade: %s", e.what());
        return;
    }
    if (bloco.marcadores.empty()) return;
    const int primeira = rowCount();
    inserindo_ = true;
    // Rows are announced before anexa and confirmed after, as Qt requires.
    beginInsertRows({}, primeira, primeira + static_cast<int>(bloco.marcadores.size()) - 1);
    anexa(std::move(bloco));
    endInsertRows();
    inserindo_ = false;
}

int64_t ModeloGrade::marcadorDaLinha(int linha) const {
    if (porPosicao_) {
        // marcadores_.at raises std::out_of_range too, so both modes fail the same way on a bad
        // row.
        if (linha < 0 || linha >= linhasPorPosicao_) throw std::out_of_range("ModeloGrade: linha inexistente");
        return linha;
    }
    return marcadores_.at(static_cast<size_t>(linha));
}

int ModeloGrade::linhaDoMarcador(int64_t marcador) const {
    if (porPosicao_) return marcador >= 0 && marcador < linhasPorPosicao_ ? static_cast<int>(marcador) : -1;
    // Only bookmarks added since the last call go into the map; linhasIndexadas_ counts those
    // already there.
    for (; linhasIndexadas_ < marcadores_.size(); ++linhasIndexadas_)
        linhaPorMarcador_[marcadores_[linhasIndexadas_]] = static_cast<int>(linhasIndexadas_);
    auto it = linhaPorMarcador_.find(marcador);
    return it == linhaPorMarcador_.end() ? -1 : it->second;
}

int ModeloGrade::buscaLinhaDoMarcador(int64_t marcador) {
    int linha = linhaDoMarcador(marcador);
    if (linha < 0 && porPosicao_ && !fim_ && !inserindo_) {
        // Every row up to the count becomes a line now; each is read when the view shows it.
        const auto total = static_cast<int>(consulta_->quantidadeRegistros());
        // Position mode grows the count to the query's total at once instead of fetching block by
        // block, and fetches no more afterwards.
        fim_ = true;
        if (total > linhasPorPosicao_) {
            inserindo_ = true;
            beginInsertRows({}, linhasPorPosicao_, total - 1);
            linhasPorPosicao_ = total;
            endInsertRows();
            inserindo_ = false;
        }
        return linhaDoMarcador(marcador);
    }
    // In the usual mode blocks are read until the bookmark shows up or the rows end, which may
    // read the whole source.
    while (linha < 0 && canFetchMore({})) {
        fetchMore({});
        linha = linhaDoMarcador(marcador);
    }
    return linha;
}

void ModeloGrade::recarrega() {
    inserindo_ = true;
    beginResetModel();
    esquece();
    proximoMarcador_.reset();
    fim_ = true;
    try {
        if (propria_) abreCursor();
        resolveColunas();
        // The query is asked again whether its rows go by position.
        porPosicao_ = consulta_ && consulta_->linhasPorPosicao();
        anexa(leBloco());
    } catch (...) {
        // The reset is still closed on failure so the view stays consistent; the model is left
        // empty and ended, since esquece and fim_ came before.
        endResetModel();
        inserindo_ = false;
        throw;
    }
    endResetModel();
    inserindo_ = false;
}
