/*
 * Opens the editor's five tables together and offers two small readers: a document's key from a
 * cursor's current values, and one field looked up by key values.
 */
#include "quotes/tabelas_documento.h"

using motor::Valor;

TabelasDocumento::TabelasDocumento(Sessao& sessao)
    : cabecalhos(sessao.motor, Sessao::kAlias, documento::kCabecalhos),
      itens(sessao.motor, Sessao::kAlias, documento::kItens),
      trabalhos(sessao.motor, Sessao::kAlias, documento::kTrabalhos),
      terceiros(sessao.motor, Sessao::kAlias, documento::kTerceiros),
      produtos(sessao.motor, Sessao::kAlias, documento::kProdutos) {
    // All five tables are opened in the constructor, so the struct is ready for use at once.
    for (auto* t : {&cabecalhos, &itens, &trabalhos, &terceiros, &produtos}) t->abre();
}

void TabelasDocumento::mostraItens(const ChaveDocumento& chave) {
    // The same three values serve as both ends of the range, which limits itens to one document's
    // rows.
    const std::vector<Valor> faixa{chave.filial, chave.tipo, static_cast<long long>(chave.codigo)};
    itens.defineFaixa(faixa, faixa);
}

ChaveDocumento ChaveDoCabecalho(const motor::ConjuntoDados& cabecalho) {
    return {static_cast<int>(cabecalho.valor("Filial").comoInteiro()), cabecalho.valor("Tipo").comoTexto(),
            cabecalho.valor("Codigo").comoInteiro()};
}

motor::Valor ValorProcurado(motor::Tabela& tabela, std::string_view campos, const std::vector<motor::Valor>& valores,
                            std::string_view campo) {
    auto achados = tabela.procura(campos, valores, campo);
    // Only the first match is used; when there is none, a blank Valor is returned.
    return achados.empty() ? Valor() : achados.front();
}
