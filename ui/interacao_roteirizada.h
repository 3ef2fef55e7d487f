#pragma once
// The interaction port for tests: the test lists, in order, every message, question, input box
// and dialog it expects, with the answer to give. Anything else fails loudly with ErroRoteiro.

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/interacao.h"

class ErroRoteiro : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// What a question must also match, beyond its text; an empty field is not checked.
struct ConferePergunta {
    std::optional<Botoes> botoes = std::nullopt;
    std::optional<std::string> titulo = std::nullopt;
    std::optional<TipoMensagem> tipo = std::nullopt;
};

class InteracaoRoteirizada : public Interacao {
public:
    InteracaoRoteirizada() = default;
    InteracaoRoteirizada(const InteracaoRoteirizada&) = delete;
    InteracaoRoteirizada& operator=(const InteracaoRoteirizada&) = delete;
    // Reports unmet expectations and failures on stderr; never throws.
    ~InteracaoRoteirizada() override;

    // A message (OK button only) of the given kind; answered with OK.
    InteracaoRoteirizada& esperaMensagem(const std::string& texto, TipoMensagem tipo,
                                         std::optional<std::string> titulo = {});
    // A question with more than an OK button; the answer must be one of the buttons shown.
    InteracaoRoteirizada& esperaPergunta(const std::string& texto, Resposta resposta, ConferePergunta confere = {});
    // An input box; nullopt answers as if the user cancelled. With tamanhoMaximo, the box must
    // take at most that many characters (entradaLimitada), and the answer must fit in it.
    InteracaoRoteirizada& esperaEntrada(const std::string& rotulo, std::optional<std::string> resposta,
                                        std::optional<std::string> titulo = {},
                                        std::optional<int> tamanhoMaximo = {});
    // The same, for a box that must open showing valorInicial (a proposal the user may change).
    InteracaoRoteirizada& esperaEntradaComValor(const std::string& rotulo, const std::string& valorInicial,
                                                std::optional<std::string> resposta,
                                                std::optional<std::string> titulo = {});
    // A custom modal dialog; preenche fills it in place of the user and returns its result code.
    InteracaoRoteirizada& esperaDialogo(const std::string& nomeDialogo, std::function<int(DialogoModal&)> preenche);

    Resposta pergunta(const std::string& texto, TipoMensagem tipo, Botoes botoes,
                      const std::string& titulo = {}) override;
    std::optional<std::string> entrada(const std::string& titulo, const std::string& rotulo,
                                       const std::string& valorInicial = {}, bool senha = false) override;
    int executa(DialogoModal& dialogo) override;
    std::optional<std::string> entradaLimitada(const std::string& titulo, const std::string& rotulo,
                                               int tamanhoMaximo) override;

    // True when every expectation was consumed and no call ever failed (a failure that the code
    // under test caught and swallowed still counts).
    bool concluido() const;
    std::vector<std::string> pendentes() const;   // descriptions of the expectations not yet met
    const std::vector<std::string>& vistos() const { return vistos_; }  // every text shown, in order
    const std::vector<std::string>& falhas() const { return falhas_; }  // the messages of every ErroRoteiro thrown
    std::string resumo() const;  // pending expectations and failures, for a test's failure message

private:
    enum class Tipo { Mensagem, Pergunta, Entrada, Dialogo };
    struct Expectativa {
        Tipo tipo = Tipo::Mensagem;
        std::string texto = {};  // message or question text, input label or dialog name
        TipoMensagem tipoMensagem = TipoMensagem::Informacao;
        Resposta resposta = Resposta::OK;
        ConferePergunta confere = {};
        std::optional<std::string> respostaEntrada = std::nullopt;
        std::optional<int> tamanhoMaximo = std::nullopt;
        std::optional<std::string> valorInicial = std::nullopt;
        std::function<int(DialogoModal&)> preenche = {};
    };

    static std::string descreve(const Expectativa& e);
    // The next expectation, which must be of the given kind and text; throws otherwise. It is
    // removed only by tira(), once every other check has passed.
    const Expectativa& proxima(Tipo tipo, const std::string& texto, const std::string& recebido);
    Expectativa tira();
    [[noreturn]] void falha(const std::string& recebido, const std::string& motivo);
    // tamanhoMaximo 0: a box without a limit.
    std::optional<std::string> responde(const std::string& titulo, const std::string& rotulo,
                                        const std::string& valorInicial, bool senha, int tamanhoMaximo);

    std::deque<Expectativa> roteiro_;
    std::vector<std::string> vistos_;
    std::vector<std::string> falhas_;
};
