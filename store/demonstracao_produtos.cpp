// The workshop's registers: team with roles, sectors and the services register (all of the
// whole company: written only when empty, read otherwise), the product classification levels,
// and the products of the branch — parts with EAN-13 codes, references, units, costs and
// price lists, and services (level 1 "90"), written last with their final stock fields.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/tabela.h"
#include "session/arredonda.h"
#include "session/textos.h"
#include "store/demonstracao_contexto.h"
#include "store/demonstracao_dados.h"
#include "store/instalacao_linhas.h"

namespace demonstracao {

using motor::Valor;

namespace {

// Zero-fills the decimal text of the value to the given width through CompletaEsquerda; the level
// and product codes below depend on these fixed widths (3 for levels 2 and 4, 4 for level 3, 6 for
// Nivel6).
std::string codigo(int valor, int largura) { return CompletaEsquerda(std::to_string(valor), largura, '0'); }

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so "Peça" counts 4 and not
// 5; the 45-character name limit uses this count so that an accented letter counts once.
size_t caracteres(const std::string& s) {
    size_t n = 0;
    for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
    return n;
}

// Opens the named table only to ask whether it has rows; the company-wide registers below are
// written only when this returns true.
bool tabelaVazia(Contexto& c, const char* nome) {
    motor::Tabela t(c.motor, c.pasta, nome);
    t.abre();
    return t.vazio();
}

// The team is written only when Resptec.db is empty, with codes 1 to tam.equipe and about 30%
// female names; the roles cycle by index, so with three roles members 1 to 4 get roles 0, 1, 2, 0.
void geraEquipe(Contexto& c) {
    if (tabelaVazia(c, "Resptec.db")) {
        Gravador g(c.lote, "Resptec.db");
        const auto& funcoes = dados::funcoesEquipe();
        for (int i = 0; i < c.tam.equipe; ++i) {
            g.novo();
            g.define("Codigo", Valor(i + 1));
            const bool feminina = c.rnd.chance(0.3);
            std::string nome = feminina ? c.rnd.um(dados::nomesFemininos()) : c.rnd.um(dados::nomesMasculinos());
            nome += std::string(" ") + c.rnd.um(dados::sobrenomes());
            g.define("Nome", Valor(nome));
            g.define("Qualificacao", Valor(funcoes[static_cast<size_t>(i) % funcoes.size()]));
            // The phone comes out as "9dddd-dddd": a leading 9, four random digits, a hyphen and
            // four more.
            std::string fone(1, '9');
            fone.append(c.rnd.digitos(4)).append(1, '-').append(c.rnd.digitos(4));
            g.define("Fone1", Valor(fone));
            g.grava();
        }
    }
    // The table is read back in both cases, so c.equipe holds whatever rows the table has,
    // including those of an earlier run, not only the ones just written.
    motor::Tabela t(c.motor, c.pasta, "Resptec.db");
    t.abre();
    for (t.primeiro(); !t.eof(); t.proximo())
        c.equipe.push_back({static_cast<int>(t.valor("Codigo").comoInteiro()), t.valor("Qualificacao").comoTexto()});
}

// Sector names come from dados::setores while they last; sector 1 gets 0% tax and every other
// sector 5%. As with the team, c.setores is filled from the table afterwards.
void geraSetores(Contexto& c) {
    if (tabelaVazia(c, "Setores.DB")) {
        Gravador g(c.lote, "Setores.DB");
        const auto& nomes = dados::setores();
        for (int i = 0; i < c.tam.setores; ++i) {
            g.novo();
            g.define("Codigo", Valor(i + 1));
            // Past the end of the list the name is made from the code: with four names, i = 5
            // gives "Setor 6".
            g.define("Descricao", Valor(static_cast<size_t>(i) < nomes.size() ? std::string(nomes[static_cast<size_t>(i)])
                                                                             : "Setor " + std::to_string(i + 1)));
            g.define("PercImpostos", Valor(i == 0 ? 0.0 : 5.0));
            g.grava();
        }
    }
    motor::Tabela t(c.motor, c.pasta, "Setores.DB");
    t.abre();
    for (t.primeiro(); !t.eof(); t.proximo()) c.setores.push_back(static_cast<int>(t.valor("Codigo").comoInteiro()));
}

// The n-th service: the kinds in turn, then again for each category of vehicle.
std::string nomeServico(int i) {
    // With n kinds and m categories, 10 and 3 say: i = 25 gives round 2, kind 5 and category 1; i
    // = 47 gives round 4, kind 7, category 0 and the suffix " 2". Names stay distinct as long as
    // the kind names differ, which matters because the services register is looked up by
    // description.
    const auto& tipos = dados::tiposServico();
    const auto& categorias = dados::categoriasServico();
    const int n = static_cast<int>(tipos.size());
    const int volta = i / n;
    std::string nome = tipos[static_cast<size_t>(i % n)].nome;
    if (volta == 0) return nome;
    const int m = static_cast<int>(categorias.size());
    nome += std::string(" - ") + categorias[static_cast<size_t>((volta - 1) % m)];
    if (volta > m) nome += " " + std::to_string((volta - 1) / m + 1);
    return nome;
}

// The services register: code -> description. Filled with the generator's services when empty.
std::map<std::string, int> geraServicos(Contexto& c, const std::vector<Produto>& servicos) {
    // Codes are given in order from 1. When the table already has rows nothing is written. The map
    // then comes from the existing rows, and a duplicated description keeps the code of the last
    // row read.
    std::map<std::string, int> codigos;
    if (tabelaVazia(c, "SERVICO.DB")) {
        Gravador g(c.lote, "SERVICO.DB");
        int cod = 0;
        for (const auto& s : servicos) {
            if (cod == 32767) break;  // the code is a small integer
            g.novo();
            g.define("Cod_Serv", Valor(++cod));
            g.define("DESC_SERV", Valor(s.nome));
            g.define("VLR_SERV", Valor(s.lista1));
            g.define("Unid_Serv", Valor(s.unidade));
            g.define("AntecipaPosterga", Valor("N"));
            g.grava();
        }
    }
    motor::Tabela t(c.motor, c.pasta, "SERVICO.DB");
    t.abre();
    for (t.primeiro(); !t.eof(); t.proximo())
        codigos[t.valor("DESC_SERV").comoTexto()] = static_cast<int>(t.valor("Cod_Serv").comoInteiro());
    return codigos;
}

// Every manufacturer once, in order of first appearance: their position is level 4.
const std::vector<std::string>& fabricantes() {
    // Built once, on the first call, as a function-local static. The list is deduplicated by a
    // linear search, so a manufacturer shared by several groups keeps its first position.
    static const std::vector<std::string> v = [] {
        std::vector<std::string> r;
        for (const auto& g : dados::grupos())
            for (const char* f : g.fabricantes)
                if (std::find(r.begin(), r.end(), f) == r.end()) r.push_back(f);
        return r;
    }();
    return v;
}

// Returns the list's size when the name is absent. preparaProdutos only passes names drawn from
// the groups' lists, and those are all present.
int indiceFabricante(const std::string& nome) {
    const auto& f = fabricantes();
    return static_cast<int>(std::find(f.begin(), f.end(), nome) - f.begin());
}

// Levels the branch already has keep their descriptions.
void gravaNiveis(Contexto& c) {
    // The codes written here must match those gravaProdutos writes. Level 2 kinds are i+1 on 3
    // digits and level 4 manufacturers are i+1 on 3 digits, with "000" kept for "Oficina". On
    // level 3, an aplicacao of -1 becomes codigo(0, 4) = "0000", the "Uso geral" row.
    c.lote.garanteTransacao();
    auto nivel = [&](instalacao::LinhasPadrao& t, const char* campoCodigo, const char* campoDescricao,
                     const std::string& cod, const std::string& descricao) {
        t.acrescenta({{"Filial", Valor(c.filial)}, {campoCodigo, Valor(cod)}, {campoDescricao, Valor(descricao)}});
    };
    instalacao::LinhasPadrao n1(c.motor, c.pasta, "ESTNIV1.DB"), n2(c.motor, c.pasta, "ESTNIV2.DB"),
        n3(c.motor, c.pasta, "ESTNIV3.DB"), n4(c.motor, c.pasta, "ESTNIV4.DB"), n5(c.motor, c.pasta, "ESTNIV5.DB");
    for (const auto& g : dados::grupos()) nivel(n1, "Nivel1", "DESCRIC1", g.codigo, g.nome);
    nivel(n1, "Nivel1", "DESCRIC1", "90", "Serviços");
    const auto& tipos = dados::tiposPeca();
    for (size_t i = 0; i < tipos.size(); ++i)
        nivel(n2, "Nivel2", "DESCRIC2", codigo(static_cast<int>(i) + 1, 3), tipos[i].nome);
    nivel(n2, "Nivel2", "DESCRIC2", "900", "Serviços de manutenção");
    nivel(n2, "Nivel2", "DESCRIC2", "901", "Serviços mecânicos");
    nivel(n2, "Nivel2", "DESCRIC2", "902", "Funilaria e pintura");
    nivel(n3, "Nivel3", "DESCRIC3", "0000", "Uso geral");
    const auto& apps = dados::aplicacoes();
    for (size_t i = 0; i < apps.size(); ++i)
        nivel(n3, "Nivel3", "DESCRIC3", codigo(static_cast<int>(i) + 1, 4), apps[i]);
    nivel(n4, "Nivel4", "DESCRIC4", "000", "Oficina");
    for (size_t i = 0; i < fabricantes().size(); ++i)
        nivel(n4, "Nivel4", "DESCRIC4", codigo(static_cast<int>(i) + 1, 3), fabricantes()[i]);
    nivel(n5, "Nivel5", "DESCRIC5", "000001", "Geral");
}

// The markup is a random 1.35 to 2.0 times the cost. Below 10 the price is rounded to cents,
// otherwise it is cut to whole units plus 0.90: a cost of 20 at 1.5 gives 30.90, and a cost of 5
// at 1.6 gives 8.00.
double preco(Aleatorio& r, double custo) {
    const double bruto = custo * r.real(1.35, 2.0);
    return bruto < 10 ? Arredonda(2, bruto) : std::floor(bruto) + 0.9;
}

}  // namespace

// Sets the stage label, then writes or reads the team before the sectors.
void geraCadastrosOficina(Contexto& c) {
    c.lote.etapa("Equipe e setores", 0);
    geraEquipe(c);
    geraSetores(c);
}

// Builds c.produtos in memory: parts get codes 1 to tam.produtos and services the codes after
// them. The levels are written first, and the services register is written once the services
// exist. The stock fields are filled elsewhere before gravaProdutos runs.
void preparaProdutos(Contexto& c) {
    auto& r = c.rnd;
    c.lote.etapa("Níveis e produtos", 0);
    gravaNiveis(c);
    const auto& tipos = dados::tiposPeca();
    const auto& apps = dados::aplicacoes();
    c.produtos.reserve(static_cast<size_t>(c.tam.produtos + c.tam.servicos));
    for (int i = 0; i < c.tam.produtos; ++i) {
        Produto p;
        p.codigo = i + 1;
        // The kind is drawn first; the manufacturer is then drawn only from the group that kind
        // belongs to.
        p.tipo = static_cast<int>(r.entre(0, static_cast<int64_t>(tipos.size()) - 1));
        const auto& t = tipos[static_cast<size_t>(p.tipo)];
        const std::string fabricante = r.um(dados::grupos()[static_cast<size_t>(t.grupo)].fabricantes);
        p.fabricante = indiceFabricante(fabricante);
        // Universal kinds get no application, so they keep their default aplicacao and no suffix
        // in the name.
        if (!t.universal) p.aplicacao = static_cast<int>(r.entre(0, static_cast<int64_t>(apps.size()) - 1));
        p.nome = t.nome;
        if (p.aplicacao >= 0) p.nome += std::string(" ") + apps[static_cast<size_t>(p.aplicacao)];
        // The manufacturer is appended only if the whole name stays within 45 characters: a
        // 40-character name plus a space and a 6-letter maker makes 47, so it is left off.
        if (caracteres(p.nome + " " + fabricante) <= 45) p.nome += " " + fabricante;
        p.unidade = t.unidade;
        p.fracionado = p.unidade == "MT" || p.unidade == "KG";
        // The prefix is the first three alphanumeric characters of the unaccented maker,
        // upper-cased: "Alfa Beta" gives "ALF".
        std::string prefixo;
        for (char ch : dados::semAcentos(fabricante))
            if (std::isalnum(static_cast<unsigned char>(ch)) && prefixo.size() < 3)
                prefixo += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // A multiplication modulo a prime is one-to-one, so references never repeat.
        p.referencia = prefixo + codigo(static_cast<int>(static_cast<int64_t>(p.codigo) * 7919 % 1000003), 7);
        p.custoBase = Arredonda(2, r.real(t.custoMinimo, t.custoMaximo));
        p.lista1 = preco(r, p.custoBase);
        p.ultimoCusto = p.custoBase;
        p.minimo = t.estoqueMinimo * kUnidade;
        // A supplier is drawn only when some exist; otherwise p.fornecedor keeps its default.
        if (!c.fornecedores.empty()) p.fornecedor = r.um(c.fornecedores).codigo;
        p.ativo = !r.chance(0.02);
        c.produtos.push_back(std::move(p));
    }
    // This count marks where the services begin in c.produtos; the slice passed to geraServicos
    // and the size of popularidade both rely on it.
    c.quantidadePecas = c.produtos.size();
    const auto& servicos = dados::tiposServico();
    for (int i = 0; i < c.tam.servicos; ++i) {
        Produto p;
        p.servico = true;
        p.codigo = c.tam.produtos + i + 1;
        // For services p.tipo indexes tiposServico, while for parts it indexes tiposPeca;
        // p.servico tells which one applies when the product is written.
        p.tipo = i % static_cast<int>(servicos.size());
        const auto& s = servicos[static_cast<size_t>(p.tipo)];
        p.nome = nomeServico(i);
        p.unidade = s.unidade;
        p.lista1 = std::round(r.real(s.precoMinimo, s.precoMaximo));
        // Repeats of a kind, the category variants, cost 30% more and are rounded again: 100
        // becomes 130.
        if (i >= static_cast<int>(servicos.size())) p.lista1 = std::round(p.lista1 * 1.3);
        c.produtos.push_back(std::move(p));
    }
    c.codigosServico = geraServicos(c, std::vector<Produto>(c.produtos.begin() + static_cast<long>(c.quantidadePecas),
                                                            c.produtos.end()));
    // Sales lean towards some parts; which ones is shuffled so that it does not follow the codes.
    c.popularidade.resize(c.quantidadePecas);
    // Fisher-Yates shuffle: starting from the identity, each position i-1 swaps with a random one
    // in 0..i-1, so popularidade stays a permutation of the part indices.
    for (size_t i = 0; i < c.quantidadePecas; ++i) c.popularidade[i] = i;
    for (size_t i = c.quantidadePecas; i > 1; --i)
        std::swap(c.popularidade[i - 1], c.popularidade[static_cast<size_t>(r.entre(0, static_cast<int64_t>(i) - 1))]);
}

// Writes one Estproma.DB row per product and advances the progress after each one. Parts and
// services share the common fields and then split on p.servico.
void gravaProdutos(Contexto& c) {
    const auto& tipos = dados::tiposPeca();
    const auto& grupos = dados::grupos();
    const auto& servicos = dados::tiposServico();
    auto& r = c.rnd;
    c.lote.etapa("Cadastro de produtos", static_cast<int64_t>(c.produtos.size()));
    Gravador g(c.lote, "Estproma.DB");
    // One registration date for every product: the first day of the current month, tam.meses
    // months back, minus 30 to 400 days, all drawn once.
    const int cadastro = somaMeses(primeiroDiaDoMes(c.hoje), -c.tam.meses) - static_cast<int>(r.entre(30, 400));
    int64_t feitos = 0;
    for (const auto& p : c.produtos) {
        g.novo();
        g.define("Filial", Valor(c.filial));
        g.define("Cod_Reduz", Valor(p.codigo));
        g.define("Nivel5", Valor("000001"));
        g.define("Nivel6", Valor(codigo(p.codigo, 6)));
        g.define("NOME1", Valor(p.nome));
        g.define("UNID_PAD", Valor(p.unidade));
        g.define("UNID_DIPI", Valor(p.unidade));
        g.define("CONVERSAO", Valor(1.0));
        g.define("SIT_TRIBUT", Valor("0"));
        g.define("TRANSF_ICM", Valor(100.0));
        g.define("GRADE", Valor("0"));
        g.define("SITUACAO", Valor(p.ativo ? "1" : "0"));
        g.define("ProdutoControlado", Valor(false));
        g.define("TipoComplementoNfe", Valor(0));
        g.define("DataCadastro", Valor(dataIso(cadastro)));
        g.define("LISTAPRECO", Valor("S"));
        // Slot 0 is unused, so listas[k] matches LISTAk. Lists 2 to 6 are only set where
        // percentualLista[k] is nonzero: lista1 50 with 10% gives 55. A list left at 0 gets
        // neither price nor date.
        double listas[7] = {0, p.lista1};
        for (int k = 2; k <= 6; ++k)
            if (c.percentualLista[k] != 0) listas[k] = Arredonda(4, p.lista1 + c.percentualLista[k] * p.lista1 / 100);
        const char* camposLista[] = {"LISTA1", "LISTA2", "LISTA3", "LISTA4", "LISTA5", "LISTA6"};
        const char* camposData[] = {"DATA_L1", "DATA_L2", "DATA_L3", "DATA_L4", "DATA_L5", "DATA_L6"};
        for (int k = 1; k <= 6; ++k) {
            if (listas[k] == 0) continue;
            g.define(camposLista[k - 1], Valor(listas[k]));
            g.define(camposData[k - 1], Valor(dataIso(cadastro)));
        }
        if (p.servico) {
            const auto& s = servicos[static_cast<size_t>(p.tipo)];
            g.define("Nivel1", Valor("90"));
            // The choice follows the level 2 rows written by gravaNiveis: a service with validity
            // goes to "900", otherwise bodywork to "902", and the rest to "901".
            g.define("Nivel2", Valor(s.validade > 0 ? "900" : s.funilaria ? "902" : "901"));
            g.define("Nivel3", Valor("0000"));
            g.define("Nivel4", Valor("000"));
            g.define("SUBST_TRIB", Valor("N"));
            g.define("TipoItemSped", Valor("09"));
            g.define("CListServ", Valor("14.01"));
            if (s.validade > 0) {
                g.define("Validade", Valor(s.validade));
                g.define("TipoValidade", Valor(s.tipoValidade));
            }
            // CodServico is set only when the exact name is in the register, so a register already
            // present with other descriptions leaves it blank.
            auto it = c.codigosServico.find(p.nome);
            if (it != c.codigosServico.end()) g.define("CodServico", Valor(std::to_string(it->second)));
        } else {
            const auto& t = tipos[static_cast<size_t>(p.tipo)];
            const std::string fabricante = fabricantes()[static_cast<size_t>(p.fabricante)];
            // The weight is a random 0.05 to 1.0 times the mean of the kind's cost range over 30:
            // a range of 20 to 40 gives 0.05 to 1.0. The gross weight is 10% more.
            const double peso = Arredonda(3, r.real(0.05, 1.0) * (t.custoMinimo + t.custoMaximo) / 60.0);
            g.define("Nivel1", Valor(grupos[static_cast<size_t>(t.grupo)].codigo));
            g.define("Nivel2", Valor(codigo(p.tipo + 1, 3)));
            g.define("Nivel3", Valor(codigo(p.aplicacao + 1, 4)));
            g.define("Nivel4", Valor(codigo(p.fabricante + 1, 3)));
            g.define("NOME2", Valor(p.aplicacao >= 0 ? "Linha " + std::string(dados::aplicacoes()[static_cast<size_t>(p.aplicacao)])
                                                      : std::string("Uso geral")));
            g.define("CLAS_FISC", Valor(t.ncm));
            g.define("PESO", Valor(peso));
            g.define("PESOBRUTO", Valor(Arredonda(3, peso * 1.1)));
            g.define("QTD_FIS", Valor(emUnidades(p.fisico)));
            g.define("QTD_MIN", Valor(emUnidades(p.minimo)));
            // The reorder point is the minimum times 3/2.
            g.define("QTD_PTOENC", Valor(emUnidades(p.minimo * 3 / 2)));
            g.define("QTD_EMP1", Valor(emUnidades(p.empenho)));
            g.define("QTD_EMB", Valor(1.0));
            g.define("PER_ICM_E", Valor(12.0));
            g.define("PER_ICM_S", Valor(t.substituicaoTributaria ? 0.0 : 18.0));
            // IPI is zero only for the group at index 8; ICMS on sales is zero for kinds under tax
            // substitution.
            g.define("PER_IPI_S", Valor(t.grupo == 8 ? 0.0 : 5.0));
            g.define("SUBST_TRIB", Valor(t.substituicaoTributaria ? "S" : "N"));
            g.define("ULTIMOCUST", Valor(Arredonda(4, p.ultimoCusto)));
            // The average cost is the stock value over the physical quantity when both are
            // positive, otherwise the last cost.
            g.define("CustoMedio", Valor(Arredonda(4, p.fisico > 0 && p.valor > 0 ? p.valor / emUnidades(p.fisico)
                                                                                   : p.ultimoCusto)));
            // Last entry and last sale are written only when their day is not negative, that is,
            // only for parts that had them.
            if (p.diaEntrada >= 0) {
                g.define("DATA_ENTR", Valor(dataIso(p.diaEntrada)));
                g.define("QTD_ENTR", Valor(emUnidades(p.qtdEntrada)));
                g.define("PRECO_ENTR", Valor(p.precoEntrada));
                g.define("Cod_Ult_Fo", Valor(p.ultimoFornecedor));
            }
            if (p.diaVenda >= 0) {
                g.define("DATA_VEND", Valor(dataIso(p.diaVenda)));
                g.define("QTD_VEND", Valor(emUnidades(p.qtdVenda)));
                g.define("PRECO_VEND", Valor(p.precoVenda));
                g.define("Cod_Ult_Cl", Valor(p.ultimoCliente));
                g.define("Nr_Ult_Nf", Valor(p.ultimaNota));
            }
            // The location looks like "C-07-11": a letter A to H, then 01 to 30, then 01 to 12.
            g.define("LOCALIZA", Valor(std::string(1, static_cast<char>('A' + r.entre(0, 7))) + "-" +
                                       codigo(static_cast<int>(r.entre(1, 30)), 2) + "-" +
                                       codigo(static_cast<int>(r.entre(1, 12)), 2)));
            g.define("MARCA", Valor(fabricante));
            g.define("Cod_For1", Valor(p.fornecedor));
            g.define("RefFornec", Valor("F" + r.digitos(8)));
            g.define("Origem", Valor("0"));
            g.define("REFERENCIA", Valor(p.referencia));
            g.define("TipoItemSped", Valor("00"));
            // Brazilian prefix 789; the other nine digits are the code times a number prime to
            // ten, modulo a billion: one-to-one, so no two products share a bar code.
            const auto corpo = static_cast<int64_t>(p.codigo) * 387420489 % 1000000000;
            // Code 1 gives a body of 387420489, so "789387420489" goes to completaEan13 to make
            // the 13-digit code.
            g.define("GTIN_cEAN", Valor(completaEan13("789" + codigo(static_cast<int>(corpo), 9))));
            if (c.simples) g.define("CodEnquadIPI", Valor("999"));
        }
        g.grava();
        c.lote.avanca(++feitos);
    }
}

}  // namespace demonstracao
