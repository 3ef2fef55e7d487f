#pragma once
// The branch table and the per-branch configuration tables of the company, kept for the whole
// run. The configuration tables follow the current row of TFilial, so each shows exactly the
// chosen branch's row. Posts need no save-to-disk step here: the engine's posts are durable
// before they return.

#include <optional>
#include <string>

#include "engine/consulta.h"
#include "engine/motor.h"
#include "engine/tabela.h"

class TDMFilial {
public:
    // aliasEmpresa: the alias of the company folder ("Tarsel"); pastaInstalacao: the folder
    // that holds the company registry "Empresa.db".
    TDMFilial(motor::Motor& motor, const std::string& aliasEmpresa, const std::string& pastaInstalacao);
    TDMFilial(const TDMFilial&) = delete;
    TDMFilial& operator=(const TDMFilial&) = delete;

    // The set the branch selection opens: TFilial, TEscriCfg, TEstoqCfg, TCreCfg, TAcesso and
    // TLimitCod. TFilial returns to the branch chosen last, so the linked tables show its rows
    // again after a close and reopen.
    void abreTabelasFilial();
    // Closes that set and TFaturCfg.
    void fechaTabelasFilial();
    // Puts TFilial (open) on the branch and remembers it; false, without moving, when the
    // branch has no row.
    bool posicionaFilial(int filial);
    std::optional<int> filialEscolhida() const { return filialEscolhida_; }

    motor::Tabela TFilial;
    motor::Tabela TEscriCfg;
    motor::Tabela TEstoqCfg;
    motor::Tabela TCreCfg;
    motor::Tabela TFaturCfg;
    motor::Tabela TPedidCfp;
    motor::Tabela TContCfg;
    motor::Tabela TOrdemProdCFG;
    motor::Tabela TDadosFilialCompl;
    motor::Tabela tEstadoFilial;
    // A second view of the branch, for the processing-date check.
    motor::Tabela TFil;
    motor::Tabela TLimitCod;
    motor::Tabela TAcesso;
    // The company registry ordered by name, with CalcCodNome = Codigo + " - " + Nome.
    motor::Consulta QListaEmpresasDb;
    // One-off local SQL in the company folder.
    motor::Consulta qAux;

private:
    std::optional<int> filialEscolhida_;
};
