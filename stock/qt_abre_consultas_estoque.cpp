/*
 * Creates the stock consult windows and stands them on a product. Each Nova* function first checks
 * the permission when the session came from an external call, then creates its window and, when
 * codReduz is not 0, opens it on the product. AbreFichaEstoque and AbreConsultaSaldosPorProduto
 * show their windows without blocking, and the windows delete themselves on close.
 * AbreConsultaMovProduto and AbreConsultaEntradasProdutos run theirs through the session's
 * interaction and delete them when that returns.
 */
#include "stock/qt_abre_consultas_estoque.h"

#include <memory>

#include "session/permissoes.h"
#include "stock/qt_fo_cons_ficha_estoque2.h"
#include "stock/qt_fo_cons_saldos_por_produto.h"
#include "stock/qt_fo_consulta_entradas_produtos.h"
#include "stock/qt_fo_consulta_mov_produto.h"
#include "stock/qt_fo_fichade_estoque.h"
#include "stock/qt_linhas_ficha.h"

namespace {

bool permitido(Sessao& s, const char* permissao) {
    // A session not started by an external call skips the permission check entirely.
    if (!s.ChamadaExterna) return true;
    return TemPermissao(s, s.DirBaseLogin, s.FilialAtualTexto, s.UsuarioAtual, permissao, s.NivelUsuario, true);
}

void mostra(QWidget* w) {
    // A nullptr, which a refused permission produces, shows nothing.
    if (!w) return;
    // The window frees itself on close, since no caller keeps a pointer to it.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->raise();
    w->activateWindow();
}

void executa(Sessao& s, QWidget* w) {
    // Owned here, so the window is deleted when this returns. A window that is not a DialogoModal
    // is deleted without being shown, and a nullptr does nothing.
    std::unique_ptr<QWidget> janela(w);
    if (auto* d = dynamic_cast<DialogoModal*>(janela.get())) s.interacao.executa(*d);
}

}  // namespace

QWidget* NovaFichaEstoque(Sessao& s, int64_t codReduz, QWidget* pai) {
    const int m = s.ModeloFatNf;
    const std::string mes = MesAtual().toStdString();
    // Branch models 51, 132, 148 and 277 get the reduced card and any other model gets the full
    // one. Both take the current month.
    if (m == 51 || m == 132 || m == 148 || m == 277) {
        auto* fo = new TfoConsFichaEstoque2(s, pai);
        if (codReduz) fo->abreNoProduto(codReduz, mes);
        return fo;
    }
    auto* fo = new TFoFichadeEstoque(s, pai);
    if (codReduz) fo->abreNoProduto(codReduz, mes);
    return fo;
}

QWidget* NovaConsultaSaldosPorProduto(Sessao& s, int64_t codReduz, QWidget* pai) {
    if (!permitido(s, "AcessoConsultaSaldoProduto")) return nullptr;
    auto* fo = new TfoConsSaldosPorProduto(s, pai);
    if (codReduz) fo->abreNoProduto(codReduz, MesAtual().toStdString());
    return fo;
}

QWidget* NovaConsultaMovProduto(Sessao& s, ImpressaoTexto* impressao,
                                std::function<void(const std::string&)> abreEndereco, int64_t codReduz, QWidget* pai) {
    if (!permitido(s, "AcessoConsMovProduto")) return nullptr;
    auto* fo = new TfoConsultaMovProduto(s, impressao, pai);
    fo->abreEndereco = std::move(abreEndereco);
    if (codReduz) fo->abreNoProduto(codReduz);
    return fo;
}

QWidget* NovaConsultaEntradasProdutos(Sessao& s, int64_t codReduz, QWidget* pai) {
    if (!permitido(s, "AcessoConsultaEntradasECustos")) return nullptr;
    auto* fo = new TfoConsultaEntradasProdutos(s, pai);
    if (codReduz) fo->abreNoProduto(codReduz);
    return fo;
}

void AbreFichaEstoque(Sessao& s, int64_t codReduz, QWidget* pai) { mostra(NovaFichaEstoque(s, codReduz, pai)); }

void AbreConsultaSaldosPorProduto(Sessao& s, int64_t codReduz, QWidget* pai) {
    mostra(NovaConsultaSaldosPorProduto(s, codReduz, pai));
}

void AbreConsultaMovProduto(Sessao& s, ImpressaoTexto* impressao, std::function<void(const std::string&)> abreEndereco,
                            int64_t codReduz, QWidget* pai) {
    executa(s, NovaConsultaMovProduto(s, impressao, std::move(abreEndereco), codReduz, pai));
}

void AbreConsultaEntradasProdutos(Sessao& s, int64_t codReduz, QWidget* pai) {
    executa(s, NovaConsultaEntradasProdutos(s, codReduz, pai));
}
