#pragma once
// The vocabulary of the demo data: Brazilian names and places, vehicle brands and models,
// the kinds of parts a workshop stocks and the services it sells.

#include <string>
#include <vector>

namespace demonstracao::dados {

struct Cidade {
    const char* nome;
    const char* uf;
    const char* ddd;
    int cepInicial, cepFinal;  // first five digits
};

struct Modelo {
    const char* nome;
    int anoInicial, anoFinal;
    int portas;
};

struct Marca {
    const char* nome;
    std::vector<Modelo> modelos;
};

// A kind of part: its group (level 1), unit, fiscal class, cost range, the stock kept and
// whether it is made for one vehicle line or fits any.
struct TipoPeca {
    const char* nome;
    int grupo;  // index into grupos()
    const char* unidade;
    const char* ncm;
    double custoMinimo, custoMaximo;
    int estoqueMinimo;
    bool universal;
    bool substituicaoTributaria;
};

struct Grupo {
    const char* codigo;  // level-1 code
    const char* nome;
    std::vector<const char*> fabricantes;
};

// A service: maintenance services have a validity after which the next replacement is due.
struct TipoServico {
    const char* nome;
    const char* unidade;
    double precoMinimo, precoMaximo;
    int validade;           // 0: none
    const char* tipoValidade;  // "D", "M", "A"
    bool funilaria;
};

const std::vector<Cidade>& cidades();
const std::vector<const char*>& bairros();
const std::vector<const char*>& logradouros();
const std::vector<const char*>& nomesMasculinos();
const std::vector<const char*>& nomesFemininos();
const std::vector<const char*>& sobrenomes();
const std::vector<const char*>& profissoes();
const std::vector<const char*>& ramosClientes();
const std::vector<const char*>& ramosFornecedores();
const std::vector<const char*>& seguradoras();
const std::vector<const char*>& provedoresEmail();

const std::vector<Marca>& marcas();
const std::vector<const char*>& cores();
const std::vector<const char*>& combustiveis();

const std::vector<Grupo>& grupos();
const std::vector<TipoPeca>& tiposPeca();
const std::vector<const char*>& aplicacoes();  // vehicle lines a part is made for
const std::vector<TipoServico>& tiposServico();
const std::vector<const char*>& categoriasServico();

// Roles of the team in the order they are handed out.
const std::vector<const char*>& funcoesEquipe();
const std::vector<const char*>& setores();
const std::vector<const char*>& sintomas();

// "São José" -> "SAO JOSE": for references and e-mail addresses.
std::string semAcentos(const std::string& texto);

}  // namespace demonstracao::dados
