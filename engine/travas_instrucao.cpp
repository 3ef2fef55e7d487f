#include "travas_instrucao.h"

#include <map>

#include "engine/banco_dados.h"
#include "engine/erro_banco.h"
#include "engine/travas_registro.h"

namespace motor {

TravasDaInstrucao::TravasDaInstrucao(BancoDados& banco, const std::string& sql) : banco_(banco) {
    std::map<std::string, std::shared_ptr<TravasRegistro>> porArquivo;
    for (const auto& [esquema, tabela] : banco.conexao().tabelasAlteradas(sql)) {
        const auto arquivo = banco.caminhoTravasDoEsquema(esquema);
        if (arquivo.empty()) continue;
        auto& travas = porArquivo[arquivo];
        if (!travas) travas = banco.novasTravas(arquivo);
        // A refusal leaves with the holders, whose closing lets go of what they took.
        if (!travas->travaTabela(nomeArmazenado(tabela))) throw ErroBanco(kRegistroBloqueado);
    }
    for (auto& [arquivo, travas] : porArquivo) travas_.push_back(std::move(travas));
}

TravasDaInstrucao::~TravasDaInstrucao() {
    // A holder lets go of its locks when it closes its lock file, that is when the last copy of it goes.
    if (!travas_.empty() && banco_.profundidadeTransacao() > 0)
        banco_.aoFimDaTransacao([travas = std::move(travas_)] {});
}

}  // namespace motor
