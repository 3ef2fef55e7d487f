/*
 * Sums the value of the items of closed service orders by product level and by month, then prints
 * eight month columns as a 132-column text report. PreencheMovimentoPorNiveis fills the scratch
 * table tmp107 with one row per level-1 code, level-2 description, level-3 description and
 * year-month. ImprimeRelMovimentoPorNiveis reads tmp107 back and prints level headings, monthly
 * values and totals. Groups close whenever their key changes, so the table's rows must come
 * grouped by the three levels.
 */
#include <array>
#include <map>
#include <tuple>

#include "engine/banco_dados.h"
#include "engine/consulta.h"
#include "engine/texto.h"
#include "engine/transacao.h"
#include "reports/relatorio_texto.h"
#include "reports/relatorios_os.h"

using namespace relatorio;

namespace {

// The first four characters times 100 plus characters 5 and 6, as an integer in yyyymm form.
int anoMes(const std::string& iso) { return std::stoi(iso.substr(0, 4)) * 100 + std::stoi(iso.substr(5, 2)); }

// The month after: December's next is January of the next year.
int mesSeguinte(int mes) { return mes % 100 == 12 ? mes + 89 : mes + 1; }

constexpr int kColunas = 8;
using Totais = std::array<ValorFixo, kColunas>;

const char* const kTotalNivel2 = "TOTAL...................................";
const char* const kTotalPecas = "TOTAL DAS PECAS.........................";
const char* const kTotalServicos = "TOTAL DOS SERVICOS......................";
const char* const kTotalGeral = "TOTAL GERAL.............................";

// Pads with dots to 40 characters, counted as UTF-8 characters so accented names keep their width;
// written at column 4, it ends at 44, just before the values at 45.
std::string linhaNivel3(const std::string& descricao) {
    std::string r = Primeiros(descricao, 40);
    while (motor::caracteresUtf8(r) < 40) r += '.';
    return r;
}

}  // namespace

// The eight columns start at the month of `de` and step forward with mesSeguinte; e.g. 202312 + 89
// = 202401.
std::vector<int> MesesMovimento(const std::string& de) {
    std::vector<int> meses{anoMes(de)};
    while (meses.size() < kColunas) meses.push_back(mesSeguinte(meses.back()));
    return meses;
}

// The period must end within those eight months; a later `ate` is refused.
bool PeriodoMovimentoValido(const Periodo& periodo) {
    return anoMes(periodo.ate) <= MesesMovimento(periodo.de).back();
}

void PreencheMovimentoPorNiveis(Sessao& sessao, motor::Tabela& tmp107, const Periodo& periodo,
                                const std::function<void(int64_t, int64_t)>& progresso) {
    motor::Consulta q(sessao.motor, Sessao::kAlias,
                      "SELECT O.DataFimOS, I.TotalItem, P.Nivel1, N2.DESCRIC2, N3.DESCRIC3"
                      "  FROM ORCAOFIC O"
                      "  JOIN ORCAOFII I ON (I.FILIAL = O.FILIAL AND I.TIPO = O.TIPO AND I.NUMORCA = O.CODIGO)"
                      "  LEFT OUTER JOIN ESTPROMA P ON (P.FILIAL = I.FILIAL AND P.COD_REDUZ = I.COD_REDUZ)"
                      "  LEFT OUTER JOIN ESTNIV2 N2 ON (N2.FILIAL = P.FILIAL AND N2.NIVEL2 = P.NIVEL2)"
                      "  LEFT OUTER JOIN ESTNIV3 N3 ON (N3.FILIAL = P.FILIAL AND N3.NIVEL3 = P.NIVEL3)"
                      " WHERE O.FILIAL = :Filial AND O.TIPO = 'Osv'"
                      "   AND (O.DATAFIMOS BETWEEN :De AND :Ate)");
    q.defineParametro("Filial", sessao.FilialAtual);
    q.defineParametro("De", periodo.de);
    q.defineParametro("Ate", periodo.ate);
    q.abre();
    // Items of the same levels and month add into one sum, so each key becomes one row of tmp107.
    std::map<std::tuple<std::string, std::string, std::string, std::string>, ValorFixo> valores;
    const int64_t quantas = q.quantidadeRegistros();
    int64_t posicao = 0;
    for (q.primeiro(); !q.eof(); q.proximo()) {
        if (progresso) progresso(++posicao, quantas);
        const std::string data = q.valor("DataFimOS").comoTexto();
        // The month key is yyyymm text, the same form the printing reads back with std::stoi.
        const std::string mes = data.substr(0, 4) + data.substr(5, 2);
        valores[{q.valor("Nivel1").comoTexto(), q.valor("DESCRIC2").comoTexto(), q.valor("DESCRIC3").comoTexto(), mes}] +=
            ValorFixo::deValor(q.valor("TotalItem"));
    }
    motor::Transacao transacao(tmp107.banco());
    // Emptied inside the transaction, so rows from an earlier fill do not mix in.
    tmp107.esvazia();
    for (const auto& [chave, valor] : valores) {
        tmp107.insere();
        tmp107.defineValor("Nivel1", std::get<0>(chave));
        tmp107.defineValor("Nivel2", std::get<1>(chave));
        tmp107.defineValor("Nivel3", std::get<2>(chave));
        tmp107.defineValor("AnoMes", std::get<3>(chave));
        tmp107.defineValor("Valor", valor.valor());
        tmp107.grava();
    }
    transacao.confirma();
}

void ImprimeRelMovimentoPorNiveis(ImpressaoTexto& impressao, motor::Tabela& tmp107, const Periodo& periodo,
                                  bool resumido) {
    const std::vector<int> meses = MesesMovimento(periodo.de);
    std::string titulosMeses;
    for (int mes : meses) {
        // yyyymm becomes mm/yyyy plus four spaces, 11 characters per month, matching the 11-column
        // pitch of the values.
        const std::string texto = std::to_string(mes);
        titulosMeses += texto.substr(4, 2) + "/" + texto.substr(0, 4) + "    ";
    }
    PaginasRelatorio p(impressao, 132,
                       "MOVIMENTO POR NIVEIS - 8 MESES DE:" + DataBr(periodo.de) + " A " + DataBr(periodo.ate),
                       [&titulosMeses](PaginasRelatorio& p) {
                           ++p.impressao().LinhaAtual;
                           p.escreve(48, titulosMeses);
                           ++p.impressao().LinhaAtual;
                           p.tracos();
                       });
    // Prints one total line and zeroes the totals it printed, so the next group starts from zero.
    auto linhaTotal = [&p](int coluna, const std::string& rotulo, Totais& totais) {
        p.avanca();
        p.escreve(coluna, rotulo);
        for (int i = 0; i < kColunas; ++i) p.escreve(45 + 11 * i, Numero(totais[static_cast<size_t>(i)], 10));
        totais = Totais{};
    };

    p.comeca();
    Totais nivel2{}, nivel1{}, geral{};
    std::string nivel1Atual, nivel2Atual, nivel3Atual;
    bool primeira = true;
    for (tmp107.primeiro(); !tmp107.eof(); tmp107.proximo()) {
        const std::string n1 = tmp107.valor("Nivel1").comoTexto();
        const std::string n2 = tmp107.valor("Nivel2").comoTexto();
        const std::string n3 = tmp107.valor("Nivel3").comoTexto();
        // A new level 1 first closes the previous level 2 and level 1. The new level-2 heading,
        // and the level-3 heading unless summarized, print with it, since those groups start too.
        if (primeira || n1 != nivel1Atual) {
            if (!primeira) {
                linhaTotal(4, kTotalNivel2, nivel2);
                // Level-1 code "01" is labelled as parts; any other code as services.
                linhaTotal(1, nivel1Atual == "01" ? kTotalPecas : kTotalServicos, nivel1);
            }
            p.avanca(2);
            p.escreve(1, n1 == "01" ? ">>> PECAS" : ">>> SERVICOS");
            p.avanca();
            p.escreve(1, n2);
            if (!resumido) {
                p.avanca();
                p.escreve(4, linhaNivel3(n3));
            }
        } else if (n2 != nivel2Atual) {
            linhaTotal(4, kTotalNivel2, nivel2);
            p.avanca();
            p.escreve(1, n2);
            if (!resumido) {
                p.avanca();
                p.escreve(4, linhaNivel3(n3));
            }
        } else if (n3 != nivel3Atual && !resumido) {
            p.avanca();
            p.escreve(4, linhaNivel3(n3));
        }
        primeira = false;
        nivel1Atual = n1;
        nivel2Atual = n2;
        nivel3Atual = n3;

        // A month outside the eight columns matches none of them and is neither printed nor
        // totalled.
        const int mes = std::stoi(tmp107.valor("AnoMes").comoTexto());
        for (size_t i = 0; i < meses.size(); ++i) {
            if (meses[i] != mes) continue;
            const ValorFixo valor = ValorFixo::deValor(tmp107.valor("Valor"));
            // In the summary only the totals print, but the values are still summed.
            if (!resumido) p.escreve(45 + 11 * static_cast<int>(i), Numero(valor, 10));
            nivel2[i] += valor;
            nivel1[i] += valor;
            geral[i] += valor;
        }
    }
    // The last groups are closed after the loop. With an empty table the totals print zeros, under
    // the services label, since nivel1Atual is empty.
    linhaTotal(4, kTotalNivel2, nivel2);
    linhaTotal(1, nivel1Atual == "01" ? kTotalPecas : kTotalServicos, nivel1);
    linhaTotal(1, kTotalGeral, geral);
    p.termina();
}
