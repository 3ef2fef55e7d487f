/*
 * A cursor over one stored table that keeps a window of rows in memory and reads further windows
 * with keyset queries, never with offsets. On opening, abreInterno loads the definition and
 * resolveOrdem fixes the order: the declared fields plus primary key or row identity as tie
 * breakers. preparaTextosSql builds the SELECT and ORDER BY texts, and recompoeCondicaoBase builds
 * the filter, range and master condition that every read joins. Rows lie flat in janela_, largura_
 * values each: the stored fields, then the row identity at colunaId_. Navigation moves inside the
 * window or calls busca past the key of the edge row, and posicionaJanela installs the result and
 * keeps the old buffer for reuse. Editing takes record locks, re-reads the row, writes by identity
 * and key, and then rests the window on the row as stored.
 */
#include "tabela.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/conversao_campo.h"
#include "engine/erro_banco.h"
#include "engine/texto.h"
#include "engine/travas_registro.h"

namespace motor {

namespace {

// The batch size after every repositioning; each window read by proximo or anterior doubles it:
// 16, 32, 64 ... up to kLoteMaximo.
constexpr size_t kLoteInicial = 16;
constexpr size_t kLoteMaximo = 2048;
// A nearest-key search reads the row it lands on and the one after it: a walk over the rows of a
// key stops at the first row past them, and grids read their screen past the window themselves.
constexpr size_t kLinhasPosicao = 2;

// A bookmark is the row identity in its low bits and part of a hash of the row's key above them:
// the storage gives the identity of a deleted last row to the next row inserted, and a row keeps
// its identity when another desktop changes its key, so the identity alone may name another row.
constexpr int kBitsIdentidade = 36;
// The low 36 bits hold the identity; marcadorDaLinha refuses identities outside 0 .. 2^36-1.
constexpr int64_t kMascaraIdentidade = (int64_t{1} << kBitsIdentidade) - 1;
// The key hash keeps 63 - 36 = 27 bits, so a bookmark is never negative as an int64;
// irParaMarcador refuses negative values.
constexpr uint64_t kMascaraImpressao = (uint64_t{1} << (63 - kBitsIdentidade)) - 1;

// Bookmarks live only in this process, so the standard hashes serve; grids take one per row read.
uint64_t hashValor(const Valor& v) {
    // A blank hashes to 0 and binary data by its bytes; every other alternative uses std::hash of
    // its own type.
    return std::visit(
        [](const auto& x) -> uint64_t {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return 0;
            else if constexpr (std::is_same_v<T, Binario>)
                return std::hash<std::string_view>{}({reinterpret_cast<const char*>(x.data()), x.size()});
            else return std::hash<T>{}(x);
        },
        v.bruto());
}

// The finaliser of splitmix64: every bit of the result depends on every bit of x.
uint64_t espalha(uint64_t x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// The row the cursor showed is not under its key any more: deleted, replaced or given another key.
std::string registroSumiu(const std::string& tabela) {
    return tabela + ": o registro foi excluído ou teve a chave alterada por outro usuário";
}

// An empty condition adds nothing, so callers may pass "" without checking; otherwise the parts
// are joined with AND.
void junta(std::string& sql, const std::string& condicao) {
    if (condicao.empty()) return;
    if (!sql.empty()) sql += " AND ";
    sql += condicao;
}

}  // namespace

Tabela::Tabela(Motor& motor, std::string nomeBanco, std::string nomeTabela)
    : motor_(motor), nomeTabela_(std::move(nomeTabela)) {
    nomeBanco_ = std::move(nomeBanco);
}

Tabela::~Tabela() {
    // A cursor discarded in edit or insert mode drops the pending row, as closing does.
    try {
        // fecha may throw, and an exception must not leave a destructor, so any error here is
        // dropped.
        fecha();
    } catch (...) {
    }
    // Stops observing only while the master still lives, as the weak vidaMestre_ tells; a
    // destroyed master has no list left to leave.
    if (mestre_ && !vidaMestre_.expired()) mestre_->deixaDeObservar(observadorMestre_);
}

void Tabela::defineNomeTabela(const std::string& nome) {
    if (ativo()) throw ErroBanco("Não é possível mudar o nome de uma tabela aberta");
    nomeTabela_ = nome;
}

BancoDados& Tabela::banco() {
    // While open, the database chosen by abreInterno is kept; closed, the motor resolves it again
    // from the two names on each call.
    if (ativo() && banco_) return *banco_;
    return motor_.bancoDaTabela(nomeBanco_, nomeTabela_);
}

bool Tabela::existe() { return banco().existeTabela(nomeTabela_); }

void Tabela::criaTabela() {
    if (ativo()) throw ErroBanco("Feche a tabela antes de criá-la: " + nomeTabela_);
    // Works on a copy, so definicaoPropria_ keeps its own name while the table is created under
    // nomeTabela_.
    auto def = definicaoPropria_;
    def.nome = nomeTabela_;
    banco().criaTabela(def);
}

void Tabela::excluiTabela() {
    if (ativo()) throw ErroBanco("Feche a tabela antes de excluí-la: " + nomeTabela_);
    banco().excluiTabela(nomeTabela_);
}

void Tabela::esvazia() {
    garanteNavegacao();
    banco().esvaziaTabela(nomeTabela_);
    // An open cursor then shows no rows, without reading again.
    if (ativo()) semLinhas();
}

// ---------------- order ----------------

void Tabela::defineIndice(const std::string& nomeIndice) {
    garanteNavegacao();
    trocaOrdem(nomeIndice, {});
}

void Tabela::defineCamposIndice(const std::string& campos) {
    garanteNavegacao();
    trocaOrdem({}, campos);
}

void Tabela::trocaOrdem(const std::string& nomeIndice, const std::string& camposIndice) {
    // The previous order is kept, so that when the new one cannot be resolved (unknown field or
    // index) it is put back and the error is thrown again.
    const auto indiceAntes = nomeIndice_, camposAntes = camposIndice_;
    nomeIndice_ = nomeIndice;
    camposIndice_ = camposIndice;
    if (!ativo()) return;
    const Valor* linha = linhaAtual();
    // The current row is copied before the order changes; its key is then taken in the new order,
    // so the cursor lands on the same row.
    std::vector<Valor> copia = linha ? std::vector<Valor>(linha, linha + largura_) : std::vector<Valor>();
    try {
        resolveOrdem();
    } catch (...) {
        nomeIndice_ = indiceAntes;
        camposIndice_ = camposAntes;
        resolveOrdem();
        throw;
    }
    // Range and master conditions name fields by their position in the order, so they must be
    // rebuilt for the new one.
    recompoeCondicaoBase();
    if (copia.empty()) primeiro();
    else posicionaEm(chaveDaLinha(copia.data()));
}

// Only the declared fields, not the tie breakers added after them; the identity is reported as
// "rowid".
std::vector<std::string> Tabela::camposOrdem() const {
    std::vector<std::string> r;
    for (size_t i = 0; i < camposDeclaradosOrdem_ && i < ordem_.size(); ++i)
        r.push_back(ordem_[i].coluna < 0 ? "rowid" : def_.campos[static_cast<size_t>(ordem_[i].coluna)].nome);
    return r;
}

void Tabela::resolveOrdem() {
    auto coluna = [&](const std::string& nome) {
        for (size_t i = 0; i < def_.campos.size(); ++i)
            if (mesmoNome(def_.campos[i].nome, nome)) return static_cast<int>(i);
        throw ErroBanco(nomeTabela_ + ": campo '" + nome + "' não encontrado");
    };
    std::vector<CampoOrdem> ordem;
    bool descendente = false;
    // Precedence: an explicit field list, then a named index, then the primary key; with none of
    // these the order is the identity alone.
    if (!camposIndice_.empty()) {
        // A field-list order is always ascending.
        for (const auto& f : separaCampos(camposIndice_)) ordem.push_back({coluna(f), false});
    } else if (!nomeIndice_.empty()) {
        auto ind = def_.indice(nomeIndice_);
        if (!ind) throw ErroBanco("Índice não encontrado: " + nomeIndice_ + " (" + nomeTabela_ + ")");
        descendente = ind->descendente;
        for (const auto& f : ind->campos) ordem.push_back({coluna(f), descendente});
    } else if (auto pk = def_.chavePrimaria()) {
        for (const auto& f : pk->campos) ordem.push_back({coluna(f), false});
    }
    camposDeclaradosOrdem_ = ordem.size();
    // Ties are broken by the primary key (or the row identity), in the direction of the stored
    // index, so that every row has a distinct position and a walk can continue from any row.
    if (auto pk = def_.chavePrimaria()) {
        for (const auto& f : pk->campos) {
            int c = coluna(f);
            // Primary-key fields already in the order are not added again. Example: an index on
            // Nome with key Codigo gives Nome, Codigo; an index on Codigo, Nome gives just those
            // two.
            if (std::none_of(ordem.begin(), ordem.end(), [c](const CampoOrdem& o) { return o.coluna == c; }))
                ordem.push_back({c, descendente});
        }
    } else {
        // Without a primary key, the row identity (column -1) breaks the ties.
        ordem.push_back({-1, descendente});
    }
    ordem_ = std::move(ordem);
    // Every SQL text depends on the order, so they are all rebuilt and the caches tied to the old
    // texts are emptied.
    preparaTextosSql();
}

std::string Tabela::colunaSql(const CampoOrdem& c) const {
    auto& cx = banco_->conexao();
    // Column -1 stands for the connection's internal row key.
    return c.coluna < 0 ? cx.chaveInterna() : cx.citaIdentificador(def_.campos[static_cast<size_t>(c.coluna)].nome);
}

void Tabela::preparaTextosSql() {
    auto& cx = banco_->conexao();
    colunasOrdem_.clear();
    for (const auto& c : ordem_) colunasOrdem_.push_back(colunaSql(c));
    selectDe_ = "SELECT ";
    // All stored fields in definition order, then the internal key last: the same layout as a
    // window row, where colunaId_ equals the number of fields.
    for (const auto& c : def_.campos) selectDe_ += cx.citaIdentificador(c.nome) + ", ";
    selectDe_ += cx.chaveInterna() + " FROM " + cx.citaIdentificador(def_.nome);
    // Two ORDER BY texts are built; in the second, every field's direction is flipped.
    for (int sentido = 0; sentido < 2; ++sentido) {
        auto& r = ordemSql_[sentido];
        r.clear();
        for (size_t i = 0; i < ordem_.size(); ++i) {
            bool desc = ordem_[i].descendente != (sentido == 1);
            r += (r.empty() ? "" : ", ") + colunasOrdem_[i] + cx.sentido(desc);
        }
    }
    sqlBuscaChave_.clear();
    sqlNumaLeitura_.clear();
    estreita_.reset();
}

// The key follows ordem_, taking the identity slot for the -1 entry, so it can be handed straight
// to busca.
std::vector<Valor> Tabela::chaveDaLinha(const Valor* linha) const {
    std::vector<Valor> r;
    r.reserve(ordem_.size());
    for (const auto& c : ordem_) r.push_back(c.coluna < 0 ? linha[colunaId_] : linha[c.coluna]);
    return r;
}

// A shorter key is a prefix of the order; a longer one throws. Identity values become integers,
// and every other value is converted to its field's stored form by normalizaValor.
std::vector<Valor> Tabela::normalizaChave(const std::vector<Valor>& chave) const {
    if (chave.size() > ordem_.size()) throw ErroBanco(nomeTabela_ + ": chave com campos demais");
    std::vector<Valor> r;
    for (size_t i = 0; i < chave.size(); ++i) {
        int c = ordem_[i].coluna;
        r.push_back(c < 0 ? Valor(static_cast<long long>(chave[i].comoInteiro()))
                          : normalizaValor(def_.campos[static_cast<size_t>(c)], chave[i]));
    }
    return r;
}

// ---------------- conditions ----------------

void Tabela::expressaoDepois(size_t i, const std::vector<Valor>& v, bool inclusivo, bool paraFrente,
                             std::string* texto, std::vector<Valor>& p) const {
    // Blank (null) sorts before every value in ascending order. Without a text only the
    // parameters are wanted: nothing is written then (a nearest-key search binds them each time).
    const auto& col = colunasOrdem_[i];
    // True when this field's values grow in the walk direction: forward over an ascending field,
    // or backward over a descending one.
    const bool sobe = paraFrente != ordem_[i].descendente;
    const bool ultimo = i + 1 == v.size();
    const bool branco = v[i].ehNulo();
    auto compara = [&](bool incl) {
        if (!branco) p.push_back(v[i]);
        if (!texto) return;
        // Growing, blank is the smallest value: past a blank inclusively is everything, strictly
        // past it is any non-null. Shrinking, blanks come last: inclusively only blanks, strictly
        // nothing, and past a value the smaller values or blanks.
        if (sobe) *texto += branco ? (incl ? "1 = 1" : col + " IS NOT NULL") : col + (incl ? " >= ?" : " > ?");
        else if (branco) *texto += incl ? col + " IS NULL" : "1 = 0";
        else *texto += "(" + col + (incl ? " <= ?" : " < ?") + " OR " + col + " IS NULL)";
    };
    if (ultimo) {
        compara(inclusivo);
        return;
    }
    if (texto) *texto += "(";
    compara(false);
    // The same value is bound a second time for the equality that follows.
    if (!branco) p.push_back(v[i]);
    if (texto) *texto += " OR (" + col + (branco ? " IS NULL" : " = ?") + " AND ";
    expressaoDepois(i + 1, v, inclusivo, paraFrente, texto, p);
    if (texto) *texto += "))";
}

// The parts go in this order: filter, range, master. parametrosBase_ collects their values in the
// same order as their '?' marks, and fixos_ records each order field pinned to a single value.
void Tabela::recompoeCondicaoBase() {
    sqlBuscaChave_.clear();
    sqlNumaLeitura_.clear();
    condicaoBase_.clear();
    parametrosBase_.clear();
    fixos_.clear();
    auto& cx = banco_->conexao();
    if (!filtroAtivo().vazio()) {
        std::string f;
        filtroAtivo().paraSql(f, parametrosBase_, [&](const std::string& n) { return cx.citaIdentificador(n); });
        junta(condicaoBase_, f);
    }
    // Pins order field i: recorded in fixos_, then written as "IS NULL" for a blank (no parameter)
    // or as "= ?".
    auto igualdade = [&](size_t i, const Valor& v) {
        if (fixos_.size() <= i) fixos_.resize(i + 1);
        fixos_[i] = v;
        if (v.ehNulo()) {
            junta(condicaoBase_, colunasOrdem_[i] + " IS NULL");
        } else {
            junta(condicaoBase_, colunasOrdem_[i] + " = ?");
            parametrosBase_.push_back(v);
        }
    };
    if (faixa_) {
        auto inicio = normalizaChave(faixa_->first), fim = normalizaChave(faixa_->second);
        size_t comum = 0;
        // Fields where the start and the end of the range agree in value and type are pinned.
        // Example: range ("A", 1) to ("A", 5) pins field 0 to 'A', then bounds field 1 between 1
        // and 5.
        while (comum < inicio.size() && comum < fim.size() && inicio[comum] == fim[comum] &&
               inicio[comum].tipo() == fim[comum].tipo()) {
            igualdade(comum, inicio[comum]);
            ++comum;
        }
        if (comum < inicio.size()) {
            std::string s;
            // Lower bound: at or after the start, walking forward.
            expressaoDepois(comum, inicio, true, true, &s, parametrosBase_);
            junta(condicaoBase_, s);
        }
        if (comum < fim.size()) {
            std::string s;
            // Upper bound: at or before the end, walking backward.
            expressaoDepois(comum, fim, true, false, &s, parametrosBase_);
            junta(condicaoBase_, s);
        }
    }
    if (mestre_) {
        // A master with no row, or one already destroyed, shows no detail rows at all.
        if (mestreSemLinha_ || vidaMestre_.expired()) {
            junta(condicaoBase_, "1 = 0");
        } else {
            std::vector<Valor> valores;
            // Master values match the first order fields by position; more master fields than the
            // order has throw in normalizaChave.
            for (const auto& f : camposMestre_) valores.push_back(mestre_->valor(f));
            auto chave = normalizaChave(valores);
            for (size_t i = 0; i < chave.size(); ++i) igualdade(i, chave[i]);
        }
    }
}

// ---------------- reading ----------------

std::string Tabela::textoBusca(Sentido s, const std::string& condicao, const SelecaoEstreita* estreita) const {
    // The base condition comes first, then the caller's, then ORDER BY for the direction and a
    // LIMIT bound last; executaTextoBusca binds in that same order.
    std::string onde = condicaoBase_;
    junta(onde, condicao);
    return (estreita ? estreita->selectDe : selectDe_) + (onde.empty() ? "" : " WHERE " + onde) + " ORDER BY " +
           ordemSql(s) + " LIMIT ?";
}

const Tabela::SelecaoEstreita* Tabela::selecaoEstreita(const std::vector<int>& campos) {
    // One narrow select is kept, for the last field set asked for.
    if (estreita_ && estreita_->campos == campos) return &*estreita_;
    std::vector<bool> lidos(def_.campos.size(), false);
    for (int k : campos) lidos[static_cast<size_t>(k)] = true;
    // Key fields are always read, since every bookmark needs them; the identity is read anyway.
    for (int k : colunasChave_) lidos[static_cast<size_t>(k)] = true;
    // When the asked fields and the key already cover every field, nullptr: the full select
    // serves.
    if (std::all_of(lidos.begin(), lidos.end(), [](bool lido) { return lido; })) return nullptr;
    // The texts made for the previous set of fields go with it.
    std::erase_if(sqlNumaLeitura_, [](const TextoNumaLeitura& t) { return t.estreita; });
    auto& cx = banco_->conexao();
    // coluna maps a field to its result column, -1 when not read. Example: fields 0..4, asked {3},
    // key {0}: "SELECT f0, f3, id", giving coluna[0] = 0, coluna[3] = 1 and coluna[5] = 2.
    SelecaoEstreita e{campos, "SELECT ", std::vector<int>(largura_, -1)};
    int coluna = 0;
    for (size_t k = 0; k < lidos.size(); ++k)
        if (lidos[k]) {
            e.selectDe += cx.citaIdentificador(def_.campos[k].nome) + ", ";
            e.coluna[k] = coluna++;
        }
    e.selectDe += cx.chaveInterna() + " FROM " + cx.citaIdentificador(def_.nome);
    e.coluna[static_cast<size_t>(colunaId_)] = coluna;
    estreita_ = std::move(e);
    return &*estreita_;
}

size_t Tabela::executaBusca(Sentido s, const std::string& condicao, const std::vector<Valor>& parametros,
                            size_t limite, Destino destino) {
    return executaTextoBusca(textoBusca(s, condicao, destino.direta ? destino.direta->estreita : nullptr), parametros,
                             limite, destino);
}

size_t Tabela::executaTextoBusca(const std::string& sql, const std::vector<Valor>& parametros, size_t limite,
                                 Destino destino) {
    // Bound in text order: base parameters, then the caller's, then the limit.
    auto c = banco_->conexao().emprestado(sql);
    int i = 1;
    for (const auto& v : parametrosBase_) c->liga(i++, v);
    for (const auto& v : parametros) c->liga(i++, v);
    c->liga(i, Valor(static_cast<long long>(limite)));
    size_t n = 0;
    std::vector<Valor> chaveDaLeitura;  // identity and key only: what a bookmark is made of
    auto* d = destino.direta;
    const int* coluna = d && d->estreita ? d->estreita->coluna.data() : nullptr;
    auto colunaDe = [coluna](int k) { return coluna ? coluna[k] : k; };
    // Each row goes to one place: straight to the caller while restantes lasts; after that, from a
    // narrow read, only its identity into seguinte; otherwise whole into linhas.
    while (n < limite && c->passo()) {
        if (d && d->restantes > 0) {
            --d->restantes;
            // A bookmark needs only the identity and the key columns, so only those slots are
            // filled; the rest stay blank.
            chaveDaLeitura.resize(largura_);
            c->leColuna(colunaDe(colunaId_), chaveDaLeitura[colunaId_]);
            for (int k : colunasChave_) c->leColuna(colunaDe(k), chaveDaLeitura[k]);
            d->marcadores.push_back(marcadorDaLinha(chaveDaLeitura.data()));
            for (int k : d->campos) c->leColuna(colunaDe(k), d->valores.emplace_back());
        } else if (coluna) {
            Valor id;
            c->leColuna(colunaDe(colunaId_), id);
            d->seguinte = id.comoInteiro();
        } else {
            auto& linhas = destino.linhas;
            size_t base = linhas.size();
            linhas.resize(base + largura_);
            // In a full read, result column k is field k and the identity comes last, matching the
            // window layout.
            for (size_t k = 0; k < largura_; ++k) c->leColuna(static_cast<int>(k), linhas[base + k]);
        }
        ++n;
    }
    return n;
}

// nullopt means a single row-value statement cannot serve this key; busca then reads segment by
// segment.
std::optional<size_t> Tabela::buscaNumaLeitura(Sentido s, const std::vector<Valor>& v, bool inclusivo, Leitura leitura,
                                               size_t limite, Destino destino) {
    // The fields the base conditions fix are the same in every row: the seek starts after them,
    // when the key has their values.
    const size_t livre = std::min(fixos_.size(), v.size());
    // A key that differs from the pinned values in those leading fields is not served this way.
    for (size_t i = 0; i < livre; ++i)
        if (v[i].tipo() != fixos_[i].tipo() || !(v[i] == fixos_[i])) return std::nullopt;
    // A row value compares as the order does only while every value is present (a blank in a
    // row makes the comparison unknown) and the walk goes up.
    size_t fim = livre;
    while (fim < v.size() && !v[fim].ehNulo() && sobe(s, fim)) ++fim;
    // At most 64 fields, since brancos is a 64-bit mask; with no free non-blank field there is
    // nothing to compare.
    if (fim == livre || v.size() > 64) return std::nullopt;
    // Short of the whole key, the statement passes over the rows before the key that share its
    // fields up to `fim`: once for a positioning, but not again for every window of a walk.
    if (fim < v.size() && leitura == Leitura::Passeio) return std::nullopt;

    // Blank fields are written as IS NULL instead of '?', so which fields are blank is part of the
    // cached text's identity. Example: key (1, NULL) gives mask 0b10.
    uint64_t brancos = 0;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].ehNulo()) brancos |= uint64_t{1} << i;
    const SelecaoEstreita* estreita = destino.direta ? destino.direta->estreita : nullptr;
    // A cached text is reused only for the same direction, key length, blank mask, inclusiveness
    // and kind of select.
    auto texto = std::find_if(sqlNumaLeitura_.begin(), sqlNumaLeitura_.end(), [&](const TextoNumaLeitura& t) {
        return t.sentido == s && t.campos == v.size() && t.brancos == brancos && t.inclusivo == inclusivo &&
               t.estreita == (estreita != nullptr);
    });
    if (texto == sqlNumaLeitura_.end()) {
        std::string campos, marcas;
        for (size_t i = livre; i < fim; ++i) {
            campos += (i > livre ? ", " : "") + colunasOrdem_[i];
            marcas += i > livre ? ", ?" : "?";
        }
        auto compara = [&](const char* op) {
            // One field: "A > ?"; several: "(A, B) > (?, ?)".
            return fim - livre == 1 ? campos + " " + op + " ?" : "(" + campos + ") " + op + " (" + marcas + ")";
        };
        std::string cond;
        if (fim == v.size()) {
            cond = compara(inclusivo ? ">=" : ">");
        } else {
            // The rest of the key only where the row value is equal: the whole key spelled out
            // field by field would have SQLite seek on a bound of its first field alone.
            std::vector<Valor> ignorados;
            // Example: key (1, 2, NULL) with none pinned and fim 2 gives "(A, B) >= (?, ?) AND
            // ((A, B) > (?, ?) OR <past C>)".
            cond = compara(">=") + " AND (" + compara(">") + " OR ";
            expressaoDepois(fim, v, inclusivo, s == Sentido::Frente, &cond, ignorados);
            cond += ")";
        }
        texto = sqlNumaLeitura_.insert(sqlNumaLeitura_.end(),
                                       {s, v.size(), brancos, inclusivo, estreita != nullptr,
                                        textoBusca(s, cond, estreita)});
    }
    // Parameters in text order: the row-value values for >=, the same again for >, then those of
    // the rest.
    std::vector<Valor> p(v.begin() + static_cast<std::ptrdiff_t>(livre), v.begin() + static_cast<std::ptrdiff_t>(fim));
    if (fim < v.size()) {
        p.insert(p.end(), v.begin() + static_cast<std::ptrdiff_t>(livre), v.begin() + static_cast<std::ptrdiff_t>(fim));
        // Only parameters are wanted here; the text was built once and cached.
        expressaoDepois(fim, v, inclusivo, s == Sentido::Frente, nullptr, p);
    }
    return executaTextoBusca(texto->sql, p, limite, destino);
}

size_t Tabela::busca(Sentido s, const std::vector<Valor>* chave, bool inclusivo, size_t limite, Destino destino,
                     Leitura leitura) {
    // No key: the rows from the start, in the given direction.
    if (!chave || chave->empty()) return executaBusca(s, {}, {}, limite, destino);
    if (auto n = buscaNumaLeitura(s, *chave, inclusivo, leitura, limite, destino)) return *n;
    // The rows after a key are the union of segments that an index reaches directly:
    // same first k fields and a later value in field k, for k from the last field down.
    const auto& v = *chave;
    size_t total = 0;
    // Segments from the last field down come out in walk order. Example: forward, ascending,
    // strictly after (A=1, B=2): first "A = 1 AND B > 2", then "A > 1"; each read asks only for
    // what the limit still leaves.
    for (size_t k = v.size(); k-- > 0 && total < limite;) {
        std::string prefixo;
        std::vector<Valor> p;
        for (size_t j = 0; j < k; ++j) {
            if (v[j].ehNulo()) {
                junta(prefixo, colunasOrdem_[j] + " IS NULL");
            } else {
                junta(prefixo, colunasOrdem_[j] + " = ?");
                p.push_back(v[j]);
            }
        }
        const auto col = colunasOrdem_[k];
        const bool sobe = (s == Sentido::Frente) != ordem_[k].descendente;
        // Only the last field's segment may include the key itself.
        const bool incl = inclusivo && k + 1 == v.size();
        // Up to two reads per segment: the values beyond the key, then (walking down) the blanks.
        std::vector<std::pair<std::string, bool>> finais;  // condition, binds the key value
        if (sobe) {
            // Past a blank in a growing field: any non-null, or with the key included the whole
            // segment, hence an empty condition.
            if (v[k].ehNulo()) finais.push_back({incl ? std::string() : col + " IS NOT NULL", false});
            else finais.push_back({col + (incl ? " >= ?" : " > ?"), true});
        } else {
            if (v[k].ehNulo()) {
                if (incl) finais.push_back({col + " IS NULL", false});
            } else {
                // Shrinking: the smaller values first, then the blanks, which come after every
                // value in this walk; past a blank only the blanks themselves, and only
                // inclusively.
                finais.push_back({col + (incl ? " <= ?" : " < ?"), true});
                finais.push_back({col + " IS NULL", false});
            }
        }
        for (const auto& [fim, liga] : finais) {
            if (total >= limite) break;
            std::string cond = prefixo;
            junta(cond, fim);
            auto params = p;
            if (liga) params.push_back(v[k]);
            total += executaBusca(s, cond, params, limite - total, destino);
        }
    }
    return total;
}

// Reverses whole rows of largura_ values in place, turning a backward read into window order; with
// n = 0, b is 0 and nothing moves.
void Tabela::invertePosicoes(std::vector<Valor>& linhas, size_t n) const {
    for (size_t a = 0, b = n ? n - 1 : 0; a < b; ++a, --b)
        std::swap_ranges(linhas.begin() + static_cast<std::ptrdiff_t>(a * largura_),
                         linhas.begin() + static_cast<std::ptrdiff_t>((a + 1) * largura_),
                         linhas.begin() + static_cast<std::ptrdiff_t>(b * largura_));
}

// Reuses the buffer of the window before the last one, sparing an allocation on each read.
std::vector<Valor> Tabela::janelaParaLer() {
    std::vector<Valor> linhas = std::move(janelaLivre_);
    linhas.clear();
    return linhas;
}

void Tabela::posicionaJanela(std::vector<Valor>&& linhas, size_t n, size_t pos, bool eof, bool bof) {
    // The outgoing window becomes the next spare buffer.
    janelaLivre_ = std::move(janela_);
    janelaLivre_.clear();
    janela_ = std::move(linhas);
    // The read time lets edita tell whether these rows were read under a table lock.
    janelaLidaEm_ = TravasRegistro::agora();
    linhasJanela_ = n;
    posicao_ = pos;
    defineFimInicio(eof, bof);
    defineLinhaAtual(janela_.data() + posicao_ * largura_);
    avisaRolagem();
}

void Tabela::semLinhas() {
    janela_.clear();
    linhasJanela_ = posicao_ = 0;
    defineFimInicio(true, true);
    defineLinhaAtual(nullptr);
    avisaRolagem();
}

// Rests on the key's own row, or the first one after it; only kLinhasPosicao rows are read.
void Tabela::posicionaEm(const std::vector<Valor>& chave) {
    tamanhoLote_ = kLoteInicial;
    std::vector<Valor> linhas;
    size_t n = busca(Sentido::Frente, &chave, true, kLinhasPosicao, linhas, Leitura::Posicao);
    if (n > 0) {
        posicionaJanela(std::move(linhas), n, 0, false, false);
        return;
    }
    // Past the last key the cursor rests on the last row, as numbering routines expect.
    n = busca(Sentido::Tras, nullptr, false, tamanhoLote_, linhas);
    if (n == 0) return semLinhas();
    invertePosicoes(linhas, n);
    posicionaJanela(std::move(linhas), n, n - 1, false, false);
}

void Tabela::exigeLinha() const {
    exigeAtivo();
    if (!linhaAtual()) throw ErroBanco(nomeTabela_ + ": operação não permitida em tabela vazia");
}

// ---------------- open and close ----------------

void Tabela::abreInterno() {
    if (nomeTabela_.empty()) throw ErroBanco("Nome da tabela não informado");
    // The database is resolved once and kept in banco_ while the table is open.
    banco_ = &motor_.bancoDaTabela(nomeBanco_, nomeTabela_);
    def_ = banco_->definicao(nomeTabela_);
    sqlInsere_.clear();
    defineCamposArmazenados(def_.campos);
    // The identity slot is one past the last field, so every window row has largura_ = fields + 1
    // values.
    colunaId_ = static_cast<int>(def_.campos.size());
    largura_ = def_.campos.size() + 1;
    colunasChave_.clear();
    // Primary-key field positions, used for bookmarks, lock keys and same-row checks.
    if (auto pk = def_.chavePrimaria())
        for (const auto& f : pk->campos)
            for (size_t i = 0; i < def_.campos.size(); ++i)
                if (mesmoNome(def_.campos[i].nome, f)) colunasChave_.push_back(static_cast<int>(i));
    // The order needs def_ and banco_; the base condition needs the order's column texts; primeiro
    // needs the base condition, hence this sequence.
    resolveOrdem();
    if (mestre_) mestreSemLinha_ = mestreSemLinhaAgora();
    recompoeCondicaoBase();
    primeiro();
}

void Tabela::fechaInterno() {
    // The record lock is let go, at the end of the transaction when one is open.
    soltaTrava(chaveTravada_);
    chaveTravada_.clear();
    janela_.clear();
    // Assigning an empty vector frees the spare buffer's memory, which clear would keep.
    janelaLivre_ = {};
    linhasJanela_ = posicao_ = 0;
    banco_ = nullptr;
}

void Tabela::filtroMudou() {
    garanteNavegacao();
    recompoeCondicaoBase();
    primeiro();
}

// ---------------- navigation ----------------

void Tabela::primeiro() {
    exigeAtivo();
    garanteNavegacao();
    tamanhoLote_ = kLoteInicial;
    std::vector<Valor> linhas;
    size_t n = busca(Sentido::Frente, nullptr, false, tamanhoLote_, linhas);
    if (n == 0) return semLinhas();
    // At the first row: beginning flag set, end flag clear.
    posicionaJanela(std::move(linhas), n, 0, false, true);
}

void Tabela::ultimo() {
    exigeAtivo();
    garanteNavegacao();
    tamanhoLote_ = kLoteInicial;
    std::vector<Valor> linhas;
    size_t n = busca(Sentido::Tras, nullptr, false, tamanhoLote_, linhas);
    if (n == 0) return semLinhas();
    invertePosicoes(linhas, n);
    posicionaJanela(std::move(linhas), n, n - 1, true, false);
}

void Tabela::proximo() {
    exigeAtivo();
    garanteNavegacao();
    if (!linhaAtual()) return defineFimInicio(true, true);
    // Inside the window the move reads nothing.
    if (posicao_ + 1 < linhasJanela_) {
        ++posicao_;
        defineFimInicio(false, false);
        defineLinhaAtual(janela_.data() + posicao_ * largura_);
        avisaRolagem();
        return;
    }
    // Each read past the window's edge doubles the batch, up to kLoteMaximo.
    tamanhoLote_ = std::min(tamanhoLote_ * 2, kLoteMaximo);
    auto chave = chaveDaLinha(linhaAtual());
    std::vector<Valor> linhas = janelaParaLer();
    linhas.reserve(tamanhoLote_ * largura_);
    size_t n = busca(Sentido::Frente, &chave, false, tamanhoLote_, linhas);
    // Nothing after: end flag set, and the current row stays where it was.
    if (n == 0) return defineFimInicio(true, false);
    posicionaJanela(std::move(linhas), n, 0, false, false);
}

void Tabela::anterior() {
    exigeAtivo();
    garanteNavegacao();
    if (!linhaAtual()) return defineFimInicio(true, true);
    if (posicao_ > 0) {
        --posicao_;
        defineFimInicio(false, false);
        defineLinhaAtual(janela_.data() + posicao_ * largura_);
        avisaRolagem();
        return;
    }
    tamanhoLote_ = std::min(tamanhoLote_ * 2, kLoteMaximo);
    auto chave = chaveDaLinha(linhaAtual());
    std::vector<Valor> linhas = janelaParaLer();
    linhas.reserve(tamanhoLote_ * largura_);
    // Strictly before the current key, walking backward; the rows arrive nearest first and are
    // reversed before they are placed.
    size_t n = busca(Sentido::Tras, &chave, false, tamanhoLote_, linhas);
    if (n == 0) return defineFimInicio(false, true);
    invertePosicoes(linhas, n);
    posicionaJanela(std::move(linhas), n, n - 1, false, false);
}

size_t Tabela::leAdiante(const std::vector<int>& campos, size_t maximo, std::vector<int64_t>& marcadores,
                         std::vector<Valor>& valores) {
    exigeAtivo();
    // Direct reading only while navigating, with rolagemSemEfeitos true and every field asked for
    // stored; otherwise the base ConjuntoDados version serves.
    const bool direto = estado() == EstadoConjunto::Navegacao && rolagemSemEfeitos() &&
                        std::all_of(campos.begin(), campos.end(),
                                    [this](int c) { return c >= 0 && c < quantidadeArmazenados(); });
    if (!direto || eof() || !linhaAtual() || maximo == 0)
        return ConjuntoDados::leAdiante(campos, maximo, marcadores, valores);

    // The rows left in the window first.
    size_t lidas = 0, pos = posicao_;
    // Delivery starts with the current row itself.
    for (; lidas < maximo && pos < linhasJanela_; ++lidas, ++pos) {
        const Valor* linha = janela_.data() + pos * largura_;
        marcadores.push_back(marcadorDaLinha(linha));
        for (int c : campos) valores.push_back(linha[c]);
    }
    // Satisfied inside the window: the cursor rests on the row after the last one given.
    if (pos < linhasJanela_) {
        posicao_ = pos;
        defineFimInicio(false, false);
        defineLinhaAtual(janela_.data() + posicao_ * largura_);
        avisaRolagem();
        return lidas;
    }

    // Past the window the rows go straight from storage to the caller, reading only the fields
    // asked for (a wide table's other fields cost as much as the ones wanted), and the one after
    // them, where the walk stops, to the window.
    const size_t faltam = maximo - lidas;
    // The key of the window's last row, already given to the caller, is where the storage read
    // starts.
    auto chave = chaveDaLinha(janela_.data() + (linhasJanela_ - 1) * largura_);
    std::vector<Valor> linhas = janelaParaLer();
    LeituraDireta direta{campos, marcadores, valores, faltam, selecaoEstreita(campos)};
    // One row more than needed: the row the walk stops on.
    const size_t n = busca(Sentido::Frente, &chave, false, faltam + 1, Destino(linhas, &direta));
    // Rows given straight from storage; restantes counts down from faltam.
    const size_t entregues = faltam - direta.restantes;
    tamanhoLote_ = kLoteInicial;
    // n > entregues means that extra row was read, and a narrow read kept only its identity.
    if (n > entregues && direta.estreita) {
        // The row after them was read for its identity only: the window takes it whole.
        if (leLinhaPorIdentidade(direta.seguinte, linhas, true)) {
            posicionaJanela(std::move(linhas), 1, 0, false, false);
            return maximo;
        }
        // Gone since: the walk goes on from the last row given.
        std::vector<Valor> ultima;
        // The identity is the low bits of the last bookmark given.
        if (!leLinhaPorIdentidade(marcadores.back() & kMascaraIdentidade, ultima, true)) {
            ultimo();
            return maximo;
        }
        auto depois = chaveDaLinha(ultima.data());
        // The row after the last one given; when none is found, the walk rests on that last row
        // with the end flag set.
        if (busca(Sentido::Frente, &depois, false, 1, linhas) > 0) posicionaJanela(std::move(linhas), 1, 0, false, false);
        else posicionaJanela(std::move(ultima), 1, 0, true, false);
        return maximo;
    }
    if (n > entregues) {
        posicionaJanela(std::move(linhas), 1, 0, false, false);
        return maximo;
    }
    // At the end the walk rests on the last row it read.
    janelaLivre_ = std::move(linhas);
    std::vector<Valor> ultima;
    // No row came from storage: the window's last row was the last, so the cursor rests there at
    // the end.
    if (entregues == 0) {
        posicao_ = linhasJanela_ - 1;
        defineFimInicio(true, false);
        defineLinhaAtual(janela_.data() + posicao_ * largura_);
        avisaRolagem();
    } else if (leLinhaPorIdentidade(marcadores.back() & kMascaraIdentidade, ultima, true)) {
        posicionaJanela(std::move(ultima), 1, 0, true, false);
    } else {
        ultimo();  // gone since: the last row there is now
    }
    return lidas + entregues;
}

int64_t Tabela::quantidadeRegistros() {
    exigeAtivo();
    auto& cx = banco_->conexao();
    // Counts under the base condition, so filter, range and master all apply.
    auto c = cx.emprestado("SELECT COUNT(*) FROM " + cx.citaIdentificador(def_.nome) +
                           (condicaoBase_.empty() ? "" : " WHERE " + condicaoBase_));
    int i = 1;
    for (const auto& v : parametrosBase_) c->liga(i++, v);
    c->passo();
    return c->coluna(0).comoInteiro();
}

int64_t Tabela::marcador() const {
    exigeLinha();
    return marcadorDaLinha(linhaAtual());
}

int64_t Tabela::marcadorDaLinha(const Valor* linha) const {
    const int64_t id = linha[colunaId_].comoInteiro();
    if (id < 0 || id > kMascaraIdentidade) throw ErroBanco(nomeTabela_ + ": registro sem marcador");
    // Example: identity 5 and key hash h give (h << 36) | 5.
    return static_cast<int64_t>(impressaoChave(linha) << kBitsIdentidade) | id;
}

uint64_t Tabela::impressaoChave(const Valor* linha) const {
    // Without a key the hash is 0, so the bookmark equals the identity.
    if (colunasChave_.empty()) return 0;  // without a key the identity is all a row has
    uint64_t h = 0;
    // Mixes in each key value's alternative index as well as its hash, and chains the values in
    // key order.
    for (int c : colunasChave_) h = espalha(h + hashValor(linha[c]) + linha[c].bruto().index());
    return h & kMascaraImpressao;
}

// With aplicaCondicao false the row is read regardless of filter, range or master, as edita and
// grava need.
bool Tabela::leLinhaPorIdentidade(int64_t id, std::vector<Valor>& destino, bool aplicaCondicao) {
    auto& cx = banco_->conexao();
    std::string onde = cx.chaveInterna() + " = ?";
    if (aplicaCondicao && !condicaoBase_.empty()) onde += " AND " + condicaoBase_;
    auto c = cx.emprestado(selectDe_ + " WHERE " + onde);
    c->liga(1, Valor(static_cast<long long>(id)));
    int i = 2;
    if (aplicaCondicao)
        for (const auto& v : parametrosBase_) c->liga(i++, v);
    if (!c->passo()) return false;
    // Sized to a full row before reading, so the destination may come in empty.
    destino.assign(largura_, Valor());
    for (size_t k = 0; k < largura_; ++k) c->leColuna(static_cast<int>(k), destino[k]);
    return true;
}

void Tabela::irParaMarcador(int64_t marcador) {
    exigeAtivo();
    garanteNavegacao();
    std::vector<Valor> linha;
    // The row must exist under the base condition and still have the same key hash; otherwise its
    // identity now names another row, or its key changed.
    const bool mesmaLinha = marcador >= 0 && leLinhaPorIdentidade(marcador & kMascaraIdentidade, linha, true) &&
                            impressaoChave(linha.data()) == static_cast<uint64_t>(marcador) >> kBitsIdentidade;
    if (!mesmaLinha) throw ErroBanco(nomeTabela_ + ": registro não encontrado");
    tamanhoLote_ = kLoteInicial;
    posicionaJanela(std::move(linha), 1, 0, false, false);
}

// Finds the first row, in order, whose leading order fields equal the key, under the base
// condition; false leaves the cursor where it was.
bool Tabela::buscaChave(const std::vector<Valor>& chaveDada) {
    exigeAtivo();
    garanteNavegacao();
    auto chave = normalizaChave(chaveDada);
    const bool semBrancos = std::none_of(chave.begin(), chave.end(), [](const Valor& v) { return v.ehNulo(); });
    std::vector<Valor> linha;
    linha.reserve(largura_);
    size_t achou = 0;
    if (semBrancos) {
        // The common case, a whole key with no blanks, reuses its statement text.
        if (sqlBuscaChave_.size() <= chave.size()) sqlBuscaChave_.resize(chave.size() + 1);
        auto& sql = sqlBuscaChave_[chave.size()];
        if (sql.empty()) {
            std::string onde = condicaoBase_;
            for (size_t i = 0; i < chave.size(); ++i) junta(onde, colunasOrdem_[i] + " = ?");
            sql = selectDe_ + (onde.empty() ? "" : " WHERE " + onde) + " ORDER BY " + ordemSql(Sentido::Frente) +
                  " LIMIT ?";
        }
        // The key values are the only parameters besides the base ones and the limit of 1.
        achou = executaTextoBusca(sql, chave, 1, linha);
    } else {
        // With blanks the text is built on each call, using IS NULL where a value is blank.
        std::string cond;
        std::vector<Valor> p;
        for (size_t i = 0; i < chave.size(); ++i) {
            if (chave[i].ehNulo()) {
                junta(cond, colunasOrdem_[i] + " IS NULL");
            } else {
                junta(cond, colunasOrdem_[i] + " = ?");
                p.push_back(chave[i]);
            }
        }
        achou = executaBusca(Sentido::Frente, cond, p, 1, linha);
    }
    if (achou == 0) return false;
    tamanhoLote_ = kLoteInicial;
    posicionaJanela(std::move(linha), 1, 0, false, false);
    return true;
}

void Tabela::buscaProxima(const std::vector<Valor>& chave) {
    exigeAtivo();
    garanteNavegacao();
    posicionaEm(normalizaChave(chave));
}

bool Tabela::localiza(std::string_view campos, const std::vector<Valor>& valores, OpcoesLocalizar opcoes) {
    exigeAtivo();
    garanteNavegacao();
    auto nomes = separaCampos(campos);
    if (nomes.size() != valores.size()) throw ErroBanco(nomeTabela_ + ": campos e valores não conferem na localização");
    auto& cx = banco_->conexao();
    std::string cond;
    std::vector<Valor> p;
    for (size_t i = 0; i < nomes.size(); ++i) {
        int c = indiceCampo(nomes[i]);
        if (c < 0 || c >= quantidadeArmazenados())
            throw ErroBanco(nomeTabela_ + ": campo '" + nomes[i] + "' não encontrado");
        const auto& def = def_.campos[static_cast<size_t>(c)];
        const auto col = cx.citaIdentificador(def.nome);
        // Text and memo fields compare as text; an empty text counts as blank.
        const bool texto = def.tipo == TipoCampo::Texto || def.tipo == TipoCampo::Memo;
        Valor v = texto ? Valor(valores[i].comoTexto()) : normalizaValor(def, valores[i]);
        if (texto && v.comoTexto().empty()) v = Valor();
        if (v.ehNulo()) {
            junta(cond, col + " IS NULL");
        } else if (texto && opcoes.chaveParcial) {
            auto s = v.comoTexto();
            junta(cond, opcoes.ignoraMaiusculas ? "UPPER(substr(" + col + ", 1, ?)) = UPPER(?)"
                                                : "substr(" + col + ", 1, ?) = ?");
            // The prefix length is counted in characters, not bytes, since substr counts
            // characters in a text.
            p.emplace_back(static_cast<long long>(caracteresUtf8(s)));
            p.push_back(v);
        } else if (texto && opcoes.ignoraMaiusculas) {
            junta(cond, "UPPER(" + col + ") = UPPER(?)");
            p.push_back(v);
        } else {
            junta(cond, col + " = ?");
            p.push_back(v);
        }
    }
    std::vector<Valor> linha;
    if (executaBusca(Sentido::Frente, cond, p, 1, linha) == 0) return false;
    tamanhoLote_ = kLoteInicial;
    posicionaJanela(std::move(linha), 1, 0, false, false);
    return true;
}

// Leaves the cursor where it is: the values of the result fields from the first matching row, or
// an empty vector when no row matches.
std::vector<Valor> Tabela::procura(std::string_view campos, const std::vector<Valor>& valores,
                                   std::string_view camposResultado) {
    exigeAtivo();
    auto nomes = separaCampos(campos);
    if (nomes.size() != valores.size()) throw ErroBanco(nomeTabela_ + ": campos e valores não conferem na procura");
    auto& cx = banco_->conexao();
    std::string cond;
    std::vector<Valor> p;
    for (size_t i = 0; i < nomes.size(); ++i) {
        int c = indiceCampo(nomes[i]);
        if (c < 0 || c >= quantidadeArmazenados())
            throw ErroBanco(nomeTabela_ + ": campo '" + nomes[i] + "' não encontrado");
        auto v = normalizaValor(def_.campos[static_cast<size_t>(c)], valores[i]);
        const auto col = cx.citaIdentificador(def_.campos[static_cast<size_t>(c)].nome);
        if (v.ehNulo()) {
            junta(cond, col + " IS NULL");
        } else {
            junta(cond, col + " = ?");
            p.push_back(v);
        }
    }
    std::vector<Valor> linha;
    auto resultado = separaCampos(camposResultado);
    if (executaBusca(Sentido::Frente, cond, p, 1, linha) == 0) return {};
    std::vector<Valor> r;
    for (const auto& f : resultado) {
        int c = indiceCampo(f);
        if (c < 0 || c >= quantidadeArmazenados()) throw ErroBanco(nomeTabela_ + ": campo '" + f + "' não encontrado");
        r.push_back(linha[static_cast<size_t>(c)]);
    }
    return r;
}

void Tabela::atualiza() {
    exigeAtivo();
    garanteNavegacao();
    // Re-reads around the current key, so changes made by others show up.
    if (!linhaAtual()) return primeiro();
    auto chave = chaveDaLinha(linhaAtual());
    posicionaEm(chave);
}

// ---------------- ranges and master/detail ----------------

void Tabela::defineFaixa(const std::vector<Valor>& inicio, const std::vector<Valor>& fim) {
    garanteNavegacao();
    // Checked here only when open; a range set while closed is checked by normalizaChave when the
    // table opens.
    if (ativo() && (inicio.size() > ordem_.size() || fim.size() > ordem_.size()))
        throw ErroBanco(nomeTabela_ + ": faixa com campos demais");
    faixa_ = std::make_pair(inicio, fim);
    if (ativo()) {
        recompoeCondicaoBase();
        primeiro();
    }
}

void Tabela::cancelaFaixa() {
    garanteNavegacao();
    faixa_.reset();
    if (ativo()) {
        recompoeCondicaoBase();
        primeiro();
    }
}

void Tabela::defineMestre(ConjuntoDados* mestre, const std::string& camposMestre) {
    // Any previous master is dropped first, so a nullptr only cancels.
    cancelaMestre();
    if (!mestre) return;
    mestre_ = mestre;
    vidaMestre_ = mestre->vida();
    camposMestre_ = separaCampos(camposMestre);
    // The observer is removed again by cancelaMestre or by the destructor.
    observadorMestre_ = mestre_->observa([this] { mestreMoveu(); });
    if (ativo()) mestreMoveu();
}

void Tabela::cancelaMestre() {
    if (!mestre_) return;
    if (!vidaMestre_.expired()) mestre_->deixaDeObservar(observadorMestre_);
    mestre_ = nullptr;
    camposMestre_.clear();
    mestreSemLinha_ = false;
    if (ativo()) {
        recompoeCondicaoBase();
        primeiro();
    }
}

bool Tabela::mestreSemLinhaAgora() const {
    // A destroyed, closed or empty master has no row to follow.
    return vidaMestre_.expired() || !mestre_->ativo() || mestre_->vazio();
}

void Tabela::mestreMoveu() {
    if (!ativo()) return;
    garanteNavegacao();
    // The master's state is read before the condition is rebuilt.
    mestreSemLinha_ = mestreSemLinhaAgora();
    recompoeCondicaoBase();
    primeiro();
}

// ---------------- editing ----------------

std::string Tabela::chaveTrava(const Valor* linha) const {
    std::string r;
    // Without a key: "#" and the identity. With one: each key value followed by 0x1f, so key (10,
    // "A") gives "10\x1fA\x1f".
    if (colunasChave_.empty()) return "#" + linha[colunaId_].comoTexto();
    for (int c : colunasChave_) {
        r += linha[c].comoTexto();
        r += '\x1f';
    }
    return r;
}

TravasRegistro& Tabela::travas() {
    // Created on first use from the database's lock path.
    if (!travas_) travas_ = banco_->novasTravas(banco_->caminhoTravas());
    return *travas_;
}

void Tabela::noFimDaTransacao(std::function<void()> acao) {
    // Inside a transaction the action waits for its end, so locks outlast the changes they guard
    // until then.
    if (banco_->profundidadeTransacao() > 0) return banco_->aoFimDaTransacao(std::move(acao));
    acao();
}

void Tabela::soltaTrava(const std::string& chave) {
    // Under a table lock an edited row takes no lock of its own: nothing to let go, then.
    if (!travas_ || chave.empty() || !travas_->travado(def_.nome, chave)) return;
    // Table name and key are captured by value, so a release put off to the transaction's end does
    // not depend on the cursor's later state.
    noFimDaTransacao([travas = travas_, tabela = def_.nome, chave] { travas->libera(tabela, chave); });
}

void Tabela::travaTabela() {
    // No locks when they are turned off or the database is in memory.
    if (!usaTravas_ || banco_->emMemoria()) return;
    if (!travas().travaTabela(def_.nome)) throw ErroBanco(nomeTabela_ + ": tabela em uso por outro usuário");
    // Inside a transaction the release is scheduled at once for the transaction's end, so the
    // table lock lasts exactly that long.
    if (banco_->profundidadeTransacao() > 0) liberaTabela();
}

void Tabela::liberaTabela() {
    if (!travas_) return;
    noFimDaTransacao([travas = travas_, tabela = def_.nome] { travas->liberaTabela(tabela); });
}

void Tabela::compartilhaTravas(Tabela& outra) {
    if (!banco_ || !outra.banco_) throw ErroBanco("Travas compartilhadas só entre tabelas abertas");
    if (banco_->caminhoTravas() != outra.banco_->caminhoTravas())
        throw ErroBanco("Travas compartilhadas só entre tabelas da mesma pasta de dados");
    // Both tables end up with the same lock set, created on the other table first when it has
    // none.
    travas_ = outra.travas_ ? outra.travas_ : (outra.travas_ = banco_->novasTravas(banco_->caminhoTravas()));
}

// Matches by identity and by each key field with IS, so blank keys match blank; a row whose
// identity was reused or whose key changed matches nothing.
std::string Tabela::ondeMesmaLinha(const Valor* linha, std::vector<Valor>& parametros) const {
    auto& cx = banco_->conexao();
    std::string onde = cx.chaveInterna() + " = ?";
    parametros.push_back(linha[colunaId_]);
    for (int k : colunasChave_) {
        onde += " AND " + cx.citaIdentificador(def_.campos[static_cast<size_t>(k)].nome) + " IS ?";
        parametros.push_back(linha[k]);
    }
    return onde;
}

const std::string& Tabela::sqlInsere() {
    if (!sqlInsere_.empty()) return sqlInsere_;
    auto& cx = banco_->conexao();
    const auto nomeSql = cx.citaIdentificador(def_.nome);
    std::string colunas, valores;
    for (size_t i = 0; i < def_.campos.size(); ++i) {
        const auto& c = def_.campos[i];
        const auto col = cx.citaIdentificador(c.nome);
        colunas += (i ? ", " : "") + col;
        if (i) valores += ", ";
        // A blank autoincrement becomes MAX + 1; a given value is kept by the outer COALESCE.
        valores += c.tipo == TipoCampo::AutoIncremento
                       ? "COALESCE(?, (SELECT COALESCE(MAX(" + col + "), 0) + 1 FROM " + nomeSql + "))"
                       : std::string("?");
    }
    sqlInsere_ = "INSERT INTO " + nomeSql + " (" + colunas + ") VALUES (" + valores + ")";
    return sqlInsere_;
}

void Tabela::edita() {
    exigeAtivo();
    // Already editing or inserting: nothing to do.
    if (estado() == EstadoConjunto::Edicao || estado() == EstadoConjunto::Insercao) return;
    if (!linhaAtual()) return insere();
    if (antesEditar) antesEditar(*this);
    const bool travar = usaTravas_ && !banco_->emMemoria();
    const std::string chave = chaveTrava(linhaAtual());
    bool lidaSobATrava = false;
    if (travar) {
        auto& t = travas();
        if (!t.trava(def_.nome, chave)) throw ErroBanco(kRegistroBloqueado);
        const uint64_t desde = t.tabelaTravadaDesde(def_.nome);
        // The window counts as current when it was read after the table lock was taken and after
        // the last write this lock set knows of.
        lidaSobATrava = desde && janelaLidaEm_ > desde && janelaLidaEm_ > t.ultimaEscrita();
    }
    // Taking the lock re-reads the row: a change made under the lock starts from what the
    // other desktops last saved. A row read while its whole table was already held is that.
    // The lock holds the key the cursor showed, and the identity the row is read by may belong
    // to another row by now: the row read must still have that key.
    if (!lidaSobATrava) {
        std::vector<Valor> fresca;
        std::string recusa;
        // Read regardless of the base conditions: the row only has to still exist.
        if (!leLinhaPorIdentidade(linhaAtual()[colunaId_].comoInteiro(), fresca, false))
            recusa = nomeTabela_ + ": o registro foi excluído por outro usuário";
        else if (chaveTrava(fresca.data()) != chave)
            recusa = registroSumiu(nomeTabela_);
        if (!recusa.empty()) {
            // The lock taken above is let go before the refusal is thrown.
            if (travar) soltaTrava(chave);
            throw ErroBanco(recusa);
        }
        // The stored row overwrites its window slot, so the buffer starts from what was saved.
        std::copy(fresca.begin(), fresca.end(), janela_.begin() + static_cast<std::ptrdiff_t>(posicao_ * largura_));
    }
    chaveTravada_ = travar ? chave : std::string();
    iniciaBuffer(linhaAtual());
    defineEstado(EstadoConjunto::Edicao);
    calculaCampos();
    avisaValoresMudaram();
    if (depoisEditar) depoisEditar(*this);
}

void Tabela::insere() {
    exigeAtivo();
    garanteNavegacao();
    if (antesInserir) antesInserir(*this);
    iniciaBuffer(nullptr);
    defineEstado(EstadoConjunto::Insercao);
    // A new detail row starts with its master's key: the link shows only rows that have it.
    if (mestre_ && !mestreSemLinhaAgora()) {
        auto& b = buffer();
        // Master values go to the first order fields by position; an identity entry (-1) is
        // skipped.
        for (size_t i = 0; i < camposMestre_.size() && i < ordem_.size(); ++i) {
            const int c = ordem_[i].coluna;
            if (c >= 0) b[static_cast<size_t>(c)] = normalizaValor(def_.campos[static_cast<size_t>(c)], mestre_->valor(camposMestre_[i]));
        }
    }
    calculaCampos();
    if (aoNovoRegistro) aoNovoRegistro(*this);
    limpaModificado();  // defaults alone do not make a row worth posting when the user moves on
    if (depoisInserir) depoisInserir(*this);
    avisaRolagem();  // the current row is now the new one: details follow it
}

void Tabela::grava() {
    if (estado() != EstadoConjunto::Edicao && estado() != EstadoConjunto::Insercao) return;
    avisaAntesDeGravar();
    if (antesGravar) antesGravar(*this);
    auto& cx = banco_->conexao();
    auto& b = buffer();
    int64_t id = 0;
    // Whether the row as stored is the buffer: only the database knows an autoincrement it numbered.
    bool comoNoBuffer = false;
    if (estado() == EstadoConjunto::Insercao) {
        auto c = cx.emprestado(sqlInsere());
        // A borrowed statement comes with every parameter blank: only the values given are bound.
        bool numerada = false;
        for (size_t i = 0; i < def_.campos.size(); ++i) {
            if (!b[i].ehNulo()) c->liga(static_cast<int>(i + 1), b[i]);
            else if (def_.campos[i].tipo == TipoCampo::AutoIncremento) numerada = true;
        }
        c->passo();
        // No row inserted: reported as a row that is gone.
        if (cx.linhasAlteradas() == 0) throw ErroBanco(registroSumiu(nomeTabela_));
        id = cx.ultimoIdInserido();
        // The buffer stands for the stored row only with engine-typed fields and no autoincrement
        // left for the database to number.
        comoNoBuffer = def_.tiposDoMotor && !numerada;
    } else {
        const Valor* original = linhaAtual();
        id = original[colunaId_].comoInteiro();
        std::string sets;
        std::vector<Valor> p;
        for (size_t i = 0; i < def_.campos.size(); ++i) {
            const auto& antes = original[i];
            // Fields unchanged in type and value are not written; with no change at all no UPDATE
            // runs.
            if (antes.tipo() == b[i].tipo() && antes == b[i]) continue;
            sets += (sets.empty() ? "" : ", ") + cx.citaIdentificador(def_.campos[i].nome) + " = ?";
            p.push_back(b[i]);
        }
        if (!sets.empty()) {
            // The WHERE parameters follow the SET ones, in the order of the '?' marks.
            const auto onde = ondeMesmaLinha(original, p);
            auto c = cx.emprestado("UPDATE " + cx.citaIdentificador(def_.nome) + " SET " + sets + " WHERE " + onde);
            for (size_t i = 0; i < p.size(); ++i) c->liga(static_cast<int>(i + 1), p[i]);
            c->passo();
            if (cx.linhasAlteradas() == 0) throw ErroBanco(registroSumiu(nomeTabela_));
        }
    }
    // Recording the write makes a window read before it count as stale in edita.
    if (travas_) travas_->marcaEscrita();
    std::vector<Valor> linha;
    // A changed row under a table lock is what was just written: the values are kept in the
    // stored form of their fields, and nobody else can have touched the row since.
    if (estado() == EstadoConjunto::Edicao) comoNoBuffer = travas_ && travas_->tabelaTravada(def_.nome);
    if (comoNoBuffer) {
        linha.assign(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(def_.campos.size()));
        linha.resize(largura_);
        linha[static_cast<size_t>(colunaId_)] = Valor(static_cast<long long>(id));
    } else if (!leLinhaPorIdentidade(id, linha, false)) {
        throw ErroBanco(registroSumiu(nomeTabela_));
    }
    if (estado() == EstadoConjunto::Edicao) {
        soltaTrava(chaveTravada_);
        chaveTravada_.clear();
    }
    defineEstado(EstadoConjunto::Navegacao);
    limpaModificado();
    tamanhoLote_ = kLoteInicial;
    // The window becomes the written row alone, even if the base conditions no longer show it.
    posicionaJanela(std::move(linha), 1, 0, false, false);
    if (depoisGravar) depoisGravar(*this);
}

void Tabela::cancela() {
    if (estado() != EstadoConjunto::Edicao && estado() != EstadoConjunto::Insercao) return;
    if (antesCancelar) antesCancelar(*this);
    // Only an edit holds a record lock; an insert never took one.
    if (estado() == EstadoConjunto::Edicao) soltaTrava(chaveTravada_);
    chaveTravada_.clear();
    defineEstado(EstadoConjunto::Navegacao);
    limpaModificado();
    // Back to the window row, or to none when the window is empty.
    defineLinhaAtual(linhasJanela_ ? janela_.data() + posicao_ * largura_ : nullptr);
    if (depoisCancelar) depoisCancelar(*this);
    avisaRolagem();
}

void Tabela::exclui() {
    exigeAtivo();
    // Deleting a row that is still being inserted only cancels it.
    if (estado() == EstadoConjunto::Insercao) return cancela();
    exigeLinha();
    if (antesExcluir) antesExcluir(*this);
    const bool travar = usaTravas_ && !banco_->emMemoria();
    // Reuses the lock edita took; otherwise one is taken for this delete alone.
    std::string chave = chaveTravada_;
    if (travar && chave.empty()) {
        chave = chaveTrava(linhaAtual());
        if (!travas().trava(def_.nome, chave)) throw ErroBanco(kRegistroBloqueado);
    }
    auto& cx = banco_->conexao();
    std::vector<Valor> copia(linhaAtual(), linhaAtual() + largura_);
    try {
        std::vector<Valor> p;
        const auto onde = ondeMesmaLinha(copia.data(), p);
        auto c = cx.emprestado("DELETE FROM " + cx.citaIdentificador(def_.nome) + " WHERE " + onde);
        for (size_t i = 0; i < p.size(); ++i) c->liga(static_cast<int>(i + 1), p[i]);
        c->passo();
        if (cx.linhasAlteradas() == 0) throw ErroBanco(registroSumiu(nomeTabela_));
    } catch (...) {
        // On failure only a lock taken here is let go; one held by edita stays with the edit.
        if (travar && chaveTravada_.empty()) soltaTrava(chave);
        throw;
    }
    if (travar) soltaTrava(chave);
    if (travas_) travas_->marcaEscrita();
    chaveTravada_.clear();
    defineEstado(EstadoConjunto::Navegacao);
    limpaModificado();
    auto ordemChave = chaveDaLinha(copia.data());
    tamanhoLote_ = kLoteInicial;
    std::vector<Valor> linhas;
    // After the delete, the cursor rests on the next row past the old key; when there is none, on
    // the previous one with the end flag set.
    size_t n = busca(Sentido::Frente, &ordemChave, false, tamanhoLote_, linhas);
    if (n > 0) {
        posicionaJanela(std::move(linhas), n, 0, false, false);
    } else {
        n = busca(Sentido::Tras, &ordemChave, false, tamanhoLote_, linhas);
        if (n == 0) semLinhas();
        else {
            invertePosicoes(linhas, n);
            posicionaJanela(std::move(linhas), n, n - 1, true, false);
        }
    }
    if (depoisExcluir) depoisExcluir(*this);
}

}  // namespace motor
