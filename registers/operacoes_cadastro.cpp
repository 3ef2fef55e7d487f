/*
 * Shared steps of the register windows: saving after a check, taking next codes from a MAX query,
 * and inserting with a code. It also covers editing or deleting by key, undoing a saved insert,
 * and searching the shown list by code or by text.
 */
#include "registers/operacoes_cadastro.h"

#include <charconv>

#include "engine/consulta.h"
#include "session/registro.h"

ResultadoGravacao GravaSeAceito(Sessao& sessao, motor::ConjuntoDados& conjunto, const std::optional<Recusa>& recusa) {
    if (recusa) {
        // A refusal shows its message and returns the field it names, without trying to save.
        sessao.interacao.erro(recusa->mensagem);
        return {false, recusa->campo};
    }
    return {GravaRegistro(conjunto, sessao.interacao), {}};
}

int ProximoCodigo(motor::Motor& motor, const std::string& nomeBanco, const std::string& sqlUltimo) {
    motor::Consulta q(motor, nomeBanco, sqlUltimo);
    q.abre();
    // With no row the next code is 1, and a maximum of 41 gives 42.
    const int ultimo = q.vazio() ? 0 : static_cast<int>(q.campo("ULTIMO").comoInteiro());
    return ultimo + 1;
}

void IncluiComCodigo(motor::Tabela& tabela, const std::string& campoCodigo, int codigo) {
    tabela.insere();
    tabela.campo(campoCodigo) = codigo;
}

bool AlteraPelaChave(Sessao& sessao, motor::Tabela& tabela, const std::vector<motor::Valor>& chave,
                     TipoMensagem tipoFalta) {
    if (!tabela.buscaChave(chave)) {
        sessao.interacao.pergunta(kErroLocalizarEdicao, tipoFalta, Botoes::OK);
        return false;
    }
    return EditaRegistro(tabela, sessao.interacao);
}

bool ExcluiPelaChave(Sessao& sessao, motor::Tabela& tabela, const std::vector<motor::Valor>& chave,
                     const std::string& pergunta) {
    if (!sessao.interacao.confirma(pergunta)) return false;
    // The question comes before the lookup, and a key that is not found deletes nothing and
    // returns false.
    if (!tabela.buscaChave(chave)) return false;
    tabela.exclui();
    return true;
}

void DesfazInclusao(motor::Tabela& tabela) {
    tabela.cancela();
    // Once the edit is dropped, the row that Incluir had already saved is deleted, and an empty
    // table is left alone.
    if (!tabela.vazio()) tabela.exclui();
}

bool LocalizaNaLista(motor::ConjuntoDados& lista, const std::string& campo, TipoPesquisa tipo,
                     const std::string& digitado) {
    if (!lista.ativo() || digitado.empty()) return false;
    if (tipo == TipoPesquisa::Codigo) {
        long long codigo = 0;
        const char* fim = digitado.data() + digitado.size();
        const auto [resto, erro] = std::from_chars(digitado.data(), fim, codigo);
        // In code mode the whole text must be a whole number, so "12" is sought while "12a" or "
        // 12" finds nothing.
        if (erro != std::errc() || resto != fim) return false;
        return lista.localiza(campo, {motor::Valor(codigo)});
    }
    // Other modes match the start of the field and ignore case.
    return lista.localiza(campo, {motor::Valor(digitado)}, {.ignoraMaiusculas = true, .chaveParcial = true});
}
