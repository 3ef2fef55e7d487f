#include "consulta.h"

#include <filesystem>

#include "engine/conversao_campo.h"
#include "engine/erro_banco.h"
#include "engine/parametros_sql.h"
#include "engine/sql_local.h"
#include "engine/texto.h"
#include "engine/travas_instrucao.h"

namespace motor {

Consulta::Consulta(Motor& motor, std::string nomeBanco, std::string sql) : motor_(motor), sql_(std::move(sql)) {
    nomeBanco_ = std::move(nomeBanco);
}

Consulta::~Consulta() {
    try {
        fecha();
    } catch (...) {
    }
}

void Consulta::defineSql(const std::string& sql) {
    fecha();
    sql_ = sql;
}

void Consulta::defineParametro(const std::string& nome, const Valor& valor) {
    std::string n = !nome.empty() && nome[0] == ':' ? nome.substr(1) : nome;
    for (auto& [k, v] : parametros_)
        if (mesmoNome(k, n)) {
            v = valor;
            return;
        }
    parametros_.emplace_back(n, valor);
}

BancoDados& Consulta::banco() { return motor_.banco(nomeBanco_); }

std::string Consulta::sqlLocal(BancoDados& b) const {
    return traduzNomesTabelas(sql_, [&](const std::string& pasta) {
        std::error_code erro;
        auto canonica = std::filesystem::weakly_canonical(pasta, erro).string();
        if (erro) canonica = pasta;
        if (canonica == b.pasta()) return std::string("main");
        return b.anexaPasta(canonica);
    });
}

void Consulta::ligaParametros(Comando& c) const {
    const int total = c.quantidadeParametros();
    for (int i = 1; i <= total; ++i) c.liga(i, Valor());
    // Only a text can be a date, so only then does the text need reading.
    std::map<std::string, DefinicaoCampo> campos;
    for (const auto& p : parametros_)
        if (p.second.tipo() == Valor::Tipo::Texto) {
            campos = camposDosParametros(sql_, [this](const std::string& tabela) -> const DefinicaoTabela* {
                auto& b = motor_.bancoDaTabela(nomeBanco_, tabela);
                return b.existeTabela(tabela) ? &b.definicao(tabela) : nullptr;
            });
            break;
        }
    for (const auto& [nome, v] : parametros_) {
        int i = c.indiceParametro(nome);
        auto campo = campos.find(maiusculas(nome));
        if (i > 0) c.liga(i, valorDoParametro(v, campo == campos.end() ? nullptr : &campo->second));
    }
}

void Consulta::executaSql() {
    fecha();
    auto& b = banco();
    if (auto alteracao = leAlteracaoTabela(sql_)) {
        for (const auto& campo : alteracao->camposNovos) b.adicionaCampo(alteracao->tabela, campo);
        linhasAfetadas_ = 0;
        return;
    }
    const auto sql = sqlLocal(b);
    const TravasDaInstrucao travas(b, sql);
    auto c = b.conexao().prepara(sql);
    ligaParametros(*c);
    while (c->passo()) {
    }
    linhasAfetadas_ = b.conexao().linhasAlteradas();
}

void Consulta::abreInterno() {
    auto& b = banco();
    auto& cx = b.conexao();
    auto c = cx.prepara(sqlLocal(b));
    ligaParametros(*c);
    largura_ = static_cast<size_t>(c->colunas());
    std::vector<DefinicaoCampo> campos;
    std::vector<bool> declarado;
    for (size_t k = 0; k < largura_; ++k) {
        auto nome = c->nomeColuna(static_cast<int>(k));
        auto tipo = c->tipoDeclarado(static_cast<int>(k));
        declarado.push_back(!tipo.empty());
        campos.push_back(tipo.empty() ? DefinicaoCampo{nome, TipoCampo::Texto, 0} : cx.campoDoTipoSql(nome, tipo));
    }
    dados_.clear();
    linhas_ = 0;
    while (c->passo()) {
        size_t base = dados_.size();
        dados_.resize(base + largura_);
        for (size_t k = 0; k < largura_; ++k) c->leColuna(static_cast<int>(k), dados_[base + k]);
        ++linhas_;
    }
    // Expressions have no declared type: take it from the values they produced.
    for (size_t k = 0; k < largura_; ++k) {
        if (declarado[k]) continue;
        size_t maior = 0;
        for (size_t l = 0; l < linhas_; ++l) {
            const auto& v = dados_[l * largura_ + k];
            switch (v.tipo()) {
            case Valor::Tipo::Inteiro:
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
        if (campos[k].tipo == TipoCampo::Texto) campos[k].tamanho = static_cast<int>(std::max<size_t>(maior, 1));
    }
    defineCamposArmazenados(std::move(campos));
    refazVisiveis();
    primeiro();
}

void Consulta::fechaInterno() {
    dados_.clear();
    visiveis_.clear();
    linhas_ = posicao_ = 0;
}

void Consulta::refazVisiveis() {
    visiveis_.clear();
    const auto& f = filtroAtivo();
    for (size_t l = 0; l < linhas_; ++l) {
        if (!f.vazio()) {
            const Valor* v = linha(l);
            bool passa = f.avalia([&](const std::string& campo) { return v[indiceCampo(campo)]; });
            if (!passa) continue;
        }
        visiveis_.push_back(l);
    }
}

void Consulta::filtroMudou() {
    refazVisiveis();
    primeiro();
}

void Consulta::vaiPara(size_t p, bool eof, bool bof) {
    if (visiveis_.empty()) {
        posicao_ = 0;
        defineFimInicio(true, true);
        defineLinhaAtual(nullptr);
    } else {
        posicao_ = p;
        defineFimInicio(eof, bof);
        defineLinhaAtual(linha(visiveis_[p]));
    }
    avisaRolagem();
}

void Consulta::primeiro() {
    exigeAtivo();
    vaiPara(0, false, true);
}

void Consulta::ultimo() {
    exigeAtivo();
    vaiPara(visiveis_.empty() ? 0 : visiveis_.size() - 1, true, false);
}

void Consulta::proximo() {
    exigeAtivo();
    if (posicao_ + 1 >= visiveis_.size()) return defineFimInicio(true, visiveis_.empty());
    vaiPara(posicao_ + 1, false, false);
}

void Consulta::anterior() {
    exigeAtivo();
    if (posicao_ == 0 || visiveis_.empty()) return defineFimInicio(visiveis_.empty(), true);
    vaiPara(posicao_ - 1, false, false);
}

int64_t Consulta::quantidadeRegistros() {
    exigeAtivo();
    return static_cast<int64_t>(visiveis_.size());
}

int64_t Consulta::marcador() const {
    exigeAtivo();
    if (visiveis_.empty()) throw ErroBanco("Consulta vazia: não há registro atual");
    return static_cast<int64_t>(visiveis_[posicao_]);
}

void Consulta::irParaMarcador(int64_t marcador) {
    exigeAtivo();
    for (size_t p = 0; p < visiveis_.size(); ++p)
        if (static_cast<int64_t>(visiveis_[p]) == marcador) return vaiPara(p, false, false);
    throw ErroBanco("Consulta: registro não encontrado");
}

long Consulta::achaVisivel(std::string_view campos, const std::vector<Valor>& valores, OpcoesLocalizar opcoes) {
    auto nomes = separaCampos(campos);
    if (nomes.size() != valores.size()) throw ErroBanco("Consulta: campos e valores não conferem na localização");
    std::vector<int> indices;
    std::vector<Valor> procurados;
    for (size_t i = 0; i < nomes.size(); ++i) {
        int c = indiceCampo(nomes[i]);
        if (c < 0 || c >= quantidadeArmazenados()) throw ErroBanco("Consulta: campo '" + nomes[i] + "' não encontrado");
        indices.push_back(c);
        const auto& def = definicaoCampo(c);
        bool texto = def.tipo == TipoCampo::Texto || def.tipo == TipoCampo::Memo;
        Valor v = texto ? Valor(valores[i].comoTexto()) : normalizaValor(def, valores[i]);
        if (texto && v.comoTexto().empty()) v = Valor();
        if (texto && opcoes.ignoraMaiusculas && !v.ehNulo()) v = Valor(maiusculas(v.comoTexto()));
        procurados.push_back(std::move(v));
    }
    for (size_t p = 0; p < visiveis_.size(); ++p) {
        const Valor* l = linha(visiveis_[p]);
        bool todos = true;
        for (size_t i = 0; i < indices.size() && todos; ++i) {
            const auto& v = l[indices[i]];
            const auto& quer = procurados[i];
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
                todos = opcoes.chaveParcial ? s.compare(0, q.size(), q) == 0 : s == q;
            } else {
                todos = v == quer;
            }
        }
        if (todos) return static_cast<long>(p);
    }
    return -1;
}

bool Consulta::localiza(std::string_view campos, const std::vector<Valor>& valores, OpcoesLocalizar opcoes) {
    exigeAtivo();
    long p = achaVisivel(campos, valores, opcoes);
    if (p < 0) return false;
    vaiPara(static_cast<size_t>(p), false, false);
    return true;
}

std::vector<Valor> Consulta::procura(std::string_view campos, const std::vector<Valor>& valores,
                                     std::string_view camposResultado) {
    exigeAtivo();
    long p = achaVisivel(campos, valores, {});
    if (p < 0) return {};
    const Valor* l = linha(visiveis_[static_cast<size_t>(p)]);
    std::vector<Valor> r;
    for (const auto& f : separaCampos(camposResultado)) {
        int c = indiceCampo(f);
        if (c < 0 || c >= quantidadeArmazenados()) throw ErroBanco("Consulta: campo '" + f + "' não encontrado");
        r.push_back(l[c]);
    }
    return r;
}

void Consulta::atualiza() {
    exigeAtivo();
    fechaInterno();
    abreInterno();
}

}  // namespace motor
