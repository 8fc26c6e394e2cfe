#pragma once
// Printing a view: its report for the view's own period, computed from the
// archive, in the order the view shows its rows, written into the private
// temporary folder and opened with the desktop's PDF viewer.
#include <QString>

#include <cstddef>
#include <vector>

class QWidget;

namespace tempix {

// `ordine`: the view's rows in display order, as positions in the view's own
// order (ContenutoReport.h). Each returns true when the report file was
// written (whether or not a viewer could be started); false when it was
// refused (file in use) or failed, after telling the user why. `vista` is the
// parent of the messages.
bool StampaMese(QWidget* vista, int anno, int mese, const std::vector<std::size_t>& ordine = {});
bool StampaAnno(QWidget* vista, int anno, const std::vector<std::size_t>& ordine = {});
bool StampaAnni(QWidget* vista, const std::vector<std::size_t>& ordine = {});

// When an earlier copy of the file is held open by another program, tells
// the user (title "Lumerio") and returns true.
bool ControllaFileAperto(const QString& percorso, QWidget* genitore = nullptr);

} // namespace tempix
