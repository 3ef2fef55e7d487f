#pragma once
// Bringing a folder of Paradox tables of the old system into an installation: every table the
// catalogue knows, into the folder it belongs to (the company registry, the login folder or the
// company's folder), each in one transaction, merged by its key with what the installation holds,
// so that running it again changes nothing and running it after the old system wrote more rows
// brings the new and changed ones. What does not come in whole is told in the report.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/motor.h"
#include "import/relatorio_importacao.h"
#include "store/progresso.h"

namespace importacao {

struct PedidoImportacao {
    std::string origem;      // the folder of .DB files (and their .MB)
    std::string instalacao;  // the installation folder
    // The company whose folder receives the company tables; without it, the installation's only one.
    std::optional<int> empresa;
    // Where the report goes; empty: <instalacao>/importacao/importa-paradox-AAAAMMDD-HHMMSS.txt.
    std::string relatorio;
};

struct AcompanhaImportacao {
    // Rows read so far of the file being imported, of the rows in it.
    std::function<void(const std::string& arquivo, int64_t lidas, int64_t total)> progresso;
    // What the report says, as it is written: rows and fields not taken whole, each table when it
    // is done (or left out), and the other lines (the start, the commitment recount, the end).
    std::function<void(const Ocorrencia&)> ocorrencia;
    std::function<void(const TabelaImportada&)> tabela;
    std::function<void(const std::string& linha)> linha;
    // The commitment recount after the tables.
    Progresso empenho;
};

struct ResultadoImportacao {
    std::string relatorio;  // the report file
    std::vector<TabelaImportada> tabelas;
    int64_t ocorrencias = 0;  // lines of the report about rows, fields or files not taken whole
    int empresa = 0;
    std::vector<int> filiais;  // of the company, whose commitments were recounted
    std::string primeiroMes;   // "AAAAMM" of the oldest invoice item of the company; empty without any
    std::string erroEmpenho;   // why the commitment recount failed; empty when it was done

    bool todasConcluidas() const;
};

// std::runtime_error before anything is written when the origin is not a folder, the folder
// holds no installation, or the company is missing or not named among several.
ResultadoImportacao importaParadox(motor::Motor& motor, const PedidoImportacao& pedido,
                                   const AcompanhaImportacao& acompanha = {});

}  // namespace importacao
