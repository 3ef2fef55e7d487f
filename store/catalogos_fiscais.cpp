/*
 * Seeds five tax catalogues with built-in codes and loads the full NCM or CEST catalogue from a
 * CSV file. A load reads the whole file and turns it into UTF-8. Each line is split by camposCsv
 * and its codes are checked by codigoValido. Good rows are kept in memory and bad ones are listed.
 * Only when no row was refused are the kept rows written, all in one transaction, each replacing
 * the row that has the same key.
 */
#include "store/catalogos_fiscais.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/tabela.h"
#include "engine/transacao.h"
#include "session/textos.h"
#include "store/instalacao_linhas.h"

namespace instalacao {

namespace {

// A code and its description; kNcms, kEnquadramentosIpi and kPaises share this shape.
struct Codigo {
    const char* codigo;
    const char* descricao;
};

// NCM codes of parts a workshop buys and sells every day.
const Codigo kNcms[] = {
    {"38151210", "Catalisadores em colmeia cerâmica ou metálica para conversão catalítica de gases de escape de veículos"},
    {"39181000", "Revestimentos de pavimentos e de paredes ou de tetos, de polímeros de cloreto de vinila"},
    {"39233000", "Garrafões, garrafas, frascos e artigos semelhantes, de plásticos"},
    {"39263000", "Guarnições para móveis, carroçarias ou semelhantes, de plásticos"},
    {"40111000", "Pneumáticos novos, de borracha, dos tipos utilizados em automóveis de passageiros"},
    {"40169300", "Juntas, gaxetas e semelhantes, de borracha vulcanizada não endurecida"},
    {"84133090", "Outras bombas para combustíveis, lubrificantes ou líquidos de arrefecimento, próprias para motores"},
    {"84212300", "Aparelhos para filtrar óleos minerais nos motores de ignição por centelha ou por compressão"},
    {"84213100", "Filtros de entrada de ar para motores de ignição por centelha ou por compressão"},
    {"85071090", "Outros acumuladores elétricos de chumbo, do tipo utilizado para o arranque dos motores de pistão"},
    {"85111000", "Velas de ignição"},
    {"85113020", "Bobinas de ignição"},
    {"85115010", "Alternadores"},
    {"87088000", "Sistemas de suspensão e suas partes (incluindo os amortecedores)"},
    {"87089100", "Radiadores e suas partes"},
    {"87089200", "Silenciosos e tubos de escape; suas partes"},
    {"87089300", "Embreagens e suas partes"},
    {"87089990", "Outras partes e acessórios dos veículos automóveis das posições 87.01 a 87.05"},
};

// A CEST code with the NCM it belongs to, so that each row names an NCM from kNcms.
struct Cest {
    const char* cest;
    const char* ncm;
    const char* descricao;
};

// CEST codes of the auto parts and tyre segments for the NCMs above.
const Cest kCests[] = {
    {"0100100", "38151210",
     "Catalisadores em colmeia cerâmica ou metálica para conversão catalítica de gases de escape de veículos e "
     "outros catalisadores"},
    {"0100300", "39181000", "Protetores de caçamba"},
    {"0100400", "39233000", "Reservatórios de óleo"},
    {"0100500", "39263000", "Frisos, decalques, molduras e acabamentos"},
    {"0100700", "40169300", "Juntas, gaxetas e outros elementos com função semelhante de vedação"},
    {"0105300", "85071090",
     "Acumuladores elétricos de chumbo, do tipo utilizado para o arranque dos motores de pistão"},
    {"1600100", "40111000",
     "Pneus novos, dos tipos utilizados em automóveis de passageiros (incluídos os veículos de uso misto e os "
     "automóveis de corrida)"},
};

// IPI framing: the normal taxation of the simplified regime's new products and an immunity.
const Codigo kEnquadramentosIpi[] = {
    {"001", "Livros, jornais, periódicos e o papel destinado à sua impressão"},
    {"999", "Tributação normal IPI; Outros"},
};

// A PIS/COFINS table code, qualified by the tax situation (CST) it belongs to.
struct CodigoPisCofins {
    const char* cst;
    const char* codigo;
    const char* descricao;
};

// Table codes of the zero-rate situation (CST 06) for fuels a workshop may resell.
const CodigoPisCofins kPisCofins[] = {
    {"06", "217", "Óleo Diesel"},
    {"06", "220", "Biodiesel"},
    {"06", "222", "Gás Liquefeito de Petróleo - GLP derivado de petróleo e de gás natural"},
};

// Countries by the central bank's code, as the electronic invoice names them.
const Codigo kPaises[] = {
    {"0230", "Alemanha"},       {"0639", "Argentina"}, {"1058", "Brasil"},  {"1600", "China"},
    {"1902", "Coreia do Sul"},  {"2453", "Espanha"},   {"2496", "Estados Unidos"}, {"2755", "França"},
    {"3611", "Índia"},          {"3867", "Itália"},    {"3999", "Japão"},   {"4936", "México"},
};

// --- CSV ---

std::vector<std::string> camposCsv(const std::string& linha) {
    // The separator is chosen per line: any ';' makes it ';', else ','. So a line whose only ';'
    // sits inside quotes is still split on ';'.
    const char separador = linha.find(';') != std::string::npos ? ';' : ',';
    // Starting with one empty field means an empty line yields a single empty field, which the
    // loader skips.
    std::vector<std::string> campos(1);
    bool aspas = false;
    for (size_t i = 0; i < linha.size(); ++i) {
        const char c = linha[i];
        if (c == '"') {
            // Inside quotes a doubled quote stands for one literal quote; any other quote opens or
            // closes quoting and is not kept.
            if (aspas && i + 1 < linha.size() && linha[i + 1] == '"') campos.back() += '"', ++i;
            else aspas = !aspas;
        } else if (c == separador && !aspas) {
            campos.emplace_back();
        } else if (c != '\r') {
            // Carriage returns are dropped so files with Windows line ends split the same way.
            campos.back() += c;
        }
    }
    // Spaces and tabs around each field are trimmed after splitting. For example, ` "a;b" ; c`
    // gives "a;b" and "c", and a field of blanks becomes empty.
    for (auto& c : campos) {
        const auto ini = c.find_first_not_of(" \t");
        const auto fim = c.find_last_not_of(" \t");
        c = ini == std::string::npos ? std::string() : c.substr(ini, fim - ini + 1);
    }
    return campos;
}

// A code as digits only, when it is made of digits and dots and has `tamanho` digits.
std::optional<std::string> codigoValido(const std::string& texto, size_t tamanho) {
    // Anything other than digits and dots refuses the code outright, so "8708-99-90" fails before
    // the digits are counted.
    for (char c : texto)
        if (c != '.' && (c < '0' || c > '9')) return std::nullopt;
    auto digitos = SoDigitos(texto);
    // "8708.99.90" has 8 digits and passes as "87089990"; "8708.99" has 6 and is refused. An empty
    // text has no digits and fails for any nonzero size.
    if (digitos.size() != tamanho) return std::nullopt;
    return digitos;
}

}  // namespace

void preencheCatalogosFiscais(motor::Motor& motor, const std::string& pasta) {
    LinhasPadrao ncms(motor, pasta, "EstpromaNCM.DB"), cests(motor, pasta, "CEST.db"),
        enquadramentos(motor, pasta, "CodEnquadIPI.db"), pisCofins(motor, pasta, "EstpromaSitTribPisCofins.DB"),
        paises(motor, pasta, "PAISES.DB");
    for (const auto& n : kNcms) ncms.acrescenta({{"NCM", n.codigo}, {"Descricao", n.descricao}});
    for (const auto& c : kCests) cests.acrescenta({{"CEST", c.cest}, {"NCM", c.ncm}, {"Descricao", c.descricao}});
    for (const auto& e : kEnquadramentosIpi) {
        // Codes compare as text: "001" sorts before "100" and becomes "Imunidade", while "999"
        // becomes "Outros". This works because every code has three digits.
        const std::string tipo = std::string(e.codigo) < "100" ? "Imunidade" : "Outros";
        enquadramentos.acrescenta(
            {{"Codigo", e.codigo}, {"Tipo", tipo}, {"Descricao", e.descricao}, {"DescricaoReduzida", e.descricao}});
    }
    for (const auto& p : kPisCofins)
        pisCofins.acrescenta({{"Cst", p.cst}, {"Codigo", p.codigo}, {"Descricao", p.descricao}});
    for (const auto& p : kPaises) paises.acrescenta({{"CODIGO", p.codigo}, {"NOME", p.descricao}});
}

CargaCatalogo carregaCatalogoFiscal(motor::Motor& motor, const std::string& pasta, CatalogoFiscal catalogo,
                                    const std::string& arquivo) {
    // The file is read in binary so its bytes reach the encoding check unchanged.
    std::ifstream entrada(arquivo, std::ios::binary);
    if (!entrada) throw std::runtime_error("não foi possível ler " + arquivo);
    std::stringstream bruto;
    bruto << entrada.rdbuf();
    std::string texto = bruto.str();
    if (texto.starts_with("\xEF\xBB\xBF")) texto.erase(0, 3);
    // The official files come in UTF-8 or in the Windows code page.
    if (!EhUtf8Valido(texto)) texto = Windows1252ParaUtf8(texto);

    // NCM rows have code and description; CEST rows have CEST, NCM and description.
    const bool ncm = catalogo == CatalogoFiscal::Ncm;
    const size_t camposEsperados = ncm ? 2 : 3;
    using Campos = std::vector<std::pair<std::string, motor::Valor>>;
    std::vector<Campos> linhas;
    CargaCatalogo r;
    std::istringstream leitura(texto);
    std::string linha;
    // The line number counts every physical line, blank ones included, so refusal messages point
    // at the line as it appears in the file.
    for (int numero = 1; std::getline(leitura, linha); ++numero) {
        auto campos = camposCsv(linha);
        // Blank lines are ignored rather than refused.
        if (campos.size() == 1 && campos[0].empty()) continue;
        // A first line whose code is not a number is the header.
        if (numero == 1 && !campos[0].empty() && (campos[0][0] < '0' || campos[0][0] > '9')) continue;
        // Each refusal is recorded and the loop goes on, so one load reports every bad line, not
        // just the first.
        auto recusa = [&](const std::string& porque) {
            r.recusadas.push_back("linha " + std::to_string(numero) + ": " + porque);
        };
        // Extra trailing fields are tolerated: the description is taken at position
        // camposEsperados - 1, and anything after it is ignored.
        if (campos.size() < camposEsperados) {
            recusa(ncm ? "esperados código e descrição" : "esperados CEST, NCM e descrição");
            continue;
        }
        const auto& descricao = campos[camposEsperados - 1];
        if (ncm) {
            const auto codigo = codigoValido(campos[0], 8);
            if (!codigo) recusa("NCM inválido '" + campos[0] + "' (8 dígitos)");
            else if (descricao.empty()) recusa("descrição em branco");
            else linhas.push_back({{"NCM", *codigo}, {"Descricao", descricao}});
        } else {
            const auto cest = codigoValido(campos[0], 7);
            const auto codigoNcm = codigoValido(campos[1], 8);
            // The checks run in order and only the first failure of a row is reported.
            if (!cest) recusa("CEST inválido '" + campos[0] + "' (7 dígitos)");
            else if (!codigoNcm) recusa("NCM inválido '" + campos[1] + "' (8 dígitos)");
            else if (descricao.empty()) recusa("descrição em branco");
            else linhas.push_back({{"CEST", *cest}, {"NCM", *codigoNcm}, {"Descricao", descricao}});
        }
    }
    // A single refusal leaves the catalogue untouched; nothing is opened or written.
    if (!r.recusadas.empty()) return r;

    // The transaction spans every row, so the file is stored as a whole.
    motor::Transacao transacao(motor.banco(pasta));
    motor::Tabela tabela(motor, pasta, ncm ? "EstpromaNCM.DB" : "CEST.db");
    tabela.abre();
    for (const auto& campos : linhas) {
        std::vector<motor::Valor> chave;
        // The key is every field but the last, the description: {NCM} for NCM rows and {CEST, NCM}
        // for CEST rows.
        for (size_t i = 0; i + 1 < campos.size(); ++i) chave.push_back(campos[i].second);
        // A row with an existing key is edited in place, which is how a reload replaces
        // descriptions instead of duplicating rows.
        if (tabela.buscaChave(chave)) tabela.edita();
        else tabela.insere();
        for (const auto& [campo, valor] : campos) tabela.defineValor(campo, valor);
        tabela.grava();
        ++r.gravadas;
    }
    // The count in gravadas includes both inserted and replaced rows.
    transacao.confirma();
    return r;
}

}  // namespace instalacao
