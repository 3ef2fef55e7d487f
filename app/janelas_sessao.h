#pragma once
// The session's own windows that the main menu opens.

class Aplicacao;

void registraJanelasSessao(Aplicacao& aplicacao);
