#pragma once
// The desktop look of the access-password form: the password, and the user panel when the
// access point asks for a user. Passwords are masked with "*". Enter in the password moves to
// the user code when the panel is shown and confirms otherwise; Enter in the user fields moves on.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QWidget;
class TFormSenha;
struct Sessao;

class TFormSenhaQt : public QDialog {
public:
    // Shows the form's caption, panel and texts; OK writes the texts typed back into the form.
    explicit TFormSenhaQt(TFormSenha& form, QWidget* pai = nullptr);

    void accept() override;

    QLineEdit* EdSenha;
    QWidget* Panel1;
    QLineEdit* edUsuario;
    QLineEdit* edSenhaUsu;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    TFormSenha& form_;
};

// Shows the form modally and returns its result code (TFormSenha::kResultadoOK or kResultadoCancelar).
int MostraFormSenhaQt(TFormSenha& form, QWidget* pai = nullptr);

// Makes the session show its password form with this look.
void UsaFormSenhaQt(Sessao& sessao);
