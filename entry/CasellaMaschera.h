#pragma once
// A fixed-format date or time box: typing overwrites digits in place, the
// separators are skipped, anything but a digit only beeps. Enter and Esc
// move the focus; the whole text is selected when the box gets the focus.
#include <QLineEdit>

#include <string>

namespace tempix {

class CasellaMaschera : public QLineEdit {
    Q_OBJECT
public:
    CasellaMaschera(std::string maschera, QWidget* parent);

    const std::string& Maschera() const { return maschera_; }
    // Puts the empty mask in the box.
    void Svuota();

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

    std::string maschera_;
};

// Enter moves to the next control, Esc to the previous one; true when the key was one of them.
bool SpostaFuocoConInvioEsc(QWidget* campo, QKeyEvent* evento);

} // namespace tempix
