/*
 * Implements the generator's building blocks. A random source draws only raw engine output, so a
 * seed gives the same numbers everywhere. Calendar conversions use day counts from 1970-01-01.
 * Check digits are computed by modulo 11. Gravador writes rows through a Lote, which opens a
 * transaction on the first row of a batch and commits every kLinhasPorTransacao rows.
 */
#include "store/demonstracao_base.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "engine/erro_banco.h"
#include "session/arredonda.h"

namespace demonstracao {

// ---------------- Aleatorio ----------------

int64_t Aleatorio::entre(int64_t minimo, int64_t maximo) {
    // An empty or reversed range returns minimo without drawing, so it does not advance the
    // sequence.
    if (maximo <= minimo) return minimo;
    // The +1 makes both ends reachable: entre(0, 9) takes the draw modulo 10.
    const auto faixa = static_cast<uint64_t>(maximo - minimo) + 1;
    return minimo + static_cast<int64_t>(bruto64() % faixa);
}

// The top 53 bits, scaled by 1/2^53, give an evenly spaced value that can be 0 but never 1.
double Aleatorio::real() { return static_cast<double>(bruto64() >> 11) * (1.0 / 9007199254740992.0); }

double Aleatorio::real(double minimo, double maximo) { return minimo + (maximo - minimo) * real(); }

int64_t Aleatorio::inclinado(int64_t quantidade) {
    if (quantidade <= 1) return 0;
    const double u = real();
    // Squaring bunches results low. With quantidade 100, half of all draws fall below 25, since u²
    // < 0.25 whenever u < 0.5.
    auto i = static_cast<int64_t>(u * u * static_cast<double>(quantidade));
    return i < quantidade ? i : quantidade - 1;
}

std::string Aleatorio::digitos(int quantidade) {
    std::string s;
    for (int i = 0; i < quantidade; ++i) s += static_cast<char>('0' + entre(0, 9));
    return s;
}

// ---------------- calendar ----------------

int diaDe(int ano, int mes, int dia) {
    // Days from civil (proleptic Gregorian), counted from 1970-01-01.
    ano -= mes <= 2;
    // Years are counted from March, so February's leap day ends the year. An era is 400 years, or
    // 146097 days. For 1970-01-01 this yields era 4, anoDaEra 369 and diaDoAno 306, and 584388 +
    // 135080 - 719468 = 0.
    const int era = (ano >= 0 ? ano : ano - 399) / 400;
    const int anoDaEra = ano - era * 400;
    const int diaDoAno = (153 * (mes + (mes > 2 ? -3 : 9)) + 2) / 5 + dia - 1;
    const int diaDaEra = anoDaEra * 365 + anoDaEra / 4 - anoDaEra / 100 + diaDoAno;
    return era * 146097 + diaDaEra - 719468;
}

void dataDe(int dia, int& ano, int& mes, int& d) {
    // This is the inverse of diaDe: shift to the March-based epoch, find the era and the year
    // within it, then recover month and day from the 153-day five-month cycle.
    dia += 719468;
    const int era = (dia >= 0 ? dia : dia - 146096) / 146097;
    const int diaDaEra = dia - era * 146097;
    const int anoDaEra = (diaDaEra - diaDaEra / 1460 + diaDaEra / 36524 - diaDaEra / 146096) / 365;
    const int diaDoAno = diaDaEra - (365 * anoDaEra + anoDaEra / 4 - anoDaEra / 100);
    const int mp = (5 * diaDoAno + 2) / 153;
    d = diaDoAno - (153 * mp + 2) / 5 + 1;
    mes = mp < 10 ? mp + 3 : mp - 9;
    ano = anoDaEra + era * 400 + (mes <= 2);
}

std::string dataIso(int dia) {
    int a, m, d;
    dataDe(dia, a, m, d);
    char s[48];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d", a, m, d);
    return s;
}

std::string horaIso(int minutoDoDia) {
    char s[48];
    // Hours wrap past midnight: minute 1500 prints "01:00:00".
    std::snprintf(s, sizeof s, "%02d:%02d:00", minutoDoDia / 60 % 24, minutoDoDia % 60);
    return s;
}

std::string dataHoraIso(int dia, int minutoDoDia) { return dataIso(dia) + " " + horaIso(minutoDoDia); }

std::string anoMes(int dia) {
    int a, m, d;
    dataDe(dia, a, m, d);
    char s[48];
    std::snprintf(s, sizeof s, "%04d%02d", a, m);
    return s;
}

// Day 0 gives (0 + 11) % 7 = 4, Thursday. The +11 keeps negative days, whose remainder is between
// -6 and 0, non-negative.
int diaDaSemana(int dia) { return ((dia % 7) + 11) % 7; }  // 1970-01-01 was a Thursday

int hoje() {
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    localtime_r(&agora, &local);
    return diaDe(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int primeiroDiaDoMes(int dia) {
    int a, m, d;
    dataDe(dia, a, m, d);
    return diaDe(a, m, 1);
}

int somaMeses(int primeiroDia, int meses) {
    int a, m, d;
    dataDe(primeiroDia, a, m, d);
    // Months are counted from year zero. For example, 2024-11-01 plus 3 gives total 24301, which
    // is year 2025 and month 24301 % 12 + 1 = 2, so February.
    int total = a * 12 + (m - 1) + meses;
    return diaDe(total / 12, total % 12 + 1, 1);
}

// ---------------- check digits ----------------

namespace {

int digitoModulo11(const std::string& digitos, const std::vector<int>& pesos) {
    int soma = 0;
    for (size_t i = 0; i < digitos.size(); ++i) soma += (digitos[i] - '0') * pesos[i];
    const int resto = soma % 11;
    // A remainder of 0 or 1 gives digit 0; otherwise the digit is 11 minus the remainder.
    return resto < 2 ? 0 : 11 - resto;
}

}  // namespace

std::string completaCpf(const std::string& noveDigitos) {
    std::string s = noveDigitos;
    s += static_cast<char>('0' + digitoModulo11(s, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    s += static_cast<char>('0' + digitoModulo11(s, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return s;
}

std::string completaCnpj(const std::string& dozeDigitos) {
    std::string s = dozeDigitos;
    s += static_cast<char>('0' + digitoModulo11(s, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    s += static_cast<char>('0' + digitoModulo11(s, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return s;
}

std::string completaEan13(const std::string& dozeDigitos) { return dozeDigitos + DigitoEan13(dozeDigitos); }

// ---------------- Lote ----------------

Lote::Lote(motor::Motor& motor, std::string pasta, Progresso progresso)
    : motor_(motor), pasta_(std::move(pasta)), progresso_(std::move(progresso)) {}

Lote::~Lote() = default;

void Lote::etapa(const std::string& nome, int64_t total) {
    etapa_ = nome;
    total_ = total;
    relatado_ = -1;
    avanca(0);
}

void Lote::avanca(int64_t feito) {
    if (!progresso_) return;
    // Progress is reported about a hundred times per stage. With a total of 5000 the step is 50,
    // and the final count is always reported.
    const int64_t passo = total_ > 100 ? total_ / 100 : 1;
    if (relatado_ >= 0 && feito != total_ && feito - relatado_ < passo) return;
    relatado_ = feito;
    progresso_(etapa_, feito, total_);
}

void Lote::garanteTransacao() {
    // The transaction is opened lazily, so a stage that writes nothing leaves nothing open.
    if (!transacao_) transacao_ = std::make_unique<motor::Transacao>(motor_.banco(pasta_));
}

void Lote::linhaGravada() {
    ++linhas_;
    // On reaching the batch size the transaction is committed and released. The next grava then
    // opens a new one through garanteTransacao.
    if (++pendentes_ >= kLinhasPorTransacao) {
        transacao_->confirma();
        transacao_.reset();
        pendentes_ = 0;
    }
}

void Lote::termina() {
    // After this the Lote holds no transaction, so later rows start a fresh batch.
    if (transacao_) transacao_->confirma();
    transacao_.reset();
    pendentes_ = 0;
}

// ---------------- Gravador ----------------

Gravador::Gravador(Lote& lote, const std::string& nomeTabela) : lote_(lote), tabela_(lote.motor(), lote.pasta(), nomeTabela) {
    tabela_.abre();
}

int Gravador::indice(const char* campo) {
    // The cache is keyed by the pointer, not the text, so each distinct literal is looked up once.
    auto it = indices_.find(campo);
    if (it != indices_.end()) return it->second;
    const int i = tabela_.indiceCampo(campo);
    // An unknown field name throws rather than writing to a wrong column.
    if (i < 0) throw motor::ErroBanco(tabela_.nomeTabela() + ": campo '" + campo + "' não encontrado");
    indices_.emplace(campo, i);
    return i;
}

void Gravador::novo() { tabela_.insere(); }

void Gravador::define(const char* campo, const motor::Valor& valor) { tabela_.defineValor(indice(campo), valor); }

void Gravador::grava() {
    // The transaction starts with the first row of each batch, inside the Lote.
    lote_.garanteTransacao();
    tabela_.grava();
    lote_.linhaGravada();
}

}  // namespace demonstracao
