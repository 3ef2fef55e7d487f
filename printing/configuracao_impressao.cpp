/*
 * Works out print folders, the client's print directory and printer outputs from the two
 * ConfigTarsel.ini files, company parameters and HOME, reading them anew on each call. Folder
 * results pass through comBarra so they end in "/". Client-side names pass through barrasNormais
 * and ArquivoSemCaixa, so backslashes and letter case written by the client don't matter.
 */
#include "printing/configuracao_impressao.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/texto.h"
#include "session/arquivo_ini.h"
#include "session/parametros.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kConfig = "ConfigTarsel.ini";

std::string comBarra(std::string pasta) {
    // An empty folder stays empty, so it adds no leading "/" when used as a prefix.
    if (!pasta.empty() && pasta.back() != '/') pasta += '/';
    return pasta;
}

std::string barrasNormais(std::string texto) {
    for (char& c : texto)
        if (c == '\\') c = '/';
    return texto;
}

}  // namespace

// Plain concatenation: pastaInstalacao and pastaPrograma must already end in a separator.
std::string ArquivoConfigInstalacao(const Sessao& sessao) { return sessao.pastaInstalacao + kConfig; }

std::string ArquivoConfigPrograma(const Sessao& sessao) { return sessao.pastaPrograma + kConfig; }

std::string PastaImpressaoLocal(const Sessao& sessao) {
    const std::string dir = LeIni(ArquivoConfigInstalacao(sessao), "DirImpTmp", "Dir");
    // Example: pastaPrograma "/opt/x/" with no setting gives "/opt/x/ImpTmp/".
    return comBarra(dir.empty() ? sessao.pastaPrograma + "ImpTmp" : dir);
}

std::string PastaTsClient(const Sessao& sessao) {
    std::string pasta = LeIni(ArquivoConfigPrograma(sessao), "Impressao", "PastaTsClient");
    if (pasta.empty()) {
        const char* casa = std::getenv("HOME");
        // An unset or empty HOME falls back to the program folder.
        pasta = casa && *casa ? std::string(casa) + "/thinclient_drives" : sessao.pastaPrograma + "thinclient_drives";
    }
    return comBarra(pasta);
}

std::string PastaNoCliente(const Sessao& sessao, const std::string& dirCliente) {
    const std::string raiz = PastaTsClient(sessao);
    const std::string relativo = barrasNormais(dirCliente);
    // Example: "D\Imp" becomes "D/Imp", the drive "D" is matched in the root (an entry "d" would
    // do), and the rest "/Imp" is appended. Without a slash, substr(0, npos) takes the whole name.
    const auto barra = relativo.find('/');
    // The drive letter is matched without regard to case, as the client names it its own way.
    const std::string drive = relativo.substr(0, barra);
    std::string pasta = fs::path(ArquivoSemCaixa(raiz, drive)).string();
    if (barra != std::string::npos) pasta += relativo.substr(barra);
    return comBarra(pasta);
}

std::string DirImpressaoRemotaParametro(Sessao& sessao) {
    const std::string dir = ParametroTexto(sessao, Sessao::kAlias, sessao.FilialAtualTexto, "DirImpTmp");
    return dir.empty() ? "C" : dir;
}

std::string DirImpressaoRemotaConfigurada(Sessao& sessao) {
    std::string dir = ParametroTexto(sessao, Sessao::kAlias, sessao.FilialAtualTexto, "DirImpTmp");
    const std::string configurada = LeIni(ArquivoConfigPrograma(sessao), "DirImpTmpTS", "Dir");
    // The ini value wins over the parameter even when the parameter is set.
    if (!configurada.empty()) dir = configurada;
    return dir.empty() ? "C" : dir;
}

std::string SaidaDaImpressora(const Sessao& sessao, const std::string& nome) {
    const std::string configurado = LeIni(ArquivoConfigPrograma(sessao), "Impressoras", nome);
    if (!configurado.empty()) return configurado;
    // Any other name without a setting is taken as a queue of that name.
    return motor::maiusculas(nome) == "LPT1" ? std::string() : nome;
}

std::string ArquivoSemCaixa(const std::string& pasta, const std::string& nome) {
    const fs::path exato = fs::path(pasta) / nome;
    std::error_code erro;
    // The exact name is tried first to avoid scanning the folder.
    if (fs::exists(exato, erro)) return exato.string();
    const std::string procurado = motor::maiusculas(nome);
    // An error opening or advancing the listing ends the scan, falling back to the exact path.
    for (fs::directory_iterator it(pasta, erro), fim; !erro && it != fim; it.increment(erro))
        if (motor::maiusculas(it->path().filename().string()) == procurado) return it->path().string();
    return exato.string();
}
