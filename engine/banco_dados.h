#pragma once
// One data folder: one database file holding every table of the folder, and the lock file
// beside it through which desktops see each other's row locks.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/armazenamento.h"
#include "engine/definicao_tabela.h"
#include "engine/servidor.h"

namespace motor {

class TravasRegistro;

class BancoDados {
public:
    static constexpr const char* kArquivoBanco = "dados.sqlite";
    static constexpr const char* kArquivoTravas = "dados.sqlite.travas";

    // pasta empty means a private in-memory database (no lock file). With a server, the folder's
    // tables are in the server's schema for it.
    explicit BancoDados(std::string pasta, const Servidor* servidor = nullptr);
    ~BancoDados();
    BancoDados(const BancoDados&) = delete;
    BancoDados& operator=(const BancoDados&) = delete;

    const std::string& pasta() const { return pasta_; }
    bool emMemoria() const { return pasta_.empty(); }
    std::string caminhoTravas() const;
    // A new holder of row locks for the folder of a lock file (caminhoTravas of this database or
    // of an attached one): on the server when the folder is there, else in the file.
    std::shared_ptr<TravasRegistro> novasTravas(const std::string& caminhoTravas) const;
    Conexao& conexao() { return *conexao_; }

    bool existeTabela(std::string_view nomeTabela);
    std::vector<std::string> tabelas();
    void criaTabela(const DefinicaoTabela& definicao);     // ErroBanco when it exists
    void excluiTabela(std::string_view nomeTabela);        // ErroBanco when missing
    void esvaziaTabela(std::string_view nomeTabela);
    void adicionaCampo(std::string_view nomeTabela, const DefinicaoCampo& campo);
    void criaIndice(std::string_view nomeTabela, const DefinicaoIndice& indice);
    // The table's fields and indexes as stored; ErroBanco when the table does not exist.
    const DefinicaoTabela& definicao(std::string_view nomeTabela);

    // Name of the storage index that realises a named index of a table.
    static std::string nomeIndiceArmazenado(std::string_view nomeTabela, std::string_view nomeIndice);

    // The server schema of a folder of the installation: its path below the installation folder,
    // stable from one run to the next ("." for the installation folder itself).
    static std::string esquemaDaPasta(const std::string& pasta, const std::string& raiz);
    static bool estaFora(const std::string& pasta, const std::string& raiz);

    // Makes the database of another folder reachable in this one's SQL; returns its schema name.
    std::string anexaPasta(const std::string& pasta);
    // The lock file of the folder whose database has that schema name in this one's SQL ("main"
    // or a name anexaPasta gave); empty for one without locks.
    std::string caminhoTravasDoEsquema(const std::string& esquema) const;

    // Transactions nest: the outermost one commits, inner ones are savepoints.
    void iniciaTransacao();
    void confirmaTransacao();
    void desfazTransacao();
    int profundidadeTransacao() const { return profundidade_; }
    // Outermost transactions open in this process, over every database. The desktop processes
    // no events while one is open: a save made meanwhile by another window would join it, and be
    // undone with it after its user was told it was saved.
    static int transacoesAbertas();
    // Runs acao when the outermost transaction ends, committed or undone; at once when none is
    // open. Row locks taken inside a transaction are let go this way.
    void aoFimDaTransacao(std::function<void()> acao);

private:
    void esqueceDefinicao(std::string_view nomeTabela);
    void encerraTransacao();

    std::string pasta_;
    std::optional<Servidor> servidor_;
    std::unique_ptr<Conexao> conexao_;
    std::map<std::string, std::unique_ptr<DefinicaoTabela>> definicoes_;
    std::map<std::string, std::string> anexos_;  // folder -> schema name
    int profundidade_ = 0;
    std::vector<std::function<void()>> aoFimDaTransacao_;
};

}  // namespace motor
