#include "finestre/Stampe.h"

#include "core/Percorsi.h"
#include "core/StatoArchivio.h"
#include "finestre/Messaggi.h"
#include "reports/ContenutoReport.h"
#include "reports/FileInUso.h"
#include "reports/Impaginazione.h"

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <functional>

namespace tempix {
namespace {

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
    if (cartella.empty()) {
        Messaggio(vista,
                  QStringLiteral("Impossibile preparare la cartella temporanea dei report.\n") +
                      QString::fromStdString(motivo),
                  titoloMessaggi, QMessageBox::Warning);
        return false;
    }
    const QString percorso = QString::fromStdString(cartella + nomeFile);
    if (ControllaFileAperto(percorso, vista))
        return false;

    Esito esito;
    {
        const CursoreOccupato attesa;
        esito = scrivi(QFile::encodeName(percorso).toStdString());
    }
    if (!esito) {
        Messaggio(vista,
                  QStringLiteral("Impossibile creare il report \"%1\".\n%2")
                      .arg(QString::fromStdString(nomeFile), QString::fromStdString(esito.motivo)),
                  titoloMessaggi, QMessageBox::Warning);
        return false;
    }
    if (!ApriConDesktop(percorso))
        Messaggio(vista,
                  QStringLiteral("Non è stato possibile aprire il report con un lettore di file PDF.\n"
                                 "Il report è stato salvato in:\n%1")
                      .arg(percorso),
                  titoloMessaggi, QMessageBox::Information);
    return true;
}

} // namespace

bool ControllaFileAperto(const QString& percorso, QWidget* genitore) {
    if (VerificaFileInUso(QFile::encodeName(percorso).toStdString()) != FileOccupato)
        return false;
    Messaggio(genitore,
              QStringLiteral("Il file è già aperto e in uso.\nChiudere il file aperto e rilanciare la stampa."),
              QStringLiteral("Lumerio"), QMessageBox::Information, QMessageBox::Ok);
    return true;
}

bool StampaMese(QWidget* vista, int anno, int mese, const std::vector<std::size_t>& ordine) {
    const DatiMese dati = ContenutoMese(Stato().Archivio, anno, mese, ordine);
    return Stampa(vista, QStringLiteral("Tempix timbratura"), NomeFileMese(mese, anno),
                  [&dati](const std::string& percorso) { return ScriviReportMese(dati, percorso); });
}

bool StampaAnno(QWidget* vista, int anno, const std::vector<std::size_t>& ordine) {
    const DatiAnno dati = ContenutoAnno(Stato().Archivio, anno, ordine);
    return Stampa(vista, QStringLiteral("Tempix timbrature"), NomeFileAnno(anno),
                  [&dati](const std::string& percorso) { return ScriviReportAnno(dati, percorso); });
}

bool StampaAnni(QWidget* vista, const std::vector<std::size_t>& ordine) {
    const DatiAnni dati = ContenutoAnni(Stato().Archivio, Stato().ElencoAnni, ordine);
    return Stampa(vista, QStringLiteral("Tempix timbrature"), NomeFileAnni(dati.primoAnno, dati.ultimoAnno),
                  [&dati](const std::string& percorso) { return ScriviReportAnni(dati, percorso); });
}

} // namespace tempix
