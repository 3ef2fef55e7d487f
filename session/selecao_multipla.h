#pragma once
// The shared search and multi-selection dialog without its widgets: the list query with the
// user's search, the picked rows and the text written back into the caller's edit box. The
// desktop look (qt_fo_selecao_multipla.h) shows this state and calls these steps.
//
// The caller's SELECT, WHERE and ORDER BY texts are program text; what the user types is
// always bound as a parameter, and a text search finds the typed characters literally.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/consulta.h"
#include "engine/tabela_memoria.h"
#include "engine/valor.h"
#include "session/sessao.h"

struct ColunaSelecao {
    std::string campo;  // column of the list query's result
    std::string titulo;
    int largura = 0;  // pixels
};

// What the dialog lists for a caller's SELECT: the query it runs instead (a richer one for some
// well-known tables), its columns, and the fields offered in "Pesquisar Em".
struct DesenhoSelecao {
    std::string sqlSel;
    std::vector<ColunaSelecao> colunas;
    std::vector<std::string> camposPesquisa;
};
DesenhoSelecao DesenhaSelecao(const std::string& sqlSel);

// The text for a LIKE pattern escaped by a backslash (ESCAPE) that finds it literally: its wildcards and the
// escape character itself are escaped.
std::string EscapaLike(const std::string& texto);

// The table named between the first pair of double quotes of the SELECT, without ".DB".
std::string TabelaDaSelecao(const std::string& sqlSel);

// A statement of the list with the search value it binds, if any.
struct ComandoPesquisa {
    static constexpr const char* kParametro = "ValorPesquisa";
    std::string sql;
    std::optional<motor::Valor> valor;
};

// The arguments of AbreSelecaoMultipla; the receiving edit is a plain text here.
struct ArgumentosSelecao {
    std::string nomeBanco = Sessao::kAlias;
    std::string sqlSel;
    std::string sqlWhere;
    int maximo = 1;
    std::string* editRecebe = nullptr;
    std::string separador;
    std::string nomeFieldChave = "Codigo";
    std::string nomeFieldDescricao;
    std::string nomeFieldCodigo;
    std::string sqlOrder;
};

class SelecaoMultipla {
public:
    static constexpr const char* kIniciando = "Iniciando";
    static constexpr const char* kContendo = "Contendo";
    static constexpr const char* kMensagemMaximo =
        "O numero máximo de registros possiveis de selecionar já foi ultrapassado!";
    static constexpr const char* kMensagemNadaParaInserir =
        "Selecione um ou mais registros, ou faça alguma pesquisa para selecionar os registros!";
    // A text field holds at most 255 characters, so a longer search text finds nothing; the
    // engine would refuse a pattern of some thousands with a message of its own.
    static constexpr int kTamanhoMaximoPesquisa = 255;
    static constexpr const char* kMensagemPesquisaLonga = "O texto da pesquisa pode ter no máximo 255 caracteres.";
    static constexpr const char* kTextoStatus =
        "Pressione F3 para fechar tela de seleção com o resultado atual ou ESC para sair sem alterar a seleção "
        "atual-reg ";

    // Chooses the query and columns for the SELECT and keeps the caller's arguments; nothing is
    // read yet.
    SelecaoMultipla(Sessao& sessao, const ArgumentosSelecao& argumentos);

    // Opens the list with a first search and picks the rows whose codes the receiving edit
    // already holds.
    void Abre();
    // What the dialog does as it appears: clears its flags and searches.
    void FormShow();

    // "  Localizar": runs the list again with the search of PesquisarEm, TextoValor and Logico.
    // A refused search is shown as an error and leaves the list as it was; false then.
    bool Localizar();
    // The statement Localizar runs; throws ErroBanco with the message for a search text that is too
    // long or a value that does not fit the search field.
    ComandoPesquisa MontaPesquisa() const;
    // A click on the title of a list column (an index into Colunas): order by it and search.
    void ClicaTitulo(int coluna);

    // "Adiciona Item P/ Filtro": picks the list's current row. False when refused at the maximum.
    bool AdicionaItem();
    // A double click on the list's current row; true when it also confirmed (single choice),
    // so the dialog closes.
    bool DuploCliqueLista();
    // "Inserir Todos os Itens do Filtro": the marked rows (bookmarks of QLista) or, with none
    // marked, every listed row.
    void InserirTodos(const std::vector<int64_t>& marcados);
    // "Remove Item do Filtro": the picked list's current row.
    void RemoveItem();
    // "Limpa Itens Selecionados".
    void LimpaItens();
    // "F3 - Confirma Seleção": the picked codes joined by ",", each wrapped in the separator,
    // also written into the receiving edit when there is one.
    std::string Confirma();

    // The picked rows in picking order: code and description.
    std::vector<std::pair<std::string, std::string>> Selecionados();
    bool JaSelecionado(const std::string& codigo);

    // Told after the list query ran again (or could not be opened), so a grid re-reads it.
    std::function<void()> aoReabrirLista;

    // The dialog's state.
    std::string AliasQLista;
    std::string SqlSel;
    std::string SqlWhere;
    std::string SqlOrder;
    std::string NomeField_CODIGO;
    std::string NomeField_DESCRICAO;
    std::string NomeFieldCHAVE;
    int NumMaxRegistrosPossiveis = 1;
    std::string* EditRecebe = nullptr;
    std::string Separador;
    int NumColunaSelecionada = -1;
    bool l_Limpar = false;
    bool l_Clicou = false;
    std::string sArqColunas;

    std::vector<ColunaSelecao> Colunas;        // of the list, in order
    std::vector<std::string> CamposPesquisa;   // the items of "Pesquisar Em"
    std::string PesquisarEm = "Descricao";
    std::string TextoValor;                    // "Valor", in upper case as typed
    std::string Logico = kContendo;
    std::string StatusBar;

    motor::Consulta QLista;
    motor::TabelaMemoria JSel;  // Codigo (text 20), Descricao (text 40), in picking order

private:
    // Runs the statement; on failure shows the error and puts the previous statement back.
    bool executa(const ComandoPesquisa& comando);
    void avisaLista();
    void preSeleciona(const std::string& texto);
    // Picks the current row unless already picked; false (with the message) at the maximum.
    bool pegaAtual();
    int64_t quantidadeSelecionada();

    Sessao& sessao_;
    std::optional<ComandoPesquisa> executado_;  // what QLista holds now
    std::optional<ComandoPesquisa> tentado_;    // the last statement tried
};
