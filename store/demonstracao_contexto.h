#pragma once
// What the steps of the demo-data generator share: the branch's settings read from the
// folder, the registers generated so far, and each product's running stock.

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "store/demonstracao.h"
#include "store/demonstracao_base.h"

namespace demonstracao {

// A range of partner codes of "LIMITCOD.DB"; codes are handed out after the last one given.
struct Faixa {
    int inicio = 0, fim = 0, ultimo = 0;
    int proximo();  // std::runtime_error when the range is full
};

struct TipoMovimento {
    int estHist = 0;
    int param = 0;
};

struct Parceiro {
    int codigo = 0;
    bool pessoa = true;
    std::string nome, uf, cgc;
};

struct Veiculo {
    std::string placa;
    size_t dono = 0;     // index into the clients
    int seguradora = 0;  // partner code, 0 when uninsured
    int kmInicial = 0, kmPorDia = 0;
};

struct Membro {
    int codigo = 0;
    std::string funcao;
};

struct Produto {
    int codigo = 0;
    bool servico = false;
    int tipo = 0;  // index into the kinds of part or of service
    std::string nome, unidade, referencia;
    int fabricante = -1;  // parts: the manufacturer (level 4)
    int aplicacao = -1;   // parts: the vehicle line (level 3), -1 when it fits any
    double custoBase = 0, lista1 = 0;
    bool fracionado = false;  // sold by the metre or the kilo, in tenths
    Quantidade minimo = 0;
    int fornecedor = 0;  // partner code
    bool ativo = true;

    // Running stock of depot 1 while the months are generated.
    Quantidade fisico = 0;
    Quantidade entradasDoDia = 0;  // entered today: not available to exits until tomorrow
    int diaDasEntradas = -1;
    Quantidade empenho = 0;        // committed by open service orders
    double valor = 0;              // value of the stock at moving average cost
    double ultimoCusto = 0;
    int mesMovimento = -1;         // last month (index) with a movement
    bool emFalta = false;          // waiting in the purchase list

    // Last entry and last sale, for the product row.
    int diaEntrada = -1, diaVenda = -1;
    Quantidade qtdEntrada = 0, qtdVenda = 0;
    double precoEntrada = 0, precoVenda = 0;
    int ultimoFornecedor = 0, ultimoCliente = 0, ultimaNota = 0;
};

// Payment terms: days and share of each instalment.
struct Prazo {
    int codigo = 0;
    std::vector<std::pair<int, double>> parcelas;
};

struct Contexto {
    Contexto(motor::Motor& motor, const std::string& pasta, int filial, const Tamanhos& tamanhos, uint32_t semente,
             const Progresso& progresso);

    motor::Motor& motor;
    std::string pasta;
    int filial;
    Tamanhos tam;
    Aleatorio rnd;
    Lote lote;
    int hoje;

    // Read from the folder.
    std::string ufFilial;
    double percentualLista[7] = {};  // [2]..[6]: PERCENT_L2..PERCENT_L6
    bool simples = false;
    int ultimaNota = 0;  // the branch's last exit invoice; the generator goes on from it
    int diaUltimaNota = -1;
    Faixa clientesFaixa, vendedoresFaixa, fornecedoresFaixa, bancosFaixa, diversosFaixa;
    bool temLimites = false;
    std::vector<Prazo> prazos;
    TipoMovimento compra, venda, baixaOS;
    std::vector<TipoMovimento> outrasEntradas, outrasSaidas;

    // Generated (or, for the registers of the whole company, found).
    std::vector<Parceiro> clientes, fornecedores, seguradoras, corretoras, vistoriadores;
    std::vector<int> vendedores;
    std::vector<Veiculo> veiculos;
    std::vector<Membro> equipe;
    std::vector<int> setores;
    std::vector<Produto> produtos;  // parts first, then services
    size_t quantidadePecas = 0;
    std::vector<size_t> popularidade;  // parts from the most sold on
    std::map<std::string, int> codigosServico;  // the services register by description

    int prazoAleatorio();  // a payment-term code, 0 when the branch has none
    std::vector<int> membrosCom(std::initializer_list<const char*> funcoes) const;
};

// The steps, in the order geraDemonstracao runs them.
void leConfiguracao(Contexto& c);
void geraParceiros(Contexto& c);
void geraVeiculos(Contexto& c);
void geraCadastrosOficina(Contexto& c);  // team and sectors
void geraCadastrosFinanceiros(Contexto& c);  // what the receivables name: banks, histories ...
void preparaProdutos(Contexto& c);      // levels and services register written, products kept in memory
void geraMovimento(Contexto& c);        // invoices, documents and balances, month by month
void gravaProdutos(Contexto& c);        // the product rows, with their final stock fields
void atualizaNumeracao(Contexto& c);    // last codes given back to the branch's rows

}  // namespace demonstracao
