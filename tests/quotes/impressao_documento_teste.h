#pragma once
// The fixture of the printout tests: a branch with its address, clients with a CNPJ and a CPF, a
// registered vehicle, payment terms and a few documents; the print state of the printing tests
// (fixed clock, recording platform) and the print file read back as lines.

#include <functional>
#include <string>
#include <vector>

#include "printing/paginas_impressao.h"
#include "quotes/impressao_documento.h"
#include "tests/printing/impressao_teste.h"
#include "tests/quotes/documentos_teste.h"

namespace impressao_documento_teste {

using namespace documentos_teste;

// An item with a discount per unit.
inline void itemComDesconto(motor::Motor& m, const std::string& tipo, int numOrca, const std::string& tipoItem,
                            int numero, int codReduz, double quantidade, double bruto, double liquido,
                            const std::string& descricao, int vendedor = 0) {
    insere(m, documento::kItens, {{"Filial", 1}, {"Tipo", tipo}, {"NumOrca", numOrca}, {"TipoItem", tipoItem},
                                  {"Item", numero}, {"Cod_Reduz", codReduz}, {"Quantidade", quantidade},
                                  {"PrecoUniBru", bruto}, {"PrecoUniLiq", liquido}, {"Descr_Prod", descricao},
                                  {"Cod_Vend", vendedor}});
}

// Orc 1: parts and services with discounts, a vehicle, payment terms and the three remarks.
// Osv 5: the same client and vehicle, parts and services without discount, three work records.
// Orc 2: parts only, no discount, no plate, a client with a CPF.
// Orc 3 and Osv 7: long documents that take more than one page.
inline void dadosDaImpressao(motor::Motor& m) {
    altera(m, "Filial.DB", {1}, {{"NOME", "AUTO CENTER MODELO LTDA"}, {"FIL_ENDERE", "RUA DAS OFICINAS"},
                                 {"FIL_NUMERO", 120}, {"FIL_COMPLE", "GALPAO 2"}, {"FIL_BAIRRO", "CENTRO"},
                                 {"FIL_CEP", "13010000"}, {"FIL_CIDADE", "CAMPINAS"}, {"FIL_ESTADO", "SP"},
                                 {"FIL_FONE", "1932321000"}});
    insere(m, "Clifor.DB", {{"Filial", 1}, {"Cod_Clifor", 500}, {"Sistema", "0"}, {"NOME", "MARTA REIS"},
                            {"ENDERECO", "AV BRASIL"}, {"NUMERO", 45}, {"COMPLEMENTO", "AP 3"}, {"CIDADE", "VALINHOS"},
                            {"ESTADO", "SP"}, {"TELEFONE1", "3333-1000"}, {"CGC", "12345678000199"},
                            {"COD_CEPEND", "13270000"}});
    insere(m, "Clifor.DB", {{"Filial", 1}, {"Cod_Clifor", 501}, {"Sistema", "0"}, {"NOME", "BRUNO ALVES"},
                            {"ENDERECO", "RUA SETE"}, {"NUMERO", 7}, {"CIDADE", "CAMPINAS"}, {"ESTADO", "SP"},
                            {"TELEFONE1", "3333-2000"}, {"CGC", "12345678909"}, {"COD_CEPEND", "13015100"}});
    insere(m, "ModeVeic.db", {{"Codigo", 1}, {"Descricao", "GOL 1.0"}});
    insere(m, "Veiculos.db", {{"Filial", 1}, {"Placa", "AAA1111"}, {"Cod_Propr", 500}, {"Cod_Modelo", 1},
                              {"Cor", "PRATA"}, {"Chassi", "9BWZZZ377VT004251"}, {"Ano_Modelo", 2020},
                              {"NumContrato", "CT-98765"}, {"AnoMesVenc", "202612"}});
    insere(m, "Vencto.DB", {{"Filial", 1}, {"Vct_Codigo", 91}, {"Descricao", "30/60 DIAS"}});

    cabecalho(m, "Orc", 1, {{"Placa", "AAA1111"}, {"DataEntrada", "2024-05-10"}, {"KmEntrada", 45200},
                            {"Vct_Codigo", 91}, {"DataPrevSai", "2024-05-12"}, {"HoraPrevSai", "17:30"},
                            {"Observacoes", "Cliente aguarda pecas originais; trocar tambem as palhetas do limpador "
                                            "se houver tempo antes da entrega combinada com o cliente.\nLigar antes."},
                            {"ServSolic", "Barulho na suspensao dianteira"},
                            {"ServExec", "Troca das bieletas e alinhamento"}});
    itemComDesconto(m, "Orc", 1, "Peca", 1, 1001, 2, 150.0, 135.0, "AMORTECEDOR DIANTEIRO COFAP TURBOGAS", 2);
    itemComDesconto(m, "Orc", 1, "Peca", 2, 1002, 4, 12.5, 12.5, "BIELETA");
    itemComDesconto(m, "Orc", 1, "Serv", 1, 31, 1.5, 90.0, 81.0, "MAO DE OBRA SUSPENSAO");

    cabecalho(m, "Osv", 5, {{"Placa", "AAA1111"}, {"DataEntrada", "2024-05-11"}, {"KmEntrada", 45210}});
    itemComDesconto(m, "Osv", 5, "Peca", 1, 1003, 1, 1234.5, 1234.5, "KIT EMBREAGEM", 2);
    itemComDesconto(m, "Osv", 5, "Serv", 1, 32, 2, 80.0, 80.0, "TROCA DE EMBREAGEM");
    itemComDesconto(m, "Osv", 5, "Serv", 2, 33, 1, 60.0, 60.0, "REGULAGEM");
    trabalho(m, 5, 1, 1, 3, "2024-05-11 08:00:00", "2024-05-11 10:00:00");
    trabalho(m, 5, 1, 2, 4, "2024-05-11 10:00:00", "2024-05-11 11:00:00");
    trabalho(m, 5, 2, 1, 3, "2024-05-11 11:00:00", "2024-05-11 12:00:00");

    cabecalho(m, "Orc", 2, {{"Cod_Clifor", 501}, {"DataEntrada", "2024-05-12"}, {"KmEntrada", 98000}});
    itemComDesconto(m, "Orc", 2, "Peca", 1, 1004, 3, 25.9, 25.9, "FILTRO DE OLEO");
    itemComDesconto(m, "Orc", 2, "Peca", 2, 1005, 4, 32.0, 32.0, "OLEO 5W30 SINTETICO 1L");

    for (const auto& [tipo, codigo] : {std::pair<const char*, int>{"Orc", 3}, {"Osv", 7}}) {
        cabecalho(m, tipo, codigo, {{"Placa", "AAA1111"}, {"DataEntrada", "2024-05-13"}, {"KmEntrada", 45300},
                                    {"DataPrevSai", "2024-05-15"}, {"HoraPrevSai", "18:00"}});
        for (int n = 1; n <= 60; ++n)
            itemComDesconto(m, tipo, codigo, "Peca", n, 2000 + n, n % 3 + 1, 10.0 + n, n % 4 ? 10.0 + n : 9.0 + n,
                            "PECA DE REPOSICAO NUMERO " + std::to_string(n), 2);
        for (int n = 1; n <= 5; ++n)
            itemComDesconto(m, tipo, codigo, "Serv", n, 40 + n, 1, 50.0 * n, 50.0 * n, "SERVICO " + std::to_string(n));
    }
}

class ImpressaoDocumento : public ImpressaoTeste {
protected:
    motor::Motor& m = inst.motor;

    ImpressaoDocumento() { dadosDaImpressao(m); }

    DocumentoImpresso le(const char* tipo, int codigo) {
        return LeDocumentoImpresso(inst.sessao, ChaveDocumento{1, tipo, codigo});
    }

    // The bytes of the print file of the document, as "Imprimir" leaves them (normal pitch,
    // text mode, 66 lines a page).
    std::string imprime(const DocumentoImpresso& documento, const OpcoesImpressaoDocumento& opcoes) {
        impressao.CodigoCompressao = kPassoNormal;
        impressao.TipoImpressao = "T";
        impressao.LinhasPorPagina = 66;
        const size_t antes = plataforma.abertos.size();
        ImprimeDocumento(impressao, documento, opcoes);
        EXPECT_EQ(plataforma.abertos.size(), antes + 1);
        return plataforma.abertos.size() > antes ? leArquivo(plataforma.abertos.back()) : std::string();
    }
    std::string imprime(const char* tipo, int codigo, int modeloFatNf) {
        OpcoesImpressaoDocumento opcoes;
        opcoes.modeloFatNf = modeloFatNf;
        const DocumentoImpresso d = le(tipo, codigo);
        opcoes.linhasOficina160 = {"MECANICA DO ZE", "RUA DA OFICINA, 9", "FONE 3232-0000"};
        return imprime(d, opcoes);
    }
};

// The print's pages as the screen shows them: each line's characters without printer codes.
inline std::vector<std::vector<std::string>> paginasDe(const std::string& bytes) {
    std::vector<std::vector<std::string>> r;
    for (const auto& pagina : PaginasDaImpressao(bytes, 66)) {
        r.emplace_back();
        for (const auto& linha : pagina) r.back().push_back(TextoDaLinha(linha));
    }
    return r;
}

// Every line of every page, in order.
inline std::vector<std::string> linhasDe(const std::string& bytes) {
    std::vector<std::string> r;
    for (const auto& p : paginasDe(bytes)) r.insert(r.end(), p.begin(), p.end());
    return r;
}

inline bool temLinha(const std::vector<std::string>& linhas, const std::string& texto) {
    for (const auto& l : linhas)
        if (l.find(texto) != std::string::npos) return true;
    return false;
}

}  // namespace impressao_documento_teste
