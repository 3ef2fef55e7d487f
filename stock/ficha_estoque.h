#pragma once
// The stock card of one product and month: the opening balance carried from the previous month,
// every movement of the month in the order of the "AnoMes" index with the running balance after
// it, the closing value and, for the general window, the price lists and the pending orders.
//
// The card is gathered whole when "Iniciar" is pressed and then shown as pages of eleven lines:
// the window holds which page it shows, so "Proximo" only turns the page and nothing waits in a
// loop of its own.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/tabela.h"
#include "session/sessao.h"

inline constexpr int kLinhasPorPagina = 11;

// What the card lists. The general window gives a depot range (a bound of 0 counts as empty)
// and may ask for the second unit; the reduced one an exact depot (its colour) and size.
struct FiltroFicha {
    enum class Janela { Geral, Reduzida };
    Janela janela = Janela::Geral;
    std::string mesAno;  // "MMYYYY" or "MM/YYYY"
    int produto = 0;
    std::string tamanho;  // empty: every size
    int depositoDe = 0, depositoAte = 0;
    bool quant2 = false;
};

struct LinhaFicha {
    int dia = 0;
    int nota = 0;
    int tipoNota = 0;
    int clifor = 0;
    std::string nomeClifor;  // empty when the partner is not registered
    std::string dataEntrada;  // dd/mm/yyyy
    std::optional<int> estHist;  // none when the invoice header is missing
    std::string ordemCliente;     // the header's OC_DOCLIE
    double quantidade = 0;
    double precoUnitario = 0;
    double custoMedio = 0;
    double saldo = 0;  // running balance after this line
};

struct FichaEstoque {
    double valorAnterior = 0, quantidadeAnterior = 0;
    double medioInicial = 0;  // value / quantity, or the value itself when either is 0
    std::vector<LinhaFicha> linhas;
    double valorFinal = 0, quantidadeFinal = 0;
    // The general window's price labels and their captions (blank: left empty).
    std::array<std::string, 5> listas{};
    std::array<std::string, 5> titulosListas{"Lista 1", "Lista 2", "Lista 3", "Lista 4", "Lista 5"};
    double vales = 0, pedidos = 0, compras = 0;
};

// The depot range of the general window's two boxes: an empty box counts as 0, a "to" below the
// "from" is raised to it, and the range filters only when both bounds are non-zero.
struct FaixaDepositos {
    int de = 0, ate = 0;
    bool filtra() const { return de != 0 && ate != 0; }
};
FaixaDepositos FaixaDosDepositos(const std::string& de, const std::string& ate);

// The tables a card window opens once and every "Iniciar" walks: those the recomputation is
// given, the product row it keeps, and the orders of the pending quantities.
struct TabelasFicha {
    explicit TabelasFicha(Sessao& sessao);
    motor::Tabela notas, notai, sldpr, histest, estproma, pdcpi, pdcps;
};

// Gathers the card. Refuses with "Periodo Sem Acesso" the months a variant keeps closed
// (general window: 177 before 01/2004, 160 before 01/2008; reduced: 51 before 01/2004). When
// the processing date accepts the month's first day for "ESTOQUE", the month's average cost is
// recomputed for the product first (RecalculaCustoMedio); otherwise its message was shown and
// the card lists what is stored. nullopt when refused or when the month is not a month (the
// reason shown through the session's port).
//
// An item whose invoice header is missing is listed with no movement type and leaves the
// running balance as it was: without its header nothing says whether it entered or left.
std::optional<FichaEstoque> MontaFichaEstoque(Sessao& sessao, TabelasFicha& tabelas, const FiltroFicha& filtro);

// The messages a line brings when it is shown: for a missing header, "Nota nao cadastrada: …"
// and then "Saldo incorreto".
std::vector<std::string> MensagensDaLinha(const LinhaFicha& linha);

// The page state of a card on screen: page N shows lines 11N to 11N+10.
class PaginasFicha {
public:
    void inicia(FichaEstoque ficha);
    void limpa();
    bool ativa() const { return ficha_.has_value(); }
    const FichaEstoque& ficha() const { return *ficha_; }
    int pagina() const { return pagina_; }
    int paginas() const;
    // The lines of the page shown (at most eleven).
    std::vector<const LinhaFicha*> linhasDaPagina() const;
    // Whether the last page is shown: then the closing and the pending orders show too.
    bool ultima() const { return !ativa() || pagina_ + 1 >= paginas(); }
    // Moves to the next page; false (and nothing changes) on the last.
    bool proxima();

private:
    std::optional<FichaEstoque> ficha_;
    int pagina_ = 0;
};

// "%12.4f" and the like with the decimal comma and no thousands separator.
std::string FormataFixo(double valor, int casas, int largura);
