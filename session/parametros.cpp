/*
 * Loads the company parameter table once into an in-memory copy held by the session and reads
 * typed values from it. CarregaParametrosEmpresa queries ParametrosEmpresa for one branch or for
 * all and copies every row and column into a TabelaMemoria. leParametro makes sure the copy
 * exists, finds the parameter by name and converts one value column. LiberaParametros drops the
 * copy, so the next read queries again; NaoGeraMovEstoque reads its own configuration table
 * directly on each call.
 */
#include "session/parametros.h"

#include <charconv>
#include <exception>
#include <functional>
#include <stdexcept>

#include "engine/consulta.h"
#include "engine/tabela.h"
#include "engine/tabela_memoria.h"

namespace {

// The whole text must be a decimal number: "", " 1" and "1a" throw, while a leading minus parses.
// The throw lands in CarregaParametrosEmpresa's handler, which shows it and returns false.
long long numeroFilial(const std::string& filialTexto) {
    long long n = 0;
    const char* fim = filialTexto.data() + filialTexto.size();
    auto [parou, erro] = std::from_chars(filialTexto.data(), fim, n);
    if (filialTexto.empty() || erro != std::errc() || parou != fim)
        throw std::invalid_argument("'" + filialTexto + "' não é um número de filial");
    return n;
}

// padrao is returned when loading failed, when the name is absent, and when the lookup or
// conversion throws; only the last case shows a message here.
template <typename T>
T leParametro(Sessao& sessao, const std::string& nomeBanco, const std::string& filialTexto, const std::string& nome,
              const char* campoValor, T padrao, const std::function<T(const motor::Campo&)>& converte) {
    if (!CarregaParametrosEmpresa(sessao, nomeBanco, filialTexto)) return padrao;
    try {
        auto& cache = *sessao.cacheParametros;
        if (!cache.localiza("NomeParametro", {nome})) return padrao;
        return converte(cache.campo(campoValor));
    } catch (const std::exception& e) {
        sessao.interacao.erro(std::string("Erro na leitura de parametro : ") + e.what());
        return padrao;
    }
}

}  // namespace

bool CarregaParametrosEmpresa(Sessao& sessao, const std::string& nomeBanco, const std::string& filialTexto) {
    // Any existing cache ends the call, whatever database or branch is named now.
    if (sessao.cacheParametros) return true;
    try {
        motor::Consulta consulta(sessao.motor, nomeBanco);
        if (filialTexto == kTodasFiliaisParametros) {
            consulta.defineSql("SELECT * FROM ParametrosEmpresa");
        } else {
            consulta.defineSql("SELECT * FROM ParametrosEmpresa WHERE Filial = :Filial");
            consulta.defineParametro("Filial", numeroFilial(filialTexto));
        }
        consulta.abre();
        // The copy's fields come from the query, so the column indices below match.
        auto cache = std::make_unique<motor::TabelaMemoria>(sessao.motor, motor::TabelaMemoria::definicaoDe(consulta));
        cache->abre();
        for (consulta.primeiro(); !consulta.eof(); consulta.proximo()) {
            cache->insere();
            for (int i = 0; i < consulta.quantidadeCampos(); ++i) cache->defineValor(i, consulta.valor(i));
            cache->grava();
        }
        // The cache reaches the session only after every row is copied, so a failure midway leaves
        // no partial cache.
        sessao.cacheParametros = std::move(cache);
        return true;
    } catch (const std::exception& e) {
        sessao.interacao.erro(std::string("Erro na abertura da sessão de parametros : ") + e.what());
        return false;
    }
}

bool ParametroBooleano(Sessao& sessao, const std::string& nomeBanco, const std::string& filialTexto,
                       const std::string& nome) {
    return leParametro<bool>(sessao, nomeBanco, filialTexto, nome, "ValorBoolean", false,
                             [](const motor::Campo& c) { return c.comoBool(); });
}

int ParametroNumerico(Sessao& sessao, const std::string& nomeBanco, const std::string& filialTexto,
                      const std::string& nome) {
    return leParametro<int>(sessao, nomeBanco, filialTexto, nome, "ValorNumerico", 0,
                            [](const motor::Campo& c) { return static_cast<int>(c.comoInteiro()); });
}

std::string ParametroTexto(Sessao& sessao, const std::string& nomeBanco, const std::string& filialTexto,
                           const std::string& nome) {
    return leParametro<std::string>(sessao, nomeBanco, filialTexto, nome, "ValorStr", std::string(),
                                    [](const motor::Campo& c) { return c.comoTexto(); });
}

void LiberaParametros(Sessao& sessao) { sessao.cacheParametros.reset(); }

bool NaoGeraMovEstoque(Sessao& sessao) {
    motor::Tabela configuracao(sessao.motor, Sessao::kAlias, "QuovantaCfg.db");
    configuracao.abre();
    // An empty table gives false without reading the field.
    return !configuracao.vazio() && configuracao.campo("NaoGeraMovEstoque").comoBool();
}
