#pragma once
// A print state kept for the run, made on first use, so that the choices of the print-type
// dialog stay from one print to the next while the windows that print come and go.

#include <memory>

#include "printing/impressao_texto.h"
#include "printing/qt_plataforma_impressao.h"

struct ImpressaoDaExecucao {
    std::unique_ptr<PlataformaImpressaoQt> plataforma;
    std::unique_ptr<ImpressaoTexto> impressao;

    ImpressaoTexto& para(Sessao& sessao) {
        if (!impressao) {
            plataforma = std::make_unique<PlataformaImpressaoQt>();
            impressao = std::make_unique<ImpressaoTexto>(sessao, *plataforma);
        }
        return *impressao;
    }
};
