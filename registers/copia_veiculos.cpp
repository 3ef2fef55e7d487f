/*
 * Reads the sister store folders from tarsel.ini and copies one vehicle, by plate and branch 1,
 * from the company's Veiculos into each sister's Veiculos.db with local SQL. Each folder becomes a
 * quoted full-path table name. Every statement runs through the company's database with :Filial
 * and :Placa bound.
 */
#include "registers/copia_veiculos.h"

#include <filesystem>

#include "engine/consulta.h"
#include "session/arquivo_ini.h"
#include "store/instalacao.h"

namespace {

constexpr const char* kIniInstalacao = "tarsel.ini";
constexpr const char* kSecao = "VeiculosIrmas";
constexpr const char* kChaves[] = {"Pasta1", "Pasta2"};

// The sister's table by full path, quoted as local SQL names a table of another folder.
std::string tabelaIrma(const std::string& pasta) {
    std::string nome = "\"";
    // Doubles any '"' in the path so the quoted name stays one identifier, and the folder "D:/x/"
    // gives "D:/x/Veiculos.db" in quotes.
    for (char c : pasta + "Veiculos.db") nome += c == '"' ? std::string("\"\"") : std::string(1, c);
    return nome + "\"";
}

void executa(motor::Motor& motor, const std::string& nomeBanco, const std::string& sql, const std::string& placa) {
    motor::Consulta q(motor, nomeBanco, sql);
    q.defineParametro("Filial", kFilialCopiaVeiculos);
    q.defineParametro("Placa", placa);
    q.executaSql();
}

}  // namespace

std::vector<std::string> PastasIrmasVeiculos(const Sessao& sessao) {
    namespace fs = std::filesystem;
    const std::string ini = sessao.pastaInstalacao + kIniInstalacao;
    const fs::path raiz = instalacao::caminhosDaInstalacao(sessao.pastaInstalacao).raizDados;
    std::vector<std::string> pastas;
    for (const char* chave : kChaves) {
        const std::string valor = LeIni(ini, kSecao, chave);
        if (valor.empty()) continue;
        // A relative setting is placed under the data root, and lexically_normal folds ".." and
        // "." parts.
        const fs::path pasta = fs::path(valor).is_absolute() ? fs::path(valor) : raiz / valor;
        std::string texto = pasta.lexically_normal().string();
        // The trailing '/' lets tabelaIrma append the file name directly.
        if (texto.back() != '/') texto += '/';
        pastas.push_back(texto);
    }
    return pastas;
}

void CopiaVeiculoParaIrmas(motor::Motor& motor, const std::string& nomeBanco, const std::vector<std::string>& pastas,
                           const std::string& placa, bool alterado) {
    // Deletes for every folder run before the first insert, and an engine error stops the
    // remaining statements.
    if (alterado)
        for (const auto& pasta : pastas)
            executa(motor, nomeBanco,
                    "Delete from " + tabelaIrma(pasta) + "\nWhere Filial = :Filial\n  and Placa = :Placa", placa);
    for (const auto& pasta : pastas)
        executa(motor, nomeBanco,
                "Insert into " + tabelaIrma(pasta) +
                    "\nSelect * from Veiculos\nWhere Filial = :Filial\n  and Placa = :Placa",
                placa);
}
