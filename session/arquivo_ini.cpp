#include "session/arquivo_ini.h"

#include <fstream>
#include <iterator>
#include <string_view>

#include "session/textos.h"

namespace {

std::string_view apara(std::string_view s) {
    const auto inicio = s.find_first_not_of(" \t\r");
    if (inicio == std::string_view::npos) return {};
    const auto fim = s.find_last_not_of(" \t\r");
    return s.substr(inicio, fim - inicio + 1);
}

// Case folding for names: ASCII letters and the accented capitals of Latin-1 (À to Þ, but not ×),
// which are the ones Portuguese names use.
std::string minusculas(std::string_view s) {
    std::string saida(s);
    for (std::size_t i = 0; i < saida.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(saida[i]);
        if (c >= 'A' && c <= 'Z') {
            saida[i] = static_cast<char>(c + ('a' - 'A'));
        } else if (c == 0xC3 && i + 1 < saida.size()) {
            unsigned char d = static_cast<unsigned char>(saida[i + 1]);
            if (d >= 0x80 && d <= 0x9E && d != 0x97) saida[i + 1] = static_cast<char>(d + 0x20);
            ++i;
        }
    }
    return saida;
}

// Like the Windows profile functions, one pair of matching quotes around a value is dropped.
std::string_view tiraAspas(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::string leConteudo(const std::string& caminho, bool& existe) {
    std::ifstream arquivo(caminho, std::ios::binary);
    existe = static_cast<bool>(arquivo);
    if (!existe) return {};
    std::string bytes((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    if (!EhUtf8Valido(bytes)) bytes = Windows1252ParaUtf8(bytes);
    return bytes;
}

}  // namespace

std::string LeIni(const std::string& caminhoArquivo, const std::string& secao, const std::string& chave) {
    bool existe = false;
    const std::string conteudo = leConteudo(caminhoArquivo, existe);
    if (!existe) return {};

    const std::string secaoProcurada = minusculas(apara(secao));
    const std::string chaveProcurada = minusculas(apara(chave));
    bool naSecao = false;

    std::string_view resto(conteudo);
    while (!resto.empty()) {
        const auto quebra = resto.find('\n');
        const std::string_view linha = apara(resto.substr(0, quebra));
        resto = quebra == std::string_view::npos ? std::string_view{} : resto.substr(quebra + 1);

        if (linha.empty() || linha.front() == ';') continue;
        if (linha.front() == '[') {
            // Only the first section of a given name counts, as with the Windows profile functions.
            if (naSecao) return {};
            const auto fecha = linha.find(']');
            const std::string_view nome = apara(linha.substr(1, fecha == std::string_view::npos ? linha.npos : fecha - 1));
            naSecao = minusculas(nome) == secaoProcurada;
            continue;
        }
        if (!naSecao) continue;
        const auto igual = linha.find('=');
        if (igual == std::string_view::npos) continue;
        if (minusculas(apara(linha.substr(0, igual))) == chaveProcurada)
            return std::string(tiraAspas(apara(linha.substr(igual + 1))));
    }
    return {};
}
