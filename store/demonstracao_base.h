#pragma once
// The tools the demo-data generator is built from: a random source that gives the same
// sequence on every library, calendar days, the check digits of CPF, CNPJ and EAN-13, and a
// writer that appends rows in batched transactions and tells the progress.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/motor.h"
#include "engine/tabela.h"
#include "engine/transacao.h"
#include "store/progresso.h"

namespace demonstracao {

// Only the engine itself is taken from the library: its sequence is fixed by the standard,
// while the library's distributions differ between versions.
class Aleatorio {
public:
    explicit Aleatorio(uint32_t semente) : g_(semente) {}
    int64_t entre(int64_t minimo, int64_t maximo);  // both included
    double real();                                   // [0, 1)
    double real(double minimo, double maximo);
    bool chance(double probabilidade) { return real() < probabilidade; }
    // Leans towards the first positions: the square of a uniform number.
    int64_t inclinado(int64_t quantidade);
    template <class T>
    const T& um(const std::vector<T>& v) {
        return v[static_cast<size_t>(entre(0, static_cast<int64_t>(v.size()) - 1))];
    }
    std::string digitos(int quantidade);

private:
    uint64_t bruto64() { return (static_cast<uint64_t>(g_()) << 32) | g_(); }
    std::mt19937 g_;
};

// Calendar days counted from 1970-01-01.
int diaDe(int ano, int mes, int dia);
void dataDe(int dia, int& ano, int& mes, int& d);
std::string dataIso(int dia);                        // "YYYY-MM-DD"
std::string dataHoraIso(int dia, int minutoDoDia);   // "YYYY-MM-DD HH:MM:SS"
std::string horaIso(int minutoDoDia);                // "HH:MM:SS"
std::string anoMes(int dia);                         // "YYYYMM"
int diaDaSemana(int dia);                            // 0 Sunday … 6 Saturday
int hoje();                                          // today, local time
int primeiroDiaDoMes(int dia);
int somaMeses(int primeiroDia, int meses);           // first day of the month so many months on

// Nine digits give the eleven of a CPF, twelve the fourteen of a CNPJ.
std::string completaCpf(const std::string& noveDigitos);
std::string completaCnpj(const std::string& dozeDigitos);
// Twelve digits give the thirteen of an EAN-13.
std::string completaEan13(const std::string& dozeDigitos);

// Quantities move as whole ten-thousandths, so a running balance never drifts.
using Quantidade = int64_t;
constexpr Quantidade kUnidade = 10000;
inline double emUnidades(Quantidade q) { return static_cast<double>(q) / kUnidade; }

// Rows appended in one data folder: a transaction open all along, committed every
// kLinhasPorTransacao rows. Each commit writes again every index page it touched, and the
// items of invoices land all over their indexes, so large batches save most of that work
// (the large set takes a third less time than with batches of 20,000 rows); an unfinished
// generation keeps the batches already committed.
class Lote {
public:
    static constexpr int kLinhasPorTransacao = 200000;

    Lote(motor::Motor& motor, std::string pasta, Progresso progresso);
    ~Lote();  // an unfinished batch is undone
    Lote(const Lote&) = delete;
    Lote& operator=(const Lote&) = delete;

    motor::Motor& motor() { return motor_; }
    const std::string& pasta() const { return pasta_; }

    void etapa(const std::string& nome, int64_t total);
    void avanca(int64_t feito);  // reported when it moved a hundredth of the total, and at the end
    void garanteTransacao();
    void linhaGravada();
    void termina();  // commits what is pending
    int64_t linhas() const { return linhas_; }

private:
    motor::Motor& motor_;
    std::string pasta_;
    Progresso progresso_;
    std::unique_ptr<motor::Transacao> transacao_;
    int pendentes_ = 0;
    int64_t linhas_ = 0;
    std::string etapa_;
    int64_t total_ = 0, relatado_ = -1;
};

// Appends rows to one table. Field positions are looked up once per name; the names passed
// are string literals, whose addresses are stable.
class Gravador {
public:
    Gravador(Lote& lote, const std::string& nomeTabela);
    void novo();
    void define(const char* campo, const motor::Valor& valor);
    void grava();

private:
    int indice(const char* campo);
    Lote& lote_;
    motor::Tabela tabela_;
    std::unordered_map<const char*, int> indices_;
};

}  // namespace demonstracao
