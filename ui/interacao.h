#pragma once
// The one door through which the program talks to the user: message boxes, questions, input
// boxes and custom modal dialogs. The desktop shows real dialogs; tests answer from a script.

#include <optional>
#include <string>

enum class TipoMensagem { Informacao, Aviso, Erro, Confirmacao };
enum class Botoes { OK, SimNao, OKCancelar, SimNaoCancelar };
enum class Resposta { OK, Cancelar, Sim, Nao };

// A form shown modally. The desktop port runs it; a test script fills it in instead.
class DialogoModal {
public:
    virtual ~DialogoModal() = default;
    virtual std::string nomeDialogo() const = 0;  // the form's class name, e.g. "TFormSenha"
    virtual int executaModal() = 0;               // shows it for real and returns its result code
};

class Interacao {
public:
    virtual ~Interacao() = default;

    // A call with only an OK button is a plain message; any other set of buttons is a question.
    virtual Resposta pergunta(const std::string& texto, TipoMensagem tipo, Botoes botoes,
                              const std::string& titulo = {}) = 0;
    // nullopt when the user cancels.
    virtual std::optional<std::string> entrada(const std::string& titulo, const std::string& rotulo,
                                               const std::string& valorInicial = {}, bool senha = false) = 0;
    virtual int executa(DialogoModal& dialogo) = 0;
    // An input box that takes at most `tamanhoMaximo` characters, as the edit of a text field of
    // that size does, so that what the user typed is never cut afterwards. Ports that draw no box
    // of their own ask through entrada().
    virtual std::optional<std::string> entradaLimitada(const std::string& titulo, const std::string& rotulo,
                                                       int tamanhoMaximo) {
        static_cast<void>(tamanhoMaximo);
        return entrada(titulo, rotulo);
    }

    void informa(const std::string& texto, const std::string& titulo = {}) {
        pergunta(texto, TipoMensagem::Informacao, Botoes::OK, titulo);
    }
    void avisa(const std::string& texto, const std::string& titulo = {}) {
        pergunta(texto, TipoMensagem::Aviso, Botoes::OK, titulo);
    }
    void erro(const std::string& texto, const std::string& titulo = {}) {
        pergunta(texto, TipoMensagem::Erro, Botoes::OK, titulo);
    }
    bool confirma(const std::string& texto, const std::string& titulo = {}) {
        return pergunta(texto, TipoMensagem::Confirmacao, Botoes::SimNao, titulo) == Resposta::Sim;
    }
};
