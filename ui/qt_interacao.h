#pragma once
// The interaction port on the desktop: real Qt dialogs with Portuguese buttons.

#include <QPointer>
#include <QString>
#include <string>

#include "ui/interacao.h"

class QWidget;

class InteracaoQt : public Interacao {
public:
    // pai: the window the dialogs are centred on and modal to; none means the active window.
    explicit InteracaoQt(QWidget* pai = nullptr);

    Resposta pergunta(const std::string& texto, TipoMensagem tipo, Botoes botoes,
                      const std::string& titulo = {}) override;
    std::optional<std::string> entrada(const std::string& titulo, const std::string& rotulo,
                                       const std::string& valorInicial = {}, bool senha = false) override;
    int executa(DialogoModal& dialogo) override;
    std::optional<std::string> entradaLimitada(const std::string& titulo, const std::string& rotulo,
                                               int tamanhoMaximo) override;

    // The program's texts end lines with "\r" or "\r\n"; the screen wants "\n".
    static QString textoNaTela(const std::string& texto);

private:
    QWidget* pai() const;
    // tamanhoMaximo 0: no limit.
    std::optional<std::string> caixaEntrada(const std::string& titulo, const std::string& rotulo,
                                            const std::string& valorInicial, bool senha, int tamanhoMaximo);

    QPointer<QWidget> pai_;
};
