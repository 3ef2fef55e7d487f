#include "session/arquivo_ini.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "session/textos.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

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

bool mesmoNome(std::string_view a, std::string_view b) { return minusculas(apara(a)) == minusculas(apara(b)); }

// Like the Windows profile functions, one pair of matching quotes around a value is dropped.
std::string_view tiraAspas(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Nothing when the file cannot be opened or read.
std::optional<std::string> leBytes(const std::string& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    if (!arquivo) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
    if (arquivo.bad()) return std::nullopt;
    return bytes;
}

bool tiraBom(std::string& bytes) {
    if (!bytes.starts_with(kBom)) return false;
    bytes.erase(0, kBom.size());
    return true;
}

// Without their line ends, CR LF or LF.
std::vector<std::string_view> linhasDe(std::string_view texto) {
    std::vector<std::string_view> linhas;
    while (!texto.empty()) {
        const auto quebra = texto.find('\n');
        auto linha = texto.substr(0, quebra);
        if (linha.ends_with('\r')) linha.remove_suffix(1);
        linhas.push_back(linha);
        texto = quebra == std::string_view::npos ? std::string_view{} : texto.substr(quebra + 1);
    }
    return linhas;
}

// The name of the section the line opens, if it opens one.
std::optional<std::string_view> secaoDaLinha(std::string_view linha) {
    linha = apara(linha);
    if (linha.empty() || linha.front() != '[') return std::nullopt;
    const auto fecha = linha.find(']');
    return apara(linha.substr(1, fecha == std::string_view::npos ? linha.npos : fecha - 1));
}

struct ChaveValor {
    std::string_view chave, valor;
};

// Comments, section lines and lines without "=" set no key.
std::optional<ChaveValor> chaveDaLinha(std::string_view linha) {
    linha = apara(linha);
    if (linha.empty() || linha.front() == ';' || linha.front() == '[') return std::nullopt;
    const auto igual = linha.find('=');
    if (igual == std::string_view::npos) return std::nullopt;
    return ChaveValor{apara(linha.substr(0, igual)), apara(linha.substr(igual + 1))};
}

bool temQuebra(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool ehAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void validaParaGravar(const std::string& secao, const std::vector<std::pair<std::string, std::string>>& chaves) {
    // The file is written in UTF-8 (a Windows-1252 one is converted): other bytes would make it
    // neither, and every other line would then read as Windows-1252 garbled twice.
    auto utf8 = [](const std::string& s) {
        if (!EhUtf8Valido(s)) throw std::invalid_argument("Texto fora de UTF-8 para arquivo ini: " + s);
    };
    utf8(secao);
    for (const auto& [chave, valor] : chaves) {
        utf8(chave);
        utf8(valor);
    }
    if (temQuebra(secao) || apara(secao).empty() || secao.find(']') != std::string::npos)
        throw std::invalid_argument("Seção inválida para arquivo ini: " + secao);
    for (const auto& [chave, valor] : chaves) {
        const auto nome = apara(chave);
        if (temQuebra(chave) || nome.empty() || nome.front() == ';' || nome.front() == '[' ||
            chave.find('=') != std::string::npos)
            throw std::invalid_argument("Chave inválida para arquivo ini: " + chave);
        if (temQuebra(valor)) throw std::invalid_argument("Valor com quebra de linha para a chave " + chave);
    }
}

// LeIni trims blanks and drops one pair of quotes; a value that would lose either goes quoted.
std::string valorGravado(const std::string& valor) {
    if (apara(valor).size() != valor.size() || tiraAspas(valor).size() != valor.size()) return '"' + valor + '"';
    return valor;
}

void defineChave(std::vector<std::string>& linhas, const std::string& secao, const std::string& chave,
                 const std::string& valor) {
    std::string nova = chave + "=" + valorGravado(valor);
    std::optional<std::size_t> fimSecao;  // one past the section's last non-blank line
    bool naSecao = false;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        if (auto nome = secaoDaLinha(linhas[i])) {
            if (naSecao) break;
            naSecao = mesmoNome(*nome, secao);
            if (naSecao) fimSecao = i + 1;
            continue;
        }
        if (!naSecao) continue;
        if (auto lida = chaveDaLinha(linhas[i]); lida && mesmoNome(lida->chave, chave)) {
            linhas[i] = std::move(nova);
            return;
        }
        if (!apara(linhas[i]).empty()) fimSecao = i + 1;
    }
    if (fimSecao) {
        linhas.insert(linhas.begin() + static_cast<std::ptrdiff_t>(*fimSecao), std::move(nova));
        return;
    }
    if (!linhas.empty() && !apara(linhas.back()).empty()) linhas.emplace_back();
    linhas.push_back("[" + secao + "]");
    linhas.push_back(std::move(nova));
}

void gravaLinhas(const fs::path& arquivo, bool comBom, const std::vector<std::string>& linhas) {
    auto temporario = arquivo;
    temporario += ".novo";
    std::error_code ignorado;
    {
        std::ofstream f(temporario, std::ios::binary | std::ios::trunc);
        const bool criado = f.is_open();
        if (comBom) f << kBom;
        for (const auto& linha : linhas) f << linha << "\r\n";
        f.close();
        if (!f) {
            if (criado) fs::remove(temporario, ignorado);
            throw std::runtime_error("Não foi possível gravar " + temporario.string());
        }
    }
    std::error_code erro;
    fs::rename(temporario, arquivo, erro);
    if (erro) {
        fs::remove(temporario, ignorado);
        throw std::runtime_error("Não foi possível gravar " + arquivo.string() + ": " + erro.message());
    }
}

}  // namespace

std::string LeIni(const std::string& caminhoArquivo, const std::string& secao, const std::string& chave) {
    auto conteudo = leBytes(caminhoArquivo);
    if (!conteudo) return {};
    tiraBom(*conteudo);
    if (!EhUtf8Valido(*conteudo)) conteudo = Windows1252ParaUtf8(*conteudo);

    bool naSecao = false;
    for (const auto linha : linhasDe(*conteudo)) {
        if (auto nome = secaoDaLinha(linha)) {
            // Only the first section of a given name counts, as with the Windows profile functions.
            if (naSecao) return {};
            naSecao = mesmoNome(*nome, secao);
            continue;
        }
        if (!naSecao) continue;
        if (auto lida = chaveDaLinha(linha); lida && mesmoNome(lida->chave, chave))
            return std::string(tiraAspas(lida->valor));
    }
    return {};
}

void GravaIni(const std::string& caminhoArquivo, const std::string& secao,
              const std::vector<std::pair<std::string, std::string>>& chaves) {
    validaParaGravar(secao, chaves);
    const fs::path arquivo(caminhoArquivo);
    std::error_code erro;
    const bool existe = fs::exists(arquivo, erro);
    auto bytes = leBytes(caminhoArquivo);
    // Writing over a file that could not be read would lose it.
    if (!bytes && existe) throw std::runtime_error("Não foi possível ler " + caminhoArquivo);
    std::string conteudo = bytes.value_or("");
    const bool comBom = tiraBom(conteudo);

    // A file in Windows-1252 keeps its bytes while what is added is ASCII; otherwise it turns
    // into UTF-8 as a whole, since a file mixing the two would not read back.
    bool novoEhAscii = ehAscii(secao);
    for (const auto& [chave, valor] : chaves) novoEhAscii = novoEhAscii && ehAscii(chave) && ehAscii(valor);
    if (!novoEhAscii && !EhUtf8Valido(conteudo)) conteudo = Windows1252ParaUtf8(conteudo);

    const auto lidas = linhasDe(conteudo);
    std::vector<std::string> linhas(lidas.begin(), lidas.end());
    for (const auto& [chave, valor] : chaves) defineChave(linhas, secao, chave, valor);
    gravaLinhas(arquivo, comBom, linhas);
}
