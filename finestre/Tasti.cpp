/*
 * Gives a window the shortcuts all windows share. The constructor filters the window's events and
 * binds F1 to the help page. Scorciatoia adds window-wide shortcuts, either running an action or
 * clicking a button. ApriGuida warns when the page cannot be opened.
 */
#include "finestre/Tasti.h"

#include "finestre/FileTemporanei.h"
#include "finestre/Messaggi.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace tempix {

// As a child of the window, the object is destroyed with it.
TastiFinestra::TastiFinestra(QWidget* finestra) : QObject(finestra), finestra_(finestra) {
    finestra->installEventFilter(this);
    Scorciatoia(QKeySequence(Qt::Key_F1), [finestra] { ApriGuida(finestra); });
}

QShortcut* TastiFinestra::Scorciatoia(const QKeySequence& tasti, std::function<void()> azione) {
    auto* s = new QShortcut(tasti, finestra_);
    s->setContext(Qt::WindowShortcut);
    // The window is the connection's context, so the action is dropped when the window goes.
    connect(s, &QShortcut::activated, finestra_, std::move(azione));
    return s;
}

QShortcut* TastiFinestra::Scorciatoia(const QKeySequence& tasti, QAbstractButton* pulsante) {
    return Scorciatoia(tasti, [pulsante] {
        // Checked at each press, so a button disabled or hidden later is left alone.
        if (pulsante->isEnabled() && pulsante->isVisible())
            pulsante->click();
    });
}

bool TastiFinestra::eventFilter(QObject* oggetto, QEvent* evento) {
    // A key the focused control left alone comes up to its window: Enter on a
    // button presses it, as Space does.
    if (oggetto == finestra_ && evento->type() == QEvent::KeyPress) {
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        const bool invio = tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter;
        // The keypad modifier is masked out, so the numeric keypad's Enter counts too.
        if (invio && (tasto->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            auto* pulsante = qobject_cast<QAbstractButton*>(finestra_->focusWidget());
            if (pulsante && pulsante->isEnabled() && pulsante->window() == finestra_) {
                pulsante->click();
                // Consumed, so the key goes no further once the button is pressed.
                return true;
            }
        }
    }
    return QObject::eventFilter(oggetto, evento);
}

void ApriGuida(QWidget* genitore) {
    QString motivo;
    if (!ApriRisorsaHtml(QStringLiteral("tempix.htm"), &motivo))
        Messaggio(genitore, motivo, QStringLiteral("Tempix timbratura"), QMessageBox::Warning);
}

} // namespace tempix
