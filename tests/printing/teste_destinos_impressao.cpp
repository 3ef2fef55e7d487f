// Where a print goes: print-file names and the clean-up of earlier days, the local folder, the
// remote-desktop client's folders, raw devices and print queues, graphic printing.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "printing/arquivos_impressao.h"
#include "tests/printing/impressao_teste.h"

namespace fs = std::filesystem;

namespace {

// Parent folders are created first, so files can be placed in folders that don't exist yet.
void criaArquivo(const fs::path& caminho, const std::string& conteudo = "x") {
    fs::create_directories(caminho.parent_path());
    std::ofstream(caminho, std::ios::binary) << conteudo;
}

// Names are TMP followed by the digits of the day number and of the fraction of the day: 12:00
// adds 5 (0.5), 14:30 adds 6041666667 (14.5/24), and midnight adds nothing.
TEST(NomeArquivoImpressao, DiaEFracaoDoDiaSemOPontoDecimal) {
    const struct {
        DataHora momento;
        const char* esperado;
    } casos[] = {
        {{2024, 3, 15, 14, 30, 0, 0}, "TMP453666041666667.IMP"},
        {{2024, 3, 15, 0, 0, 0, 0}, "TMP45366.IMP"},
        {{2024, 3, 15, 12, 0, 0, 0}, "TMP453665.IMP"},
        {{2024, 3, 16, 8, 15, 30, 250}, "TMP453673441001157.IMP"},
        {{1999, 12, 31, 6, 0, 0, 0}, "TMP3652525.IMP"},
    };
    for (const auto& c : casos) EXPECT_EQ(NomeArquivoImpressao(c.momento), c.esperado);
}

class DestinoImpressao : public ImpressaoTeste {
protected:
    // A one-line report: "linha 1" under the header of "TESTE".
    void imprimeUmaLinha() {
        // Page width 40 and 8 lines per page.
        comecaRelatorio(40, 8);
        impressao.CabecalhoPagina("TESTE", "");
        impressao.EscreveTexto(5, 1, "linha 1");
        terminaRelatorio();
    }
};

TEST_F(DestinoImpressao, VisualizarGravaNaPastaLocalEMostraNaTela) {
    impressao.DestinoImpressao = "V";
    imprimeUmaLinha();
    // The name follows from the fixture's clock at 14:30 on the first case's day.
    const std::string esperado = pastaLocal() + "TMP453666041666667.IMP";
    EXPECT_EQ(impressao.ArquivoImpressao, esperado);
    EXPECT_EQ(plataforma.abertos, std::vector<std::string>{esperado});
    // The viewer is asked for pages of 8 lines, the report's page length.
    EXPECT_EQ(plataforma.linhasVisualizadas, std::vector<int>{8}) << "as páginas têm as linhas da impressão";
    EXPECT_NE(leArquivo(esperado).find("linha 1"), std::string::npos);
    EXPECT_TRUE(plataforma.chamadas.empty());
    EXPECT_TRUE(plataforma.avisos.empty());
}

TEST_F(DestinoImpressao, VisualizarQueNaoPodeMostrarDizOndeEstaOArquivo) {
    // The platform reports that it can't show the print, which triggers the notice with the file's
    // path.
    plataforma.mostraNaTela = false;
    impressao.DestinoImpressao = "V";
    const std::string esperado = pastaLocal() + "TMP453666041666667.IMP";
    inst.interacao.esperaMensagem(
        "Não foi possível mostrar a impressão na tela.\r\nO arquivo da impressão está em:\r\n" + esperado,
        TipoMensagem::Aviso);
    imprimeUmaLinha();
    EXPECT_EQ(plataforma.abertos, std::vector<std::string>{esperado});
    EXPECT_NE(leArquivo(esperado).find("linha 1"), std::string::npos) << "o arquivo fica para o usuário";
}

TEST_F(DestinoImpressao, PastaLocalConfiguradaNaInstalacao) {
    const std::string pasta = (inst.pasta.caminho() / "impressoes").string();
    // The installation's DirImpTmp entry replaces the local folder; the file name is joined to it
    // with "/".
    GravaIni(ArquivoConfigInstalacao(inst.sessao), "DirImpTmp", {{"Dir", pasta}});
    impressao.DestinoImpressao = "V";
    imprimeUmaLinha();
    EXPECT_EQ(impressao.ArquivoImpressao, pasta + "/TMP453666041666667.IMP");
    EXPECT_TRUE(fs::exists(impressao.ArquivoImpressao));
}

TEST_F(DestinoImpressao, PrimeiraImpressaoDoDiaApagaAsDeDiasAnteriores) {
    const fs::path pasta = pastaLocal();
    // Kept: today's TMP45366 file, a non-IMP extension, a non-TMP prefix. Removed: TMP IMP files
    // of other days, in any letter case.
    const char* ficam[] = {"TMP45366111.IMP", "TMP45365.txt", "Outro.IMP", "TMQ45365.IMP"};
    const char* saem[] = {"TMP45365123.IMP", "tmp45300999.imp", "Tmp4536.IMP"};
    for (const char* n : ficam) criaArquivo(pasta / n);
    for (const char* n : saem) criaArquivo(pasta / n);
    impressao.DestinoImpressao = "V";
    imprimeUmaLinha();
    for (const char* n : ficam) EXPECT_TRUE(fs::exists(pasta / n)) << n;
    for (const char* n : saem) EXPECT_FALSE(fs::exists(pasta / n)) << n;

    // A second print the same day keeps the first one's file.
    const std::string primeiro = impressao.ArquivoImpressao;
    // A later time on the same day gives a new name and deletes nothing.
    impressao.relogio = [] { return DataHora{2024, 3, 15, 16, 0, 0, 0}; };
    imprimeUmaLinha();
    EXPECT_NE(impressao.ArquivoImpressao, primeiro);
    EXPECT_TRUE(fs::exists(primeiro));
    // The first of the next day removes both.
    impressao.relogio = [] { return DataHora{2024, 3, 16, 9, 0, 0, 0}; };
    // Read before printing, while ArquivoImpressao still holds the second print's name.
    const std::string segundo = impressao.ArquivoImpressao;
    imprimeUmaLinha();
    EXPECT_FALSE(fs::exists(primeiro));
    EXPECT_FALSE(fs::exists(segundo));
    EXPECT_TRUE(fs::exists(impressao.ArquivoImpressao));
}

TEST_F(DestinoImpressao, TerminalRemotoUsaODriveDoImpTmpDoCliente) {
    inst.sessao.TerminalRemoto = true;
    // ImpTmp.txt in the client's C folder names the drive on its first line; the lines after it
    // are ignored.
    criaArquivo(fs::path(pastaTsClient()) / "C" / "ImpTmp.txt", "D:\r\nignorada\r\n");
    fs::create_directories(fs::path(pastaTsClient()) / "D");
    impressao.DestinoImpressao = "T";
    inst.interacao.esperaMensagem(
        "O relatorio já pode ser impresso...\r\n \r\no arquivo foi gerado na pasta\r\n \r\nC:\\\r\n \r\n"
        "Minimize o Remote Desktop, e dê um duplo clique no\r\n \r\nícone ImpTmp do seu desktop.",
        TipoMensagem::Informacao);
    imprimeUmaLinha();

    const std::string esperado = pastaTsClient() + "D/TMP453666041666667.IMP";
    EXPECT_EQ(impressao.DirImpressaoCliente, "D");
    EXPECT_EQ(impressao.ArquivoImpressao, esperado);
    confereGolden("uma_linha.txt", leArquivo(esperado));
    EXPECT_TRUE(plataforma.abertos.empty()) << "o arquivo fica no cliente; não se abre";
    // The small window: the file's path, then the page and line after each line written.
    ASSERT_EQ(plataforma.avisos.size(), 1u + 8);
    EXPECT_EQ(plataforma.avisos[0], esperado);
    EXPECT_EQ(plataforma.avisos[1], "Pagina: 1   Linha: 1");
    EXPECT_EQ(plataforma.avisos[8], "Pagina: 1   Linha: 8");
    EXPECT_EQ(plataforma.avisosFechados, 1);
}

TEST_F(DestinoImpressao, TerminalRemotoSemImpTmpUsaOParametroDaEmpresa) {
    inst.sessao.TerminalRemoto = true;
    std::filesystem::create_directories(pastaTsClient() + "C");  // the client's own drive
    const struct {
        const char* parametro;
        const char* pasta;
    } casos[] = {
        {"", "C/"},                           // empty: the client's C drive
        {"E\\Relatorios", "E/Relatorios/"},  // created when missing
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.parametro);
        defineParametroTexto("DirImpTmp", c.parametro);
        impressao.DestinoImpressao = "V";
        plataforma.abertos.clear();
        imprimeUmaLinha();
        EXPECT_EQ(impressao.ArquivoImpressao, pastaTsClient() + c.pasta + "TMP453666041666667.IMP");
        EXPECT_EQ(plataforma.abertos, std::vector<std::string>{impressao.ArquivoImpressao});
    }
    // The remote folder keeps the last parameter used.
    EXPECT_EQ(impressao.DirImpressaoRemota, "E\\Relatorios");
}

TEST_F(DestinoImpressao, ImpressoraLpt1SemConfiguracaoVaiParaAFilaPadrao) {
    impressao.DestinoImpressao = "I";
    impressao.ArquivoImpressao = "LPT1";
    imprimeUmaLinha();
    ASSERT_EQ(plataforma.chamadas.size(), 1u);
    const auto& lp = plataforma.chamadas[0];
    // With no configured printer for LPT1, the file goes to the default queue via lp -o raw, with
    // the file's path as the third argument.
    EXPECT_EQ(lp.programa, "lp");
    ASSERT_EQ(lp.argumentos.size(), 3u);
    EXPECT_EQ(lp.argumentos[0], "-o");
    EXPECT_EQ(lp.argumentos[1], "raw");
    confereGolden("uma_linha.txt", lp.conteudo);
    // The file handed to the queue is deleted after lp returns.
    EXPECT_FALSE(fs::exists(lp.argumentos[2])) << "o arquivo entregue à fila é apagado";
    EXPECT_TRUE(plataforma.abertos.empty());
}

TEST_F(DestinoImpressao, NomeDeImpressoraLevaAFilaOuAoDispositivoConfigurado) {
    const std::string dispositivo = (inst.pasta.caminho() / "lp0").string();
    // LPT1 maps to a queue name, LPT2 to a device path; any other name is used as a queue itself,
    // and an empty target means LPT1.
    GravaIni(ArquivoConfigPrograma(inst.sessao), "Impressoras", {{"LPT1", "matricial"}, {"LPT2", dispositivo}});
    const struct {
        const char* alvo;
        std::vector<std::string> argumentos;  // of lp; empty: no queue
    } casos[] = {
        {"LPT1", {"-o", "raw", "-d", "matricial"}},
        {"", {"-o", "raw", "-d", "matricial"}},  // no target is LPT1
        {"epson_fx", {"-o", "raw", "-d", "epson_fx"}},
        {"LPT2", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.alvo);
        plataforma.chamadas.clear();
        impressao.DestinoImpressao = "I";
        impressao.ArquivoImpressao = c.alvo;
        imprimeUmaLinha();
        if (c.argumentos.empty()) {
            // A device path is written to directly, with no lp call.
            EXPECT_TRUE(plataforma.chamadas.empty());
            confereGolden("uma_linha.txt", leArquivo(dispositivo));
            continue;
        }
        ASSERT_EQ(plataforma.chamadas.size(), 1u);
        auto argumentos = plataforma.chamadas[0].argumentos;
        // The last argument is the temporary file's path, which changes each run, so it is dropped
        // before comparing.
        argumentos.pop_back();
        EXPECT_EQ(argumentos, c.argumentos);
        confereGolden("uma_linha.txt", plataforma.chamadas[0].conteudo);
    }
}

TEST_F(DestinoImpressao, FilaQueRecusaAvisaEGuardaOArquivo) {
    // A nonzero exit from lp is taken as refused: an error message, and the file stays for the
    // user.
    plataforma.codigoSaida = 1;
    impressao.DestinoImpressao = "I";
    impressao.ArquivoImpressao = "matricial";
    inst.interacao.esperaMensagem("Não foi possível enviar a impressão para a fila matricial.", TipoMensagem::Erro);
    imprimeUmaLinha();
    ASSERT_EQ(plataforma.chamadas.size(), 1u);
    EXPECT_TRUE(fs::exists(plataforma.chamadas[0].argumentos.back()));
}

TEST_F(DestinoImpressao, BrowserEExcelGravamUmArquivoComONomeDaEntrada) {
    for (const char* entrada : {"BROWSER", "EXCEL"}) {
        impressao.DestinoImpressao = entrada;
        impressao.ArquivoImpressao = entrada;
        imprimeUmaLinha();
        // The file is named after the entry itself and placed in the local folder; nothing is
        // opened or queued.
        EXPECT_NE(leArquivo(pastaLocal() + entrada).find("linha 1"), std::string::npos) << entrada;
    }
    EXPECT_TRUE(plataforma.abertos.empty());
    EXPECT_TRUE(plataforma.chamadas.empty());
}

TEST_F(DestinoImpressao, SaidaQueNaoAbreSoFalhaNaPrimeiraPagina) {
    // The device path lies beneath a regular file, so opening it fails with ENOTDIR.
    const std::string invalido = pastaLocal() + "arquivo/dispositivo";
    criaArquivo(pastaLocal() + "arquivo");
    GravaIni(ArquivoConfigPrograma(inst.sessao), "Impressoras", {{"LPT1", invalido}});
    impressao.DestinoImpressao = "I";
    impressao.ArquivoImpressao = "LPT1";
    comecaRelatorio(40, 8);
    impressao.CabecalhoPagina("TESTE", "");  // the first page has nothing to print yet
    try {
        // The second header prints the first page, which is where the output is first opened and
        // the error surfaces.
        impressao.CabecalhoPagina("TESTE", "");
        ADD_FAILURE() << "a página devia falhar";
    } catch (const ErroImpressao& e) {
        EXPECT_EQ(std::string(e.what()), "Erro de entrada/saída em " + invalido + ": " + std::strerror(ENOTDIR));
    }
}

TEST_F(DestinoImpressao, ModoGraficoDesenhaCadaPaginaSemArquivo) {
    // In graphic mode pages go to paginasGraficas as cells instead of to a print file; Orientacao
    // "P" gives paisagem, and normal pitch gives compactada false.
    impressao.TipoImpressao = "G";
    impressao.Orientacao = "P";
    impressao.CodigoCompressao = kPassoNormal;
    impressao.DestinoImpressao = "V";
    comecaRelatorio(30, 6);
    impressao.CabecalhoPagina("GRAFICO", "");
    impressao.EscreveTexto(5, 2, "\x1B" "E");
    impressao.EscreveTexto(5, 3, "Peça");
    terminaRelatorio();
    EXPECT_FALSE(fs::exists(pastaLocal())) << "o modo gráfico não abre arquivo";
    EXPECT_TRUE(plataforma.abertos.empty());
    ASSERT_EQ(plataforma.paginasGraficas.size(), 1u);
    const PaginaGrafica& p = plataforma.paginasGraficas[0];
    EXPECT_EQ(p.titulo, "ORDEM DE SERVICO");
    EXPECT_TRUE(p.paisagem);
    EXPECT_FALSE(p.compactada);
    ASSERT_EQ(p.linhas.size(), 6u);
    ASSERT_EQ(p.linhas[4].size(), 30u);
    EXPECT_EQ(p.linhas[4][1], "\x1B" "E");
    // "Peça" starts at column 3, index 2, so index 4 holds "ç" as one cell.
    EXPECT_EQ(p.linhas[4][4], "ç");
    EXPECT_EQ(p.linhas[3][29], "-");
}

}  // namespace
