#pragma once
// Quotes and service orders of the demo data ("OrcaOfic.DB", "OrcaOfii.DB", "OperMeca.DB"),
// with the closing of orders as the editor writes it: the stock-withdrawal invoice, the
// receivables ("Duplicat.DB", "DUPLICA2.DB") and the order marked withdrawn.
//
// A client's visit gives a quote, a service order, or a quote that becomes a service order a
// few days later (as "Gerar OS" copies it). Parts of a service order are committed while it is
// open; the product's QTD_EMP1 ends as the sum of the part items of the orders still open.
// Orders whose closing day has not come yet stay open, and so do the orders of the last working
// day (the cars that came in today); every closed order is also withdrawn.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "store/demonstracao_contexto.h"
#include "store/demonstracao_estoque.h"

namespace demonstracao {

struct ItemDocumento {
    bool peca = true;
    int item = 0;
    size_t produto = 0;
    Quantidade quantidade = 0;
    double bruto = 0, valorDesconto = 0, percentualDesconto = 0, liquido = 0;
    int vendedor = 0, setor = 0;
    double custo = 0;
    int validade = 0;
    std::string tipoValidade;
    int proximaTroca = -1;  // day
    double horasTrabalhadas = 0, horasCobradas = 0;
};

// An insurance claim: the header fields of a body-work job paid by the insurer.
struct Sinistro {
    std::string apolice, numero, local, condutor, cnh, distrito;
    int inicioVigencia = 0, dia = 0, minuto = 0, velocidade = 0, idade = 0, validadeCnh = 0;
    int vistoriador = 0, corretora = 0;
    bool boletim = false;
};

struct Documento {
    bool ordem = false;  // "Osv", else "Orc"
    int codigo = 0;
    size_t cliente = 0;
    int veiculo = -1;
    int dia = 0, minuto = 0, km = 0;
    int orcamentista = 0, responsavel = 0, prazo = 0, prazoEntrega = 0, seguradora = 0;
    std::string tipoServico, origem, combustivel, retiradoPor, servicosSolicitados, observacoes;
    bool garantia = false;
    uint64_t marcas = 0;  // check-list and accessory flags, one bit each
    bool temSinistro = false;
    Sinistro sinistro;
    double franquia = 0;
    std::vector<ItemDocumento> itens;
    // Service orders.
    bool doOrcamento = false;
    int diaOS = -1, minutoOS = 0, kmOS = 0;
    int diaFim = -1;
    // Quotes.
    int numOS = 0;
};

class Documentos {
public:
    Documentos(Contexto& c, Estoque& estoque);

    void atendimento(int dia);  // a client's visit
    void converteOrcamentos(int dia);
    void encerraOrdens(int dia);
    void finaliza();  // what is still pending is written as it stands today

private:
    void escolheItens(Documento& d);
    void agendaOrdem(Documento&& d);
    void gravaItens(const Documento& d);
    void gravaCabecalho(const Documento& d);
    void gravaTrabalho(Documento& d, int ultimoDia, bool podeFicarAberto);
    void gravaDuplicatas(const Documento& d, double total);

    Contexto& c_;
    Estoque& estoque_;
    Gravador orcaofic_, orcaofii_, opermeca_, duplicat_, duplica2_;
    std::multimap<int, Documento> conversoes_;     // quotes by the day they become orders
    std::multimap<int, Documento> encerramentos_;  // orders by the day they close
    std::set<int> mecanicosComTrabalhoAberto_;
    int ultimoOrcamento_ = 0, ultimaOrdem_ = 0;
    int64_t cabecalhos_ = 0;
    std::vector<int> mecanicos_, balconistas_, responsaveis_;
    int ultimoDiaUtil_;
};

}  // namespace demonstracao
