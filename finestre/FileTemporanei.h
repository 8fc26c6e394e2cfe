#pragma once
// The help page written out and opened, and the clean-up of the private
// temporary folder that the main window runs each time it closes.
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

} // namespace tempix
