/*
 * Builds the branch data module. Every configuration table is bound to its file in the company
 * alias and made a detail of TFilial on the branch number. The state table instead follows the
 * branch's state. The company registry query gets a calculated code-and-name field.
 * posicionaFilial records the chosen branch in filialEscolhida_, and abreTabelasFilial uses it to
 * put TFilial back on that branch after a reopen.
 */
#include "store/dm_filial.h"

#include <filesystem>

#include "engine/conversao_campo.h"

namespace {

// The registry is named by full path inside the SQL text; a double quote in the path is
// doubled so that it stays part of the quoted name.
std::string nomeRegistro(const std::string& pastaInstalacao) {
    // An installation folder `a"b` gives `a""b/Empresa.db`. generic_string joins with forward
    // slashes whatever the platform.
    const auto caminho = (std::filesystem::path(pastaInstalacao) / "Empresa.db").generic_string();
    std::string r;
    for (char c : caminho) {
        if (c == '"') r += '"';
        r += c;
    }
    return r;
}

}  // namespace

TDMFilial::TDMFilial(motor::Motor& motor, const std::string& aliasEmpresa, const std::string& pastaInstalacao)
    : TFilial(motor, aliasEmpresa, "Filial.DB"),
      TEscriCfg(motor, aliasEmpresa, "Escricfg.DB"),
      TEstoqCfg(motor, aliasEmpresa, "Estoqcfg.DB"),
      TCreCfg(motor, aliasEmpresa, "CRECFG.DB"),
      TFaturCfg(motor, aliasEmpresa, "FATURCFG.DB"),
      TPedidCfp(motor, aliasEmpresa, "PEDIDCFG.DB"),
      TContCfg(motor, aliasEmpresa, "CONTCFG.DB"),
      TOrdemProdCFG(motor, aliasEmpresa, "OrdemProdCFG.DB"),
      TDadosFilialCompl(motor, aliasEmpresa, "Filial2.DB"),
      tEstadoFilial(motor, aliasEmpresa, "ESTADO.DB"),
      TFil(motor, aliasEmpresa, "Filial.DB"),
      TLimitCod(motor, aliasEmpresa, "LIMITCOD.DB"),
      TAcesso(motor, aliasEmpresa, "Acesso.db"),
      QListaEmpresasDb(motor, aliasEmpresa,
                       "SELECT * FROM \"" + nomeRegistro(pastaInstalacao) + "\" Empresa ORDER BY Nome"),
      qAux(motor, aliasEmpresa) {
    TFilial.defineCamposIndice("Filial");
    for (motor::Tabela* t : {&TEscriCfg, &TEstoqCfg, &TCreCfg, &TFaturCfg, &TPedidCfp, &TContCfg, &TOrdemProdCFG,
                             &TDadosFilialCompl, &TFil}) {
        t->defineCamposIndice("Filial");
        t->defineMestre(&TFilial, "Filial");
    }
    tEstadoFilial.defineCamposIndice("ESTADO");
    // The state table is keyed by ESTADO but linked through the branch's FIL_ESTADO field, so it
    // shows the state of the current branch.
    tEstadoFilial.defineMestre(&TFilial, "FIL_ESTADO");
    TLimitCod.defineCamposIndice("Filial");

    const motor::DefinicaoCampo calcCodNome{"CalcCodNome", motor::TipoCampo::Texto, 30};
    QListaEmpresasDb.adicionaCampoCalculado(calcCodNome);
    // The calculated field is filled row by row: Codigo 3 and Nome "Loja" give "3 - Loja", passed
    // through normalizaValor with the 30-character text definition.
    QListaEmpresasDb.aoCalcular = [calcCodNome](motor::ConjuntoDados& q) {
        const auto texto = q.valor("Codigo").comoTexto() + " - " + q.valor("Nome").comoTexto();
        q.defineValor("CalcCodNome", motor::normalizaValor(calcCodNome, motor::Valor(texto)));
    };
}

void TDMFilial::abreTabelasFilial() {
    TFilial.abre();
    // While no branch has been chosen, TFilial is left wherever opening puts it.
    if (filialEscolhida_) TFilial.buscaChave({*filialEscolhida_});
    for (motor::ConjuntoDados* c : {&TEscriCfg, &TEstoqCfg, &TCreCfg, &TAcesso, &TLimitCod}) c->abre();
}

void TDMFilial::fechaTabelasFilial() {
    // Details first, so none of them re-reads for a master that is closing.
    for (motor::ConjuntoDados* c : {&TEscriCfg, &TEstoqCfg, &TCreCfg, &TFaturCfg, &TAcesso, &TLimitCod, &TFilial})
        c->fecha();
}

bool TDMFilial::posicionaFilial(int filial) {
    // A failed search returns before the assignment, so the branch remembered earlier stays.
    if (!TFilial.buscaChave({filial})) return false;
    filialEscolhida_ = filial;
    return true;
}
