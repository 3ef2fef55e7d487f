// A group of three stores with a single product register, working in store 1: saving a product
// rewrites it, with its sizes and fiscal regions, in stores 0 and 2, each store all or nothing.

#include "engine/erro_banco.h"
#include "products/replicacao_produto.h"
#include "products/tamanhos_produto.h"
#include "session/textos.h"
#include "store/instalacao_existente.h"
#include "tests/products/rotinas_teste.h"

using namespace produtos_teste;

namespace {

// Runs ReplicaProdutoLojas and IncluiTamanho over a three-store fixture and reads back each
// store's folder to see what was rewritten. SetUp makes store 1 current under the single product
// register, with its folder behind Sessao::kAlias. It seeds stores 0 and 2 with an older copy of
// product kCodigo plus two neighbour rows. copia and vizinhos then flatten a folder's rows into
// strings that the tests compare. A desktop of another store is faked by a motor::Tabela held in
// edit on a row, which makes that store's write fail. ReplicaAoGravarProduto, which decides
// whether replication happens at all, is checked apart from the fixture.
constexpr int64_t kCodigo = 42;

struct ReplicacaoProduto : ProdutosTeste {
    ReplicacaoProduto() : ProdutosTeste(3) {}

    std::vector<std::string> legendas;

    std::string pastaLoja(size_t loja) {
        return instalacao::pastaEmpresa(inst.opcoes.caminhos, inst.opcoes.empresas.at(loja));
    }

    void SetUp() override {
        auto& s = inst.sessao;
        for (const auto& e : inst.opcoes.empresas)
            s.Lojas.push_back({CompletaEsquerda(std::to_string(e.loja), 2, '0'), e.diretorio, e.nome});
        s.DirLojaPrincipal = inst.opcoes.empresas.front().diretorio;
        s.ProdutoUnico = true;
        s.LojaAtual = 1;
        // The alias is pointed at store 1's folder, so every insert through Sessao::kAlias lands
        // in the current store. The other stores are reached only by their folder paths.
        s.DirDados = pastaLoja(1);
        inst.motor.defineAlias(Sessao::kAlias, s.DirDados);

        // The other stores hold an older copy: another name, a size and a region since dropped.
        for (size_t loja : {0, 2}) {
            const auto pasta = pastaLoja(loja);
            insere(inst.motor, pasta, "Estproma.DB", {{"Filial", 1}, {"Cod_Reduz", kCodigo}, {"NOME1", "ANTIGO"}});
            insere(inst.motor, pasta, "Tamanho.DB", {{"Filial", 1}, {"Cod_Reduz", kCodigo}, {"TAMANHO", "G"}});
            insere(inst.motor, pasta, "ALIQBASE.DB",
                   {{"Filial", 1}, {"Cod_Reduz", kCodigo}, {"REGIAOFISC", "RJ"}, {"ALIQUOTA", 12}});
            // Another product and the same code of branch 2 are never touched.
            insere(inst.motor, pasta, "Estproma.DB", {{"Filial", 1}, {"Cod_Reduz", 43}, {"NOME1", "OUTRO"}});
            insere(inst.motor, pasta, "Estproma.DB", {{"Filial", 2}, {"Cod_Reduz", kCodigo}, {"NOME1", "FILIAL 2"}});
        }
        // Store 1 holds the new version that kNovo spells out: name NOVO, list 1 and reference,
        // sizes M and P, and region SP at 18.
        produto(1, kCodigo, "NOVO", {{"LISTA1", 10.5}, {"REFERENCIA", "0042"}});
        insere(inst.motor, Sessao::kAlias, "Tamanho.DB", {{"Filial", 1}, {"Cod_Reduz", kCodigo}, {"TAMANHO", "M"}});
        insere(inst.motor, Sessao::kAlias, "Tamanho.DB", {{"Filial", 1}, {"Cod_Reduz", kCodigo}, {"TAMANHO", "P"}});
        insere(inst.motor, Sessao::kAlias, "ALIQBASE.DB",
               {{"Filial", 1}, {"Cod_Reduz", kCodigo}, {"REGIAOFISC", "SP"}, {"ALIQUOTA", 18}});
    }

    // Everything of the product in a folder, table by table.
    std::vector<std::string> copia(const std::string& pasta) {
        std::vector<std::string> r;
        // Rows come back as the chosen fields joined by '|', so an unset field shows as nothing,
        // as in kAntigo's "ANTIGO||", and 10.5 reads "10,5".
        for (const auto& l :
             linhasDoProduto(inst.motor, pasta, "Estproma.DB", 1, kCodigo, {"NOME1", "LISTA1", "REFERENCIA"}))
            r.push_back("produto " + l);
        for (const auto& l : linhasDoProduto(inst.motor, pasta, "Tamanho.DB", 1, kCodigo, {"TAMANHO"}))
            r.push_back("tamanho " + l);
        for (const auto& l : linhasDoProduto(inst.motor, pasta, "ALIQBASE.DB", 1, kCodigo, {"REGIAOFISC", "ALIQUOTA"}))
            r.push_back("regiao " + l);
        return r;
    }
    // These are the rows that share the folder but not the key: product 43, and code kCodigo of
    // branch 2.
    std::vector<std::string> vizinhos(const std::string& pasta) {
        auto r = linhasDoProduto(inst.motor, pasta, "Estproma.DB", 1, 43, {"NOME1"});
        for (const auto& l : linhasDoProduto(inst.motor, pasta, "Estproma.DB", 2, kCodigo, {"NOME1"})) r.push_back(l);
        return r;
    }
    std::vector<FalhaReplicacao> replica() {
        // Each caption the replication reports is appended to legendas, so a test can check the
        // sequence shown while it runs.
        return ReplicaProdutoLojas(inst.sessao, kCodigo, [this](const std::string& t) { legendas.push_back(t); });
    }
};

const std::vector<std::string> kNovo{"produto NOVO|10,5|0042", "tamanho M", "tamanho P", "regiao SP|18"};
const std::vector<std::string> kAntigo{"produto ANTIGO||", "tamanho G", "regiao RJ|12"};

TEST_F(ReplicacaoProduto, RegravaOProdutoComTamanhosERegioesNasOutrasLojas) {
    // An empty failure list means every other store took the whole product.
    EXPECT_TRUE(replica().empty());
    EXPECT_EQ(copia(pastaLoja(0)), kNovo);
    EXPECT_EQ(copia(pastaLoja(2)), kNovo);
    EXPECT_EQ(copia(pastaLoja(1)), kNovo) << "the own store is the normal save's";
    for (size_t loja : {0, 2}) EXPECT_EQ(vizinhos(pastaLoja(loja)), (std::vector<std::string>{"OUTRO", "FILIAL 2"}));
    // One caption per other store is shown while it is written, ending with the caption that has
    // no store list.
    EXPECT_EQ(legendas, (std::vector<std::string>{"Cadastro de produtos gravando lojas: 1",
                                                  "Cadastro de produtos gravando lojas: 2", "Cadastro de produtos"}));
}

TEST_F(ReplicacaoProduto, LojaQueFalhaNoMeioFicaComoEstavaEGravarDeNovoACompleta) {
    // A desktop of store 2 is editing one of the product's sizes: that store's rewrite fails
    // after its product row was already replaced.
    auto tamanhoEmEdicao = std::make_unique<motor::Tabela>(inst.motor, pastaLoja(2), "Tamanho.DB");
    tamanhoEmEdicao->abre();
    // Holding row G of store 2 in edit is what makes that store fail; the key is branch, code and
    // size.
    ASSERT_TRUE(tamanhoEmEdicao->buscaChave({1, kCodigo, "G"}));
    tamanhoEmEdicao->edita();

    const auto& loja2 = inst.sessao.Lojas.at(2);
    // The message names the failing store by its two-digit code and name, and gives the engine's
    // lock error text.
    roteiro.esperaMensagem("Erro ao regravar produto nas demais bases!\n\nLoja 02 - " + loja2.nome +
                               "\nErro : " + motor::kRegistroBloqueado +
                               "\n\nEssas lojas ficaram como estavam: grave o produto novamente para concluir.",
                           TipoMensagem::Erro);
    // Store 0 is written before store 2 fails, so exactly one failure comes back while store 0
    // already has the new version.
    const auto falhas = replica();
    ASSERT_EQ(falhas.size(), 1u);
    EXPECT_EQ(falhas[0].loja.codigo, "02");
    EXPECT_EQ(copia(pastaLoja(0)), kNovo) << "the store before it is done";
    EXPECT_EQ(copia(pastaLoja(2)), kAntigo) << "the failing store keeps all it had";

    // The edit is cancelled and the table destroyed before replaying, so the second run meets no
    // lock and completes store 2. Store 0, already new, comes out the same.
    tamanhoEmEdicao->cancela();
    tamanhoEmEdicao.reset();
    EXPECT_TRUE(replica().empty());
    EXPECT_EQ(copia(pastaLoja(0)), kNovo);
    EXPECT_EQ(copia(pastaLoja(2)), kNovo);
}

TEST_F(ReplicacaoProduto, Variante202DeixaAsRegioesDasOutrasLojas) {
    // Under this model the product and its sizes still go out, but store 2 keeps its RJ region at
    // 12.
    inst.sessao.ModeloFatNf = kModeloReplicaSemRegioes;
    EXPECT_TRUE(replica().empty());
    EXPECT_EQ(copia(pastaLoja(2)),
              (std::vector<std::string>{"produto NOVO|10,5|0042", "tamanho M", "tamanho P", "regiao RJ|12"}));
}

// The size catalogue is shared by the group: a size catalogued for the first time is copied
// to the other stores, each all or nothing; a size already catalogued copies nothing.
TEST_F(ReplicacaoProduto, TamanhoNovoNoCatalogoVaiParaAsOutrasLojas) {
    // Reads the catalogue with locks off, because at the end store 2's row 3 is still held in edit
    // when it is read. Each row comes out as code:size:description.
    auto catalogo = [&](size_t loja) {
        motor::Tabela t(inst.motor, pastaLoja(loja), "Tamanhos.DB");
        t.usaTravas(false);
        t.abre();
        std::vector<std::string> r;
        for (t.primeiro(); !t.eof(); t.proximo())
            r.push_back(t.valor("Codigo").comoTexto() + ":" + t.valor("Tamanho").comoTexto() + ":" +
                        t.valor("Descricao").comoTexto());
        return r;
    };
    insere(inst.motor, Sessao::kAlias, "Tamanhos.DB", {{"Codigo", 1}, {"Tamanho", "M"}, {"Descricao", "M"}});
    // Store 2 once had code 2 for another size: the group's entry replaces it.
    insere(inst.motor, pastaLoja(2), "Tamanhos.DB", {{"Codigo", 2}, {"Tamanho", "XX"}, {"Descricao", "XX"}});
    // GG takes code 2, the one after M's 1 in store 1. The same code is used in stores 0 and 2,
    // where it overwrites XX.
    ASSERT_TRUE(IncluiTamanho(inst.sessao, kCodigo, "GG"));
    EXPECT_EQ(catalogo(1), (std::vector<std::string>{"1:M:M", "2:GG:GG"}));
    EXPECT_EQ(catalogo(0), (std::vector<std::string>{"2:GG:GG"}));
    EXPECT_EQ(catalogo(2), (std::vector<std::string>{"2:GG:GG"}));

    insere(inst.motor, Sessao::kAlias, "Estproma.DB", {{"Filial", 1}, {"Cod_Reduz", 44}, {"NOME1", "OUTRO"}});
    // Product 44 takes M, already catalogued in store 1, so no other store's catalogue changes.
    ASSERT_TRUE(IncluiTamanho(inst.sessao, 44, "M"));
    EXPECT_EQ(catalogo(0), (std::vector<std::string>{"2:GG:GG"})) << "M was catalogued already";

    // A store whose catalogue row is being edited keeps what it had and is named.
    auto emEdicao = std::make_unique<motor::Tabela>(inst.motor, pastaLoja(2), "Tamanhos.DB");
    emEdicao->abre();
    // Row 3 is put in store 2 and then held in edit, so copying PP under code 3 there meets the
    // lock.
    insere(inst.motor, pastaLoja(2), "Tamanhos.DB", {{"Codigo", 3}, {"Tamanho", "YY"}, {"Descricao", "YY"}});
    ASSERT_TRUE(emEdicao->localiza("Codigo", {motor::Valor(3)}));
    emEdicao->edita();
    roteiro.esperaMensagem("Erro ao copiar o tamanho para as demais bases!\n\nLoja 02 - " +
                               inst.sessao.Lojas.at(2).nome + "\nErro : " + motor::kRegistroBloqueado +
                               "\n\nEssas lojas ficaram sem o tamanho PP.",
                           TipoMensagem::Erro);
    // IncluiTamanho still reports success. Store 0 gets 3:PP, and store 2 keeps YY under code 3.
    ASSERT_TRUE(IncluiTamanho(inst.sessao, kCodigo, "PP"));
    EXPECT_EQ(catalogo(0), (std::vector<std::string>{"2:GG:GG", "3:PP:PP"}));
    EXPECT_EQ(catalogo(2), (std::vector<std::string>{"2:GG:GG", "3:YY:YY"}));
    emEdicao->cancela();
}

TEST(QuandoReplicar, PorCadastroUnicoOuVariante172ComALojaPrincipalConhecida) {
    struct Caso {
        bool produtoUnico;
        int modelo;
        const char* principal;
        bool replica;
    };
    // Replication follows the single register or kModeloReplicaSempre, and only when a main store
    // folder is set. The last row has the single register but no folder, and replicates nothing.
    for (const auto& c : {Caso{true, 0, "oficina/", true}, Caso{false, 0, "oficina/", false},
                          Caso{false, kModeloReplicaSempre, "oficina/", true}, Caso{true, 0, "", false}}) {
        // Each case builds its own engine, scripted interaction and session, so no setting carries
        // into the next row.
        motor::Motor m;
        InteracaoRoteirizada i;
        Sessao s(m, i);
        s.ProdutoUnico = c.produtoUnico;
        s.ModeloFatNf = c.modelo;
        s.DirLojaPrincipal = c.principal;
        EXPECT_EQ(ReplicaAoGravarProduto(s), c.replica)
            << c.produtoUnico << " " << c.modelo << " '" << c.principal << "'";
    }
}

}  // namespace
