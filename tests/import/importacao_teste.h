#pragma once
// What the import tests share: an origin folder beside a throw-away installation, the import
// run on it, and the rows of a table read back in key order.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/motor.h"
#include "import/importa_paradox.h"
#include "tests/import/tabela_paradox_teste.h"
#include "tests/session/instalacao_teste.h"

struct ImportacaoTeste {
    InstalacaoTeste inst;
    std::filesystem::path origem = inst.pasta.caminho() / "paradox";

    ImportacaoTeste() { std::filesystem::create_directories(origem); }

    importacao::ResultadoImportacao importa(motor::Motor& m, const importacao::AcompanhaImportacao& a = {}) {
        importacao::PedidoImportacao p;
        p.origem = origem.string();
        p.instalacao = inst.opcoes.caminhos.instalacao;
        return importacao::importaParadox(m, p, a);
    }
    importacao::ResultadoImportacao importa() { return importa(inst.motor); }

    // Every row of a company table, each field as text ("-" for blank), in the order of sql.
    std::vector<std::vector<std::string>> linhas(const std::string& sql) {
        std::vector<std::vector<std::string>> r;
        auto c = inst.empresa().conexao().prepara(sql);
        while (c->passo()) {
            r.emplace_back();
            for (int i = 0; i < c->colunas(); ++i) {
                const auto v = c->coluna(i);
                r.back().push_back(v.ehNulo() ? "-" : v.comoTexto());
            }
        }
        return r;
    }
};

inline const importacao::TabelaImportada& tabelaDo(const importacao::ResultadoImportacao& r, const std::string& arquivo) {
    for (const auto& t : r.tabelas)
        if (t.arquivo == arquivo) return t;
    throw std::runtime_error("o resultado não fala de " + arquivo);
}
