/*
 * Creates a new document header. It opens the headers table and, inside the action that
 * ExecutaAcaoDocumento runs, inserts a row, fills in its defaults and hands it to GravaNumerado,
 * which chooses the stored number starting at `candidato`. The number leaves the lambda through
 * the captured `numero`, and the function returns it only when the action reports success.
 */
#include "quotes/inclusao_documento.h"

#include "quotes/acao_transacao.h"
#include "quotes/campos_cabecalho.h"
#include "quotes/numeracao.h"
#include "quotes/tabelas_documento.h"

namespace {

// A branch whose ModeloFatNf equals this value starts its documents with no client and no plate.
constexpr int kModeloSemClienteInicial = 363;

}  // namespace

std::optional<int64_t> IncluiDocumento(Sessao& sessao, const NovoDocumento& novo, int64_t candidato,
                                       const Momento& agora) {
    motor::Tabela cabecalhos(sessao.motor, Sessao::kAlias, documento::kCabecalhos);
    cabecalhos.abre();
    const bool semCliente = sessao.ModeloFatNf == kModeloSemClienteInicial;
    int64_t numero = 0;
    const bool incluido = ExecutaAcaoDocumento(sessao, [&](Interacao&) {
        cabecalhos.insere();
        cabecalhos.defineValor("Filial", sessao.FilialAtual);
        cabecalhos.defineValor("Tipo", novo.tipo);
        // With semCliente the client code is 0 and the plate is empty, whatever `novo` carries
        // from the list's current row.
        cabecalhos.defineValor("Cod_Clifor", static_cast<long long>(semCliente ? 0 : novo.codClifor));
        cabecalhos.defineValor("Placa", semCliente ? std::string() : novo.placa);
        cabecalhos.defineValor("DataEntrada", agora.data);
        cabecalhos.defineValor("HoraEntrada", agora.hora);
        cabecalhos.defineValor("TipoServ", "Mecânica");
        cabecalhos.defineValor("Complemento", false);
        cabecalhos.defineValor("Garantia", false);
        cabecalhos.defineValor("Ativo", true);
        cabecalhos.defineValor("RegPolicia", false);
        // Every check-list and accessory field named in documento starts false.
        for (const char* campo : documento::kCamposCheckList) cabecalhos.defineValor(campo, false);
        for (const char* campo : documento::kCamposAcessorios) cabecalhos.defineValor(campo, false);
        cabecalhos.defineValor("TipoSeg", "Segurado");
        cabecalhos.defineValor("Seguradora", 700000);
        cabecalhos.defineValor("Situacao", documento::kAberta);
        cabecalhos.defineValor("Origem", "CLI");
        // The posting step comes last so that every default is set before the row is posted. It
        // moves past numbers that are already taken, and on any other error it cancels the insert
        // and rethrows.
        numero = GravaNumerado(cabecalhos, candidato);
        return true;
    });
    // `numero` holds a stored number only when the action succeeded.
    if (!incluido) return std::nullopt;
    return numero;
}
