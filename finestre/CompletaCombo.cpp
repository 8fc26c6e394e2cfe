#include "finestre/CompletaCombo.h"

#include "finestre/Completamento.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace tempix {

CompletaCombo::CompletaCombo(QComboBox* casella) : QObject(casella), casella_(casella) {
    // Qt's own completer would keep the letter case the user typed; this one
    // shows the entry as it is stored, and selects the part it added.
    casella->setCompleter(nullptr);
    casella->installEventFilter(this);
    casella->lineEdit()->installEventFilter(this);
    connect(casella->lineEdit(), &QLineEdit::textEdited, this, &CompletaCombo::Completa);
}

bool CompletaCombo::eventFilter(QObject* oggetto, QEvent* evento) {
    // Keys reach the box's line either straight or through the box itself.
    if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::InputMethod) {
        // What the user had typed before this key: the text before the caret,
        // or before the completed part that the key replaces.
        const QLineEdit* riga = casella_->lineEdit();
        const int fine = riga->hasSelectedText() ? riga->selectionStart() : riga->cursorPosition();
        scrittoPrima_ = riga->text().left(fine);
    }
    return QObject::eventFilter(oggetto, evento);
}

void CompletaCombo::Completa(const QString& testo) {
    QStringList voci;
    for (int i = 0; i < casella_->count(); ++i)
        voci << casella_->itemText(i);
    // Without a key seen before the change (a paste from the menu), nothing is completed.
    const QString prima = scrittoPrima_.value_or(testo);
    scrittoPrima_.reset();
    const Completato c = tempix::Completa(testo, casella_->lineEdit()->cursorPosition(), voci, prima);
    if (c.indice < 0 && c.testo == testo)
        return;
    if (c.indice >= 0)
        casella_->setCurrentIndex(c.indice);
    if (casella_->currentText() != c.testo)
        casella_->setEditText(c.testo);
    // The completed part is selected: typing goes on over it, Delete takes it away.
    casella_->lineEdit()->setSelection(static_cast<int>(c.testo.size()), c.cursore - static_cast<int>(c.testo.size()));
    if (c.indice >= 0)
        emit completato(c.testo);
}

} // namespace tempix
