#pragma once
// Widgets bound to a field of a data set: they show the current row's value and follow the row
// as it moves, posts, cancels or is read again, and are disabled while the data set is closed.
// The first change the user makes puts the data set in edit mode through the form's own
// routine (which may refuse); what was typed is written into the field when the user leaves
// the control, or at the latest before the data set posts.
//
// A binding is made with new and belongs to its widget, dying with it; it may also be deleted
// earlier. When the data set dies first the binding goes quiet.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/definicao_tabela.h"
#include "engine/valor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class Interacao;

namespace motor {
class ConjuntoDados;
}

struct OpcoesLigacao {
    // Puts the data set in edit mode (forms pass their EditaRegistro); false refuses the change.
    // Empty calls edita() and shows its error, if any.
    std::function<bool()> aoComecarEdicao = {};
    bool somenteLeitura = false;
};

class LigacaoCampo : public QObject {
public:
    ~LigacaoCampo() override;

    // Shows the field's value again, dropping a change not yet written.
    void mostra();
    // Writes the pending change into the field. A value the field refuses is shown through the
    // port and nothing is written: false, and the change stays pending.
    bool gravaPendente();
    bool pendente() const { return pendente_; }
    const std::string& nomeCampo() const { return campo_; }

protected:
    // `tipo` is the widget's class: while a widget is being destroyed it is no longer one, and
    // the events it still sends are ignored.
    LigacaoCampo(QWidget& widget, const QMetaObject& tipo, motor::ConjuntoDados& conjunto, std::string campo,
                 Interacao& interacao, OpcoesLigacao opcoes);

    // Called by the subclass from the widget's signal for a change made by the user.
    void usuarioMudou();
    // Check boxes and combos write each choice at once; texts wait for the user to leave.
    virtual bool gravaAoMudar() const { return false; }

    // Null when the data set is closed, gone, or lacks the field.
    const motor::Valor* valorAtual() const;
    const motor::DefinicaoCampo* definicao() const;
    // The value as the field would store it; nullopt when it does not fit the field.
    std::optional<motor::Valor> comoNoCampo(const motor::Valor& v) const;
    bool somenteLeitura() const { return opcoes_.somenteLeitura; }

    // Subclasses call mostra() once their widget is set up.
    virtual void exibe(const motor::Valor* valor) = 0;  // null: closed data set or missing field
    // What the widget holds, for the field; raises motor::ErroBanco with the message for the user
    // when the text is not acceptable.
    virtual motor::Valor valorDoWidget() const = 0;

    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    bool widgetVivo() const;
    bool conjuntoVivo() const;
    bool emEdicao() const;
    int indiceCampo() const;
    bool comecaEdicao();
    bool escreve(bool avisando);
    void rolou();
    void valoresMudaram();
    void antesDeGravar();

    QPointer<QWidget> widget_;
    const QMetaObject* tipo_;
    motor::ConjuntoDados* conjunto_;
    std::weak_ptr<const int> vidaConjunto_;
    std::string campo_;
    Interacao& interacao_;
    OpcoesLigacao opcoes_;
    int observador_ = 0, observadorCampos_ = 0;
    bool ativo_ = false;
    bool pendente_ = false;
    bool comecando_ = false;
    bool exibindo_ = false;
};

// A text, number or time in a line edit; the length is limited to the size of a text field.
class LigacaoEdit : public LigacaoCampo {
public:
    LigacaoEdit(QLineEdit& edit, motor::ConjuntoDados& conjunto, std::string campo, Interacao& interacao,
                OpcoesLigacao opcoes = {});

protected:
    void exibe(const motor::Valor* valor) override;
    motor::Valor valorDoWidget() const override;

private:
    QLineEdit* edit_;
};

// Checked when the field holds valorMarcado; a blank field shows unchecked.
class LigacaoCheck : public LigacaoCampo {
public:
    LigacaoCheck(QCheckBox& check, motor::ConjuntoDados& conjunto, std::string campo, Interacao& interacao,
                 OpcoesLigacao opcoes = {}, motor::Valor valorMarcado = true, motor::Valor valorDesmarcado = false);

protected:
    bool gravaAoMudar() const override { return true; }
    void exibe(const motor::Valor* valor) override;
    motor::Valor valorDoWidget() const override;

private:
    QCheckBox* check_;
    motor::Valor marcado_, desmarcado_;
};

// A choice among fixed items. With `valores` (one per item) the field stores the value and the
// combo shows the item; without, it stores the item's text. A value outside the list shows no item.
class LigacaoCombo : public LigacaoCampo {
public:
    LigacaoCombo(QComboBox& combo, motor::ConjuntoDados& conjunto, std::string campo, Interacao& interacao,
                 const std::vector<std::string>& itens, std::vector<std::string> valores = {},
                 OpcoesLigacao opcoes = {});

protected:
    bool gravaAoMudar() const override { return true; }
    void exibe(const motor::Valor* valor) override;
    motor::Valor valorDoWidget() const override;

private:
    QComboBox* combo_;
    std::vector<std::string> valores_;
};

// A date typed as dd/mm/yyyy into a masked line edit; blank is a blank field.
class LigacaoData : public LigacaoCampo {
public:
    LigacaoData(QLineEdit& edit, motor::ConjuntoDados& conjunto, std::string campo, Interacao& interacao,
                OpcoesLigacao opcoes = {});

protected:
    void exibe(const motor::Valor* valor) override;
    motor::Valor valorDoWidget() const override;

private:
    QLineEdit* edit_;
};

// A memo: Enter makes a new line.
class LigacaoMemo : public LigacaoCampo {
public:
    LigacaoMemo(QPlainTextEdit& memo, motor::ConjuntoDados& conjunto, std::string campo, Interacao& interacao,
                OpcoesLigacao opcoes = {});

protected:
    void exibe(const motor::Valor* valor) override;
    motor::Valor valorDoWidget() const override;

private:
    QPlainTextEdit* memo_;
};
