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

bool SpostaFuocoConInvioEsc(QWidget* campo, QKeyEvent* evento) {
    const int k = evento->key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Escape)
        return false;
    // A Tab or Shift+Tab sent to the field, so the window's own tab order decides.
    QKeyEvent tab(QEvent::KeyPress, k == Qt::Key_Escape ? Qt::Key_Backtab : Qt::Key_Tab,
                  k == Qt::Key_Escape ? Qt::ShiftModifier : Qt::NoModifier);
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

bool CasellaMaschera::Applica(int tasto, char cifra) {
    Casella c;
    c.testo = text().toStdString();
    c.cursore = hasSelectedText() ? selectionStart() : cursorPosition();
    c.selezione = hasSelectedText() ? selectionLength() : 0;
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
        t = Tasto::Cifra;
        break;
    default:
        break;
    }
    const EsitoTasto e = PremiTasto(c, t, maschera_, cifra);
    if (!e.consumato)
        return false;
    if (e.beep)
        Beep();
    const QString nuovo = QString::fromStdString(e.casella.testo);
    if (nuovo != text())
        setText(nuovo);
    deselect();
    setCursorPosition(e.casella.cursore);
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
        QLineEdit::keyPressEvent(evento);
        return;
    }
    if (SoloModificatore(k) || k == Qt::Key_Tab || k == Qt::Key_Backtab) {
        evento->ignore();
        return;
    }
    if (SpostaFuocoConInvioEsc(this, evento))
        return;
    if (k == Qt::Key_Backspace) {
        Applica(k, 0);
        evento->accept();
        return;
    }
    const QString testo = evento->text();
    const bool comando = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!comando && testo.size() == 1 && testo[0] >= QLatin1Char('0') && testo[0] <= QLatin1Char('9')) {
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
    selectAll();
}

void CasellaMaschera::focusOutEvent(QFocusEvent* evento) {
    QLineEdit::focusOutEvent(evento);
    // Switching to another program or opening a menu is not leaving the field.
    if (evento->reason() != Qt::ActiveWindowFocusReason && evento->reason() != Qt::PopupFocusReason)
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
