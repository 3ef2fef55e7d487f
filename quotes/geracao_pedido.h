#pragma once
// "Gerar Pedido": a quote or service order becomes a sales order, its header in Pdcps.DB and its
// items in Pdcpi.DB, numbered from the branch's PEDIDCFG.DB, and the document keeps the order's
// number in Num_Pdcp. Branches of variant 363 order the items chosen in Tmp320.db (see
// escolha_itens_pedido.h) and count what each item has ordered in QuantPedido, so that a
// document can give several orders; the others order every item in full, once.
//
// The number is taken first, under the lock of the branch's PEDIDCFG.DB row, and saved at once,
// so that two desktops never take the same one. The order itself (header, items, QuantPedido,
// Num_Pdcp) is then written in one transaction: when anything refuses it nothing of it stays,
// and the number taken is spent.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quotes/documento.h"
#include "quotes/escolha_itens_pedido.h"
#include "session/sessao.h"

inline constexpr int kModeloPedidoParcial = 363;

// The document is still there: otherwise "Orçamento não existe." or "Ordem de Serviço não
// existe." is told. A document that already has its order where orders are made whole (another
// desktop generated it after the list was read) is told too. False in both cases.
bool VerificaDocumentoParaPedido(Sessao& sessao, const ChaveDocumento& documento);

// The next number of the branch: UltPedido + 1 of its PEDIDCFG.DB row, stored back before it is
// given. nullopt when the row is missing ("Filial nao cadastrada no arquivo PedidCfg"), the
// user gave up waiting for the row's lock, or the post failed (told).
std::optional<int64_t> TomaNumeroPedido(Sessao& sessao, int filial);

// The nature of operation of the order: "6" for a client of another state than the branch's,
// "5" otherwise, followed by the branch's FATNATOPER; for the clients 30000, 30001 and 40000,
// 5102 becomes 5403 and 6102 becomes 6403. A text that is not a number is refused (ErroBanco).
int64_t NaturezaOperacaoPedido(const std::string& estadoCliente, const std::string& estadoFilial,
                               const std::string& fatNatOper, int64_t codCliente);

// Takes the number (TomaNumeroPedido) and writes order N in one transaction: the header with the
// client's, the branch's and the payment terms' data and the total of its items, the items (the
// chosen ones with `escolhidos`, each of them added to its item's QuantPedido; without it every
// item of the document in full), and the document's Num_Pdcp. An order N already there is told as
// "Pedido ja existe"; a chosen item that is gone or changed since it was shown is told too; in
// either case, and on any other failure, nothing of the order is written. The order's number, or
// nullopt.
std::optional<int64_t> GeraPedido(Sessao& sessao, const ChaveDocumento& documento,
                                  const std::optional<std::vector<ItemEscolhidoPedido>>& escolhidos,
                                  const Momento& agora);
