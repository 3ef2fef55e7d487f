#include <gtest/gtest.h>

#include "app/escolha_empresa.h"
#include "app/opcoes_programa.h"

TEST(EscolhaEmpresa, SoARaizDoCaminhoDoAliasSobrevive) {
    struct Caso {
        const char* caminhoAlias;
        const char* raizConfigurada;
        const char* diretorio;
        const char* dirDados;
    };
    const Caso casos[] = {
        {"D:\\Dados\\", "", "Empresas\\Loja1\\", "D:\\Empresas\\Loja1\\"},
        {"c:/tarsel/dados/", "", "oficina", "c:/oficina/"},
        {"/srv/dados/atual/", "", "empresas/loja1/", "/empresas/loja1/"},
        {"/srv/dados/atual/", "/srv/", "empresas/loja1/", "/srv/empresas/loja1/"},
        {"/qualquer/", "/srv/raiz", "\\empresas\\loja2", "/srv/raiz/empresas/loja2/"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminhoAlias + std::string(" + ") + c.diretorio);
        EXPECT_EQ(DirDadosDaEmpresa(RaizDosDados(c.caminhoAlias, c.raizConfigurada), c.diretorio), c.dirDados);
    }
}

TEST(EscolhaEmpresa, GrupoDigitadoForaDeZeroANoveViraMenosUm) {
    const std::pair<const char*, const char*> casos[] = {
        {"5", "5"}, {"10", "10"}, {"", "-1"}, {" 1", "-1"}, {"a", "-1"}, {"9", "9"}, {"99", "-1"}, {"-3", "-1"},
    };
    for (const auto& [digitado, grupo] : casos) EXPECT_EQ(GrupoDigitado(digitado), grupo) << digitado;
    EXPECT_EQ(InteiroDoTexto("10"), 10);
    EXPECT_EQ(InteiroDoTexto("-1"), -1);
    EXPECT_FALSE(InteiroDoTexto("1 OR 1=1"));
    EXPECT_FALSE(InteiroDoTexto(""));
}

TEST(EscolhaEmpresa, MatrizPeloNomeDaPasta) {
    EXPECT_TRUE(EhEmpresaMatriz("/dados/Matriz/"));
    EXPECT_FALSE(EhEmpresaMatriz("/dados/loja2/"));
}

TEST(OpcoesPrograma, PastasDoProgramaSaemDaLinhaDeComando) {
    const auto o = leOpcoesPrograma({"Os_Exec", "--instalacao", "/tmp/inst", "3", "--programa", "/tmp/prog/", "1"});
    EXPECT_EQ(o.pastaInstalacao, "/tmp/inst/");
    EXPECT_EQ(o.pastaPrograma, "/tmp/prog/");
    EXPECT_EQ(o.argumentos, (std::vector<std::string>{"Os_Exec", "3", "1"}));
}
