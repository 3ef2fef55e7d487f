#pragma once
// What tables, queries and in-memory tables have in common: fields (stored, calculated and
// lookup), the current row, the state, the hooks and the navigation vocabulary.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/definicao_tabela.h"
#include "engine/filtro.h"
#include "engine/valor.h"

namespace motor {

class ConjuntoDados;

enum class EstadoConjunto { Inativo, Navegacao, Edicao, Insercao };

struct OpcoesLocalizar {
    bool ignoraMaiusculas = false;
    bool chaveParcial = false;
};

// A handle on one field of the current row.
class Campo {
public:
    Campo(ConjuntoDados& conjunto, int indice) : c_(&conjunto), i_(indice) {}
    const std::string& nome() const;
    TipoCampo tipo() const;
    int tamanho() const;
    int indice() const { return i_; }
    const Valor& valor() const;
    bool ehNulo() const { return valor().ehNulo(); }
    std::string comoTexto() const;  // as shown: dates dd/mm/yyyy, decimals with a comma
    int64_t comoInteiro() const { return valor().comoInteiro(); }
    double comoReal() const { return valor().comoReal(); }
    bool comoBool() const { return valor().comoBool(); }
    void define(const Valor& v);
    Campo& operator=(const Valor& v) {
        define(v);
        return *this;
    }
    void limpa() { define(Valor()); }

private:
    ConjuntoDados* c_;
    int i_;
};

using Gancho = std::function<void(ConjuntoDados&)>;

class ConjuntoDados {
public:
    ConjuntoDados();
    virtual ~ConjuntoDados();
    ConjuntoDados(const ConjuntoDados&) = delete;
    ConjuntoDados& operator=(const ConjuntoDados&) = delete;

    // --- life ---
    void abre();
    void fecha();
    bool ativo() const { return estado_ != EstadoConjunto::Inativo; }
    EstadoConjunto estado() const { return estado_; }
    // Alias or folder the data set reads from; changing it needs the data set closed.
    const std::string& nomeBanco() const { return nomeBanco_; }
    void defineNomeBanco(const std::string& nome);
    // The file name shown in messages ("Tabela : OrcaOfic.DB").
    virtual std::string nomeArquivo() const = 0;

    // --- fields ---
    int quantidadeCampos() const { return static_cast<int>(campos_.size()); }
    const DefinicaoCampo& definicaoCampo(int i) const { return campos_[static_cast<size_t>(i)].def; }
    int indiceCampo(std::string_view nome) const;  // -1 when absent
    Campo campo(std::string_view nome);             // ErroBanco when absent
    Campo campo(int indice) { return Campo(*this, indice); }
    bool temCampo(std::string_view nome) const { return indiceCampo(nome) >= 0; }
    const Valor& valor(int indice) const;
    const Valor& valor(std::string_view nome) const;
    void defineValor(int indice, const Valor& v);
    void defineValor(std::string_view nome, const Valor& v);
    // Calculated fields are filled by aoCalcular; lookup fields read another data set by key.
    // Both are declared while the data set is closed.
    void adicionaCampoCalculado(const DefinicaoCampo& def);
    void adicionaCampoLookup(const DefinicaoCampo& def, std::string camposChave, ConjuntoDados* origem,
                             std::string camposChaveOrigem, std::string campoResultado);

    // --- navigation ---
    virtual void primeiro() = 0;
    virtual void ultimo() = 0;
    virtual void proximo() = 0;
    virtual void anterior() = 0;
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool vazio() const { return atual_ == nullptr && estado_ != EstadoConjunto::Insercao; }
    virtual int64_t quantidadeRegistros() = 0;
    virtual int64_t marcador() const = 0;  // a bookmark of the current row
    virtual void irParaMarcador(int64_t marcador) = 0;
    // Moves to the first row, in the active order, whose fields ("A;B") equal the values.
    virtual bool localiza(std::string_view campos, const std::vector<Valor>& valores, OpcoesLocalizar opcoes = {}) = 0;
    // Reads fields of the first matching row without moving; empty values when none matches.
    virtual std::vector<Valor> procura(std::string_view campos, const std::vector<Valor>& valores,
                                       std::string_view camposResultado) = 0;
    virtual void atualiza() = 0;  // re-reads the rows around the current one
    // Reads the current row and the ones after it, up to `maximo`, and leaves the data set where
    // that walk with proximo leaves it: on the first row not read, or at the end (eof) on the last.
    // Appends each row's bookmark to `marcadores` and the values of the fields `campos` (indices)
    // to `valores`, row after row; returns how many rows were read.
    virtual size_t leAdiante(const std::vector<int>& campos, size_t maximo, std::vector<int64_t>& marcadores,
                             std::vector<Valor>& valores);

    // --- filter ---
    // The filter text is parsed (never pasted into SQL); a bad text, or one the database cannot
    // run, raises ErroBanco and leaves the previous filter in place.
    void defineFiltro(const std::string& texto);
    const std::string& textoFiltro() const { return textoFiltro_; }
    void defineFiltrado(bool ligado);
    bool filtrado() const { return filtrado_; }

    // --- editing (read-only data sets refuse) ---
    virtual void edita();
    virtual void insere();
    void acrescenta() { insere(); }
    virtual void grava();
    virtual void cancela();
    virtual void exclui();
    bool modificado() const { return modificado_; }

    // --- hooks ---
    Gancho antesAbrir, depoisAbrir, antesFechar;
    Gancho antesInserir, depoisInserir, aoNovoRegistro;
    Gancho antesEditar, depoisEditar;
    Gancho antesGravar, depoisGravar;
    Gancho antesCancelar, depoisCancelar;
    Gancho antesExcluir, depoisExcluir;
    Gancho aoCalcular;
    Gancho depoisRolar;

    // Observers are told when the current row changes or the data set opens or closes
    // (details of a master/detail link, grids).
    int observa(std::function<void()> aviso);
    void deixaDeObservar(int id);
    // Expires when the data set is destroyed, so a detail never reaches a master that is gone.
    std::weak_ptr<const int> vida() const { return vida_; }

    // Controls bound to fields. antesDeGravar is told before a post, and before a move decides
    // whether there is a change to post, so that what is being typed is written first; it may
    // throw to stop the post. valoresMudaram is told when values of the current row change while
    // the row stays: a field set while editing, the row read again as editing starts.
    struct ObservadorCampos {
        std::function<void()> antesDeGravar;
        std::function<void()> valoresMudaram;
    };
    int observaCampos(ObservadorCampos observador);
    void deixaDeObservarCampos(int id);

protected:
    struct CampoInterno {
        DefinicaoCampo def;
        enum class Tipo { Armazenado, Calculado, Lookup } tipo = Tipo::Armazenado;
        std::vector<std::string> camposChave, camposChaveOrigem;
        ConjuntoDados* origem = nullptr;
        std::string campoResultado;
    };

    virtual void abreInterno() = 0;
    virtual void fechaInterno() = 0;
    virtual ResolvedorCampo resolvedorFiltro() const;
    virtual void filtroMudou() {}

    // Subclasses call these.
    void defineCamposArmazenados(std::vector<DefinicaoCampo> campos);
    int quantidadeArmazenados() const { return armazenados_; }
    void defineLinhaAtual(const Valor* linha);  // nullptr when there is no row
    const Valor* linhaAtual() const { return atual_; }
    void defineEstado(EstadoConjunto e) { estado_ = e; }
    void defineFimInicio(bool eof, bool bof) {
        eof_ = eof;
        bof_ = bof;
    }
    void avisaRolagem();
    // Moving to another row does nothing beyond the move: nobody observes it, no hook runs and
    // there are no calculated or lookup fields to fill.
    bool rolagemSemEfeitos() const;
    void avisaAntesDeGravar();
    void avisaValoresMudaram();
    void garanteNavegacao();  // posts or cancels a pending edit before moving
    void exigeAtivo() const;
    void exigeEdicao() const;
    // Edit buffer used while editing or inserting.
    std::vector<Valor>& buffer() { return edicao_; }
    void iniciaBuffer(const Valor* origem);
    void limpaModificado() { modificado_ = false; }
    const Filtro& filtroAtivo() const { return filtroEfetivo_; }
    void calculaCampos();

    std::string nomeBanco_;
    std::vector<CampoInterno> campos_;

private:
    void recalculaFiltro();
    // Tells the subclass of the filter now set; when it fails there, the filter given before
    // (text and switch) is put back and the failure names the refused filter.
    void aplicaFiltro(const std::string& textoAnterior, bool filtradoAnterior);

    int armazenados_ = 0;
    EstadoConjunto estado_ = EstadoConjunto::Inativo;
    const Valor* atual_ = nullptr;
    std::vector<Valor> edicao_;
    std::vector<Valor> calculados_;
    bool eof_ = true, bof_ = true;
    bool modificado_ = false;
    bool calculando_ = false;
    std::string textoFiltro_;
    bool filtrado_ = false;
    Filtro filtroEfetivo_;
    std::vector<std::pair<int, std::function<void()>>> observadores_;
    std::vector<std::pair<int, ObservadorCampos>> observadoresCampos_;
    int proximoObservador_ = 1;
    std::shared_ptr<const int> vida_ = std::make_shared<const int>(0);
};

}  // namespace motor
