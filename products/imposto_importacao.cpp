/*
 * Validates an import-tax row before saving, writes its audit entries and looks up country names
 * for the form.
 */
#include "products/imposto_importacao.h"

#include "engine/consulta.h"
#include "session/log_sistema.h"

std::string RecusaImpostoImportacao(const motor::ConjuntoDados& linha, const std::string& nomePais) {
    std::string erros;
    // Each blank field appends its own "\r"-prefixed line, so all of them are reported at once.
    if (linha.valor("CodPais").comoTexto().empty()) erros += "\r Codigo do Pais em branco";
    if (nomePais.empty()) erros += "\r Nome do Pais em branco";
    // The rate counts as blank only when null, so a zero rate passes.
    if (linha.valor("PercImpImportacao").ehNulo()) erros += "\r Aliquota em branco";
    if (erros.empty()) return {};
    return "Erros encontrados impedem a gravação do registro : \r\r" + erros + "\r\rFavor conferir e tentar novamente";
}

void RegistraImpostoImportacao(Sessao& sessao, char acao, const std::string& pais) {
    // Any action other than 'I' or 'E' is logged with the deletion text.
    const char* inicio = acao == 'I'   ? "Inclusão de Aliquota de Imp de Importação  |Pais "
                         : acao == 'E' ? "Alteração de Aliquota de Imp de Importação  |Pais "
                                       : "Exclusão de Aliquota de Imp de Importação  |Pais ";
    GravaLogSistema(sessao, sessao.FilialAtual, kJanelaImpostoImportacao, std::string(1, acao), sessao.UsuarioAtual,
                    "ALIQBASE_IMPORTACAO", inicio + pais);
}

std::string NomePais(motor::Motor& motor, const std::string& codigo) {
    motor::Consulta q(motor, Sessao::kAlias, "SELECT NOME FROM PAISES WHERE CODIGO = :Codigo");
    q.defineParametro("Codigo", codigo);
    q.abre();
    // Only the first matching row's name is used.
    return q.eof() ? std::string() : q.valor(0).comoTexto();
}
