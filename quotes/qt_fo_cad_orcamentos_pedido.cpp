// "Gerar Pedido": the sales order of the list's document. The items to order are chosen (variant
// 363) before anything is written; then the order is written at once, and the list comes back
// on the document.

#include <optional>
#include <vector>

#include "quotes/escolha_itens_pedido.h"
#include "quotes/geracao_pedido.h"
#include "quotes/qt_fo_cad_orcamentos.h"
#include "quotes/qt_fo_escolhe_itens_para_pedido.h"

namespace {

constexpr const char* kConfirmaGeracao = "Confirma Geração do Pedido?";
constexpr const char* kSemSaldo = "Não gerou pedido porque não há item com saldo.";
constexpr const char* kNadaEscolhido = "Não gerou pedido porque nenhum item foi escolhido.";

}  // namespace

void TfoCadOrcamentos::btnGerarPedClick() {
    protegido([this] {
        if (!listaNaLinha()) return;
        const ChaveDocumento chave = chaveDaLinha();
        if (!sessao_.interacao.confirma(kConfirmaGeracao)) return;
        if (!VerificaDocumentoParaPedido(sessao_, chave)) return;

        std::optional<std::vector<ItemEscolhidoPedido>> escolhidos;
        if (sessao_.ModeloFatNf == kModeloPedidoParcial) {
            motor::Tabela tbTmp320(sessao_.motor);
            if (PreparaEscolhaItensPedido(sessao_, chave, tbTmp320) == 0) {
                sessao_.interacao.informa(kSemSaldo);
                return;
            }
            {
                TfoEscolheItensParaPedido escolhe(sessao_, tbTmp320, this);
                sessao_.interacao.executa(escolhe);
            }
            escolhidos = ItensEscolhidosPedido(tbTmp320);
            if (escolhidos->empty()) {
                sessao_.interacao.informa(kNadaEscolhido);
                return;
            }
        }

        const auto numero = GeraPedido(sessao_, chave, escolhidos, MomentoAtual());
        if (!numero) return;
        sessao_.interacao.informa("GEROU PEDIDO: " + std::to_string(*numero));
        AtualizaLista();
        vaiParaChave(chave);
    });
}
