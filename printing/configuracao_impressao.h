#pragma once
// Where this desktop's print files go and where a printer name leads. Every print setting is
// read here, each time it is needed, so a change takes effect on the next print:
//
// - ConfigTarsel.ini of the installation folder, [DirImpTmp] Dir: the local print folder
//   (default: the program folder's ImpTmp/).
// - ConfigTarsel.ini of the program folder:
//   [DirImpTmpTS] Dir: the remote-desktop client's folder for print files, over the company
//   parameter "DirImpTmp";
//   [Impressao] PastaTsClient: where the remote-desktop client's drives are mounted on this
//   desktop (default: ~/thinclient_drives/, where xrdp puts them);
//   [Impressoras] <name>=<raw device or raw queue>: where a printer name of the print-type
//   dialog ("LPT1", a line of Printers.txt) leads.

#include <string>

#include "session/sessao.h"

std::string ArquivoConfigInstalacao(const Sessao& sessao);
std::string ArquivoConfigPrograma(const Sessao& sessao);

// The local print folder, ending in "/".
std::string PastaImpressaoLocal(const Sessao& sessao);
// The folder where the remote-desktop client's drives appear, ending in "/".
std::string PastaTsClient(const Sessao& sessao);
// The client folder of a drive or folder name as the client writes it ("D", "D\Imp"), ending in "/".
std::string PastaNoCliente(const Sessao& sessao, const std::string& dirCliente);

// The company parameter "DirImpTmp" of the current branch, "C" when empty.
std::string DirImpressaoRemotaParametro(Sessao& sessao);
// The client folder shown by the print-type dialog: the parameter, replaced by [DirImpTmpTS] Dir
// of the program folder when that is set; "C" when both are empty.
std::string DirImpressaoRemotaConfigurada(Sessao& sessao);

// Where a printer name leads: the value given to it under [Impressoras], or the name itself.
// The answer is a raw device when it starts with "/", a print queue otherwise; empty for the
// name "LPT1" without a setting, which means the desktop's default queue.
std::string SaidaDaImpressora(const Sessao& sessao, const std::string& nome);

// The entry of the folder with that name, matched without regard to case as the system the
// files come from does; pasta + nome when there is none.
std::string ArquivoSemCaixa(const std::string& pasta, const std::string& nome);
