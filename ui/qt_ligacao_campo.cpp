/*
 * Binds one widget to one field of a motor::ConjuntoDados. LigacaoCampo carries the shared flow:
 * the data set's observers call rolou, valoresMudaram and antesDeGravar, which redisplay the value
 * or write the one pending; the widget's own signal calls usuarioMudou, which starts edit mode
 * through comecaEdicao and marks the change pending; leaving the control and gravaPendente call
 * escreve. Each subclass supplies only exibe, valorDoWidget and, for check boxes and combos,
 * writing at once. The flags exibindo_, comecando_ and pendente_ keep display-made signals,
 * edit-start re-reads and redisplays from taking or wiping out what the user typed.
 */
#include "ui/qt_ligacao_campo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/conjunto_dados.h"
#include "engine/conversao_campo.h"
#include "engine/erro_banco.h"
#include "engine/texto.h"
#include "ui/interacao.h"

// ---------------- LigacaoCampo ----------------

LigacaoCampo::LigacaoCampo(QWidget& widget, const QMetaObject& tipo, motor::ConjuntoDados& conjunto, std::string campo,
                           Interacao& interacao, OpcoesLigacao opcoes)
    : QObject(&widget),
      widget_(&widget),
      tipo_(&tipo),
      conjunto_(&conjunto),
      vidaConjunto_(conjunto.vida()),
      campo_(std::move(campo)),
      interacao_(interacao),
      opcoes_(std::move(opcoes)) {
    if (conjunto.ativo()) conjunto.campo(campo_);  // a misspelt field fails here, not in silence later
    // The returned ids are kept so the destructor can unsubscribe exactly these observers.
    observador_ = conjunto.observa([this] { rolou(); });
    observadorCampos_ = conjunto.observaCampos({[this] { antesDeGravar(); }, [this] { valoresMudaram(); }});
    ativo_ = conjunto.ativo();
    // A binding made over a closed data set starts disabled; rolou enables it when the data set
    // opens.
    widget.setEnabled(ativo_);
    widget.installEventFilter(this);
}

LigacaoCampo::~LigacaoCampo() {
    // The widget may be half destroyed by now (this binding is its child): it is not touched.
    if (!conjuntoVivo()) return;
    conjunto_->deixaDeObservar(observador_);
    conjunto_->deixaDeObservarCampos(observadorCampos_);
}

bool LigacaoCampo::widgetVivo() const { return widget_ && widget_->metaObject()->inherits(tipo_); }
// vidaConjunto_ expires when the data set dies; the methods here check it before they touch
// conjunto_, which would then be dangling.
bool LigacaoCampo::conjuntoVivo() const { return !vidaConjunto_.expired(); }

bool LigacaoCampo::emEdicao() const {
    if (!conjuntoVivo()) return false;
    const auto e = conjunto_->estado();
    return e == motor::EstadoConjunto::Edicao || e == motor::EstadoConjunto::Insercao;
}

int LigacaoCampo::indiceCampo() const {
    // -1 covers a data set that is gone or closed; a field the data set lacks gives whatever
    // negative index indiceCampo returns, and valorAtual and definicao turn any negative index
    // into null.
    if (!conjuntoVivo() || !conjunto_->ativo()) return -1;
    return conjunto_->indiceCampo(campo_);
}

const motor::Valor* LigacaoCampo::valorAtual() const {
    const int i = indiceCampo();
    return i < 0 ? nullptr : &conjunto_->valor(i);
}

const motor::DefinicaoCampo* LigacaoCampo::definicao() const {
    const int i = indiceCampo();
    return i < 0 ? nullptr : &conjunto_->definicaoCampo(i);
}

// A value normalizaValor rejects with ErroBanco becomes nullopt, so in comparisons it matches no
// stored value.
std::optional<motor::Valor> LigacaoCampo::comoNoCampo(const motor::Valor& v) const {
    const auto* def = definicao();
    if (!def) return std::nullopt;
    try {
        return motor::normalizaValor(*def, v);
    } catch (const motor::ErroBanco&) {
        return std::nullopt;
    }
}

void LigacaoCampo::mostra() {
    // Clearing pendente_ first is what makes showing drop an unwritten change.
    pendente_ = false;
    if (!widgetVivo()) return;
    // exibindo_ marks the change as made by the binding: QPlainTextEdit::textChanged fires on
    // setPlainText too, and usuarioMudou ignores it while this is set.
    exibindo_ = true;
    exibe(valorAtual());
    exibindo_ = false;
}

bool LigacaoCampo::gravaPendente() { return escreve(true); }

void LigacaoCampo::usuarioMudou() {
    if (exibindo_ || comecando_ || !widgetVivo()) return;
    // With nowhere to write, the stored value is shown again, undoing what the user did in the
    // widget.
    if (!conjuntoVivo() || !conjunto_->ativo() || opcoes_.somenteLeitura || indiceCampo() < 0) return mostra();
    // For a write-at-once widget, picking the value the field already holds (as normalized) starts
    // no edit; a value that does not fit gives nullopt, which never equals it, and goes on.
    if (gravaAoMudar() && comoNoCampo(valorDoWidget()) == *valorAtual()) return;  // the same item picked again
    QPointer<LigacaoCampo> eu(this);  // the form's routine may show a dialog, during which anything can close
    // Edit mode is started only for the first change; later keystrokes of the same edit skip
    // straight to pendente_.
    if (!pendente_ && !emEdicao()) {
        // Starting to edit may re-read the row, or insert one into an empty table: neither may
        // wipe out what was just typed.
        comecando_ = true;
        const bool aceito = comecaEdicao();
        // The binding was deleted while the routine ran: no member may be touched.
        if (!eu) return;
        comecando_ = false;
        // If the routine refused, or returned true without putting the data set in edit, the
        // user's change is undone on screen.
        if (!aceito || !emEdicao()) return mostra();
    }
    pendente_ = true;
    // When the write is refused the widget goes back to the stored value, since a check box or
    // combo has nothing to mend; `eu` is checked again because the error dialog may have closed
    // the form.
    if (gravaAoMudar() && !escreve(true) && eu) mostra();
}

// Any std::exception from the form's routine or from edita() is shown to the user and counts as a
// refusal.
bool LigacaoCampo::comecaEdicao() {
    try {
        if (opcoes_.aoComecarEdicao) return opcoes_.aoComecarEdicao();
        conjunto_->edita();
        return true;
    } catch (const std::exception& e) {
        interacao_.erro(e.what());
        return false;
    }
}

bool LigacaoCampo::escreve(bool avisando) {
    // Nothing pending, or a widget that is gone, counts as success.
    if (!pendente_ || !widgetVivo()) return true;
    // The data set left edit mode or lost the field: the typed value cannot be written and is
    // dropped by redisplaying.
    if (!emEdicao() || indiceCampo() < 0) {
        mostra();
        return true;
    }
    try {
        conjunto_->defineValor(indiceCampo(), valorDoWidget());
    } catch (const motor::ErroBanco& e) {
        // Called from antesDeGravar: the error goes out through the data set's own call, not to
        // the user here.
        if (!avisando) throw;
        QPointer<QWidget> widget = widget_;
        interacao_.erro(e.what());
        // The user stays on the control to mend the value.
        if (widget) QTimer::singleShot(0, widget, [widget] { widget->setFocus(Qt::OtherFocusReason); });
        return false;
    }
    // mostra also clears pendente_, ending the edit of this control.
    mostra();  // as stored: cut to size, a date completed
    return true;
}

// While edit mode is starting, a re-read or an inserted row must not redisplay and lose the user's
// keystroke.
void LigacaoCampo::rolou() {
    if (comecando_) return;
    const bool ativo = conjuntoVivo() && conjunto_->ativo();
    // ativo_ caches the last state so setEnabled runs only on an actual open or close.
    if (ativo != ativo_ && widgetVivo()) {
        ativo_ = ativo;
        widget_->setEnabled(ativo);
    }
    // Moving to another row drops any change still pending in the widget.
    mostra();
}

void LigacaoCampo::valoresMudaram() {
    // A pending change is kept when other fields' values change, so the user's text is not
    // overwritten.
    if (comecando_ || pendente_) return;
    mostra();
}

void LigacaoCampo::antesDeGravar() {
    // Writes without the dialog: a refused value raises, so the post sees the error.
    if (!comecando_) escreve(false);
}

bool LigacaoCampo::eventFilter(QObject* alvo, QEvent* evento) {
    // Only the bound widget's own focus loss writes, and not while edit mode is being started.
    if (evento->type() == QEvent::FocusOut && alvo == widget_ && widgetVivo() && !comecando_) {
        // Switching windows or opening a menu is not leaving the control.
        const auto razao = static_cast<QFocusEvent*>(evento)->reason();
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) escreve(true);
    }
    // The event is never consumed; the widget still handles it.
    return QObject::eventFilter(alvo, evento);
}

// ---------------- LigacaoEdit ----------------

LigacaoEdit::LigacaoEdit(QLineEdit& edit, motor::ConjuntoDados& conjunto, std::string campo, Interacao& interacao,
                         OpcoesLigacao opcoes)
    : LigacaoCampo(edit, QLineEdit::staticMetaObject, conjunto, std::move(campo), interacao, std::move(opcoes)),
      edit_(&edit) {
    edit.setReadOnly(somenteLeitura());
    connect(&edit, &QLineEdit::textEdited, this, [this] { usuarioMudou(); });
    mostra();
}

void LigacaoEdit::exibe(const motor::Valor* valor) {
    const auto* def = definicao();
    // Only a sized text field limits the length; 32767 is QLineEdit's own default maximum, so
    // other fields are unrestricted.
    edit_->setMaxLength(def && def->tipo == motor::TipoCampo::Texto && def->tamanho > 0 ? def->tamanho : 32767);
    edit_->setText(valor && def ? QString::fromStdString(motor::textoExibido(*def, *valor)) : QString());
}

motor::Valor LigacaoEdit::valorDoWidget() const { return motor::Valor(edit_->text().toStdString()); }

// ---------------- LigacaoCheck ----------------

LigacaoCheck::LigacaoCheck(QCheckBox& check, motor::ConjuntoDados& conjunto, std::string campo, Interacao& interacao,
                           OpcoesLigacao opcoes, motor::Valor valorMarcado, motor::Valor valorDesmarcado)
    : LigacaoCampo(check, QCheckBox::staticMetaObject, conjunto, std::move(campo), interacao, std::move(opcoes)),
      check_(&check),
      marcado_(std::move(valorMarcado)),
      desmarcado_(std::move(valorDesmarcado)) {
    // Two states only, mapping to marcado_ and desmarcado_.
    check.setTristate(false);
    // clicked fires on the user's click, not on setChecked from exibe.
    connect(&check, &QCheckBox::clicked, this, [this] { usuarioMudou(); });
    mostra();
}

void LigacaoCheck::exibe(const motor::Valor* valor) {
    bool marcado = false;
    if (valor && !valor->ehNulo())
        if (auto m = comoNoCampo(marcado_)) marcado = *m == *valor;
    check_->setChecked(marcado);
}

motor::Valor LigacaoCheck::valorDoWidget() const { return check_->isChecked() ? marcado_ : desmarcado_; }

// ---------------- LigacaoCombo ----------------

LigacaoCombo::LigacaoCombo(QComboBox& combo, motor::ConjuntoDados& conjunto, std::string campo, Interacao& interacao,
                           const std::vector<std::string>& itens, std::vector<std::string> valores,
                           OpcoesLigacao opcoes)
    : LigacaoCampo(combo, QComboBox::staticMetaObject, conjunto, std::move(campo), interacao, std::move(opcoes)),
      combo_(&combo),
      valores_(std::move(valores)) {
    // valores must be empty or match itens one to one, else valores_[i] would go out of range.
    if (!valores_.empty() && valores_.size() != itens.size())
        throw std::invalid_argument("Lista de valores e de itens de tamanhos diferentes: " + nomeCampo());
    combo.setEditable(false);
    // Items already in the combo are replaced by itens.
    combo.clear();
    for (const auto& item : itens) combo.addItem(QString::fromStdString(item));
    // activated fires only for the user's choice, not for setCurrentIndex in exibe.
    connect(&combo, &QComboBox::activated, this, [this] { usuarioMudou(); });
    mostra();
}

void LigacaoCombo::exibe(const motor::Valor* valor) {
    int escolhido = -1;
    if (valor && !valor->ehNulo()) {
        // Each candidate is normalized for the field before comparing; the first match wins.
        // Example: itens {"Sim","Não"} with valores {"S","N"}: a field holding "N" selects index
        // 1, and a value in neither leaves -1, no item.
        for (int i = 0; i < combo_->count() && escolhido < 0; ++i) {
            const std::string v = valores_.empty() ? combo_->itemText(i).toStdString() : valores_[static_cast<size_t>(i)];
            if (auto n = comoNoCampo(motor::Valor(v)); n && *n == *valor) escolhido = i;
        }
    }
    combo_->setCurrentIndex(escolhido);
}

motor::Valor LigacaoCombo::valorDoWidget() const {
    const int i = combo_->currentIndex();
    // No item selected writes a default-constructed Valor.
    if (i < 0) return {};
    return motor::Valor(valores_.empty() ? combo_->itemText(i).toStdString() : valores_[static_cast<size_t>(i)]);
}

// ---------------- LigacaoData ----------------

LigacaoData::LigacaoData(QLineEdit& edit, motor::ConjuntoDados& conjunto, std::string campo, Interacao& interacao,
                         OpcoesLigacao opcoes)
    : LigacaoCampo(edit, QLineEdit::staticMetaObject, conjunto, std::move(campo), interacao, std::move(opcoes)),
      edit_(&edit) {
    // The mask takes digits only, in the dd/mm/yyyy shape that exibe's ten characters fill.
    edit.setInputMask(QStringLiteral("99/99/9999"));
    edit.setReadOnly(somenteLeitura());
    connect(&edit, &QLineEdit::textEdited, this, [this] { usuarioMudou(); });
    mostra();
}

void LigacaoData::exibe(const motor::Valor* valor) {
    const auto* def = definicao();
    std::string texto = valor && def ? motor::textoExibido(*def, *valor) : std::string();
    // Ten characters are the dd/mm/yyyy part; a text such as "dd/mm/yyyy hh:mm" loses its time.
    edit_->setText(QString::fromStdString(texto.substr(0, 10)));  // a date-time shows its date
}

motor::Valor LigacaoData::valorDoWidget() const {
    const std::string texto = edit_->text().toStdString();  // the mask's blanks left out
    // A mask with no digits typed means a blank field; any digit makes the whole text go through
    // date parsing.
    if (std::none_of(texto.begin(), texto.end(), [](unsigned char c) { return std::isdigit(c); })) return {};
    const auto iso = motor::dataParaIso(texto);
    if (!iso) throw motor::ErroBanco("'" + texto + "' não é uma data válida");
    // Parsing to ISO and back gives the stored text one normalized dd/mm/yyyy form.
    return motor::Valor(motor::isoParaTextoBr(*iso));
}

// ---------------- LigacaoMemo ----------------

LigacaoMemo::LigacaoMemo(QPlainTextEdit& memo, motor::ConjuntoDados& conjunto, std::string campo, Interacao& interacao,
                         OpcoesLigacao opcoes)
    : LigacaoCampo(memo, QPlainTextEdit::staticMetaObject, conjunto, std::move(campo), interacao, std::move(opcoes)),
      memo_(&memo) {
    memo.setReadOnly(somenteLeitura());
    // textChanged also fires on setPlainText from exibe; exibindo_ in usuarioMudou keeps that from
    // counting as a user change.
    connect(&memo, &QPlainTextEdit::textChanged, this, [this] { usuarioMudou(); });
    mostra();
}

void LigacaoMemo::exibe(const motor::Valor* valor) {
    // The memo shows the raw text of the value, without the field's display formatting.
    memo_->setPlainText(valor ? QString::fromStdString(valor->comoTexto()) : QString());
}

motor::Valor LigacaoMemo::valorDoWidget() const { return motor::Valor(memo_->toPlainText().toStdString()); }
