/*
 * Reads an existing installation back from disk and upgrades its folders. The registry table in
 * the installation folder lists the companies, and each company's data folder (the data root
 * joined with its Diretorio) supplies its branches from Filial.DB. atualizaInstalacao checks that
 * an installation exists, upgrades the registry folder, and only then reads the registry to list
 * the login folder and the company folders. Failures are recorded per folder instead of stopping
 * the run.
 */
#include "store/instalacao_existente.h"

#include <filesystem>
#include <stdexcept>

#include "engine/tabela.h"

namespace fs = std::filesystem;

namespace instalacao {

namespace {

void exigeInstalacao(const std::string& pastaInstalacao) {
    if (existeInstalacao(pastaInstalacao)) return;
    const auto pasta = caminhosPadrao(pastaInstalacao).instalacao;
    std::error_code erro;
    // The check uses is_directory with an error_code, so it never throws. The message tells a
    // missing folder apart from one that exists but fails existeInstalacao.
    throw std::runtime_error("Não há instalação em " + pasta +
                             (fs::is_directory(pasta, erro) ? ": faltam o cadastro de empresas ou o tarsel.ini"
                                                            : ": a pasta não existe"));
}

std::vector<Filial> filiaisDaEmpresa(motor::Motor& motor, const std::string& pasta) {
    std::vector<Filial> r;
    std::error_code erro;
    // A missing folder or a missing Filial.DB yields an empty branch list instead of an error, so
    // the company is still listed.
    if (!fs::is_directory(pasta, erro) || !motor.banco(pasta).existeTabela("Filial.DB")) return r;
    motor::Tabela t(motor, pasta, "Filial.DB");
    t.abre();
    for (t.primeiro(); !t.eof(); t.proximo())
        r.push_back({static_cast<int>(t.campo("Filial").comoInteiro()), t.campo("NOME").comoTexto(),
                     static_cast<int>(t.campo("FATMODNF").comoInteiro())});
    return r;
}

// The registry's rows, without their branches.
std::vector<Empresa> empresasDoRegistro(motor::Motor& motor, const Caminhos& caminhos) {
    std::vector<Empresa> r;
    motor::Tabela t(motor, caminhos.instalacao, "Empresa.db");
    t.abre();
    for (t.primeiro(); !t.eof(); t.proximo()) {
        Empresa e;
        e.codigo = static_cast<int>(t.campo("Codigo").comoInteiro());
        e.nome = t.campo("Nome").comoTexto();
        e.diretorio = t.campo("Diretorio").comoTexto();
        e.loja = static_cast<int>(t.campo("LOJA").comoInteiro());
        e.grupo = static_cast<int>(t.campo("Grupo").comoInteiro());
        r.push_back(std::move(e));
    }
    return r;
}

}  // namespace

std::string pastaEmpresa(const Caminhos& caminhos, const Empresa& empresa) {
    // lexically_normal collapses "." and ".." segments. Example: raizDados "/dados" and Diretorio
    // "emp1" give "/dados/emp1", and the trailing "/" is then appended.
    auto pasta = (fs::path(caminhos.raizDados) / empresa.diretorio).lexically_normal().string();
    if (pasta.empty() || pasta.back() != '/') pasta += '/';
    return pasta;
}

std::vector<Empresa> empresasDoCadastro(motor::Motor& motor, const Caminhos& caminhos) {
    auto r = empresasDoRegistro(motor, caminhos);
    for (auto& e : r) e.filiais = filiaisDaEmpresa(motor, pastaEmpresa(caminhos, e));
    return r;
}

std::vector<Empresa> empresasDaInstalacao(motor::Motor& motor, const std::string& pastaInstalacao) {
    exigeInstalacao(pastaInstalacao);
    return empresasDoCadastro(motor, caminhosDaInstalacao(pastaInstalacao));
}

PastaDaInstalacao pastaDoCadastro(const Caminhos& caminhos) {
    return {"Cadastro de empresas", caminhos.instalacao, catalogo::Pasta::Instalacao};
}

std::vector<PastaDaInstalacao> pastasDoRegistro(motor::Motor& motor, const Caminhos& caminhos) {
    std::vector<PastaDaInstalacao> r{{"Usuários e permissões", caminhos.login, catalogo::Pasta::Login}};
    for (const auto& e : empresasDoRegistro(motor, caminhos))
        r.push_back({"Empresa " + std::to_string(e.codigo) + " - " + e.nome, pastaEmpresa(caminhos, e),
                     catalogo::Pasta::Empresa});
    return r;
}

std::vector<PastaAtualizada> atualizaInstalacao(motor::Motor& motor, const std::string& pastaInstalacao,
                                                const Progresso& progresso) {
    exigeInstalacao(pastaInstalacao);
    const auto caminhos = caminhosDaInstalacao(pastaInstalacao);
    std::vector<PastaAtualizada> r;
    // Before each folder, progress reports how many folders are already done. The registry step
    // passes total 0 because the total is unknown until the registry has been read.
    auto atualiza = [&](PastaAtualizada p, catalogo::Pasta tipo, int64_t total) {
        if (progresso) progresso(p.descricao, static_cast<int64_t>(r.size()), total);
        std::error_code erro;
        // A missing folder, or any std::exception thrown by catalogo::atualizaPasta, is recorded
        // in erro. The caller then moves on to the next folder.
        if (!fs::is_directory(p.pasta, erro)) {
            p.erro = "a pasta " + p.pasta + " não existe";
        } else {
            try {
                p.resultado = catalogo::atualizaPasta(motor.banco(p.pasta), tipo);
            } catch (const std::exception& e) {
                p.erro = e.what();
            }
        }
        r.push_back(std::move(p));
    };
    // The registry is upgraded before its rows are read, so that an older one reads as well.
    const auto cadastro = pastaDoCadastro(caminhos);
    atualiza({cadastro.descricao, cadastro.pasta, {}, {}}, cadastro.tipo, 0);
    // If the registry upgrade failed, its rows are not read, and only the registry's result is
    // returned.
    if (!r.back().erro.empty()) return r;
    const auto pastas = pastasDoRegistro(motor, caminhos);
    // The total counts the registry plus the listed folders. With two companies, pastas holds the
    // login folder and two company folders, so total is 4 and the first folder in the loop reports
    // 1 of 4.
    const auto total = static_cast<int64_t>(pastas.size()) + 1;
    for (const auto& p : pastas) atualiza({p.descricao, p.pasta, {}, {}}, p.tipo, total);
    if (progresso) progresso("Atualização concluída", total, total);
    return r;
}

}  // namespace instalacao
