/*
 * Writes audit rows into one table per month and keeps a dictionary of the names logged.
 * GravaLogSistema turns the time point into local date and time, commits the row in its own
 * transaction, creating the month's table from DefinicaoLogSistema if absent, then in a second
 * transaction adds the window, the action's description and the table to LogSys_Tipos.db when not
 * yet present. Any std::exception from either step is shown through the session and not rethrown.
 */
#include "session/log_sistema.h"

#include <ctime>
#include <exception>
#include <utility>

#include "engine/conversao_campo.h"
#include "engine/tabela.h"
#include "engine/transacao.h"
#include "session/textos.h"

namespace {

using motor::TipoCampo;

// Left-pads with zeros to the width: digitos(3, 2) gives "03".
std::string digitos(int n, int tamanho) { return CompletaEsquerda(std::to_string(n), tamanho, '0'); }

struct Momento {
    std::string dataIso, hora;
    int mes, ano;
};

// Gives the ISO date "YYYY-MM-DD", the time "HH:MM:SS", and the month (1 to 12) and year that
// choose the month's table.
Momento momentoLocal(std::chrono::system_clock::time_point agora) {
    const std::time_t t = std::chrono::system_clock::to_time_t(agora);
    std::tm local{};
    localtime_r(&t, &local);
    const int ano = local.tm_year + 1900, mes = local.tm_mon + 1;
    return {digitos(ano, 4) + "-" + digitos(mes, 2) + "-" + digitos(local.tm_mday, 2),
            digitos(local.tm_hour, 2) + ":" + digitos(local.tm_min, 2) + ":" + digitos(local.tm_sec, 2), mes, ano};
}

// The dictionary is searched by the name as it is stored: cut to the field, blank as null.
bool temNome(motor::Tabela& tipos, const std::string& nome) {
    // Normalizing as the field stores it lets a name longer than 60 characters match its cut
    // stored copy instead of being added again on every call.
    const auto& campo = tipos.definicaoCampo(tipos.indiceCampo("Campo"));
    return tipos.localiza("Campo", {motor::normalizaValor(campo, motor::Valor(nome))});
}

}  // namespace

motor::DefinicaoTabela DefinicaoLogSistema(int mes, int ano) {
    // AutoInc closes the key: two desktops may log the same window, action and user in one second.
    return {"LogSys_" + digitos(mes % 100, 2) + "_" + digitos(ano, 4) + ".db",
            {{"Filial", TipoCampo::Inteiro, 0},
             {"Data", TipoCampo::Data, 0},
             {"Hora", TipoCampo::Hora, 0},
             {"Janela", TipoCampo::Texto, 60},
             {"Acao", TipoCampo::Texto, 1},
             {"Usuario", TipoCampo::Texto, 6},
             {"AutoInc", TipoCampo::AutoIncremento, 0},
             {"Tabela", TipoCampo::Texto, 30},
             {"Log", TipoCampo::Texto, 250}},
            {{"", {"Filial", "Data", "Hora", "Janela", "Acao", "Usuario", "AutoInc"}, true, true, false}}};
}

motor::DefinicaoTabela DefinicaoTiposLogSistema() {
    return {"LogSys_Tipos.db", {{"Tipo", TipoCampo::Texto, 1}, {"Campo", TipoCampo::Texto, 60}}, {}};
}

std::string DescricaoAcaoLogSistema(const std::string& acao) {
    // A linear search of the eight letters.
    for (const auto& a : kAcoesLogSistema)
        if (acao == a.letra) return a.descricao;
    return {};
}

void GravaLogSistema(Sessao& sessao, int filial, const std::string& janela, const std::string& acao,
                     const std::string& usuario, const std::string& tabela, const std::string& log,
                     std::chrono::system_clock::time_point agora) {
    const Momento m = momentoLocal(agora);
    try {
        // Both transactions below run on this company-folder database.
        auto& banco = sessao.motor.banco(sessao.DirDados);
        // The row is committed on its own first: the dictionary is only an index of names, and
        // a failure there must never take the audit row with it.
        {
            motor::Transacao transacao(banco);
            const auto definicaoMes = DefinicaoLogSistema(m.mes, m.ano);
            // The month's table is created inside the row's transaction, on the month's first log.
            if (!banco.existeTabela(definicaoMes.nome)) banco.criaTabela(definicaoMes);
            motor::Tabela linhas(sessao.motor, sessao.DirDados, definicaoMes.nome);
            linhas.abre();
            linhas.insere();
            linhas.campo("Filial") = filial;
            linhas.campo("Data") = m.dataIso;
            linhas.campo("Hora") = m.hora;
            linhas.campo("Janela") = janela;
            linhas.campo("Acao") = acao;
            // An empty user is stored as "Nenhum".
            linhas.campo("Usuario") = usuario.empty() ? std::string("Nenhum") : usuario;
            linhas.campo("Tabela") = tabela;
            linhas.campo("Log") = log;
            linhas.grava();
            linhas.fecha();
            transacao.confirma();
        }

        motor::Transacao transacao(banco);
        const auto definicaoTipos = DefinicaoTiposLogSistema();
        if (!banco.existeTabela(definicaoTipos.nome)) banco.criaTabela(definicaoTipos);
        motor::Tabela tipos(sessao.motor, sessao.DirDados, definicaoTipos.nome);
        tipos.abre();
        const std::pair<const char*, std::string> nomes[] = {
            {"J", janela}, {"A", DescricaoAcaoLogSistema(acao)}, {"T", tabela}};
        for (const auto& [tipo, nome] : nomes) {
            // A name already in the dictionary is skipped, so each name is stored once per search
            // by temNome.
            if (temNome(tipos, nome)) continue;
            tipos.insere();
            tipos.campo("Tipo") = tipo;
            tipos.campo("Campo") = nome;
            tipos.grava();
        }
        tipos.fecha();
        transacao.confirma();
    } catch (const std::exception& e) {
        // Shown, not rethrown, so the caller's own work goes on.
        sessao.interacao.erro(std::string("Erro ao gravar log de sistema : ") + "\r\n" + e.what() + "\r\n");
    }
}
