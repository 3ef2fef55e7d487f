// The months of movement, day by day from the first day of the first month to today: each
// working day (Monday to Saturday) brings its purchases, clients' visits, quotes turned into
// orders, sales and closed orders, in that order; at the turn of each month its balance rows
// are written.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "session/arredonda.h"
#include "store/demonstracao_documentos.h"
#include "store/demonstracao_estoque.h"

namespace demonstracao {

namespace {

int itensDaNota(Aleatorio& r, int media) { return 1 + static_cast<int>(r.entre(0, 2 * (std::max(1, media) - 1))); }

class Notas {
public:
    Notas(Contexto& c, Estoque& e) : c_(c), e_(e) {}

    // A supplier's invoice: parts that ran short first, then parts that sell.
    void compra(int dia, int indiceMes) {
        auto& r = c_.rnd;
        if (c_.quantidadePecas == 0) return;
        const Parceiro* fornecedor = c_.fornecedores.empty() ? nullptr : &r.um(c_.fornecedores);
        std::vector<ItemNota> itens;
        std::set<size_t> usados;
        const int quantidade = itensDaNota(r, c_.tam.itensPorNota);
        auto& faltas = e_.emFalta();
        for (int k = 0; k < quantidade; ++k) {
            size_t escolhido;
            if (!faltas.empty()) {
                escolhido = faltas.front();
                faltas.pop_front();
            } else {
                escolhido = c_.popularidade[static_cast<size_t>(r.inclinado(static_cast<int64_t>(c_.quantidadePecas)))];
            }
            auto& p = c_.produtos[escolhido];
            p.emFalta = false;
            if (!p.ativo || !usados.insert(escolhido).second) continue;
            // Enough for about three times the minimum, in whole units.
            const Quantidade falta = std::max(p.minimo * 3 - (p.fisico - p.empenho), p.minimo);
            const Quantidade q = ((falta + kUnidade - 1) / kUnidade + r.entre(0, p.minimo / kUnidade)) * kUnidade;
            // Prices creep up a little every month.
            const double custo = Arredonda(2, p.custoBase * (1.0 + 0.004 * indiceMes) * r.real(0.97, 1.05));
            itens.push_back({escolhido, q, custo, 0.0, -1.0});
        }
        if (itens.empty()) return;
        CabecalhoNota h;
        auto& numero = numeros_[fornecedor ? fornecedor->codigo : 0];
        numero = numero == 0 ? static_cast<int>(r.entre(1000, 90000)) : numero + static_cast<int>(r.entre(1, 40));
        h.numero = numero;
        h.tipoNota = 1;
        h.parceiro = fornecedor;
        h.dia = dia;
        h.tipo = c_.outrasEntradas.empty() || r.chance(0.97) ? c_.compra : r.um(c_.outrasEntradas);
        h.prazo = c_.prazoAleatorio();
        e_.gravaNota(h, itens);
    }

    // A sale to a client, of parts in stock at the start of the day and not committed.
    void venda(int dia) {
        auto& r = c_.rnd;
        if (c_.quantidadePecas == 0 || c_.clientes.empty()) return;
        // Other exits (returns, transfers, adjustments) go to a supplier; sales to a client.
        const bool outra = !c_.outrasSaidas.empty() && r.chance(0.03);
        const TipoMovimento tipo = outra ? r.um(c_.outrasSaidas) : c_.venda;
        const Parceiro& cliente = outra && !c_.fornecedores.empty() ? r.um(c_.fornecedores) : r.um(c_.clientes);
        std::vector<ItemNota> itens;
        std::set<size_t> usados;
        const int quantidade = itensDaNota(r, c_.tam.itensPorNota);
        for (int k = 0; k < quantidade; ++k) {
            for (int tentativa = 0; tentativa < 6; ++tentativa) {
                const size_t escolhido =
                    c_.popularidade[static_cast<size_t>(r.inclinado(static_cast<int64_t>(c_.quantidadePecas)))];
                const auto& p = c_.produtos[escolhido];
                if (!p.ativo || usados.count(escolhido)) continue;
                const Quantidade livre = e_.disponivel(p, dia);
                const Quantidade passo = p.fracionado ? kUnidade / 10 : kUnidade;
                if (livre < passo) continue;
                Quantidade q = p.fracionado ? static_cast<int>(r.entre(5, 40)) * passo
                                            : (r.chance(0.6) ? 1 : static_cast<int>(r.entre(2, 6))) * kUnidade;
                q = std::min(q, livre / passo * passo);
                usados.insert(escolhido);
                const double preco = p.lista1;
                const double desconto = r.chance(0.1) ? Arredonda(2, emUnidades(q) * preco * 0.05) : 0.0;
                itens.push_back({escolhido, q, preco, desconto, -1.0});
                break;
            }
        }
        if (itens.empty()) return;
        CabecalhoNota h;
        h.numero = ++c_.ultimaNota;
        c_.diaUltimaNota = dia;
        h.tipoNota = 2;
        h.parceiro = &cliente;
        h.dia = dia;
        h.tipo = tipo;
        h.vendedor = c_.vendedores.empty() ? 0 : r.um(c_.vendedores);
        h.prazo = c_.prazoAleatorio();
        e_.gravaNota(h, itens);
    }

private:
    Contexto& c_;
    Estoque& e_;
    std::map<int, int> numeros_;  // last invoice number of each supplier
};

// Spreads a count over the given days at random.
void distribui(Aleatorio& r, std::vector<int>& porDia, const std::vector<int>& dias, int64_t quantidade, int primeiroDia) {
    if (dias.empty()) return;
    for (int64_t k = 0; k < quantidade; ++k)
        ++porDia[static_cast<size_t>(dias[static_cast<size_t>(r.entre(0, static_cast<int64_t>(dias.size()) - 1))] - primeiroDia)];
}

}  // namespace

void geraMovimento(Contexto& c) {
    auto& r = c.rnd;
    const int meses = std::max(1, c.tam.meses);
    const int primeiroMes = somaMeses(primeiroDiaDoMes(c.hoje), -(meses - 1));
    const int totalDias = c.hoje - primeiroMes + 1;

    // How many invoices and visits each day gets. The current month gets its share of the
    // working days gone by.
    std::vector<int> notas(static_cast<size_t>(totalDias)), visitas(static_cast<size_t>(totalDias));
    std::vector<int> diasUteis;
    for (int m = 0; m < meses; ++m) {
        const int inicio = somaMeses(primeiroMes, m), fim = somaMeses(primeiroMes, m + 1);
        std::vector<int> doMes;
        int uteisDoMes = 0;
        for (int d = inicio; d < fim; ++d) {
            if (diaDaSemana(d) == 0) continue;
            ++uteisDoMes;
            if (d <= c.hoje) doMes.push_back(d);
        }
        const auto quantidade = static_cast<int64_t>(std::llround(static_cast<double>(c.tam.notasPorMes) *
                                                                  static_cast<double>(doMes.size()) / std::max(1, uteisDoMes)));
        distribui(r, notas, doMes, quantidade, primeiroMes);
        diasUteis.insert(diasUteis.end(), doMes.begin(), doMes.end());
    }
    // A visit gives about 1.2 headers (a quarter of them a quote and the order made from it).
    distribui(r, visitas, diasUteis, static_cast<int64_t>(std::ceil(c.tam.documentos / 1.2)), primeiroMes);
    // Cars come in on the last working day too: their orders are the ones open today.
    if (!diasUteis.empty() && c.tam.documentos > 0) {
        auto& ultimo = visitas[static_cast<size_t>(diasUteis.back() - primeiroMes)];
        ultimo = std::max(ultimo, 2);
    }

    Estoque estoque(c);
    Documentos documentos(c, estoque);
    Notas movimento(c, estoque);
    // Nothing is in stock at the start: the first purchases bring every active part in.
    for (size_t i : c.popularidade) estoque.verificaFalta(i);

    c.lote.etapa("Notas, orçamentos e ordens de serviço", totalDias);
    int mes = 0;
    estoque.defineMes(0);
    for (int k = 0; k < totalDias; ++k) {
        const int dia = primeiroMes + k;
        if (dia >= somaMeses(primeiroMes, mes + 1)) {
            estoque.fechaMes(mes, somaMeses(primeiroMes, mes));
            estoque.defineMes(++mes);
        }
        const int total = notas[static_cast<size_t>(k)];
        int entradas = 0;
        for (int n = 0; n < total; ++n) entradas += r.chance(mes == 0 ? 0.6 : 0.3);
        for (int n = 0; n < entradas; ++n) movimento.compra(dia, mes);
        for (int n = 0; n < visitas[static_cast<size_t>(k)]; ++n) documentos.atendimento(dia);
        documentos.converteOrcamentos(dia);
        for (int n = entradas; n < total; ++n) movimento.venda(dia);
        documentos.encerraOrdens(dia);
        c.lote.avanca(k + 1);
    }
    documentos.finaliza();
    estoque.fechaMes(mes, somaMeses(primeiroMes, mes));
}

}  // namespace demonstracao
