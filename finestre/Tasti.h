#pragma once
// The keys every window shares: Enter presses the focused button, F1 opens
// the help page, and each window adds its own shortcuts here. Made once per
// window, as its child.
#include <QObject>

#include <functional>

class QAbstractButton;
class QKeySequence;
class QShortcut;
class QWidget;

namespace tempix {

class TastiFinestra : public QObject {
    Q_OBJECT
public:
    explicit TastiFinestra(QWidget* finestra);

    // A shortcut of the whole window, whichever of its controls has the focus.
    QShortcut* Scorciatoia(const QKeySequence& tasti, std::function<void()> azione);
    // A shortcut that presses a button, only while the button is enabled.
    QShortcut* Scorciatoia(const QKeySequence& tasti, QAbstractButton* pulsante);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QWidget* finestra_;
};

// Opens the help page; when it cannot, tells the user why over `genitore`.
void ApriGuida(QWidget* genitore);

} // namespace tempix
