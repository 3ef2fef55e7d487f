/*
 * Copies every table of the installation's SQLite folders into the server. migraParaServidor
 * gathers the folders that hold a database file: the one from pastaDoCadastro, then those of the
 * registry. Unless substitui, it refuses when any server table already has rows. It then hands
 * each table to copiaTabela, which prepares the server table, streams the rows and checks the
 * count before committing. A failing table is recorded in its TabelaCopiada and the loop goes on.
 */
#include "store/migracao_servidor.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/banco_dados.h"
#include "engine/motor.h"
#include "engine/transacao.h"
#include "store/instalacao.h"
#include "store/insercao_em_lote.h"
#include "store/instalacao_existente.h"
#include "store/servidor_instalacao.h"

namespace fs = std::filesystem;

namespace instalacao {

namespace {

int64_t contaLinhas(motor::Conexao& cx, const std::string& tabela) {
    // The table name is quoted by the connection itself, so the same code serves SQLite and the
    // server.
    auto c = cx.prepara("SELECT COUNT(*) FROM " + cx.citaIdentificador(tabela));
    c->passo();
    return c->coluna(0).comoInteiro();
}

bool temLinhas(motor::Conexao& cx, const std::string& tabela) {
    // passo is true only when a row comes back, and LIMIT 1 stops at the first one.
    return cx.prepara("SELECT 1 FROM " + cx.citaIdentificador(tabela) + " LIMIT 1")->passo();
}

// The table on the server with every field it has on SQLite: made as it is there, or completed.
void preparaDestino(motor::BancoDados& destino, const motor::DefinicaoTabela& def) {
    // A missing table is made from the SQLite definition. An existing one only gains the fields it
    // lacks. Fields present only on the server, and differing types, are left as they are.
    if (!destino.existeTabela(def.nome)) return destino.criaTabela(def);
    for (const auto& campo : def.campos)
        if (!destino.definicao(def.nome).campo(campo.nome)) destino.adicionaCampo(def.nome, campo);
}

// One table, in one transaction on the server; the rows keep their order of insertion.
int64_t copiaTabela(motor::BancoDados& origem, motor::BancoDados& destino, const std::string& tabela, bool substitui,
                    const std::function<void(int64_t, int64_t)>& progresso) {
    const motor::DefinicaoTabela def = origem.definicao(tabela);
    auto& lido = origem.conexao();
    auto& gravado = destino.conexao();
    // The total comes from SQLite before the copy and only feeds the progress callback.
    const int64_t total = contaLinhas(lido, def.nome);
    // The transaction opens before the table is made, completed or emptied, so those changes are
    // committed together with the rows, by confirma.
    motor::Transacao transacao(destino);
    preparaDestino(destino, def);
    if (substitui) destino.esvaziaTabela(def.nome);

    const size_t colunas = def.campos.size();
    // Ordering by the connection's internal key keeps the rows in their order of insertion.
    auto leitura = lido.prepara("SELECT " + listaColunas(lido, def) + " FROM " + lido.citaIdentificador(def.nome) +
                                " ORDER BY " + lido.chaveInterna());
    InsercaoEmLote insercao(gravado, def);
    if (progresso) insercao.aoGravar = [&](int64_t copiadas) { progresso(copiadas, total); };
    while (leitura->passo()) {
        auto* linha = insercao.proximaLinha();
        // Columns are read by position into the slot given by proximaLinha, in the field order of
        // def that listaColunas also follows.
        for (size_t k = 0; k < colunas; ++k) leitura->leColuna(static_cast<int>(k), linha[k]);
        insercao.adiciona();
    }
    insercao.conclui();
    const int64_t copiadas = insercao.gravadas();

    // The server table was either emptied (substitui) or found empty by the earlier check, so its
    // count must equal the rows written. A mismatch throws before confirma.
    const auto noServidor = contaLinhas(gravado, def.nome);
    if (noServidor != copiadas)
        throw std::runtime_error("o servidor ficou com " + std::to_string(noServidor) + " linhas em vez de " +
                                 std::to_string(copiadas));
    transacao.confirma();
    return copiadas;
}

}  // namespace

std::vector<TabelaCopiada> migraParaServidor(const std::string& pastaInstalacao, const std::string& conexao,
                                             bool substitui, const AcompanhaMigracao& acompanha) {
    // The password check comes before any file or server is touched.
    exigeConexaoSemSenha(conexao);
    const auto caminhos = caminhosDaInstalacao(pastaInstalacao);
    auto temBanco = [](const std::string& pasta) {
        std::error_code erro;
        return fs::is_regular_file(fs::path(pasta) / motor::BancoDados::kArquivoBanco, erro);
    };
    // The files are read whatever tarsel.ini says: run again after a migration, the copy starts
    // from the same SQLite files.
    motor::Motor origem;
    // temBanco is tested first, so existeTabela is only asked of a folder that holds the database
    // file.
    if (!temBanco(caminhos.instalacao) || !origem.banco(caminhos.instalacao).existeTabela("Empresa.db"))
        throw std::runtime_error("Não há instalação no SQLite em " + caminhos.instalacao);
    auto pastas = pastasDoRegistro(origem, caminhos);
    pastas.insert(pastas.begin(), pastaDoCadastro(caminhos));
    // Folders without a database file are skipped rather than refused.
    std::erase_if(pastas, [&](const PastaDaInstalacao& p) { return !temBanco(p.pasta); });
    // Every folder is checked before anything is written to the server.
    for (const auto& p : pastas) exigePastaNaInstalacao(caminhos, p.pasta);

    motor::Motor destino;
    destino.defineServidor(conexao, caminhos.instalacao);
    // Every folder is scanned before the refusal, so it reports the full count.
    if (!substitui) {
        std::vector<std::string> ocupadas;
        for (const auto& p : pastas) {
            auto& banco = destino.banco(p.pasta);
            for (const auto& t : banco.tabelas())
                if (temLinhas(banco.conexao(), t))
                    ocupadas.push_back(p.descricao + ": " + t);
        }
        if (!ocupadas.empty()) {
            std::string lista;
            // At most five tables are named. For example, seven occupied tables gives "7 tabelas
            // (a; b; c; d; e; ...)".
            for (size_t i = 0; i < ocupadas.size() && i < 5; ++i) lista += (i ? "; " : "") + ocupadas[i];
            if (ocupadas.size() > 5) lista += "; ...";
            throw std::runtime_error("O servidor já tem linhas em " + std::to_string(ocupadas.size()) +
                                     (ocupadas.size() == 1 ? " tabela" : " tabelas") + " (" + lista +
                                     "); nada foi copiado. Para apagá-las e copiar de novo, use --substitui");
        }
    }

    std::vector<TabelaCopiada> r;
    for (const auto& p : pastas) {
        auto& lido = origem.banco(p.pasta);
        auto& gravado = destino.banco(p.pasta);
        for (const auto& tabela : lido.tabelas()) {
            TabelaCopiada copia{p.descricao, tabela, 0, {}};
            // A table's failure is kept in its entry and does not stop the copy of the next
            // tables.
            try {
                copia.linhas = copiaTabela(lido, gravado, tabela, substitui, [&](int64_t feitas, int64_t total) {
                    if (acompanha.progresso) acompanha.progresso(p.descricao, tabela, feitas, total);
                });
            } catch (const std::exception& e) {
                copia.erro = e.what();
            }
            if (acompanha.copiada) acompanha.copiada(copia);
            r.push_back(std::move(copia));
        }
    }
    // tarsel.ini is written only when no entry has an error. With no tables at all, none_of is
    // true and it is written too.
    if (std::none_of(r.begin(), r.end(), [](const TabelaCopiada& t) { return !t.erro.empty(); }))
        gravaServidorDaInstalacao(caminhos.instalacao, conexao);
    return r;
}

}  // namespace instalacao
