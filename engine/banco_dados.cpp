#include "banco_dados.h"

#include <algorithm>
#include <atomic>

#include "engine/erro_banco.h"

namespace motor {

namespace {

std::atomic<int> transacoesNoProcesso{0};

// The fields of an index followed by the primary key fields it lacks, in key order.
std::vector<std::string> comChavePrimaria(std::vector<std::string> campos, const DefinicaoTabela& def) {
    if (auto pk = def.chavePrimaria())
        for (const auto& f : pk->campos)
            if (std::none_of(campos.begin(), campos.end(), [&](const std::string& c) { return mesmoNome(c, f); }))
                campos.push_back(f);
    return campos;
}

// SQLite lets keys that hold a blank (null) repeat; for the desktop engine a blank is a value like
// any other, and a cursor needs every key distinct to walk by key. Only rows with a blank key
// field enter this index, so the others pay nothing for it.
std::string chaveComBrancos(Conexao& cx, const std::string& nome, const DefinicaoTabela& def,
                            const DefinicaoIndice& pk) {
    std::string campos, onde;
    for (const auto& f : pk.campos) {
        const auto col = cx.citaIdentificador(def.campo(f)->nome);
        campos += (campos.empty() ? "ifnull(" : ", ifnull(") + col + ", x'')";
        onde += (onde.empty() ? "" : " OR ") + col + " IS NULL";
    }
    return "CREATE UNIQUE INDEX " + cx.citaIdentificador(nome + "#chave") + " ON " + cx.citaIdentificador(nome) +
           " (" + campos + ") WHERE " + onde;
}

}  // namespace

BancoDados::BancoDados(std::string pasta) : pasta_(std::move(pasta)) {
    conexao_ = abreConexaoSqlite(pasta_.empty() ? ":memory:" : pasta_ + "/" + kArquivoBanco);
}

BancoDados::~BancoDados() {
    // The connection closes with the transaction undone.
    if (profundidade_ > 0) --transacoesNoProcesso;
}

int BancoDados::transacoesAbertas() { return transacoesNoProcesso.load(); }

std::string BancoDados::caminhoTravas() const { return pasta_.empty() ? std::string() : pasta_ + "/" + kArquivoTravas; }

std::string BancoDados::nomeIndiceArmazenado(std::string_view nomeTabela, std::string_view nomeIndice) {
    return nomeArmazenado(nomeTabela) + "/" + std::string(nomeIndice);
}

bool BancoDados::existeTabela(std::string_view nomeTabela) {
    auto c = conexao_->emprestado("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    c->liga(1, Valor(nomeArmazenado(nomeTabela)));
    return c->passo();
}

std::vector<std::string> BancoDados::tabelas() {
    std::vector<std::string> r;
    auto c = conexao_->emprestado(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    while (c->passo()) r.push_back(c->coluna(0).comoTexto());
    return r;
}

void BancoDados::criaTabela(const DefinicaoTabela& def) {
    auto nome = nomeArmazenado(def.nome);
    if (nome.empty() || def.campos.empty()) throw ErroBanco("Definição de tabela inválida: " + def.nome);
    if (existeTabela(nome)) throw ErroBanco("Tabela já existe: " + def.nome);
    auto& cx = *conexao_;
    std::string sql = "CREATE TABLE " + cx.citaIdentificador(nome) + " (";
    for (size_t i = 0; i < def.campos.size(); ++i) {
        const auto& c = def.campos[i];
        for (size_t j = 0; j < i; ++j)
            if (mesmoNome(def.campos[j].nome, c.nome)) throw ErroBanco("Campo repetido: " + c.nome);
        if (i) sql += ", ";
        sql += cx.citaIdentificador(c.nome) + " " + cx.tipoSql(c);
    }
    auto verificaCampos = [&](const DefinicaoIndice& ind) {
        if (ind.campos.empty()) throw ErroBanco("Índice sem campos: " + ind.nome);
        for (const auto& f : ind.campos)
            if (!def.campo(f)) throw ErroBanco("Campo do índice não existe: " + f);
    };
    if (auto pk = def.chavePrimaria()) {
        verificaCampos(*pk);
        sql += ", PRIMARY KEY (";
        for (size_t i = 0; i < pk->campos.size(); ++i) sql += (i ? ", " : "") + cx.citaIdentificador(def.campo(pk->campos[i])->nome);
        sql += ")";
    }
    sql += ")";
    iniciaTransacao();
    try {
        cx.executa(sql);
        if (auto pk = def.chavePrimaria()) cx.executa(chaveComBrancos(cx, nome, def, *pk));
        esqueceDefinicao(nome);
        for (const auto& ind : def.indices)
            if (!ind.primario) {
                verificaCampos(ind);
                criaIndice(nome, ind);
            }
        confirmaTransacao();
    } catch (...) {
        desfazTransacao();
        esqueceDefinicao(nome);
        throw;
    }
}

void BancoDados::criaIndice(std::string_view nomeTabela, const DefinicaoIndice& ind) {
    const auto& def = definicao(nomeTabela);
    auto& cx = *conexao_;
    // A non-unique stored index carries the primary key after its own fields, so a walk in index
    // order is fully ordered by the index itself and never needs a sort step. A unique one keeps
    // only its own fields, or the key would make every row unique.
    std::vector<std::string> campos;
    for (const auto& f : ind.campos) {
        auto c = def.campo(f);
        if (!c) throw ErroBanco("Campo do índice não existe: " + f);
        campos.push_back(c->nome);
    }
    if (!ind.unico) campos = comChavePrimaria(campos, def);
    std::string sql = std::string("CREATE ") + (ind.unico ? "UNIQUE " : "") + "INDEX " +
                      cx.citaIdentificador(nomeIndiceArmazenado(def.nome, ind.nome)) + " ON " +
                      cx.citaIdentificador(def.nome) + " (";
    for (size_t i = 0; i < campos.size(); ++i)
        sql += (i ? ", " : "") + cx.citaIdentificador(campos[i]) + (ind.descendente ? " DESC" : "");
    sql += ")";
    cx.executa(sql);
    esqueceDefinicao(nomeTabela);
}

void BancoDados::excluiTabela(std::string_view nomeTabela) {
    auto nome = nomeArmazenado(nomeTabela);
    if (!existeTabela(nome)) throw ErroBanco("Tabela não existe: " + std::string(nomeTabela));
    conexao_->executa("DROP TABLE " + conexao_->citaIdentificador(nome));
    esqueceDefinicao(nome);
}

void BancoDados::esvaziaTabela(std::string_view nomeTabela) {
    const auto& def = definicao(nomeTabela);
    conexao_->executa("DELETE FROM " + conexao_->citaIdentificador(def.nome));
}

void BancoDados::adicionaCampo(std::string_view nomeTabela, const DefinicaoCampo& campo) {
    const auto& def = definicao(nomeTabela);
    if (def.campo(campo.nome)) throw ErroBanco("Campo já existe: " + campo.nome);
    std::string nome = def.nome;
    conexao_->executa("ALTER TABLE " + conexao_->citaIdentificador(nome) + " ADD COLUMN " +
                      conexao_->citaIdentificador(campo.nome) + " " + conexao_->tipoSql(campo));
    esqueceDefinicao(nome);
}

void BancoDados::esqueceDefinicao(std::string_view nomeTabela) { definicoes_.erase(nomeArmazenado(nomeTabela)); }

const DefinicaoTabela& BancoDados::definicao(std::string_view nomeTabela) {
    auto nome = nomeArmazenado(nomeTabela);
    auto it = definicoes_.find(nome);
    if (it != definicoes_.end()) return *it->second;
    if (!existeTabela(nome)) throw ErroBanco("Tabela não existe: " + std::string(nomeTabela));

    auto def = std::make_unique<DefinicaoTabela>();
    def->nome = nome;
    std::vector<std::pair<int, std::string>> pk;
    {
        auto c = conexao_->emprestado("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid");
        c->liga(1, Valor(nome));
        def->tiposDoMotor = true;
        while (c->passo()) {
            auto n = c->coluna(0).comoTexto();
            const auto tipo = c->coluna(1).comoTexto();
            def->campos.push_back(conexao_->campoDoTipoSql(n, tipo));
            def->tiposDoMotor = def->tiposDoMotor && conexao_->tipoSql(def->campos.back()) == tipo;
            if (auto ordem = c->coluna(2).comoInteiro()) pk.emplace_back(static_cast<int>(ordem), n);
        }
    }
    if (!pk.empty()) {
        std::sort(pk.begin(), pk.end());
        DefinicaoIndice p;
        p.primario = p.unico = true;
        for (auto& [ordem, n] : pk) p.campos.push_back(n);
        def->indices.push_back(std::move(p));
    }
    std::vector<std::pair<std::string, bool>> indices;
    {
        auto c = conexao_->emprestado("SELECT name, \"unique\" FROM pragma_index_list(?) WHERE origin = 'c' ORDER BY name");
        c->liga(1, Valor(nome));
        while (c->passo()) indices.emplace_back(c->coluna(0).comoTexto(), c->coluna(1).comoBool());
    }
    const std::string prefixo = nome + "/";
    for (auto& [armazenado, unico] : indices) {
        if (armazenado.rfind(prefixo, 0) != 0) continue;
        DefinicaoIndice ind;
        ind.nome = armazenado.substr(prefixo.size());
        ind.unico = unico;
        auto c = conexao_->emprestado("SELECT name, \"desc\" FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno");
        c->liga(1, Valor(armazenado));
        while (c->passo()) {
            if (ind.campos.empty()) ind.descendente = c->coluna(1).comoBool();
            ind.campos.push_back(c->coluna(0).comoTexto());
        }
        // The declared fields are the shortest leading part that, completed with the primary key
        // as criaIndice does, gives the stored list.
        if (!ind.unico) {
            for (size_t n = 1; n < ind.campos.size(); ++n) {
                std::vector<std::string> declarados(ind.campos.begin(), ind.campos.begin() + static_cast<std::ptrdiff_t>(n));
                if (comChavePrimaria(declarados, *def) == ind.campos) {
                    ind.campos = std::move(declarados);
                    break;
                }
            }
        }
        def->indices.push_back(std::move(ind));
    }
    return *definicoes_.emplace(nome, std::move(def)).first->second;
}

std::string BancoDados::anexaPasta(const std::string& pasta) {
    auto it = anexos_.find(pasta);
    if (it != anexos_.end()) return it->second;
    auto apelido = "pasta" + std::to_string(anexos_.size() + 1);
    conexao_->anexa(apelido, pasta + "/" + kArquivoBanco);
    anexos_[pasta] = apelido;
    return apelido;
}

std::string BancoDados::caminhoTravasDoEsquema(const std::string& esquema) const {
    if (esquema == "main") return caminhoTravas();
    for (const auto& [pasta, apelido] : anexos_)
        if (apelido == esquema) return pasta + "/" + kArquivoTravas;
    return {};
}

void BancoDados::iniciaTransacao() {
    if (profundidade_ == 0) {
        conexao_->executa("BEGIN IMMEDIATE");
        ++transacoesNoProcesso;
    } else {
        conexao_->executa("SAVEPOINT nivel" + std::to_string(profundidade_));
    }
    ++profundidade_;
}

void BancoDados::confirmaTransacao() {
    if (profundidade_ == 0) throw ErroBanco("Nenhuma transação ativa");
    if (profundidade_ > 1) {
        conexao_->executa("RELEASE nivel" + std::to_string(profundidade_ - 1));
        --profundidade_;
        return;
    }
    try {
        conexao_->executa("COMMIT");
    } catch (...) {
        // A commit that fails (a busy database, a full disk) would leave the transaction open
        // with nobody to end it: undo it, so that the work is not left half done.
        desfazTransacao();
        throw;
    }
    profundidade_ = 0;
    encerraTransacao();
}

void BancoDados::desfazTransacao() {
    if (profundidade_ == 0) return;
    --profundidade_;
    definicoes_.clear();
    if (profundidade_ == 0) {
        try {
            if (conexao_->emTransacao()) conexao_->executa("ROLLBACK");
        } catch (...) {
            encerraTransacao();
            throw;
        }
        encerraTransacao();
    } else {
        conexao_->executa("ROLLBACK TO nivel" + std::to_string(profundidade_));
        conexao_->executa("RELEASE nivel" + std::to_string(profundidade_));
    }
}

void BancoDados::aoFimDaTransacao(std::function<void()> acao) {
    if (profundidade_ == 0) return acao();
    aoFimDaTransacao_.push_back(std::move(acao));
}

void BancoDados::encerraTransacao() {
    --transacoesNoProcesso;
    auto acoes = std::move(aoFimDaTransacao_);
    aoFimDaTransacao_.clear();
    for (auto& a : acoes) {
        try {
            a();
        } catch (...) {
            // A lock that cannot be let go explicitly goes when its holder closes.
        }
    }
}

}  // namespace motor
