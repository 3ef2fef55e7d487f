/*
 * Simulates a workshop's client visits day by day and writes the resulting quotes, service orders,
 * mechanics' work, stock-withdrawal invoices and receivables. atendimento builds a Documento with
 * its items and then does one of three things: writes it as a quote, parks it in conversoes_ under
 * the day it becomes an order, or hands it to agendaOrdem, which parks orders in encerramentos_
 * under their closing day. converteOrcamentos and encerraOrdens drain the entries for the day they
 * are given, and finaliza writes whatever is still parked as it stands today. The parts of an
 * order add to the product's empenho from opening until encerraOrdens releases them just before
 * the withdrawal invoice.
 */
#include "store/demonstracao_documentos.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "session/arredonda.h"
#include "store/demonstracao_dados.h"

namespace demonstracao {

using motor::Valor;

namespace {

// Check-list flags then accessory flags of the header, one bit each in Documento::marcas.
const char* const kMarcas[] = {
    "CheCapo",      "ChePBrisa",    "CheTeto",        "CheVPortaDE",   "CheVPortaTE",   "ChePLamaTE",
    "ChePortaTE",   "CheRVisorE",   "ChePortaDE",     "CheSaiaE",      "ChePLamaDE",    "ChePiscaE",
    "CheFarolE",    "CheFaroleteE", "CheGrade",       "ChePChoqueD",   "CheFaroleteD",  "CheFarolD",
    "ChePiscaD",    "CheVidroT",    "CheVPortaTD",    "CheVPortaDD",   "CheRVisorD",    "ChePLamaDD",
    "ChePortaDD",   "CheSaiaD",     "ChePortaTD",     "ChePLamaTD",    "CheSinaleiraD", "CheTampaPMalas",
    "ChePChoqueT",  "CheSinaleiraE",
    "AceAerofolio", "AceAntena",    "AceBreakLight",  "AceChRoda",     "AceEstepe",     "AceMacaco",
    "AceRadioTF",   "AceRadioCD",   "AceTapetes",     "AceTriangulo",
};
// The first 32 names are check-list flags, bits 0 to 31, and the other 10 are accessories, so all
// 42 flags fit in the 64-bit Documento::marcas.
constexpr int kChecagens = 32;
constexpr int kTotalMarcas = static_cast<int>(sizeof kMarcas / sizeof kMarcas[0]);

// Money and quantities of documents are fixed point with four places, ties to even.
double fixo4(double x) { return std::nearbyint(x * 10000.0) / 10000.0; }
// Scaling to cents goes through fixo4 first, so binary error cannot drop a cent. 12.35 * 100 can
// land just below 1235; fixo4 makes it 1235 and trunc keeps it. 12.3456 becomes 1234.56 and is cut
// to 12.34.
double truncaCentavos(double x) { return std::trunc(fixo4(x * 100.0)) / 100.0; }

// The editor's item calculation: a percentage discount (cut to cents) wins over a money one.
void calculaItem(ItemDocumento& i) {
    // Example: bruto 99.99 at 15% gives 14.9985, which is cut to 14.99, so liquido is 85.00. With
    // no percentage, the stored money discount is taken as is.
    const double desconto =
        i.percentualDesconto > 0 ? truncaCentavos(fixo4(i.bruto * i.percentualDesconto / 100.0)) : i.valorDesconto;
    i.liquido = fixo4(i.bruto - desconto);
}

// The quantity, converted from fixed units, times the net unit price, fixed to four places.
// gravaItens, totais and the withdrawal invoice all use this same value.
double totalItem(const ItemDocumento& i) { return fixo4(emUnidades(i.quantidade) * i.liquido); }

struct Totais {
    double pecas = 0, servicos = 0;
};

// Splits the line totals into parts and services by peca and rounds each sum to cents only once,
// at the end.
Totais totais(const Documento& d) {
    double pecas = 0, servicos = 0;
    for (const auto& i : d.itens) (i.peca ? pecas : servicos) += totalItem(i);
    return {Arredonda(2, pecas), Arredonda(2, servicos)};
}

int ultimoDiaDoMes(int ano, int mes) {
    // The month's length as a difference of day numbers: the first of the next month minus the
    // first of this one, with December rolling into January of the next year.
    return diaDe(mes == 12 ? ano + 1 : ano, mes == 12 ? 1 : mes + 1, 1) - diaDe(ano, mes, 1);
}

// The next-replacement date; a day the target month lacks becomes its last day.
int proximaTroca(int dia, int validade, const std::string& tipo) {
    // "D" adds days directly, "M" adds months through a month count, and any other type adds
    // years.
    if (tipo == "D") return dia + validade;
    int a, m, d;
    dataDe(dia, a, m, d);
    if (tipo == "M") {
        // Months are counted from year zero with January as 0. Adding 1 month to 2023-12 gives
        // total 24288, which is 2024-01.
        const int total = a * 12 + (m - 1) + validade;
        a = total / 12;
        m = total % 12 + 1;
    } else {
        a += validade;
    }
    // The clamp turns Jan 31 plus one month into Feb 28 or 29, and Feb 29 plus one year into Feb
    // 28.
    return diaDe(a, m, std::min(d, ultimoDiaDoMes(a, m)));
}

// With no space, find and rfind both return npos. substr(0, npos) and substr(npos + 1), whose
// index wraps to 0, then both give the whole name, which is returned once. "Ana Maria Souza" gives
// "Ana Souza".
std::string primeiroEUltimoNome(const std::string& nome) {
    const auto primeiro = nome.substr(0, nome.find(' '));
    const auto ultimo = nome.substr(nome.rfind(' ') + 1);
    return primeiro == ultimo ? primeiro : primeiro + " " + ultimo;
}

}  // namespace

// Staff lists are filtered by role once. ultimoDiaUtil_ is today, or the day before when today is
// weekday 0, the day agendaOrdem treats as closed.
Documentos::Documentos(Contexto& c, Estoque& estoque)
    : c_(c),
      estoque_(estoque),
      orcaofic_(c.lote, "OrcaOfic.DB"),
      orcaofii_(c.lote, "OrcaOfii.DB"),
      opermeca_(c.lote, "OperMeca.DB"),
      duplicat_(c.lote, "Duplicat.DB"),
      duplica2_(c.lote, "DUPLICA2.DB"),
      mecanicos_(c.membrosCom({"Mecanico", "Aux.Mecanico"})),
      balconistas_(c.membrosCom({"Recepcionista", "Vendedor"})),
      responsaveis_(c.membrosCom({"Resp.Tecnico", "Recepcionista"})),
      ultimoDiaUtil_(diaDaSemana(c.hoje) == 0 ? c.hoje - 1 : c.hoje) {}

void Documentos::atendimento(int dia) {
    auto& r = c_.rnd;
    const bool ultimoDia = dia >= ultimoDiaUtil_;
    // Visits stop once the target header count is reached, except on the last working day, which
    // keeps opening them. Without clients or staff there is nothing to fill in.
    if ((cabecalhos_ >= c_.tam.documentos && !ultimoDia) || c_.clientes.empty() || c_.equipe.empty()) return;
    Documento d;
    d.dia = dia;
    // Arrival time in quarter hours from 7:30, so between 7:30 and 17:30.
    d.minuto = 7 * 60 + 30 + static_cast<int>(r.entre(0, 40)) * 15;
    if (!c_.veiculos.empty() && r.chance(0.95)) {
        d.veiculo = static_cast<int>(r.entre(0, static_cast<int64_t>(c_.veiculos.size()) - 1));
        const auto& v = c_.veiculos[static_cast<size_t>(d.veiculo)];
        d.cliente = v.dono;
        d.seguradora = v.seguradora;
        // Mileage grows linearly with the day: 400 days before today it is the vehicle's initial
        // km. Up to 90 km of noise is added, and the result is never below zero.
        d.km = std::max(0, v.kmInicial + (dia - c_.hoje + 400) * v.kmPorDia + static_cast<int>(r.entre(0, 90)));
    } else {
        d.cliente = static_cast<size_t>(r.entre(0, static_cast<int64_t>(c_.clientes.size()) - 1));
        d.seguradora = 700000;  // what a new document starts with when no vehicle refills it
    }
    const auto& cliente = c_.clientes[d.cliente];
    d.tipoServico = r.chance(0.18) ? "Funilaria" : "Mecânica";
    d.orcamentista = r.um(balconistas_);
    d.responsavel = r.um(responsaveis_);
    d.prazo = c_.prazoAleatorio();
    d.prazoEntrega = static_cast<int>(r.entre(1, 7));
    const double u = r.real();
    // The origin splits about 85% CLI, 4% GAR, 5% CTT, 3% FUN and 3% COR, and only GAR marks the
    // job as under warranty.
    d.origem = u < 0.85 ? "CLI" : u < 0.89 ? "GAR" : u < 0.94 ? "CTT" : u < 0.97 ? "FUN" : "COR";
    d.garantia = d.origem == "GAR";
    static const std::vector<const char*> niveis{"Vazio", "Reserva", "1/4", "1/2", "Cheio"};
    d.combustivel = r.um(niveis);
    // A company has no personal name, so the person collecting the car gets a random male name and
    // surname. In both cases only the first and last names are kept.
    d.retiradoPor = primeiroEUltimoNome(cliente.pessoa ? cliente.nome
                                                        : std::string(r.um(dados::nomesMasculinos())) + " " +
                                                              r.um(dados::sobrenomes()));
    d.servicosSolicitados = r.um(dados::sintomas());
    if (r.chance(0.15)) d.observacoes = "Cliente aguarda contato por telefone para aprovar o orçamento.";
    // Accessories are bits 32 and up. The four usual kit items are present 90% of the time, the
    // rest 30%.
    for (int b = kChecagens; b < kTotalMarcas; ++b) {
        const std::string nome = kMarcas[b];
        const bool comum = nome == "AceEstepe" || nome == "AceMacaco" || nome == "AceChRoda" || nome == "AceTriangulo";
        if (r.chance(comum ? 0.9 : 0.3)) d.marcas |= uint64_t{1} << b;
    }
    const int avarias = d.tipoServico == "Funilaria" ? static_cast<int>(r.entre(2, 6)) : static_cast<int>(r.entre(0, 1));
    // Damage marks draw check-list bits at random and can hit the same bit twice. A body-work job
    // ends with at most 2 to 6 distinct marks, a mechanical one with 0 or 1.
    for (int k = 0; k < avarias; ++k) d.marcas |= uint64_t{1} << r.entre(0, kChecagens - 1);

    // A claim is drawn only for body-work jobs whose insurer is neither 0 nor the 700000 kept by a
    // document without a vehicle.
    if (d.tipoServico == "Funilaria" && d.seguradora != 0 && d.seguradora != 700000 && r.chance(0.7)) {
        d.temSinistro = true;
        auto& s = d.sinistro;
        s.apolice = r.digitos(4) + "." + r.digitos(2) + "." + r.digitos(7);
        s.numero = r.digitos(4) + "-" + r.digitos(8);
        // The accident falls 1 to 15 days before the visit and the policy starts 20 to 340 days
        // before it. The accident therefore always lies inside the 365-day term that
        // gravaCabecalho writes.
        s.dia = dia - static_cast<int>(r.entre(1, 15));
        s.minuto = static_cast<int>(r.entre(6 * 60, 22 * 60));
        s.local = std::string(r.um(dados::logradouros())) + ", " + std::to_string(r.entre(10, 2500));
        s.condutor = cliente.pessoa ? cliente.nome : d.retiradoPor;
        s.idade = static_cast<int>(r.entre(19, 72));
        s.cnh = r.digitos(11);
        s.validadeCnh = dia + static_cast<int>(r.entre(60, 1500));
        s.velocidade = static_cast<int>(r.entre(10, 80));
        s.inicioVigencia = dia - static_cast<int>(r.entre(20, 340));
        if (!c_.vistoriadores.empty()) s.vistoriador = r.um(c_.vistoriadores).codigo;
        if (!c_.corretoras.empty()) s.corretora = r.um(c_.corretoras).codigo;
        s.boletim = r.chance(0.5);
        if (s.boletim) s.distrito = std::to_string(r.entre(1, 40)) + "º DP";
        // The deductible comes in steps of 50, from 800 to 3500, and is subtracted from the header
        // total and the receivables.
        d.franquia = 50.0 * static_cast<double>(r.entre(16, 70));
    }

    // On the last working day the draw is fixed at 0.5, which forces an order from the start.
    // Otherwise 30% stay quotes, 45% open as orders and 25% are quotes due to become orders.
    const double tipo = ultimoDia ? 0.5 : r.real();
    if (tipo >= 0.30 && tipo < 0.75) {  // a service order from the start
        d.ordem = true;
        d.diaOS = dia;
        d.minutoOS = d.minuto;
        d.kmOS = d.km;
        escolheItens(d);
        // A document whose draws kept no item is dropped before it takes a code, so codes run
        // without gaps. Quotes and orders number separately.
        if (d.itens.empty()) return;
        d.codigo = ++ultimaOrdem_;
        ++cabecalhos_;
        agendaOrdem(std::move(d));
        return;
    }
    escolheItens(d);
    if (d.itens.empty()) return;
    d.codigo = ++ultimoOrcamento_;
    ++cabecalhos_;
    // A quote's items are written now. Its header is written either on the conversion day or right
    // away.
    gravaItens(d);
    const int conversao = dia + static_cast<int>(r.entre(0, 3));
    // A quote whose conversion day falls after today is written as a plain quote now.
    if (tipo >= 0.75 && conversao <= c_.hoje) conversoes_.emplace(conversao, std::move(d));
    else gravaCabecalho(d);
}

void Documentos::escolheItens(Documento& d) {
    auto& r = c_.rnd;
    const int media = std::max(1, c_.tam.itensPorDocumento);
    // The item count is uniform over 1 to 2*media-1, whose mean is media; media 3 gives 1 to 5.
    // Draws skipped below leave fewer items.
    const int quantidade = 1 + static_cast<int>(r.entre(0, 2 * (media - 1)));
    const auto& tiposServico = dados::tiposServico();
    // Parts occupy the first quantidadePecas products and services all indices after them.
    const size_t servicos = c_.produtos.size() - c_.quantidadePecas;
    std::set<size_t> usados;
    int numero = 0;
    for (int k = 0; k < quantidade; ++k) {
        // The first draw of an order is a service whenever any service exists; each other draw is
        // a service with 42% chance.
        const bool servico = servicos > 0 && ((d.ordem && k == 0) || r.chance(0.42));
        ItemDocumento i;
        i.peca = !servico;
        if (servico) {
            // Body-work jobs take body-work services, mechanical jobs the others.
            size_t escolhido = 0;
            // Up to eight tries to match the job's kind; after eight misses the last pick is kept
            // anyway.
            for (int tentativa = 0; tentativa < 8; ++tentativa) {
                escolhido = c_.quantidadePecas + static_cast<size_t>(r.entre(0, static_cast<int64_t>(servicos) - 1));
                const bool funilaria = tiposServico[static_cast<size_t>(c_.produtos[escolhido].tipo)].funilaria;
                if (funilaria == (d.tipoServico == "Funilaria")) break;
            }
            // A repeated service loses its draw instead of drawing again.
            if (!usados.insert(escolhido).second) continue;
            const auto& p = c_.produtos[escolhido];
            i.produto = escolhido;
            // Hourly services sell whole half hours, 0.5 to 6 hours; any other service sells one
            // unit.
            i.quantidade = p.unidade == "HR" ? static_cast<int>(r.entre(1, 12)) * kUnidade / 2 : kUnidade;
            i.vendedor = mecanicos_.empty() ? 0 : r.um(mecanicos_);
            const auto& ts = tiposServico[static_cast<size_t>(p.tipo)];
            // Replacement validity is recorded only on orders, never on quotes.
            if (d.ordem && ts.validade > 0) {
                i.validade = ts.validade;
                i.tipoValidade = ts.tipoValidade;
                i.proximaTroca = proximaTroca(d.dia, i.validade, i.tipoValidade);
            }
        } else {
            // With no parts in the catalogue the draw is lost.
            if (c_.quantidadePecas == 0) continue;
            bool achou = false;
            for (int tentativa = 0; tentativa < 6 && !achou; ++tentativa) {
                // Picks go through c_.popularidade by a drawn rank, with up to six tries to find
                // an active part not already on the document.
                const size_t escolhido = c_.popularidade[static_cast<size_t>(r.inclinado(static_cast<int64_t>(c_.quantidadePecas)))];
                const auto& p = c_.produtos[escolhido];
                if (!p.ativo || usados.count(escolhido)) continue;
                const auto& tp = dados::tiposPeca()[static_cast<size_t>(p.tipo)];
                Quantidade q;
                // Fractional parts sell 0.5 to 3.0 in tenths and litres sell 1 to 5. Group 8 sells
                // two or four. Anything else sells one unit 75% of the time, else 2 to 4.
                if (p.fracionado) q = static_cast<int>(r.entre(5, 30)) * kUnidade / 10;
                else if (p.unidade == "LT") q = static_cast<int>(r.entre(1, 5)) * kUnidade;
                else if (tp.grupo == 8) q = (r.chance(0.5) ? 2 : 4) * kUnidade;
                else q = (r.chance(0.75) ? 1 : static_cast<int>(r.entre(2, 4))) * kUnidade;
                // An open order commits what it takes; a quote promises nothing.
                if (d.ordem) {
                    const Quantidade livre = estoque_.disponivel(p, d.dia);
                    // Less than a tenth free means another try.
                    if (livre < kUnidade / 10) continue;
                    // The quantity is capped to what is free, rounded down to tenths for
                    // fractional parts and to whole units otherwise. With 2.7 free of a whole-unit
                    // part, a draw of 4 becomes 2; with 0.5 free it becomes 0 and is retried.
                    q = std::min(q, p.fracionado ? livre / (kUnidade / 10) * (kUnidade / 10) : livre / kUnidade * kUnidade);
                    if (q <= 0) continue;
                }
                usados.insert(escolhido);
                i.produto = escolhido;
                i.quantidade = q;
                achou = true;
            }
            if (!achou) continue;
            auto& p = c_.produtos[i.produto];
            i.vendedor = d.orcamentista;
            // The item's cost is the product's last unit cost at four places.
            i.custo = Arredonda(4, p.ultimoCusto);
            if (d.ordem) {
                // The commitment is made at once, so disponivel already subtracts it for the next
                // draws. verificaFalta may flag the part as short.
                p.empenho += i.quantidade;
                estoque_.verificaFalta(i.produto);
            }
        }
        const auto& p = c_.produtos[i.produto];
        // Numbers come only from kept items, so they run 1, 2, 3 without gaps.
        i.item = ++numero;
        i.bruto = p.lista1;
        const double desconto = r.real();
        // 12% of items get 5, 10 or 15% off, 8% get a money discount of 2% to 8% of the price in
        // cents, and the rest get none.
        if (desconto < 0.12) i.percentualDesconto = 5.0 * static_cast<double>(r.entre(1, 3));
        else if (desconto < 0.20) i.valorDesconto = Arredonda(2, i.bruto * r.real(0.02, 0.08));
        // Sector slot 4 for parts, 1 for body-work services and 0 for other services. The slot is
        // clamped to the last configured sector, and the sector is 0 when none is configured.
        const auto setor = static_cast<size_t>(i.peca ? 4 : d.tipoServico == "Funilaria" ? 1 : 0);
        i.setor = c_.setores.empty() ? 0 : c_.setores[std::min(setor, c_.setores.size() - 1)];
        calculaItem(i);
        d.itens.push_back(std::move(i));
    }
}

void Documentos::agendaOrdem(Documento&& d) {
    auto& r = c_.rnd;
    const double u = r.real();
    // The order stays open 0 to 1 days half the time, 2 to 5 days 35% of the time, and otherwise 6
    // to 30 days.
    const int duracao = static_cast<int>(u < 0.5 ? r.entre(0, 1) : u < 0.85 ? r.entre(2, 5) : r.entre(6, 30));
    int fim = d.diaOS + duracao;
    if (diaDaSemana(fim) == 0) ++fim;  // the workshop is closed on Sundays
    // An order opened on the last working day gets a closing day after today.
    if (d.diaOS >= ultimoDiaUtil_) fim = std::max(fim, c_.hoje + 1);
    encerramentos_.emplace(fim, std::move(d));
}

void Documentos::converteOrcamentos(int dia) {
    // Every quote due on this day is handled and then erased from the map.
    auto [inicio, fim] = conversoes_.equal_range(dia);
    for (auto it = inicio; it != fim; ++it) {
        auto& q = it->second;
        // "Gerar OS" copies the quote as it stands; the order is only made when the parts
        // are still there to commit.
        bool disponivel = true;
        // Availability is checked as of the conversion day: today's entries are left out and other
        // orders' commitments subtracted.
        for (const auto& i : q.itens)
            if (i.peca && estoque_.disponivel(c_.produtos[i.produto], dia) < i.quantidade) disponivel = false;
        if (disponivel) {
            // The order copies the header but not the origin or the opening km, and its items keep
            // only quantity and prices. doOrcamento makes gravaCabecalho and gravaItens leave out
            // the fields the copy lacks.
            Documento o;
            o.ordem = true;
            o.doOrcamento = true;
            o.codigo = ++ultimaOrdem_;
            o.cliente = q.cliente;
            o.veiculo = q.veiculo;
            o.dia = q.dia;
            o.minuto = q.minuto;
            o.km = q.km;
            o.orcamentista = q.orcamentista;
            o.responsavel = q.responsavel;
            o.prazo = q.prazo;
            o.prazoEntrega = q.prazoEntrega;
            o.seguradora = q.seguradora;
            o.tipoServico = q.tipoServico;
            o.combustivel = q.combustivel;
            o.retiradoPor = q.retiradoPor;
            o.servicosSolicitados = q.servicosSolicitados;
            o.observacoes = q.observacoes;
            o.garantia = q.garantia;
            o.marcas = q.marcas;
            o.temSinistro = q.temSinistro;
            o.sinistro = q.sinistro;
            o.franquia = q.franquia;
            o.diaOS = dia;
            // The order opens an hour after the quote on the same day and never before 8:00, so a
            // 7:30 quote becomes a 9:00 order. On a later day it keeps the quote's time, or 8:00
            // if that is later.
            o.minutoOS = std::max(q.minuto, 8 * 60) + (dia == q.dia ? 60 : 0);
            for (const auto& i : q.itens) {
                ItemDocumento c;
                c.peca = i.peca;
                c.item = i.item;
                c.produto = i.produto;
                c.quantidade = i.quantidade;
                c.bruto = i.bruto;
                c.valorDesconto = i.valorDesconto;
                c.percentualDesconto = i.percentualDesconto;
                c.liquido = i.liquido;
                if (c.peca) {
                    c_.produtos[c.produto].empenho += c.quantidade;
                    estoque_.verificaFalta(c.produto);
                }
                o.itens.push_back(std::move(c));
            }
            // The quote records its order, so its header shows GerouOS and NumOS.
            q.numOS = o.codigo;
            ++cabecalhos_;
            agendaOrdem(std::move(o));
        }
        // The quote header is written either way. When parts were short it stays a plain quote
        // with NumOS 0.
        gravaCabecalho(q);
    }
    conversoes_.erase(inicio, fim);
}

void Documentos::encerraOrdens(int dia) {
    auto [inicio, fim] = encerramentos_.equal_range(dia);
    for (auto it = inicio; it != fim; ++it) {
        auto& d = it->second;
        // diaFim is set first, so the header is written as closed ("B") with its exit date, exit
        // km and executed services.
        d.diaFim = dia;
        // Work is recorded before the items, so the hours it adds to each item are in place when
        // gravaItens writes them.
        gravaTrabalho(d, dia, false);
        gravaItens(d);
        // The withdrawal: one exit invoice per order, numbered by it, with its parts.
        std::vector<ItemNota> pecas;
        for (const auto& i : d.itens) {
            if (!i.peca) continue;
            // The commitment is released before the invoice removes the physical stock, so the
            // shortage check inside gravaNota sees the part taken out once rather than both
            // committed and removed.
            c_.produtos[i.produto].empenho -= i.quantidade;
            // Each invoice line is priced at the item's net unit price and carries the item total
            // as its line value.
            pecas.push_back({i.produto, i.quantidade, i.liquido, 0.0, totalItem(i)});
        }
        CabecalhoNota h;
        h.numero = d.codigo;
        // Type 3 is a withdrawal: no tax rate and no last-sale fields.
        h.tipoNota = 3;
        h.parceiro = &c_.clientes[d.cliente];
        h.dia = dia;
        h.tipo = c_.baixaOS;
        h.ordemServico = d.codigo;
        estoque_.gravaNota(h, pecas);
        gravaCabecalho(d);
        const auto t = totais(d);
        // The receivables are the total less the deductible; gravaDuplicatas bills nothing when
        // the deductible covers it all.
        gravaDuplicatas(d, t.pecas + t.servicos - d.franquia);
    }
    encerramentos_.erase(inicio, fim);
}

void Documentos::finaliza() {
    // Quotes still waiting to convert are written as quotes.
    for (auto& [dia, q] : conversoes_) gravaCabecalho(q);
    conversoes_.clear();
    for (auto& [dia, d] : encerramentos_) {
        // Orders still pending get work up to today, where the last period may stay running. They
        // are written without a closing day, so their parts stay committed.
        gravaTrabalho(d, c_.hoje, true);
        gravaItens(d);
        gravaCabecalho(d);
    }
    encerramentos_.clear();
}

// Mechanics' work on each service item: one or two periods of whole quarter hours between the
// order's opening and its closing (or today). On an order still open, the last period of a
// recent order may still be running when its mechanic has no other open work.
void Documentos::gravaTrabalho(Documento& d, int ultimoDia, bool podeFicarAberto) {
    auto& r = c_.rnd;
    if (mecanicos_.empty()) return;
    // The count of service items tells the loop which item is last, since only its last period may
    // stay open.
    const int servicos = static_cast<int>(std::count_if(d.itens.begin(), d.itens.end(), [](const auto& i) { return !i.peca; }));
    int servico = 0;
    for (auto& i : d.itens) {
        if (i.peca) continue;
        ++servico;
        const auto& p = c_.produtos[i.produto];
        const bool porHora = p.unidade == "HR";
        const int periodos = r.chance(0.8) ? 1 : 2;
        // Work starts on the opening day or up to two days later, never after ultimoDia.
        int dia = d.diaOS + static_cast<int>(r.entre(0, std::max(0, std::min(ultimoDia - d.diaOS, 2))));
        // The start time is in quarter hours, from 8:00 to 14:00.
        int inicio = 8 * 60 + static_cast<int>(r.entre(0, 24)) * 15;
        for (int seq = 1; seq <= periodos; ++seq) {
            const int mecanico = r.um(mecanicos_);
            // Each period lasts 2 to 16 quarter hours, that is half an hour to four hours.
            const int quartos = static_cast<int>(r.entre(2, 16));
            // A period may stay running only on a pending order opened within the last three days,
            // on the last period of its last service item, for a mechanic with no open work yet,
            // and then only half the time. The set persists across orders, so each mechanic holds
            // at most one running period.
            const bool aberto = podeFicarAberto && seq == periodos && servico == servicos && d.diaOS >= c_.hoje - 3 &&
                                !mecanicosComTrabalhoAberto_.count(mecanico) && r.chance(0.5);
            double trabalhadas = 0, cobradas = 0;
            auto& g = opermeca_;
            g.novo();
            g.define("Filial", Valor(c_.filial));
            g.define("NumOS", Valor(d.codigo));
            g.define("TipoItem", Valor("Serv"));
            g.define("Item", Valor(i.item));
            g.define("Seq", Valor(seq));
            g.define("CodMecanico", Valor(mecanico));
            if (aberto) {
                mecanicosComTrabalhoAberto_.insert(mecanico);
                // A running period starts today between 8:00 and 11:00, gets no end and counts no
                // hours.
                g.define("Inicio", Valor(dataHoraIso(c_.hoje, 8 * 60 + static_cast<int>(r.entre(0, 12)) * 15)));
                g.define("Observacao", Valor("Em andamento"));
            } else {
                // Worked hours are the quarters over four. Example: 7 quarters is 1.75 hours
                // worked and 2.0 charged; an hourly item sold as 3 hours over two periods charges
                // 1.5 in each.
                trabalhadas = quartos / 4.0;
                // Hourly services charge what was sold, split over the periods; the others
                // charge the time worked rounded up to the half hour.
                cobradas = porHora ? emUnidades(i.quantidade) / periodos : std::ceil(trabalhadas * 2.0) / 2.0;
                g.define("Inicio", Valor(dataHoraIso(dia, inicio)));
                g.define("Fim", Valor(dataHoraIso(dia, inicio + quartos * 15)));
                g.define("HorasTrabalhadas", Valor(trabalhadas));
                g.define("HorasCobradas", Valor(cobradas));
            }
            g.grava();
            i.horasTrabalhadas += trabalhadas;
            i.horasCobradas += cobradas;
            // The next period starts after a 30-minute break. Past 18:00 it moves to 8:00 of the
            // next day, unless that would pass ultimoDia, in which case it runs on the same day.
            inicio += quartos * 15 + 30;
            if (inicio > 18 * 60 && dia < ultimoDia) {
                ++dia;
                inicio = 8 * 60;
            }
        }
    }
}

// Writes one row per item. Quotes call it when they are made, and orders call it once their work
// hours are in.
void Documentos::gravaItens(const Documento& d) {
    for (const auto& i : d.itens) {
        const auto& p = c_.produtos[i.produto];
        auto& g = orcaofii_;
        g.novo();
        g.define("Filial", Valor(c_.filial));
        g.define("Tipo", Valor(d.ordem ? "Osv" : "Orc"));
        g.define("NumOrca", Valor(d.codigo));
        g.define("TipoItem", Valor(i.peca ? "Peca" : "Serv"));
        g.define("Item", Valor(i.item));
        g.define("Cod_Reduz", Valor(p.codigo));
        g.define("Quantidade", Valor(emUnidades(i.quantidade)));
        g.define("PrecoUniBru", Valor(i.bruto));
        g.define("ValDesc", Valor(i.valorDesconto));
        g.define("PerDesc", Valor(i.percentualDesconto));
        g.define("PrecoUniLiq", Valor(i.liquido));
        g.define("TotalItem", Valor(totalItem(i)));
        g.define("Unid_Pad", Valor(p.unidade));
        g.define("Descr_Prod", Valor(p.nome));
        // Orders copied from a quote leave out the reference, seller, sector, cost and validity,
        // which the copy does not carry.
        if (!d.doOrcamento) {
            if (i.peca) g.define("Referencia", Valor(p.referencia));
            g.define("Cod_Vend", Valor(i.vendedor));
            g.define("Setor", Valor(i.setor));
            if (i.peca) g.define("CustoUnit", Valor(i.custo));
            g.define("QuantPedido", Valor(0.0));
            if (i.validade > 0) {
                g.define("Validade", Valor(i.validade));
                g.define("TipoValidade", Valor(i.tipoValidade));
                g.define("DtProxTroca", Valor(dataIso(i.proximaTroca)));
            }
        }
        if (!i.peca) {
            g.define("HorasTrabalhadas", Valor(i.horasTrabalhadas));
            g.define("HorasCobradas", Valor(i.horasCobradas));
        }
        g.grava();
    }
}

void Documentos::gravaCabecalho(const Documento& d) {
    const auto t = totais(d);
    auto& g = orcaofic_;
    g.novo();
    g.define("Filial", Valor(c_.filial));
    g.define("Tipo", Valor(d.ordem ? "Osv" : "Orc"));
    g.define("Codigo", Valor(d.codigo));
    g.define("Orcamentista", Valor(d.orcamentista));
    g.define("Cod_Clifor", Valor(c_.clientes[d.cliente].codigo));
    if (d.veiculo >= 0) g.define("Placa", Valor(c_.veiculos[static_cast<size_t>(d.veiculo)].placa));
    g.define("KmEntrada", Valor(d.km));
    g.define("PrazoEntrega", Valor(d.prazoEntrega));
    g.define("Complemento", Valor(false));
    g.define("Garantia", Valor(d.garantia));
    g.define("Ativo", Valor(true));
    g.define("Vct_Codigo", Valor(d.prazo));
    g.define("ValorPecas", Valor(t.pecas));
    g.define("ValorMO", Valor(t.servicos));
    g.define("ValorFranquia", Valor(d.franquia));
    // The header total is parts plus labour less the deductible, the same figure encerraOrdens
    // bills as receivables.
    g.define("ValorTotal", Valor(t.pecas + t.servicos - d.franquia));
    g.define("TipoSeg", Valor("Segurado"));
    g.define("Seguradora", Valor(d.seguradora));
    g.define("RegPolicia", Valor(d.temSinistro && d.sinistro.boletim));
    // One boolean column per flag name: kMarcas[b] holds bit b of marcas.
    for (int b = 0; b < kTotalMarcas; ++b) g.define(kMarcas[b], Valor(((d.marcas >> b) & 1) != 0));
    g.define("QtdComb", Valor(d.combustivel));
    // The collector's name is cut to 20 characters.
    g.define("NomeCondut", Valor(d.retiradoPor.substr(0, 20)));
    g.define("Responsavel", Valor(d.responsavel));
    g.define("DataEntrada", Valor(dataIso(d.dia)));
    g.define("HoraEntrada", Valor(horaIso(d.minuto)));
    g.define("HoraPrevSai", Valor(horaIso(18 * 60)));
    if (!d.doOrcamento) {
        g.define("DataPrevSai", Valor(dataIso(d.dia + d.prazoEntrega)));
        g.define("Origem", Valor(d.origem));
    }
    g.define("TipoServ", Valor(d.tipoServico));
    g.define("ServSolic", Valor(d.servicosSolicitados));
    g.define("Observacoes", Valor(d.observacoes));
    // "B" once the order has a closing day; "A" for quotes and for orders still open.
    g.define("Situacao", Valor(d.diaFim >= 0 ? "B" : "A"));
    g.define("GerouOS", Valor(d.numOS != 0));
    g.define("NumOS", Valor(d.numOS));
    g.define("Num_Pdcp", Valor(0));
    if (d.ordem) {
        g.define("DataEntrOS", Valor(dataIso(d.diaOS)));
        g.define("HoraEntrOS", Valor(horaIso(d.minutoOS)));
        if (!d.doOrcamento) g.define("KmEntrOS", Valor(d.kmOS));
    }
    if (d.diaFim >= 0) {
        g.define("DataFimOS", Valor(dataIso(d.diaFim)));
        // Exit km adds up to 25 km to the entry km.
        g.define("KmSaida", Valor(d.km + static_cast<int>(c_.rnd.entre(0, 25))));
        std::string executados;
        // Service names are joined by "; " and end with a period. An order of parts alone gets a
        // fixed sentence instead.
        for (const auto& i : d.itens)
            if (!i.peca) executados += (executados.empty() ? "" : "; ") + c_.produtos[i.produto].nome;
        g.define("ServExec", Valor(executados.empty() ? std::string("Peças substituídas.") : executados + "."));
    }
    if (d.temSinistro) {
        const auto& s = d.sinistro;
        g.define("NumApolice", Valor(s.apolice));
        g.define("IniVigencia", Valor(dataIso(s.inicioVigencia)));
        // The policy term is taken as 365 days from its start.
        g.define("FimVigencia", Valor(dataIso(s.inicioVigencia + 365)));
        g.define("NumSinistro", Valor(s.numero));
        g.define("DataSinistro", Valor(dataIso(s.dia)));
        g.define("HoraSinistro", Valor(horaIso(s.minuto)));
        g.define("LocalSinistro", Valor(s.local));
        g.define("Velocidade", Valor(s.velocidade));
        g.define("NomeCondut", Valor(s.condutor));
        g.define("IdadeCondut", Valor(s.idade));
        g.define("CNHCondut", Valor(s.cnh));
        g.define("ValidCNH", Valor(dataIso(s.validadeCnh)));
        g.define("SitVistoria", Valor("Aprovada"));
        g.define("Evento", Valor("Colisão"));
        g.define("Vistoriador", Valor(s.vistoriador));
        g.define("LocalVist", Valor("Na oficina"));
        g.define("CodCorretora", Valor(s.corretora));
        g.define("DistrPolicial", Valor(s.distrito));
        // Inspection is the day after entry and authorisation the day after inspection, each
        // capped at today. The complaint is the day after the accident, but never after entry.
        const int vistoria = std::min(d.dia + 1, c_.hoje);
        g.define("DataRecl", Valor(dataIso(std::min(s.dia + 1, d.dia))));
        g.define("HoraRecl", Valor(horaIso(10 * 60)));
        g.define("DataVist", Valor(dataIso(vistoria)));
        g.define("HoraVist", Valor(horaIso(14 * 60)));
        g.define("DataAut", Valor(dataIso(std::min(vistoria + 1, c_.hoje))));
        g.define("HoraAut", Valor(horaIso(11 * 60)));
    }
    g.grava();
}

// Receivables of a closed order by its payment terms, numbered by the order ("%6.6d"), each
// also entered by due date.
void Documentos::gravaDuplicatas(const Documento& d, double total) {
    if (total <= 0) return;
    // Without matching payment terms the whole amount falls due in 30 days. Matching terms with
    // installments replace this, and the last match wins.
    std::vector<std::pair<int, double>> parcelas{{30, 100.0}};
    for (const auto& p : c_.prazos)
        if (p.codigo == d.prazo && !p.parcelas.empty()) parcelas = p.parcelas;
    char numero[16];
    // Six digits with leading zeros: order 42 gives "000042", and "000042/2" for the second of
    // several installments.
    std::snprintf(numero, sizeof numero, "%06d", d.codigo);
    const auto& cliente = c_.clientes[d.cliente];
    double restante = Arredonda(2, total);
    for (size_t k = 0; k < parcelas.size() && restante > 0; ++k) {
        const bool ultima = k + 1 == parcelas.size();
        // Each installment but the last is its percentage of the total in cents, capped at what is
        // left. The last takes the remainder, so the installments add up exactly: 100.00 in three
        // thirds gives 33.33, 33.33 and 33.34.
        const double valor = ultima ? restante : std::min(restante, Arredonda(2, total * parcelas[k].second / 100.0));
        if (valor <= 0) continue;
        const std::string duplicata = parcelas.size() > 1 ? std::string(numero) + "/" + std::to_string(k + 1) : numero;
        const std::string entrada = dataIso(d.diaFim);
        const std::string vencimento = dataIso(d.diaFim + parcelas[k].first);
        auto& g = duplicat_;
        g.novo();
        g.define("Filial", Valor(c_.filial));
        g.define("SISTEMA", Valor("0"));
        g.define("Cod_Clifor", Valor(cliente.codigo));
        g.define("DUPLICATA", Valor(duplicata));
        g.define("DATA_ENT", Valor(entrada));
        g.define("Nota", Valor(d.codigo));
        g.define("VALOR", Valor(valor));
        // VALOR_NOTA carries what remained before this installment; only the first installment
        // also records it as the goods value.
        if (k == 0) g.define("VALOR_MERC", Valor(restante));
        g.define("VALOR_NOTA", Valor(restante));
        g.define("DATA_EMI", Valor(entrada));
        g.define("DATA_VEN", Valor(vencimento));
        g.define("DEVE_JURO", Valor("N"));
        g.define("Saldo", Valor(valor));
        g.define("Nome", Valor(cliente.nome));
        g.grava();
        // The second table indexes the same receivable by its due date.
        auto& v = duplica2_;
        v.novo();
        v.define("Filial", Valor(c_.filial));
        v.define("Sistema", Valor("0"));
        v.define("Data_Ven", Valor(vencimento));
        v.define("Duplicata", Valor(duplicata));
        v.define("Cod_Clifor", Valor(cliente.codigo));
        v.define("Data_Ent", Valor(entrada));
        v.grava();
        // The remainder is rounded to cents again after each installment, so subtraction residue
        // does not build up across installments.
        restante = Arredonda(2, restante - valor);
    }
}

}  // namespace demonstracao
