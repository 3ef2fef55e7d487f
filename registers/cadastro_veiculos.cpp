/*
 * Holds the vehicles register's rules apart from its window: the list query and its search field
 * for each order, and the conversion between the expiry box's MM/AAAA and the stored AAAAMM. It
 * also holds the checks before a save and the insert, save, cancel and delete steps. IncluiVeiculo
 * saves a new row at once, so GravaVeiculo later saves it again and CancelaVeiculo deletes it.
 * After a save in branch variant kModeloCopiaVeiculos, the vehicle is copied to the sister
 * folders.
 */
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
    // This return is reached only for a value outside the four orders, and the list is then
    // unsorted.
    return sql;
}

std::string CampoPesquisaVeiculos(OrdemVeiculos ordem) {
    switch (ordem) {
    case OrdemVeiculos::Placa: return "Placa";
    // NOME and DESCRICAO are the joined columns of the owner and the model.
    case OrdemVeiculos::Cliente: return "NOME";
    case OrdemVeiculos::Modelo: return "DESCRICAO";
    case OrdemVeiculos::Chassi: return "Chassi";
    }
    return "Placa";
}

std::optional<std::string> AnoMesDoVencimento(const std::string& mesAno) {
    const auto digito = [](unsigned char c) { return std::isdigit(c) != 0; };
    // A box with no digit at all, such as "  /    ", stores a blank.
    if (std::none_of(mesAno.begin(), mesAno.end(), digito)) return std::string();
    const size_t barra = mesAno.find('/');
    if (barra == std::string::npos) return std::nullopt;
    const std::string mes = apara(mesAno.substr(0, barra));
    const std::string ano = apara(mesAno.substr(barra + 1));
    const auto soDigitos = [&](const std::string& s) { return std::all_of(s.begin(), s.end(), digito); };
    // The month may have one or two digits and the year exactly four, so "3/2025" passes and
    // "03/25" does not.
    if (mes.empty() || mes.size() > 2 || ano.size() != 4 || !soDigitos(mes) || !soDigitos(ano)) return std::nullopt;
    const int numeroMes = std::stoi(mes);
    if (numeroMes < 1 || numeroMes > 12) return std::nullopt;
    // Pads the month to two digits, so " 3 / 2025" becomes "202503".
    return ano + (numeroMes < 10 ? "0" : "") + std::to_string(numeroMes);
}

std::string VencimentoDoAnoMes(const std::string& anoMes) {
    const std::string s = apara(anoMes);
    if (s.empty()) return {};
    // A stored value shorter than six characters is shown as it is, while "202503" shows as
    // "03/2025".
    if (s.size() < 6) return s;
    return s.substr(4, 2) + "/" + s.substr(0, 4);
}

std::optional<Recusa> RecusaVeiculo(const motor::ConjuntoDados& veiculo, const std::string& vencimento) {
    // The checks run in this order, so only the first missing item is reported, and each refusal
    // names its field.
    if (veiculo.valor("Cod_Propr").ehNulo()) return Recusa{kNaoSelecionouCliente, "Cod_Propr"};
    if (veiculo.valor("Cod_Modelo").ehNulo()) return Recusa{kNaoSelecionouModelo, "Cod_Modelo"};
    if (!AnoMesDoVencimento(vencimento)) return Recusa{kVencimentoInvalido, "AnoMesVenc"};
    return std::nullopt;
}

bool IncluiVeiculo(Sessao& sessao, motor::Tabela& veiculos) {
    // The plate is the key: a box that took more than the field holds would save it cut, and two
    // long plates would become one.
    const int tamanhoPlaca = veiculos.definicaoCampo(veiculos.indiceCampo("Placa")).tamanho;
    const auto digitada = sessao.interacao.entradaLimitada(kTituloIncluirNovo, kPromptPlaca, tamanhoPlaca);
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
    if (auto recusa = RecusaVeiculo(veiculos, vencimento)) return GravaSeAceito(sessao, veiculos, recusa);
    // RecusaVeiculo has already accepted the box, so the dereference has a value.
    veiculos.campo("AnoMesVenc") = *AnoMesDoVencimento(vencimento);
    const std::string placa = veiculos.valor("Placa").comoTexto();
    // A failed save returns the default result and no copy is made.
    if (!GravaRegistro(veiculos, sessao.interacao)) return {};
    if (sessao.ModeloFatNf == kModeloCopiaVeiculos) {
        try {
            // Passing !incluindo makes a changed vehicle replace the sisters' copies instead of
            // being inserted beside them.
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
    // Locates the row by branch and plate first, so the delete applies to the list line's vehicle
    // and not to whatever row happens to be current.
    if (!veiculos.buscaChave({filial, placa})) {
        sessao.interacao.erro(kErroLocalizarExclusao);
        return false;
    }
    if (!sessao.interacao.confirma(kConfirmaExclusaoVeiculo)) return false;
    veiculos.exclui();
    return true;
}
