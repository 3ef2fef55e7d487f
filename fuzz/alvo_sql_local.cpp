// The local SQL reader: a text is either refused with a message or rewritten into one statement
// (as SQLite itself splits statements) whose rewriting is already done (rewriting it again
// changes nothing); the parameters it finds are named in the text and bind dates as stored.

#include <sqlite3.h>

#include <cctype>
#include <string>

#include "engine/erro_banco.h"
#include "engine/parametros_sql.h"
#include "engine/sql_local.h"
#include "fuzz/alvo.h"

using namespace motor;

namespace {

const DefinicaoTabela kTabela = {
    "Notai.DB",
    {{"Filial", TipoCampo::SmallInt, 0}, {"Codigo", TipoCampo::Inteiro, 0}, {"Nome", TipoCampo::Texto, 10},
     {"Valor", TipoCampo::Moeda, 0}, {"Data", TipoCampo::Data, 0}, {"Hora", TipoCampo::Hora, 0},
     {"Momento", TipoCampo::DataHora, 0}, {"Ativo", TipoCampo::Logico, 0}, {"Obs", TipoCampo::Memo, 0}},
    {}};

std::string traduz(const std::string& sql) {
    return traduzNomesTabelas(sql, [](const std::string&) { return std::string("anexo"); });
}

// Nothing but blanks, comments and empty statements from i on.
bool soBrancos(const std::string& sql, size_t i) {
    while (i < sql.size()) {
        if (std::isspace(static_cast<unsigned char>(sql[i])) || sql[i] == ';') ++i;
        else if (size_t fim = fimComentarioSql(sql, i); fim != i) i = fim;
        else return false;
    }
    return true;
}

std::string maiusculasAscii(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string sql(fuzz::texto(dados, tamanho));
    auto recusaComMensagem = [&](const ErroBanco& e) { fuzz::exige(*e.what() != '\0', "recusa sem mensagem", sql); };

    try {
        const std::string traduzido = traduz(sql);
        // A name whose stored form still ends in ".db" ("A.db.db") is rightly renamed again.
        if (maiusculasAscii(traduzido).find(".DB\"") == std::string::npos)
            fuzz::exige(traduz(traduzido) == traduzido, "traduzir de novo muda o texto: " + traduzido, sql);
        // Where SQLite ends the first statement, only blanks and comments may follow.
        for (size_t i = traduzido.find(';'); i != std::string::npos; i = traduzido.find(';', i + 1))
            if (sqlite3_complete(traduzido.substr(0, i + 1).c_str())) {
                fuzz::exige(soBrancos(traduzido, i + 1), "mais de um comando aceito: " + traduzido, sql);
                break;
            }
    } catch (const ErroBanco& e) {
        recusaComMensagem(e);
    }

    try {
        if (auto alteracao = leAlteracaoTabela(sql)) {
            fuzz::exige(!alteracao->tabela.empty() && !alteracao->camposNovos.empty(), "ALTER TABLE lido sem tabela ou campo", sql);
            for (const auto& c : alteracao->camposNovos) fuzz::exige(!c.nome.empty(), "campo novo sem nome", sql);
        }
    } catch (const ErroBanco& e) {
        recusaComMensagem(e);
    }

    try {
        const auto campos = camposDosParametros(sql, [](const std::string& nome) -> const DefinicaoTabela* {
            return nomeArmazenado(nome) == "notai" ? &kTabela : nullptr;
        });
        const std::string emMaiusculas = maiusculasAscii(sql);
        for (const auto& [parametro, campo] : campos) {
            fuzz::exige(!parametro.empty() && emMaiusculas.find(":" + parametro) != std::string::npos,
                        "parâmetro que o texto não tem: " + parametro, sql);
            fuzz::exige(kTabela.campo(campo.nome) != nullptr, "parâmetro ligado a campo de fora da tabela: " + campo.nome, sql);
            const Valor ligado = valorDoParametro(Valor("31/12/2024"), &campo);
            if (campo.tipo == TipoCampo::Data) fuzz::exige(ligado == Valor("2024-12-31"), "data ligada fora da forma guardada", sql);
            if (campo.tipo == TipoCampo::DataHora)
                fuzz::exige(ligado == Valor("2024-12-31 00:00:00"), "data e hora ligada fora da forma guardada", sql);
            if (campo.tipo == TipoCampo::Texto) fuzz::exige(ligado == Valor("31/12/2024"), "texto ligado alterado", sql);
        }
    } catch (const ErroBanco& e) {
        recusaComMensagem(e);
    }
    return 0;
}
