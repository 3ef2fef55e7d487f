#pragma once
// The product register the main menu opens.

class Aplicacao;

void registraJanelasProdutos(Aplicacao& aplicacao);
