/*
 * Turns database names and data folders into open databases, one per folder. Names go through the
 * case-insensitive alias map to a folder text; `banco` first looks that text up in `porTexto_` and
 * only then asks the file system for the canonical folder, under which `bancos_` keeps one
 * database each, so two spellings of one folder share it. The server chosen by `defineServidor` is
 * fixed into each database when it is created, and the in-memory database sits apart from both
 * maps.
 */
#include "motor.h"

#include <filesystem>

#include "engine/erro_banco.h"
#include "engine/texto.h"

namespace motor {

namespace fs = std::filesystem;

Motor::Motor() = default;
Motor::~Motor() = default;

// Keys are upper-cased, so "Dados" and "DADOS" name one alias; a second call replaces the folder.
void Motor::defineAlias(const std::string& nome, const std::string& pasta) { aliases_[maiusculas(nome)] = pasta; }

bool Motor::existeAlias(const std::string& nome) const { return aliases_.count(maiusculas(nome)) > 0; }

std::string Motor::pastaAlias(const std::string& nome) const {
    auto it = aliases_.find(maiusculas(nome));
    if (it == aliases_.end()) throw ErroBanco("Alias não encontrado: " + nome);
    return it->second;
}

std::string Motor::resolvePasta(const std::string& nomeBanco) const {
    if (nomeBanco.empty()) throw ErroBanco("Banco de dados não informado");
    auto it = aliases_.find(maiusculas(nomeBanco));
    return it != aliases_.end() ? it->second : nomeBanco;
}

BancoDados& Motor::bancoDaTabela(const std::string& nomeBanco, const std::string& nomeTabela) {
    // Both separators count, e.g. "C:\dados\Clientes" goes to banco("C:\dados"); "/Clientes"
    // leaves an empty folder and so raises "Banco de dados não informado".
    auto barra = nomeTabela.find_last_of("/\\");
    if (barra != std::string::npos) return banco(nomeTabela.substr(0, barra));
    return banco(nomeBanco);
}

BancoDados& Motor::banco(const std::string& nomeBancoOuPasta) {
    // Checked before alias resolution, so an alias with this name is never consulted.
    if (nomeBancoOuPasta == kBancoMemoria) return bancoMemoria();
    auto pasta = resolvePasta(nomeBancoOuPasta);
    if (auto conhecida = porTexto_.find(pasta); conhecida != porTexto_.end()) return *conhecida->second;
    std::error_code erro;
    if (!fs::is_directory(pasta, erro)) throw ErroBanco("Pasta de dados não encontrada: " + pasta);
    // When canonicalization fails the text as given becomes the key.
    auto canonica = fs::weakly_canonical(pasta, erro).string();
    if (erro) canonica = pasta;
    auto it = bancos_.find(canonica);
    if (it == bancos_.end()) {
        const bool noServidor = servidor_ && !BancoDados::estaFora(canonica, servidor_->raiz);
        it = bancos_.emplace(canonica, std::make_unique<BancoDados>(canonica, noServidor ? &*servidor_ : nullptr)).first;
    }
    // emplace keeps an existing entry; the pointer stays valid until `fechaBancos` clears both
    // maps.
    porTexto_.emplace(std::move(pasta), it->second.get());
    return *it->second;
}

BancoDados& Motor::bancoMemoria() {
    if (!memoria_) memoria_ = std::make_unique<BancoDados>(std::string());
    return *memoria_;
}

void Motor::fechaBancos() {
    // `porTexto_` holds plain pointers into `bancos_`, so it is emptied with it; the in-memory
    // database survives.
    porTexto_.clear();
    bancos_.clear();
}

void Motor::defineServidor(const std::string& conexao, const std::string& raiz) {
    std::error_code erro;
    auto canonica = fs::weakly_canonical(raiz, erro).string();
    // Stored canonical so it compares with the canonical folders `banco` passes to `estaFora`.
    servidor_ = Servidor{conexao, erro ? raiz : canonica};
}

}  // namespace motor
