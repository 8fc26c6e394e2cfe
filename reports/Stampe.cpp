/*
 * Builds the month, year and multi-year PDF reports from what a view shows at the moment of
 * printing. Each public entry point fills its report data from the selections or year list in
 * `Stato()`, copies the view's grid cells and named label captions through `LeggiVista`, and hands
 * a writer lambda to `Stampa`. `Stampa` runs the same steps for all three: temporary folder,
 * in-use check, writing under a wait cursor, then opening in the desktop viewer. Each failure is
 * reported with `Messaggio` and ends with false.
 */
#include "reports/Stampe.h"

#include "core/Percorsi.h"
#include "core/StatoArchivio.h"
#include "grid/ListGrid.h"
#include "reports/FileInUso.h"
#include "reports/Impaginazione.h"
#include "views/Messaggi.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace tempix {
namespace {

// The texts a report prints, read from the view as it stands: the grid's
// cells in display order (after any sort by the user) and every named label.
void LeggiVista(QWidget* vista, int colonne, DatiTabella& dati) {
    // Set before the null check, so even a missing view yields data with the current year for the
    // credit line.
    dati.annoStampa = QDate::currentDate().year();
    if (!vista)
        return;
    if (const auto* griglia = vista->findChild<ListGrid*>(QStringLiteral("ListGrid1"))) {
        const int righe = griglia->Rows();
        // `std::max` keeps a negative row count from turning into a huge unsigned reservation.
        dati.righe.reserve(static_cast<std::size_t>(std::max(righe, 0)));
        for (int r = 0; r < righe; ++r) {
            std::vector<std::string> riga;
            riga.reserve(static_cast<std::size_t>(colonne));
            // `colonne` is fixed by the caller (9 for the month, 11 for year and multi-year), so
            // every row has that many cells whatever the grid holds.
            for (int c = 0; c < colonne; ++c)
                riga.push_back(griglia->CellText(r, c).toStdString());
            dati.righe.push_back(std::move(riga));
        }
    }
    // Labels without an object name are skipped; when two labels share a name, the later one found
    // replaces the earlier one's text.
    for (const QLabel* etichetta : vista->findChildren<QLabel*>())
        if (!etichetta->objectName().isEmpty())
            dati.etichette[etichetta->objectName().toStdString()] = etichetta->text().toStdString();
}

// Sets the wait cursor for as long as an instance lives and restores it in the destructor, even if
// writing throws; copying is deleted so a single set is never restored twice.
class CursoreOccupato {
public:
    CursoreOccupato() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursoreOccupato() { QApplication::restoreOverrideCursor(); }
    CursoreOccupato(const CursoreOccupato&) = delete;
    CursoreOccupato& operator=(const CursoreOccupato&) = delete;
};

// The sequence every report follows: path in the private temporary folder,
// in-use check, writing, opening in the desktop's PDF viewer.
bool Stampa(QWidget* vista, const QString& titoloMessaggi, const std::string& nomeFile,
            const std::function<Esito(const std::string&)>& scrivi) {
    std::string motivo;
    const std::string cartella = CartellaTemporanea(&motivo);
    // An empty folder means it could not be prepared, and `motivo` then holds the reason shown to
    // the user.
    if (cartella.empty()) {
        Messaggio(vista,
                  QStringLiteral("Impossibile preparare la cartella temporanea dei report.\n") +
                      QString::fromStdString(motivo),
                  titoloMessaggi, QMessageBox::Warning);
        return false;
    }
    // The folder and the file name are joined with no separator added between them.
    const QString percorso = QString::fromStdString(cartella + nomeFile);
    // A true result means the file is in use, so the report is not written and false is returned.
    if (ControllaFileAperto(percorso, vista))
        return false;

    Esito esito;
    {
        const CursoreOccupato attesa;
        // The writer receives the path in the local 8-bit file name encoding rather than the Qt
        // string.
        esito = scrivi(QFile::encodeName(percorso).toStdString());
    }
    if (!esito) {
        Messaggio(vista,
                  QStringLiteral("Impossibile creare il report \"%1\".\n%2")
                      .arg(QString::fromStdString(nomeFile), QString::fromStdString(esito.motivo)),
                  titoloMessaggi, QMessageBox::Warning);
        return false;
    }
    // A viewer that fails to start still returns true: the file exists, and the message gives its
    // path.
    if (!ApriConDesktop(percorso))
        Messaggio(vista,
                  QStringLiteral("Non è stato possibile aprire il report con un lettore di file PDF.\n"
                                 "Il report è stato salvato in:\n%1")
                      .arg(percorso),
                  titoloMessaggi, QMessageBox::Information);
    return true;
}

} // namespace

bool StampaMese(QWidget* mese) {
    DatiMese dati;
    // Month and year come from the shared state at print time, not from the view's labels.
    dati.mese = Stato().MeseSelezionato;
    dati.anno = Stato().AnnoSelezionato;
    LeggiVista(mese, 9, dati);
    return Stampa(mese, QStringLiteral("Tempix timbratura"), NomeFileMese(dati.mese, dati.anno),
                  [&dati](const std::string& percorso) { return ScriviReportMese(dati, percorso); });
}

bool StampaAnno(QWidget* anno) {
    DatiAnno dati;
    dati.anno = Stato().AnnoSelezionato;
    LeggiVista(anno, 11, dati);
    return Stampa(anno, QStringLiteral("Tempix timbrature"), NomeFileAnno(dati.anno),
                  [&dati](const std::string& percorso) { return ScriviReportAnno(dati, percorso); });
}

bool StampaAnni(QWidget* anni) {
    DatiAnni dati;
    LeggiVista(anni, 11, dati);
    // The range comes from the archive's year list, never from the grid's
    // first and last rows, which the user may have sorted.
    const std::vector<int>& elenco = Stato().ElencoAnni;
    if (!elenco.empty()) {
        dati.primoAnno = elenco.front();
        dati.ultimoAnno = elenco.back();
    }
    return Stampa(anni, QStringLiteral("Tempix timbrature"), NomeFileAnni(dati.primoAnno, dati.ultimoAnno),
                  [&dati](const std::string& percorso) { return ScriviReportAnni(dati, percorso); });
}

} // namespace tempix
