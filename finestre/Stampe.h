#pragma once
// A view's report and CSV: printing (the report for the view's own period,
// computed from the archive in the order the view shows its rows, written
// into the private temporary folder and opened with the desktop's PDF
// viewer), saving the report where the user wants it, and exporting the
// rows as CSV.
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

class QWidget;

namespace tempix {

// The period of a view: a month, a year, or every year of the archive.
struct PeriodoVista {
    enum class Tipo { Mese, Anno, Anni };
    Tipo tipo = Tipo::Anni;
    int anno = 0;
    int mese = 0;
};

// `ordine`: the view's rows in display order, as positions in the view's own
// order (ContenutoReport.h). Each returns true when the file was written
// (for Stampa, whether or not a viewer could be started); false when the
// user gave up, or it was refused (file in use) or failed, after telling the
// user why. `vista` is the parent of the messages and dialogs.
bool Stampa(QWidget* vista, const PeriodoVista& periodo, const std::vector<std::size_t>& ordine = {});
// "Salva come PDF…" and "Esporta CSV…": a file dialog in the user's documents
// folder proposes the usual name; an existing file is replaced only after
// asking, and always atomically.
bool SalvaComePdf(QWidget* vista, const PeriodoVista& periodo, const std::vector<std::size_t>& ordine = {});
bool EsportaCsv(QWidget* vista, const PeriodoVista& periodo, const std::vector<std::size_t>& ordine = {});

inline bool StampaMese(QWidget* vista, int anno, int mese, const std::vector<std::size_t>& ordine = {}) {
    return Stampa(vista, {PeriodoVista::Tipo::Mese, anno, mese}, ordine);
}
inline bool StampaAnno(QWidget* vista, int anno, const std::vector<std::size_t>& ordine = {}) {
    return Stampa(vista, {PeriodoVista::Tipo::Anno, anno, 0}, ordine);
}
inline bool StampaAnni(QWidget* vista, const std::vector<std::size_t>& ordine = {}) {
    return Stampa(vista, {PeriodoVista::Tipo::Anni, 0, 0}, ordine);
}

// When an earlier copy of the file is held open by another program, tells
// the user (title "Lumerio") and returns true.
bool ControllaFileAperto(const QString& percorso, QWidget* genitore = nullptr);

// The file dialog of SalvaComePdf and EsportaCsv: the chosen path, or empty
// when the user gave up.
QString ScegliFileDaSalvare(QWidget* genitore, const QString& titolo, const QString& proposto, const QString& filtro);

namespace prova {
// Tests answer the file dialog instead of the user (null: the real dialog).
void ImpostaSceltaFile(std::function<QString(const QString& titolo, const QString& proposto)> scegli);
} // namespace prova

} // namespace tempix
