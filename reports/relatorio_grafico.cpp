/*
 * Supplies the branch name and the page label that head the graphic reports.
 */
#include "reports/relatorio_grafico.h"

#include "engine/tabela.h"

std::string NomeDaFilial(Sessao& sessao) {
    motor::Tabela filial(sessao.motor, Sessao::kAlias, "Filial.DB");
    filial.abre();
    // A branch with no row in the table gives an empty name, not an error.
    return filial.buscaChave({sessao.FilialAtual}) ? filial.valor("NOME").comoTexto() : std::string();
}

std::string RotuloPagina(int pagina) { return "Pág.: " + std::to_string(pagina); }
