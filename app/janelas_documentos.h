#pragma once
// The quote and service-order editor that the main menu opens.

class Aplicacao;

void registraJanelasDocumentos(Aplicacao& aplicacao);
