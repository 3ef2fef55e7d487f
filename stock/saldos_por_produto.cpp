/*
 * Builds one product's month grid of sizes by colour labels for the own store and, on request, the
 * group's other stores. A Montagem reads the sizes first, which fix the columns, and then the
 * colour names, which make the row labels. Then each store's balance rows, and for some stores its
 * goods out on approval, are added into rows keyed by label and store. The finished grid can be
 * copied into a scratch table for display. leTamanhos and leCores must run before any leSaldos or
 * leCondicionais.
 */
#include "stock/saldos_por_produto.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "engine/consulta.h"
#include "session/permissoes.h"
#include "session/tabelas_auxiliares.h"
#include "stock/empenho.h"
#include "stock/meses.h"
#include "store/instalacao.h"

using motor::TipoCampo;
using motor::Valor;

namespace {

// A store to read: its number and name label its grid rows, and its folder prefixes its table
// names in the queries.
struct LojaGrupo {
    int numero = 0;
    std::string nome;
    std::string pasta;  // empty: the company's own folder
};

// Holds the grid in r while linhas_ maps each (colour label, store) pair to its index in r.linhas,
// so rows that share a pair merge.
class Montagem {
public:
    Montagem(Sessao& s, const std::string& anoMes, int produto) : s_(s), anoMes_(anoMes), produto_(produto) {}

    void leTamanhos() {
        // Sizes arrive sorted as text and only the first kMaximoTamanhos become columns. A size
        // past the tenth is still in tamanhos_, so registrado finds it and its balances are
        // dropped without a message.
        motor::Consulta q(s_.motor, Sessao::kAlias,
                          "SELECT DISTINCT TAMANHO FROM Tamanho WHERE Filial = :Filial AND Cod_Reduz = :Produto "
                          "ORDER BY TAMANHO");
        q.defineParametro("Filial", s_.FilialAtual);
        q.defineParametro("Produto", produto_);
        q.abre();
        for (; !q.eof(); q.proximo()) tamanhos_.push_back(q.valor(0).comoTexto());
        r.titulos.assign(tamanhos_.begin(),
                         tamanhos_.begin() + static_cast<long>(std::min<size_t>(tamanhos_.size(), kMaximoTamanhos)));
        // With no sizes, the single "Qtd" column takes only the balances whose size is empty (see
        // colunaDe).
        if (tamanhos_.empty()) r.titulos = {"Qtd"};
    }

    void leCores() {
        // Every colour code found here turns a matching depot code into the label "Descricao
        // (code)".
        motor::Consulta q(s_.motor, Sessao::kAlias, "SELECT Codigo, Descricao FROM Cores");
        q.abre();
        for (; !q.eof(); q.proximo()) cores_[q.valor(0).comoInteiro()] = q.valor(1).comoTexto();
    }

    void leSaldos(const LojaGrupo& loja, bool avisaTamanho) {
        // The own store is read by plain table names; another store is read through its folder
        // path.
        motor::Consulta q(s_.motor, Sessao::kAlias,
                          "SELECT Tamanho, Cod_Deposi, Fisico FROM " + tabela(loja, "Sldpr.DB") +
                              " WHERE Filial = :Filial AND Ano_Mes = :AnoMes AND Cod_Reduz = :Produto"
                              " ORDER BY Cod_Deposi, Tamanho");
        q.defineParametro("Filial", s_.FilialAtual);
        q.defineParametro("AnoMes", anoMes_);
        q.defineParametro("Produto", produto_);
        q.abre();
        for (; !q.eof(); q.proximo()) {
            const std::string tamanho = q.valor(0).comoTexto();
            const double fisico = q.valor(2).comoReal();
            LinhaSaldosProduto& l = linha(q.valor(1).comoInteiro(), loja);
            const int coluna = colunaDe(tamanho);
            if (coluna < 0) {
                // The warning is given only when avisaTamanho is set, which is the own store's
                // call, and only for a positive balance of a size the product has no entry for.
                if (avisaTamanho && fisico > 0 && !registrado(tamanho))
                    s_.interacao.avisa("Tamanho: " + tamanho + " está com saldo de: " + FormataQuantidade(fisico, 2, 10) +
                                       " mas não está cadastrado.");
                continue;
            }
            // The value is added rather than assigned because depots without a colour share one
            // row. comSaldo marks the column even for a 0 balance, so the scratch table shows a
            // zero rather than an empty cell.
            l.tamanhos[static_cast<size_t>(coluna)] += fisico;
            l.comSaldo[static_cast<size_t>(coluna)] = true;
        }
    }

    void leCondicionais(const LojaGrupo& loja) {
        // Totals, per depot and size, the items of the product in notes whose header has movement
        // type 54 or 55 and whose sale code is empty or null. The query has no month condition, so
        // approval goods of any date count.
        motor::Consulta q(s_.motor, Sessao::kAlias,
                          "SELECT SUM(A.QUANTIDADE) AS TOTCOND, A.COD_DEPOSI, A.TAMANHO FROM " +
                              tabela(loja, "Notai.DB") + " A, " + tabela(loja, "Notas.DB") +
                              " B WHERE A.FILIAL = :Filial AND B.FILIAL = A.FILIAL AND B.NUM_NOTA = A.NUM_NOTA"
                              " AND B.TIPO_NOTA = A.TIPO_NOTA AND B.COD_CLIFOR = A.COD_CLIFOR"
                              " AND B.DT_ENTRADA = A.DT_ENTRADA AND (B.EST_HIST = 54 OR B.EST_HIST = 55)"
                              " AND A.COD_REDUZ = :Produto AND (A.COD_VENDA = :SemVenda OR A.COD_VENDA IS NULL)"
                              " GROUP BY A.COD_DEPOSI, A.TAMANHO");
        q.defineParametro("Filial", s_.FilialAtual);
        q.defineParametro("Produto", produto_);
        q.defineParametro("SemVenda", "");
        q.abre();
        for (; !q.eof(); q.proximo()) {
            const double total = q.valor(0).comoReal();
            const int coluna = colunaDe(q.valor(2).comoTexto());
            // A zero total or a size without a column is dropped without a message, unlike
            // balances.
            if (total == 0 || coluna < 0) continue;
            linha(q.valor(1).comoInteiro(), loja).condicionais[static_cast<size_t>(coluna)] += total;
        }
    }

    SaldosPorProduto r;

private:
    static std::string tabela(const LojaGrupo& loja, const std::string& nome) {
        // Another store's table becomes its folder followed by the name, quoted as a single path.
        return loja.pasta.empty() ? nome : "\"" + loja.pasta + nome + "\"";
    }

    bool registrado(const std::string& tamanho) const {
        for (const auto& t : tamanhos_)
            if (t == tamanho) return true;
        return false;
    }

    // The size's column; an empty size fills the first column of a product without sizes.
    int colunaDe(const std::string& tamanho) const {
        if (tamanhos_.empty()) return tamanho.empty() ? 0 : -1;
        for (size_t i = 0; i < tamanhos_.size() && i < kMaximoTamanhos; ++i)
            if (tamanhos_[i] == tamanho) return static_cast<int>(i);
        return -1;
    }

    LinhaSaldosProduto& linha(int64_t deposito, const LojaGrupo& loja) {
        auto cor = cores_.find(deposito);
        // A depot code without a colour gets an empty label, so all such depots of one store fall
        // into one row.
        const std::string rotulo = cor == cores_.end() ? std::string() : cor->second + " (" + std::to_string(deposito) + ")";
        const auto chave = std::make_pair(rotulo, loja.numero);
        auto it = linhas_.find(chave);
        // The map stores an index rather than a pointer because push_back may move r.linhas. The
        // returned reference is used only before the next call.
        if (it != linhas_.end()) return r.linhas[it->second];
        LinhaSaldosProduto l;
        l.cor = rotulo;
        l.loja = loja.numero;
        l.nomeLoja = loja.nome;
        linhas_[chave] = r.linhas.size();
        r.linhas.push_back(l);
        return r.linhas.back();
    }

    Sessao& s_;
    std::string anoMes_;
    int produto_;
    std::vector<std::string> tamanhos_;
    std::map<int64_t, std::string> cores_;
    std::map<std::pair<std::string, int>, size_t> linhas_;
};

// The other stores of the group and their folders; the own store's name when the registry has it.
std::vector<LojaGrupo> outrasLojas(Sessao& s, LojaGrupo& propria) {
    std::vector<LojaGrupo> lojas;
    const auto caminhos = instalacao::caminhosDaInstalacao(s.pastaInstalacao);
    // Variant 51 skips the registry: it takes stores 1 to 6 except the current one, each under
    // "TARSEL/LOJAnn/" in the data root, for example store 3 under "TARSEL/LOJA03/", and leaves
    // them unnamed.
    if (s.ModeloFatNf == 51) {
        for (int n = 1; n <= 6; ++n) {
            if (n == s.LojaAtual) continue;
            char pasta[32];
            std::snprintf(pasta, sizeof pasta, "TARSEL/LOJA%2.2d/", n);
            lojas.push_back({n, "", caminhos.raizDados + pasta});
        }
        return lojas;
    }
    motor::Consulta q(s.motor, s.pastaInstalacao,
                      "SELECT LOJA, Nome, Diretorio, Grupo FROM Empresa ORDER BY Codigo");
    q.abre();
    for (; !q.eof(); q.proximo()) {
        const int loja = static_cast<int>(q.valor(0).comoInteiro());
        // Only the stores of this company's group are its other stores.
        if (s.GrupoEmpresa != 0 && q.valor(3).comoInteiro() != s.GrupoEmpresa) continue;
        if (loja == s.LojaAtual) {
            // The own store is kept out of the list but lends its registry name to the own rows,
            // unless it already has one.
            if (propria.nome.empty()) propria.nome = q.valor(1).comoTexto();
            continue;
        }
        std::string pasta = caminhos.raizDados + q.valor(2).comoTexto();
        // The folder must end in a slash because tabela() appends the table name directly.
        if (!pasta.empty() && pasta.back() != '/') pasta += '/';
        lojas.push_back({loja, q.valor(1).comoTexto(), pasta});
    }
    return lojas;
}

}  // namespace

bool MostraTodasAsLojas(Sessao& s) {
    const int m = s.ModeloFatNf;
    const bool pelaVariante = m == 207 || m == 329 || (m == 51 && (s.NivelUsuario == "ADM" || s.NivelUsuario == "SUP"));
    // A session the host system started ignores the variant and depends only on the permission.
    if (!s.ChamadaExterna) return pelaVariante;
    return TemPermissao(s, s.DirBaseLogin, s.FilialAtualTexto, s.UsuarioAtual, "AcessoCnsSldProdTodasLjs", "USU", false);
}

SaldosPorProduto LeSaldosPorProduto(Sessao& s, const OpcoesSaldosProduto& o) {
    const std::string anoMes = AnoMesDeMesAno(o.mesAno);
    Montagem m(s, anoMes, o.produto);
    m.leTamanhos();
    m.leCores();
    const int m51ou329 = s.ModeloFatNf == 51 || s.ModeloFatNf == 329;
    // On variants 51, 207 and 329 the own rows carry LojaAtual; on every other variant they carry
    // 1.
    LojaGrupo propria{s.ModeloFatNf == 51 || s.ModeloFatNf == 207 || s.ModeloFatNf == 329 ? s.LojaAtual : 1, "", ""};
    std::vector<LojaGrupo> outras;
    if (o.todasAsLojas) outras = outrasLojas(s, propria);
    m.leSaldos(propria, true);
    // The own store's approval goods are read only on 51 and 329, while every other store's are
    // read whenever the other stores are.
    if (m51ou329) m.leCondicionais(propria);
    for (const auto& loja : outras) {
        m.leSaldos(loja, false);
        m.leCondicionais(loja);
    }
    return std::move(m.r);
}

// Lays out the scratch table as colour, store, ten size columns, ten approval columns, code and
// store name. It is indexed on (cor, loja), matching how the grid merges rows, and is then
// recreated in the scratch folder.
void GravaSaldosPorProduto(Sessao& s, const SaldosPorProduto& saldos, motor::Tabela& t) {
    motor::DefinicaoTabela d;
    d.nome = kTabelaSaldosProduto;
    d.campos = {{"cor", TipoCampo::Texto, 20}, {"loja", TipoCampo::Inteiro, 0}};
    for (int k = 1; k <= kMaximoTamanhos; ++k) d.campos.push_back({"tamanho" + std::to_string(k), TipoCampo::Moeda, 0});
    for (int k = 1; k <= kMaximoTamanhos; ++k) d.campos.push_back({"t" + std::to_string(k) + "condic", TipoCampo::Moeda, 0});
    d.campos.push_back({"codigo", TipoCampo::Inteiro, 0});
    d.campos.push_back({"nomeloja", TipoCampo::Texto, 40});
    d.indices = {motor::DefinicaoIndice{"", {"cor", "loja"}, true, true, false}};
    t.defineDefinicao(d);
    CriaTabelaTemporaria(kTabelaSaldosProduto, t, s.DirTmpDb);
    t.usaTravas(false);  // the desktop's own scratch table
    t.abre();
    for (const auto& l : saldos.linhas) {
        t.insere();
        t.defineValor("cor", l.cor);
        t.defineValor("loja", l.loja);
        for (size_t k = 0; k < kMaximoTamanhos; ++k) {
            // Only columns a balance row filled and non-zero approval totals are written; the
            // other cells stay empty.
            if (l.comSaldo[k]) t.defineValor("tamanho" + std::to_string(k + 1), l.tamanhos[k]);
            if (l.condicionais[k] != 0) t.defineValor("t" + std::to_string(k + 1) + "condic", l.condicionais[k]);
        }
        t.defineValor("nomeloja", l.nomeLoja);
        t.grava();
    }
    // Leaves the cursor on the first row for the display.
    t.primeiro();
}
