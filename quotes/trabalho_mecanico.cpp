/*
 * Handles the work records of a service item. Date-times are turned into second counts to find the
 * hours worked and to check their order, and the open-work check walks a second cursor on the
 * "Mecanico" index. Saving or deleting a record goes through MudaTrabalhoESomaHoras, which in one
 * ExecutaAcaoDocumento changes the record, reserves the service item and sums every record's hours
 * into it. New records are numbered from the last Seq of the item's range.
 */
#include "quotes/trabalho_mecanico.h"

#include <chrono>

#include "engine/texto.h"
#include "quotes/acao_transacao.h"
#include "quotes/documento.h"
#include "session/registro.h"

using motor::Valor;

namespace {

constexpr const char* kMecanicoOcupado = "Mecânico com serviço em aberto na OS ";
constexpr const char* kFimAntesDoInicio = "Data e hora de fim menor que início";

// Seconds since the epoch of a date-time, as a calendar count (the desktop's time zone plays no
// part in a difference).
std::optional<int64_t> segundos(const Valor& v) {
    if (v.ehNulo()) return std::nullopt;
    const auto iso = motor::dataHoraParaIso(v.comoTexto());
    if (!iso) return std::nullopt;
    using namespace std::chrono;
    const auto campo = [&](size_t pos, size_t n) { return std::stoi(iso->substr(pos, n)); };
    const year_month_day dia{year{campo(0, 4)}, month{static_cast<unsigned>(campo(5, 2))},
                             day{static_cast<unsigned>(campo(8, 2))}};
    // Days since the epoch times 86400, plus the time of day: a day count of 1 at 01:30:00 gives
    // 86400 + 5400 = 91800.
    return sys_days{dia}.time_since_epoch().count() * 86400 + campo(11, 2) * 3600 + campo(14, 2) * 60 + campo(17, 2);
}

bool emEdicao(const motor::ConjuntoDados& c) {
    // True in both edit mode and insert mode.
    return c.estado() == motor::EstadoConjunto::Edicao || c.estado() == motor::EstadoConjunto::Insercao;
}

// A work record written or deleted and its service's hours summed again, all or nothing; on a
// failure the service is read again and the work cursor goes back where it was.
template <typename Muda>
bool MudaTrabalhoESomaHoras(Sessao& sessao, motor::Tabela& trabalho, motor::Tabela& itemServico, Muda muda) {
    // Records the work cursor's position before the change, so the failure path can return it
    // there.
    RetomadaCursor retomaTrabalho(trabalho);
    return ExecutaAcaoDocumento(
        sessao,
        [&](Interacao& interacao) {
            // The record is changed first, so that the sum that follows reads it.
            muda();
            ReservaLinha(itemServico);
            Exige(SomaHorasServico(itemServico, interacao));
            return true;
        },
        [&] {
            // Reading the item again drops whatever the failed sum left in it.
            itemServico.atualiza();
            retomaTrabalho.restaura(sessao.interacao);
        });
}

}  // namespace

std::optional<ValorFixo> HorasEntre(const Valor& inicio, const Valor& fim) {
    const auto a = segundos(inicio), b = segundos(fim);
    // Equal or reversed times give nullopt, just as a blank time does.
    if (!a || !b || *a >= *b) return std::nullopt;
    // 5400 seconds between the two times give 5400 / 3600 = 1.5 hours.
    return ValorFixo::unidades(*b - *a) / ValorFixo::unidades(3600);
}

void CalculaHorasTrabalhadas(motor::ConjuntoDados& trabalho) {
    // With no hours computed, any older HorasTrabalhadas value is left as it was.
    if (const auto horas = HorasEntre(trabalho.valor("Inicio"), trabalho.valor("Fim")))
        trabalho.defineValor("HorasTrabalhadas", horas->valor());
}

std::optional<std::string> VerificaMecanicoLivre(Sessao& sessao, const motor::ConjuntoDados& trabalho) {
    if (!trabalho.valor("Fim").ehNulo()) return std::nullopt;
    const int64_t filial = trabalho.valor("Filial").comoInteiro();
    const int64_t mecanico = trabalho.valor("CodMecanico").comoInteiro();
    motor::Tabela porMecanico(sessao.motor, Sessao::kAlias, documento::kTrabalhos);
    porMecanico.defineIndice("Mecanico");
    porMecanico.abre();
    // Starts at the first record at or after (filial, mecanico); the loop stops at another branch
    // or mechanic, or at the first record with Fim filled.
    porMecanico.buscaProxima({static_cast<long long>(filial), static_cast<long long>(mecanico)});
    for (; !porMecanico.eof() && !porMecanico.vazio(); porMecanico.proximo()) {
        if (porMecanico.valor("Filial").comoInteiro() != filial ||
            porMecanico.valor("CodMecanico").comoInteiro() != mecanico || !porMecanico.valor("Fim").ehNulo())
            break;
        bool esteRegistro = true;
        // The record being saved is recognised by NumOS, TipoItem, Item and Seq; any other open
        // record refuses it with that record's NumOS.
        for (const char* campo : {"NumOS", "TipoItem", "Item", "Seq"})
            esteRegistro = esteRegistro && porMecanico.valor(campo) == trabalho.valor(campo);
        if (!esteRegistro) return kMecanicoOcupado + porMecanico.valor("NumOS").comoTexto();
    }
    return std::nullopt;
}

std::optional<std::string> VerificaFimDepoisDoInicio(const motor::ConjuntoDados& trabalho) {
    const auto inicio = segundos(trabalho.valor("Inicio")), fim = segundos(trabalho.valor("Fim"));
    // A missing time passes, and so do equal times, though HorasEntre gives no hours for them.
    if (inicio && fim && *inicio > *fim) return kFimAntesDoInicio;
    return std::nullopt;
}

bool SomaHorasServico(motor::Tabela& itemServico, Interacao& interacao) {
    // A second cursor on the same database as the item, limited to the item's work records by its
    // four key fields.
    motor::Tabela trabalhos(itemServico.motorDados(), itemServico.nomeBanco(), documento::kTrabalhos);
    const std::vector<Valor> chave{itemServico.valor("Filial"), itemServico.valor("NumOrca"),
                                   itemServico.valor("TipoItem"), itemServico.valor("Item")};
    trabalhos.defineFaixa(chave, chave);
    trabalhos.abre();
    ValorFixo trabalhadas, cobradas;
    for (trabalhos.primeiro(); !trabalhos.eof(); trabalhos.proximo()) {
        trabalhadas += ValorFixo::deValor(trabalhos.valor("HorasTrabalhadas"));
        cobradas += ValorFixo::deValor(trabalhos.valor("HorasCobradas"));
    }
    // If editing cannot start, false is returned and the item is left unchanged.
    if (!EditaRegistro(itemServico, interacao)) return false;
    itemServico.defineValor("HorasTrabalhadas", trabalhadas.valor());
    itemServico.defineValor("HorasCobradas", cobradas.valor());
    if (GravaRegistro(itemServico, interacao)) return true;
    // A failed post cancels the edit, so the item leaves edit mode.
    itemServico.cancela();
    return false;
}

void IniciaTrabalhoMecanico(motor::Tabela& trabalhos, const motor::ConjuntoDados& itemServico, const Momento& agora) {
    // An empty range gives Seq 1; otherwise the last record's Seq plus one, so a last Seq of 3
    // gives 4.
    int64_t seq = 1;
    if (!trabalhos.vazio()) {
        trabalhos.ultimo();
        seq = trabalhos.valor("Seq").comoInteiro() + 1;
    }
    trabalhos.insere();
    trabalhos.defineValor("Filial", itemServico.valor("Filial"));
    trabalhos.defineValor("NumOS", itemServico.valor("NumOrca"));
    trabalhos.defineValor("TipoItem", itemServico.valor("TipoItem"));
    trabalhos.defineValor("Item", itemServico.valor("Item"));
    trabalhos.defineValor("Seq", static_cast<long long>(seq));
    // The seconds are written as ":00".
    trabalhos.defineValor("Inicio", agora.data + " " + agora.hora + ":00");
    trabalhos.grava();
}

ResultadoTrabalho GravaTrabalhoMecanico(Sessao& sessao, motor::Tabela& trabalho, motor::Tabela& itemServico) {
    // A record that is not in edit or insert mode is not saved.
    if (!emEdicao(trabalho)) return ResultadoTrabalho::Falhou;
    // Both checks run before the transaction, the mechanic check first, so a refusal writes
    // nothing.
    if (const auto ocupado = VerificaMecanicoLivre(sessao, trabalho)) {
        sessao.interacao.erro(*ocupado);
        return ResultadoTrabalho::MecanicoOcupado;
    }
    if (const auto invertido = VerificaFimDepoisDoInicio(trabalho)) {
        sessao.interacao.erro(*invertido);
        return ResultadoTrabalho::FimAntesDoInicio;
    }
    const bool gravado = MudaTrabalhoESomaHoras(sessao, trabalho, itemServico, [&] { trabalho.grava(); });
    return gravado ? ResultadoTrabalho::Gravado : ResultadoTrabalho::Falhou;
}

bool ExcluiTrabalhoMecanico(Sessao& sessao, motor::Tabela& trabalho, motor::Tabela& itemServico) {
    // An empty cursor or a record still being edited gives false without starting a transaction.
    if (trabalho.vazio() || emEdicao(trabalho)) return false;
    return MudaTrabalhoESomaHoras(sessao, trabalho, itemServico, [&] { trabalho.exclui(); });
}
