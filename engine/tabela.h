#pragma once
// A cursor over one stored table. It walks by key (keyset): it reads a window of rows from the
// current key on in the active order, so a walk costs only the rows it visits, and another
// desktop's posts are seen at the next window.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/conjunto_dados.h"
#include "engine/motor.h"

namespace motor {

class TravasRegistro;

class Tabela : public ConjuntoDados {
public:
    Tabela(Motor& motor, std::string nomeBanco = {}, std::string nomeTabela = {});
    ~Tabela() override;

    const std::string& nomeTabela() const { return nomeTabela_; }
    void defineNomeTabela(const std::string& nome);  // closed only
    std::string nomeArquivo() const override { return nomeTabela_; }
    Motor& motorDados() { return motor_; }
    BancoDados& banco();  // the database of this table (resolved now)

    // --- definitions the table carries, for creating it (scratch tables, the catalogue) ---
    void defineDefinicao(DefinicaoTabela def) { definicaoPropria_ = std::move(def); }
    const DefinicaoTabela& definicaoPropria() const { return definicaoPropria_; }
    void criaTabela();    // from definicaoPropria(); closed only
    void excluiTabela();  // closed only
    void esvazia();       // deletes every row
    bool existe();
    // The stored definition, once open.
    const DefinicaoTabela& definicao() const { return def_; }

    // --- active order ---
    // By a named secondary index; empty means the primary key. Reopening is not required.
    void defineIndice(const std::string& nomeIndice);
    const std::string& nomeIndice() const { return nomeIndice_; }
    // By a list of fields "Filial;Codigo" (any fields; no stored index needed).
    void defineCamposIndice(const std::string& campos);
    const std::string& camposIndice() const { return camposIndice_; }
    // Fields of the active order as declared (without the tie-breaking key).
    std::vector<std::string> camposOrdem() const;

    // --- key search on the active order (a prefix of its fields) ---
    bool buscaChave(const std::vector<Valor>& chave);  // exact; does not move when absent
    // First row at or after the key; with no such row, the last row.
    void buscaProxima(const std::vector<Valor>& chave);

    // --- ranges and master/detail ---
    // Only rows whose leading order fields lie between inicio and fim (inclusive, compared in
    // key order on as many fields as given).
    void defineFaixa(const std::vector<Valor>& inicio, const std::vector<Valor>& fim);
    void cancelaFaixa();
    // Shows only rows whose leading order fields equal camposMestre ("Filial;Codigo") of the
    // master's current row; follows the master as it moves.
    void defineMestre(ConjuntoDados* mestre, const std::string& camposMestre);
    void cancelaMestre();

    // --- navigation ---
    void primeiro() override;
    void ultimo() override;
    void proximo() override;
    void anterior() override;
    int64_t quantidadeRegistros() override;
    // A bookmark names the row under the key it had: once the row is gone or has another key,
    // irParaMarcador finds no row (ErroBanco), never another one.
    int64_t marcador() const override;
    void irParaMarcador(int64_t marcador) override;
    bool localiza(std::string_view campos, const std::vector<Valor>& valores, OpcoesLocalizar opcoes = {}) override;
    std::vector<Valor> procura(std::string_view campos, const std::vector<Valor>& valores,
                               std::string_view camposResultado) override;
    void atualiza() override;
    // Past the window, reads the rows straight into the caller's storage when moving has no
    // effects to run (no observers, hooks or calculated fields).
    size_t leAdiante(const std::vector<int>& campos, size_t maximo, std::vector<int64_t>& marcadores,
                     std::vector<Valor>& valores) override;

    // --- editing ---
    // Takes the row lock and re-reads the row; refused (ErroBanco) when the row is gone or no
    // longer has the key it showed.
    void edita() override;
    void insere() override;
    // Durable before it returns (or part of the open transaction). Writes only the row the edit
    // started from: when it is gone or has another key, ErroBanco and the cursor stays in edit.
    void grava() override;
    void cancela() override;
    void exclui() override;  // likewise only the row the cursor shows

    // Holds record locks on edit; in-memory tables do without.
    void usaTravas(bool sim) { usaTravas_ = sim; }
    // Every row of the table for this cursor alone, for work that edits many of them in one
    // transaction (rows then take no lock of their own). Held until the open transaction ends, or
    // outside one until liberaTabela. Throws ErroBanco when another cursor or desktop holds the
    // table or edits one of its rows.
    void travaTabela();
    void liberaTabela();
    // This cursor and `outra` (both open, on the same data folder) hold locks as one: what one
    // of them holds never refuses the other. Call it before either holds a lock.
    void compartilhaTravas(Tabela& outra);

protected:
    void abreInterno() override;
    void fechaInterno() override;
    void filtroMudou() override;

private:
    struct CampoOrdem {
        int coluna;  // index among the stored fields; -1 for the row identity
        bool descendente;
    };
    enum class Sentido { Frente, Tras };

    void resolveOrdem();
    // Switches the active order keeping the current row; an unknown index or field leaves the
    // previous order in place.
    void trocaOrdem(const std::string& nomeIndice, const std::string& camposIndice);
    void recompoeCondicaoBase();
    std::string colunaSql(const CampoOrdem& c) const;
    // The texts every read repeats, built when the table opens or its order changes.
    void preparaTextosSql();
    const std::string& ordemSql(Sentido s) const { return ordemSql_[s == Sentido::Frente ? 0 : 1]; }
    // The rows of a read that go to the caller of leAdiante: the first `restantes` ones, only the
    // fields `campos`, with the row identities apart.
    // A read of only some fields: its select, and the column each stored field it needs (and the
    // row identity, at colunaId_) has there, -1 for the fields it leaves out.
    struct SelecaoEstreita {
        std::vector<int> campos;  // as leAdiante was asked for them
        std::string selectDe;
        std::vector<int> coluna;
    };
    struct LeituraDireta {
        const std::vector<int>& campos;
        std::vector<int64_t>& marcadores;
        std::vector<Valor>& valores;
        size_t restantes;
        // When given, the read selects only the fields wanted and the key, and of the row after
        // the caller's ones only its identity is read, into `seguinte`.
        const SelecaoEstreita* estreita = nullptr;
        int64_t seguinte = -1;
    };
    // Where a read appends its rows: whole (every field, then the row identity) to `linhas`, once
    // `direta`, when given, has had its rows.
    struct Destino {
        Destino(std::vector<Valor>& linhas, LeituraDireta* direta = nullptr) : linhas(linhas), direta(direta) {}
        std::vector<Valor>& linhas;
        LeituraDireta* direta;
    };
    // What a read after a key is for: a walk reads window after window from the last row it
    // has; a positioning reads once.
    enum class Leitura { Passeio, Posicao };
    // Reads up to `limite` rows after (or before) the key `chave` of order values, or from the
    // start (end) when chave is null; `inclusivo` includes rows equal to the key prefix.
    size_t busca(Sentido s, const std::vector<Valor>* chave, bool inclusivo, size_t limite, Destino destino,
                 Leitura leitura = Leitura::Passeio);
    // The same read as one statement, when the key allows it (see the definition); nullopt when not.
    std::optional<size_t> buscaNumaLeitura(Sentido s, const std::vector<Valor>& chave, bool inclusivo,
                                           Leitura leitura, size_t limite, Destino destino);
    bool sobe(Sentido s, size_t campo) const { return (s == Sentido::Frente) != ordem_[campo].descendente; }
    // Runs one read: the base conditions plus `condicao`, in the active order, appending rows.
    size_t executaBusca(Sentido s, const std::string& condicao, const std::vector<Valor>& parametros, size_t limite,
                        Destino destino);
    std::string textoBusca(Sentido s, const std::string& condicao, const SelecaoEstreita* estreita = nullptr) const;
    // The narrow select for leAdiante's fields; null when it would read every field anyway.
    const SelecaoEstreita* selecaoEstreita(const std::vector<int>& campos);
    size_t executaTextoBusca(const std::string& sql, const std::vector<Valor>& parametros, size_t limite,
                             Destino destino);
    // Rows at or after (inclusivo) or strictly after the values, in the order of the fields from
    // `inicio` on, as one SQL expression appended to `sql` (only its parameters when sql is null).
    void expressaoDepois(size_t inicio, const std::vector<Valor>& valores, bool inclusivo, bool paraFrente,
                         std::string* sql, std::vector<Valor>& parametros) const;
    void invertePosicoes(std::vector<Valor>& linhas, size_t n) const;
    std::vector<Valor> chaveDaLinha(const Valor* linha) const;
    void posicionaJanela(std::vector<Valor>&& linhas, size_t n, size_t pos, bool eof, bool bof);
    // An empty buffer for the next window, with the memory of the window before last.
    std::vector<Valor> janelaParaLer();
    void posicionaEm(const std::vector<Valor>& chave);  // first row at or after the order key, else last
    void semLinhas();
    bool leLinhaPorIdentidade(int64_t id, std::vector<Valor>& destino, bool aplicaCondicao);
    std::string chaveTrava(const Valor* linha) const;
    // The part of a bookmark that tells the row's key.
    // The bookmark of a row of the window: its identity and a print of its key.
    int64_t marcadorDaLinha(const Valor* linha) const;
    uint64_t impressaoChave(const Valor* linha) const;
    // A condition (with its parameters) that only the row `linha` was read from meets: its
    // identity under the key it had. A post or delete that meets no row finds it gone.
    std::string ondeMesmaLinha(const Valor* linha, std::vector<Valor>& parametros) const;
    // The statement that inserts a row: every stored field, an autoincrement given blank taking the
    // next number.
    const std::string& sqlInsere();
    TravasRegistro& travas();
    // Lets go of a row lock; inside a transaction only when it ends, since the other desktops
    // read the row as it was until the commit.
    void soltaTrava(const std::string& chave);
    // Runs now, or when the open transaction ends.
    void noFimDaTransacao(std::function<void()> acao);
    std::vector<Valor> normalizaChave(const std::vector<Valor>& chave) const;
    void mestreMoveu();
    bool mestreSemLinhaAgora() const;
    void exigeLinha() const;

    Motor& motor_;
    std::string nomeTabela_;
    BancoDados* banco_ = nullptr;
    DefinicaoTabela def_;
    DefinicaoTabela definicaoPropria_;
    std::string nomeIndice_, camposIndice_;
    std::vector<CampoOrdem> ordem_;
    size_t camposDeclaradosOrdem_ = 0;
    std::vector<std::string> colunasOrdem_;  // quoted, one per order field
    std::string selectDe_;                   // "SELECT <fields>, rowid FROM <table>"
    std::string ordemSql_[2];                // forwards, backwards
    std::vector<std::string> sqlBuscaChave_;  // exact search by the first n order fields, no blanks
    // Texts of buscaNumaLeitura, by the shape of the key they were made for.
    struct TextoNumaLeitura {
        Sentido sentido;
        size_t campos;
        uint64_t brancos;  // bit i: field i of the key is blank
        bool inclusivo;
        bool estreita;
        std::string sql;
    };
    std::vector<TextoNumaLeitura> sqlNumaLeitura_;
    std::optional<SelecaoEstreita> estreita_;  // the last one leAdiante used
    std::string sqlInsere_;                   // built on the first insert
    int colunaId_ = 0;  // position of the row identity in a fetched row
    size_t largura_ = 0;  // values per fetched row

    // Conditions on every read: filter, range, master link.
    std::string condicaoBase_;
    std::vector<Valor> parametrosBase_;
    std::optional<std::pair<std::vector<Valor>, std::vector<Valor>>> faixa_;
    // The values the base conditions fix by equality on the leading order fields.
    std::vector<Valor> fixos_;
    ConjuntoDados* mestre_ = nullptr;
    std::weak_ptr<const int> vidaMestre_;
    std::vector<std::string> camposMestre_;
    int observadorMestre_ = 0;
    bool mestreSemLinha_ = false;

    // The window of rows read, flattened, `largura_` values each.
    std::vector<Valor> janela_;
    size_t linhasJanela_ = 0, posicao_ = 0;
    // The window before last, emptied: a long walk reads each batch into memory it already
    // has, instead of allocating (and touching for the first time) a new window per batch.
    std::vector<Valor> janelaLivre_;
    size_t tamanhoLote_ = 16;

    bool usaTravas_ = true;
    std::shared_ptr<TravasRegistro> travas_;  // shared with releases waiting for a commit
    std::string chaveTravada_;
    uint64_t janelaLidaEm_ = 0;
    std::vector<int> colunasChave_;  // the primary key's columns, which name a row's lock  // TravasRegistro::agora() when the window's rows were read
};

}  // namespace motor
