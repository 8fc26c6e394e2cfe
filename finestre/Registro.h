#pragma once
// How the windows open one another. The entry forms and the views do not
// know each other: each asks here, and the program's start (app/) tells the
// registry once how every window is made. As a rule one of the main window,
// the views and the insert form is on screen at a time: each one closes
// itself and opens the next through these calls.
#include "core/StatoArchivio.h"

#include <QString>

#include <functional>

class QWidget;

namespace tempix::Finestre {

struct Aperture {
    std::function<bool()> avvio;
    std::function<void()> menu;
    std::function<void()> orario;
    std::function<void(int anno, int mese)> mese;
    std::function<void(int anno)> anno;
    std::function<void()> anni;
    std::function<void()> ricerca;
    std::function<bool(QWidget* sopra, const RigaMostrata& riga)> modifica;
    std::function<void(QWidget* sopra)> impostazioni;
};

// Set by the program's start (and by tests) before any window opens.
void Imposta(Aperture aperture);

// The start-up routine: reads the archive when present and shows the main
// window; false when another copy of the program is already open.
bool Avvio();

void MostraMenu();                 // a freshly loaded main window
void ApriOrario();                 // the insert form
void ApriMese(int anno, int mese); // the month view of that month
void ApriAnno(int anno);           // the year view of that year
void ApriAnni();                   // the multi-year summary
void ApriRicerca();                // the search
// The edit form on the line a view shows, modal over `sopra`; true when a change was saved.
bool ApriModifica(QWidget* sopra, const RigaMostrata& riga);

// The window of the weekdays' expected hours and the patron saint's day, modal over `sopra`.
void ApriImpostazioni(QWidget* sopra);

// Shows a new window and gives it the keyboard, as the one it replaces had it.
void Mostra(QWidget* finestra);

// The visible top-level window with that objectName, or null.
QWidget* Trova(const QString& objectName);

} // namespace tempix::Finestre
