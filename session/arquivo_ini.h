#pragma once

#include <string>
#include <utility>
#include <vector>

// Reads one value of a Windows-style ini file; empty when the file, the section or the key is
// missing. Sections and keys match without regard to case; the value comes back in UTF-8 even
// when the file was written in Windows-1252.
std::string LeIni(const std::string& caminhoArquivo, const std::string& secao, const std::string& chave);

// Sets each key, in order, in the first section of that name, matched as LeIni matches it: a key
// found is replaced where it stands, a missing one goes after the section's last line and a
// missing section is appended. Every other line keeps its bytes; lines end in CR LF. A file that
// does not exist is created. The file is written beside and renamed over, so that no reader ever
// sees half of it. A value that LeIni would trim or unquote is written in quotes, so that it
// reads back as given.
// std::invalid_argument for a section, key or value with CR or LF, a blank section or key, a
// section with "]" or a key with "=" or opening with ";" or "[", or a text that is not UTF-8
// (the file is written in UTF-8); std::runtime_error when the
// file cannot be written.
void GravaIni(const std::string& caminhoArquivo, const std::string& secao,
              const std::vector<std::pair<std::string, std::string>>& chaves);
