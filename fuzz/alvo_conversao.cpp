// The number and date conversions of the fields: a text given to a field is either refused
// with a message naming the field, or stored in a form that is already stored (converting it
// again changes nothing) and whose text on screen converts back to the same stored value.
// The date texts the local SQL is written with (DataSql) read back as the same date.
//
// Input: a byte choosing the field, then the text.

#include <string>
#include <vector>

#include "engine/conversao_campo.h"
#include "engine/erro_banco.h"
#include "engine/sql_local.h"
#include "engine/texto.h"
#include "fuzz/alvo.h"
#include "session/textos.h"

using namespace motor;

namespace {

const std::vector<DefinicaoCampo> kCampos = {
    {"Nome", TipoCampo::Texto, 10}, {"Filial", TipoCampo::SmallInt, 0}, {"Codigo", TipoCampo::Inteiro, 0},
    {"Sequencia", TipoCampo::AutoIncremento, 0}, {"Preco", TipoCampo::Real, 0}, {"Valor", TipoCampo::Moeda, 0},
    {"Data", TipoCampo::Data, 0}, {"Hora", TipoCampo::Hora, 0}, {"Momento", TipoCampo::DataHora, 0},
    {"Ativo", TipoCampo::Logico, 0}, {"Obs", TipoCampo::Memo, 0},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    if (tamanho == 0) return 0;
    const std::string_view entrada = fuzz::texto(dados, tamanho);
    const DefinicaoCampo& campo = kCampos[dados[0] % kCampos.size()];
    const std::string texto(entrada.substr(1));

    try {
        const Valor guardado = normalizaValor(campo, Valor(texto));
        fuzz::exige(normalizaValor(campo, guardado) == guardado, "converter o valor guardado o muda", entrada);
        const std::string exibido = textoExibido(campo, guardado);
        Valor relido;
        try {
            relido = normalizaValor(campo, Valor(exibido));
        } catch (const ErroBanco& e) {
            fuzz::exige(false, "o texto exibido \"" + exibido + "\" é recusado: " + e.what(), entrada);
        }
        fuzz::exige(relido == guardado && relido.tipo() == guardado.tipo(),
                    "o texto exibido \"" + exibido + "\" não volta ao valor guardado \"" + guardado.comoTexto() + "\"", entrada);
    } catch (const ErroBanco& e) {
        fuzz::exige(std::string(e.what()).find(campo.nome) != std::string::npos, "recusa que não nomeia o campo", entrada);
    }

    if (auto iso = dataParaIso(texto)) {
        const std::string br = isoParaTextoBr(*iso);
        fuzz::exige(dataParaIso(br) == iso, "data que não volta de dd/mm/aaaa", entrada);
        std::optional<std::string> doSql;
        try {
            const std::string literal = DataSql(br);
            doSql = dataDoSqlLocal(std::string_view(literal).substr(1, literal.size() - 2));
        } catch (const ErroBanco&) {
        }
        fuzz::exige(doSql == iso, "data escrita por DataSql lida de outra forma pelo SQL local", entrada);
    }
    if (auto iso = dataHoraParaIso(texto)) fuzz::exige(dataHoraParaIso(isoParaTextoBr(*iso)) == iso, "data e hora que não volta", entrada);
    if (auto iso = horaParaIso(texto)) fuzz::exige(horaParaIso(*iso) == iso, "hora que não volta", entrada);
    return 0;
}
