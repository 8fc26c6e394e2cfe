#pragma once
// Every message box of the program goes through Messaggio, so tests can
// answer and record them instead of showing real windows.
#include <QList>
#include <QMessageBox>
#include <QString>
#include <functional>

namespace tempix {

// `predefinito`: the button Enter presses (a question whose safe answer is
// "No" names it); NoButton leaves the choice to the box.
QMessageBox::StandardButton Messaggio(QWidget* parent, const QString& testo, const QString& titolo,
                                      QMessageBox::Icon icona, QMessageBox::StandardButtons pulsanti = QMessageBox::Ok,
                                      QMessageBox::StandardButton predefinito = QMessageBox::NoButton);

// The system beep for refused keys; counted so tests can see it.
void Beep();

// Opens a file with the desktop's default program (never through a shell);
// false when no program could be started.
bool ApriConDesktop(const QString& percorso);

namespace prova {

struct MessaggioMostrato {
    QString testo;
    QString titolo;
    QMessageBox::Icon icona;
    QMessageBox::StandardButtons pulsanti;
    QMessageBox::StandardButton predefinito = QMessageBox::NoButton;
};

// While recording, no box is shown: each call is kept and answered with the
// next queued answer, or with Ok / Yes when the queue is empty.
void Registra(bool attivo);
void Rispondi(QMessageBox::StandardButton risposta);
QList<MessaggioMostrato>& Mostrati();
int& Beeps();
// Called with each recorded message at the moment it would be shown, so a
// test can look at the screen then (null: nothing).
void QuandoMostrato(std::function<void(const MessaggioMostrato&)> osserva);
// Replaces the desktop opener (null restores QDesktopServices).
void ImpostaApertura(std::function<bool(const QString&)> apri);

} // namespace prova
} // namespace tempix
