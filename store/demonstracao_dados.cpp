/*
 * Holds the fixed lists the demo data is drawn from, plus one helper that strips Portuguese
 * accents from UTF-8 text. Each list lives in a function-local static const vector that is built
 * on the first call and then returned by const reference, so every caller shares one copy that
 * lasts until the program ends. No call order is needed. The string entries are literals, so the
 * const char* pointers inside the vectors stay valid for the same span. Two lists link by
 * structure: a part kind names its group by a zero-based index into grupos(), and each brand
 * carries its own vector of models.
 */
#include "store/demonstracao_dados.h"

#include <cctype>

namespace demonstracao::dados {

// Each entry holds a city, its state, its area code and a range of the first five postal-code
// digits. The bounds are ints, so a leading zero is not stored: the first entry's 1000 and 5999
// mean the five digits 01000 to 05999. Area codes repeat across entries (three cities carry "11"),
// so an area code alone does not pick out a city.
const std::vector<Cidade>& cidades() {
    // A function-local static is built once, on the first call, and C++ makes that first build
    // thread-safe. Every later call gets the same vector without rebuilding it.
    static const std::vector<Cidade> v{
        {"São Paulo", "SP", "11", 1000, 5999},         {"Campinas", "SP", "19", 13000, 13139},
        {"Santos", "SP", "13", 11000, 11099},          {"Sorocaba", "SP", "15", 18000, 18109},
        {"Ribeirão Preto", "SP", "16", 14000, 14114},  {"São José dos Campos", "SP", "12", 12200, 12248},
        {"Guarulhos", "SP", "11", 7000, 7399},         {"Osasco", "SP", "11", 6000, 6299},
        {"Rio de Janeiro", "RJ", "21", 20000, 23799},  {"Niterói", "RJ", "21", 24000, 24399},
        {"Belo Horizonte", "MG", "31", 30000, 31999},  {"Uberlândia", "MG", "34", 38400, 38415},
        {"Juiz de Fora", "MG", "32", 36000, 36099},    {"Curitiba", "PR", "41", 80000, 82999},
        {"Londrina", "PR", "43", 86000, 86099},        {"Maringá", "PR", "44", 87000, 87099},
        {"Porto Alegre", "RS", "51", 90000, 91999},    {"Caxias do Sul", "RS", "54", 95000, 95124},
        {"Pelotas", "RS", "53", 96000, 96099},         {"Florianópolis", "SC", "48", 88000, 88099},
        {"Joinville", "SC", "47", 89200, 89239},       {"Blumenau", "SC", "47", 89010, 89099},
        {"Salvador", "BA", "71", 40000, 42599},        {"Recife", "PE", "81", 50000, 52999},
        {"Fortaleza", "CE", "85", 60000, 61599},       {"Goiânia", "GO", "62", 74000, 74899},
        {"Brasília", "DF", "61", 70000, 73699},        {"Campo Grande", "MS", "67", 79000, 79124},
        {"Vitória", "ES", "27", 29000, 29099},         {"Belém", "PA", "91", 66000, 66999},
        {"Manaus", "AM", "92", 69000, 69099},          {"Natal", "RN", "84", 59000, 59139},
        {"João Pessoa", "PB", "83", 58000, 58099},     {"Cuiabá", "MT", "65", 78000, 78109},
    };
    // Hands out the one static vector. A caller may keep the reference, or pointers into it, for
    // the rest of the run.
    return v;
}

// Thirty neighbourhood names with no link to any city. Nothing in the data stops any name from
// pairing with any entry of cidades().
const std::vector<const char*>& bairros() {
    // The same static-once pattern as cidades(). The entries are string literals, so the pointers
    // never dangle.
    static const std::vector<const char*> v{
        "Centro",          "Jardim América",   "Vila Nova",       "Santa Cecília",   "Boa Vista",
        "São José",        "Industrial",       "Jardim das Flores", "Vila Mariana",  "Bela Vista",
        "Santo Antônio",   "Cidade Nova",      "Alto da Glória",  "Jardim Europa",   "Vila Operária",
        "São Francisco",   "Jardim Paulista",  "Liberdade",       "Santa Mônica",    "Jardim Botânico",
        "Vila Rica",       "Parque das Nações", "Cristo Rei",     "Planalto",        "Nova Esperança",
        "Petrópolis",      "Bom Retiro",       "Jardim Primavera", "Vila Esperança", "Morada do Sol",
    };
    // Returns the shared list. Indexing it needs a bound below its size of 30.
    return v;
}

// Forty-four street names. Each one already starts with its street type (Rua, Avenida, Alameda or
// Travessa), so a caller does not need to add a prefix.
const std::vector<const char*>& logradouros() {
    // The vector holds only pointers to literals, so building it copies no text.
    static const std::vector<const char*> v{
        "Rua Sete de Setembro",      "Rua Quinze de Novembro",   "Avenida Tiradentes",      "Rua Marechal Deodoro",
        "Avenida Dom Pedro II",      "Rua Santos Dumont",        "Rua Rui Barbosa",         "Avenida Getúlio Vargas",
        "Rua Duque de Caxias",       "Avenida Barão do Rio Branco", "Rua das Flores",       "Rua dos Andradas",
        "Rua Castro Alves",          "Rua Carlos Gomes",         "Rua Monteiro Lobato",     "Avenida Princesa Isabel",
        "Rua José Bonifácio",        "Rua Voluntários da Pátria", "Avenida Presidente Vargas", "Avenida Independência",
        "Avenida Brasil",            "Rua das Palmeiras",        "Alameda dos Ipês",        "Rua Visconde de Mauá",
        "Rua Almirante Barroso",     "Avenida Bento Gonçalves",  "Rua Floriano Peixoto",    "Rua Benjamin Constant",
        "Rua João Pessoa",           "Rua Joaquim Nabuco",       "Rua Olavo Bilac",         "Rua Machado de Assis",
        "Rua Cecília Meireles",      "Rua Anita Garibaldi",      "Rua Padre Anchieta",      "Avenida São Paulo",
        "Rua Paraná",                "Rua Amazonas",             "Avenida Bahia",           "Rua Minas Gerais",
        "Travessa Goiás",            "Rua Tomé de Souza",        "Avenida das Américas",    "Rua Cruz e Souza",
    };
    // Returns the shared vector of 44 names.
    return v;
}

// Forty-eight male first names. Accented forms are stored in UTF-8 and keep their accents until
// passed through semAcentos.
const std::vector<const char*>& nomesMasculinos() {
    // "Luiz" and "Luís" are both listed. After semAcentos they become "Luiz" and "Luis", which are
    // still two different strings.
    static const std::vector<const char*> v{
        "José",    "João",     "Antônio", "Francisco", "Carlos",   "Paulo",   "Pedro",    "Lucas",
        "Luiz",    "Marcos",   "Luís",    "Gabriel",   "Rafael",   "Daniel",  "Marcelo",  "Bruno",
        "Eduardo", "Felipe",   "Raimundo", "Rodrigo",  "Manoel",   "Mateus",  "André",    "Fernando",
        "Fábio",   "Leonardo", "Gustavo", "Guilherme", "Leandro",  "Tiago",   "Anderson", "Ricardo",
        "Márcio",  "Jorge",    "Sebastião", "Alexandre", "Roberto", "Edson",  "Diego",    "Vitor",
        "Sérgio",  "Cláudio",  "Renato",  "Vinícius",  "Júlio",    "Henrique", "Otávio",  "Caio",
    };
    // Returns the shared vector of 48 names.
    return v;
}

// Forty-eight female first names, matching the male list in size.
const std::vector<const char*>& nomesFemininos() {
    // Several names here match words used elsewhere, such as "Vitória", which is also a city in
    // cidades(). The lists share no indices, so that overlap has no effect on lookups.
    static const std::vector<const char*> v{
        "Maria",    "Ana",      "Francisca", "Antônia",  "Adriana",  "Juliana",  "Márcia",   "Fernanda",
        "Patrícia", "Aline",    "Sandra",    "Camila",   "Amanda",   "Bruna",    "Jéssica",  "Letícia",
        "Júlia",    "Luciana",  "Vanessa",   "Mariana",  "Gabriela", "Vera",     "Vitória",  "Larissa",
        "Cláudia",  "Beatriz",  "Luana",     "Rita",     "Sônia",    "Renata",   "Eliane",   "Simone",
        "Cristina", "Débora",   "Tatiane",   "Carolina", "Helena",   "Isabela",  "Raquel",   "Priscila",
        "Lúcia",    "Rosângela", "Daniela",  "Natália",  "Paula",    "Regina",   "Elaine",   "Sabrina",
    };
    // Returns the shared vector of 48 names.
    return v;
}

// Sixty-four surnames, shared by both first-name lists. No gender split is kept here.
const std::vector<const char*>& sobrenomes() {
    // Accented surnames such as "Gonçalves" and "Araújo" lose their marks under semAcentos, giving
    // "Goncalves" and "Araujo".
    static const std::vector<const char*> v{
        "Silva",     "Santos",   "Oliveira",  "Souza",    "Rodrigues", "Ferreira",  "Alves",    "Pereira",
        "Lima",      "Gomes",    "Costa",     "Ribeiro",  "Martins",   "Carvalho",  "Almeida",  "Lopes",
        "Soares",    "Fernandes", "Vieira",   "Barbosa",  "Rocha",     "Dias",      "Nascimento", "Andrade",
        "Moreira",   "Nunes",    "Marques",   "Machado",  "Mendes",    "Freitas",   "Cardoso",  "Ramos",
        "Gonçalves", "Santana",  "Teixeira",  "Araújo",   "Pinto",     "Correia",   "Monteiro", "Moura",
        "Cavalcanti", "Campos",  "Batista",   "Borges",   "Castro",    "Azevedo",   "Medeiros", "Farias",
        "Miranda",   "Cunha",    "Pires",     "Fonseca",  "Prado",     "Siqueira",  "Rezende",  "Brandão",
        "Tavares",   "Xavier",   "Sampaio",   "Queiroz",  "Bezerra",   "Duarte",    "Coelho",   "Amaral",
    };
    // Returns the shared vector of 64 surnames.
    return v;
}

// Twenty occupation labels. Some are two words, such as "Servidor público", so they are whole
// strings and not single tokens.
const std::vector<const char*>& profissoes() {
    // The entries mix grammatical genders, for example "Enfermeira" beside "Advogado". No rule in
    // this code pairs them with a first-name list.
    static const std::vector<const char*> v{
        "Comerciante", "Professor",  "Engenheiro", "Motorista",  "Enfermeira", "Advogado",   "Contador",
        "Vendedor",    "Médico",     "Autônomo",   "Aposentado", "Bancário",   "Técnico",    "Administrador",
        "Eletricista", "Servidor público", "Representante", "Arquiteto", "Dentista", "Corretor de imóveis",
    };
    // Returns the shared vector of 20 labels.
    return v;
}

// Twenty business branches. Each is a plain phrase with no legal suffix, unlike the insurer names
// further down.
const std::vector<const char*>& ramosClientes() {
    // The strings are whole names of trades. Any company suffix a caller builds has to be added
    // outside this list.
    static const std::vector<const char*> v{
        "Transportes",      "Comércio de Alimentos", "Construtora",        "Logística",
        "Serviços Gerais",  "Distribuidora",         "Locadora de Veículos", "Agropecuária",
        "Engenharia",       "Panificadora",          "Materiais de Construção", "Farmácia",
        "Supermercado",     "Informática",           "Telecomunicações",   "Entregas Rápidas",
        "Segurança",        "Turismo",               "Madeireira",         "Laticínios",
    };
    // Returns the shared vector of 20 branches.
    return v;
}

// Twelve supplier branches, all tied to vehicle parts.
const std::vector<const char*>& ramosFornecedores() {
    // Some entries start with a word that ramosClientes() also uses ("Distribuidora"). The two
    // lists are kept separate, so choosing from one never returns the other's entries.
    static const std::vector<const char*> v{
        "Distribuidora de Autopeças", "Comercial de Peças",   "Auto Peças",          "Rolamentos",
        "Lubrificantes",              "Pneus",                "Baterias",            "Importadora de Peças",
        "Atacado de Autopeças",       "Peças e Acessórios",   "Filtros",             "Freios e Embreagens",
    };
    // Returns the shared vector of 12 branches.
    return v;
}

// Twelve insurer names. Each string is complete, with its legal form (such as "S.A." or "Companhia
// de Seguros") already part of the text.
const std::vector<const char*>& seguradoras() {
    // Because the legal form is inside each string, a caller should use an entry as given and not
    // append another suffix.
    static const std::vector<const char*> v{
        "Seguradora Horizonte S.A.",       "Aliança Sul Seguros S.A.",     "Cruzeiro Seguros Gerais S.A.",
        "Atlântica Companhia de Seguros",  "Protege Mais Seguros S.A.",    "Vanguarda Seguros S.A.",
        "Bandeirante Auto Seguros S.A.",   "Serra Verde Seguros S.A.",     "Litoral Seguros Gerais S.A.",
        "Pampa Companhia de Seguros",      "Planalto Seguros S.A.",        "Guardiã Seguros Gerais S.A.",
    };
    // Returns the shared vector of 12 names.
    return v;
}

// Eight e-mail domains with no "@". A caller joins a local part, the "@" and one of these strings.
const std::vector<const char*>& provedoresEmail() {
    static const std::vector<const char*> v{"gmail.com", "hotmail.com", "outlook.com", "yahoo.com.br",
                                            "uol.com.br", "terra.com.br", "bol.com.br", "ig.com.br"};
    // Returns the shared vector of 8 domains.
    return v;
}

// Each brand carries its own list of models. Each model holds a name that includes the engine
// size, a first and last year, and a door count. Only three models list 2 doors; every other model
// lists 4.
const std::vector<Marca>& marcas() {
    // Brands have different numbers of models, from 3 to 12. A caller that picks a model must use
    // the chosen brand's own modelos.size() and not one shared bound.
    static const std::vector<Marca> v{
        {"Volkswagen", {{"Gol 1.0", 1994, 2023, 4}, {"Gol 1.6", 1994, 2023, 4}, {"Voyage 1.6", 2008, 2023, 4},
                        {"Polo 1.0 TSI", 2017, 2025, 4}, {"Fox 1.6", 2003, 2021, 4}, {"Saveiro 1.6", 1998, 2025, 2},
                        {"Virtus 1.0 TSI", 2018, 2025, 4}, {"T-Cross 1.4 TSI", 2019, 2025, 4},
                        {"Nivus 1.0 TSI", 2020, 2025, 4}, {"Jetta 2.0 TSI", 2011, 2025, 4},
                        {"Amarok 2.0 TDI", 2010, 2025, 4}, {"Up! 1.0", 2014, 2021, 4}}},
        {"Chevrolet", {{"Onix 1.0", 2012, 2025, 4}, {"Prisma 1.4", 2006, 2019, 4}, {"Celta 1.0", 2000, 2015, 4},
                       {"Corsa 1.4", 1994, 2012, 4}, {"Cruze 1.4 Turbo", 2011, 2025, 4}, {"S10 2.8 Diesel", 1995, 2025, 4},
                       {"Spin 1.8", 2012, 2025, 4}, {"Tracker 1.2 Turbo", 2013, 2025, 4}, {"Cobalt 1.8", 2011, 2020, 4},
                       {"Montana 1.4", 2003, 2023, 2}}},
        {"Fiat", {{"Uno 1.0", 1984, 2021, 4}, {"Palio 1.0", 1996, 2017, 4}, {"Strada 1.4", 1998, 2025, 2},
                  {"Mobi 1.0", 2016, 2025, 4}, {"Argo 1.3", 2017, 2025, 4}, {"Cronos 1.3", 2018, 2025, 4},
                  {"Toro 1.8", 2016, 2025, 4}, {"Siena 1.4", 1997, 2021, 4}, {"Doblò 1.8", 2001, 2021, 4},
                  {"Pulse 1.0 Turbo", 2021, 2025, 4}}},
        {"Ford", {{"Ka 1.0", 1997, 2021, 4}, {"Fiesta 1.6", 1996, 2019, 4}, {"Focus 2.0", 2000, 2019, 4},
                  {"EcoSport 1.6", 2003, 2021, 4}, {"Ranger 3.2 Diesel", 1998, 2025, 4}, {"Fusion 2.5", 2006, 2020, 4}}},
        {"Toyota", {{"Corolla 2.0", 1998, 2025, 4}, {"Hilux 2.8 Diesel", 1992, 2025, 4}, {"Etios 1.5", 2012, 2021, 4},
                    {"Yaris 1.5", 2018, 2025, 4}, {"SW4 2.8 Diesel", 1992, 2025, 4}, {"Corolla Cross 2.0", 2021, 2025, 4}}},
        {"Honda", {{"Civic 2.0", 1997, 2025, 4}, {"Fit 1.5", 2003, 2021, 4}, {"City 1.5", 2009, 2025, 4},
                   {"HR-V 1.8", 2015, 2025, 4}, {"WR-V 1.5", 2017, 2023, 4}}},
        {"Hyundai", {{"HB20 1.0", 2012, 2025, 4}, {"HB20S 1.6", 2013, 2025, 4}, {"Creta 1.6", 2017, 2025, 4},
                     {"Tucson 2.0", 2005, 2022, 4}, {"i30 2.0", 2009, 2018, 4}}},
        {"Renault", {{"Sandero 1.6", 2007, 2022, 4}, {"Logan 1.6", 2007, 2022, 4}, {"Duster 1.6", 2011, 2025, 4},
                     {"Kwid 1.0", 2017, 2025, 4}, {"Captur 1.6", 2017, 2023, 4}, {"Oroch 1.6", 2015, 2025, 4}}},
        {"Nissan", {{"March 1.0", 2011, 2020, 4}, {"Versa 1.6", 2011, 2025, 4}, {"Kicks 1.6", 2016, 2025, 4},
                    {"Frontier 2.3 Diesel", 2002, 2025, 4}, {"Sentra 2.0", 2007, 2023, 4}}},
        {"Jeep", {{"Renegade 1.8", 2015, 2025, 4}, {"Compass 2.0", 2016, 2025, 4}, {"Commander 1.3 Turbo", 2021, 2025, 4}}},
        {"Peugeot", {{"208 1.6", 2013, 2025, 4}, {"2008 1.6", 2015, 2025, 4}, {"207 1.4", 2008, 2015, 4},
                     {"308 1.6", 2012, 2019, 4}}},
        {"Citroën", {{"C3 1.6", 2003, 2025, 4}, {"C4 Cactus 1.6", 2018, 2024, 4}, {"Aircross 1.6", 2010, 2023, 4}}},
        {"Mitsubishi", {{"L200 Triton 2.4 Diesel", 2007, 2025, 4}, {"Pajero 3.2 Diesel", 1992, 2021, 4},
                        {"ASX 2.0", 2010, 2022, 4}, {"Outlander 2.0", 2003, 2022, 4}}},
        {"Kia", {{"Sportage 2.0", 1995, 2025, 4}, {"Cerato 2.0", 2009, 2021, 4}, {"Picanto 1.0", 2005, 2019, 4},
                 {"Sorento 2.4", 2003, 2021, 4}}},
    };
    // Returns the shared vector of brands, with each nested model vector built alongside it.
    return v;
}

// Twelve vehicle colours, all masculine singular forms.
const std::vector<const char*>& cores() {
    // The list holds only pointers to literals, the same as the other name lists.
    static const std::vector<const char*> v{"Branco", "Prata", "Preto", "Cinza", "Vermelho", "Azul",
                                            "Verde",  "Bege",  "Marrom", "Amarelo", "Vinho", "Dourado"};
    // Returns the shared vector of 12 colours.
    return v;
}

// Seven entries but only four distinct values: "Gasolina/Álcool" appears three times and
// "Gasolina" twice. A pick by uniform index therefore returns the first value 3 times in 7,
// "Gasolina" 2 in 7, and the other two values 1 in 7 each.
const std::vector<const char*>& combustiveis() {
    // Of cars with a petrol engine; diesel models are told by their name.
    static const std::vector<const char*> v{"Gasolina/Álcool", "Gasolina/Álcool", "Gasolina/Álcool", "Gasolina",
                                            "Gasolina", "Álcool", "Gás(GNV)"};
    // Returns the shared vector. Its repeated entries are what set the weights above.
    return v;
}

// Twelve level-1 part groups. Each has a two-digit code and a list of maker names, from 4 to 8
// makers per group.
const std::vector<Grupo>& grupos() {
    // Codes run from "01" to "12" in list order, so index i carries the code for i+1. For example,
    // a tiposPeca group of 2 points here to code "03", "Freios". One maker name can appear in
    // several groups, so makers are not unique across the lists.
    static const std::vector<Grupo> v{
        {"01", "Motor", {"Mahle", "Metal Leve", "Sabó", "Gates", "Dayco", "Schadek", "NGK", "Bosch"}},
        {"02", "Suspensão e Direção", {"Cofap", "Monroe", "Nakata", "Viemar", "Sampel", "TRW"}},
        {"03", "Freios", {"Bosch", "Fras-le", "TRW", "Cobreq", "Jurid", "Varga"}},
        {"04", "Elétrica", {"Bosch", "Magneti Marelli", "Moura", "Heliar", "Osram", "Philips", "Valeo", "Denso"}},
        {"05", "Arrefecimento", {"Valeo", "Visconde", "Behr", "Wahler", "MTE-Thomson", "Urba"}},
        {"06", "Transmissão", {"LuK", "Sachs", "Valeo", "SKF", "Albarus", "Spicer"}},
        {"07", "Filtros e Lubrificantes", {"Tecfil", "Mann", "Wega", "Fram", "Lubrax", "Mobil", "Shell", "Castrol"}},
        {"08", "Carroceria", {"Arteb", "Fitam", "Metagal", "Original", "Universal"}},
        {"09", "Pneus e Rodas", {"Pirelli", "Goodyear", "Michelin", "Bridgestone", "Continental"}},
        {"10", "Injeção e Combustível", {"Bosch", "Delphi", "Magneti Marelli", "Vdo", "MTE-Thomson"}},
        {"11", "Escapamento", {"Tuper", "Mastra", "Umicore", "Marcon"}},
        {"12", "Acessórios e Químicos", {"3M", "Tekbond", "Vonixx", "Wurth", "Orbi"}},
    };
    // Returns the shared vector. Every TipoPeca.grupo index must stay below its size of 12.
    return v;
}

// Rows are ordered by group index from 0 to 11. The group index is zero-based while its code is
// one-based: "Vela de ignição" has group 0, which is code "01", costs 12 to 65, is counted in "UN"
// and keeps a minimum stock of 8. Every row with tax substitution set is also marked universal;
// some universal rows, such as "Relé auxiliar", have no tax substitution. Units used are UN, JG,
// KIT, LT, KG, MT and PC.
const std::vector<TipoPeca>& tiposPeca() {
    // name, group, unit, NCM, cost range, minimum stock, universal, tax substitution
    static const std::vector<TipoPeca> v{
        {"Junta do cabeçote", 0, "UN", "84849000", 35, 180, 2, false, false},
        {"Jogo de juntas do motor", 0, "JG", "84849000", 90, 420, 1, false, false},
        {"Correia dentada", 0, "UN", "40103900", 45, 160, 4, false, false},
        {"Tensor da correia dentada", 0, "UN", "84834090", 60, 240, 2, false, false},
        {"Bomba d'água", 0, "UN", "84133090", 80, 380, 2, false, false},
        {"Bomba de óleo", 0, "UN", "84133090", 120, 520, 1, false, false},
        {"Jogo de pistões", 0, "JG", "84099190", 280, 1200, 1, false, false},
        {"Jogo de anéis de pistão", 0, "JG", "84099190", 90, 380, 1, false, false},
        {"Bronzina de biela", 0, "JG", "84833090", 45, 190, 1, false, false},
        {"Bronzina de mancal", 0, "JG", "84833090", 55, 210, 1, false, false},
        {"Vela de ignição", 0, "UN", "85111000", 12, 65, 8, false, false},
        {"Jogo de cabos de vela", 0, "JG", "85443000", 60, 240, 2, false, false},
        {"Bobina de ignição", 0, "UN", "85113020", 110, 480, 2, false, false},
        {"Válvula de admissão", 0, "UN", "84818099", 18, 75, 4, false, false},
        {"Válvula de escape", 0, "UN", "84818099", 20, 85, 4, false, false},
        {"Retentor do virabrequim", 0, "UN", "40169300", 12, 55, 4, false, false},
        {"Coxim do motor", 0, "UN", "40169990", 55, 260, 2, false, false},
        {"Correia do alternador", 0, "UN", "40103100", 25, 95, 4, false, false},
        {"Sensor de rotação", 0, "UN", "90328990", 70, 280, 1, false, false},
        {"Sonda lambda", 0, "UN", "90261019", 140, 520, 1, false, false},
        {"Amortecedor dianteiro", 1, "UN", "87088000", 150, 620, 2, false, false},
        {"Amortecedor traseiro", 1, "UN", "87088000", 120, 480, 2, false, false},
        {"Mola helicoidal", 1, "UN", "73202010", 70, 260, 2, false, false},
        {"Bandeja de suspensão", 1, "UN", "87088000", 110, 450, 2, false, false},
        {"Pivô de suspensão", 1, "UN", "87088000", 30, 120, 4, false, false},
        {"Terminal de direção", 1, "UN", "87089490", 28, 110, 4, false, false},
        {"Barra axial", 1, "UN", "87089490", 35, 140, 2, false, false},
        {"Bucha da bandeja", 1, "UN", "40169990", 8, 40, 8, false, false},
        {"Kit batente e coifa do amortecedor", 1, "KIT", "40169990", 25, 95, 4, false, false},
        {"Rolamento de roda", 1, "UN", "84822010", 45, 210, 4, false, false},
        {"Cubo de roda", 1, "UN", "87087090", 90, 380, 2, false, false},
        {"Bieleta", 1, "UN", "87088000", 25, 95, 4, false, false},
        {"Caixa de direção", 1, "UN", "87089490", 650, 2400, 1, false, false},
        {"Pastilha de freio dianteira", 2, "JG", "68138110", 45, 220, 6, false, false},
        {"Lona de freio", 2, "JG", "68138110", 40, 160, 2, false, false},
        {"Disco de freio", 2, "UN", "87083090", 80, 340, 4, false, false},
        {"Tambor de freio", 2, "UN", "87083090", 90, 320, 2, false, false},
        {"Cilindro mestre de freio", 2, "UN", "87083090", 140, 520, 1, false, false},
        {"Cilindro de roda", 2, "UN", "87083090", 30, 110, 2, false, false},
        {"Fluido de freio DOT 4 500ml", 2, "UN", "38190000", 18, 45, 12, true, true},
        {"Flexível de freio", 2, "UN", "40093100", 22, 85, 4, false, false},
        {"Cabo do freio de mão", 2, "UN", "87083090", 35, 120, 2, false, false},
        {"Sapata de freio", 2, "JG", "87083090", 60, 210, 2, false, false},
        {"Bateria 60Ah", 3, "UN", "85071000", 320, 620, 4, true, true},
        {"Bateria 45Ah", 3, "UN", "85071000", 260, 480, 4, true, true},
        {"Alternador", 3, "UN", "85115010", 420, 1500, 1, false, false},
        {"Motor de partida", 3, "UN", "85114000", 380, 1300, 1, false, false},
        {"Lâmpada H4 12V", 3, "UN", "85392110", 12, 60, 12, true, true},
        {"Lâmpada H7 12V", 3, "UN", "85392110", 15, 70, 12, true, true},
        {"Farol dianteiro", 3, "UN", "85122011", 180, 900, 1, false, false},
        {"Lanterna traseira", 3, "UN", "85122021", 110, 520, 1, false, false},
        {"Relé auxiliar", 3, "UN", "85364900", 12, 55, 6, true, false},
        {"Palheta do limpador", 3, "JG", "85129000", 25, 90, 6, false, false},
        {"Interruptor de luz de freio", 3, "UN", "85365090", 15, 60, 4, false, false},
        {"Sensor de temperatura", 3, "UN", "90251990", 30, 120, 4, false, false},
        {"Radiador", 4, "UN", "87089100", 280, 1100, 1, false, false},
        {"Reservatório de expansão", 4, "UN", "87089100", 60, 220, 2, false, false},
        {"Válvula termostática", 4, "UN", "84818099", 45, 180, 2, false, false},
        {"Mangueira superior do radiador", 4, "UN", "40093100", 30, 110, 2, false, false},
        {"Mangueira inferior do radiador", 4, "UN", "40093100", 30, 110, 2, false, false},
        {"Eletroventilador", 4, "UN", "84145990", 220, 780, 1, false, false},
        {"Aditivo para radiador 1L", 4, "UN", "38200000", 15, 40, 12, true, true},
        {"Tampa do reservatório", 4, "UN", "87089100", 18, 65, 4, false, false},
        {"Kit de embreagem", 5, "KIT", "87089300", 320, 1400, 1, false, false},
        {"Platô de embreagem", 5, "UN", "87089300", 180, 720, 1, false, false},
        {"Disco de embreagem", 5, "UN", "87089300", 120, 480, 1, false, false},
        {"Rolamento de embreagem", 5, "UN", "84822010", 60, 260, 2, false, false},
        {"Cabo de embreagem", 5, "UN", "87089300", 35, 130, 2, false, false},
        {"Junta homocinética", 5, "UN", "87085099", 120, 480, 2, false, false},
        {"Semieixo", 5, "UN", "87085099", 280, 950, 1, false, false},
        {"Coifa da homocinética", 5, "UN", "40169990", 18, 70, 4, false, false},
        {"Óleo de câmbio 75W90", 5, "LT", "27101932", 38, 90, 12, true, true},
        {"Filtro de óleo", 6, "UN", "84212300", 14, 65, 12, false, false},
        {"Filtro de ar do motor", 6, "UN", "84213100", 18, 90, 8, false, false},
        {"Filtro de combustível", 6, "UN", "84212300", 15, 80, 8, false, false},
        {"Filtro de ar-condicionado", 6, "UN", "84213100", 18, 75, 8, false, false},
        {"Óleo de motor 5W30 sintético", 6, "LT", "27101932", 32, 70, 40, true, true},
        {"Óleo de motor 15W40 mineral", 6, "LT", "27101932", 20, 42, 40, true, true},
        {"Óleo de motor 10W40 semissintético", 6, "LT", "27101932", 25, 55, 40, true, true},
        {"Graxa de rolamento", 6, "KG", "27101991", 25, 60, 5, true, true},
        {"Fluido de direção hidráulica", 6, "LT", "27101991", 22, 55, 10, true, true},
        {"Para-choque dianteiro", 7, "UN", "87081000", 180, 750, 1, false, false},
        {"Para-choque traseiro", 7, "UN", "87081000", 170, 700, 1, false, false},
        {"Retrovisor externo", 7, "UN", "70091000", 90, 420, 2, false, false},
        {"Maçaneta externa", 7, "UN", "83012000", 25, 95, 2, false, false},
        {"Para-lama dianteiro", 7, "UN", "87082999", 160, 620, 1, false, false},
        {"Capô", 7, "UN", "87082999", 420, 1500, 1, false, false},
        {"Grade dianteira", 7, "UN", "87082999", 80, 340, 1, false, false},
        {"Vidro da porta", 7, "UN", "70072100", 110, 420, 1, false, false},
        {"Fechadura da porta", 7, "UN", "83012000", 60, 240, 1, false, false},
        {"Máquina de vidro elétrico", 7, "UN", "85013110", 140, 520, 1, false, false},
        {"Pneu 175/70 R14", 8, "UN", "40111000", 260, 480, 8, true, true},
        {"Pneu 185/65 R15", 8, "UN", "40111000", 300, 560, 8, true, true},
        {"Pneu 195/55 R16", 8, "UN", "40111000", 360, 690, 4, true, true},
        {"Pneu 205/55 R16", 8, "UN", "40111000", 390, 760, 4, true, true},
        {"Pneu 225/65 R17", 8, "UN", "40111000", 520, 980, 4, true, true},
        {"Câmara de ar aro 14", 8, "UN", "40131000", 25, 60, 2, true, true},
        {"Válvula de pneu", 8, "UN", "84818099", 2, 8, 20, true, false},
        {"Jogo de calotas aro 14", 8, "JG", "87087090", 70, 220, 1, true, false},
        {"Roda de liga leve aro 15", 8, "UN", "87087010", 320, 900, 1, false, false},
        {"Bomba de combustível", 9, "UN", "84133020", 140, 560, 1, false, false},
        {"Bico injetor", 9, "UN", "84099114", 90, 360, 4, false, false},
        {"Corpo de borboleta", 9, "UN", "84099114", 260, 950, 1, false, false},
        {"Sensor MAP", 9, "UN", "90262090", 90, 320, 1, false, false},
        {"Válvula canister", 9, "UN", "84818099", 60, 210, 1, false, false},
        {"Regulador de pressão de combustível", 9, "UN", "84818099", 55, 190, 1, false, false},
        {"Mangueira de combustível", 9, "MT", "40093100", 12, 40, 10, true, false},
        {"Silencioso traseiro", 10, "UN", "87089200", 140, 480, 1, false, false},
        {"Silencioso intermediário", 10, "UN", "87089200", 120, 420, 1, false, false},
        {"Catalisador", 10, "UN", "87089200", 480, 1800, 1, false, false},
        {"Tubo do escapamento", 10, "UN", "87089200", 60, 220, 1, false, false},
        {"Abraçadeira do escapamento", 10, "UN", "73269090", 6, 25, 10, true, false},
        {"Coxim do escapamento", 10, "UN", "40169990", 10, 40, 6, false, false},
        {"Limpa para-brisa concentrado", 11, "UN", "34022000", 8, 25, 12, true, false},
        {"Desengraxante 5L", 11, "UN", "34022000", 35, 90, 4, true, false},
        {"Cera automotiva", 11, "UN", "34053000", 18, 60, 6, true, false},
        {"Jogo de tapetes de borracha", 11, "JG", "40169100", 45, 160, 2, false, false},
        {"Cola de silicone", 11, "UN", "35069190", 12, 38, 10, true, false},
        {"Fita isolante", 11, "UN", "39191010", 4, 15, 20, true, false},
        {"Abraçadeira plástica (pacote)", 11, "PC", "39269090", 6, 20, 10, true, false},
    };
    // Returns the shared vector. Its grupo fields are only valid as indices into grupos().
    return v;
}

// Thirty-two vehicle-line labels, which the header ties to parts made for one line. An entry may
// join two lines with a slash; it is still one string and is not split here.
const std::vector<const char*>& aplicacoes() {
    // The lines are plain labels and are not linked to the modelos of marcas(). Matching a part's
    // line to a vehicle model would need a mapping that this list does not hold.
    static const std::vector<const char*> v{
        "Gol/Voyage", "Palio/Uno", "Onix/Prisma", "HB20",   "Corolla",  "Civic",    "Ka/Fiesta", "Sandero/Logan",
        "Strada",     "Hilux",     "S10",         "Ranger", "Kwid",     "Fox/Polo", "Cruze",     "Fit/City",
        "Toro",       "Renegade/Compass", "Argo/Cronos", "Corsa/Celta", "EcoSport", "Spin/Cobalt", "Duster", "208/2008",
        "Creta",      "Tracker",   "Kicks",       "Amarok", "Saveiro",  "Etios",    "T-Cross",  "Mobi",
    };
    // Returns the shared vector of 32 labels.
    return v;
}

// Thirty-two services. The first ten carry a validity, for example 6 "M" for the oil change and 2
// "A" for the timing-belt change. Every row with a validity of 0 has an empty tipoValidade. Three
// rows are priced in "HR" instead of "UN". The bodywork flag is set on the last six rows only.
const std::vector<TipoServico>& tiposServico() {
    // Although the header allows "D", this list uses only "M" and "A". Each row's minimum price is
    // at or below its maximum.
    static const std::vector<TipoServico> v{
        {"Troca de óleo e filtro", "UN", 40, 90, 6, "M", false},
        {"Alinhamento de direção", "UN", 60, 120, 6, "M", false},
        {"Balanceamento de rodas", "UN", 40, 100, 6, "M", false},
        {"Revisão periódica", "UN", 250, 550, 12, "M", false},
        {"Troca de correia dentada", "UN", 150, 350, 2, "A", false},
        {"Troca do fluido de freio", "UN", 80, 150, 1, "A", false},
        {"Limpeza de bicos injetores", "UN", 120, 260, 1, "A", false},
        {"Higienização do ar-condicionado", "UN", 80, 180, 6, "M", false},
        {"Troca do fluido de arrefecimento", "UN", 90, 180, 2, "A", false},
        {"Recarga do ar-condicionado", "UN", 150, 320, 1, "A", false},
        {"Troca de pastilhas de freio", "UN", 60, 130, 0, "", false},
        {"Troca de amortecedores", "UN", 150, 320, 0, "", false},
        {"Mão de obra mecânica", "HR", 90, 160, 0, "", false},
        {"Mão de obra elétrica", "HR", 90, 160, 0, "", false},
        {"Diagnóstico com scanner", "UN", 80, 200, 0, "", false},
        {"Regulagem de motor", "UN", 120, 280, 0, "", false},
        {"Retífica de cabeçote", "UN", 450, 1200, 0, "", false},
        {"Troca de embreagem", "UN", 250, 520, 0, "", false},
        {"Troca de velas de ignição", "UN", 50, 120, 0, "", false},
        {"Geometria completa", "UN", 120, 240, 0, "", false},
        {"Reparo de suspensão", "UN", 180, 420, 0, "", false},
        {"Troca de bateria", "UN", 20, 50, 0, "", false},
        {"Reparo da injeção eletrônica", "UN", 180, 450, 0, "", false},
        {"Troca de lâmpadas", "UN", 15, 40, 0, "", false},
        {"Desempeno de roda", "UN", 60, 150, 0, "", false},
        {"Lavagem completa", "UN", 50, 120, 0, "", false},
        {"Funilaria", "HR", 80, 150, 0, "", true},
        {"Pintura de peça", "UN", 250, 650, 0, "", true},
        {"Polimento e cristalização", "UN", 150, 350, 0, "", true},
        {"Martelinho de ouro", "UN", 120, 400, 0, "", true},
        {"Troca de para-brisa", "UN", 120, 250, 0, "", true},
        {"Montagem de para-choque", "UN", 80, 180, 0, "", true},
    };
    // Returns the shared vector of 32 services.
    return v;
}

// Five service categories. Only "SUV" is not in lower case, and "utilitários" keeps its accent
// until passed through semAcentos.
const std::vector<const char*>& categoriasServico() {
    // The shared vector holds literals only.
    static const std::vector<const char*> v{"utilitários", "SUV", "importados", "pesados", "picapes"};
    // Returns the shared vector of 5 categories.
    return v;
}

// Twelve role labels, read in list order according to the header. "Mecanico" appears four times,
// and "Recepcionista" and "Aux.Mecanico" twice each, so the roles repeat on purpose and are not
// unique keys.
const std::vector<const char*>& funcoesEquipe() {
    // The labels are written without accents and with abbreviations, so semAcentos returns them
    // unchanged.
    static const std::vector<const char*> v{
        "Resp.Tecnico", "Recepcionista", "Mecanico", "Mecanico",       "Aux.Mecanico", "Vendedor",
        "Mecanico",     "Aux.Escritorio", "Mecanico", "Comprador",     "Recepcionista", "Aux.Mecanico",
    };
    // Returns the shared vector of 12 roles.
    return v;
}

// Ten workshop sectors. Several share a name with a part group or a service (such as "Funilaria"),
// but no index links them.
const std::vector<const char*>& setores() {
    // The shared vector holds literals only, the same as the others.
    static const std::vector<const char*> v{"Mecânica", "Funilaria", "Pintura", "Elétrica", "Balcão de Peças",
                                            "Alinhamento", "Lavagem", "Tapeçaria", "Ar-condicionado", "Injeção"};
    // Returns the shared vector of 10 sectors.
    return v;
}

// Sixteen customer complaints. Each is a full sentence ending in a period, ready to be placed as a
// whole text.
const std::vector<const char*>& sintomas() {
    // Some entries contain numbers and units, such as "80 km/h". These are part of the text and
    // are not parsed by this code.
    static const std::vector<const char*> v{
        "Barulho na suspensão dianteira ao passar em lombadas.",
        "Freio rangendo e pedal baixo.",
        "Motor falhando em marcha lenta.",
        "Luz da injeção acesa no painel.",
        "Revisão dos 30.000 km conforme manual.",
        "Troca de óleo e verificação geral.",
        "Ar-condicionado não gela.",
        "Vazamento de água no radiador, motor esquentando.",
        "Embreagem patinando nas trocas de marcha.",
        "Carro puxando para a direita.",
        "Bateria descarregando durante a noite.",
        "Batida na lateral esquerda, para-lama e porta amassados.",
        "Para-choque traseiro trincado após colisão.",
        "Vibração no volante acima de 80 km/h.",
        "Direção dura nas manobras.",
        "Barulho no escapamento.",
    };
    // Returns the shared vector of 16 texts.
    return v;
}

// Rebuilds the text byte by byte. At each position it tries the two-byte UTF-8 forms in the table
// and emits one plain letter on a match; otherwise it copies the byte as it is. Case is kept, so
// "São José" gives "Sao Jose". Accented letters outside the table, and any byte sequence longer
// than two bytes, pass through unchanged. An empty input gives an empty result.
std::string semAcentos(const std::string& texto) {
    // The accented letters of Portuguese, as UTF-8 pairs, mapped to their plain letters.
    static const std::pair<const char*, char> trocas[] = {
        {"á", 'a'}, {"à", 'a'}, {"â", 'a'}, {"ã", 'a'}, {"é", 'e'}, {"ê", 'e'}, {"í", 'i'}, {"ó", 'o'},
        {"ô", 'o'}, {"õ", 'o'}, {"ú", 'u'}, {"ü", 'u'}, {"ç", 'c'}, {"Á", 'A'}, {"À", 'A'}, {"Â", 'A'},
        {"Ã", 'A'}, {"É", 'E'}, {"Ê", 'E'}, {"Í", 'I'}, {"Ó", 'O'}, {"Ô", 'O'}, {"Õ", 'O'}, {"Ú", 'U'},
        {"Ç", 'C'},
    };
    // The result grows one character at a time. It is never longer than the input, because a
    // matched pair shrinks to one byte.
    std::string r;
    // The index is advanced inside the loop body, by 2 on a match or by 1 otherwise. For that
    // reason the for header has no step.
    for (size_t i = 0; i < texto.size();) {
        // Records whether any table entry matched at this position. When none did, the byte is
        // copied as it is.
        bool trocou = false;
        // The table is scanned in order and the first match wins. The entries are distinct
        // two-byte sequences, so at most one entry can match.
        for (const auto& [de, para] : trocas) {
            // compare takes up to two bytes from position i. At the last byte the slice is only
            // one byte long, so it cannot equal a two-byte entry, and the lone byte falls through
            // to be copied.
            if (texto.compare(i, 2, de) == 0) {
                // Writes the single plain letter in place of the two bytes it replaces.
                r += para;
                // Skips both bytes of the matched letter, so the next scan starts at the following
                // character.
                i += 2;
                // Stops the fallback copy below from also copying these bytes.
                trocou = true;
                // Leaves the table scan as soon as a match is found; later entries cannot match
                // the same bytes.
                break;
            }
        }
        // An unmatched byte is copied and the index moves by one. A lead byte of an accented
        // letter not in the table is copied with its next byte on the following pass, so that
        // letter survives intact.
        if (!trocou) r += texto[i++];
    }
    // Returns the rebuilt string. The input is left untouched because it is taken by const
    // reference.
    return r;
}

}  // namespace demonstracao::dados
