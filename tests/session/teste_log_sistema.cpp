// The audit log: the month's table made on first use, the dictionary of names, and a failure
// of the dictionary that never takes the posted row with it.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "engine/tabela.h"
#include "session/log_sistema.h"
#include "tests/session/instalacao_teste.h"

using namespace motor;

namespace {

// Checks GravaLogSistema, which appends a row to a table for the month of the given moment, named
// LogSys_MM_YYYY.db and created when absent. It also adds to LogSys_Tipos.db each window (J),
// action (A) or table (T) name not already stored. momento builds a local time through mktime,
// with tm_isdst -1 so the library works out daylight saving. linhas reads every row's chosen
// fields as text for exact comparison. The fixture's grava fills the remaining arguments. When the
// dictionary cannot be searched, an error message is shown but the month row is still kept.
std::chrono::system_clock::time_point momento(int ano, int mes, int dia, int hora = 10, int minuto = 20,
                                              int segundo = 30) {
    std::tm t{};
    t.tm_year = ano - 1900;
    t.tm_mon = mes - 1;
    t.tm_mday = dia;
    t.tm_hour = hora;
    t.tm_min = minuto;
    t.tm_sec = segundo;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

using Linha = std::vector<std::string>;

// Every row of the table in its order, the fields given read as stored ("" for blank).
std::vector<Linha> linhas(InstalacaoTeste& inst, const std::string& tabela, const std::vector<std::string>& campos) {
    // Log tables are read from the session's DirDados folder, not through the alias.
    Tabela t(inst.motor, inst.sessao.DirDados, tabela);
    t.abre();
    std::vector<Linha> r;
    // Rows come back in the table's own order, so the expected vectors check the order of
    // insertion as well as the content.
    for (t.primeiro(); !t.eof(); t.proximo()) {
        Linha l;
        for (const auto& c : campos) l.push_back(t.campo(c).valor().comoTexto());
        r.push_back(l);
    }
    return r;
}

std::vector<Linha> dicionario(InstalacaoTeste& inst) { return linhas(inst, "LogSys_Tipos.db", {"Tipo", "Campo"}); }

class LogSistema : public testing::Test {
protected:
    InstalacaoTeste inst;
    void TearDown() override { EXPECT_TRUE(inst.interacao.concluido()) << inst.interacao.resumo(); }

    void grava(const std::string& janela, const std::string& acao, const std::string& usuario = "ADMIN",
               const std::string& tabela = "", const std::string& log = "",
               std::chrono::system_clock::time_point quando = momento(2024, 5, 15)) {
        // Always posts for the session's current branch, which the month row at 224 shows as "1".
        GravaLogSistema(inst.sessao, inst.sessao.FilialAtual, janela, acao, usuario, tabela, log, quando);
    }
};

TEST_F(LogSistema, PrimeiroLogDoMesCriaSuaTabelaEODicionarioSoUmaVez) {
    // With the dictionary removed, the first log has to create it.
    inst.empresa().excluiTabela("LogSys_Tipos.db");
    ASSERT_FALSE(inst.empresa().existeTabela("LogSys_05_2024.db"));

    // 23:59:58 on 31 May goes to May's table; the next log, two seconds later on 1 June, starts
    // June's table.
    grava("FoCadProduto", "A", "ADMIN", "", "Acesso Cad Produto ", momento(2024, 5, 31, 23, 59, 58));
    EXPECT_EQ(linhas(inst, "LogSys_05_2024.db", {"Filial", "Data", "Hora", "Janela", "Acao", "Usuario", "Tabela", "Log"}),
              (std::vector<Linha>{{"1", "2024-05-31", "23:59:58", "FoCadProduto", "A", "ADMIN", "", "Acesso Cad Produto "}}));
    // Letter A is stored as the name "Acesso". An empty table name still adds a T row with an
    // empty name.
    EXPECT_EQ(dicionario(inst), (std::vector<Linha>{{"J", "FoCadProduto"}, {"A", "Acesso"}, {"T", ""}}));

    grava("FoCadProduto", "A", "ADMIN", "", "Acesso Cad Produto ", momento(2024, 6, 1, 0, 0, 1));
    EXPECT_EQ(linhas(inst, "LogSys_06_2024.db", {"Data", "Hora"}), (std::vector<Linha>{{"2024-06-01", "00:00:01"}}));
    EXPECT_EQ(linhas(inst, "LogSys_05_2024.db", {"Data"}).size(), 1u);
    // The repeated window, action and empty table are all already present, so the dictionary stays
    // at three rows.
    EXPECT_EQ(dicionario(inst).size(), 3u);
}

TEST_F(LogSistema, DicionarioProcuraPeloNomeSemOlharOTipo) {
    struct Log {
        std::string janela, acao, tabela;
    };
    struct Caso {
        const char* nome;
        std::vector<Log> logs;
        std::vector<Linha> esperado;
    };
    // The shown action letters map to I Inserir, E Editar, C Consulta, R Relatorio and A Acesso;
    // an unknown letter stores an empty name as A. Lookup is by name alone. The empty table name
    // is skipped once "" already exists as an A name. A table named like a stored window adds
    // nothing. "Editar", stored as a window, is not added again as an action.
    const std::vector<Caso> casos = {
        {"a mesma janela duas vezes dá uma linha",
         {{"FoCadMarcas", "I", ""}, {"FoCadMarcas", "E", ""}},
         {{"J", "FoCadMarcas"}, {"A", "Inserir"}, {"T", ""}, {"A", "Editar"}}},
        {"letra fora da lista acrescenta o nome vazio como A",
         {{"FoCadSetores", "Z", ""}, {"FoCadSetores", "Z", ""}},
         {{"J", "FoCadSetores"}, {"A", ""}}},
        {"tabela com o nome de uma janela não acrescenta T",
         {{"FoCadProduto", "C", "FoCadProduto"}, {"foCadMarkup", "R", "Estproma.DB"}},
         {{"J", "FoCadProduto"}, {"A", "Consulta"}, {"J", "foCadMarkup"}, {"A", "Relatorio"}, {"T", "Estproma.DB"}}},
        {"descrição já guardada como janela não se repete",
         {{"Editar", "E", "Marcveic.DB"}},
         {{"J", "Editar"}, {"T", "Marcveic.DB"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from an empty dictionary.
        inst.empresa().esvaziaTabela("LogSys_Tipos.db");
        for (const auto& l : c.logs) grava(l.janela, l.acao, "ADMIN", l.tabela);
        EXPECT_EQ(dicionario(inst), c.esperado);
    }
}

TEST_F(LogSistema, UsuarioVazioLetraDesconhecidaETextosCortadosNoCampo) {
    // Too-long values are cut to the field widths shown below: window 60, user 6, table 30, log
    // 250. The action "EX" is kept as "E".
    const std::string janelaLonga(70, 'J'), logLongo(300, 'x');
    // An empty user is stored as "Nenhum", the unknown letter Z stays in the row as given, and the
    // "|" in the text is kept.
    grava("FoCadSetores", "Z", "", "", "Setor 1|Pintura", momento(2024, 5, 15, 10, 0, 1));
    grava(janelaLonga, "EX", "MUITOLONGO", std::string(40, 'T'), logLongo, momento(2024, 5, 15, 10, 0, 2));
    grava(janelaLonga, "E", "ADMIN", "", "", momento(2024, 5, 15, 10, 0, 3));
    EXPECT_EQ(linhas(inst, "LogSys_05_2024.db", {"Janela", "Acao", "Usuario", "Tabela", "Log"}),
              (std::vector<Linha>{{"FoCadSetores", "Z", "Nenhum", "", "Setor 1|Pintura"},
                                  {std::string(60, 'J'), "E", "MUITOL", std::string(30, 'T'), std::string(250, 'x')},
                                  {std::string(60, 'J'), "E", "ADMIN", "", ""}}));
    // The long window name is found again as it was stored: one dictionary row for it.
    int linhasJanela = 0;
    // Both logs with the long window give one row, so the dictionary looks up the cut 60-character
    // name.
    for (const auto& l : dicionario(inst)) linhasJanela += l[1] == std::string(60, 'J');
    EXPECT_EQ(linhasJanela, 1);
}

TEST_F(LogSistema, ErroNoDicionarioMostraAMensagemEGuardaALinha) {
    // A dictionary of another layout: the name cannot be searched.
    inst.empresa().excluiTabela("LogSys_Tipos.db");
    // Recreated with only a one-character Tipo field, so the lookup on Campo fails.
    inst.empresa().criaTabela({"LogSys_Tipos.db", {{"Tipo", TipoCampo::Texto, 1}}, {}});
    // The error text carries the dictionary's own failure between CRLF breaks and is shown as
    // Erro.
    inst.interacao.esperaMensagem(
        "Erro ao gravar log de sistema : \r\nLogSys_Tipos.db: campo 'Campo' não encontrado\r\n", TipoMensagem::Erro);
    grava("FoCadProduto", "E", "ADMIN", "", "Marca 7");
    EXPECT_EQ(linhas(inst, "LogSys_05_2024.db", {"Janela", "Acao", "Log"}),
              (std::vector<Linha>{{"FoCadProduto", "E", "Marca 7"}}));
    // The failing dictionary is left without even a partial row.
    EXPECT_TRUE(linhas(inst, "LogSys_Tipos.db", {"Tipo"}).empty());
}

}  // namespace
