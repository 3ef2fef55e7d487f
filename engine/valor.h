#pragma once
// A single field value as the engine moves it between storage and the program.
// Blank is null; booleans are integers 0/1; dates, times and date-times are ISO text.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace motor {

using Binario = std::vector<unsigned char>;

class Valor {
public:
    enum class Tipo { Nulo, Inteiro, Real, Texto, Binario };

    Valor() = default;
    Valor(std::nullptr_t) {}
    Valor(int v) : v_(static_cast<int64_t>(v)) {}
    Valor(long v) : v_(static_cast<int64_t>(v)) {}
    Valor(long long v) : v_(static_cast<int64_t>(v)) {}
    Valor(bool v) : v_(static_cast<int64_t>(v ? 1 : 0)) {}
    Valor(double v) : v_(v) {}
    Valor(std::string v) : v_(std::move(v)) {}
    Valor(std::string_view v) : v_(std::string(v)) {}
    Valor(const char* v) : v_(std::string(v)) {}
    Valor(motor::Binario v) : v_(std::move(v)) {}

    Tipo tipo() const { return static_cast<Tipo>(v_.index()); }
    bool ehNulo() const { return v_.index() == 0; }

    // Conversions follow the usual field accessors: a blank value reads as 0, "" or false.
    int64_t comoInteiro() const;
    double comoReal() const;
    std::string comoTexto() const;
    bool comoBool() const;
    const motor::Binario& comoBinario() const;

    // Total order used by in-memory sorting and comparisons: blank first, then numbers
    // (integers and reals compared by value), then texts (byte order), then binaries.
    int compara(const Valor& outro) const;
    bool operator==(const Valor& outro) const { return compara(outro) == 0; }
    bool operator!=(const Valor& outro) const { return compara(outro) != 0; }

    const std::variant<std::monostate, int64_t, double, std::string, motor::Binario>& bruto() const { return v_; }

private:
    std::variant<std::monostate, int64_t, double, std::string, motor::Binario> v_;
};

}  // namespace motor
