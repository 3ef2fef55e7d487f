#include "registers/cadastro_veiculos.h"

#include <algorithm>
#include <cctype>

#include "registers/copia_veiculos.h"
#include "session/registro.h"

namespace {

std::string apara(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

}  // namespace

std::string SqlListaVeiculos(OrdemVeiculos ordem) {
    std::string sql =
        "SELECT A.*, B.NOME, C.DESCRICAO\n"
        "  FROM VEICULOS A, CLIFOR B, MODEVEIC C\n"
        " WHERE A.FILIAL = :Filial\n"
        "   AND B.FILIAL = A.FILIAL\n"
        "   AND B.COD_CLIFOR = A.COD_PROPR\n"
        "   AND C.CODIGO = A.COD_MODELO\n";
    switch (ordem) {
    case OrdemVeiculos::Placa: return sql + " ORDER BY PLACA";
    case OrdemVeiculos::Cliente: return sql + " ORDER BY NOME";
    case OrdemVeiculos::Modelo: return sql + " ORDER BY DESCRICAO";
    case OrdemVeiculos::Chassi: return sql + " ORDER BY CHASSI";
    }
    return sql;
}

std::string CampoPesquisaVeiculos(OrdemVeiculos ordem) {
    switch (ordem) {
    case OrdemVeiculos::Placa: return "Placa";
    case OrdemVeiculos::Cliente: return "NOME";
    case OrdemVeiculos::Modelo: return "DESCRICAO";
    case OrdemVeiculos::Chassi: return "Chassi";
    }
    return "Placa";
}

std::string AnoMesDoVencimento(const std::string& mesAno) {
    if (std::none_of(mesAno.begin(), mesAno.end(), [](unsigned char c) { return std::isdigit(c); })) return {};
    const size_t barra = mesAno.find('/');
    const std::string mes = apara(mesAno.substr(0, barra));
    const std::string ano = barra == std::string::npos ? std::string() : apara(mesAno.substr(barra + 1));
    return ano + mes;
}

std::string VencimentoDoAnoMes(const std::string& anoMes) {
    const std::string s = apara(anoMes);
    if (s.empty()) return {};
    if (s.size() < 6) return s;
    return s.substr(4, 2) + "/" + s.substr(0, 4);
}

std::optional<Recusa> RecusaVeiculo(const motor::ConjuntoDados& veiculo) {
    if (veiculo.valor("Cod_Propr").ehNulo()) return Recusa{kNaoSelecionouCliente, "Cod_Propr"};
    if (veiculo.valor("Cod_Modelo").ehNulo()) return Recusa{kNaoSelecionouModelo, "Cod_Modelo"};
    return std::nullopt;
}

bool IncluiVeiculo(Sessao& sessao, motor::Tabela& veiculos) {
    const auto digitada = sessao.interacao.entrada(kTituloIncluirNovo, kPromptPlaca);
    if (!digitada) return false;
    const std::string placa = apara(*digitada);
    if (placa.empty()) {
        sessao.interacao.erro(kInformarPlaca);
        return false;
    }
    veiculos.insere();
    veiculos.campo("Filial") = sessao.FilialAtual;
    veiculos.campo("Placa") = placa;
    veiculos.campo("ArCond") = false;
    veiculos.campo("DirHidr") = false;
    if (!GravaRegistro(veiculos, sessao.interacao)) {
        veiculos.cancela();
        return false;
    }
    return EditaRegistro(veiculos, sessao.interacao);
}

ResultadoGravacao GravaVeiculo(Sessao& sessao, motor::Tabela& veiculos, const std::string& vencimento,
                               bool incluindo) {
    if (auto recusa = RecusaVeiculo(veiculos)) return GravaSeAceito(sessao, veiculos, recusa);
    veiculos.campo("AnoMesVenc") = AnoMesDoVencimento(vencimento);
    const std::string placa = veiculos.valor("Placa").comoTexto();
    if (!GravaRegistro(veiculos, sessao.interacao)) return {};
    if (sessao.ModeloFatNf == kModeloCopiaVeiculos) {
        try {
            CopiaVeiculoParaIrmas(sessao.motor, veiculos.nomeBanco(), PastasIrmasVeiculos(sessao), placa, !incluindo);
        } catch (const std::exception& e) {
            sessao.interacao.erro(e.what());
        }
    }
    return {true, {}};
}

void CancelaVeiculo(motor::Tabela& veiculos, bool incluindo) {
    if (incluindo) DesfazInclusao(veiculos);
    else veiculos.cancela();
}

bool ExcluiVeiculo(Sessao& sessao, motor::Tabela& veiculos, const motor::Valor& filial, const motor::Valor& placa) {
    if (!veiculos.buscaChave({filial, placa})) {
        sessao.interacao.erro(kErroLocalizarExclusao);
        return false;
    }
    if (!sessao.interacao.confirma(kConfirmaExclusaoVeiculo)) return false;
    veiculos.exclui();
    return true;
}
