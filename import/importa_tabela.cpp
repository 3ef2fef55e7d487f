/*
 * Imports one Paradox file into its catalogue table inside one transaction, with the table locked.
 * It first maps each catalogue field to the same-named file field whose type fits, and reports the
 * fields that are left out. Then it converts each row, reporting losses. A keyed row is looked up
 * by key: equal ones are counted, differing ones are rewritten through AcessoPorChave, and absent
 * ones are batch-inserted. Keyless rows are matched against a multiset of the stored rows. A
 * duplicate key in the file or a failed key conversion refuses the row. A failed batch is retried
 * one row at a time, so only the bad rows are refused.
 */
#include "import/importa_tabela.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "engine/conversao_campo.h"
#include "engine/erro_banco.h"
#include "engine/tabela.h"
#include "engine/texto.h"
#include "engine/transacao.h"
#include "store/insercao_em_lote.h"

namespace importacao {

namespace {

using motor::TipoCampo;

// Progress is reported on rows whose number is a multiple of 256, and once more at the end.
constexpr int64_t kLinhasPorAviso = 256;

// Whether a field of the file can fill a field of the catalogue at all; each value is still
// converted (and refused or reported) one by one.
bool cabe(TipoParadox p, TipoCampo c) {
    using P = TipoParadox;
    // Alpha fits every catalogue type except Binario; Logical fits the numeric types as 0/1.
    const bool numero = p == P::Short || p == P::Long || p == P::AutoInc || p == P::Number || p == P::Currency ||
                        p == P::Bcd;
    const bool memo = p == P::Memo || p == P::FmtMemo;
    switch (c) {
    case TipoCampo::Texto: return p == P::Alpha || memo || numero || p == P::Date || p == P::Time || p == P::Timestamp;
    case TipoCampo::Memo: return p == P::Alpha || memo;
    case TipoCampo::SmallInt:
    case TipoCampo::Inteiro:
    case TipoCampo::AutoIncremento:
    case TipoCampo::Real:
    case TipoCampo::Moeda: return numero || p == P::Alpha || p == P::Logical;
    case TipoCampo::Logico: return p == P::Logical || p == P::Short || p == P::Alpha;
    case TipoCampo::Data: return p == P::Date || p == P::Timestamp || p == P::Alpha;
    case TipoCampo::Hora: return p == P::Time || p == P::Alpha;
    case TipoCampo::DataHora: return p == P::Timestamp || p == P::Date || p == P::Alpha;
    case TipoCampo::Binario: return p == P::Blob || p == P::Graphic || p == P::Ole || p == P::Bytes || memo;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

std::string nomeTipo(const motor::DefinicaoCampo& c) {
    switch (c.tipo) {
    case TipoCampo::Texto: return "texto(" + std::to_string(c.tamanho) + ")";
    case TipoCampo::SmallInt: return "smallint";
    case TipoCampo::Inteiro: return "inteiro";
    case TipoCampo::Real: return "real";
    case TipoCampo::Moeda: return "moeda";
    case TipoCampo::Data: return "data";
    case TipoCampo::Hora: return "hora";
    case TipoCampo::DataHora: return "data e hora";
    case TipoCampo::Logico: return "lógico";
    case TipoCampo::Memo: return "memo";
    case TipoCampo::Binario: return "binário";
    case TipoCampo::AutoIncremento: return "autoincremento";
    }
    return "?";
}

// The value as the field stores it; perda says what did not fit whole (the value still comes in).
motor::Valor converte(const motor::DefinicaoCampo& c, const motor::Valor& v, std::string& perda) {
    // Cleared on every call so the caller can test it for emptiness.
    perda.clear();
    if (v.ehNulo()) return v;
    auto r = motor::normalizaValor(c, v);
    // Length is counted in UTF-8 characters of the original text. Example: size 10 and a
    // 12-character text give "cortado em 10 caracteres (tinha 12)".
    if (c.tipo == TipoCampo::Texto && c.tamanho > 0 && v.tipo() != motor::Valor::Tipo::Binario) {
        const auto original = v.comoTexto();
        const auto n = motor::caracteresUtf8(original);
        if (n > static_cast<size_t>(c.tamanho))
            perda = "cortado em " + std::to_string(c.tamanho) + " caracteres (tinha " + std::to_string(n) + ")";
    } else if ((c.tipo == TipoCampo::SmallInt || c.tipo == TipoCampo::Inteiro) &&
               v.tipo() == motor::Valor::Tipo::Real && std::round(v.comoReal()) != v.comoReal()) {
        perda = "fração arredondada (" + v.comoTexto() + ")";
    } else if (c.tipo == TipoCampo::Data && v.tipo() == motor::Valor::Tipo::Texto) {
        const auto s = v.comoTexto();
        // Example: "2024-03-05 14:30:00" gives "hora 14:30:00 descartada", while a midnight time
        // or a 10-character date reports nothing.
        if (s.size() > 10 && s.substr(11) != "00:00:00") perda = "hora " + s.substr(11) + " descartada";
    }
    return r;
}

// A value written so that equal values give equal texts, whatever type the database read it back
// as: numbers by their value, 0/1 for logicals included.
void acrescenta(std::string& s, const motor::Valor& v) {
    // Inteiro and Real are both printed with %.17g of comoReal, so 1 and 1.0 give the same "n1|".
    // Texts and binaries carry their length, so concatenated fields cannot run into one another.
    switch (v.tipo()) {
    case motor::Valor::Tipo::Nulo: s += "-|"; return;
    case motor::Valor::Tipo::Inteiro:
    case motor::Valor::Tipo::Real: {
        char n[40];
        std::snprintf(n, sizeof n, "n%.17g|", v.comoReal());
        s += n;
        return;
    }
    case motor::Valor::Tipo::Texto: {
        const auto& t = std::get<std::string>(v.bruto());
        s += "t" + std::to_string(t.size()) + ":" + t;
        return;
    }
    case motor::Valor::Tipo::Binario: {
        const auto& b = v.comoBinario();
        s += "b" + std::to_string(b.size()) + ":";
        s.append(b.begin(), b.end());
        return;
    }
    }
}

// Used as the map key both for key fields and for whole keyless rows.
std::string texto(const std::vector<motor::Valor>& valores, const std::vector<size_t>& indices) {
    std::string s;
    for (auto i : indices) acrescenta(s, valores[i]);
    return s;
}

// Only for messages; nulls are shown as "(branco)".
std::string valorLegivel(const std::vector<motor::Valor>& valores, const std::vector<size_t>& indices,
                         const motor::DefinicaoTabela& def) {
    std::string s;
    for (auto i : indices)
        s += (s.empty() ? "" : ", ") + def.campos[i].nome + " = " +
             (valores[i].ehNulo() ? std::string("(branco)") : valores[i].comoTexto());
    return s;
}

// The statements that find and rewrite a row by its key; blanks compare as IS NULL, so each
// pattern of blank key fields has its own text (kept prepared by the connection).
class AcessoPorChave {
public:
    // reescritos: the fields a rewrite sets (the ones the file has); the others keep their value.
    AcessoPorChave(motor::Conexao& cx, const motor::DefinicaoTabela& def, std::vector<size_t> chave,
                   std::vector<size_t> reescritos)
        : cx_(cx), def_(def), chave_(std::move(chave)), reescritos_(std::move(reescritos)) {
        // le reads column k into field k, so listaColunas must list the columns in the order of
        // def.campos.
        tabela_ = cx.citaIdentificador(motor::nomeArmazenado(def.nome));
        colunas_ = instalacao::listaColunas(cx, def);
        // Only the fields the file fills are assigned, e.g. "a" = ?, "b" = ?; the other columns
        // keep their stored value.
        for (auto i : reescritos_)
            atribuicoes_ += (atribuicoes_.empty() ? "" : ", ") + cx.citaIdentificador(def.campos[i].nome) + " = ?";
    }

    // The stored row with the key of valores, in atual; false when there is none.
    bool le(const std::vector<motor::Valor>& valores, std::vector<motor::Valor>& atual) {
        // The statement text changes with the pattern of null key fields, so each pattern is
        // borrowed as its own statement.
        auto c = cx_.emprestado("SELECT " + colunas_ + " FROM " + tabela_ + onde(valores));
        ligaChave(*c, valores, 1);
        // Only the first matching row is read.
        if (!c->passo()) return false;
        atual.resize(def_.campos.size());
        for (size_t k = 0; k < atual.size(); ++k) c->leColuna(static_cast<int>(k), atual[k]);
        return true;
    }

    void reescreve(const std::vector<motor::Valor>& valores) {
        // SET placeholders come before WHERE placeholders in the text, so they are bound first and
        // the key binding continues from p.
        auto c = cx_.emprestado("UPDATE " + tabela_ + " SET " + atribuicoes_ + onde(valores));
        int p = 1;
        for (auto i : reescritos_) c->liga(p++, valores[i]);
        ligaChave(*c, valores, p);
        c->passo();
        // Any count other than exactly one throws; nothing in importaTabela catches it, so it ends
        // this table's import before the commit.
        if (cx_.linhasAlteradas() != 1)
            throw motor::ErroBanco("a linha de chave " + valorLegivel(valores, chave_, def_) + " não foi regravada");
    }

private:
    // Example: with key (Filial, Codigo), a null Filial and a set Codigo give " WHERE Filial IS
    // NULL AND Codigo = ?", with quoted names.
    std::string onde(const std::vector<motor::Valor>& valores) {
        std::string r;
        for (auto i : chave_)
            r += (r.empty() ? " WHERE " : " AND ") + cx_.citaIdentificador(def_.campos[i].nome) +
                 (valores[i].ehNulo() ? " IS NULL" : " = ?");
        return r;
    }
    // Skips nulls exactly as onde does, so the parameter numbers match the placeholders.
    void ligaChave(motor::Comando& c, const std::vector<motor::Valor>& valores, int p) {
        for (auto i : chave_)
            if (!valores[i].ehNulo()) c.liga(p++, valores[i]);
    }

    motor::Conexao& cx_;
    const motor::DefinicaoTabela& def_;
    std::vector<size_t> chave_, reescritos_;
    std::string tabela_, colunas_, atribuicoes_;
};

bool temLinhas(motor::Conexao& cx, const std::string& tabela) {
    return cx.prepara("SELECT 1 FROM " + cx.citaIdentificador(motor::nomeArmazenado(tabela)) + " LIMIT 1")->passo();
}

}  // namespace

TabelaImportada importaTabela(motor::Motor& motor, LeitorParadox& leitor, const std::string& arquivo,
                              const DestinoTabela& destino, RelatorioImportacao& relatorio,
                              const std::function<void(int64_t, int64_t)>& progresso) {
    const auto& def = *destino.definicao;
    TabelaImportada r;
    r.arquivo = arquivo;
    r.tabela = def.nome;
    r.descricao = destino.descricao;
    r.noArquivo = leitor.linhasNoArquivo();
    auto conta = [&](int64_t linha, const std::string& motivo) { relatorio.ocorrencia({arquivo, linha, motivo}); };
    for (const auto& aviso : leitor.avisos()) conta(0, aviso);

    // Which field of the file fills each field of the catalogue.
    const auto& doArquivo = leitor.campos();
    // -1 means no file field fills the catalogue field, so it stays blank in every row.
    std::vector<int> origem(def.campos.size(), -1);
    std::vector<bool> usado(doArquivo.size(), false);
    std::string faltam;
    for (size_t i = 0; i < def.campos.size(); ++i) {
        const auto& c = def.campos[i];
        for (size_t k = 0; k < doArquivo.size(); ++k) {
            // A name match consumes the file field even when its type does not fit, so one file
            // field fills at most one catalogue field and an unfitting one is reported once rather
            // than as unknown.
            if (usado[k] || !motor::mesmoNome(doArquivo[k].nome, c.nome)) continue;
            usado[k] = true;
            if (cabe(doArquivo[k].tipo, c.tipo))
                origem[i] = static_cast<int>(k);
            else
                conta(0, "campo " + c.nome + ": " + descricaoTipo(doArquivo[k]) + " no arquivo não cabe em " +
                             nomeTipo(c) + ": fica em branco em todas as linhas");
            break;
        }
        // Lists only fields with no same-named file field at all; those that matched a name but
        // not a type were already reported above.
        if (origem[i] < 0 && !std::any_of(doArquivo.begin(), doArquivo.end(), [&](const CampoParadox& f) {
                return motor::mesmoNome(f.nome, c.nome);
            }))
            faltam += (faltam.empty() ? "" : ", ") + c.nome;
    }
    if (!faltam.empty()) conta(0, "campos do catálogo que o arquivo não tem, em branco: " + faltam);
    for (size_t k = 0; k < doArquivo.size(); ++k)
        if (!usado[k])
            conta(0, "campo " + doArquivo[k].nome + " (" + descricaoTipo(doArquivo[k]) +
                         ") não existe no catálogo: não foi importado");

    std::vector<size_t> chave;
    // Key indices follow the primary key's field order; they stay empty without a primary key,
    // which switches the keyed path off.
    if (const auto* pk = def.chavePrimaria())
        for (const auto& nome : pk->campos)
            for (size_t i = 0; i < def.campos.size(); ++i)
                if (motor::mesmoNome(def.campos[i].nome, nome)) chave.push_back(i);
    std::vector<size_t> todos(def.campos.size());
    for (size_t i = 0; i < todos.size(); ++i) todos[i] = i;

    auto& banco = motor.banco(destino.pasta);
    auto& cx = banco.conexao();
    // Everything from here to confirma runs in one transaction with the table locked; rows are
    // committed only if the end is reached.
    motor::Tabela cursor(motor, destino.pasta, def.nome);
    cursor.abre();
    motor::Transacao transacao(banco);
    cursor.travaTabela();

    // Checked once, before any insert: on an empty table no lookups are made, and rows added in
    // this run are never looked up again.
    const bool tinhaLinhas = temLinhas(cx, def.nome);
    std::vector<size_t> doArquivoMapeados;
    for (size_t i = 0; i < origem.size(); ++i)
        if (origem[i] >= 0) doArquivoMapeados.push_back(i);
    AcessoPorChave porChave(cx, def, chave, doArquivoMapeados);
    // Without a key: how many copies of each row the table holds and the file has not used yet.
    std::unordered_map<std::string, int64_t> semChave;
    // Multiset of stored rows. Example: two identical stored rows and three equal file rows give
    // two iguais and one insert.
    if (chave.empty() && tinhaLinhas) {
        auto c = cx.prepara("SELECT " + instalacao::listaColunas(cx, def) + " FROM " +
                            cx.citaIdentificador(motor::nomeArmazenado(def.nome)));
        std::vector<motor::Valor> linha(def.campos.size());
        while (c->passo()) {
            for (size_t k = 0; k < linha.size(); ++k) c->leColuna(static_cast<int>(k), linha[k]);
            ++semChave[texto(linha, todos)];
        }
    }
    std::unordered_map<std::string, int64_t> chavesVistas;  // key -> the row of the file that had it first

    instalacao::InsercaoEmLote insercao(cx, def);
    std::vector<int64_t> linhasPendentes;
    // Pending line numbers are cleared whenever a batch is written, so index i passed to
    // gravaUmaAUma is the i-th row of the failed batch.
    insercao.aoGravar = [&](int64_t) { linhasPendentes.clear(); };
    auto gravaPendentes = [&](const std::function<void()>& grava) {
        try {
            grava();
        } catch (const motor::ErroBanco&) {
            // After a batch throws ErroBanco, the pending rows are written one by one; each
            // refused row is counted and reported with its line in the file.
            insercao.gravaUmaAUma([&](size_t i, const std::exception& e) {
                ++r.recusadas;
                conta(linhasPendentes[i], std::string("recusada: ") + e.what());
            });
        }
    };

    std::vector<motor::Valor> lidos, valores(def.campos.size()), atual;
    std::string perda;
    while (leitor.proxima(lidos)) {
        const int64_t linha = leitor.linha();
        r.lidas = linha;
        for (const auto& aviso : leitor.avisosDaLinha()) conta(linha, aviso);
        bool recusada = false;
        for (size_t i = 0; i < def.campos.size(); ++i) {
            // Reset on every row, so unmapped fields and fields that failed to convert go in as
            // null.
            valores[i] = motor::Valor();
            if (origem[i] < 0) continue;
            try {
                valores[i] = converte(def.campos[i], lidos[static_cast<size_t>(origem[i])], perda);
                if (!perda.empty()) conta(linha, "campo " + def.campos[i].nome + ": " + perda);
            } catch (const std::exception& e) {
                // A conversion failure in a key field refuses the whole row; in any other field
                // only that field is left blank.
                const bool daChave = std::find(chave.begin(), chave.end(), i) != chave.end();
                conta(linha, std::string(daChave ? "recusada: " : "campo " + def.campos[i].nome + " em branco: ") +
                                 e.what());
                recusada = recusada || daChave;
            }
        }
        if (recusada) {
            ++r.recusadas;
            continue;
        }
        if (!chave.empty()) {
            // Nulls take part as "-|", so two rows with the same null key fields count as a
            // repeated key.
            auto [vista, nova] = chavesVistas.emplace(texto(valores, chave), linha);
            if (!nova) {
                ++r.recusadas;
                conta(linha, "recusada: repete a chave da linha " + std::to_string(vista->second) + " (" +
                                 valorLegivel(valores, chave, def) + ")");
                continue;
            }
            if (tinhaLinhas && porChave.le(valores, atual)) {
                // Only what the file has is compared and rewritten: a field it lacks keeps what
                // this program wrote there.
                bool igual = true;
                // Only mapped fields are compared, matching what reescreve sets.
                for (size_t k = 0; k < doArquivoMapeados.size() && igual; ++k)
                    igual = valores[doArquivoMapeados[k]] == atual[doArquivoMapeados[k]];
                if (igual) {
                    ++r.iguais;
                } else {
                    porChave.reescreve(valores);
                    ++r.alteradas;
                }
                if (progresso && linha % kLinhasPorAviso == 0) progresso(linha, r.noArquivo);
                continue;
            }
        } else if (tinhaLinhas) {
            auto it = semChave.find(texto(valores, todos));
            if (it != semChave.end() && it->second > 0) {
                --it->second;
                ++r.iguais;
                continue;
            }
        }
        // Values are copied into the insert's next row slot, and its file line is kept for any
        // one-by-one retry.
        std::copy(valores.begin(), valores.end(), insercao.proximaLinha());
        linhasPendentes.push_back(linha);
        gravaPendentes([&] { insercao.adiciona(); });
        if (progresso && linha % kLinhasPorAviso == 0) progresso(linha, r.noArquivo);
    }
    // Writes whatever the last batch still holds, with the same per-row fallback.
    gravaPendentes([&] { insercao.conclui(); });
    r.novas = insercao.gravadas();
    if (progresso) progresso(r.lidas, r.noArquivo);
    transacao.confirma();
    // Only set after the commit; a throw before it leaves the caller to record the error.
    r.concluida = true;
    return r;
}

}  // namespace importacao
