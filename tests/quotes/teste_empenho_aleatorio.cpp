// A long seeded walk through what users do with documents (items included, changed, cancelled
// and deleted, documents created, generated from quotes, closed, deleted and cancelled), after
// which every product's commitment must still be what a recount of the open orders gives.

#include <gtest/gtest.h>

#include <random>

#include "quotes/encerramento_os.h"
#include "quotes/exclusao_documento.h"
#include "quotes/geracao_os.h"
#include "quotes/inclusao_documento.h"
#include "quotes/itens_documento.h"
#include "quotes/numeracao.h"
#include "stock/empenho.h"
#include "tests/quotes/documentos_teste.h"

using namespace documentos_teste;

namespace {

// Part products, each seeded with a stock balance of 12, and the service product.
constexpr int kProdutos[] = {10, 11, 12, 13};
constexpr int kServico = 20;
// The variant whose recount takes an order as open unless it is withdrawn ("B") or billed ("F").
constexpr int kModeloRecontagem = 160;

class Passeio {
public:
    explicit Passeio(unsigned semente) : gerador_(semente) {
        sessao_.FilialAtual = 1;
        for (int p : kProdutos) {
            produto(m_, p);
            saldo(m_, "202403", p, 12);
        }
        produto(m_, kServico, 0, "01", "900");
        setor(m_, 1);
        // With negative balances blocked, a save that would overdraw is refused; confere accepts
        // only those "Saldo insuficiente" messages.
        altera(m_, "Filial.DB", {1}, {{"BLOQSLDNEG", "S"}});  // some saves are refused on the way
    }

    void passo() {
        // Draws 0..11: header steps 0–5 each have 1 in 12, item inclusion 3 in 12, item change 2
        // in 12, and item deletion (only 11) 1 in 12.
        switch (sorteia(12)) {
        case 0: inclui(); break;
        case 1: geraOS(); break;
        case 2: excluiDocumento(); break;
        case 3: cancelaNovo(); break;
        case 4: encerra(); break;
        case 5:  // "Gravar" of the header: the document is no longer new
            if (Doc* d = algum()) d->novo = false;
            break;
        case 6: case 7: case 8: comDocumento([&](auto& cab, auto& itens, auto& doc) { incluiItem(cab, itens, doc); }); break;
        case 9: case 10: comDocumento([&](auto& cab, auto& itens, auto&) { alteraItem(cab, itens); }); break;
        default: comDocumento([&](auto& cab, auto& itens, auto&) { excluiItem(cab, itens); }); break;
        }
    }

    // The stored commitment of each product must match the recount. Every collected message must
    // start with "Saldo insuficiente: ", since rfind at position 0 tests only the prefix. Clearing
    // afterwards limits the next check to new messages.
    void confere(int n) {
        for (int p : kProdutos)
            EXPECT_EQ(empenho(m_, p), RecontaEmpenhoProduto(m_, Sessao::kAlias, 1, p, kModeloRecontagem))
                << "produto " << p << " depois de " << n << " passos";
        for (const auto& mensagem : anotada_.mensagens)
            EXPECT_EQ(mensagem.rfind("Saldo insuficiente: ", 0), 0u) << "mensagem inesperada: " << mensagem;
        anotada_.mensagens.clear();
    }

    // How much of each kind the walk did, so that a seed that exercised nothing is noticed.
    int gravados = 0, geradas = 0, excluidos = 0;

private:
    // novo stays true until a header "Gravar" step, and only such documents may be cancelled.
    struct Doc {
        ChaveDocumento chave;
        bool novo;
    };

    // Uniform over 0..n−1. n must be at least 1; algum checks for no candidates before drawing.
    size_t sorteia(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(gerador_); }
    // Picks at random among the tracked documents, optionally of one type; nullptr when there is
    // none.
    Doc* algum(const char* tipo = nullptr) {
        std::vector<Doc*> candidatos;
        for (auto& d : docs_)
            if (!tipo || d.chave.tipo == tipo) candidatos.push_back(&d);
        return candidatos.empty() ? nullptr : candidatos[sorteia(candidatos.size())];
    }
    // Drops the walk's record of a document once it no longer exists.
    void esquece(const ChaveDocumento& chave) {
        std::erase_if(docs_, [&](const Doc& d) { return d.chave == chave; });
    }

    void inclui() {
        // Orders and quotes are equally likely; every document is for client 500.
        const std::string tipo = sorteia(2) ? documento::kOrdemServico : documento::kOrcamento;
        const auto numero = IncluiDocumento(sessao_, {tipo, 500, {}}, CandidatoNumero(sessao_, 1, tipo, kTetoInclusao), kAgora);
        ASSERT_TRUE(numero);
        docs_.push_back({{1, tipo, *numero}, true});
    }
    void geraOS() {
        Doc* orc = algum(documento::kOrcamento);
        // Only a quote whose check says Pronta is used; any other state skips the step.
        if (!orc || VerificaGeracaoOS(sessao_, orc->chave) != SituacaoGeracaoOS::Pronta) return;
        const auto candidato = CandidatoNumero(sessao_, 1, documento::kOrdemServico, kTetoGeracaoOS);
        const auto numero = GeraOrdemServico(sessao_, orc->chave, candidato, kAgora);
        ASSERT_TRUE(numero);
        docs_.push_back({{1, documento::kOrdemServico, *numero}, true});
        ++geradas;
    }
    void excluiDocumento() {
        if (Doc* d = algum()) {
            const auto chave = d->chave;
            // Deletion must succeed for any tracked document, closed orders included.
            ASSERT_EQ(ExcluiDocumento(sessao_, chave), ResultadoExclusao::Excluido);
            esquece(chave);
            ++excluidos;
        }
    }
    void cancelaNovo() {
        Doc* d = algum();
        if (!d || !d->novo) return;
        const auto chave = d->chave;
        ASSERT_TRUE(CancelaDocumentoNovo(sessao_, chave));
        esquece(chave);
        ++excluidos;
    }
    void encerra() {
        comDocumento([&](motor::Tabela& cab, motor::Tabela&, Doc&) {
            if (cab.valor("Tipo").comoTexto() == documento::kOrdemServico) {
                // Encerrada or JaEncerrada both pass; only a failed save is an error.
                EXPECT_NE(EncerraOrdemServico(sessao_, cab, kAgora), ResultadoEncerramento::NaoGravada);
            }
        });
    }

    // The window on a document: the header in edit mode and the cursor on its items.
    template <typename F>
    void comDocumento(F&& f) {
        // The header is found by key and held in edit mode, and the items are limited to that
        // document's key range. Both are cancelled after f, so anything f left pending is
        // discarded.
        Doc* d = algum();
        if (!d) return;
        motor::Tabela cab(m_, Sessao::kAlias, documento::kCabecalhos), itens(m_, Sessao::kAlias, documento::kItens);
        cab.abre();
        ASSERT_TRUE(cab.buscaChave({1, d->chave.tipo, static_cast<long long>(d->chave.codigo)}));
        cab.edita();
        const std::vector<motor::Valor> faixa{1, d->chave.tipo, static_cast<long long>(d->chave.codigo)};
        itens.defineFaixa(faixa, faixa);
        itens.abre();
        f(cab, itens, *d);
        itens.cancela();
        cab.cancela();
    }
    // Moves 0 to 3 items forward from the first, falling back to the last item if that runs off
    // the end.
    void vaiAlgumItem(motor::Tabela& itens) {
        itens.primeiro();
        for (size_t k = sorteia(4); k > 0 && !itens.eof(); --k) itens.proximo();
        if (itens.eof()) itens.ultimo();
    }
    // One in five items is a service. The quantity is 0.25 to 4.00 in quarters, enough to hit the
    // balance of 12 over time.
    void preenche(motor::Tabela& itens) {
        const bool servico = sorteia(5) == 0;
        itens.defineValor("TipoItem", servico ? documento::kServico : documento::kPeca);
        itens.defineValor("Cod_Reduz", servico ? kServico : kProdutos[sorteia(4)]);
        itens.defineValor("Quantidade", 0.25 * static_cast<double>(1 + sorteia(16)));
        itens.defineValor("PrecoUniBru", 10.0);
        itens.defineValor("Setor", 1);  // items copied by "Gerar OS" come without one
    }
    void incluiItem(motor::Tabela& cab, motor::Tabela& itens, Doc& doc) {
        IniciaInclusaoItem(sessao_, itens, doc.chave, 1);
        preenche(itens);
        // One in six new items is abandoned unsaved.
        if (sorteia(6) == 0) return;  // "Cancelar" of the new item
        if (GravaItemDocumento(sessao_, cab, itens, std::nullopt, kAgora) == ResultadoGravacaoItem::Gravado) ++gravados;
    }
    void alteraItem(motor::Tabela& cab, motor::Tabela& itens) {
        if (itens.vazio()) return;
        vaiAlgumItem(itens);
        // The prior state returned here is handed to GravaItemDocumento, where an inclusion passes
        // nullopt.
        const auto anterior = IniciaAlteracaoItem(itens, anotada_);
        ASSERT_TRUE(anterior);
        preenche(itens);
        if (sorteia(4) == 0) return;  // "Cancelar" of the change
        if (GravaItemDocumento(sessao_, cab, itens, anterior, kAgora) == ResultadoGravacaoItem::Gravado) ++gravados;
    }
    void excluiItem(motor::Tabela& cab, motor::Tabela& itens) {
        if (itens.vazio()) return;
        vaiAlgumItem(itens);
        ASSERT_TRUE(ExcluiItemDocumento(sessao_, cab, itens));
    }

    // Declaration order matters: m_ refers to inst_, and sessao_ needs m_ and anotada_, so each
    // must come after what it uses.
    InstalacaoTeste inst_;
    motor::Motor& m_ = inst_.motor;
    InteracaoAnotada anotada_;
    Sessao sessao_{m_, anotada_};
    std::mt19937 gerador_;
    std::vector<Doc> docs_;
};

// Three seeds of 400 steps, checked every 50. An ASSERT inside a helper only leaves that helper,
// so the walk stops at the first fatal failure. The minimum counts catch a seed that did too
// little.
TEST(EmpenhoAleatorio, EmpenhoSempreIgualARecontagemDasOrdensAbertas) {
    for (unsigned semente : {1u, 2u, 3u}) {
        SCOPED_TRACE("semente " + std::to_string(semente));
        Passeio passeio(semente);
        for (int n = 1; n <= 400; ++n) {
            passeio.passo();
            if (::testing::Test::HasFatalFailure()) return;
            if (n % 50 == 0) passeio.confere(n);
        }
        EXPECT_GT(passeio.gravados, 50);
        EXPECT_GT(passeio.geradas, 3);
        EXPECT_GT(passeio.excluidos, 10);
    }
}

}  // namespace
