/*
 * Implements the shared part of a dataset: the field list, with stored fields first and calculated
 * and lookup fields after them, the current row, the edit buffer, the filter and the observers.
 * Subclasses position rows through the internal hooks (abreInterno, fechaInterno, filtroMudou,
 * proximo) and point atual_ at the row's values through defineLinhaAtual, which also recomputes
 * calculated fields. Reads go through valor, which picks the edit buffer during an edit or
 * insertion and the current row otherwise. Writes must happen in an edit state, and leaving that
 * state through garanteNavegacao saves only when something changed. Here the dataset is read-only.
 */
#include "conjunto_dados.h"

#include <algorithm>

#include "engine/conversao_campo.h"
#include "engine/erro_banco.h"

namespace motor {

// ---------------- Campo ----------------

const std::string& Campo::nome() const { return c_->definicaoCampo(i_).nome; }
// Campo holds only the dataset and an index, so every accessor reflects the current row at the
// moment it is called.
TipoCampo Campo::tipo() const { return c_->definicaoCampo(i_).tipo; }
int Campo::tamanho() const { return c_->definicaoCampo(i_).tamanho; }
const Valor& Campo::valor() const { return c_->valor(i_); }
std::string Campo::comoTexto() const { return textoExibido(c_->definicaoCampo(i_), valor()); }
void Campo::define(const Valor& v) { c_->defineValor(i_, v); }

// ---------------- ConjuntoDados ----------------

ConjuntoDados::ConjuntoDados() = default;
ConjuntoDados::~ConjuntoDados() = default;

// Opening an open dataset does nothing. If abreInterno throws, the dataset goes back to Inativo
// with no current row and the exception goes on.
void ConjuntoDados::abre() {
    if (ativo()) return;
    if (antesAbrir) antesAbrir(*this);
    estado_ = EstadoConjunto::Navegacao;
    try {
        abreInterno();  // positions on the first row, telling the observers
    } catch (...) {
        estado_ = EstadoConjunto::Inativo;
        atual_ = nullptr;
        throw;
    }
    if (depoisAbrir) depoisAbrir(*this);
}

void ConjuntoDados::fecha() {
    if (!ativo()) return;
    if (antesFechar) antesFechar(*this);
    // A pending edit is discarded, not saved, when the dataset closes.
    if (estado_ == EstadoConjunto::Edicao || estado_ == EstadoConjunto::Insercao) cancela();
    fechaInterno();
    estado_ = EstadoConjunto::Inativo;
    atual_ = nullptr;
    // Both ends are reported reached, and observers are told so views can show no row.
    eof_ = bof_ = true;
    edicao_.clear();
    avisaRolagem();
}

void ConjuntoDados::defineNomeBanco(const std::string& nome) {
    if (ativo()) throw ErroBanco("Não é possível mudar o banco de dados de um conjunto aberto");
    nomeBanco_ = nome;
}

// A linear search over stored, calculated and lookup fields, matched by mesmoNome; -1 when absent.
int ConjuntoDados::indiceCampo(std::string_view nome) const {
    for (size_t i = 0; i < campos_.size(); ++i)
        if (mesmoNome(campos_[i].def.nome, nome)) return static_cast<int>(i);
    return -1;
}

Campo ConjuntoDados::campo(std::string_view nome) {
    int i = indiceCampo(nome);
    if (i < 0) throw ErroBanco(nomeArquivo() + ": campo '" + std::string(nome) + "' não encontrado");
    return Campo(*this, i);
}

// Indexes from armazenados_ upward address calculados_: with 3 stored fields, index 4 reads
// calculados_[1]. An index out of range, or a stored field with no current row, returns a shared
// null value.
const Valor& ConjuntoDados::valor(int i) const {
    static const Valor nulo;
    if (i < 0 || i >= quantidadeCampos()) return nulo;
    if (i >= armazenados_) {
        size_t k = static_cast<size_t>(i - armazenados_);
        return k < calculados_.size() ? calculados_[k] : nulo;
    }
    if (estado_ == EstadoConjunto::Edicao || estado_ == EstadoConjunto::Insercao)
        return edicao_[static_cast<size_t>(i)];
    return atual_ ? atual_[i] : nulo;
}

const Valor& ConjuntoDados::valor(std::string_view nome) const {
    int i = indiceCampo(nome);
    if (i < 0) throw ErroBanco(nomeArquivo() + ": campo '" + std::string(nome) + "' não encontrado");
    return valor(i);
}

void ConjuntoDados::defineValor(std::string_view nome, const Valor& v) { defineValor(campo(nome).indice(), v); }

// A calculated or lookup field accepts a value only inside aoCalcular. A stored field needs an
// edit state; its value is normalized, marked modified, and calculated fields and observers are
// updated.
void ConjuntoDados::defineValor(int i, const Valor& v) {
    if (i < 0 || i >= quantidadeCampos()) throw ErroBanco(nomeArquivo() + ": campo inexistente");
    const auto& c = campos_[static_cast<size_t>(i)];
    if (c.tipo != CampoInterno::Tipo::Armazenado) {
        if (!calculando_) throw ErroBanco("Campo calculado só pode receber valor no cálculo: " + c.def.nome);
        calculados_[static_cast<size_t>(i - armazenados_)] = v;
        return;
    }
    exigeEdicao();
    edicao_[static_cast<size_t>(i)] = normalizaValor(c.def, v);
    modificado_ = true;
    calculaCampos();
    avisaValoresMudaram();
}

void ConjuntoDados::adicionaCampoCalculado(const DefinicaoCampo& def) {
    if (ativo()) throw ErroBanco("Campos calculados são declarados com o conjunto fechado");
    CampoInterno c;
    c.def = def;
    c.tipo = CampoInterno::Tipo::Calculado;
    campos_.push_back(std::move(c));
}

// Declared fields are split with separaCampos; there must be at least one, as many as the source
// fields, and a source.
void ConjuntoDados::adicionaCampoLookup(const DefinicaoCampo& def, std::string camposChave, ConjuntoDados* origem,
                                        std::string camposChaveOrigem, std::string campoResultado) {
    if (ativo()) throw ErroBanco("Campos de pesquisa são declarados com o conjunto fechado");
    CampoInterno c;
    c.def = def;
    c.tipo = CampoInterno::Tipo::Lookup;
    c.camposChave = separaCampos(camposChave);
    c.camposChaveOrigem = separaCampos(camposChaveOrigem);
    c.origem = origem;
    c.campoResultado = std::move(campoResultado);
    if (c.camposChave.empty() || c.camposChave.size() != c.camposChaveOrigem.size() || !origem)
        throw ErroBanco("Campo de pesquisa mal definido: " + def.nome);
    campos_.push_back(std::move(c));
}

// Stored fields are replaced and the calculated and lookup ones kept after them in their order.
// The filter is parsed again because its names resolve against the new stored fields.
void ConjuntoDados::defineCamposArmazenados(std::vector<DefinicaoCampo> campos) {
    std::vector<CampoInterno> extras;
    for (auto& c : campos_)
        if (c.tipo != CampoInterno::Tipo::Armazenado) extras.push_back(std::move(c));
    campos_.clear();
    for (auto& d : campos) {
        CampoInterno c;
        c.def = std::move(d);
        campos_.push_back(std::move(c));
    }
    armazenados_ = static_cast<int>(campos_.size());
    for (auto& e : extras) campos_.push_back(std::move(e));
    calculados_.assign(campos_.size() - static_cast<size_t>(armazenados_), Valor());
    recalculaFiltro();
}

void ConjuntoDados::defineLinhaAtual(const Valor* linha) {
    atual_ = linha;
    calculaCampos();
}

// Every calculated value is cleared first, so with no row and no edit they all read as null.
void ConjuntoDados::calculaCampos() {
    if (calculados_.empty()) return;
    for (auto& v : calculados_) v = Valor();
    if (!atual_ && estado_ != EstadoConjunto::Edicao && estado_ != EstadoConjunto::Insercao) return;
    for (size_t k = 0; k < calculados_.size(); ++k) {
        const auto& c = campos_[static_cast<size_t>(armazenados_) + k];
        if (c.tipo != CampoInterno::Tipo::Lookup || !c.origem || !c.origem->ativo()) continue;
        std::vector<Valor> chave;
        bool algumNulo = false;
        for (const auto& f : c.camposChave) {
            chave.push_back(valor(f));
            algumNulo = algumNulo || chave.back().ehNulo();
        }
        // A lookup with any null key field stays null and queries nothing.
        if (algumNulo) continue;
        std::string campos;
        // Source key names are joined with ';': keys cliente;loja against codigo;filial search
        // procura for "codigo;filial", with the first match giving the value.
        for (const auto& f : c.camposChaveOrigem) campos += (campos.empty() ? "" : ";") + f;
        auto r = c.origem->procura(campos, chave, c.campoResultado);
        if (!r.empty()) calculados_[k] = r[0];
    }
    if (aoCalcular) {
        // calculando_ is what lets aoCalcular assign calculated fields; it is cleared whether the
        // handler returns or throws.
        calculando_ = true;
        try {
            aoCalcular(*this);
        } catch (...) {
            calculando_ = false;
            throw;
        }
        calculando_ = false;
    }
}

// A text that fails to parse restores the previous one and rethrows. It is applied only when
// filtering is on and the dataset is open.
void ConjuntoDados::defineFiltro(const std::string& texto) {
    auto anterior = textoFiltro_;
    textoFiltro_ = texto;
    try {
        recalculaFiltro();
    } catch (...) {
        textoFiltro_ = anterior;
        throw;
    }
    if (filtrado_ && ativo()) aplicaFiltro(anterior, filtrado_);
}

void ConjuntoDados::defineFiltrado(bool ligado) {
    if (filtrado_ == ligado) return;
    filtrado_ = ligado;
    recalculaFiltro();
    // The previous switch state is the opposite of ligado, as it differed before.
    if (ativo()) aplicaFiltro(textoFiltro_, !ligado);
}

void ConjuntoDados::aplicaFiltro(const std::string& textoAnterior, bool filtradoAnterior) {
    const auto novo = textoFiltro_;
    auto voltaAoAnterior = [&] {
        textoFiltro_ = textoAnterior;
        filtrado_ = filtradoAnterior;
        recalculaFiltro();
    };
    try {
        garanteNavegacao();  // a pending edit fails on its own account, not the filter's
    } catch (...) {
        voltaAoAnterior();
        throw;
    }
    try {
        filtroMudou();
    } catch (const ErroBanco&) {
        // The database cannot run it: left installed, every later move would fail too.
        voltaAoAnterior();
        // Running filtroMudou again under the restored filter puts the rows back as they were
        // before the refused one.
        filtroMudou();
        throw ErroBanco(Filtro::mensagemRecusadoPeloBanco(novo));
    }
}

ResolvedorCampo ConjuntoDados::resolvedorFiltro() const {
    return [this](std::string_view nome) -> std::optional<DefinicaoCampo> {
        int i = indiceCampo(nome);
        // Only stored fields can be named in a filter; calculated and lookup fields resolve to
        // nothing.
        if (i < 0 || i >= armazenados_) return std::nullopt;
        return campos_[static_cast<size_t>(i)].def;
    };
}

void ConjuntoDados::recalculaFiltro() {
    // Parsed even while switched off, so a bad text is refused when it is set.
    if (armazenados_ == 0) {
        filtroEfetivo_ = Filtro();
        return;
    }
    auto f = Filtro::analisa(textoFiltro_, resolvedorFiltro());
    filtroEfetivo_ = filtrado_ ? f : Filtro();
}

// Editing, inserting and deleting throw here, and saving and cancelling do nothing.
void ConjuntoDados::edita() { throw ErroBanco(nomeArquivo() + ": conjunto somente leitura"); }
void ConjuntoDados::insere() { throw ErroBanco(nomeArquivo() + ": conjunto somente leitura"); }
void ConjuntoDados::grava() {}
void ConjuntoDados::cancela() {}
void ConjuntoDados::exclui() { throw ErroBanco(nomeArquivo() + ": conjunto somente leitura"); }

int ConjuntoDados::observa(std::function<void()> aviso) {
    observadores_.emplace_back(proximoObservador_, std::move(aviso));
    // One counter serves both observer lists, so ids never collide between them; removing an
    // unknown id does nothing.
    return proximoObservador_++;
}

void ConjuntoDados::deixaDeObservar(int id) {
    observadores_.erase(std::remove_if(observadores_.begin(), observadores_.end(),
                                       [id](const auto& o) { return o.first == id; }),
                        observadores_.end());
}

void ConjuntoDados::avisaRolagem() {
    // depoisRolar runs before the observers, and only while the dataset is open.
    if (depoisRolar && ativo()) depoisRolar(*this);
    if (observadores_.empty()) return;
    auto copia = observadores_;  // an observer may unsubscribe while being told
    for (auto& o : copia) o.second();
}

// True when moving to another row needs no notice and no calculation.
bool ConjuntoDados::rolagemSemEfeitos() const {
    return observadores_.empty() && !depoisRolar && !aoCalcular && calculados_.empty();
}

// Reads up to maximo rows from the current one onward, stopping at the end. Values are appended
// flat, so row r, field j is at r * campos.size() + j after what was already there. The dataset is
// left past the last row read.
size_t ConjuntoDados::leAdiante(const std::vector<int>& campos, size_t maximo, std::vector<int64_t>& marcadores,
                                std::vector<Valor>& valores) {
    size_t lidas = 0;
    for (; lidas < maximo && !eof(); ++lidas) {
        marcadores.push_back(marcador());
        for (int i : campos) valores.push_back(valor(i));
        proximo();
    }
    return lidas;
}

int ConjuntoDados::observaCampos(ObservadorCampos observador) {
    observadoresCampos_.emplace_back(proximoObservador_, std::move(observador));
    return proximoObservador_++;
}

void ConjuntoDados::deixaDeObservarCampos(int id) {
    observadoresCampos_.erase(std::remove_if(observadoresCampos_.begin(), observadoresCampos_.end(),
                                             [id](const auto& o) { return o.first == id; }),
                              observadoresCampos_.end());
}

void ConjuntoDados::avisaAntesDeGravar() {
    if (observadoresCampos_.empty()) return;
    auto copia = observadoresCampos_;
    for (auto& o : copia)
        if (o.second.antesDeGravar) o.second.antesDeGravar();
}

void ConjuntoDados::avisaValoresMudaram() {
    if (observadoresCampos_.empty()) return;
    auto copia = observadoresCampos_;
    for (auto& o : copia)
        if (o.second.valoresMudaram) o.second.valoresMudaram();
}

// Observers are told before the choice, so values they set still count toward modificado_.
void ConjuntoDados::garanteNavegacao() {
    if (estado_ == EstadoConjunto::Edicao || estado_ == EstadoConjunto::Insercao) {
        avisaAntesDeGravar();
        if (modificado_) grava();
        else cancela();
    }
}

void ConjuntoDados::exigeAtivo() const {
    if (!ativo()) throw ErroBanco(nomeArquivo() + ": operação com o conjunto fechado");
}

void ConjuntoDados::exigeEdicao() const {
    if (estado_ != EstadoConjunto::Edicao && estado_ != EstadoConjunto::Insercao)
        throw ErroBanco(nomeArquivo() + ": o conjunto não está em edição ou inclusão");
}

// A null origin gives an all-null buffer for an insertion; otherwise the stored values of that row
// are copied.
void ConjuntoDados::iniciaBuffer(const Valor* origem) {
    edicao_.assign(static_cast<size_t>(armazenados_), Valor());
    if (origem)
        for (int i = 0; i < armazenados_; ++i) edicao_[static_cast<size_t>(i)] = origem[i];
    modificado_ = false;
}

}  // namespace motor
