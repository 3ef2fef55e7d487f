#include "session/log_sistema.h"
#include "store/catalogos_fiscais.h"
#include "store/instalacao_linhas.h"
#include "store/instalacao_partes.h"

namespace instalacao {

namespace {

struct Estado {
    const char* sigla;
    const char* nome;
    double icms;         // internal outgoing rate
    const char* regiao;  // "1": South and Southeast but Espírito Santo (12% between states), "2": the others (7%)
};

const Estado kEstados[] = {
    {"AC", "Acre", 19, "2"},           {"AL", "Alagoas", 19, "2"},          {"AM", "Amazonas", 20, "2"},
    {"AP", "Amapá", 18, "2"},          {"BA", "Bahia", 20.5, "2"},          {"CE", "Ceará", 20, "2"},
    {"DF", "Distrito Federal", 20, "2"}, {"ES", "Espírito Santo", 17, "2"}, {"GO", "Goiás", 19, "2"},
    {"MA", "Maranhão", 22, "2"},       {"MG", "Minas Gerais", 18, "1"},     {"MS", "Mato Grosso do Sul", 17, "2"},
    {"MT", "Mato Grosso", 17, "2"},    {"PA", "Pará", 19, "2"},             {"PB", "Paraíba", 20, "2"},
    {"PE", "Pernambuco", 20.5, "2"},   {"PI", "Piauí", 21, "2"},            {"PR", "Paraná", 19.5, "1"},
    {"RJ", "Rio de Janeiro", 22, "1"}, {"RN", "Rio Grande do Norte", 18, "2"}, {"RO", "Rondônia", 19.5, "2"},
    {"RR", "Roraima", 20, "2"},        {"RS", "Rio Grande do Sul", 17, "1"}, {"SC", "Santa Catarina", 17, "1"},
    {"SE", "Sergipe", 19, "2"},        {"SP", "São Paulo", 18, "1"},        {"TO", "Tocantins", 20, "2"},
    {"EX", "Exterior", 0, "3"},
};

// Colour codes are the depot numbers of the balances; 1, the main depot, is the product without colour.
const char* const kCores[] = {"Única", "Preto", "Branco", "Prata", "Vermelho", "Azul", "Cinza"};

const char* const kConceitos[] = {"Ótimo", "Bom", "Regular", "Restrito", "Bloqueado"};

// The goods origins and the item types of the tax rules, which a product must name to be saved.
const std::pair<const char*, const char*> kOrigens[] = {
    {"0", "Nacional"},
    {"1", "Estrangeira - Importação direta"},
    {"2", "Estrangeira - Adquirida no mercado interno"},
    {"3", "Nacional com conteúdo de importação superior a 40%"},
    {"4", "Nacional produzida conforme processos produtivos básicos"},
    {"5", "Nacional com conteúdo de importação até 40%"},
    {"6", "Estrangeira - Importação direta, sem similar nacional"},
    {"7", "Estrangeira - Mercado interno, sem similar nacional"},
    {"8", "Nacional com conteúdo de importação superior a 70%"},
};
const std::pair<const char*, const char*> kTiposProduto[] = {
    {"00", "Mercadoria para Revenda"}, {"01", "Matéria-prima"},          {"02", "Embalagem"},
    {"03", "Produto em Processo"},     {"04", "Produto Acabado"},        {"05", "Subproduto"},
    {"06", "Produto Intermediário"},   {"07", "Material de Uso e Consumo"}, {"08", "Ativo Imobilizado"},
    {"09", "Serviços"},                {"10", "Outros insumos"},         {"99", "Outras"},
};

struct PontoAcesso {
    int codigo;
    const char* descricao;
    bool restrito;  // opened only by a supervisor's or an administrator's own password
};

const PontoAcesso kPontos[] = {
    {23, "Cadastro de produtos", false},
    {58, "Gravar produto e alterar seus dados protegidos", false},
    {128, "NCM do produto", false},
    {142, "Alterar produto", false},
    {153, "Excluir orçamento / ordem de serviço", true},
    {154, "Alterar orçamento / ordem de serviço", false},
    {165, "Região fiscal do produto", false},
    {166, "Orçamentos / O.S.", false},
    {171, "Filtrar a lista de produtos", false},
    {195, "Trocar vendedor, mecânico ou setor do item", false},
    {196, "Listas de preço do produto", false},
    {210, "Alterar preço de custo no orçamento", true},
};

void tiposMovimento(motor::Motor& motor, const std::string& pasta) {
    LinhasPadrao t(motor, pasta, "Histest.DB");
    for (const auto& tipo : tiposMovimentoPadrao())
        t.acrescenta({{"Est_Hist", tipo.estHist}, {"DESCR_HIST", tipo.descricao},
                      {"ATUCADPROD", tipo.paramHist == 1 ? "S" : "N"}, {"CONVERSAO", 1.0},
                      {"Param_Hist", tipo.paramHist}, {"Hist_Trans", 0}});
}

void cadastrosFixos(motor::Motor& motor, const std::string& pasta) {
    LinhasPadrao estados(motor, pasta, "ESTADO.DB"), cores(motor, pasta, "Cores.DB"),
        conceitos(motor, pasta, "Conceito.DB");
    for (const auto& e : kEstados)
        estados.acrescenta({{"ESTADO", e.sigla}, {"DESCRICAO", e.nome}, {"ICMS_SAI", e.icms}, {"REGIAOFISC", e.regiao}});
    for (size_t i = 0; i < std::size(kCores); ++i)
        cores.acrescenta({{"Codigo", static_cast<int>(i + 1)}, {"Descricao", kCores[i]}});
    for (size_t i = 0; i < std::size(kConceitos); ++i)
        conceitos.acrescenta({{"Cod_Conc", static_cast<int>(i + 1)}, {"DESC_CONC", kConceitos[i]}});
    LinhasPadrao origens(motor, pasta, "CST_Origem.DB"), tipos(motor, pasta, "EstProma_TipoProduto.DB");
    for (const auto& [codigo, descricao] : kOrigens) origens.acrescenta({{"Origem", codigo}, {"Descricao", descricao}});
    for (const auto& [codigo, descricao] : kTiposProduto)
        tipos.acrescenta({{"CodTipoProduto", codigo}, {"Descricao", descricao}});
}

// Passwords are kept in the clear, as the back-office system that shares these tables keeps and
// compares them.
void acessos(motor::Motor& motor, const std::string& pasta, const Empresa& empresa,
             const std::vector<Usuario>& usuarios) {
    LinhasPadrao tabelaUsuarios(motor, pasta, "Usuarios.db");
    for (const auto& u : usuarios)
        tabelaUsuarios.acrescenta({{"Codigo", u.codigo}, {"Nome", u.nome}, {"Senha", u.senha}, {"Nivel", u.nivel},
                                   {"Loja", empresa.loja}});

    // A restricted point asks for a password and accepts the own password of any supervisor or
    // administrator; its Conteudo only has to be filled for the point to ask at all.
    std::string liberam, senha;
    for (const auto& u : usuarios) {
        if (u.nivel != "SUP" && u.nivel != "ADM") continue;
        liberam += (liberam.empty() ? "" : ",") + u.codigo;
        if (senha.empty()) senha = u.senha;
    }
    LinhasPadrao pontos(motor, pasta, "Acesso.db");
    for (const auto& p : kPontos) {
        const bool restrito = p.restrito && !liberam.empty() && !senha.empty();
        pontos.acrescenta({{"Codigo", p.codigo}, {"Conteudo", restrito ? senha : ""}, {"Descricao", p.descricao},
                           {"Inf_Usuario", "N"}, {"LiberacaoEspecial", restrito},
                           {"UsuariosLiberacao", restrito ? liberam : ""}});
    }
}

}  // namespace

void preencheApoio(motor::Motor& motor, const std::string& pasta, const Empresa& empresa,
                   const std::vector<Usuario>& usuarios) {
    tiposMovimento(motor, pasta);
    cadastrosFixos(motor, pasta);
    preencheCatalogosFiscais(motor, pasta);
    acessos(motor, pasta, empresa, usuarios);

    LinhasPadrao auditoria(motor, pasta, "LogSys_Tipos.db");
    // The audit log's action descriptions, which it would otherwise add on first use.
    for (const auto& acao : kAcoesLogSistema) auditoria.acrescenta({{"Tipo", "A"}, {"Campo", acao.descricao}});

    // Every reader takes the first row, whatever its branch: one row for the whole company.
    LinhasPadrao configuracao(motor, pasta, "QuovantaCfg.db");
    if (configuracao.vazia())
        configuracao.acrescenta({{"Filial", empresa.filiais.empty() ? 1 : empresa.filiais.front().numero},
                                 {"NaoGeraMovEstoque", false}});
}

}  // namespace instalacao
