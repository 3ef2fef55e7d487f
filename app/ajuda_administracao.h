#pragma once
// The help of the administration command, kept as one text that is shown two ways: plain in
// the terminal ("ajuda") and as the manual page the package installs ("ajuda --formato man").

#include <string>
#include <vector>

struct EntradaAjuda {
    std::string termo;       // a subcommand or an option
    std::string argumentos;  // what follows it on the command line; may be empty
    std::string descricao;   // lines broken by "\n" plus indentation, as the terminal shows them
};

struct SecaoAjuda {
    std::string titulo;
    std::string observacao;  // shown in parentheses after the title; may be empty
    std::string texto;       // follows the title on its line; may be empty
    std::vector<EntradaAjuda> entradas;
    bool entradasCurtas = false;  // in the terminal each entry on one line, the descriptions aligned
};

struct TextoAjuda {
    std::string programa;
    std::string resumo;  // completes "<programa> ..." as a sentence; also the manual's one-line name
    std::string uso;     // what follows the program's name on the command line
    std::vector<SecaoAjuda> secoes;
};

std::string ajudaParaTerminal(const TextoAjuda& ajuda);

// The manual page in roff (man macros), UTF-8; versao names the package it comes with.
std::string ajudaParaManual(const TextoAjuda& ajuda, const std::string& versao);
