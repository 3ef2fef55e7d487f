#pragma once
// A desktop where nothing is shown and every question gets the first answer, for the benchmarks
// that print: only the writing of the print file is measured.

#include <optional>
#include <string>
#include <vector>

#include "printing/plataforma_impressao.h"
#include "ui/interacao.h"

namespace bench {

class PlataformaMuda : public PlataformaImpressao {
public:
    int executa(const std::string&, const std::vector<std::string>&) override { return 0; }
    bool visualizaImpressao(const std::string&, int) override { return true; }
    std::vector<std::string> impressorasInstaladas() override { return {}; }
    void configuraImpressoraGrafica() override {}
    void imprimePaginaGrafica(const PaginaGrafica&) override {}
    void mostraAviso(const std::string&) override {}
    void fechaAviso() override {}
    void processaEventos() override {}
};

class InteracaoMuda : public Interacao {
public:
    Resposta pergunta(const std::string&, TipoMensagem, Botoes, const std::string&) override { return Resposta::OK; }
    std::optional<std::string> entrada(const std::string&, const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }
    int executa(DialogoModal&) override { return 0; }
};

}  // namespace bench
