/*
 * Checks the header's client before posting it, and closes an open service order by stamping it
 * and saving through the same check, undoing the stamp when the save is refused.
 */
#include "quotes/encerramento_os.h"

#include "session/registro.h"

bool GravaCabecalho(Sessao& sessao, motor::Tabela& cabecalho) {
    if (cabecalho.valor("Cod_Clifor").comoInteiro() == 0) {
        sessao.interacao.erro("Cliente em branco!");
        return false;
    }
    return GravaRegistro(cabecalho, sessao.interacao);
}

ResultadoEncerramento EncerraOrdemServico(Sessao& sessao, motor::Tabela& cabecalho, const Momento& agora) {
    if (cabecalho.valor("Tipo").comoTexto() != documento::kOrdemServico) return ResultadoEncerramento::NaoEOrdem;
    const bool aberta = cabecalho.valor("DataFimOS").ehNulo();
    // Kept so a refused save can put the header back as it was: still open, with its old Situacao
    // and no DataFimOS.
    const auto situacao = cabecalho.valor("Situacao");
    if (aberta) {
        cabecalho.defineValor("Situacao", documento::kEncerrada);
        cabecalho.defineValor("DataFimOS", agora.data);
    }
    if (GravaCabecalho(sessao, cabecalho))
        return aberta ? ResultadoEncerramento::Encerrada : ResultadoEncerramento::JaEncerrada;
    if (aberta) {
        cabecalho.defineValor("Situacao", situacao);
        cabecalho.defineValor("DataFimOS", motor::Valor());
    }
    return ResultadoEncerramento::NaoGravada;
}
