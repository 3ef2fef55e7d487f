#pragma once
// The reports of the main menu's "Relatórios".

class Aplicacao;

void registraJanelasRelatorios(Aplicacao& aplicacao);
