// Partners of the branch: clients (people with a CPF, companies with a CNPJ), suppliers,
// insurers, insurance brokers and inspectors in "CLIFOR.DB" (people also in "CLIFOR2.DB"), and
// the salespeople of "Vendedor.DB". Codes come from the branch's ranges of "LIMITCOD.DB".

#include <algorithm>
#include <cctype>

#include "session/textos.h"
#include "store/demonstracao_contexto.h"
#include "store/demonstracao_dados.h"

namespace demonstracao {

using motor::Valor;

namespace {

struct Endereco {
    const dados::Cidade* cidade;
    std::string logradouro, bairro, cep, complemento;
    int numero;
};

std::string nomePessoa(Aleatorio& r, bool feminino) {
    std::string nome = feminino ? r.um(dados::nomesFemininos()) : r.um(dados::nomesMasculinos());
    if (r.chance(0.3)) nome += std::string(" ") + (feminino ? r.um(dados::nomesFemininos()) : r.um(dados::nomesMasculinos()));
    if (r.chance(0.5)) nome += std::string(" ") + r.um(dados::sobrenomes());
    return nome + " " + r.um(dados::sobrenomes());
}

std::string minusculas(std::string s) {
    for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// "Ana Maria Souza" -> "ana.souza37@gmail.com"
std::string emailPessoa(Aleatorio& r, const std::string& nome) {
    const auto limpo = minusculas(dados::semAcentos(nome));
    const auto primeiro = limpo.substr(0, limpo.find(' '));
    const auto ultimo = limpo.substr(limpo.rfind(' ') + 1);
    return primeiro + "." + ultimo + std::to_string(r.entre(1, 99)) + "@" + r.um(dados::provedoresEmail());
}

std::string dominio(const std::string& fantasia) {
    std::string d;
    for (char ch : minusculas(dados::semAcentos(fantasia)))
        if (std::isalnum(static_cast<unsigned char>(ch))) d += ch;
    return d + ".com.br";
}

std::string telefone(Aleatorio& r, bool celular) {
    std::string n = celular ? std::string(1, '9') : std::to_string(r.entre(2, 5));
    // The first digit is 9 for a cell phone and 2 to 5 for a landline; the cell phone's first
    // group, before the dash, is drawn one digit longer than a landline's.
    n.append(r.digitos(celular ? 4 : 3)).append(1, '-').append(r.digitos(4));
    return n;
}

// When the branch's state is known, three draws in four look only at cities of that state, found
// by walking the whole list on each call; with no match, or on the other draws, any listed city is
// taken.
const dados::Cidade& cidadeAleatoria(Contexto& c) {
    const auto& todas = dados::cidades();
    if (!c.ufFilial.empty() && c.rnd.chance(0.75)) {
        std::vector<const dados::Cidade*> doEstado;
        for (const auto& cidade : todas)
            if (c.ufFilial == cidade.uf) doEstado.push_back(&cidade);
        if (!doEstado.empty()) return *c.rnd.um(doEstado);
    }
    return c.rnd.um(todas);
}

// The CEP pads the number drawn from the city's prefix range to five digits with leading zeros
// (1000 gives "01000") and adds three random digits. An apartment number joins floor and unit:
// floor 12, unit 3 gives "Apto 1203".
Endereco enderecoAleatorio(Contexto& c) {
    Endereco e;
    e.cidade = &cidadeAleatoria(c);
    e.logradouro = c.rnd.um(dados::logradouros());
    e.bairro = c.rnd.um(dados::bairros());
    e.cep = CompletaEsquerda(std::to_string(c.rnd.entre(e.cidade->cepInicial, e.cidade->cepFinal)), 5, '0') +
            c.rnd.digitos(3);
    e.numero = static_cast<int>(c.rnd.inclinado(3000)) + 1;
    if (c.rnd.chance(0.15)) e.complemento = "Apto " + std::to_string(c.rnd.entre(1, 20) * 100 + c.rnd.entre(1, 8));
    else if (c.rnd.chance(0.05)) e.complemento = "Sala " + std::to_string(c.rnd.entre(1, 30));
    return e;
}

// Nine digits that are one digit repeated are drawn again, since CPF checks reject such sequences;
// the rest is left to completaCpf.
std::string cpfAleatorio(Aleatorio& r) {
    std::string nove;
    do nove = r.digitos(9);
    while (std::all_of(nove.begin(), nove.end(), [&](char ch) { return ch == nove[0]; }));
    return completaCpf(nove);
}

// Eight random digits plus "0001", the CNPJ order number of a head office, before completaCnpj
// finishes it.
std::string cnpjAleatorio(Aleatorio& r) { return completaCnpj(r.digitos(8) + "0001"); }

// One partner row with its address and contacts.
struct NovoParceiro {
    int codigo = 0;
    // Also picks a cell phone as the first number, an e-mail built from the name, ConsumidorFinal
    // "S" and the extra CLIFOR2.DB row.
    bool pessoa = true;
    bool feminino = false;
    std::string nome, fantasia, cgc, inscricao, contato, observacao;
    // Zero where a kind gets none: suppliers have no salesperson, insurers, brokers and inspectors
    // neither salesperson nor terms. The registration day goes through dataIso.
    int vendedor = 0, prazo = 0, diaCadastro = 0;
    double limite = 0;
};

class GravaParceiros {
public:
    // One writer per table serves every partner kind, so all rows of a table go through the same
    // Gravador.
    explicit GravaParceiros(Contexto& c) : c_(c), clifor_(c.lote, "CLIFOR.DB"), clifor2_(c.lote, "CLIFOR2.DB") {}

    Parceiro grava(const NovoParceiro& p) {
        // The address is drawn once per partner, so the CLIFOR2.DB birthplace and the returned
        // state match the CLIFOR.DB row.
        const auto e = enderecoAleatorio(c_);
        auto& g = clifor_;
        g.novo();
        g.define("Filial", Valor(c_.filial));
        g.define("Cod_Clifor", Valor(p.codigo));
        g.define("Sistema", Valor("0"));
        g.define("NOME", Valor(p.nome));
        g.define("FANTASIA", Valor(p.fantasia.empty() ? p.nome : p.fantasia));
        g.define("CIDADE", Valor(e.cidade->nome));
        g.define("ESTADO", Valor(e.cidade->uf));
        g.define("COD_CEPEND", Valor(e.cep));
        g.define("ENDERECO", Valor(e.logradouro));
        g.define("NUMERO", Valor(e.numero));
        g.define("COMPLEMENTO", Valor(e.complemento));
        g.define("BAIRRO", Valor(e.bairro));
        g.define("DDDFone1", Valor(e.cidade->ddd));
        g.define("TELEFONE1", Valor(telefone(c_.rnd, p.pessoa)));
        if (c_.rnd.chance(0.4)) {
            g.define("DDDFone2", Valor(e.cidade->ddd));
            // The optional second phone is of the other kind: a landline for people, a cell phone
            // for companies.
            g.define("TELEFONE2", Valor(telefone(c_.rnd, !p.pessoa)));
        }
        g.define("CGC", Valor(p.cgc));
        g.define("INSC_EST", Valor(p.inscricao));
        // Companies use the fantasy name for the domain, so every non-person kind here sets one,
        // directly or through empresa.
        g.define("E_Mail", Valor(p.pessoa ? emailPessoa(c_.rnd, p.nome) : "contato@" + dominio(p.fantasia)));
        g.define("NOM_CONTAT", Valor(p.contato));
        g.define("DATA_CAD", Valor(dataIso(p.diaCadastro)));
        g.define("Ativo", Valor(true));
        g.define("Cod_Vend1", Valor(p.vendedor));
        g.define("Vct_Codigo", Valor(p.prazo));
        g.define("LIMITCRED", Valor(p.limite));
        g.define("Cod_Pais", Valor("1058"));
        g.define("ConsumidorFinal", Valor(p.pessoa ? "S" : "N"));
        g.define("OBSERVACAO", Valor(p.observacao));
        g.grava();
        if (p.pessoa) gravaComplemento(p, e);
        // Only what later documents need comes back: code, person flag, name, state and CPF or
        // CNPJ.
        return Parceiro{p.codigo, p.pessoa, p.nome, e.cidade->uf, p.cgc};
    }

private:
    void gravaComplemento(const NovoParceiro& p, const Endereco& e) {
        auto& r = c_.rnd;
        auto& g = clifor2_;
        g.novo();
        g.define("Filial", Valor(c_.filial));
        g.define("Cod_Clifor", Valor(p.codigo));
        g.define("NOMEMAE", Valor(nomePessoa(r, true)));
        g.define("PROFISSAO", Valor(r.um(dados::profissoes())));
        // Birth lies between 19 and 75 years of 365 days before today.
        g.define("DATANASC", Valor(dataIso(c_.hoje - static_cast<int>(r.entre(19 * 365, 75 * 365)))));
        g.define("LOCALNASC", Valor(e.cidade->nome));
        g.define("Sexo", Valor(p.feminino ? "F" : "M"));
        g.define("ESTCIVIL", Valor(r.chance(0.55) ? "Casado(a)" : "Solteiro(a)"));
        g.define("Org_EmisRg", Valor("SSP"));
        g.define("CART_IDEN", Valor(static_cast<double>(r.entre(1000000, 99999999))));
        if (r.chance(0.4)) {
            g.define("LOCALTRAB", Valor(std::string(r.um(dados::sobrenomes())) + " " + r.um(dados::ramosClientes())));
            g.define("CARGO", Valor(r.um(dados::profissoes())));
            // Salary in whole hundreds: 15 to 150 hundreds, 1500 to 15000.
            g.define("SALARIO", Valor(static_cast<double>(r.entre(15, 150) * 100)));
        }
        g.grava();
    }

    Contexto& c_;
    Gravador clifor_, clifor2_;
};

// Writes surname plus line of business into `fantasia` and returns it with a legal suffix; "Ltda"
// fills three of the six slots, so it is the likeliest.
std::string empresa(Aleatorio& r, const std::vector<const char*>& ramos, std::string& fantasia) {
    const std::string sobrenome = r.um(dados::sobrenomes());
    const std::string ramo = r.um(ramos);
    fantasia = sobrenome + " " + ramo;
    static const char* sufixos[] = {"Ltda", "Ltda", "Ltda", "ME", "EIRELI", "S.A."};
    return fantasia + " " + sufixos[r.entre(0, 5)];
}

void geraVendedores(Contexto& c, int quantidade) {
    Gravador g(c.lote, "Vendedor.DB");
    for (int i = 0; i < quantidade; ++i) {
        const int codigo = c.vendedoresFaixa.proximo();
        g.novo();
        g.define("Filial", Valor(c.filial));
        g.define("Cod_Vende", Valor(codigo));
        g.define("NOME_VENDE", Valor(nomePessoa(c.rnd, c.rnd.chance(0.4))));
        // Commission in half points: 2 to 8 halved gives 1.0 to 4.0.
        g.define("COMISSAO", Valor(static_cast<double>(c.rnd.entre(2, 8)) / 2.0));
        g.define("CALC_IRPF", Valor("N"));
        g.grava();
        // Clients draw their Cod_Vend1 from this list, so salespeople must be written before them.
        c.vendedores.push_back(codigo);
    }
}

}  // namespace

void geraParceiros(Contexto& c) {
    auto& r = c.rnd;
    // With 4000 clients: 4000/800+2 = 7 salespeople, 4000/2500+3 = 4 insurers, 4/2+1 = 3 brokers
    // and 4 inspectors. The insurer count is also capped by the size of the insurer list, which is
    // indexed below.
    const int vendedores = std::clamp(c.tam.clientes / 800 + 2, 2, 30);
    const int seguradoras = std::clamp(c.tam.clientes / 2500 + 3, 3, static_cast<int>(dados::seguradoras().size()));
    const int corretoras = std::clamp(seguradoras / 2 + 1, 2, 6);
    const int vistoriadores = std::clamp(seguradoras, 2, 8);
    const int64_t total = c.tam.clientes + c.tam.fornecedores + seguradoras + corretoras + vistoriadores;
    c.lote.etapa("Clientes e fornecedores", total);
    geraVendedores(c, vendedores);

    GravaParceiros grava(c);
    // Registration days fall in the last five years: clients up to 200 days before today,
    // suppliers in the first year, the others on its first day.
    const int inicioCadastro = c.hoje - 5 * 365;
    int64_t feitos = 0;

    for (int i = 0; i < c.tam.clientes; ++i) {
        NovoParceiro p;
        p.codigo = c.clientesFaixa.proximo();
        p.pessoa = r.chance(0.78);
        if (p.pessoa) {
            p.feminino = r.chance(0.45);
            p.nome = nomePessoa(r, p.feminino);
            p.cgc = cpfAleatorio(r);
            p.limite = static_cast<double>(r.entre(5, 50) * 100);
        } else {
            p.nome = empresa(r, dados::ramosClientes(), p.fantasia);
            p.cgc = cnpjAleatorio(r);
            p.inscricao = r.digitos(12);
            p.contato = nomePessoa(r, r.chance(0.4));
            p.limite = static_cast<double>(r.entre(20, 300) * 100);
            if (r.chance(0.1)) p.observacao = "Contrato de manutenção da frota";
        }
        // Never empty here: at least two salespeople were just written.
        p.vendedor = r.um(c.vendedores);
        p.prazo = c.prazoAleatorio();
        p.diaCadastro = inicioCadastro + static_cast<int>(r.entre(0, 5 * 365 - 200));
        c.clientes.push_back(grava.grava(p));
        c.lote.avanca(++feitos);
    }

    for (int i = 0; i < c.tam.fornecedores; ++i) {
        NovoParceiro p;
        p.codigo = c.fornecedoresFaixa.proximo();
        p.pessoa = false;
        p.nome = empresa(r, dados::ramosFornecedores(), p.fantasia);
        p.cgc = cnpjAleatorio(r);
        p.inscricao = r.digitos(12);
        p.contato = nomePessoa(r, r.chance(0.4));
        p.prazo = c.prazoAleatorio();
        p.diaCadastro = inicioCadastro + static_cast<int>(r.entre(0, 365));
        c.fornecedores.push_back(grava.grava(p));
        c.lote.avanca(++feitos);
    }

    for (int i = 0; i < seguradoras; ++i) {
        NovoParceiro p;
        // Insurers take codes from the banks' range, whose default start is the new document's
        // default insurer code.
        p.codigo = c.bancosFaixa.proximo();
        p.pessoa = false;
        p.nome = dados::seguradoras()[static_cast<size_t>(i)];
        // Keeps the name up to its second space: "Alfa Beta Seguros S.A." gives "Alfa Beta". With
        // fewer than two spaces both searches miss, and the whole name stays.
        p.fantasia = p.nome.substr(0, p.nome.find(' ', p.nome.find(' ') + 1));
        p.cgc = cnpjAleatorio(r);
        p.inscricao = r.digitos(12);
        p.contato = "Central de sinistros";
        p.diaCadastro = inicioCadastro;
        c.seguradoras.push_back(grava.grava(p));
        c.lote.avanca(++feitos);
    }

    for (int i = 0; i < corretoras; ++i) {
        NovoParceiro p;
        // Brokers take codes from the miscellaneous range.
        p.codigo = c.diversosFaixa.proximo();
        p.pessoa = false;
        p.fantasia = std::string(r.um(dados::sobrenomes())) + " Corretora";
        p.nome = p.fantasia + " de Seguros Ltda";
        p.cgc = cnpjAleatorio(r);
        p.contato = nomePessoa(r, r.chance(0.5));
        p.diaCadastro = inicioCadastro;
        c.corretoras.push_back(grava.grava(p));
        c.lote.avanca(++feitos);
    }

    // Inspectors are people, in the salespeople's range as the quote editor lists them.
    for (int i = 0; i < vistoriadores; ++i) {
        NovoParceiro p;
        // As people they keep the default person flag and so also get a CLIFOR2.DB row, but no
        // salesperson, terms or credit limit.
        p.codigo = c.vendedoresFaixa.proximo();
        p.feminino = r.chance(0.4);
        p.nome = nomePessoa(r, p.feminino);
        p.cgc = cpfAleatorio(r);
        p.observacao = "Vistoriador de seguradora";
        p.diaCadastro = inicioCadastro;
        c.vistoriadores.push_back(grava.grava(p));
        c.lote.avanca(++feitos);
    }
}

}  // namespace demonstracao
