// A value given to a field either becomes the field's stored value or is refused with a message
// that names the value and the field; it is never stored changed into something else.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/conversao_campo.h"
#include "engine/erro_banco.h"
#include "engine/motor.h"
#include "engine/tabela.h"
#include "tests/engine/pasta_temporaria.h"

using namespace motor;

namespace {

// One refusal case: the field definition, the value offered to it, and the expected message
// without the range suffix that the loop below may add.
struct CasoRecusado {
    DefinicaoCampo campo;
    Valor valor;
    const char* mensagem;
};

// Every case must make normalizaValor throw ErroBanco with exactly the expected text. A value that
// is returned instead is reported with its text form, so the failure shows what the value was
// turned into.
TEST(ConversaoCampo, ValorQueNaoCabeOuNaoConverteERecusadoNomeandoOCampo) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinito = std::numeric_limits<double>::infinity();
    const DefinicaoCampo grupo{"Grupo", TipoCampo::SmallInt, 0}, codigo{"Codigo", TipoCampo::Inteiro, 0},
        numero{"Numero", TipoCampo::AutoIncremento, 0}, preco{"Preco", TipoCampo::Real, 0},
        total{"Total", TipoCampo::Moeda, 0}, emissao{"Emissao", TipoCampo::Data, 0},
        entrada{"Entrada", TipoCampo::Hora, 0}, registro{"Registro", TipoCampo::DataHora, 0},
        ativo{"Ativo", TipoCampo::Logico, 0};
    // The range suffix for SmallInt fields; every other field whose message is "não é um valor
    // válido" takes the signed 64-bit range below, including the AutoIncremento field Numero.
    const char* faixaSmallInt = ": a faixa vai de -32768 a 32767";
    const char* faixaInteiro = ": a faixa vai de -9223372036854775808 a 9223372036854775807";
    // 32767.6 is refused even though 12.4 is taken as 12 in the next test, so a fraction is not
    // simply cut off, which would give the in-range 32767. 9223372036854775808.0 is 2^63, one past
    // INT64_MAX, and its message shows it with 17 significant digits.
    const CasoRecusado casos[] = {
        {grupo, 70000, "'70000' não é um valor válido para o campo Grupo"},
        {grupo, -32769, "'-32769' não é um valor válido para o campo Grupo"},
        {grupo, "70000", "'70000' não é um valor válido para o campo Grupo"},
        {grupo, 32767.6, "'32767.6' não é um valor válido para o campo Grupo"},
        {codigo, "99999999999999999999", "'99999999999999999999' não é um valor válido para o campo Codigo"},
        {codigo, "-9223372036854775809", "'-9223372036854775809' não é um valor válido para o campo Codigo"},
        {codigo, "1e20", "'1e20' não é um valor válido para o campo Codigo"},
        {codigo, 1e20, "'1e+20' não é um valor válido para o campo Codigo"},
        {codigo, 9223372036854775808.0, "'9.2233720368547758e+18' não é um valor válido para o campo Codigo"},
        {codigo, nan, "'nan' não é um número válido para o campo Codigo"},
        {numero, "99999999999999999999", "'99999999999999999999' não é um valor válido para o campo Numero"},
        {preco, nan, "'nan' não é um número válido para o campo Preco"},
        {total, -infinito, "'-inf' não é um número válido para o campo Total"},
        {total, "1e999", "'1e999' não é um número válido para o campo Total"},
        {codigo, "12,5", "'12,5' não é um valor inteiro válido para o campo Codigo"},
        {emissao, "31/02/2024", "'31/02/2024' não é uma data válida para o campo Emissao"},
        {entrada, "25:00", "'25:00' não é uma hora válida para o campo Entrada"},
        {registro, "31/02/2024 10:00", "'31/02/2024 10:00' não é uma data e hora válida para o campo Registro"},
        {ativo, "talvez", "'talvez' não é um valor lógico válido para o campo Ativo"},
        // a control byte, a NUL above all, would cut the message before the field's name
        {emissao, Valor(std::string("31/02\0/2024", 11)), "'31/02?/2024' não é uma data válida para o campo Emissao"},
        {preco, "1\n5", "'1?5' não é um número válido para o campo Preco"},
    };
    // Each expected message is the case text, plus the range suffix when the message is a range
    // refusal. For example, Grupo with 70000 expects "'70000' não é um valor válido para o campo
    // Grupo: a faixa vai de -32768 a 32767".
    for (const auto& c : casos) {
        std::string esperada = c.mensagem;
        if (esperada.find("não é um valor válido") != std::string::npos)
            esperada += c.campo.tipo == TipoCampo::SmallInt ? faixaSmallInt : faixaInteiro;
        try {
            auto v = normalizaValor(c.campo, c.valor);
            ADD_FAILURE() << c.mensagem << ": aceito como '" << v.comoTexto() << "'";
        } catch (const ErroBanco& e) {
            EXPECT_EQ(std::string(e.what()), esperada);
        }
    }
}

// The extremes of each range are accepted unchanged, whether given as a number or as text. "5e9"
// becomes the integer 5000000000 because it fits, while "1e20" above is refused. A Real field
// keeps 1e300 as it is.
TEST(ConversaoCampo, LimitesDaFaixaSaoAceitos) {
    const DefinicaoCampo grupo{"Grupo", TipoCampo::SmallInt, 0}, codigo{"Codigo", TipoCampo::Inteiro, 0};
    EXPECT_EQ(normalizaValor(grupo, 32767), Valor(32767));
    EXPECT_EQ(normalizaValor(grupo, "-32768"), Valor(-32768));
    EXPECT_EQ(normalizaValor(grupo, 12.4), Valor(12));
    EXPECT_EQ(normalizaValor(codigo, "9223372036854775807"), Valor(INT64_MAX));
    EXPECT_EQ(normalizaValor(codigo, INT64_MIN), Valor(INT64_MIN));
    EXPECT_EQ(normalizaValor(codigo, "5e9"), Valor(5000000000LL));
    EXPECT_EQ(normalizaValor({"Preco", TipoCampo::Real, 0}, 1e300), Valor(1e300));
}

// A refused assignment through a table field throws at once and leaves the current record as it
// was. The later grava stores only accepted values, which a second cursor then reads back.
TEST(ConversaoCampo, ValorRecusadoNaoChegaALinha) {
    PastaTemporaria pasta;
    Motor motor;
    motor.defineAlias("Dados", pasta.path());
    motor.banco("Dados").criaTabela({"Itens.DB",
                                     {{"Codigo", TipoCampo::Inteiro, 0},
                                      {"Grupo", TipoCampo::SmallInt, 0},
                                      {"Preco", TipoCampo::Real, 0}},
                                     {{"", {"Codigo"}, true, true, false}}});
    Tabela t(motor, "Dados", "Itens.DB");
    t.abre();
    t.insere();
    t.campo("Codigo") = 1;
    t.campo("Grupo") = 7;
    t.campo("Preco") = 2.5;
    t.grava();

    t.edita();
    // Each assignment is refused before grava is reached, so the edit stays open and later
    // assignments can still succeed.
    EXPECT_THROW(t.campo("Grupo") = 70000, ErroBanco);
    EXPECT_THROW(t.campo("Codigo") = "99999999999999999999", ErroBanco);
    EXPECT_THROW(t.campo("Preco") = std::numeric_limits<double>::quiet_NaN(), ErroBanco);
    EXPECT_EQ(t.campo("Grupo").valor(), Valor(7)) << "the field keeps what it had";
    // After the refusals the same edit still accepts a valid value, and grava posts it together
    // with the untouched Codigo and Grupo.
    t.campo("Preco") = 3.0;
    t.grava();

    // A separate Tabela on the same alias sees only what was posted: one record, with Codigo 1 and
    // Grupo 7 from the insert and Preco 3.0 from the edit.
    Tabela outra(motor, "Dados", "Itens.DB");
    outra.abre();
    ASSERT_EQ(outra.quantidadeRegistros(), 1);
    EXPECT_EQ(outra.campo("Codigo").valor(), Valor(1));
    EXPECT_EQ(outra.campo("Grupo").valor(), Valor(7));
    EXPECT_EQ(outra.campo("Preco").valor(), Valor(3.0));
}

}  // namespace
