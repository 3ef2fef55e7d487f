#pragma once
// Saving the header ("Gravar") and closing a service order ("Encerrar OS"), on the header the
// window holds in edit mode.

#include "engine/tabela.h"
#include "quotes/documento.h"
#include "session/sessao.h"

// "Gravar": refuses a header without client ("Cliente em branco!", the header stays in edit
// mode); otherwise posts it with GravaRegistro. True when stored.
bool GravaCabecalho(Sessao& sessao, motor::Tabela& cabecalho);

enum class ResultadoEncerramento {
    Encerrada,    // an open order closed today and stored
    JaEncerrada,  // an order closed before: stored with its closing as it was
    NaoEOrdem,    // a quote: nothing happens
    NaoGravada,   // the save was refused and told; the header stays in edit mode, still open
};

// "Encerrar OS", on any branch: an open order (no DataFimOS) gets Situacao "E" and DataFimOS the
// day of `agora`, then the header is saved as "Gravar" does. An order already closed keeps its
// DataFimOS and Situacao (a withdrawal invoice may already be dated by that day, and withdrawn
// parts stay withdrawn); its header is saved, so that what was typed (KmSaida, ServExec) is kept
// and the receivables can be generated again.
ResultadoEncerramento EncerraOrdemServico(Sessao& sessao, motor::Tabela& cabecalho, const Momento& agora);
