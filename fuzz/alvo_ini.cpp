// Ini files edited by hand: whatever the file holds, LeIni answers in UTF-8; a value GravaIni
// accepts reads back as given, and every other key keeps what it read before.
//
// Input: three lines (section, key, value) and then the file's bytes.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/definicao_tabela.h"
#include "fuzz/alvo.h"
#include "session/arquivo_ini.h"
#include "session/textos.h"

namespace {

std::string linha(std::string_view& resto) {
    const size_t fim = resto.find('\n');
    std::string r(resto.substr(0, fim));
    resto.remove_prefix(fim == std::string_view::npos ? resto.size() : fim + 1);
    return r;
}

bool ascii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string_view entrada = fuzz::texto(dados, tamanho);
    std::string_view resto = entrada;
    const std::string secao = linha(resto), chave = linha(resto), valor = linha(resto);
    const std::string conteudo(resto);

    static const std::string arquivo =
        (std::filesystem::temp_directory_path() / ("fuzz_ini_" + std::to_string(getpid()) + ".ini")).string();
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << conteudo;

    const std::string lido = LeIni(arquivo, secao, chave);
    fuzz::exige(EhUtf8Valido(lido), "LeIni respondeu fora de UTF-8", entrada);
    const std::string outraAntes = LeIni(arquivo, "A", "B");

    try {
        GravaIni(arquivo, secao, {{chave, valor}});
    } catch (const std::invalid_argument&) {
        return 0;
    }
    // A file that is not UTF-8 is read as Windows-1252, so only what is UTF-8 as given (or
    // ASCII, the same in both) can be expected back byte for byte.
    const std::string dado = secao + chave + valor;
    if (ascii(dado) || (EhUtf8Valido(dado) && EhUtf8Valido(conteudo)))
        fuzz::exige(LeIni(arquivo, secao, chave) == valor, "valor gravado não se lê de volta", entrada);
    if (!motor::mesmoNome(secao, "A") || !motor::mesmoNome(chave, "B"))
        fuzz::exige(LeIni(arquivo, "A", "B") == outraAntes, "gravar uma chave mudou outra", entrada);
    return 0;
}
