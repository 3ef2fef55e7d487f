/*
 * Resolves the installation and program folders from the arguments, then from the environment,
 * then from per-user folders under the XDG data and configuration homes. It returns both as
 * absolute, normalised paths that end in a slash. Every other argument is passed through in its
 * original order.
 */
#include "app/opcoes_programa.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string ambiente(const char* nome) {
    const char* v = std::getenv(nome);
    return v ? v : "";
}

std::string comBarra(std::string pasta) {
    if (pasta.empty() || pasta.back() != '/') pasta += '/';
    return pasta;
}

// Per-user defaults under the desktop's data and configuration folders.
fs::path pastaUsuario(const char* variavelXdg, const char* padrao) {
    // An XDG variable that is set wins outright. Without HOME the default is taken relative to the
    // current folder, for example "./.config".
    if (auto xdg = ambiente(variavelXdg); !xdg.empty()) return xdg;
    const auto casa = ambiente("HOME");
    return fs::path(casa.empty() ? "." : casa) / padrao;
}

}  // namespace

OpcoesPrograma leOpcoesPrograma(const std::vector<std::string>& argumentos) {
    OpcoesPrograma o;
    for (size_t i = 0; i < argumentos.size(); ++i) {
        const auto& a = argumentos[i];
        // A flag given as the last argument has no value to take, so it falls to the else branch
        // and is kept as an ordinary argument.
        if ((a == "--instalacao" || a == "--programa") && i + 1 < argumentos.size()) {
            (a == "--instalacao" ? o.pastaInstalacao : o.pastaPrograma) = argumentos[++i];
        } else {
            o.argumentos.push_back(a);
        }
    }
    if (o.pastaInstalacao.empty()) o.pastaInstalacao = ambiente("ORCAMENTOS_INSTALACAO");
    if (o.pastaInstalacao.empty())
        o.pastaInstalacao = (pastaUsuario("XDG_DATA_HOME", ".local/share") / "orcamentos").string();
    if (o.pastaPrograma.empty()) o.pastaPrograma = ambiente("ORCAMENTOS_PROGRAMA");
    if (o.pastaPrograma.empty()) o.pastaPrograma = (pastaUsuario("XDG_CONFIG_HOME", ".config") / "orcamentos").string();
    // Normalising removes "." and ".." parts, so "a/./b/../c" becomes "a/c" under the current
    // folder before the slash is added.
    o.pastaInstalacao = comBarra(fs::absolute(o.pastaInstalacao).lexically_normal().string());
    o.pastaPrograma = comBarra(fs::absolute(o.pastaPrograma).lexically_normal().string());
    return o;
}
