/*
 * Reads a branch's list names and default commissions from NOMLISTA.DB. It then turns them into
 * captions and into the starting commission values of a new product row and its
 * internal-commission row.
 */
#include "products/comissoes_produto.h"

#include "session/sessao.h"

NomesListas LeNomesListas(motor::Motor& motor, int filial) {
    NomesListas r;
    motor::Tabela t(motor, Sessao::kAlias, "NOMLISTA.DB");
    t.usaTravas(false);
    t.abre();
    // A list missing from the table keeps an empty name and default commissions; commissions are
    // read only for lists 1-5.
    for (int k = 1; k <= 10; ++k) {
        if (!t.buscaChave({filial, k})) continue;
        r.descricao[k - 1] = t.valor("Descricao").comoTexto();
        if (k > 5) continue;
        r.comissaoExterna[k - 1] = ValorFixo::deValor(t.valor("PerComisExt"));
        r.comissaoInterna[k - 1] = ValorFixo::deValor(t.valor("PerComisInt"));
    }
    return r;
}

std::string RotuloLista(const NomesListas& nomes, int k) {
    // For k = 10 the stored name is never used, so the caption is always "Lista 10".
    if (k <= 9 && !nomes.descricao[k - 1].empty()) return nomes.descricao[k - 1];
    return "Lista " + std::to_string(k);
}

void AplicaComissoesExternasPadrao(motor::ConjuntoDados& produto, const NomesListas& nomes) {
    for (int k = 1; k <= 5; ++k) produto.defineValor("PER_COMIS" + std::to_string(k), nomes.comissaoExterna[k - 1].valor());
}

void AbreComissaoInterna(motor::Tabela& comissoes, int filial, int codigo, const NomesListas& nomes) {
    // An existing row is put in edit as it stands; the defaults fill only a newly inserted row.
    if (comissoes.buscaChave({filial, codigo})) {
        comissoes.edita();
        return;
    }
    comissoes.insere();
    comissoes.campo("Filial") = filial;
    comissoes.campo("Cod_Reduz") = codigo;
    for (int k = 1; k <= 5; ++k)
        comissoes.campo("Per_ComisInt" + std::to_string(k)) = nomes.comissaoInterna[k - 1].valor();
}
