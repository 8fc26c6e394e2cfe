#pragma once
// How the windows hand over to one another. As a rule one of the main
// window, the views and the insert form is on screen at a time: each one
// closes itself and opens the next through these calls.
#include <QString>

class QWidget;

namespace tempix::Finestre {

// The start-up routine: reads the archive when present and shows the main
// window; false when another copy of the program is already open.
bool Avvio();

void MostraMenu();  // a freshly loaded main window
void ApriOrario();  // the insert form
void ApriMese();    // the month of AnnoSelezionato / MeseSelezionato
void ApriAnno();    // the year AnnoSelezionato
void ApriAnni();    // the multi-year summary
void ApriRicerca(); // the search
// The edit form on RigaInModifica, modal over `sopra`; true when a change was saved.
bool ApriModifica(QWidget* sopra);

// The visible top-level window with that objectName, or null.
QWidget* Trova(const QString& objectName);

} // namespace tempix::Finestre
