#pragma once
// The report commands every view with a report has: print, "Salva come
// PDF…" and "Esporta CSV…", for the view's own period, in the order the
// view shows its rows when the button is pressed.
#include "finestre/Stampe.h"

class QPushButton;
class QWidget;

namespace tempix {

class ListGrid;

struct ComandiReport {
    QPushButton* stampa = nullptr; // cmdStampa
    QPushButton* pdf = nullptr;    // cmdSalvaPdf
    QPushButton* csv = nullptr;    // cmdEsportaCsv
};

// The buttons are children of `genitore`, for the caller to lay out.
ComandiReport CreaComandiReport(QWidget* vista, QWidget* genitore, const QString& testoStampa,
                                const PeriodoVista& periodo, const ListGrid* griglia);

} // namespace tempix
