/*
 * Numbers, adds, cancels and deletes workshop team members. A new member is saved at once and then
 * edited, so cancelling that member deletes the saved row.
 */
#include "registers/cadastro_equipe.h"

#include "registers/operacoes_cadastro.h"
#include "session/registro.h"

int ProximoCodigoEquipe(motor::Tabela& equipe) {
    equipe.ultimo();
    // An empty table starts at 1, and a last code of 7 gives 8.
    return equipe.vazio() ? 1 : static_cast<int>(equipe.valor("Codigo").comoInteiro()) + 1;
}

bool IncluiMembroEquipe(Sessao& sessao, motor::Tabela& equipe) {
    IncluiComCodigo(equipe, "Codigo", ProximoCodigoEquipe(equipe));
    if (!GravaRegistro(equipe, sessao.interacao)) {
        // Leaves no row in insert mode behind.
        equipe.cancela();
        return false;
    }
    return EditaRegistro(equipe, sessao.interacao);
}

void CancelaMembroEquipe(motor::Tabela& equipe, bool incluindo) {
    if (incluindo) DesfazInclusao(equipe);
    else equipe.cancela();
}

bool ExcluiMembroEquipe(Sessao& sessao, motor::Tabela& equipe) {
    if (equipe.vazio()) return false;
    if (!sessao.interacao.confirma(kConfirmaEliminacaoEquipe)) return false;
    equipe.exclui();
    return true;
}
