/*
 * Reads what the header shows about its client and vehicle from the branch's registers, and writes
 * a chosen vehicle's insurer and owner into the header. Each function opens its own tables with
 * usaTravas(false) and looks rows up by branch and key. A row that is not found leaves the result
 * blank.
 */
#include "quotes/cliente_veiculo.h"

#include "engine/tabela.h"
#include "quotes/tabelas_documento.h"
#include "registers/cadastro_veiculos.h"

using motor::Valor;

DadosCliente LeCliente(Sessao& sessao, int64_t codClifor) {
    DadosCliente r;
    // The same branch-and-code key finds both the Clifor.DB row and its Clifor2.DB complement.
    const std::vector<Valor> chave{sessao.FilialAtual, static_cast<long long>(codClifor)};
    motor::Tabela clientes(sessao.motor, Sessao::kAlias, "Clifor.DB");
    clientes.usaTravas(false);
    clientes.abre();
    if (!clientes.buscaChave(chave)) return r;
    r.telefone = clientes.valor("TELEFONE1").comoTexto();
    if (!clientes.valor("CGC").comoTexto().empty()) r.tipoCadastro = "C1";
    motor::Tabela complemento(sessao.motor, Sessao::kAlias, "Clifor2.DB");
    complemento.usaTravas(false);
    complemento.abre();
    // This runs after the CGC test, so a workplace turns a "C1" into "C2". With neither,
    // tipoCadastro stays empty.
    if (complemento.buscaChave(chave) && !complemento.valor("LOCALTRAB").comoTexto().empty()) r.tipoCadastro = "C2";
    return r;
}

DadosVeiculo LeVeiculo(Sessao& sessao, const std::string& placa) {
    DadosVeiculo r;
    // An empty plate returns blank without opening any table.
    if (placa.empty()) return r;
    motor::Tabela veiculos(sessao.motor, Sessao::kAlias, "Veiculos.db");
    veiculos.usaTravas(false);
    veiculos.abre();
    if (!veiculos.buscaChave({sessao.FilialAtual, placa})) return r;
    motor::Tabela modelos(sessao.motor, Sessao::kAlias, "ModeVeic.db");
    modelos.usaTravas(false);
    modelos.abre();
    // The model's description is looked up in ModeVeic.db by the vehicle's Cod_Modelo.
    r.descricao = ValorProcurado(modelos, "Codigo", {veiculos.valor("Cod_Modelo")}, "Descricao").comoTexto();
    r.ano = veiculos.valor("Ano_Fabric").comoTexto();
    r.contrato = veiculos.valor("NumContrato").comoTexto();
    r.vencimento = VencimentoDoAnoMes(veiculos.valor("AnoMesVenc").comoTexto());
    return r;
}

bool AplicaVeiculoEscolhido(Sessao& sessao, motor::ConjuntoDados& cabecalho) {
    motor::Tabela veiculos(sessao.motor, Sessao::kAlias, "Veiculos.db");
    veiculos.usaTravas(false);
    veiculos.abre();
    // Looks the plate up under the header's own Filial, not the session's branch.
    if (!veiculos.buscaChave({cabecalho.valor("Filial"), cabecalho.valor("Placa")})) return false;
    // The insurer is written even when the client then stays the same, so false only means
    // Cod_Clifor was left untouched.
    cabecalho.defineValor("Seguradora", veiculos.valor("Cod_Segur"));
    const int64_t dono = veiculos.valor("Cod_Propr").comoInteiro();
    const int64_t cliente = cabecalho.valor("Cod_Clifor").comoInteiro();
    if (cliente == dono) return false;
    cabecalho.defineValor("Cod_Clifor", veiculos.valor("Cod_Propr"));
    return true;
}
