#include "entry/CasellaMaschera.h"

#include "entry/Maschera.h"
#include "finestre/Messaggi.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tempix {
namespace {

// Keys that only move the caret and that the box leaves to the line edit.
bool SoloMovimento(int tasto) {
    return tasto == Qt::Key_Home || tasto == Qt::Key_End;
}

bool SoloModificatore(int tasto) {
    switch (tasto) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Insert:
        return true;
    default:
        return false;
    }
}

} // namespace

bool SpostaFuocoConInvio(QWidget* campo, QKeyEvent* evento) {
    const int k = evento->key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter)
        return false;
    // A Tab sent to the field, so the window's own tab order decides.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(campo, &tab);
    evento->accept();
    return true;
}

CasellaMaschera::CasellaMaschera(std::string maschera, QWidget* parent)
    : QLineEdit(parent), maschera_(std::move(maschera)) {
    setMaxLength(10);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setDragEnabled(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    Svuota();
}

void CasellaMaschera::Svuota() {
    setText(QString::fromStdString(maschera_));
}

Casella CasellaMaschera::Attuale() const {
    Casella c;
    c.testo = text().toStdString();
    c.cursore = hasSelectedText() ? selectionStart() : cursorPosition();
    c.selezione = hasSelectedText() ? selectionLength() : 0;
    // Digits typed earlier count only while nothing else (a click, a text set
    // by the form) has moved the caret or changed the text since.
    const bool invariato = text() == lasciato_ && cursorPosition() == cursoreLasciato_ && !hasSelectedText();
    c.scritte = invariato ? scritte_ : 0;
    c.confine = invariato ? confine_ : -1;
    c.parte = hasSelectedText() && selectionStart() == parteInizio_ && selectionLength() == parteLunghezza_;
    return c;
}

void CasellaMaschera::SegnaParte(int inizio, int lunghezza) {
    setSelection(inizio, lunghezza);
    parteInizio_ = inizio;
    parteLunghezza_ = lunghezza;
}

void CasellaMaschera::ChiudiParte() {
    const Casella c = CompletaParte(Attuale(), maschera_);
    scritte_ = 0;
    confine_ = -1;
    const QString nuovo = QString::fromStdString(c.testo);
    if (nuovo != text())
        setText(nuovo);
}

bool CasellaMaschera::Applica(int tasto, char cifra) {
    const Casella c = Attuale();
    Tasto t = Tasto::Altro;
    switch (tasto) {
    case Qt::Key_Left:
        t = Tasto::Sinistra;
        break;
    case Qt::Key_Right:
        t = Tasto::Destra;
        break;
    case Qt::Key_Up:
        t = Tasto::Su;
        break;
    case Qt::Key_Down:
        t = Tasto::Giu;
        break;
    case Qt::Key_Delete:
        t = Tasto::Canc;
        break;
    case Qt::Key_Backspace:
        t = Tasto::Backspace;
        break;
    case 0:
        t = SeparatoreDigitabile(cifra) ? Tasto::Separatore : Tasto::Cifra;
        break;
    default:
        break;
    }
    const EsitoTasto e = PremiTasto(c, t, maschera_, cifra);
    if (!e.consumato) {
        scritte_ = 0;
        confine_ = -1;
        return false;
    }
    if (e.beep)
        Beep();
    const QString nuovo = QString::fromStdString(e.casella.testo);
    if (nuovo != text())
        setText(nuovo);
    deselect();
    setCursorPosition(e.casella.cursore);
    scritte_ = e.casella.scritte;
    confine_ = e.casella.confine;
    parteInizio_ = -1;
    lasciato_ = text();
    cursoreLasciato_ = cursorPosition();
    return true;
}

void CasellaMaschera::keyPressEvent(QKeyEvent* evento) {
    GestisciTasto(evento);
    // Told once the key has done its work, so a listener sees the new text.
    emit tastoPremuto();
}

void CasellaMaschera::GestisciTasto(QKeyEvent* evento) {
    const int k = evento->key();
    // Arrows and Delete act on key-down; the others when a character is typed.
    if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Delete) {
        if (!Applica(k, 0))
            QLineEdit::keyPressEvent(evento);
        else
            evento->accept();
        return;
    }
    if (SoloMovimento(k)) {
        scritte_ = 0;
        confine_ = -1;
        QLineEdit::keyPressEvent(evento);
        return;
    }
    // Esc and the like belong to the window (Esc closes the form).
    if (SoloModificatore(k) || k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Escape) {
        evento->ignore();
        return;
    }
    if (SpostaFuocoConInvio(this, evento))
        return;
    if (k == Qt::Key_Backspace) {
        Applica(k, 0);
        evento->accept();
        return;
    }
    const QString testo = evento->text();
    // The keypad's digits and signs carry KeypadModifier and type as the main keys do.
    const bool comando = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!comando && testo.size() == 1 &&
        ((testo[0] >= QLatin1Char('0') && testo[0] <= QLatin1Char('9')) ||
         (testo[0].unicode() < 0x80 && SeparatoreDigitabile(static_cast<char>(testo[0].unicode()))))) {
        Applica(0, static_cast<char>(testo[0].unicode()));
        evento->accept();
        return;
    }
    if (testo.isEmpty() && !comando) {
        // Function keys and the like: nothing to type, so they go to the window.
        evento->ignore();
        return;
    }
    // Letters, blanks, separators, paste and undo would all break the format.
    Beep();
    evento->accept();
}

void CasellaMaschera::focusInEvent(QFocusEvent* evento) {
    QLineEdit::focusInEvent(evento);
    scritte_ = 0;
    confine_ = -1;
    // Coming back from a message or another program keeps a selection (the
    // wrong part of a refused value); any other entry selects all.
    const bool ritorno = evento->reason() == Qt::ActiveWindowFocusReason || evento->reason() == Qt::PopupFocusReason;
    if (!ritorno || !hasSelectedText())
        selectAll();
}

void CasellaMaschera::focusOutEvent(QFocusEvent* evento) {
    // Switching to another program or opening a menu is not leaving the field.
    const bool lasciata = evento->reason() != Qt::ActiveWindowFocusReason && evento->reason() != Qt::PopupFocusReason;
    if (lasciata)
        ChiudiParte();
    QLineEdit::focusOutEvent(evento);
    if (lasciata)
        emit uscita();
}

void CasellaMaschera::mouseReleaseEvent(QMouseEvent* evento) {
    // The middle button would paste the X selection into the box.
    if (evento->button() == Qt::MiddleButton) {
        evento->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(evento);
}

void CasellaMaschera::inputMethodEvent(QInputMethodEvent* evento) {
    evento->ignore();
}

} // namespace tempix
