#pragma once
// Completion of an editable combo box from its own list, as the user types
// (Completa in Completamento.h): the insert and edit forms' service box and
// the search's. Made once per box, as its child.
#include <QObject>
#include <QString>

#include <optional>

class QComboBox;

namespace tempix {

class CompletaCombo : public QObject {
    Q_OBJECT
public:
    explicit CompletaCombo(QComboBox* casella);

signals:
    // What the user typed was completed to this list entry.
    void completato(const QString& voce);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Completa(const QString& testo);

    QComboBox* casella_;
    std::optional<QString> scrittoPrima_; // the text typed before the key being handled
};

} // namespace tempix
