#pragma once
// The stock windows that the main menu opens.

class Aplicacao;

void registraJanelasEstoque(Aplicacao& aplicacao);
