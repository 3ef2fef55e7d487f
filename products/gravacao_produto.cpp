/*
 * Checks and saves a product of the register and writes its audit trail. RecusaCamposProduto stops
 * at the first blank required field. RegistraGravacaoProduto logs an inclusion, or an edit plus
 * one line per changed production or conversion value, against the values captured when the
 * product was opened. GravaProduto fills the derived fields and posts the row inside one
 * transaction, calling RegistraAlteracaoDescricao when the name changed. RecusaInativacao sums
 * stock from the balance table and the month's invoice items to decide whether the product may go
 * inactive.
 */
#include "products/gravacao_produto.h"

#include <cstdio>

#include "engine/consulta.h"
#include "engine/erro_banco.h"
#include "engine/transacao.h"
#include "session/log_sistema.h"
#include "session/valor_fixo.h"
#include "stock/meses.h"
#include "stock/saldo_fisico.h"

namespace {

struct Obrigatorio {
    const char* campo;
    const char* mensagem;
};

// Checked in this order, and only the first blank one is reported, so reordering changes which
// message the user sees.
constexpr Obrigatorio kObrigatorios[] = {
    {"UNID_PAD", "Campo unidade padrão do produto deve ser preenchido!"},
    {"SUBST_TRIB", "Campo substituição tributária de preenchimento obrigatório!"},
    {"CONVERSAO", "Campo Conversão deve ser preenchido! Caso não exista conversão preencha com 1"},
    {"SIT_TRIBUT", "Campo origem do produto deve ser preenchido!"},
    {"TipoItemSped", "Campo tipo do produto deve ser preenchido!"},
    {"NOME1", "Campo nome do produto deve ser preenchido!"},
};

constexpr const char* kAvisoCest =
    "Para produto com Substituição Tributária, favor preencher o campo CEST que será obrigatório a partir de "
    "01/04/2016!";

// Blank means null, empty or only spaces: "   " has no non-space character, so find_first_not_of
// gives npos.
bool branco(const motor::ConjuntoDados& c, const char* campo) {
    const auto& v = c.valor(campo);
    return v.ehNulo() || v.comoTexto().find_first_not_of(' ') == std::string::npos;
}

std::string texto(const motor::ConjuntoDados& c, const char* campo) { return c.valor(campo).comoTexto(); }

// A COUNT(*) query always returns one row, so column 0 is read right after opening.
int64_t contagem(motor::Consulta& q) {
    q.abre();
    return q.valor(0).comoInteiro();
}

}  // namespace

void RegistraLogProduto(Sessao& sessao, const std::string& acao, const std::string& texto) {
    GravaLogSistema(sessao, sessao.FilialAtual, kJanelaProduto, acao, sessao.UsuarioAtual, "ESTPROMA", texto);
}

std::optional<Recusa> RecusaCamposProduto(Interacao& interacao, const motor::ConjuntoDados& produto) {
    for (const auto& o : kObrigatorios) {
        // The notice comes between the unit and the substitution flag.
        if (std::string(o.campo) == "SUBST_TRIB" && branco(produto, "CEST") && texto(produto, "SUBST_TRIB") == "S")
            interacao.informa(kAvisoCest);
        // The loop returns here, so the CEST notice is reached only when UNID_PAD is filled.
        if (branco(produto, o.campo)) return Recusa{o.mensagem, o.campo};
    }
    return std::nullopt;
}

void RegistraGravacaoProduto(Sessao& sessao, const motor::ConjuntoDados& produto, char processo,
                             const ProdutoAoAbrir& aoAbrir, const std::string& conversaoAgora) {
    const std::string codigo = texto(produto, "Cod_Reduz"), nome = texto(produto, "NOME1");
    const std::string producao = texto(produto, "Producao");
    // For code 42, name "X", NCM 1234 and production S this gives "42|X |Class Fisc 1234
    // |Producao: S".
    const std::string dados = codigo + "|" + nome + " |Class Fisc " + texto(produto, "CLAS_FISC") + " |Producao: " + producao;
    // Only 'I' is an inclusion; every other mode is logged as an edit.
    if (processo == 'I') {
        RegistraLogProduto(sessao, "I", "Inclusão Produto  |" + dados);
        return;
    }
    RegistraLogProduto(sessao, "E", "Edição de Produto  |" + dados);
    const std::string produto_ = " Produto - " + codigo + "|" + nome;
    if (producao != aoAbrir.producao)
        RegistraLogProduto(sessao, "E",
                        "Edição de Produto Campo Produto Produção alterado de  " + aoAbrir.producao + " para " +
                            producao + produto_);
    if (conversaoAgora != aoAbrir.conversao)
        RegistraLogProduto(sessao, "E",
                        "Edição de Produto Campo Produto Conversa alterado de  " + aoAbrir.conversao + " para " +
                            conversaoAgora + produto_);
}

std::vector<std::string> RecusaInativacao(Sessao& sessao, int codigo, const std::string& anoMes) {
    motor::Tabela sldpr(sessao.motor, Sessao::kAlias, "Sldpr.DB");
    sldpr.usaTravas(false);
    // The balance starts from SaldoFisicoMes of the month before anoMes.
    ValorFixo saldo = ValorFixo::deReal(SaldoFisicoMes(sessao, sldpr, MesAnterior(anoMes), codigo, "", 0));

    motor::Consulta itens(sessao.motor, Sessao::kAlias,
                          "SELECT PARAMETRO, QUANTIDADE FROM NOTAI WHERE FILIAL = :Filial AND ANO_MES = :AnoMes "
                          "AND COD_REDUZ = :Codigo");
    itens.defineParametro("Filial", sessao.FilialAtual);
    itens.defineParametro("AnoMes", anoMes);
    itens.defineParametro("Codigo", codigo);
    itens.abre();
    for (itens.primeiro(); !itens.eof(); itens.proximo()) {
        const auto parametro = itens.valor("PARAMETRO").comoInteiro();
        const ValorFixo quantidade = ValorFixo::deValor(itens.valor("QUANTIDADE"));
        // Example: balance 10, an item of parameter 10 with quantity 5 and one of parameter 60
        // with 15 gives 0. A parameter of exactly 50 changes nothing but still counts as an item.
        if (parametro < 50) saldo += quantidade;
        else if (parametro > 50) saldo -= quantidade;
    }
    // Only a zero total with no items at all allows inactivation, so the example above is still
    // refused.
    if (saldo == ValorFixo() && itens.vazio()) return {};

    std::vector<std::string> mensagens{kProdutoComSaldo};
    motor::Consulta depositos(sessao.motor, Sessao::kAlias,
                              "SELECT COD_DEPOSI FROM SLDPR WHERE FILIAL = :Filial AND ANO_MES = :AnoMes "
                              "AND COD_REDUZ = :Codigo ORDER BY TAMANHO, COD_DEPOSI");
    depositos.defineParametro("Filial", sessao.FilialAtual);
    depositos.defineParametro("AnoMes", anoMes);
    depositos.defineParametro("Codigo", codigo);
    depositos.abre();
    for (depositos.primeiro(); !depositos.eof(); depositos.proximo())
        mensagens.push_back(kSaldoNoDeposito + depositos.valor(0).comoTexto());
    return mensagens;
}

void RegistraAlteracaoDescricao(motor::Motor& motor, int filial, int codigo, const std::string& hojeIso,
                                const std::string& nomeAnterior) {
    motor::Tabela log(motor, Sessao::kAlias, "Sped_AlteraProduto.DB");
    log.abre();
    // An existing row for the product and day keeps its key, and only Descricao is overwritten, so
    // it ends with the name replaced by the day's latest change.
    if (log.buscaChave({filial, codigo, hojeIso})) {
        log.edita();
    } else {
        log.insere();
        log.campo("Filial") = filial;
        log.campo("Cod_Reduz") = codigo;
        log.campo("DataAlteracao") = hojeIso;
    }
    log.campo("Descricao") = nomeAnterior;
    log.grava();
}

bool GravaProduto(Sessao& sessao, motor::Tabela& produtos, const std::string& referencia,
                  const std::optional<std::string>& nomeAntes, const std::string& hojeIso) {
    const int filial = static_cast<int>(produtos.valor("Filial").comoInteiro());
    const int codigo = static_cast<int>(produtos.valor("Cod_Reduz").comoInteiro());
    try {
        motor::Transacao transacao(sessao.motor.banco(Sessao::kAlias));
        motor::Consulta tamanhos(sessao.motor, Sessao::kAlias,
                                 "SELECT COUNT(*) FROM TAMANHO WHERE FILIAL = :Filial AND COD_REDUZ = :Codigo");
        tamanhos.defineParametro("Filial", filial);
        tamanhos.defineParametro("Codigo", codigo);
        produtos.campo("GRADE") = contagem(tamanhos) > 0 ? "1" : "0";
        produtos.campo("REFERENCIA") = referencia;
        char nivel6[16];
        // Zero-padded to at least six digits: 42 becomes "000042"; 1234567 keeps its seven.
        std::snprintf(nivel6, sizeof nivel6, "%6.6d", codigo);
        produtos.campo("Nivel6") = nivel6;
        const std::string nome = produtos.valor("NOME1").comoTexto();
        // Without a previous name (nullopt), no description log is written.
        if (nomeAntes && *nomeAntes != nome)
            RegistraAlteracaoDescricao(sessao.motor, filial, codigo, hojeIso, *nomeAntes);
        // The log row is written first, and confirma is reached only when both writes succeeded;
        // any exception skips it and is shown, returning false.
        produtos.grava();
        transacao.confirma();
    } catch (const std::exception& e) {
        sessao.interacao.erro(e.what());
        return false;
    }
    return true;
}

bool ReferenciaEmUso(motor::Motor& motor, int filial, int codigo, const std::string& referencia) {
    if (referencia.empty()) return false;
    // COD_REDUZ <> :Codigo leaves the product itself out, so saving it with its own reference does
    // not count as in use.
    motor::Consulta q(motor, Sessao::kAlias,
                      "SELECT COUNT(*) FROM ESTPROMA WHERE FILIAL = :Filial AND REFERENCIA = :Referencia "
                      "AND COD_REDUZ <> :Codigo");
    q.defineParametro("Filial", filial);
    q.defineParametro("Referencia", referencia);
    q.defineParametro("Codigo", codigo);
    return contagem(q) > 0;
}
