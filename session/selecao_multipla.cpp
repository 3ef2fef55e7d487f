/*
 * Builds and runs the list query of the multi-selection dialog and keeps the rows the user picks.
 * DesenhaSelecao matches the caller's SELECT against a fixed set of rules to choose the query and
 * columns, and the constructor stores them with the caller's arguments. Abre opens the in-memory
 * JSel, runs a first search and pre-picks the codes the receiving edit already holds. Each search
 * goes through MontaPesquisa, which binds the typed value as a parameter, and executa, which keeps
 * the last tried and the last working statement so a failure can restore the previous list. Picks
 * copy the current list row into JSel up to NumMaxRegistrosPossiveis, and Confirma joins their
 * codes into the edit's text.
 */
#include "session/selecao_multipla.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>

#include "engine/conversao_campo.h"
#include "engine/erro_banco.h"
#include "engine/texto.h"

namespace {

// Default pixel widths of the two base columns, Codigo and Descricao.
constexpr int kLarguraCodigo = 43;
constexpr int kLarguraDescricao = 407;

// A table the dialog knows better than its callers: a richer query (or the caller's, when
// null), other widths for the base columns (0 keeps them), and the columns it adds. When
// `colunas` is given it replaces every column of the list.
struct Regra {
    const char* tabela;  // upper case, as found in the upper-case SELECT
    // Names that, also found in the SELECT, stop the rule from applying: "ESTPROMANCM" contains
    // "ESTPROMA", so without this a SELECT of ESTPROMANCM would take the ESTPROMA rule instead of
    // reaching its own.
    std::vector<const char*> excecoes;
    const char* sqlRico;
    int larguraCodigo;
    int larguraDescricao;
    std::vector<ColunaSelecao> extras;
    std::vector<ColunaSelecao> colunas;
};

const std::vector<Regra>& regras() {
    // Searched in this order and the first matching rule wins, so a rule whose name contains
    // another's must be excluded by that other's excecoes.
    static const std::vector<Regra> r{
        {"ESTPROMA",
         {"ESTPROMANCM", "ESTPROMASITTRIBPISCOFINS"},
         "SELECT Cod_Reduz as Codigo, Nome1 as Descricao,Unid_Pad, Marca, Referencia, Filial, Situacao, RefFornec, "
         "NOME2, LOCALIZA, OBSERV1,QTD_FIS  FROM \"ESTPROMA.DB\" Estproma ",
         0,
         0,
         {{"Unid_Pad", "Unidade", 30},
          {"Marca", "Marca", 100},
          {"Referencia", "Referencia", 100},
          {"RefFornec", "Ref. Fornecedor", 100},
          {"NOME2", "Nome 2", 100},
          {"LOCALIZA", "Localiza", 100},
          {"OBSERV1", "Obs 1", 200},
          {"QTD_FIS", "Saldo", 200}},
         {}},
        {"CLIFOR",
         {},
         " SELECT Cod_Clifor as Codigo, Nome as Descricao, FANTASIA, CIDADE, BAIRRO, ENDERECO, NUMERO, COMPLEMENTO, "
         "CGC, TELEFONE1, TELEFONE2, E_Mail, Observacao, Observa2  FROM \"Clifor.DB\" Clifor",
         0,
         0,
         {{"FANTASIA", "Fantasia", 100},
          {"CIDADE", "Cidade", 125},
          {"BAIRRO", "Bairro", 125},
          {"ENDERECO", "Endereço", 175},
          {"NUMERO", "Numero", 50},
          {"COMPLEMENTO", "Complemento", 120},
          {"CGC", "Cnpj", 100},
          {"TELEFONE1", "Telefone 1", 100},
          {"TELEFONE2", "Telefone 2", 100},
          {"E_Mail", "Email", 100},
          {"Observacao", "Observacao 1", 100},
          {"Observa2", "Observacao 2", 100}},
         {}},
        {"MANUTEQUIP",
         {},
         " SELECT Codigo as Codigo, Descricao as Descricao, Modelo, Referencia, Cod_Reduz FROM \"ManutEquip.DB\" "
         "ManutEquip",
         0,
         350,
         {{"Cod_Reduz", "Código", 60}, {"Referencia", "Referencia", 120}, {"Modelo", "Modelo", 70}},
         {}},
        {"NATUOPER",
         {},
         "SELECT Cod_NatOpe as Codigo, DESC_NATOP as Descricao, COMPLNATOP as COMPLNATOP FROM \"Natuoper.DB\" Natuoper",
         0,
         0,
         {},
         {{"Codigo", "Código", 60}, {"COMPLNATOP", "COMPLNATOP", 60}, {"Descricao", "Descricao", 400}}},
        {"ESTPROMANCM", {}, nullptr, 100, 390, {}, {}},
        {"CARIMBO",
         {},
         nullptr,
         0,
         100,
         {{"CAR_DESC1", "Linha 1", 100},
          {"CAR_DESC2", "Linha 2", 125},
          {"CAR_DESC3", "Linha 3", 125},
          {"CAR_DESC4", "Linha 4", 125},
          {"CAR_DESC5", "Linha 5", 125},
          {"CAR_DESC6", "Linha 6", 125}},
         {}},
        {"CONTASREFERENCIAL",
         {},
         nullptr,
         0,
         0,
         {{"DtInicioValidade", "Inicio Validade", 70}, {"DtFimValidade", "Fim Validade", 70}, {"Tipo", "Tipo", 20}},
         {}},
        {"TABISENCAOOUTRASICMSRS",
         {},
         nullptr,
         0,
         0,
         {{"Tipo", "Tipo", 35}, {"ValidadeInicial", "Inicio Validade", 70}, {"ValidadeFinal", "Fim Validade", 70}},
         {}},
        {"COMPRESS", {}, nullptr, 0, 0, {{"Modelo", "Modelo", 70}}, {}},
    };
    return r;
}

bool contem(const std::string& texto, const char* parte) { return texto.find(parte) != std::string::npos; }

// Matches by substring of the upper-cased SELECT, so a table name anywhere in the text counts;
// nullptr when no rule matches.
const Regra* regraDa(const std::string& sqlSel) {
    const auto maiusculo = motor::maiusculas(sqlSel);
    for (const auto& regra : regras()) {
        if (!contem(maiusculo, regra.tabela)) continue;
        if (std::any_of(regra.excecoes.begin(), regra.excecoes.end(),
                        [&](const char* e) { return contem(maiusculo, e); }))
            continue;
        return &regra;
    }
    return nullptr;
}

// Trims whitespace at both ends; an all-blank text gives an empty string.
std::string apara(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// The text itself, with the wildcards of LIKE and the escape character made literal.
std::string escapaLike(const std::string& texto) {
    std::string r;
    r.reserve(texto.size() + 4);
    for (char c : texto) {
        // Each backslash, % and _ gets a backslash before it: 50%_a\b becomes 50\%\_a\\b.
        if (c == '\\' || c == '%' || c == '_') r += '\\';
        r += c;
    }
    return r;
}

// Skips parts that are blank after trimming but appends the others untrimmed, one space apart: a
// SELECT, an empty WHERE and "Order by Nome" give "SELECT ... Order by Nome".
std::string junta(std::initializer_list<const std::string*> partes) {
    std::string r;
    for (const auto* p : partes) {
        if (apara(*p).empty()) continue;
        if (!r.empty()) r += ' ';
        r += *p;
    }
    return r;
}

bool tipoInteiro(motor::TipoCampo t) {
    return t == motor::TipoCampo::SmallInt || t == motor::TipoCampo::Inteiro || t == motor::TipoCampo::AutoIncremento;
}

// Trims the text and skips one leading "+", which from_chars does not accept; the rest must be
// read whole. " +42 " gives 42, while "", "+", "4a" and a number beyond int64 all throw ErroBanco
// naming the field.
int64_t inteiroDigitado(const std::string& texto, const std::string& campo) {
    const auto t = apara(texto);
    const char* inicio = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    const char* fim = t.data() + t.size();
    int64_t n = 0;
    auto [parou, erro] = std::from_chars(inicio, fim, n);
    if (t.empty() || erro != std::errc() || parou != fim)
        throw motor::ErroBanco("'" + texto + "' não é um valor inteiro válido para o campo " + campo);
    return n;
}

// The layout of the picked rows: a code and a description, both text.
motor::DefinicaoTabela definicaoJSel() {
    motor::DefinicaoTabela d;
    d.nome = "JSel";
    d.campos = {{"Codigo", motor::TipoCampo::Texto, 20}, {"Descricao", motor::TipoCampo::Texto, 40}};
    return d;
}

}  // namespace

std::string EscapaLike(const std::string& texto) { return escapaLike(texto); }

// Starts from the two base columns, both offered for search, then lets a matching rule replace the
// query, change the widths, replace all columns or append extras. Search entries are column
// titles, which MontaPesquisa maps back to fields: the CLIFOR rule gives 14 columns and 14
// entries.
DesenhoSelecao DesenhaSelecao(const std::string& sqlSel) {
    DesenhoSelecao d;
    d.sqlSel = sqlSel;
    d.colunas = {{"Codigo", "Codigo", kLarguraCodigo}, {"Descricao", "Descricao", kLarguraDescricao}};
    d.camposPesquisa = {"Codigo", "Descricao"};
    const Regra* regra = regraDa(sqlSel);
    if (!regra) return d;
    if (regra->sqlRico) d.sqlSel = regra->sqlRico;
    if (regra->larguraCodigo) d.colunas[0].largura = regra->larguraCodigo;
    if (regra->larguraDescricao) d.colunas[1].largura = regra->larguraDescricao;
    // Replacing columns keeps the Codigo and Descricao search entries already present and adds the
    // titles of the other columns, so NATUOPER adds only "COMPLNATOP".
    if (!regra->colunas.empty()) {
        d.colunas = regra->colunas;
        for (const auto& c : regra->colunas)
            if (!motor::mesmoNome(c.campo, "Codigo") && !motor::mesmoNome(c.campo, "Descricao"))
                d.camposPesquisa.push_back(c.titulo);
    }
    // Extras go both into the list and into "Pesquisar Em", under their titles.
    for (const auto& c : regra->extras) {
        d.colunas.push_back(c);
        d.camposPesquisa.push_back(c.titulo);
    }
    return d;
}

// Returns empty when the SELECT has no complete pair of double quotes.
std::string TabelaDaSelecao(const std::string& sqlSel) {
    const auto abre = sqlSel.find('"');
    if (abre == std::string::npos) return {};
    const auto fecha = sqlSel.find('"', abre + 1);
    if (fecha == std::string::npos) return {};
    auto nome = sqlSel.substr(abre + 1, fecha - abre - 1);
    // The suffix is matched whatever its case: "Clifor.DB" and "Clifor.db" both give "Clifor".
    if (nome.size() >= 3 && motor::mesmoNome(nome.substr(nome.size() - 3), ".DB")) nome.resize(nome.size() - 3);
    return nome;
}

SelecaoMultipla::SelecaoMultipla(Sessao& sessao, const ArgumentosSelecao& a)
    : QLista(sessao.motor, a.nomeBanco), JSel(sessao.motor, definicaoJSel()), sessao_(sessao) {
    auto desenho = DesenhaSelecao(a.sqlSel);
    AliasQLista = a.nomeBanco;
    SqlSel = std::move(desenho.sqlSel);
    SqlWhere = a.sqlWhere;
    SqlOrder = a.sqlOrder;
    NomeField_CODIGO = a.nomeFieldCodigo;
    NomeField_DESCRICAO = a.nomeFieldDescricao;
    NomeFieldCHAVE = a.nomeFieldChave;
    NumMaxRegistrosPossiveis = a.maximo;
    EditRecebe = a.editRecebe;
    Separador = a.separador;
    Colunas = std::move(desenho.colunas);
    CamposPesquisa = std::move(desenho.camposPesquisa);
    // Named after the table of the chosen query, so a rule's richer query decides the file: a
    // CLIFOR list gives "Arq_ini_colunas_sw_Clifor.ini" under DirIni.
    sArqColunas = sessao.DirIni + "Arq_ini_colunas_sw_" + TabelaDaSelecao(SqlSel) + ".ini";
}

// JSel must be open before preSeleciona inserts into it.
void SelecaoMultipla::Abre() {
    JSel.abre();
    Localizar();
    // When the first search could not open the list, nothing is pre-picked.
    if (!QLista.ativo()) return;
    // preSeleciona moves the list's cursor while locating codes, so the list goes back to its
    // first row afterwards.
    if (EditRecebe) preSeleciona(*EditRecebe);
    QLista.primeiro();
}

// A search that cannot be built leaves comando empty, so Localizar runs and shows the error to the
// user itself.
void SelecaoMultipla::FormShow() {
    l_Limpar = false;
    l_Clicou = false;
    // Opening has just tried this very search: the list holds its rows, or the user has seen
    // why it could not.
    std::optional<ComandoPesquisa> comando;
    try {
        comando = MontaPesquisa();
    } catch (const std::exception&) {
    }
    // Same statement and same bound value as the one last tried: searching again would only repeat
    // its rows or its error.
    if (comando && tentado_ && comando->sql == tentado_->sql && comando->valor == tentado_->valor) {
        if (QLista.ativo()) QLista.primeiro();
        return;
    }
    Localizar();
}

ComandoPesquisa SelecaoMultipla::MontaPesquisa() const {
    // The column searched: "Codigo" and "Descricao" are aliases of the caller's physical fields.
    std::string coluna, fisico;
    // A column title chosen in "Pesquisar Em" is matched case-insensitively to its result column;
    // with no match coluna stays empty and the search is refused below, but only when a value was
    // typed.
    if (motor::mesmoNome(PesquisarEm, "Codigo") || motor::mesmoNome(PesquisarEm, "Descricao")) {
        coluna = PesquisarEm;
    } else {
        const auto procurado = motor::maiusculas(PesquisarEm);
        for (const auto& c : Colunas)
            if (motor::maiusculas(c.titulo) == procurado) {
                coluna = c.campo;
                break;
            }
    }
    // Codigo and Descricao name result columns whose physical fields are the caller's, since WHERE
    // cannot use a SELECT alias.
    if (motor::mesmoNome(coluna, "Codigo")) fisico = NomeField_CODIGO;
    else if (motor::mesmoNome(coluna, "Descricao")) fisico = NomeField_DESCRICAO;
    else fisico = coluna;

    ComandoPesquisa comando;
    std::string ordem = SqlOrder;
    // When ModeloFatNf is 163, a CLIFOR list searched by ENDERECO is ordered by address, number
    // and complement instead of the caller's order.
    if (sessao_.ModeloFatNf == 163 && contem(motor::maiusculas(SqlSel), "CLIFOR") && motor::mesmoNome(fisico, "ENDERECO"))
        ordem = "Order by Endereco, Numero, Complemento";

    std::string condicao;
    // Without a field or a typed value no condition is added and the whole list shows.
    if (!PesquisarEm.empty() && !TextoValor.empty()) {
        // Counts UTF-8 characters, not bytes, so 255 accented letters still pass.
        if (motor::caracteresUtf8(TextoValor) > static_cast<size_t>(kTamanhoMaximoPesquisa))
            throw motor::ErroBanco(kMensagemPesquisaLonga);
        if (fisico.empty()) throw motor::ErroBanco("Campo de pesquisa não encontrado: " + PesquisarEm);
        auto tipo = motor::TipoCampo::Texto;
        // The type is read from the open list; before the list has first opened, the search is
        // treated as text.
        if (QLista.ativo() && QLista.temCampo(coluna)) tipo = QLista.definicaoCampo(QLista.indiceCampo(coluna)).tipo;
        const std::string parametro = std::string(":") + ComandoPesquisa::kParametro;
        if (tipo == motor::TipoCampo::Texto || tipo == motor::TipoCampo::Memo) {
            const auto texto = escapaLike(motor::maiusculas(TextoValor));
            // Both sides go through upper case; "AB_1" gives "AB\_1%" when Iniciando and "%AB\_1%"
            // when Contendo.
            comando.valor = Logico == kIniciando ? texto + "%" : "%" + texto + "%";
            condicao = "UPPER(" + fisico + ") like (" + parametro + ") ESCAPE '\\'";
        } else if (tipoInteiro(tipo)) {
            // Integer fields compare for equality; a text that is not a whole integer throws
            // instead of matching nothing.
            comando.valor = inteiroDigitado(TextoValor, PesquisarEm);
            condicao = fisico + " = " + parametro;
        } else if (!apara(TextoValor).empty()) {
            // Numbers, dates and the like: equal to the value typed, read as the field reads it.
            comando.valor = motor::normalizaValor({PesquisarEm, tipo, 0}, motor::Valor(TextoValor));
            condicao = fisico + " = " + parametro;
        }
    }
    std::string onde = SqlWhere;
    // Joined to the caller's WHERE with "and", or opens a WHERE when there is none: "Where Ativo =
    // 1" becomes "Where Ativo = 1 and UPPER(Nome) like (:ValorPesquisa) ESCAPE '\'".
    if (!condicao.empty()) onde = apara(SqlWhere).empty() ? "Where " + condicao : SqlWhere + " and " + condicao;
    comando.sql = junta({&SqlSel, &onde, &ordem});
    return comando;
}

// A search that cannot be built is shown and returns false without touching the list.
bool SelecaoMultipla::Localizar() {
    ComandoPesquisa comando;
    try {
        comando = MontaPesquisa();
    } catch (const std::exception& e) {
        sessao_.interacao.erro(e.what());
        return false;
    }
    return executa(comando);
}

bool SelecaoMultipla::executa(const ComandoPesquisa& comando) {
    auto roda = [this](const ComandoPesquisa& c) {
        QLista.defineSql(c.sql);
        QLista.limpaParametros();
        if (c.valor) QLista.defineParametro(ComandoPesquisa::kParametro, *c.valor);
        QLista.abre();
        executado_ = c;
    };
    // Recorded before running, so FormShow also recognizes a statement that failed.
    tentado_ = comando;
    try {
        roda(comando);
    } catch (const std::exception& e) {
        const auto anterior = executado_;
        // Cleared first so that executado_ stays empty if the previous statement also fails,
        // matching the closed list; a successful rerun sets it again inside roda.
        executado_.reset();
        sessao_.interacao.erro(e.what());
        try {
            if (anterior) roda(*anterior);
        } catch (const std::exception&) {
            QLista.fecha();
        }
        avisaLista();
        return false;
    }
    // Columns the query does not return (a caller's SELECT without them) are left out.
    std::erase_if(Colunas, [&](const ColunaSelecao& c) { return !QLista.temCampo(c.campo); });
    StatusBar = kTextoStatus + std::to_string(QLista.quantidadeRegistros());
    avisaLista();
    return true;
}

void SelecaoMultipla::avisaLista() {
    if (aoReabrirLista) aoReabrirLista();
}

void SelecaoMultipla::ClicaTitulo(int coluna) {
    if (coluna < 0 || coluna >= static_cast<int>(Colunas.size())) return;
    NumColunaSelecionada = coluna;
    // The clicked column's order replaces the caller's SqlOrder for the rest of the dialog.
    SqlOrder = "Order by " + Colunas[static_cast<size_t>(coluna)].campo;
    Localizar();
}

int64_t SelecaoMultipla::quantidadeSelecionada() { return JSel.quantidadeRegistros(); }

bool SelecaoMultipla::JaSelecionado(const std::string& codigo) { return JSel.localiza("Codigo", {codigo}); }

// The check uses >=: with a maximum of 3 and 3 rows picked, a fourth pick is refused with the
// message.
bool SelecaoMultipla::pegaAtual() {
    if (quantidadeSelecionada() >= NumMaxRegistrosPossiveis) {
        sessao_.interacao.informa(kMensagemMaximo);
        return false;
    }
    const auto codigo = QLista.campo(NomeFieldCHAVE).comoTexto();
    // An already picked code returns true without a new row, so JSel holds each key once.
    if (JaSelecionado(codigo)) return true;
    JSel.insere();
    JSel.campo("Codigo") = codigo;
    if (QLista.temCampo("Descricao")) JSel.campo("Descricao") = QLista.campo("Descricao").comoTexto();
    JSel.grava();
    return true;
}

// An empty or closed list returns true, since nothing is refused.
bool SelecaoMultipla::AdicionaItem() {
    if (!QLista.ativo() || QLista.vazio()) return true;
    if (quantidadeSelecionada() >= NumMaxRegistrosPossiveis) {
        sessao_.interacao.informa(kMensagemMaximo);
        return false;
    }
    // A row already picked returns true and the cursor stays on it.
    if (JaSelecionado(QLista.campo(NomeFieldCHAVE).comoTexto())) return true;
    if (!pegaAtual()) return false;
    // Moving to the next row lets repeated presses pick consecutive rows.
    QLista.proximo();
    return true;
}

bool SelecaoMultipla::DuploCliqueLista() {
    if (!QLista.ativo() || QLista.vazio()) return false;
    if (quantidadeSelecionada() >= NumMaxRegistrosPossiveis) {
        sessao_.interacao.informa(kMensagemMaximo);
        return false;
    }
    AdicionaItem();
    // Only a single-choice dialog confirms and closes on a double click; otherwise false is
    // returned even after adding.
    if (NumMaxRegistrosPossiveis != 1) return false;
    Confirma();
    return true;
}

void SelecaoMultipla::InserirTodos(const std::vector<int64_t>& marcados) {
    if (!marcados.empty()) {
        for (int64_t m : marcados) {
            QLista.irParaMarcador(m);
            // Stops at the first pick refused at the maximum; already picked rows are skipped
            // inside pegaAtual.
            if (!pegaAtual()) return;
        }
        return;
    }
    // With nothing marked, inserting every listed row requires a typed search; otherwise nothing
    // is added and the user is told.
    if (TextoValor.empty()) {
        sessao_.interacao.erro(kMensagemNadaParaInserir);
        return;
    }
    if (!QLista.ativo()) return;
    for (QLista.primeiro(); !QLista.eof(); QLista.proximo()) {
        if (JaSelecionado(QLista.campo(NomeFieldCHAVE).comoTexto())) continue;
        if (!pegaAtual()) return;
    }
}

void SelecaoMultipla::RemoveItem() {
    if (JSel.ativo() && !JSel.vazio()) JSel.exclui();
}

// l_Limpar stops Confirma from picking the current list row on its own after the user cleared the
// picks.
void SelecaoMultipla::LimpaItens() {
    JSel.esvazia();
    l_Limpar = true;
    if (QLista.ativo()) QLista.primeiro();
}

std::string SelecaoMultipla::Confirma() {
    // When nothing is picked, the picks were not cleared and the list was clicked, the current
    // list row is taken as the choice.
    if (quantidadeSelecionada() == 0 && !l_Limpar && l_Clicou && QLista.ativo() && !QLista.vazio()) pegaAtual();
    std::string texto;
    for (const auto& [codigo, descricao] : Selecionados()) {
        if (!texto.empty()) texto += ',';
        // With separator "'" and codes 1 and 2 the text is '1','2'; with no separator it is 1,2;
        // with no picks it is empty and clears the edit.
        texto += Separador + codigo + Separador;
    }
    if (EditRecebe) *EditRecebe = texto;
    return texto;
}

std::vector<std::pair<std::string, std::string>> SelecaoMultipla::Selecionados() {
    std::vector<std::pair<std::string, std::string>> r;
    if (!JSel.ativo()) return r;
    for (JSel.primeiro(); !JSel.eof(); JSel.proximo())
        r.emplace_back(JSel.campo("Codigo").comoTexto(), JSel.campo("Descricao").comoTexto());
    return r;
}

void SelecaoMultipla::preSeleciona(const std::string& texto) {
    std::string codigos = texto;
    // Quotes are stripped only when a separator is set, so "'10', '20',,'30'" yields the codes 10,
    // 20 and 30, the empty piece being skipped.
    if (!Separador.empty()) std::erase(codigos, '\'');
    size_t inicio = 0;
    // The <= lets the piece after the last comma be read; after it, inicio passes the end and the
    // loop stops.
    while (inicio <= codigos.size()) {
        auto fim = codigos.find(',', inicio);
        if (fim == std::string::npos) fim = codigos.size();
        const auto codigo = apara(codigos.substr(inicio, fim - inicio));
        inicio = fim + 1;
        if (codigo.empty()) continue;
        bool achou = false;
        try {
            achou = QLista.localiza(NomeFieldCHAVE, {codigo});
        } catch (const std::exception&) {
            // A piece that cannot be a code of the list (letters for a numeric code) is not there.
        }
        // Locating moved the list onto the row, so pegaAtual copies it; pre-picking stops at the
        // maximum.
        if (achou && !pegaAtual()) return;
    }
}
