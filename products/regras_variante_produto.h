#pragma once
// What the branch's variant code changes in the product register, kept as data: one table of
// codes per concern, read here into one set of rules that the window follows. A code found in no
// table behaves as the default.

#include <string>

// The ten search orders of the list, in the order the combo "Ordem de Pesquisa" lists them.
enum class OrdemProduto {
    Codigo,
    Classificacao,
    ClassificacaoFiscal,
    Marca,
    NivelAlfa,
    Nome,
    Referencia,
    RefFornecedor,
    Formula,
    CodigoOutroSistema,
};

// Who is asked access point 58 when a product is saved.
enum class SenhaGravacao {
    Sempre,          // every save
    SoNaAlteracao,   // inclusion saves without asking
    SoUsuarioComum,  // only users of level "USU"
};

struct RegrasVarianteProduto {
    std::string rotuloLocalizacao = "Localização";
    std::string rotuloLargura = "Largura";
    std::string rotuloComprimento = "Comprimento";
    std::string unidadeNovoProduto;  // UNID_PAD of a new product; empty leaves it blank
    OrdemProduto ordemInicial = OrdemProduto::Nome;
    SenhaGravacao senhaGravacao = SenhaGravacao::Sempre;
    int limiteProposta = 0;  // the code proposal stays below this code; 0 for none
    bool verificaReferencia = true;       // a reference used by another product is refused
    bool inativaComSaldo = false;         // a product with balance may be inactivated
    bool prefixaNovoProduto = true;       // a new product starts from the last one saved
    bool copiaNivel5NaMarca = false;      // choosing level 5 writes its description into MARCA
    bool referenciaDoFornecedor = false;  // the reference is the supplier's, not typed
    int pontoFiltrar = 0;                 // access point asked by "Filtrar"; 0 for none
    int pontoAlteracao = 0;               // asked once per opening of the window on "Alterar"
    int pontoNcm = 0;  // asked on entering the NCM or the TIPI exception of a product being edited
    // The register's own access point: asked before the window opens (refused, it never shows), or
    // by the window at its first paint, where a refusal leaves it open read-only.
    int pontoAoAbrir = 23;
    int pontoSoLeitura = 0;
    int pontoEmpenho1 = 0;  // asked on entering "Empenho 1" in alteration; refused, it is read-only
    bool obsFornecedores = false;         // a double click on a supplier opens its notes
    int tamanhoNome = 0;                  // "Nome" takes at most this many characters; 0: the field's
    // Alteration recomputes QTD_EMP1 from the open service orders whose Situacao is none of these
    // letters (or null); empty for no recomputation.
    std::string situacoesForaDoEmpenho;
    bool exigeProducaoERegiao = false;    // saving needs "Produção" and a fiscal region, first of all
    bool listasDiferentes = false;        // saving refuses two equal lists among 1-5 (when any is set)
    bool lista1FixaNaAlteracao = false;   // "Lista 1" of "Principal" disabled in alteration
    // For users of level "USU": "Estatísticos" and "Lista de Preço" hidden, "Lista 1" disabled in
    // alteration.
    bool restringeUsuarioComum = false;
    bool listaPrecoOcultaNaAlteracao = false;  // "Lista de Preço" hidden while altering
    bool focoFiscalAposUnidade = false;   // Unidade -> NCM, Conversão -> origin, Tipo -> Subst.Tribut.
};

RegrasVarianteProduto RegrasDaVariante(int modeloFatNf);

// Whether saving in mode `processo` ('I' or 'A') asks access point 58 of this user.
bool PedeSenhaGravacao(SenhaGravacao regra, char processo, const std::string& nivelUsuario);
