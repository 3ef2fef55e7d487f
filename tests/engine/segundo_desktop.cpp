// The second desktop of the two-desktop tests: opens a data folder in its own process, does one
// thing to one table and tells the test on stdout, one line at a time, how far it got.
//
//   segundo_desktop <pasta> edita-e-espera    <tabela> <chave>
//       edits the row, says PRONTO and holds the edit; then obeys stdin lines, each answered
//       FEITO, until stdin closes: "altera <campo> <valor>" (types a value), "grava <campo>
//       <valor>", "cancela", "fecha", "descarta" (destroys the cursor, as a form closing does).
//   segundo_desktop <pasta> grava             <tabela> <chave> <campo> <valor>
//       updates the row (or inserts it) and says GRAVADO.
//   segundo_desktop <pasta> insere-ao-sinal   <tabela> <chave> <campo> <valor>
//       fills a new row, says PRONTO, posts it when a line arrives on stdin and says GRAVADO
//       (or the error at once); then leaves, the cursor discarded as it stands.
//   segundo_desktop <pasta> exclui            <tabela> <chave>
//       deletes the row and says EXCLUIDO.
//   segundo_desktop <pasta> le                <tabela> <chave> <campo>
//       says "VALOR <texto>", or AUSENTE when the row does not exist.
//   segundo_desktop <pasta> transacao-e-morre <tabela> <chave> <n> <campo> <valor>
//       in one transaction inserts n rows, the last key field counting up from the one given;
//       says NO MEIO after half of them, waits for a line on stdin, inserts the rest and kills
//       itself with SIGKILL before committing.
//   segundo_desktop <pasta> soma-em-transacao <tabela> <chave> <campo> <parcela> [descarta]
//       in one transaction edits the row, adds the amount to an integer field and posts (then,
//       with "descarta", destroys the cursor, as a routine with a table of its own does), says
//       PRONTO, commits when a line arrives on stdin and says CONFIRMADO; leaves at the next line.
//
// <chave> is the row's primary key with its fields separated by ';' ("1;10"). Any engine error
// is reported as "ERRO <message>" (exit 2), anything else as "FALHA <message>" (exit 3).

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/erro_banco.h"
#include "engine/motor.h"
#include "engine/tabela.h"
#include "engine/transacao.h"
#include "servidor_de_teste.h"
#include "tests/banco_de_teste.h"

namespace {

using motor::Tabela;
using motor::Valor;

void diz(const std::string& linha) { std::cout << linha << std::endl; }

// Blocks until the test sends a line; false when stdin closed (the test is gone).
bool esperaLinha(std::string& linha) { return static_cast<bool>(std::getline(std::cin, linha)); }

std::vector<Valor> chave(const std::string& texto) {
    std::vector<Valor> r;
    for (const auto& parte : motor::separaCampos(texto)) r.emplace_back(parte);
    return r;
}

// Sets the primary key fields of the row being inserted.
void defineChave(Tabela& t, const std::vector<Valor>& valores) {
    const auto* pk = t.definicao().chavePrimaria();
    if (!pk || pk->campos.size() != valores.size()) throw motor::ErroBanco("chave não confere com a tabela");
    for (size_t i = 0; i < valores.size(); ++i) t.defineValor(pk->campos[i], valores[i]);
}

int editaEEspera(std::unique_ptr<Tabela>& t, const std::string& textoChave) {
    if (!t->buscaChave(chave(textoChave))) throw motor::ErroBanco("linha não encontrada");
    t->edita();
    diz("PRONTO");
    std::string comando;
    while (esperaLinha(comando)) {
        auto espaco = comando.find(' ');
        auto verbo = comando.substr(0, espaco);
        if (verbo == "altera" || verbo == "grava") {
            auto resto = espaco == std::string::npos ? std::string() : comando.substr(espaco + 1);
            auto separa = resto.find(' ');
            t->defineValor(resto.substr(0, separa), Valor(separa == std::string::npos ? "" : resto.substr(separa + 1)));
            if (verbo == "grava") t->grava();
        } else if (comando == "cancela") {
            t->cancela();
        } else if (comando == "fecha") {
            t->fecha();
        } else if (comando == "descarta") {
            t.reset();
        } else {
            diz("FALHA comando desconhecido: " + comando);
            return 3;
        }
        diz("FEITO");
    }
    return 0;
}

void grava(Tabela& t, const std::string& textoChave, const std::string& campo, const std::string& valor) {
    auto k = chave(textoChave);
    if (t.buscaChave(k)) {
        t.edita();
    } else {
        t.insere();
        defineChave(t, k);
    }
    t.defineValor(campo, Valor(valor));
    t.grava();
}

int insereAoSinal(Tabela& t, const std::string& textoChave, const std::string& campo, const std::string& valor) {
    t.insere();
    defineChave(t, chave(textoChave));
    t.defineValor(campo, Valor(valor));
    diz("PRONTO");
    std::string sinal;
    if (!esperaLinha(sinal)) return 0;
    try {
        t.grava();
    } catch (const motor::ErroBanco& e) {
        diz(std::string("ERRO ") + e.what());
        return 2;
    }
    diz("GRAVADO");
    return 0;
}

[[noreturn]] void transacaoEMorre(Tabela& t, const std::string& textoChave, int n, const std::string& campo,
                                  const std::string& valor) {
    auto k = chave(textoChave);
    if (k.empty()) throw motor::ErroBanco("chave vazia");
    const auto inicial = std::stoll(k.back().comoTexto());
    motor::Transacao transacao(t.banco());
    for (int i = 0; i < n; ++i) {
        if (i == n / 2) {
            diz("NO MEIO");
            std::string sinal;
            esperaLinha(sinal);
        }
        k.back() = Valor(static_cast<long long>(inicial + i));
        t.insere();
        defineChave(t, k);
        t.defineValor(campo, Valor(valor + " " + std::to_string(i)));
        t.grava();
    }
    std::raise(SIGKILL);
    std::abort();  // not reached
}

int somaEmTransacao(std::unique_ptr<Tabela>& t, const std::string& textoChave, const std::string& campo,
                    long long parcela, bool descarta) {
    motor::Transacao transacao(t->banco());
    if (!t->buscaChave(chave(textoChave))) throw motor::ErroBanco("linha não encontrada");
    t->edita();
    t->defineValor(campo, Valor(static_cast<long long>(t->valor(campo).comoInteiro() + parcela)));
    t->grava();
    if (descarta) t.reset();
    diz("PRONTO");
    std::string sinal;
    if (!esperaLinha(sinal)) return 0;
    transacao.confirma();
    diz("CONFIRMADO");
    esperaLinha(sinal);
    return 0;
}

int executa(const std::vector<std::string>& a) {
    if (a.size() < 3) throw std::invalid_argument("uso: segundo_desktop <pasta> <comando> <tabela> ...");
    const auto& comando = a[1];
    auto exige = [&](size_t n) {
        if (a.size() != n) throw std::invalid_argument("argumentos errados para " + comando);
    };
    motor::Motor m;
    usaServidorDoTeste(m);  // a desktop of an upper layer's case on the server
    usaServidorSePedido(m, a[0]);
    auto cursor = std::make_unique<Tabela>(m, a[0], a[2]);
    auto& t = *cursor;
    t.abre();
    if (comando == "edita-e-espera") {
        exige(4);
        return editaEEspera(cursor, a[3]);
    }
    if (comando == "grava") {
        exige(6);
        grava(t, a[3], a[4], a[5]);
        diz("GRAVADO");
        return 0;
    }
    if (comando == "insere-ao-sinal") {
        exige(6);
        return insereAoSinal(t, a[3], a[4], a[5]);
    }
    if (comando == "exclui") {
        exige(4);
        if (!t.buscaChave(chave(a[3]))) throw motor::ErroBanco("linha não encontrada");
        t.exclui();
        diz("EXCLUIDO");
        return 0;
    }
    if (comando == "le") {
        exige(5);
        diz(t.buscaChave(chave(a[3])) ? "VALOR " + t.valor(a[4]).comoTexto() : "AUSENTE");
        return 0;
    }
    if (comando == "transacao-e-morre") {
        exige(7);
        transacaoEMorre(t, a[3], std::stoi(a[4]), a[5], a[6]);
    }
    if (comando == "soma-em-transacao") {
        const bool descarta = a.size() == 7 && a[6] == "descarta";
        exige(descarta ? 7 : 6);
        return somaEmTransacao(cursor, a[3], a[4], std::stoll(a[5]), descarta);
    }
    throw std::invalid_argument("comando desconhecido: " + comando);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return executa(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const motor::ErroBanco& e) {
        diz(std::string("ERRO ") + e.what());
        return 2;
    } catch (const std::exception& e) {
        diz(std::string("FALHA ") + e.what());
        return 3;
    }
}
