// Vehicle brands and models (registers of the whole company: written only when empty, read
// otherwise) and the branch's client vehicles with old-style and Mercosul plates.

#include <algorithm>
#include <map>
#include <set>

#include "engine/tabela.h"
#include "store/demonstracao_contexto.h"
#include "store/demonstracao_dados.h"

namespace demonstracao {

using motor::Valor;

namespace {

// When read back by leModelos, the door count stays at the default 4, because the model table is
// not read for it.
struct ModeloUsado {
    int codigo = 0;
    std::string nome, marca;
    int anoInicial = 0, anoFinal = 0, portas = 4;
};

// World manufacturer identifiers of the brands' Brazilian plants, for realistic chassis numbers.
std::string prefixoChassi(const std::string& marca) {
    static const std::pair<const char*, const char*> prefixos[] = {
        {"Volkswagen", "9BW"}, {"Chevrolet", "9BG"}, {"Fiat", "9BD"},    {"Ford", "9BF"},
        {"Toyota", "9BR"},     {"Honda", "93H"},     {"Hyundai", "9BH"}, {"Renault", "93Y"},
        {"Nissan", "94D"},     {"Jeep", "988"},      {"Peugeot", "936"}, {"Citroën", "935"},
        {"Mitsubishi", "93X"}, {"Kia", "KNA"},
    };
    // Brands not in the table get "9BX".
    for (const auto& [nome, prefixo] : prefixos)
        if (marca == nome) return prefixo;
    return "9BX";
}

std::string caracteresChassi(Aleatorio& r, int quantidade) {
    // There are 33 allowed characters, hence indices 0 to 32; the prefix of 3 plus 14 of these
    // gives a 17-character chassis number.
    static const std::string permitidos = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ";  // no I, O, Q
    std::string s;
    for (int i = 0; i < quantidade; ++i) s += permitidos[static_cast<size_t>(r.entre(0, 32))];
    return s;
}

char letra(Aleatorio& r) { return static_cast<char>('A' + r.entre(0, 25)); }

// "ABC1234" (old) or "ABC1D23" (Mercosul).
std::string placa(Aleatorio& r, bool mercosul) {
    // Seven characters: three letters and a digit, then a letter (Mercosul) or a digit, then two
    // more digits.
    std::string p{letra(r), letra(r), letra(r)};
    p += static_cast<char>('0' + r.entre(0, 9));
    p += mercosul ? letra(r) : static_cast<char>('0' + r.entre(0, 9));
    p += r.digitos(2);
    return p;
}

// A model whose Cod_Marca has no brand row gets an empty brand, because the map's operator[]
// inserts one.
std::vector<ModeloUsado> leModelos(Contexto& c) {
    std::map<int, std::string> marcas;
    motor::Tabela tm(c.motor, c.pasta, "MarcVeic.db");
    tm.abre();
    for (tm.primeiro(); !tm.eof(); tm.proximo())
        marcas[static_cast<int>(tm.valor("Codigo").comoInteiro())] = tm.valor("Descricao").comoTexto();
    std::vector<ModeloUsado> modelos;
    motor::Tabela t(c.motor, c.pasta, "ModeVeic.db");
    t.abre();
    for (t.primeiro(); !t.eof(); t.proximo()) {
        ModeloUsado m;
        m.codigo = static_cast<int>(t.valor("Codigo").comoInteiro());
        m.nome = t.valor("Descricao").comoTexto();
        m.marca = marcas[static_cast<int>(t.valor("Cod_Marca").comoInteiro())];
        m.anoInicial = static_cast<int>(t.valor("Ano_Ini").comoInteiro());
        m.anoFinal = static_cast<int>(t.valor("Ano_Fim").comoInteiro());
        modelos.push_back(m);
    }
    return modelos;
}

// Brands already registered keep their codes; the others are added after the highest.
std::vector<ModeloUsado> gravaModelos(Contexto& c) {
    // Model codes restart at 1, since this runs only when leModelos found no models; every model
    // of every brand is written.
    std::map<std::string, int> codigosMarca;
    int maiorMarca = 0;
    {
        motor::Tabela t(c.motor, c.pasta, "MarcVeic.db");
        t.abre();
        for (t.primeiro(); !t.eof(); t.proximo()) {
            const int codigo = static_cast<int>(t.valor("Codigo").comoInteiro());
            codigosMarca[t.valor("Descricao").comoTexto()] = codigo;
            maiorMarca = std::max(maiorMarca, codigo);
        }
    }
    Gravador marcas(c.lote, "MarcVeic.db");
    Gravador modelos(c.lote, "ModeVeic.db");
    std::vector<ModeloUsado> usados;
    int codigoModelo = 0;
    for (const auto& marca : dados::marcas()) {
        auto it = codigosMarca.find(marca.nome);
        // A new brand takes the code after the highest: with 5 as the highest, the first two new
        // brands get 6 and 7.
        const int codigoMarca = it != codigosMarca.end() ? it->second : ++maiorMarca;
        if (it == codigosMarca.end()) {
            marcas.novo();
            marcas.define("Codigo", Valor(codigoMarca));
            marcas.define("Descricao", Valor(marca.nome));
            marcas.grava();
        }
        for (const auto& modelo : marca.modelos) {
            ModeloUsado m{++codigoModelo, modelo.nome, marca.nome, modelo.anoInicial, modelo.anoFinal, modelo.portas};
            modelos.novo();
            modelos.define("Codigo", Valor(m.codigo));
            modelos.define("Descricao", Valor(m.nome));
            modelos.define("Cod_Marca", Valor(codigoMarca));
            modelos.define("Ano_Ini", Valor(m.anoInicial));
            modelos.define("Ano_Fim", Valor(m.anoFinal));
            modelos.grava();
            usados.push_back(m);
        }
    }
    return usados;
}

}  // namespace

// Models are read, and written only if there are none. Vehicles are skipped when there are still
// no models or no clients, after the stage label is already set.
void geraVeiculos(Contexto& c) {
    auto& r = c.rnd;
    c.lote.etapa("Veículos", c.tam.veiculos);
    auto modelos = leModelos(c);
    if (modelos.empty()) modelos = gravaModelos(c);
    if (modelos.empty() || c.clientes.empty()) return;

    int anoAtual, mes, dia;
    dataDe(c.hoje, anoAtual, mes, dia);
    Gravador g(c.lote, "Veiculos.db");
    std::set<std::string> placas;
    for (int i = 0; i < c.tam.veiculos; ++i) {
        Veiculo v;
        // Draws again until the plate is new among those of this run; about 40% are Mercosul.
        do v.placa = placa(r, r.chance(0.4));
        while (!placas.insert(v.placa).second);
        v.dono = static_cast<size_t>(r.entre(0, static_cast<int64_t>(c.clientes.size()) - 1));
        if (!c.seguradoras.empty() && r.chance(0.4)) v.seguradora = r.um(c.seguradoras).codigo;
        const auto& m = r.um(modelos);
        // For a current year Y and a model still made (end 0) since Y-30, the last year is Y and
        // the first is max(Y-30, Y-20) = Y-20; the min below keeps a start after the end from
        // inverting the range.
        const int ultimoAno = std::min(m.anoFinal > 0 ? m.anoFinal : anoAtual, anoAtual);
        const int primeiroAno = std::max(m.anoInicial > 0 ? m.anoInicial : ultimoAno - 15, ultimoAno - 20);
        const int fabricacao = static_cast<int>(r.entre(std::min(primeiroAno, ultimoAno), ultimoAno));
        const int idade = anoAtual - fabricacao;
        v.kmPorDia = static_cast<int>(r.entre(15, 70));
        // Mileage counts the years of age less one at kmPorDia, never below 0, plus up to 900 km:
        // an age of 3 at 40 km a day gives 29200 plus 0 to 900.
        v.kmInicial = std::max(0, idade * 365 * v.kmPorDia - 365 * v.kmPorDia) + static_cast<int>(r.entre(0, 900));
        // A model with "Diesel" in its name is always diesel; the others draw from the fuel list.
        const bool diesel = m.nome.find("Diesel") != std::string::npos;
        const auto& dono = c.clientes[v.dono];

        g.novo();
        g.define("Filial", Valor(c.filial));
        g.define("Placa", Valor(v.placa));
        g.define("Cod_Propr", Valor(dono.codigo));
        g.define("Proprietario", Valor(dono.nome));
        g.define("Marca", Valor(m.marca));
        g.define("Modelo", Valor(m.nome));
        g.define("Cor", Valor(r.um(dados::cores())));
        g.define("Ano_Fabric", Valor(fabricacao));
        // About 40% get a model year one ahead of the year of manufacture.
        g.define("Ano_Modelo", Valor(fabricacao + (r.chance(0.4) ? 1 : 0)));
        g.define("Chassi", Valor(prefixoChassi(m.marca) + caracteresChassi(r, 14)));
        g.define("Cod_Modelo", Valor(m.codigo));
        g.define("Cod_Segur", Valor(v.seguradora));
        g.define("Portas", Valor(m.portas));
        g.define("Combustivel", Valor(diesel ? "Diesel" : r.um(dados::combustiveis())));
        g.define("ArCond", Valor(fabricacao >= 2008 ? r.chance(0.9) : r.chance(0.4)));
        g.define("DirHidr", Valor(fabricacao >= 2008 ? r.chance(0.95) : r.chance(0.5)));
        g.define("CodMotor", Valor(caracteresChassi(r, 10)));
        g.define("CodFabric", Valor(r.digitos(11)));
        // A contract is added for 30% of owners whose pessoa flag is false; it falls due in the
        // month 30 to 720 days after today.
        if (!dono.pessoa && r.chance(0.3)) {
            // Contract numbers are digits, as the contracts report's default range 000000-999999 expects.
            g.define("NumContrato", Valor(r.digitos(6)));
            g.define("AnoMesVenc", Valor(anoMes(c.hoje + static_cast<int>(r.entre(30, 720)))));
        }
        if (r.chance(0.05)) g.define("Observacoes", Valor("Cliente pede aviso antes de qualquer serviço extra."));
        g.grava();
        c.veiculos.push_back(std::move(v));
        // Advances the progress by vehicle, against the stage total set to tam.veiculos.
        c.lote.avanca(i + 1);
    }
}

}  // namespace demonstracao
