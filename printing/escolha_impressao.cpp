/*
 * Builds the print dialog's choices. CarregaDispositivos takes the lines of Printers.txt from the
 * program folder, then the data folder, or else the platform's installed printers, and always
 * appends the four fixed devices, keeping dispositivos and alvos the same length and order. The
 * other functions turn a chosen device and mode into lines per page, a destination code and
 * whether text mode is forced.
 */
#include "printing/escolha_impressao.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "printing/configuracao_impressao.h"
#include "printing/impressao_texto.h"
#include "session/textos.h"

namespace {

// Appended after the other devices with the same text in both lists, so each one's target is its
// own name.
constexpr const char* kFixos[] = {"LPT1", "BROWSER", "EXCEL", "VISUALIZAR"};

// The lines of a device file; nullopt when there is no such file.
std::optional<std::vector<std::string>> linhasDoArquivo(const std::string& pasta) {
    const std::string arquivo = ArquivoSemCaixa(pasta, "Printers.txt");
    std::error_code erro;
    // A missing file, or a Printers.txt that is not a regular file, gives nullopt so the next
    // source is tried; an existing empty file gives an empty list and stops the fallback to
    // installed printers.
    if (!std::filesystem::is_regular_file(arquivo, erro)) return std::nullopt;
    std::ifstream f(arquivo, std::ios::binary);
    if (!f) return std::nullopt;
    std::stringstream conteudo;
    conteudo << f.rdbuf();
    std::string texto = conteudo.str();
    // Bytes that are not valid UTF-8 are read as Windows-1252.
    if (!EhUtf8Valido(texto)) texto = Windows1252ParaUtf8(texto);
    std::vector<std::string> linhas;
    std::istringstream leitura(texto);
    for (std::string linha; std::getline(leitura, linha);) {
        // Drops the CR of CR LF line ends.
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        linhas.push_back(linha);
    }
    return linhas;
}

}  // namespace

std::string AlvoDaImpressora(const std::string& entrada) {
    const auto on = entrada.find(" on ");
    // Example: "ABCPrn" gives "Prn"; entries of three characters or fewer give an empty target.
    if (on == std::string::npos) return entrada.size() > 3 ? entrada.substr(3) : std::string();
    // Example: "HP on LPT2:" gives "LPT2"; at most 50 characters are taken before ":" is removed.
    return RemoveCaractere(entrada.substr(on + 4, 50), ":");
}

ListaDispositivos CarregaDispositivos(const Sessao& sessao, PlataformaImpressao& plataforma) {
    ListaDispositivos lista;
    auto doArquivo = linhasDoArquivo(sessao.pastaPrograma);
    if (!doArquivo) doArquivo = linhasDoArquivo(sessao.DirDados);
    if (doArquivo) {
        // From a file, each line is both the shown text and its target.
        lista.dispositivos = *doArquivo;
        lista.alvos = *doArquivo;
    } else {
        for (const auto& entrada : plataforma.impressorasInstaladas()) {
            lista.dispositivos.push_back(entrada);
            lista.alvos.push_back(AlvoDaImpressora(entrada));
        }
    }
    for (const char* fixo : kFixos) {
        lista.dispositivos.emplace_back(fixo);
        lista.alvos.emplace_back(fixo);
    }
    return lista;
}

std::optional<std::string> RecusaLinhasPorPagina(int linhas) {
    // The minimum is 11 lines.
    if (linhas >= kLinhasMinimasPorPagina) return std::nullopt;
    return "Linhas por pagina deve ser no mínimo " + std::to_string(kLinhasMinimasPorPagina) +
           ": com menos, o cabeçalho da página não deixa lugar para nenhuma linha do relatório.";
}

int LinhasModoGrafico(bool compactada, bool paisagem) {
    if (compactada) return paisagem ? 73 : 99;
    return paisagem ? 50 : 70;
}

std::string DestinoDoDispositivo(const std::string& dispositivo, bool modoTexto, bool terminalRemoto) {
    if (dispositivo == "VISUALIZAR") return "V";
    if (dispositivo == "BROWSER" || dispositivo == "EXCEL") return dispositivo;
    // "T" only when text mode and a remote desktop coincide; every other printer choice is "I".
    return modoTexto && terminalRemoto ? "T" : "I";
}

bool DispositivoSoTexto(const std::string& dispositivo) {
    return dispositivo == "VISUALIZAR" || dispositivo == "BROWSER" || dispositivo == "EXCEL";
}
