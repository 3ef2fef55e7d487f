// The vehicles register without its window: the list, the expiry box, and the roads of
// "  Incluir", "Gravar", "Cancelar" and "Excluir" with their messages.

#include <gtest/gtest.h>

#include "engine/consulta.h"
#include "registers/cadastro_veiculos.h"
#include "tests/registers/veiculos_teste.h"

using namespace cadastro_teste;
using motor::Valor;

namespace {

// The sample vehicles are written before the vehicle table opens. The counts below show five rows
// across both branches.
struct CadastroVeiculos : CadastroTeste {
    motor::Tabela veiculos{inst.motor, Sessao::kAlias, "Veiculos.db"};

    void SetUp() override {
        gravaVeiculosDeExemplo(inst.motor);
        veiculos.abre();
    }

    // Runs the list query for the chosen order and branch. Each row is joined into plate, owner
    // name and model description, so a test compares whole lines.
    std::vector<std::string> lista(OrdemVeiculos ordem, int filial = 1) {
        motor::Consulta q(inst.motor, Sessao::kAlias, SqlListaVeiculos(ordem));
        q.defineParametro("Filial", filial);
        q.abre();
        std::vector<std::string> r;
        for (q.primeiro(); !q.eof(); q.proximo())
            r.push_back(q.valor("Placa").comoTexto() + " " + q.valor("NOME").comoTexto() + " " +
                        q.valor("DESCRICAO").comoTexto());
        return r;
    }
};

using L = std::vector<std::string>;

// Branch 1 lists only two of the five sample rows, because a vehicle needs an owner that is a
// client of the branch and a model that exists. The added AAA0001, with chassis 9BD000, comes
// first in chassis order. Branch 2 lists only its own vehicle. Each order also maps to the field
// the search box searches.
TEST_F(CadastroVeiculos, ListaSoOsVeiculosComDonoClienteDaFilialEModelo) {
    EXPECT_EQ(lista(OrdemVeiculos::Placa), (L{"ABC1234 Bruno Souza Palio", "XYZ9K88 ana lima Uno"}));
    EXPECT_EQ(lista(OrdemVeiculos::Cliente), (L{"ABC1234 Bruno Souza Palio", "XYZ9K88 ana lima Uno"}));
    EXPECT_EQ(lista(OrdemVeiculos::Modelo), (L{"ABC1234 Bruno Souza Palio", "XYZ9K88 ana lima Uno"}));
    gravaVeiculo(inst.motor, 1, "AAA0001", 11, 1, "9BD000");
    EXPECT_EQ(lista(OrdemVeiculos::Chassi),
              (L{"AAA0001 ana lima Uno", "ABC1234 Bruno Souza Palio", "XYZ9K88 ana lima Uno"}));
    EXPECT_EQ(lista(OrdemVeiculos::Placa, 2), (L{"DEF5678 Cliente da Filial Dois Uno"}));
    const std::pair<OrdemVeiculos, const char*> campos[] = {{OrdemVeiculos::Placa, "Placa"},
                                                            {OrdemVeiculos::Cliente, "NOME"},
                                                            {OrdemVeiculos::Modelo, "DESCRICAO"},
                                                            {OrdemVeiculos::Chassi, "Chassi"}};
    for (const auto& [ordem, campo] : campos) EXPECT_EQ(CampoPesquisaVeiculos(ordem), campo);
}

// A box written MM/AAAA is stored as AAAAMM. A one-digit month padded with a space and trailing
// spaces are accepted. A box holding just the slash, just the mask's blanks or nothing maps to an
// empty string, meaning no expiry. Month 00 or 13, two- or five-digit years, a missing part, no
// slash, letters and signs give nullopt. VencimentoDoAnoMes reverses the mapping, and empty stays
// empty.
TEST_F(CadastroVeiculos, VencimentoMesAnoGuardadoComoAnoMes) {
    const std::pair<const char*, const char*> casos[] = {{"03/2025", "202503"}, {"12/1999", "199912"},
                                                         {" 3/2025", "202503"}, {"01/2000 ", "200001"},
                                                         {"/", ""},             {"  /    ", ""},
                                                         {"", ""}};
    for (const auto& [caixa, campo] : casos) EXPECT_EQ(AnoMesDoVencimento(caixa), campo) << caixa;
    // Partial boxes and months that do not exist are not a month/year.
    for (const char* caixa : {"13/25", "13/2025", "00/2025", "03/25", "03/", "/2025", "3/", "032025", "03/20255",
                              "1a/2025", "-1/2025", "+3/2025"})
        EXPECT_EQ(AnoMesDoVencimento(caixa), std::nullopt) << caixa;
    EXPECT_EQ(VencimentoDoAnoMes("202503"), "03/2025");
    EXPECT_EQ(VencimentoDoAnoMes(""), "");
}

// 202503 is stored first. Each invalid box then makes the save fail with the error message and
// return AnoMesVenc as the field to focus. The table stays in edit mode and the stored 202503 is
// untouched. SCOPED_TRACE tags any failure with the box being tried.
TEST_F(CadastroVeiculos, GravarRecusaVencimentoQueNaoEMesEAno) {
    ASSERT_TRUE(veiculos.buscaChave({1, "ABC1234"}));
    veiculos.edita();
    veiculos.campo("AnoMesVenc") = "202503";
    veiculos.grava();
    veiculos.edita();
    for (const char* caixa : {"13/25", "00/2025", "03/25"}) {
        SCOPED_TRACE(caixa);
        roteiro.esperaMensagem(
            "Vencimento inválido: informe o mês e o ano completos (MM/AAAA), com o mês de 01 a 12.", TipoMensagem::Erro);
        const auto r = GravaVeiculo(inst.sessao, veiculos, caixa, false);
        EXPECT_FALSE(r.gravado);
        EXPECT_EQ(r.campoFoco, "AnoMesVenc");
        EXPECT_EQ(veiculos.estado(), motor::EstadoConjunto::Edicao);
        EXPECT_EQ(leLinha(inst.motor, "Veiculos.db", {1, "ABC1234"}, {"AnoMesVenc"}),
                  (Campos{{"AnoMesVenc", "202503"}}));
    }
    // An empty box clears the expiry.
    EXPECT_TRUE(GravaVeiculo(inst.sessao, veiculos, "  /    ", false).gravado);
    EXPECT_EQ(leLinha(inst.motor, "Veiculos.db", {1, "ABC1234"}, {"AnoMesVenc"}), (Campos{{"AnoMesVenc", Valor()}}));
}

// A cancelled box gives up silently and a blank plate shows an error; neither adds a row, so there
// are still five. A valid plate saves a branch 1 row at once, with ArCond and DirHidr set to 0 and
// no owner.
TEST_F(CadastroVeiculos, IncluirPedeAPlacaEGravaNaHora) {
    roteiro.esperaEntrada("Placa do Veiculo", std::nullopt, "Incluir Novo");
    EXPECT_FALSE(IncluiVeiculo(inst.sessao, veiculos));
    roteiro.esperaEntrada("Placa do Veiculo", "  ", "Incluir Novo");
    roteiro.esperaMensagem("Informar a placa do veiculo...", TipoMensagem::Erro);
    EXPECT_FALSE(IncluiVeiculo(inst.sessao, veiculos));
    EXPECT_EQ(contaLinhas(inst.motor, "Veiculos.db"), 5);

    // The box takes no more than the plate field holds, so nothing typed is cut on saving.
    roteiro.esperaEntrada("Placa do Veiculo", "NEW2B34", "Incluir Novo", 8);
    ASSERT_TRUE(IncluiVeiculo(inst.sessao, veiculos));
    EXPECT_EQ(veiculos.estado(), motor::EstadoConjunto::Edicao);
    EXPECT_EQ(leLinha(inst.motor, "Veiculos.db", {1, "NEW2B34"}, {"ArCond", "DirHidr", "Cod_Propr"}),
              (Campos{{"ArCond", 0}, {"DirHidr", 0}, {"Cod_Propr", Valor()}}))
        << "saved before anything else is typed";
    veiculos.cancela();
}

// A plate already in the table fails on the immediate save with the key-violation message naming
// the table. The table goes back to browse mode, the count stays five and the existing row keeps
// owner 10.
TEST_F(CadastroVeiculos, PlacaRepetidaFalhaNaGravacaoENaoDeixaNada) {
    roteiro.esperaEntrada("Placa do Veiculo", "ABC1234", "Incluir Novo");
    roteiro.esperaMensagem("Registro ja existe - Key violation.\rTabela : Veiculos.db", TipoMensagem::Informacao);
    EXPECT_FALSE(IncluiVeiculo(inst.sessao, veiculos));
    EXPECT_EQ(veiculos.estado(), motor::EstadoConjunto::Navegacao);
    EXPECT_EQ(contaLinhas(inst.motor, "Veiculos.db"), 5);
    EXPECT_EQ(leLinha(inst.motor, "Veiculos.db", {1, "ABC1234"}, {"Cod_Propr"}), (Campos{{"Cod_Propr", 10}}));
}

// The client is checked before the model. A missing client gives focus Cod_Propr, and a missing
// model gives focus Cod_Modelo with edit mode kept. Once both are set, the save stores them
// together with the expiry box converted from 03/2025 to 202503.
TEST_F(CadastroVeiculos, GravarExigeClienteEModeloEGuardaOVencimento) {
    roteiro.esperaEntrada("Placa do Veiculo", "NEW2B34", "Incluir Novo");
    ASSERT_TRUE(IncluiVeiculo(inst.sessao, veiculos));

    roteiro.esperaMensagem("Não selecionou cliente...", TipoMensagem::Erro);
    auto r = GravaVeiculo(inst.sessao, veiculos, "03/2025", true);
    EXPECT_FALSE(r.gravado);
    EXPECT_EQ(r.campoFoco, "Cod_Propr");
    veiculos.campo("Cod_Propr") = 11;
    roteiro.esperaMensagem("Não selecionou modelo...", TipoMensagem::Erro);
    r = GravaVeiculo(inst.sessao, veiculos, "03/2025", true);
    EXPECT_EQ(r.campoFoco, "Cod_Modelo");
    EXPECT_EQ(veiculos.estado(), motor::EstadoConjunto::Edicao);

    veiculos.campo("Cod_Modelo") = 2;
    EXPECT_TRUE(GravaVeiculo(inst.sessao, veiculos, "03/2025", true).gravado);
    EXPECT_EQ(leLinha(inst.motor, "Veiculos.db", {1, "NEW2B34"}, {"Cod_Propr", "Cod_Modelo", "AnoMesVenc"}),
              (Campos{{"Cod_Propr", 11}, {"Cod_Modelo", 2}, {"AnoMesVenc", "202503"}}));
}

// Cancelling an inclusion (true) deletes the row that IncluiVeiculo had already saved, which
// brings the count back to five.
TEST_F(CadastroVeiculos, CancelarAInclusaoApagaOVeiculoJaGravado) {
    roteiro.esperaEntrada("Placa do Veiculo", "NEW2B34", "Incluir Novo");
    ASSERT_TRUE(IncluiVeiculo(inst.sessao, veiculos));
    veiculos.campo("Cor") = "Prata";
    CancelaVeiculo(veiculos, true);
    EXPECT_EQ(leLinha(inst.motor, "Veiculos.db", {1, "NEW2B34"}, {"Placa"}), Campos{});
    EXPECT_EQ(contaLinhas(inst.motor, "Veiculos.db"), 5);

    // A change cancelled only drops what was typed.
    ASSERT_TRUE(veiculos.buscaChave({1, "ABC1234"}));
    veiculos.edita();
    veiculos.campo("Cor") = "Prata";
    CancelaVeiculo(veiculos, false);
    EXPECT_EQ(leLinha(inst.motor, "Veiculos.db", {1, "ABC1234"}, {"Cor"}), (Campos{{"Cor", Valor()}}));
}

// Deletion looks the row up by branch and plate. An unknown plate shows the locate error without
// asking. A found one is guarded by a Sim/Nao question, and Yes leaves four rows.
TEST_F(CadastroVeiculos, ExcluirAchaOVeiculoEPergunta) {
    roteiro.esperaMensagem("Erro ao localizar registro para exclusão...", TipoMensagem::Erro);
    EXPECT_FALSE(ExcluiVeiculo(inst.sessao, veiculos, 1, "NAO0000"));
    roteiro.esperaPergunta("Confirma exclusao do registro", Resposta::Nao, {.botoes = Botoes::SimNao});
    EXPECT_FALSE(ExcluiVeiculo(inst.sessao, veiculos, 1, "ABC1234"));
    roteiro.esperaPergunta("Confirma exclusao do registro", Resposta::Sim);
    EXPECT_TRUE(ExcluiVeiculo(inst.sessao, veiculos, 1, "ABC1234"));
    EXPECT_EQ(leLinha(inst.motor, "Veiculos.db", {1, "ABC1234"}, {"Placa"}), Campos{});
    EXPECT_EQ(contaLinhas(inst.motor, "Veiculos.db"), 4);
}

}  // namespace
