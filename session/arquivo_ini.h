#pragma once

#include <string>

// Reads one value of a Windows-style ini file; empty when the file, the section or the key is
// missing. Sections and keys match without regard to case; the value comes back in UTF-8 even
// when the file was written in Windows-1252.
std::string LeIni(const std::string& caminhoArquivo, const std::string& secao, const std::string& chave);
