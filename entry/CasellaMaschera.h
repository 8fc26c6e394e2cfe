#pragma once
// A fixed-format date or time box: typing overwrites digits in place, the
// separators are skipped, a typed separator (". : , / -") closes the part
// being typed and goes on to the next, anything else only beeps; the keypad
// types as the main keys do. Enter moves the focus on; the whole text is
// selected when the box gets the focus.
#include <QLineEdit>

#include "entry/Maschera.h"

#include <string>

namespace tempix {

class CasellaMaschera : public QLineEdit {
    Q_OBJECT
public:
    CasellaMaschera(std::string maschera, QWidget* parent);

    const std::string& Maschera() const { return maschera_; }
    // Puts the empty mask in the box.
    void Svuota();
    // Closes the part being typed, as Enter and leaving the box do ("7" gives 07).
    void ChiudiParte();
    // Selects one part to correct: typing over it replaces that part only.
    void SegnaParte(int inizio, int lunghezza);

signals:
    // Every key that reaches the box, once it has changed the text.
    void tastoPremuto();
    // The focus went to another control of the same window.
    void uscita();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void inputMethodEvent(QInputMethodEvent* evento) override;

private:
    void GestisciTasto(QKeyEvent* evento);
    // Applies the box logic; false when the key keeps its normal effect.
    bool Applica(int tasto, char cifra);

    // The caret and text as the box's own logic left them, to tell whether
    // the digits typed in a row (scritte_) still stand before the caret.
    Casella Attuale() const;

    std::string maschera_;
    int scritte_ = 0;
    int confine_ = -1; // the end of the marked part being typed over
    QString lasciato_;
    int cursoreLasciato_ = -1;
    int parteInizio_ = -1; // the part marked by SegnaParte, while it stays selected
    int parteLunghezza_ = 0;
};

// Enter (of the keyboard or of the keypad) moves to the next control; true when the key was Enter.
bool SpostaFuocoConInvio(QWidget* campo, QKeyEvent* evento);

} // namespace tempix
