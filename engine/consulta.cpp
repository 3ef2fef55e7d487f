/*
 * Runs a SQL statement as a navigable data set. Rows are stored in blocks of flat values, largura_
 * per row. Either every row is read at open, or one block is read at open and later blocks are
 * read on demand, by running the statement again from its start or, for blocks near the end,
 * through an inverse statement. Navigation positions are real row indices, or indices into
 * visiveis_ while a filter is active, and a filter makes the whole result be read. total_ holds
 * the row count, taken from a COUNT query or from reaching the end (fimLido_), and it limits later
 * reads. executaSql runs statements that return no rows.
 */
#include "consulta.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>

#include "engine/conversao_campo.h"
#include "engine/erro_banco.h"
#include "engine/parametros_sql.h"
#include "engine/sql_local.h"
#include "engine/texto.h"
#include "engine/travas_instrucao.h"

namespace motor {

// nomeBanco_ belongs to the base class, so it is set in the body rather than in the initializer
// list.
Consulta::Consulta(Motor& motor, std::string nomeBanco, std::string sql) : motor_(motor), sql_(std::move(sql)) {
    nomeBanco_ = std::move(nomeBanco);
}

Consulta::~Consulta() {
    // fecha may throw; the error is swallowed so that destruction never lets an exception out.
    try {
        fecha();
    } catch (...) {
    }
}

void Consulta::defineSql(const std::string& sql) {
    // Closes first, so the new text takes effect on the next open. The inverse and count
    // statements went with the old text, so they are dropped.
    fecha();
    sql_ = sql;
    sqlInverso_.clear();
    sqlContagem_.clear();
}

void Consulta::defineSqlContagem(const std::string& sql) {
    // Changing a companion statement also closes the query, which drops any count or blocks read
    // with the previous one.
    fecha();
    sqlContagem_ = sql;
}

void Consulta::defineSqlInverso(const std::string& sql) {
    fecha();
    sqlInverso_ = sql;
}

void Consulta::defineParametro(const std::string& nome, const Valor& valor) {
    // A leading colon is dropped, so ":CODIGO" and "CODIGO" set the same entry. A name that
    // mesmoNome matches has its value replaced; otherwise the pair is appended.
    std::string n = !nome.empty() && nome[0] == ':' ? nome.substr(1) : nome;
    for (auto& [k, v] : parametros_)
        if (mesmoNome(k, n)) {
            v = valor;
            return;
        }
    parametros_.emplace_back(n, valor);
}

BancoDados& Consulta::banco() { return motor_.banco(nomeBanco_); }

std::string Consulta::sqlLocal(BancoDados& b, const std::string& sql) const {
    // Each folder named in the SQL becomes a schema name. The database's own folder becomes main,
    // and any other folder is attached through anexaPasta and the name it returns is used. A path
    // that cannot be made canonical is compared as written.
    return traduzNomesTabelas(sql, [&](const std::string& pasta) {
        std::error_code erro;
        auto canonica = std::filesystem::weakly_canonical(pasta, erro).string();
        if (erro) canonica = pasta;
        if (canonica == b.pasta()) return std::string("main");
        return b.anexaPasta(canonica);
    });
}

void Consulta::ligaParametros(Comando& c) const {
    const int total = c.quantidadeParametros();
    // Every placeholder is first bound to null, so a parameter with no value set runs as null.
    for (int i = 1; i <= total; ++i) c.liga(i, Valor());
    // Only a text can be a date, so only then does the text need reading.
    std::map<std::string, DefinicaoCampo> campos;
    for (const auto& p : parametros_)
        if (p.second.tipo() == Valor::Tipo::Texto) {
            // Field definitions for the parameters are read from the statement text once, and only
            // when some value is text. A table absent from its database gives no definition.
            campos = camposDosParametros(sql_, [this](const std::string& tabela) -> const DefinicaoTabela* {
                auto& b = motor_.bancoDaTabela(nomeBanco_, tabela);
                return b.existeTabela(tabela) ? &b.definicao(tabela) : nullptr;
            });
            break;
        }
    for (const auto& [nome, v] : parametros_) {
        // Parameters this statement does not use (index not positive) are skipped. A value is
        // converted with the field definition found under its upper-cased name, when there is one.
        int i = c.indiceParametro(nome);
        auto campo = campos.find(maiusculas(nome));
        if (i > 0) c.liga(i, valorDoParametro(v, campo == campos.end() ? nullptr : &campo->second));
    }
}

void Consulta::executaSql() {
    fecha();
    auto& b = banco();
    // A table alteration is not sent to the connection: each new field is added through the
    // database, and no rows count as changed.
    if (auto alteracao = leAlteracaoTabela(sql_)) {
        for (const auto& campo : alteracao->camposNovos) b.adicionaCampo(alteracao->tabela, campo);
        linhasAfetadas_ = 0;
        return;
    }
    const auto sql = sqlLocal(b, sql_);
    // The locks are held while the statement is prepared and stepped, and released when travas
    // goes out of scope.
    const TravasDaInstrucao travas(b, sql);
    auto c = b.conexao().prepara(sql);
    ligaParametros(*c);
    // Steps until the statement has no more rows, discarding any rows it returns.
    while (c->passo()) {
    }
    linhasAfetadas_ = b.conexao().linhasAlteradas();
}

void Consulta::defineLeituraEmBlocos(bool ligada) {
    if (ativo()) throw ErroBanco("Consulta: a leitura em blocos é escolhida com a consulta fechada");
    emBlocos_ = ligada;
}

std::unique_ptr<Comando> Consulta::preparaSelecao(const std::string& sql) {
    // Blocks read after open also come through here, so they use the parameter values set at the
    // moment they are read.
    auto c = banco().conexao().prepara(sql);
    ligaParametros(*c);
    return c;
}

void Consulta::abreInterno() {
    auto& b = banco();
    auto& cx = b.conexao();
    auto c = preparaSelecao(sqlLocal(b, sql_));
    // Column count per row; each block stores its rows as consecutive runs of largura_ values.
    largura_ = static_cast<size_t>(c->colunas());
    std::vector<DefinicaoCampo> campos;
    std::vector<bool> declarado;
    for (size_t k = 0; k < largura_; ++k) {
        auto nome = c->nomeColuna(static_cast<int>(k));
        auto tipo = c->tipoDeclarado(static_cast<int>(k));
        declarado.push_back(!tipo.empty());
        // A column with no declared type starts as Texto of size 0 and is refined from its values
        // below.
        campos.push_back(tipo.empty() ? DefinicaoCampo{nome, TipoCampo::Texto, 0} : cx.campoDoTipoSql(nome, tipo));
    }
    blocos_.clear();
    total_.reset();
    fimLido_ = false;
    linhasLidas_ = 0;
    // In block mode only the first block is read now; otherwise every row is read.
    leLinhas(*c, 0, emBlocos_ ? kLinhasBloco : SIZE_MAX);
    // Expressions have no declared type: take it from the values they produced (in the rows read
    // so far, when the rows are read in blocks).
    for (size_t k = 0; k < largura_; ++k) {
        if (declarado[k]) continue;
        // Longest text seen in this column, counted in UTF-8 characters.
        size_t maior = 0;
        for (const auto& bloco : blocos_)
            for (size_t l = k; l < bloco.size(); l += largura_) {
                const auto& v = bloco[l];
                switch (v.tipo()) {
                case Valor::Tipo::Inteiro:
                    // An integer turns a column into Inteiro only while no non-empty text has been
                    // seen. So the values 1 then 2.5 give Real, 2.5 then 3 stay Real, and "ab"
                    // then 3 stay Texto.
                    if (campos[k].tipo == TipoCampo::Texto && maior == 0) campos[k].tipo = TipoCampo::Inteiro;
                    break;
                case Valor::Tipo::Real:
                    if (campos[k].tipo != TipoCampo::Memo) campos[k].tipo = TipoCampo::Real;
                    break;
                case Valor::Tipo::Texto:
                    campos[k].tipo = TipoCampo::Texto;
                    maior = std::max(maior, caracteresUtf8(v.comoTexto()));
                    break;
                case Valor::Tipo::Binario: campos[k].tipo = TipoCampo::Binario; break;
                case Valor::Tipo::Nulo: break;
                }
            }
        // A text column gets the longest length found, with 1 as the minimum, so a column of nulls
        // or empty texts has size 1.
        if (campos[k].tipo == TipoCampo::Texto) campos[k].tamanho = static_cast<int>(std::max<size_t>(maior, 1));
    }
    defineCamposArmazenados(std::move(campos));
    // The filter list is rebuilt before moving to the first row, because navigation goes through
    // that list.
    refazVisiveis();
    primeiro();
}

void Consulta::leLinhas(Comando& c, size_t inicio, size_t maximo) {
    // The statement starts again from its first row, so the rows before inicio are stepped over.
    // Running out here means the result ends before inicio and has n rows.
    for (size_t n = 0; n < inicio; ++n)
        if (!c.passo()) {
            total_ = n;
            fimLido_ = true;
            return;
        }
    for (size_t n = 0; n < maximo; ++n) {
        if (!c.passo()) {
            // End of the result: the exact count replaces any count taken before.
            total_ = inicio + n;
            fimLido_ = true;
            return;
        }
        const size_t real = inicio + n, bloco = real / kLinhasBloco;
        // Rows are appended to their block, so a block is filled in order from its first row. Its
        // whole capacity is reserved the first time it is used.
        if (blocos_.size() <= bloco) blocos_.resize(bloco + 1);
        auto& valores = blocos_[bloco];
        if (valores.empty()) valores.reserve(kLinhasBloco * largura_);
        const size_t base = valores.size();
        valores.resize(base + largura_);
        for (size_t k = 0; k < largura_; ++k) c.leColuna(static_cast<int>(k), valores[base + k]);
        ++linhasLidas_;
    }
}

void Consulta::leBloco(size_t bloco, bool ateOFim) {
    // Unless the whole rest is wanted, a block near the end is first tried through the inverse
    // statement.
    if (!ateOFim && leBlocoPeloFim(bloco)) return;
    // Walking on, each reading takes as many blocks as there are before it, so that a walk over
    // the whole result runs the statement only a few times; a search takes all the rest at once,
    // since each run of a sorted statement sorts everything again. Either stops at the next block
    // already read.
    size_t quantos = ateOFim ? SIZE_MAX / kLinhasBloco - bloco : std::max<size_t>(1, bloco);
    for (size_t k = bloco + 1; k < blocos_.size() && k - bloco < quantos; ++k)
        if (blocoLido(k)) quantos = k - bloco;
    if (total_) {
        // Once the count is known, reading stops at its last block; a block at or past that point
        // is tried on its own.
        const size_t blocosContados = (*total_ + kLinhasBloco - 1) / kLinhasBloco;
        quantos = blocosContados > bloco ? std::min(quantos, blocosContados - bloco) : 1;
    }
    auto c = preparaSelecao(sqlLocal(banco(), sql_));
    leLinhas(*c, bloco * kLinhasBloco, quantos * kLinhasBloco);
}

// A block in the second half, once the rows are counted, is read from the end through the
// inverse query. False when it cannot be: then it is read from the start.
bool Consulta::leBlocoPeloFim(size_t bloco) {
    const size_t inicio = bloco * kLinhasBloco;
    // Applies only with an inverse statement, a known count, and a block that starts inside the
    // count at or past its middle.
    if (sqlInverso_.empty() || !total_ || inicio >= *total_ || inicio < *total_ / 2) return false;
    const size_t fim = std::min(inicio + kLinhasBloco, *total_), quantas = fim - inicio;
    auto c = preparaSelecao(sqlLocal(banco(), sqlInverso_));
    // The inverse statement gives rows last first, so the rows after the block are skipped. For a
    // count of 10 and a block from row 8 that reaches past it, fim is 10, nothing is skipped, and
    // the two rows read are stored as row 9 then row 8.
    for (size_t n = *total_ - fim; n > 0; --n)
        if (!c->passo()) return false;  // fewer rows than counted: the start knows where they end
    std::vector<Valor> lidas(quantas * largura_);
    for (size_t n = quantas; n > 0; --n) {
        if (!c->passo()) return false;
        for (size_t k = 0; k < largura_; ++k) c->leColuna(static_cast<int>(k), lidas[(n - 1) * largura_ + k]);
    }
    if (blocos_.size() <= bloco) blocos_.resize(bloco + 1);
    blocos_[bloco] = std::move(lidas);
    linhasLidas_ += static_cast<int64_t>(quantas);
    return true;
}

void Consulta::leTudo() {
    // Reads every missing block up to the end of the result, each time taking all the remaining
    // rows in one run.
    for (size_t bloco = 0; !fimLido_; ++bloco)
        if (!blocoLido(bloco)) leBloco(bloco, true);
}

const Valor* Consulta::linhaReal(size_t real, bool ateOFim) {
    // Past a known end there is no row, and no statement is run.
    if (fimLido_ && real >= *total_) return nullptr;
    const size_t bloco = real / kLinhasBloco, base = (real % kLinhasBloco) * largura_;
    if (!blocoLido(bloco)) leBloco(bloco, ateOFim);
    // The block may still be unread because the end came first, or shorter than full when the row
    // lies beyond the last one.
    if (!blocoLido(bloco) || base >= blocos_[bloco].size()) return nullptr;
    return blocos_[bloco].data() + base;
}

const Valor* Consulta::linhaVisivel(size_t p, bool ateOFim) {
    // With a filter, visible position p maps to the real row visiveis_[p]; without one, the two
    // are the same.
    if (filtrando()) return p < visiveis_.size() ? linhaReal(visiveis_[p], ateOFim) : nullptr;
    return linhaReal(p, ateOFim);
}

void Consulta::fechaInterno() {
    // Block mode and parameters are kept; the next open reads and counts again.
    blocos_.clear();
    visiveis_.clear();
    total_.reset();
    fimLido_ = false;
    posicao_ = 0;
}

void Consulta::refazVisiveis() {
    visiveis_.clear();
    const auto& f = filtroAtivo();
    // An empty filter leaves the list empty. Otherwise the whole result is read so that each row
    // can be tested.
    if (f.vazio()) return;
    leTudo();
    for (size_t l = 0; l < *total_; ++l) {
        const Valor* v = linhaReal(l);
        // Filter fields are resolved by name against the row's values, and the list keeps real row
        // indices in result order.
        if (v && f.avalia([&](const std::string& campo) { return v[indiceCampo(campo)]; })) visiveis_.push_back(l);
    }
}

void Consulta::filtroMudou() {
    // Runs once a new filter is accepted: the current row is lost and navigation starts again at
    // the first visible row.
    refazVisiveis();
    primeiro();
}

void Consulta::vaiPara(size_t p, const Valor* linha, bool eof, bool bof) {
    posicao_ = p;
    // Every move that reaches a row sets the position, the flags and the row, then calls
    // avisaRolagem.
    defineFimInicio(eof, bof);
    defineLinhaAtual(linha);
    avisaRolagem();
}

void Consulta::semLinhas() {
    posicao_ = 0;
    defineFimInicio(true, true);
    defineLinhaAtual(nullptr);
    avisaRolagem();
}

void Consulta::primeiro() {
    exigeAtivo();
    const Valor* l = linhaVisivel(0);
    // No first row means an empty result: eof and bof are both set and there is no current row.
    if (!l) return semLinhas();
    vaiPara(0, l, false, true);
}

void Consulta::ultimo() {
    exigeAtivo();
    // The count may be older than the rows: the last row is then the last one read.
    for (auto n = static_cast<size_t>(quantidadeRegistros()); n > 0;) {
        if (const Valor* l = linhaVisivel(n - 1)) return vaiPara(n - 1, l, true, false);
        // When the end has been read without a filter, the search jumps to the true count. A count
        // of 50 with only 45 rows found tries position 49, then 44.
        n = fimLido_ && !filtrando() ? std::min(n - 1, *total_) : n - 1;
    }
    semLinhas();
}

void Consulta::proximo() {
    exigeAtivo();
    // On an empty result both flags are set. Otherwise a missing next row sets only eof and keeps
    // the current row.
    if (vazio()) return defineFimInicio(true, true);
    const Valor* l = linhaVisivel(posicao_ + 1);
    if (!l) return defineFimInicio(true, false);
    vaiPara(posicao_ + 1, l, false, false);
}

void Consulta::anterior() {
    exigeAtivo();
    // At the first row bof is set and the row is kept; eof is set only when there is no row at
    // all.
    if (vazio() || posicao_ == 0) return defineFimInicio(vazio(), true);
    vaiPara(posicao_ - 1, linhaVisivel(posicao_ - 1), false, false);
}

int64_t Consulta::quantidadeRegistros() {
    exigeAtivo();
    if (filtrando()) return static_cast<int64_t>(visiveis_.size());
    // Without a filter the count is asked for once and kept in total_. Reaching the end later
    // replaces it with the number of rows actually found.
    if (!total_) {
        auto sql = sqlLocal(banco(), sqlContagem_.empty() ? sql_ : sqlContagem_);
        while (!sql.empty() && (std::isspace(static_cast<unsigned char>(sql.back())) || sql.back() == ';')) sql.pop_back();
        // The newline before the closing parenthesis stops a trailing line comment in the SQL from
        // swallowing it. A count statement that was set is run as given.
        auto c = preparaSelecao(sqlContagem_.empty() ? "SELECT COUNT(*) FROM (" + sql + "\n) AS linhas" : sql);
        // A count statement that returns no row counts as zero.
        total_ = c->passo() ? static_cast<size_t>(c->coluna(0).comoInteiro()) : 0;
    }
    return static_cast<int64_t>(*total_);
}

int64_t Consulta::marcador() const {
    exigeAtivo();
    if (vazio()) throw ErroBanco("Consulta vazia: não há registro atual");
    // The bookmark is the real row index, so it names the same row with or without a filter.
    return static_cast<int64_t>(filtrando() ? visiveis_[posicao_] : posicao_);
}

void Consulta::irParaMarcador(int64_t marcador) {
    exigeAtivo();
    if (filtrando()) {
        // With a filter only visible rows can be reached; they are found by a linear search for
        // the real index.
        for (size_t p = 0; p < visiveis_.size(); ++p)
            if (static_cast<int64_t>(visiveis_[p]) == marcador) return vaiPara(p, linhaReal(visiveis_[p]), false, false);
    } else if (const Valor* l = marcador >= 0 ? linhaReal(static_cast<size_t>(marcador)) : nullptr) {
        return vaiPara(static_cast<size_t>(marcador), l, false, false);
    }
    // A bookmark that is negative, out of range or hidden by the filter raises ErroBanco.
    throw ErroBanco("Consulta: registro não encontrado");
}

bool Consulta::linhasPorPosicao() const {
    // Positions equal real rows only in block mode, with no filter and only stored fields.
    return emBlocos_ && !filtrando() && quantidadeCampos() == quantidadeArmazenados();
}

size_t Consulta::copiaLinhas(int64_t posicao, size_t maximo, const std::vector<int>& campos,
                             std::vector<Valor>& valores) {
    exigeAtivo();
    if (!linhasPorPosicao()) throw ErroBanco("Consulta: linhas lidas por posição só em blocos e sem filtro");
    size_t n = 0;
    // Copies from real row posicao onward without moving. A negative position copies nothing and
    // the end of the result stops early. The values of the chosen field indices are appended row
    // after row.
    for (; n < maximo && posicao >= 0; ++n) {
        const Valor* l = linhaReal(static_cast<size_t>(posicao) + n);
        if (!l) break;
        for (int c : campos) valores.push_back(l[c]);
    }
    return n;
}

bool Consulta::irParaPosicaoDaChave(int64_t posicao, const std::string& sqlDesde,
                                    const std::vector<std::string>& sqlsAntes) {
    exigeAtivo();
    if (!linhasPorPosicao()) throw ErroBanco("Consulta: linhas lidas por posição só em blocos e sem filtro");
    if (posicao < 0) return false;
    const auto p = static_cast<size_t>(posicao);
    // Rows around the key are read only when the block is missing and the position is not past a
    // known end.
    if (!blocoLido(p / kLinhasBloco) && !(fimLido_ && p >= *total_)) leBlocosDaChave(p, sqlDesde, sqlsAntes);
    const Valor* l = linhaReal(p);
    // No row there means the position lies past the end of the result, and the current row is
    // kept.
    if (!l) return false;
    vaiPara(p, l, false, false);
    return true;
}

void Consulta::leBlocosDaChave(size_t posicao, const std::string& sqlDesde, const std::vector<std::string>& sqlsAntes) {
    // antes is how many rows of the block come before the position. The sqlsAntes statements fill
    // them from lidas' end backwards: the first row read goes to slot antes − 1, the next to antes
    // − 2, and each statement continues where the previous one stopped.
    const size_t bloco = posicao / kLinhasBloco, inicio = bloco * kLinhasBloco, antes = posicao - inicio;
    std::vector<Valor> lidas(antes * largura_);
    size_t faltam = antes;
    for (const auto& sql : sqlsAntes) {
        if (faltam == 0) break;
        auto c = preparaSelecao(sqlLocal(banco(), sql));
        for (; faltam > 0 && c->passo(); --faltam)
            for (size_t k = 0; k < largura_; ++k) c->leColuna(static_cast<int>(k), lidas[(faltam - 1) * largura_ + k]);
    }
    if (faltam > 0) return;  // fewer rows than counted: the start knows where they are
    // The rows from the key on fill the block, and the next one too, so that a screen starting
    // near the end of the block finds its rows.
    const bool seguinteLido = blocoLido(bloco + 1);
    // ate counts from the block's start. The rows from the key fill this block, and also the next
    // one unless it is already read, so a block already read is never overwritten.
    const size_t ate = (seguinteLido ? 1 : 2) * kLinhasBloco;
    auto c = preparaSelecao(sqlLocal(banco(), sqlDesde));
    size_t n = antes;
    lidas.reserve(ate * largura_);
    for (; n < ate && c->passo(); ++n) {
        lidas.resize((n + 1) * largura_);
        for (size_t k = 0; k < largura_; ++k) c->leColuna(static_cast<int>(k), lidas[n * largura_ + k]);
    }
    // Fewer rows than the blocks hold: the result ends there (at the position itself when none
    // is at or after the key).
    if (n < ate) {
        // A short read fixes the end. For example, with the position 3 rows into its block and 5
        // rows read from the key, the count becomes the block start plus 8.
        total_ = inicio + n;
        fimLido_ = true;
    }
    // No rows before or from the key: no block is stored, and linhaReal then finds the position
    // past the end.
    if (n == 0) return;
    if (blocos_.size() <= bloco + 1) blocos_.resize(bloco + 2);
    const size_t noBloco = std::min(n, kLinhasBloco);
    // Rows beyond the first block go into the next one, which is unread whenever this branch runs.
    if (n > kLinhasBloco)
        blocos_[bloco + 1].assign(lidas.begin() + static_cast<std::ptrdiff_t>(kLinhasBloco * largura_), lidas.end());
    lidas.resize(noBloco * largura_);
    blocos_[bloco] = std::move(lidas);
    linhasLidas_ += static_cast<int64_t>(n);
}

long Consulta::achaVisivel(std::string_view campos, const std::vector<Valor>& valores, OpcoesLocalizar opcoes) {
    auto nomes = separaCampos(campos);
    // Field names and values must pair up one to one.
    if (nomes.size() != valores.size()) throw ErroBanco("Consulta: campos e valores não conferem na localização");
    std::vector<int> indices;
    std::vector<Valor> procurados;
    for (size_t i = 0; i < nomes.size(); ++i) {
        int c = indiceCampo(nomes[i]);
        // Only stored fields can be searched; calculated and lookup fields raise ErroBanco.
        if (c < 0 || c >= quantidadeArmazenados()) throw ErroBanco("Consulta: campo '" + nomes[i] + "' não encontrado");
        indices.push_back(c);
        const auto& def = definicaoCampo(c);
        bool texto = def.tipo == TipoCampo::Texto || def.tipo == TipoCampo::Memo;
        // The sought values are normalised once. Texts stay text, empty text means null, and text
        // is upper-cased when case is ignored. Other types go through normalizaValor with the
        // field's definition.
        Valor v = texto ? Valor(valores[i].comoTexto()) : normalizaValor(def, valores[i]);
        if (texto && v.comoTexto().empty()) v = Valor();
        if (texto && opcoes.ignoraMaiusculas && !v.ehNulo()) v = Valor(maiusculas(v.comoTexto()));
        procurados.push_back(std::move(v));
    }
    for (size_t p = 0;; ++p) {
        // When a block is missing, the scan reads the whole rest of the result at once.
        const Valor* l = linhaVisivel(p, true);
        if (!l) break;
        bool todos = true;
        for (size_t i = 0; i < indices.size() && todos; ++i) {
            const auto& v = l[indices[i]];
            const auto& quer = procurados[i];
            // A null sought value matches only null, and a null in the row never matches a sought
            // value that is not null.
            if (quer.ehNulo()) {
                todos = v.ehNulo();
                continue;
            }
            if (v.ehNulo()) {
                todos = false;
                continue;
            }
            const auto& def = definicaoCampo(indices[i]);
            if (def.tipo == TipoCampo::Texto || def.tipo == TipoCampo::Memo) {
                auto s = v.comoTexto();
                if (opcoes.ignoraMaiusculas) s = maiusculas(s);
                const auto& q = std::get<std::string>(quer.bruto());
                // A partial key compares only the start. With case ignored, "sil" becomes "SIL"
                // and matches "Silvana" read as "SILVANA".
                todos = opcoes.chaveParcial ? s.compare(0, q.size(), q) == 0 : s == q;
            } else {
                todos = v == quer;
            }
        }
        // The first visible position that matches wins; the result is -1 when none does.
        if (todos) return static_cast<long>(p);
    }
    return -1;
}

bool Consulta::localiza(std::string_view campos, const std::vector<Valor>& valores, OpcoesLocalizar opcoes) {
    exigeAtivo();
    long p = achaVisivel(campos, valores, opcoes);
    if (p < 0) return false;
    vaiPara(static_cast<size_t>(p), linhaVisivel(static_cast<size_t>(p)), false, false);
    return true;
}

std::vector<Valor> Consulta::procura(std::string_view campos, const std::vector<Valor>& valores,
                                     std::string_view camposResultado) {
    exigeAtivo();
    // Searches with default options and does not move to the row it finds.
    long p = achaVisivel(campos, valores, {});
    if (p < 0) return {};
    const Valor* l = linhaVisivel(static_cast<size_t>(p));
    std::vector<Valor> r;
    for (const auto& f : separaCampos(camposResultado)) {
        int c = indiceCampo(f);
        // Result fields are checked only after a match is found; an unknown or non-stored field
        // raises ErroBanco.
        if (c < 0 || c >= quantidadeArmazenados()) throw ErroBanco("Consulta: campo '" + f + "' não encontrado");
        r.push_back(l[c]);
    }
    return r;
}

void Consulta::atualiza() {
    exigeAtivo();
    // Reopening runs the statement again, drops the count and the blocks, works out the field
    // types again and ends on the first row, so the previous position is not kept.
    fechaInterno();
    abreInterno();
}

}  // namespace motor
