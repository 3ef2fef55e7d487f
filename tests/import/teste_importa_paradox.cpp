// The import of the old system's Paradox tables: field by field, again and again, killed in the
// middle, and past the files it cannot take.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "tests/import/importacao_teste.h"

namespace {

namespace fs = std::filesystem;
using Linhas = std::vector<std::vector<std::string>>;

// The OrcaOfic table as the old system wrote it. Placa is ten wide so the import must cut it to
// the catalogue's eight characters, CampoVelho is a field the catalogue lacks, and the catalogue's
// Orcamentista, Cod_Clifor and KmEntrada are absent here. These cases are checked in the report at
// 210 to 212.
const std::vector<CampoPx> kOrcaOfic{
    {"Filial", pxfShort, 2},         {"Tipo", pxfAlpha, 3},          {"Codigo", pxfLong, 4},
    {"NumApolice", pxfAlpha, 20},    {"ValorPecas", pxfCurrency, 8}, {"ValorTotal", pxfNumber, 8},
    {"DataSinistro", pxfDate, 4},    {"HoraSinistro", pxfTime, 4},   {"Garantia", pxfLogical, 1},
    {"Observacoes", pxfMemoBLOb, 20}, {"Placa", pxfAlpha, 10},       {"CampoVelho", pxfAlpha, 5},
};

// OperMeca as written; the catalogue table also has Fim, which the file lacks, so every import
// leaves it blank ("-" at 207).
const std::vector<CampoPx> kOperMeca{
    {"Filial", pxfShort, 2}, {"NumOS", pxfLong, 4},          {"TipoItem", pxfAlpha, 4},     {"Item", pxfShort, 2},
    {"Seq", pxfShort, 2},    {"Inicio", pxfTimestamp, 8},    {"Observacao", pxfAlpha, 80},
};

// A minimal OrcaOfic row that fills only the key (Filial 1, Tipo "Orc", Codigo) and Garantia
// false. An empty memo becomes a blank value, not an empty text, so Observacoes reads back as "-".
// It must keep all twelve values in kOrcaOfic's order, since escreveTabelaParadox reads them with
// at().
std::vector<ValorPx> documento(long codigo, std::string memo = {}) {
    return {1L, std::string("Orc"), codigo, {}, {}, {}, {}, {}, false, memo.empty() ? ValorPx{} : ValorPx{memo}, {}, {}};
}

// Ordered by Tipo then Codigo, so "Orc" rows come before "Osv"; in the first test documents 11 and
// 12 precede row 10.
const char* kSelecaoOrcaOfic =
    "SELECT Filial, Tipo, Codigo, NumApolice, ValorPecas, ValorTotal, DataSinistro, HoraSinistro, Garantia, "
    "Observacoes, Placa, Orcamentista FROM OrcaOfic ORDER BY Tipo, Codigo";

// True when the report file written by the import contains the text anywhere, whole-line or not.
bool relata(const importacao::ResultadoImportacao& r, const std::string& texto) {
    return leArquivo(r.relatorio).find(texto) != std::string::npos;
}

TEST(ImportaParadox, CadaTipoDeCampoChegaComoOSistemaAntigoGuardou) {
    ImportacaoTeste t;
    // CP850: ã = C6, ç = 87; the long memos go past the record's ten in-line bytes into the .MB
    // (one in a block shared with other small values, one in a block of its own).
    const std::string memoMedio = "Observa\x87\xC6o " + std::string(500, 'x');
    // 6004 bytes, the case the comment above puts in a block of its own.
    const std::string memoLongo = std::string(6000, 'y') + " fim";
    // Fills every field once. Placa has ten characters for a catalogue column of eight, and
    // CampoVelho carries a value that must be dropped.
    auto linha1 = std::vector<ValorPx>{1L,    std::string("Osv"),  10L, std::string("Jo\xC6o Concei\x87\xC6o"),
                                       1234.56, 99.5, diaParadox(2024, 2, 29), horaParadox(10, 30, 15), true,
                                       std::string("Curto"), std::string("ABC1234XYZ"), std::string("velho")};
    escreveTabelaParadox(t.origem / "OrcaOfic.DB", kOrcaOfic,
                         {linha1, documento(11, memoMedio), documento(12, memoLongo)});
    // CP1252: ã = E3, ç = E7.
    escreveTabelaParadox(t.origem / "OPERMECA.DB", kOperMeca,
                         {{1L, 10L, std::string("Serv"), 1L, 1L, momentoParadox(2024, 3, 1, 8, 15, 30),
                           std::string("Revis\xE3o e lubrifica\xE7\xE3o")}},
                         1252);

    const auto r = t.importa();

    // ASSERT rather than EXPECT: if any table failed, the row checks below would only repeat the
    // failure, so the report is printed instead.
    ASSERT_TRUE(r.todasConcluidas()) << leArquivo(r.relatorio);
    EXPECT_EQ(tabelaDo(r, "OrcaOfic.DB").novas, 3);
    // Garantia false reads "0", true reads "1"; blank fields read "-" as linhas writes them; the
    // cut Placa keeps its first eight characters.
    const Linhas esperadas{
        {"1", "Orc", "11", "-", "-", "-", "-", "-", "0", "Observação " + std::string(500, 'x'), "-", "-"},
        {"1", "Orc", "12", "-", "-", "-", "-", "-", "0", memoLongo, "-", "-"},
        {"1", "Osv", "10", "João Conceição", "1234.56", "99.5", "2024-02-29", "10:30:15", "1", "Curto", "ABC1234X",
         "-"},
    };
    EXPECT_EQ(t.linhas(kSelecaoOrcaOfic), esperadas);
    // The millisecond timestamp comes back as a date and time text; Fim is blank because the file
    // has no such field.
    EXPECT_EQ(t.linhas("SELECT Inicio, Fim, Observacao FROM OperMeca"),
              (Linhas{{"2024-03-01 08:15:30", "-", "Revisão e lubrificação"}}));
    // What did not come whole is in the report: the cut text, the field the catalogue lacks and
    // the ones the file lacks.
    EXPECT_TRUE(relata(r, "OrcaOfic.DB: linha 1: campo Placa: cortado em 8 caracteres (tinha 10)"));
    EXPECT_TRUE(relata(r, "OrcaOfic.DB: campo CampoVelho (alpha(5)) não existe no catálogo: não foi importado"));
    EXPECT_TRUE(relata(r, "OrcaOfic.DB: campos do catálogo que o arquivo não tem, em branco: Orcamentista, "
                          "Cod_Clifor, KmEntrada"));
}

TEST(ImportaParadox, DeNovoNaoMudaNadaEDepoisTrazAsLinhasNovasEAlteradas) {
    ImportacaoTeste t;
    escreveTabelaParadox(t.origem / "OrcaOfic.DB", kOrcaOfic, {documento(1, "um"), documento(2, "dois")});
    // The first run loads both documents; its rows are the baseline the unchanged second run must
    // reproduce exactly.
    ASSERT_TRUE(t.importa().todasConcluidas());
    const auto depoisDaPrimeira = t.linhas(kSelecaoOrcaOfic);

    auto r = t.importa();
    EXPECT_EQ(t.linhas(kSelecaoOrcaOfic), depoisDaPrimeira);
    const auto& denovo = tabelaDo(r, "OrcaOfic.DB");
    // Same file again: both rows count as unchanged, none new or altered, and the table is
    // untouched.
    EXPECT_EQ(std::vector<int64_t>({denovo.novas, denovo.alteradas, denovo.iguais}), std::vector<int64_t>({0, 0, 2}));

    // The old system went on working: document 2 changed, document 3 is new, and a row the new
    // program wrote meanwhile stays.
    t.inst.empresa().conexao().executa(
        "INSERT INTO OrcaOfic (Filial, Tipo, Codigo, Observacoes) VALUES (1, 'Orc', 90, 'do programa novo')");
    // A field the old table does not have, filled by the new program, stays when the row changes.
    t.inst.empresa().conexao().executa("UPDATE OrcaOfic SET Orcamentista = 5 WHERE Codigo = 2");
    // Document 1 unchanged, 2 altered, 3 new, which gives 1 new, 1 altered and 1 unchanged. Row 90
    // is not in the file and must survive, as must Orcamentista 5 on the altered row 2.
    escreveTabelaParadox(t.origem / "OrcaOfic.DB", kOrcaOfic,
                         {documento(1, "um"), documento(2, "dois, alterado"), documento(3, "tr\x88s")});  // CP850: ê = 88
    r = t.importa();
    const auto& depois = tabelaDo(r, "OrcaOfic.DB");
    EXPECT_EQ(std::vector<int64_t>({depois.novas, depois.alteradas, depois.iguais}), std::vector<int64_t>({1, 1, 1}));
    EXPECT_EQ(t.linhas("SELECT Codigo, Observacoes, Orcamentista FROM OrcaOfic ORDER BY Codigo"),
              (Linhas{{"1", "um", "-"}, {"2", "dois, alterado", "5"}, {"3", "três", "-"}, {"90", "do programa novo", "-"}}));
}

TEST(ImportaParadox, MortaNoMeioDeUmaTabelaEDepoisRodadaDeNovoDaOMesmoQueUmaSoRodada) {
    ImportacaoTeste t;
    std::vector<std::vector<ValorPx>> documentos;
    // 3000 rows, each seventh (i % 7 == 0) with a memo, so the kill falls in a table that also
    // writes to the .MB.
    for (long i = 1; i <= 3000; ++i) documentos.push_back(documento(i, i % 7 ? "" : "memo " + std::to_string(i)));
    escreveTabelaParadox(t.origem / "OrcaOfic.DB", kOrcaOfic, documentos);
    escreveTabelaParadox(t.origem / "OperMeca.DB", kOperMeca,
                         {{1L, 10L, std::string("Serv"), 1L, 1L, momentoParadox(2024, 3, 1, 8, 15, 30), {}}});

    // Another process, killed without warning half way through OrcaOfic (OperMeca comes first).
    const pid_t filho = ::fork();
    // A failed fork returns -1; the child branch below must never run under the parent's
    // assertions.
    ASSERT_GE(filho, 0);
    // The child uses its own Motor, pointed at the test's server, and shares only the files on
    // disk with the parent. _exit skips the parent's destructors, and its status 3 makes 268 fail
    // if the kill never came.
    if (filho == 0) {
        motor::Motor m;
        usaServidorDoTeste(m);
        importacao::AcompanhaImportacao a;
        a.progresso = [](const std::string& arquivo, int64_t lidas, int64_t) {
            // SIGKILL cannot be caught, so the import gets no chance to clean up, as in a crash;
            // 1500 is half of OrcaOfic.
            if (arquivo == "OrcaOfic.DB" && lidas >= 1500) ::raise(SIGKILL);
        };
        try {
            t.importa(m, a);
        } catch (...) {
        }
        ::_exit(3);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    // Only a death by SIGKILL proves the import was cut in the middle rather than finishing or
    // failing on its own.
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) << "o processo não foi morto no meio";

    // Nothing of the interrupted table may be committed, while OperMeca, finished before the kill,
    // keeps its row.
    EXPECT_EQ(t.linhas("SELECT COUNT(*) FROM OrcaOfic"), (Linhas{{"0"}})) << "a tabela interrompida ficou como estava";
    EXPECT_EQ(t.linhas("SELECT COUNT(*) FROM OperMeca"), (Linhas{{"1"}}));
    fs::path relatorio;
    // The killed run's report is read from the installation's importacao folder; the loop keeps
    // the last entry listed.
    for (const auto& e : fs::directory_iterator(fs::path(t.inst.opcoes.caminhos.instalacao) / "importacao"))
        relatorio = e.path();
    const auto texto = leArquivo(relatorio);
    // "-> " marks a table written as finished: OperMeca must have one and OrcaOfic must not.
    EXPECT_NE(texto.find("OperMeca.DB -> "), std::string::npos) << texto;
    EXPECT_EQ(texto.find("OrcaOfic.DB -> "), std::string::npos) << texto;

    // The second run must complete OrcaOfic from scratch on top of the already imported OperMeca.
    ASSERT_TRUE(t.importa().todasConcluidas());
    // A fresh installation fed the same origin folder, imported once, gives the reference rows;
    // its own empty paradox folder goes unused.
    ImportacaoTeste umaSo;
    umaSo.origem = t.origem;
    ASSERT_TRUE(umaSo.importa().todasConcluidas());
    for (const char* sql : {kSelecaoOrcaOfic, "SELECT * FROM OperMeca"}) EXPECT_EQ(t.linhas(sql), umaSo.linhas(sql));
}

TEST(ImportaParadox, ArquivoCorrompidoETabelaDesconhecidaSaoRelatadosSemPararAsOutras) {
    ImportacaoTeste t;
    {
        std::ofstream lixo(t.origem / "SERVICO.DB", std::ios::binary);
        // 5000 bytes of arithmetic filler, not a table pxlib can open, for the "arquivo ilegível"
        // case.
        for (int i = 0; i < 5000; ++i) lixo.put(static_cast<char>(i * 37 + 11));
    }
    // A table whose last blocks were lost: some rows read, then the file breaks off.
    std::vector<std::vector<ValorPx>> trabalhos;
    for (long i = 1; i <= 300; ++i) trabalhos.push_back({1L, i, std::string("Serv"), 1L, 1L, {}, {}});
    escreveTabelaParadox(t.origem / "OperMeca.DB", kOperMeca, trabalhos);
    // Dropping the last 4096 bytes leaves a valid header with rows that break off, so reading
    // fails at some row, not at the start.
    fs::resize_file(t.origem / "OperMeca.DB", fs::file_size(t.origem / "OperMeca.DB") - 4096);
    // A table name the catalogue does not know, reported with its own error and skipped.
    escreveTabelaParadox(t.origem / "TabVelha.DB", {{"Codigo", pxfLong, 4}}, {{1L}});
    // A key repeated in a table without an index of its own in Paradox.
    escreveTabelaParadox(t.origem / "OrcaOfic.DB", kOrcaOfic, {documento(1, "um"), documento(1, "outro um"), documento(2)});

    const auto r = t.importa();

    EXPECT_FALSE(tabelaDo(r, "SERVICO.DB").concluida);
    EXPECT_NE(tabelaDo(r, "SERVICO.DB").erro.find("arquivo ilegível"), std::string::npos);
    EXPECT_FALSE(tabelaDo(r, "OperMeca.DB").concluida);
    EXPECT_NE(tabelaDo(r, "OperMeca.DB").erro.find("arquivo ilegível na linha"), std::string::npos)
        << tabelaDo(r, "OperMeca.DB").erro;
    // The rows read before the break are not kept: a table that fails keeps none of its rows.
    EXPECT_EQ(t.linhas("SELECT COUNT(*) FROM OperMeca"), (Linhas{{"0"}}));
    EXPECT_EQ(tabelaDo(r, "TabVelha.DB").erro, "tabela que o catálogo não conhece");
    const auto& orcaOfic = tabelaDo(r, "OrcaOfic.DB");
    EXPECT_TRUE(orcaOfic.concluida);
    // Two distinct keys come in and the repeat of key 1 is refused; the first row with the key
    // wins, so Observacoes stays "um".
    EXPECT_EQ(std::vector<int64_t>({orcaOfic.novas, orcaOfic.recusadas}), std::vector<int64_t>({2, 1}));
    EXPECT_TRUE(relata(r, "OrcaOfic.DB: linha 2: recusada: repete a chave da linha 1"));
    EXPECT_EQ(t.linhas("SELECT Codigo, Observacoes FROM OrcaOfic ORDER BY Codigo"), (Linhas{{"1", "um"}, {"2", "-"}}));
    // Each table that failed or was skipped is marked in the report, and the others still
    // finished.
    for (const char* arquivo : {"SERVICO.DB", "OperMeca.DB", "TabVelha.DB"})
        EXPECT_TRUE(relata(r, std::string(arquivo) + ": NÃO IMPORTADA")) << arquivo;
}

}  // namespace
