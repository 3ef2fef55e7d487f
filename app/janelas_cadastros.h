#pragma once
// The registers the main menu opens: vehicles, models, brands, team, services and sectors.

class Aplicacao;

void registraJanelasCadastros(Aplicacao& aplicacao);
