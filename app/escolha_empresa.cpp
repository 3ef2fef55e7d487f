/*
 * Holds the window-free rules for choosing a company: which root the company folders hang from,
 * how a registry's Diretorio is joined to that root with one consistent separator, and how typed
 * groups and codes become numbers.
 */
#include "app/escolha_empresa.h"

#include <cctype>
#include <charconv>

#include "engine/texto.h"

namespace {

bool ehSeparador(char c) { return c == '/' || c == '\\'; }

bool temLetraDeDrive(const std::string& caminho) {
    return caminho.size() >= 3 && std::isalpha(static_cast<unsigned char>(caminho[0])) && caminho[1] == ':' &&
           ehSeparador(caminho[2]);
}

}  // namespace

std::string RaizDosDados(const std::string& caminhoAlias, const std::string& raizConfigurada) {
    if (!raizConfigurada.empty()) return raizConfigurada;
    // "D:\Dados\" gives "D:\". A relative alias path with no configured root gives an empty root,
    // so the company folder stays relative too.
    if (temLetraDeDrive(caminhoAlias)) return caminhoAlias.substr(0, 3);
    if (!caminhoAlias.empty() && ehSeparador(caminhoAlias[0])) return caminhoAlias.substr(0, 1);
    return {};
}

std::string DirDadosDaEmpresa(const std::string& raiz, const std::string& diretorio) {
    // A registry written on another desktop may use either separator; the root's wins.
    const char separador = raiz.find('\\') != std::string::npos && raiz.find('/') == std::string::npos ? '\\' : '/';
    std::string pasta = raiz;
    if (!pasta.empty() && !ehSeparador(pasta.back())) pasta += separador;
    size_t inicio = 0;
    while (inicio < diretorio.size() && ehSeparador(diretorio[inicio])) ++inicio;
    for (size_t i = inicio; i < diretorio.size(); ++i) pasta += ehSeparador(diretorio[i]) ? separador : diretorio[i];
    if (pasta.empty() || !ehSeparador(pasta.back())) pasta += separador;
    return pasta;
}

std::string GrupoDigitado(const std::string& texto) {
    // The comparison is by text. "" sorts below "0" and "A" sorts above "9", so both become "-1".
    // "12" and "5x" pass through unchanged.
    if (texto < "0" || texto > "9") return "-1";
    return texto;
}

std::optional<int> InteiroDoTexto(const std::string& grupo) {
    int n = 0;
    const auto* fim = grupo.data() + grupo.size();
    const auto [resto, erro] = std::from_chars(grupo.data(), fim, n);
    // from_chars stops at the first character it cannot read, so "12a" fails the end check. A
    // leading space or a plus sign also fails.
    if (grupo.empty() || erro != std::errc() || resto != fim) return std::nullopt;
    return n;
}

bool EhEmpresaMatriz(const std::string& dirDados) {
    return motor::maiusculas(dirDados).find("MATRIZ") != std::string::npos;
}
