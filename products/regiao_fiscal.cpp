/*
 * Builds and records the product's fiscal-region rows. The chooser's region list and the states of
 * a region are queried from the state table, and IncluiRegiaoFiscal posts a new row through the
 * caller's cursor. The inclusion, alteration and deletion entries go to the product log through
 * RegistraLogProduto. Each entry is one pipe-separated text that textoRegiao builds from a
 * ValoresRegiaoFiscal, so the values must be read with LeValoresRegiao before the row changes or
 * disappears.
 */
#include "products/regiao_fiscal.h"

#include "engine/consulta.h"
#include "engine/conversao_campo.h"
#include "engine/erro_banco.h"
#include "engine/texto.h"
#include "products/gravacao_produto.h"

namespace {

// As the register shows a rate: a decimal comma, no needless zeros.
std::string numero(ValorFixo v) { return motor::textoExibido({"", motor::TipoCampo::Real, 0}, v.valor()); }

// One log text, e.g. for code 12 and region "1": "12|Região: 1|Aliq.: ...|Cst: ...", with each
// rate formatted by numero.
std::string textoRegiao(int64_t codigo, const ValoresRegiaoFiscal& v) {
    return std::to_string(codigo) + "|Região: " + v.regiao + "|Aliq.: " + numero(v.aliquota) +
           "|Base: " + numero(v.baseIcms) + "|Aliq. Cup.: " + numero(v.aliquotaCupom) + "|Mva: " + numero(v.mva) +
           "|Carimbo: " + v.carimbo + "|Cst: " + v.cst;
}

}  // namespace

std::vector<std::string> RegioesDoEscolhedor(motor::Motor& motor) {
    // The grouping yields each region once, sorted as text; a null or empty region is dropped in
    // the loop below.
    motor::Consulta q(motor, Sessao::kAlias, "select REGIAOFISC from estado group by REGIAOFISC order by REGIAOFISC");
    q.abre();
    std::vector<std::string> r;
    bool temSemEstados = false;
    for (q.primeiro(); !q.eof(); q.proximo()) {
        const auto regiao = q.valor(0).comoTexto();
        if (regiao.empty()) continue;
        temSemEstados = temSemEstados || regiao == kRegiaoSemEstados;
        r.push_back("Região - " + regiao);
    }
    // Region "9" is appended last only when no state carries it; when one does, it keeps its
    // sorted place and is not listed twice.
    if (!temSemEstados) r.push_back(std::string("Região - ") + kRegiaoSemEstados);
    return r;
}

std::vector<std::pair<std::string, std::string>> EstadosDaRegiao(motor::Motor& motor, const std::string& regiao) {
    motor::Consulta q(motor, Sessao::kAlias,
                      "select ESTADO, DESCRICAO from estado where REGIAOFISC = :Regiao order by ESTADO");
    q.defineParametro("Regiao", regiao);
    q.abre();
    std::vector<std::pair<std::string, std::string>> r;
    for (q.primeiro(); !q.eof(); q.proximo()) r.emplace_back(q.valor(0).comoTexto(), q.valor(1).comoTexto());
    return r;
}

bool IncluiRegiaoFiscal(Sessao& sessao, motor::Tabela& regioes, int64_t codigo, const std::string& escolhida) {
    if (escolhida.empty()) return false;
    // The code is counted in UTF-8 characters, not bytes, so a single accented letter passes and
    // "10" is refused.
    if (motor::caracteresUtf8(escolhida) != 1) {
        sessao.interacao.erro(kRegiaoFiscalInvalida);
        return false;
    }
    try {
        regioes.insere();
        regioes.campo("Filial") = sessao.FilialAtual;
        regioes.campo("Cod_Reduz") = static_cast<long long>(codigo);
        regioes.campo("REGIAOFISC") = escolhida;
        regioes.campo("Base_IsentaOutras") = "O";
        regioes.grava();
    } catch (const motor::ErroBanco& e) {
        regioes.cancela();
        if (std::string(e.what()) == motor::kViolacaoChave) sessao.interacao.informa(kRegiaoFiscalJaExiste);
        else sessao.interacao.erro(e.what());
        return false;
    }
    return true;
}

ValoresRegiaoFiscal LeValoresRegiao(const motor::ConjuntoDados& r) {
    return {r.valor("REGIAOFISC").comoTexto(),      ValorFixo::deValor(r.valor("ALIQUOTA")),
            ValorFixo::deValor(r.valor("BASEICMS")), ValorFixo::deValor(r.valor("ALIQCUPOM")),
            ValorFixo::deValor(r.valor("PercSubst")), r.valor("COD_CARIMB").comoTexto(),
            r.valor("CstICMS").comoTexto()};
}

void RegistraGravacaoRegiao(Sessao& sessao, char processo, int64_t codigo, const ValoresRegiaoFiscal& antes,
                            const ValoresRegiaoFiscal& agora) {
    if (processo == 'I') {
        RegistraLogProduto(sessao, "I", "Inclusão região fiscal Produto: " + textoRegiao(codigo, agora));
        return;
    }
    // Any mode other than 'I' is taken as an alteration and writes both the before and the after
    // entries.
    RegistraLogProduto(sessao, "E", "Edição de região fiscal Produto ANTERIOR: " + textoRegiao(codigo, antes));
    RegistraLogProduto(sessao, "E", "Edição de região fiscal Produto ATUAL: " + textoRegiao(codigo, agora));
}

bool ExcluiRegiaoFiscal(Sessao& sessao, motor::Tabela& regioes) {
    if (!sessao.interacao.confirma(kConfirmaExclusaoRegiao)) return false;
    // The entry is written before exclui because its values are read from the cursor's current
    // row.
    RegistraLogProduto(sessao, "X",
                       "Exclusão de região fiscal Produto: " +
                           textoRegiao(regioes.valor("Cod_Reduz").comoInteiro(), LeValoresRegiao(regioes)));
    regioes.exclui();
    return true;
}
