#pragma once
// The help page written out and opened, and the clean-up of the private
// temporary folder when the program ends: a report still shown in a viewer,
// or the help page not yet read by the browser, stays while the program runs.
#include <QString>

namespace tempix {

// Writes the help page to the temporary folder under `nome` and opens it
// with the desktop's default program. On failure returns false and puts an
// Italian reason in `motivo`.
bool ApriRisorsaHtml(const QString& nome, QString* motivo = nullptr);

// Deletes the report PDFs of the program's private temporary folder; a file
// that cannot be deleted (still open in a viewer) simply stays.
void EliminaPdfTemporanei();

// Deletes one file of the private temporary folder when it exists.
void EliminaFileTemporaneo(const QString& nome);

// The reports and the help page, deleted.
void EliminaTemporanei();
// Makes the program delete them when it ends (once is enough), also when it
// is ended by SIGTERM or SIGHUP, which then quit it as a normal exit does.
void EliminaTemporaneiAllaFine();

} // namespace tempix
