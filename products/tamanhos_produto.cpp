/*
 * Adds and removes the sizes of a product in "Tamanho.DB" and keeps the shared catalogue
 * "Tamanhos.DB" in step. A size new to the catalogue gets the lowest free code, from 1 to 999,
 * inside the same transaction as the product's row. Only once that transaction is committed does
 * aposCatalogar copy a new entry to the group's other stores, or report that no code was left.
 */
#include "products/tamanhos_produto.h"

#include "engine/consulta.h"
#include "engine/erro_banco.h"
#include "engine/tabela.h"
#include "engine/texto.h"
#include "engine/transacao.h"
#include "products/replicacao_produto.h"

namespace {

constexpr int kUltimoCodigoTamanho = 999;

// Also true for the empty text, which has no character other than a space.
bool branco(const std::string& texto) { return texto.find_first_not_of(' ') == std::string::npos; }

// After the catalogue's transaction: the full catalogue told, a new entry copied to the group.
void aposCatalogar(Sessao& sessao, bool catalogado, int novoCodigo) {
    // novoCodigo stays 0 when the size was already catalogued, so nothing is copied then.
    if (!catalogado) sessao.interacao.erro(kSemCodigoTamanho);
    else if (novoCodigo) ReplicaTamanhosLojas(sessao, novoCodigo);
}

}  // namespace

bool CatalogaTamanho(Sessao& sessao, const std::string& tamanho, int* novoCodigo) {
    motor::Consulta q(sessao.motor, Sessao::kAlias, "SELECT CODIGO FROM TAMANHOS WHERE TAMANHO = :Tamanho");
    q.defineParametro("Tamanho", tamanho);
    q.abre();
    if (!q.vazio()) return true;
    motor::Consulta codigos(sessao.motor, Sessao::kAlias,
                            "SELECT CODIGO FROM TAMANHOS WHERE CODIGO BETWEEN 1 AND 999 ORDER BY CODIGO");
    codigos.abre();
    int livre = 1;
    // The walk goes over the used codes in order while they run 1, 2, 3 and so on. Codes 1, 2, 4
    // stop it at 3, which is free; with all 999 used, livre ends at 1000.
    for (codigos.primeiro(); !codigos.eof() && codigos.valor(0).comoInteiro() == livre; codigos.proximo()) ++livre;
    if (livre > kUltimoCodigoTamanho) return false;
    motor::Tabela catalogo(sessao.motor, Sessao::kAlias, "Tamanhos.DB");
    catalogo.abre();
    catalogo.insere();
    catalogo.campo("Codigo") = livre;
    catalogo.campo("Tamanho") = tamanho;
    catalogo.campo("Descricao") = tamanho;
    catalogo.grava();
    if (novoCodigo) *novoCodigo = livre;
    return true;
}

void ReplicaTamanhosLojas(Sessao& sessao, int codigoCatalogo) {
    std::vector<std::pair<std::string, motor::Valor>> linha;
    std::string tamanho;
    {
        motor::Tabela catalogo(sessao.motor, Sessao::kAlias, "Tamanhos.DB");
        catalogo.usaTravas(false);
        catalogo.abre();
        // The row is copied into name/value pairs inside this block, so the catalogue cursor is
        // closed before other stores are written. A code no longer in the catalogue copies
        // nothing.
        if (!catalogo.localiza("Codigo", {motor::Valor(codigoCatalogo)})) return;
        for (int i = 0; i < catalogo.quantidadeCampos(); ++i)
            linha.emplace_back(catalogo.definicaoCampo(i).nome, catalogo.valor(i));
        tamanho = catalogo.valor("Tamanho").comoTexto();
    }
    const auto falhas = RegravaNasOutrasLojas(sessao, [&](motor::Motor& motor, const std::string& pasta) {
        // Deleting the code first lets a store that already has it take the row again without a
        // key clash.
        motor::Consulta apaga(motor, pasta, "DELETE FROM TAMANHOS WHERE Codigo = :Codigo");
        apaga.defineParametro("Codigo", codigoCatalogo);
        apaga.executaSql();
        motor::Tabela destino(motor, pasta, "Tamanhos.DB");
        destino.abre();
        destino.insere();
        for (const auto& [campo, valor] : linha)
            if (destino.temCampo(campo)) destino.defineValor(campo, valor);
        destino.grava();
    });
    if (!falhas.empty())
        sessao.interacao.erro(MensagemFalhasReplicacao("Erro ao copiar o tamanho para as demais bases!", falhas,
                                                       "Essas lojas ficaram sem o tamanho " + tamanho + "."));
}

bool IncluiTamanho(Sessao& sessao, int codigo, const std::string& tamanho) {
    // caracteresUtf8 counts characters, not bytes, so a four-letter size with accents is accepted.
    if (branco(tamanho) || motor::caracteresUtf8(tamanho) > 4) {
        sessao.interacao.erro(kTamanhoInvalido);
        return false;
    }
    bool catalogado = true;
    int novoCodigo = 0;
    try {
        motor::Transacao transacao(sessao.motor.banco(Sessao::kAlias));
        motor::Tabela tamanhos(sessao.motor, Sessao::kAlias, "Tamanho.DB");
        tamanhos.abre();
        tamanhos.insere();
        tamanhos.campo("Filial") = sessao.FilialAtual;
        tamanhos.campo("Cod_Reduz") = codigo;
        tamanhos.campo("TAMANHO") = tamanho;
        tamanhos.grava();
        // A false here (no code left) still commits the product's size; the error is told after
        // the transaction.
        catalogado = CatalogaTamanho(sessao, tamanho, &novoCodigo);
        transacao.confirma();
    } catch (const motor::ErroBanco& e) {
        // A key violation means the product already has this size and is told as information.
        // Other engine errors are told as errors, and other exception types leave the function.
        if (std::string(e.what()) == motor::kViolacaoChave) sessao.interacao.informa(kTamanhoJaExiste);
        else sessao.interacao.erro(e.what());
        return false;
    }
    aposCatalogar(sessao, catalogado, novoCodigo);
    return true;
}

void ConfirmaTamanho(Sessao& sessao, const std::string& tamanho) {
    int novoCodigo = 0;
    motor::Transacao transacao(sessao.motor.banco(Sessao::kAlias));
    const bool catalogado = CatalogaTamanho(sessao, tamanho, &novoCodigo);
    transacao.confirma();
    aposCatalogar(sessao, catalogado, novoCodigo);
}

void IncluiVariosTamanhos(Sessao& sessao, int codigo, const std::string& texto) {
    size_t inicio = 0;
    // Splits on commas: "P,M,,GG" adds P, M and GG, with the empty item skipped as blank. Items
    // are not trimmed, so " P" is added with its space.
    while (inicio <= texto.size()) {
        const size_t virgula = texto.find(',', inicio);
        const std::string item = texto.substr(inicio, virgula == std::string::npos ? std::string::npos : virgula - inicio);
        // Five or more characters is refused here with its own message, the same limit
        // IncluiTamanho applies.
        if (motor::caracteresUtf8(item) >= 5) sessao.interacao.erro(kTamanhoLongo);
        else if (!branco(item)) IncluiTamanho(sessao, codigo, item);
        if (virgula == std::string::npos) break;
        inicio = virgula + 1;
    }
}

void ExcluiTamanho(Sessao& sessao, int codigo, const std::string& tamanho) {
    motor::Consulta q(sessao.motor, Sessao::kAlias,
                      "DELETE FROM TAMANHO WHERE FILIAL = :Filial AND COD_REDUZ = :Codigo AND TAMANHO = :Tamanho");
    q.defineParametro("Filial", sessao.FilialAtual);
    q.defineParametro("Codigo", codigo);
    q.defineParametro("Tamanho", tamanho);
    // Only the product's row is deleted; the catalogue keeps the size.
    q.executaSql();
}
