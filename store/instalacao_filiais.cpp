/*
 * Writes the starting rows of a new company folder, one set per branch. These are the branch
 * record and its complement, the per-module configuration rows, the partner code ranges, the
 * payment terms and the company parameters. Every row goes through LinhasPadrao, so rows already
 * present by key are kept and a second run adds nothing twice. preencheFiliais computes the
 * initial processing date once and passes it to every table that stores a date. Addresses cycle
 * through a fixed list by the branch's position, and the CNPJ is derived from the company code and
 * the branch number.
 */
#include <chrono>
#include <cstdio>

#include "session/textos.h"
#include "store/demonstracao_base.h"
#include "store/instalacao_linhas.h"
#include "store/instalacao_partes.h"

namespace instalacao {

namespace {

struct Endereco {
    const char* rua;
    int numero;
    const char* bairro;
    const char* cidade;
    const char* codMunicipio;
    const char* cep;
    // preencheFiliais copies the first two characters of this string on their own into Filial2.DB
    // as DddFone1.
    const char* fone;
};

// Branches beyond the list reuse it, with another street number.
const Endereco kEnderecos[] = {
    {"Rua Voluntários da Pátria", 1200, "Santana", "São Paulo", "3550308", "02011200", "1122334455"},
    {"Avenida Industrial", 455, "Jardim", "Santo André", "3547809", "09080500", "1144556677"},
    {"Rua Barão de Jaguara", 88, "Centro", "Campinas", "3509502", "13015000", "1932325566"},
};

// The base is built from the company code, cut to 8 digits by the modulo, and the branch number,
// cut to 4. For company 1, branch 1, it is "11222331" + "0001". This is passed to
// demonstracao::completaCnpj and the result is formatted by FormataCnpjCpf.
std::string cnpjDaFilial(const Empresa& empresa, int filial) {
    auto raiz = CompletaEsquerda(std::to_string((11222330 + empresa.codigo) % 100000000), 8, '0');
    return FormataCnpjCpf(demonstracao::completaCnpj(raiz + CompletaEsquerda(std::to_string(filial % 10000), 4, '0')));
}

struct Faixa {
    const char* sufixo;  // of Cod_Ini…, Cod_Fim…, UltCod_…
    // UltCod_ is written as inicio - 1, one below the range. For "Cli" that is 0, and for "For" it
    // is 399999.
    int inicio, fim;
};

// Disjoint, so a code tells the kind of partner. Insurers sit in the bank range, which starts
// at the insurer that a new quote proposes (700000); brokers in the miscellaneous range and
// inspectors in the salespeople's.
const Faixa kFaixas[] = {
    {"Cli", 1, 399999},      {"For", 400000, 499999}, {"Ven", 500000, 599999}, {"Tra", 600000, 649999},
    {"Out", 650000, 699999}, {"Ban", 700000, 799999}, {"Div", 800000, 899999},
};

struct Prazo {
    int codigo;
    const char* descricao;
    // The shares of each term add up to 100, including 33.33 + 33.33 + 33.34 in the
    // three-instalment term.
    std::vector<std::pair<int, double>> parcelas;  // days, share
};

// Instalments not used stay blank: a blank day count gives no instalment, a 0 one is due at once.
const Prazo kPrazos[] = {
    {1, "À vista", {{0, 100}}},
    {2, "30 dias", {{30, 100}}},
    {3, "30/60 dias", {{30, 50}, {60, 50}}},
    {4, "30/60/90 dias", {{30, 33.33}, {60, 33.33}, {90, 33.34}}},
};

struct Parametro {
    int codigo;
    const char* nome;
    const char* descricao;
    // Each row sets exactly one of the three values. The other two stay empty Valor and are
    // written as such.
    motor::Valor valorBoolean, valorNumerico, valorStr;
};

// The values are those a missing parameter reads as, so a new company behaves as the program's
// default until someone changes them.
const Parametro kParametros[] = {
    {1, "PermiteInatvProdSaldo", "Permite inativar produto com saldo", false, {}, {}},
    {2, "NaoAtualizaSaldoProdAltProd", "Não atualiza o saldo do produto ao alterá-lo", false, {}, {}},
    {3, "PermiteExcluirProdutos", "Permite excluir produtos", false, {}, {}},
    {4, "CopiaClassFiscCadNovoProduto", "Copia a classificação fiscal do último produto para o novo", false, {}, {}},
    {5, "PermiteCadProdMesmaRef", "Permite dois produtos com a mesma referência", false, {}, {}},
    {6, "CodSetorItemOs", "Setor dos itens da ordem de serviço", {}, 0, {}},
    {7, "DirImpTmp", "Pasta de impressão dos terminais remotos", {}, {}, ""},
};

void filial(LinhasPadrao& t, const Empresa& empresa, const Filial& f, size_t posicao, const std::string& data) {
    const auto& e = kEnderecos[posicao % std::size(kEnderecos)];
    // The position cycles through the three addresses and adds 10 to the street number on each
    // full pass. Position 4 takes the second address with number 455 + 10 = 465.
    const int numero = e.numero + static_cast<int>(posicao / std::size(kEnderecos)) * 10;
    // DATAPROCES takes the shared initial date, CGC comes from cnpjDaFilial, and Fantasia1 repeats
    // the company name.
    t.acrescenta({
        {"Filial", f.numero}, {"FATMODNF", f.modeloFatNf}, {"NOME", f.nome},
        {"FIL_ENDERE", e.rua}, {"FIL_NUMERO", numero}, {"FIL_COMPLE", ""}, {"FIL_CIDADE", e.cidade},
        {"FIL_BAIRRO", e.bairro}, {"FIL_ESTADO", "SP"}, {"FIL_CEP", e.cep}, {"FIL_FONE", e.fone},
        {"PERCENT_L2", -5.0}, {"PERCENT_L3", 10.0}, {"PERCENT_L4", 0.0}, {"PERCENT_L5", 0.0}, {"PERCENT_L6", 0.0},
        {"COMIS_PVE", "N"}, {"CGC", cnpjDaFilial(empresa, f.numero)},
        {"FATMODDPL", 0}, {"FATMODBLOQ", 0}, {"FATQTITNF", 30}, {"FATTAM_OBS", 0},
        {"FATLIMCRED", "N"}, {"FATDESCPRO", "N"}, {"FATPRECOCL", "N"}, {"FATCODREFE", "N"},
        {"FATHISTEST", 51}, {"FATNATOPER", "102"}, {"FATVDACUST", "N"}, {"FATDIASATR", "N"}, {"FATOBSCOMP", 0},
        {"MAOOBRA", "S"}, {"USATAMANHO", "N"}, {"USAMETRCUB", "N"}, {"BLOQSLDNEG", "N"}, {"PERC_ISSQN", 5.0},
        {"USA3NOMENF", "N"}, {"USAPETICAO", "N"}, {"USAOS", "S"}, {"MODFICHTEC", 0}, {"MODORDSERV", 0},
        {"OBSERVPROD", "N"}, {"DADOSPESSO", "N"}, {"DATAPROCES", data}, {"VELPORTSER", 0.0},
        {"UltimaNota", 0}, {"UltOrdComp", 0}, {"UltOrdServ", 0}, {"TDoc_Cod", 0}, {"Cod_Histo", 0},
        {"Reduzido", 0}, {"Cod_CCusto", 0}, {"UltimCupom", 0}, {"UltPedido", 0}, {"Est_Hist", 51},
        {"Fantasia1", empresa.nome}, {"PrecoAB", 0.0}, {"Cod_Deposi", 1}, {"Nro_Autent", 0}, {"Troca_Merc", "N"},
        {"Perc_MP135", 0.0}, {"TermServ", false}, {"Simples", true}, {"ModeloNF", 0}, {"FechaCaixa", false},
        {"CodMunicipio", e.codMunicipio}, {"PercIcmsSimples", 0.0}, {"Cod_CNAE", "4520001"},
        {"Per_Pis", 0.0}, {"Per_Cofins", 0.0}, {"SerieNf", "1"}, {"UltimoNumeroNfScan", 0},
        {"HabilitaNfScan", "N"}, {"Crt_CodRegTributario", "1"}, {"PERC_IRRF", 0.0}, {"NumLotePcp", 0},
        {"Perc_Inss", 0.0}, {"UltimoMDFe", 0}, {"TipoData", "<"},
    });
}

void configuracoes(motor::Motor& motor, const std::string& pasta, const Empresa& empresa, const std::string& data) {
    // Each configuration table is opened once, before the loop, and receives one row per branch.
    // Every one of these tables must already exist in the folder.
    LinhasPadrao escrita(motor, pasta, "Escricfg.DB"), estoque(motor, pasta, "Estoqcfg.DB"),
        financeiro(motor, pasta, "CRECFG.DB"), faturamento(motor, pasta, "FATURCFG.DB"),
        pedido(motor, pasta, "PEDIDCFG.DB"), contabilidade(motor, pasta, "CONTCFG.DB"),
        producao(motor, pasta, "OrdemProdCFG.DB");
    for (const auto& f : empresa.filiais) {
        // The branch number is converted to a Valor once and reused as the key of all seven rows.
        const motor::Valor n = f.numero;
        escrita.acrescenta({{"Filial", n}, {"CRECOB", "N"}, {"CONTABIL", "N"}, {"Data", data}, {"TipoData", "<"}});
        estoque.acrescenta({{"Filial", n}, {"CRECOB", "N"}, {"CONTABIL", "N"}, {"Data", data}, {"UltimaNota", 0},
                            {"Perc_MP135", 0.0}, {"TipoData", "<"}});
        financeiro.acrescenta({{"Filial", n}, {"CRECOB", "N"}, {"CONTABIL", "N"}, {"Taxa_Mes", 0.0},
                               {"Taxa_Cobr", 0.0}, {"Taxa_Comis", 0.0}, {"Taxa_CPMF", 0.0}, {"Taxa_IOF", 0.0},
                               {"Nro_Autent", 0}, {"DiasSemJuro", 0}, {"HistDesc", 0}, {"NumRecibo", 0},
                               {"Data", data}, {"TipoData", "<"}});
        faturamento.acrescenta({{"Filial", n}, {"CRECOB", "N"}, {"CONTABIL", "N"}, {"UltimaNota", 0}, {"Data", data},
                                {"TEF", false}, {"NSU", 0}, {"TipoData", "<"}});
        pedido.acrescenta({{"Filial", n}, {"CRECOB", "N"}, {"CONTABIL", "N"}, {"UltPedido", 0},
                           {"UltRequisicao", 0}, {"UltOrcamento", 0}, {"Data", data}, {"TipoData", "<"}});
        contabilidade.acrescenta({{"Filial", n}, {"Data", data}, {"TipoData", "<"}});
        producao.acrescenta({{"Filial", n}, {"Data", data}, {"TipoData", "<"}});
    }
}

void limites(LinhasPadrao& t, int filial) {
    // This builds a single row per branch with three fields per range. With seven ranges the row
    // has 22 fields.
    Linha linha{{"Filial", filial}};
    for (const auto& f : kFaixas) {
        linha.emplace_back(std::string("Cod_Ini") + f.sufixo, f.inicio);
        linha.emplace_back(std::string("Cod_Fim") + f.sufixo, f.fim);
        linha.emplace_back(std::string("UltCod_") + f.sufixo, f.inicio - 1);
    }
    t.acrescenta(linha);
}

void prazos(LinhasPadrao& t, int filial) {
    for (const auto& p : kPrazos) {
        Linha linha{{"Filial", filial}, {"Vct_Codigo", p.codigo}, {"Descricao", p.descricao},
                    {"VCT_PACRES", 0.0}, {"VCT_PDESC", 0.0}};
        // Instalment fields are numbered from 1. A term with fewer instalments leaves the
        // higher-numbered fields out, so "30/60 dias" writes only the VCT_*1 and VCT_*2 fields.
        for (size_t i = 0; i < p.parcelas.size(); ++i) {
            const auto n = std::to_string(i + 1);
            linha.emplace_back("VCT_VENC" + n, p.parcelas[i].first);
            linha.emplace_back("VCT_PERC" + n, p.parcelas[i].second);
            linha.emplace_back("VCT_PDES" + n, 0.0);
            linha.emplace_back("VCT_DDES" + n, 0);
        }
        t.acrescenta(linha);
    }
}

}  // namespace

std::string dataProcessamentoInicial() {
    using namespace std::chrono;
    // The current date is read from system_clock, which counts in UTC, so the year can differ from
    // the local year around the turn of the year.
    const year_month_day hoje{floor<days>(system_clock::now())};
    char texto[24];
    // The result is January 1st of the year ten years before the current year. The 24-byte buffer
    // holds any year of up to four digits.
    std::snprintf(texto, sizeof texto, "%04d-01-01", static_cast<int>(hoje.year()) - 10);
    return texto;
}

void preencheFiliais(motor::Motor& motor, const std::string& pasta, const Empresa& empresa) {
    const auto data = dataProcessamentoInicial();
    {
        LinhasPadrao filiais(motor, pasta, "Filial.DB"), complemento(motor, pasta, "Filial2.DB");
        for (size_t i = 0; i < empresa.filiais.size(); ++i) {
            const auto& f = empresa.filiais[i];
            filial(filiais, empresa, f, i, data);
            complemento.acrescenta({{"Filial", f.numero},
                                    {"DddFone1", std::string(kEnderecos[i % std::size(kEnderecos)].fone, 2)}});
        }
    }
    configuracoes(motor, pasta, empresa, data);
    LinhasPadrao limitesCodigo(motor, pasta, "LIMITCOD.DB"), vencimentos(motor, pasta, "Vencto.DB"),
        parametros(motor, pasta, "ParametrosEmpresa");
    // Each branch gets one limits row, four payment terms and seven parameter rows.
    for (const auto& f : empresa.filiais) {
        limites(limitesCodigo, f.numero);
        prazos(vencimentos, f.numero);
        for (const auto& p : kParametros)
            parametros.acrescenta({{"Filial", f.numero}, {"CodParametro", p.codigo}, {"NomeParametro", p.nome},
                                   {"DescParametro", p.descricao}, {"ValorBoolean", p.valorBoolean},
                                   {"ValorNumerico", p.valorNumerico}, {"ValorStr", p.valorStr}});
    }
}

}  // namespace instalacao
