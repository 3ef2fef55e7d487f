#include "banco_dados.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include "engine/erro_banco.h"
#include "engine/travas_registro.h"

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

}  // namespace

BancoDados::BancoDados(std::string pasta, const Servidor* servidor) : pasta_(std::move(pasta)) {
    if (servidor && !pasta_.empty()) {
        servidor_ = *servidor;
        conexao_ = abreConexaoPostgres(servidor->conexao, esquemaDaPasta(pasta_, servidor->raiz),
                                       "orcamentos " + std::to_string(::getpid()));
    } else {
        conexao_ = abreConexaoSqlite(pasta_.empty() ? ":memory:" : pasta_ + "/" + kArquivoBanco);
    }
}

namespace {

std::string caminhoRelativo(const std::string& pasta, const std::string& raiz) {
    namespace fs = std::filesystem;
    std::error_code erro;
    auto r = fs::weakly_canonical(pasta, erro).lexically_relative(fs::weakly_canonical(raiz, erro)).generic_string();
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    return r;
}

}  // namespace

bool BancoDados::estaFora(const std::string& pasta, const std::string& raiz) {
    auto r = caminhoRelativo(pasta, raiz);
    return r.empty() || r == ".." || r.rfind("../", 0) == 0;
}

std::string BancoDados::esquemaDaPasta(const std::string& pasta, const std::string& raiz) {
    if (estaFora(pasta, raiz)) throw ErroBanco("Pasta fora da instalação: " + pasta);
    auto r = caminhoRelativo(pasta, raiz);
    // A server keeps 63 bytes of a name: a longer path keeps its start and a hash of the whole.
    constexpr size_t kMaximo = 63;
    if (r.size() <= kMaximo) return r;
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : r) h = (h ^ c) * 1099511628211ull;
    char sufixo[18];
    std::snprintf(sufixo, sizeof sufixo, "~%016llx", static_cast<unsigned long long>(h));
    size_t corte = kMaximo - 17;
    while (corte > 0 && (static_cast<unsigned char>(r[corte]) & 0xC0) == 0x80) --corte;  // whole UTF-8 characters
    return r.substr(0, corte) + sufixo;
}

BancoDados::~BancoDados() {
    // The connection closes with the transaction undone.
    if (profundidade_ > 0) --transacoesNoProcesso;
}

int BancoDados::transacoesAbertas() { return transacoesNoProcesso.load(); }

std::shared_ptr<TravasRegistro> BancoDados::novasTravas(const std::string& caminhoTravas) const {
    const std::string sufixo = std::string("/") + kArquivoTravas;
    if (servidor_ && caminhoTravas.size() > sufixo.size() &&
        caminhoTravas.compare(caminhoTravas.size() - sufixo.size(), sufixo.size(), sufixo) == 0) {
        const auto pasta = caminhoTravas.substr(0, caminhoTravas.size() - sufixo.size());
        if (!estaFora(pasta, servidor_->raiz))
            return std::make_shared<TravasRegistro>(*servidor_, esquemaDaPasta(pasta, servidor_->raiz));
    }
    return std::make_shared<TravasRegistro>(caminhoTravas);
}

std::string BancoDados::caminhoTravas() const { return pasta_.empty() ? std::string() : pasta_ + "/" + kArquivoTravas; }

std::string BancoDados::nomeIndiceArmazenado(std::string_view nomeTabela, std::string_view nomeIndice) {
    return nomeArmazenado(nomeTabela) + "/" + std::string(nomeIndice);
}

bool BancoDados::existeTabela(std::string_view nomeTabela) { return conexao_->existeTabela(nomeArmazenado(nomeTabela)); }

std::vector<std::string> BancoDados::tabelas() { return conexao_->tabelas(); }

void BancoDados::criaTabela(const DefinicaoTabela& def) {
    auto nome = nomeArmazenado(def.nome);
    if (nome.empty() || def.campos.empty()) throw ErroBanco("Definição de tabela inválida: " + def.nome);
    if (existeTabela(nome)) throw ErroBanco("Tabela já existe: " + def.nome);
    auto& cx = *conexao_;
    for (size_t i = 0; i < def.campos.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (mesmoNome(def.campos[j].nome, def.campos[i].nome)) throw ErroBanco("Campo repetido: " + def.campos[i].nome);
    auto verificaCampos = [&](const DefinicaoIndice& ind) {
        if (ind.campos.empty()) throw ErroBanco("Índice sem campos: " + ind.nome);
        for (const auto& f : ind.campos)
            if (!def.campo(f)) throw ErroBanco("Campo do índice não existe: " + f);
    };
    std::vector<std::string> chave;
    if (auto pk = def.chavePrimaria()) {
        verificaCampos(*pk);
        for (const auto& f : pk->campos) chave.push_back(def.campo(f)->nome);
    }
    iniciaTransacao();
    try {
        for (const auto& sql : cx.criaTabelaSql(nome, def.campos, chave)) cx.executa(sql);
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
    std::vector<std::pair<std::string, bool>> colunas;
    for (const auto& c : campos) colunas.emplace_back(c, ind.descendente);
    for (const auto& sql : cx.criaIndiceSql(def.nome, nomeIndiceArmazenado(def.nome, ind.nome), ind.unico, colunas))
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
    for (const auto& sql : conexao_->adicionaCampoSql(nome, campo)) conexao_->executa(sql);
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
    def->tiposDoMotor = true;
    for (const auto& c : conexao_->colunasDaTabela(nome)) {
        def->campos.push_back(conexao_->campoDoTipoSql(c.nome, c.tipoDeclarado));
        def->tiposDoMotor = def->tiposDoMotor && conexao_->tipoSql(def->campos.back()) == c.tipoDeclarado;
        if (c.posicaoChave) pk.emplace_back(c.posicaoChave, c.nome);
    }
    if (!pk.empty()) {
        std::sort(pk.begin(), pk.end());
        DefinicaoIndice p;
        p.primario = p.unico = true;
        for (auto& [ordem, n] : pk) p.campos.push_back(n);
        def->indices.push_back(std::move(p));
    }
    const std::string prefixo = nome + "/";
    for (auto& armazenado : conexao_->indicesDaTabela(nome)) {
        if (armazenado.nome.rfind(prefixo, 0) != 0) continue;
        DefinicaoIndice ind;
        ind.nome = armazenado.nome.substr(prefixo.size());
        ind.unico = armazenado.unico;
        for (const auto& [campo, descendente] : armazenado.campos) {
            if (ind.campos.empty()) ind.descendente = descendente;
            ind.campos.push_back(campo);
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
    // On a server every folder is a schema of the same database, reached by its name.
    auto apelido = servidor_ ? conexao_->citaIdentificador(esquemaDaPasta(pasta, servidor_->raiz))
                             : "pasta" + std::to_string(anexos_.size() + 1);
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
        conexao_->executa(conexao_->sqlIniciaTransacao());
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
