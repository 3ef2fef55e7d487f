/*
 * Proposes a product code and inserts the new product with its defaults, posting it at once so the
 * database key rejects a code already taken. HojeIso and AnoMesDe supply the date texts the
 * register stores and compares.
 */
#include "products/inclusao_produto.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

#include "engine/consulta.h"
#include "engine/erro_banco.h"

namespace {

std::optional<int> inteiro(const std::string& texto) {
    int v = 0;
    const char* fim = texto.data() + texto.size();
    const auto [resto, erro] = std::from_chars(texto.data(), fim, v);
    // Only a plain decimal integer in int range passes: "12a", " 12", "+12" and values past the
    // int range all give nullopt.
    if (texto.empty() || erro != std::errc() || resto != fim) return std::nullopt;
    return v;
}

int umValor(motor::Motor& motor, const std::string& sql, int filial, int limite = 0) {
    motor::Consulta q(motor, Sessao::kAlias, sql);
    q.defineParametro("Filial", filial);
    // A limit of 0 binds no :Limite, so 0 means no limit and only SQL without that parameter is
    // run then.
    if (limite) q.defineParametro("Limite", limite);
    q.abre();
    // A query that returns no row yields 0.
    return q.vazio() ? 0 : static_cast<int>(q.valor(0).comoInteiro());
}

bool filialNoSimples(motor::Motor& motor, int filial) {
    motor::Consulta q(motor, Sessao::kAlias, "SELECT Simples FROM FILIAL WHERE FILIAL = :Filial");
    q.defineParametro("Filial", filial);
    q.abre();
    return !q.vazio() && q.valor(0).comoBool();
}

}  // namespace

std::string HojeIso() {
    const std::time_t agora = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // localtime_r is the POSIX reentrant form, filling a local struct instead of shared static
    // storage.
    localtime_r(&agora, &local);
    char data[40];
    std::snprintf(data, sizeof data, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return data;
}

// Expects at least "YYYY-MM": "2016-04-01" gives "201604".
std::string AnoMesDe(const std::string& dataIso) { return dataIso.substr(0, 4) + dataIso.substr(5, 2); }

int PropostaCodigoProduto(motor::Motor& motor, int filial, int limite) {
    constexpr const char* kUltimo = "SELECT MAX(COD_REDUZ) FROM ESTPROMA WHERE FILIAL = :Filial";
    if (!limite) return umValor(motor, kUltimo, filial) + 1;
    const bool temLimite =
        umValor(motor, "SELECT COUNT(*) FROM ESTPROMA WHERE FILIAL = :Filial AND COD_REDUZ = :Limite", filial, limite);
    if (!temLimite) return umValor(motor, "SELECT MIN(COD_REDUZ) FROM ESTPROMA WHERE FILIAL = :Filial", filial) + 1;
    return umValor(motor, "SELECT MAX(COD_REDUZ) FROM ESTPROMA WHERE FILIAL = :Filial AND COD_REDUZ < :Limite",
                   filial, limite) + 1;
}

bool IncluiProduto(Sessao& sessao, motor::Tabela& produtos, const std::string& codigoDigitado,
                   const std::string& unidade, const std::string& hojeIso) {
    const auto codigo = inteiro(codigoDigitado);
    if (!codigo) {
        sessao.interacao.erro("'" + codigoDigitado + "' não é um valor inteiro válido");
        return false;
    }
    const bool simples = filialNoSimples(sessao.motor, sessao.FilialAtual);
    try {
        produtos.insere();
        produtos.campo("Filial") = sessao.FilialAtual;
        produtos.campo("Cod_Reduz") = *codigo;
        produtos.campo("GRADE") = "0";
        produtos.campo("CONVERSAO") = 1;
        produtos.campo("SITUACAO") = "1";
        produtos.campo("SIT_TRIBUT") = "0";
        produtos.campo("Nivel5") = "000001";
        produtos.campo("TRANSF_ICM") = 100;
        produtos.campo("ProdutoControlado") = false;
        produtos.campo("TipoComplementoNfe") = 0;
        produtos.campo("DataCadastro") = hojeIso;
        if (simples) produtos.campo("CodEnquadIPI") = "999";
        if (!unidade.empty()) produtos.campo("UNID_PAD") = unidade;
        produtos.grava();
    } catch (const motor::ErroBanco& e) {
        // Cancelling drops the unposted row, so the table is back in navigation mode.
        produtos.cancela();
        // A key violation is recognised by comparing the message text with motor::kViolacaoChave;
        // any other database error is shown as it is.
        if (std::string(e.what()) == motor::kViolacaoChave) sessao.interacao.informa(kProdutoJaExiste);
        else sessao.interacao.erro(e.what());
        return false;
    }
    return true;
}
