/*
 * Routes every message box, the beep and the desktop opener through one shared record, so tests
 * can switch to recording mode. When recording is on, Messaggio keeps the message, passes it to
 * the observer, and answers from a queue instead of showing a box. Beep is counted in every mode,
 * and ApriConDesktop uses a replacement opener when one is set. The prova functions fill and read
 * that record.
 */
#include "finestre/Messaggi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QQueue>
#include <QUrl>

namespace tempix {
namespace {

struct Registro {
    bool attivo = false;
    QQueue<QMessageBox::StandardButton> risposte;
    QList<prova::MessaggioMostrato> mostrati;
    int beeps = 0;
    std::function<bool(const QString&)> apri;
    std::function<void(const prova::MessaggioMostrato&)> osserva;
};

// A function-local static, so the record exists on first use whatever the order of static
// initialization.
Registro& registro() {
    static Registro r;
    return r;
}

} // namespace

QMessageBox::StandardButton Messaggio(QWidget* parent, const QString& testo, const QString& titolo,
                                      QMessageBox::Icon icona, QMessageBox::StandardButtons pulsanti,
                                      QMessageBox::StandardButton predefinito) {
    Registro& r = registro();
    if (r.attivo) {
        r.mostrati.append({testo, titolo, icona, pulsanti, predefinito});
        if (r.osserva)
            r.osserva(r.mostrati.last());
        if (!r.risposte.isEmpty())
            return r.risposte.dequeue();
        // With an empty queue, a box that offers Yes is answered Yes and any other Ok, even when
        // Ok is not among its buttons.
        return pulsanti.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    }
    QMessageBox box(icona, titolo, testo, pulsanti, parent);
    // Italian captions even where Qt's own translation is not installed; the
    // underlined letter answers from the keyboard (with or without Alt).
    if (QAbstractButton* si = box.button(QMessageBox::Yes))
        si->setText(QStringLiteral("&Sì"));
    if (QAbstractButton* no = box.button(QMessageBox::No))
        no->setText(QStringLiteral("&No"));
    if (predefinito != QMessageBox::NoButton)
        box.setDefaultButton(predefinito);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void Beep() {
    ++registro().beeps;
    QApplication::beep();
}

bool ApriConDesktop(const QString& percorso) {
    Registro& r = registro();
    if (r.apri)
        return r.apri(percorso);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(percorso));
}

namespace prova {

// Each switch clears the queued answers, the kept messages and the beep count, but leaves the
// observer and the opener as they were set.
void Registra(bool attivo) {
    Registro& r = registro();
    r.attivo = attivo;
    r.risposte.clear();
    r.mostrati.clear();
    r.beeps = 0;
}

void Rispondi(QMessageBox::StandardButton risposta) {
    registro().risposte.enqueue(risposta);
}

QList<MessaggioMostrato>& Mostrati() {
    return registro().mostrati;
}

int& Beeps() {
    return registro().beeps;
}

void QuandoMostrato(std::function<void(const MessaggioMostrato&)> osserva) {
    registro().osserva = std::move(osserva);
}

void ImpostaApertura(std::function<bool(const QString&)> apri) {
    registro().apri = std::move(apri);
}

} // namespace prova
} // namespace tempix
