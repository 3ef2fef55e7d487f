// "Encerrar OS" and "Gravar" of the header held in edit mode by the window.

#include <gtest/gtest.h>

#include "quotes/encerramento_os.h"
#include "tests/quotes/documentos_teste.h"

using namespace documentos_teste;

namespace {

struct Encerramento : Documentos {
    motor::Tabela cab{m, Sessao::kAlias, documento::kCabecalhos};

    // The ASSERT only leaves this helper; the calling test goes on.
    void editando(const std::string& tipo, int codigo) {
        cab.abre();
        ASSERT_TRUE(cab.buscaChave({1, tipo, codigo}));
        cab.edita();
    }
    // Reads the stored row, not the cursor, so checks see what was actually saved.
    motor::Valor campo(int codigo, const char* nome) { return le(m, documento::kCabecalhos, {1, "Osv", codigo}, nome); }
};

// Variants 0, 8 and 363 each use their own order 40 + variant. Each must set "E", date the end
// 2024-03-15 from kAgora, keep the typed KmSaida and leave the cursor browsing.
TEST_F(Encerramento, OrdemAbertaEncerraHojeEmQualquerVariante) {
    for (int variante : {0, 8, 363}) {
        SCOPED_TRACE(variante);
        inst.sessao.ModeloFatNf = variante;
        cabecalho(m, "Osv", 40 + variante);
        editando("Osv", 40 + variante);
        cab.defineValor("KmSaida", 60000);
        EXPECT_EQ(EncerraOrdemServico(inst.sessao, cab, kAgora), ResultadoEncerramento::Encerrada);
        EXPECT_EQ(cab.estado(), motor::EstadoConjunto::Navegacao);
        EXPECT_EQ(campo(40 + variante, "Situacao").comoTexto(), "E");
        EXPECT_EQ(campo(40 + variante, "DataFimOS").comoTexto(), "2024-03-15");
        EXPECT_EQ(campo(40 + variante, "KmSaida").comoInteiro(), 60000);
        cab.fecha();
    }
}

// A withdrawal invoice of the order is dated by its DataFimOS: closing again must not move it,
// nor bring a withdrawn order back to "E".
TEST_F(Encerramento, OrdemJaEncerradaGuardaSeuEncerramento) {
    // For "E" and "B" alike, the result is JaEncerrada and date and situation stay, yet the
    // ServExec edit is still saved. Order 40 is deleted so the next pass can create it again.
    for (const char* situacao : {"E", "B"}) {
        SCOPED_TRACE(situacao);
        cabecalho(m, "Osv", 40, {{"DataFimOS", "2024-03-01"}, {"Situacao", situacao}});
        editando("Osv", 40);
        cab.defineValor("ServExec", "troca de óleo");
        EXPECT_EQ(EncerraOrdemServico(inst.sessao, cab, kAgora), ResultadoEncerramento::JaEncerrada);
        EXPECT_EQ(campo(40, "DataFimOS").comoTexto(), "2024-03-01");
        EXPECT_EQ(campo(40, "Situacao").comoTexto(), situacao);
        EXPECT_EQ(campo(40, "ServExec").comoTexto(), "troca de óleo");
        cab.exclui();
        cab.fecha();
    }
}

// A quote is refused with the cursor still editing and nothing saved.
TEST_F(Encerramento, OrcamentoNaoEncerra) {
    cabecalho(m, "Orc", 40);
    editando("Orc", 40);
    EXPECT_EQ(EncerraOrdemServico(inst.sessao, cab, kAgora), ResultadoEncerramento::NaoEOrdem);
    EXPECT_EQ(cab.estado(), motor::EstadoConjunto::Edicao);
    EXPECT_TRUE(le(m, documento::kCabecalhos, {1, "Orc", 40}, "DataFimOS").ehNulo());
}

// The failed save leaves both the cursor and the row unclosed. After the client is filled in, a
// plain header save succeeds and the situation stays "A".
TEST_F(Encerramento, SemClienteNaoGravaENaoEncerra) {
    cabecalho(m, "Osv", 40, {{"Cod_Clifor", 0}});
    editando("Osv", 40);
    roteiro.esperaMensagem("Cliente em branco!", TipoMensagem::Erro);
    EXPECT_EQ(EncerraOrdemServico(inst.sessao, cab, kAgora), ResultadoEncerramento::NaoGravada);
    EXPECT_EQ(cab.estado(), motor::EstadoConjunto::Edicao);
    EXPECT_TRUE(cab.valor("DataFimOS").ehNulo());
    EXPECT_EQ(cab.valor("Situacao").comoTexto(), "A");
    EXPECT_TRUE(campo(40, "DataFimOS").ehNulo());

    cab.defineValor("Cod_Clifor", 500);
    EXPECT_TRUE(GravaCabecalho(inst.sessao, cab));
    EXPECT_EQ(campo(40, "Situacao").comoTexto(), "A") << "só \"Encerrar OS\" encerra";
}

}  // namespace
