/*
 * Implements the interaction port with Qt dialogs. pergunta builds a QMessageBox with one
 * Portuguese button per possible Resposta and maps the clicked button back to its answer. entrada
 * and entradaLimitada share caixaEntrada, a QInputDialog with an optional password echo and length
 * limit, and executa hands custom dialogs to their own executaModal. Every box is parented to
 * pai(), and every shown text passes through textoNaTela.
 */
#include "ui/qt_interacao.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

namespace {

QMessageBox::Icon icone(TipoMensagem tipo) {
    switch (tipo) {
    case TipoMensagem::Informacao: return QMessageBox::Information;
    case TipoMensagem::Aviso: return QMessageBox::Warning;
    case TipoMensagem::Erro: return QMessageBox::Critical;
    case TipoMensagem::Confirmacao: return QMessageBox::Question;
    }
    // Reached only for a value outside the enum.
    return QMessageBox::NoIcon;
}

QString tituloPadrao(TipoMensagem tipo) {
    switch (tipo) {
    case TipoMensagem::Informacao: return QStringLiteral("Informação");
    case TipoMensagem::Aviso: return QStringLiteral("Aviso");
    case TipoMensagem::Erro: return QStringLiteral("Erro");
    case TipoMensagem::Confirmacao: return QStringLiteral("Confirmação");
    }
    return {};
}

struct Botao {
    Resposta resposta;
    QString texto;
    QMessageBox::ButtonRole papel;
};

// Buttons are listed from the default one to the most cautious one. pergunta relies on this order:
// the front button is the default and the back button is the Escape answer.
std::vector<Botao> botoesDe(Botoes botoes) {
    const Botao ok{Resposta::OK, QStringLiteral("OK"), QMessageBox::AcceptRole};
    const Botao sim{Resposta::Sim, QStringLiteral("Sim"), QMessageBox::YesRole};
    const Botao nao{Resposta::Nao, QStringLiteral("Não"), QMessageBox::NoRole};
    const Botao cancelar{Resposta::Cancelar, QStringLiteral("Cancelar"), QMessageBox::RejectRole};
    switch (botoes) {
    case Botoes::OK: return {ok};
    case Botoes::SimNao: return {sim, nao};
    case Botoes::OKCancelar: return {ok, cancelar};
    case Botoes::SimNaoCancelar: return {sim, nao, cancelar};
    }
    // Reached only for a value outside the enum.
    return {ok};
}

}  // namespace

InteracaoQt::InteracaoQt(QWidget* pai) : pai_(pai) {}

QWidget* InteracaoQt::pai() const {
    // QPointer becomes null when the given window is destroyed, so a deleted parent falls back to
    // the active window, which may itself be null.
    return pai_ ? pai_.data() : QApplication::activeWindow();
}

QString InteracaoQt::textoNaTela(const std::string& texto) {
    QString s = QString::fromStdString(texto);
    // "\r\n" is replaced first so it becomes one line break, not two: "a\r\nb" gives "a\nb", not
    // "a\n\nb".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

Resposta InteracaoQt::pergunta(const std::string& texto, TipoMensagem tipo, Botoes botoes,
                               const std::string& titulo) {
    QMessageBox caixa(pai());
    caixa.setIcon(icone(tipo));
    caixa.setWindowTitle(titulo.empty() ? tituloPadrao(tipo) : QString::fromStdString(titulo));
    // Texts come from tables and users; a "<" must never turn the message into markup.
    caixa.setTextFormat(Qt::PlainText);
    caixa.setText(textoNaTela(texto));

    const std::vector<Botao> lista = botoesDe(botoes);
    std::vector<std::pair<QAbstractButton*, Resposta>> criados;
    // Each button is added with its own text and role, and paired with the Resposta it stands for.
    for (const Botao& b : lista) criados.emplace_back(caixa.addButton(b.texto, b.papel), b.resposta);
    // The first button (OK or Sim) answers Enter. The cast relies on addButton with a text and a
    // role creating a QPushButton.
    caixa.setDefaultButton(static_cast<QPushButton*>(criados.front().first));
    // Escape (or closing the window) answers with the most cautious button.
    caixa.setEscapeButton(criados.back().first);

    caixa.exec();
    for (const auto& [botao, resposta] : criados)
        if (caixa.clickedButton() == botao) return resposta;
    // If the clicked button matches none of them, the answer falls back to the same cautious one
    // as Escape.
    return criados.back().second;
}

std::optional<std::string> InteracaoQt::entrada(const std::string& titulo, const std::string& rotulo,
                                                const std::string& valorInicial, bool senha) {
    return caixaEntrada(titulo, rotulo, valorInicial, senha, 0);
}

std::optional<std::string> InteracaoQt::entradaLimitada(const std::string& titulo, const std::string& rotulo,
                                                        int tamanhoMaximo) {
    return caixaEntrada(titulo, rotulo, {}, false, tamanhoMaximo);
}

std::optional<std::string> InteracaoQt::caixaEntrada(const std::string& titulo, const std::string& rotulo,
                                                     const std::string& valorInicial, bool senha, int tamanhoMaximo) {
    QInputDialog caixa(pai());
    caixa.setInputMode(QInputDialog::TextInput);
    caixa.setWindowTitle(QString::fromStdString(titulo));
    caixa.setLabelText(textoNaTela(rotulo));
    caixa.setTextValue(QString::fromStdString(valorInicial));
    caixa.setTextEchoMode(senha ? QLineEdit::Password : QLineEdit::Normal);
    caixa.setOkButtonText(QStringLiteral("OK"));
    caixa.setCancelButtonText(QStringLiteral("Cancelar"));
    // Zero or a negative value leaves the length unlimited.
    if (tamanhoMaximo > 0)
        if (auto* edit = caixa.findChild<QLineEdit*>()) edit->setMaxLength(tamanhoMaximo);
    // Cancel or closing the box gives nullopt, which is distinct from an empty text accepted with
    // OK.
    if (caixa.exec() != QDialog::Accepted) return std::nullopt;
    return caixa.textValue().toStdString();
}

int InteracaoQt::executa(DialogoModal& dialogo) {
    return dialogo.executaModal();
}
