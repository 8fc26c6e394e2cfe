/*
 * Builds a view's period into a report or CSV and sends it to one of three places: the private
 * temporary folder for printing, a PDF file the user picks, or a CSV file the user picks. Prepara
 * computes the period's content once into a Documento, and the callers run its writer closure.
 * ScegliDestinazione runs the shared save dialog, the early refusal and the replace question.
 * ScegliFileDaSalvare answers through a process-wide test hook when one is set. Each PDF write
 * first passes PreparaFileUscita and writes to the destination it returns, under a wait cursor.
 */
#include "finestre/Stampe.h"

#include "core/FileDisco.h"
#include "core/FileUscita.h"
#include "core/Percorsi.h"
#include "core/StatoArchivio.h"
#include "finestre/Messaggi.h"
#include "reports/ContenutoReport.h"
#include "reports/Csv.h"
#include "reports/FileInUso.h"
#include "reports/Impaginazione.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

#include <functional>
#include <memory>

namespace tempix {
namespace {

// Shows the wait cursor for as long as an instance lives. The destructor restores it on every way
// out of the scope, exceptions included, and copying is deleted so each set is matched by exactly
// one restore.
class CursoreOccupato {
public:
    CursoreOccupato() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursoreOccupato() { QApplication::restoreOverrideCursor(); }
    CursoreOccupato(const CursoreOccupato&) = delete;
    CursoreOccupato& operator=(const CursoreOccupato&) = delete;
};

// A reason that follows other words, as a sentence of its own (like the writer's).
std::string Frase(std::string motivo) {
    // Only an ASCII lowercase first letter is raised, so "file in uso" becomes "File in uso.". A
    // reason starting with anything else only gains the period.
    if (!motivo.empty() && motivo[0] >= 'a' && motivo[0] <= 'z')
        motivo[0] = static_cast<char>(motivo[0] - 'a' + 'A');
    return motivo + ".";
}

// Test hook in a function-local static, so it exists on first use; while empty,
// ScegliFileDaSalvare shows the real dialog. prova::ImpostaSceltaFile replaces it.
std::function<QString(const QString&, const QString&)>& SceltaDiProva() {
    static std::function<QString(const QString&, const QString&)> scegli;
    return scegli;
}

// What a period's report and CSV are: their usual names, the title of the
// messages, and how each is written.
struct Documento {
    std::string nomePdf;
    QString titoloMessaggi;
    // Writes the report to the given path. The closure holds a shared pointer to the computed
    // content, so copies of a Documento write the same data.
    std::function<Esito(const std::string&)> scriviPdf;
    // Filled only when Prepara is called with conCsv; empty otherwise.
    std::string csv;
};

// Content is computed here, before any dialog, so the output reflects the archive at the moment of
// the call. It sits in a shared_ptr because std::function needs a copyable closure, and the data
// is built only once.
Documento Prepara(const PeriodoVista& p, const std::vector<std::size_t>& ordine, bool conCsv) {
    const StatoArchivio& s = Stato();
    Documento d;
    d.titoloMessaggi = QStringLiteral("Tempix timbrature");
    // Year and all-years views keep the plural title set above; only a month changes it.
    switch (p.tipo) {
    case PeriodoVista::Tipo::Mese: {
        d.titoloMessaggi = QStringLiteral("Tempix timbratura");
        d.nomePdf = NomeFileMese(p.mese, p.anno);
        auto dati = std::make_shared<DatiMese>(ContenutoMese(s.Archivio, p.anno, p.mese, ordine));
        d.scriviPdf = [dati](const std::string& percorso) { return ScriviReportMese(*dati, percorso); };
        if (conCsv)
            d.csv = CsvMese(s.Archivio, p.anno, p.mese, ordine);
        break;
    }
    case PeriodoVista::Tipo::Anno: {
        d.nomePdf = NomeFileAnno(p.anno);
        auto dati = std::make_shared<DatiAnno>(ContenutoAnno(s.Archivio, p.anno, ordine));
        d.scriviPdf = [dati](const std::string& percorso) { return ScriviReportAnno(*dati, percorso); };
        if (conCsv)
            d.csv = CsvAnno(s.Archivio, p.anno, ordine);
        break;
    }
    case PeriodoVista::Tipo::Anni: {
        // The file name uses the first and last years the content actually spans, so the content
        // must be built before the name.
        auto dati = std::make_shared<DatiAnni>(ContenutoAnni(s.Archivio, s.ElencoAnni, ordine));
        d.nomePdf = NomeFileAnni(dati->primoAnno, dati->ultimoAnno);
        d.scriviPdf = [dati](const std::string& percorso) { return ScriviReportAnni(*dati, percorso); };
        if (conCsv)
            d.csv = CsvAnni(s.Archivio, s.ElencoAnni, ordine);
        break;
    }
    }
    return d;
}

// The file the user picks for a copy to keep, in the documents folder; an
// existing one only after a Yes. Empty when the user gave up.
QString ScegliDestinazione(QWidget* vista, const Documento& d, const QString& titolo, const QString& nome,
                           const QString& filtro) {
    // An empty documents location falls back to the home folder.
    const QString cartella = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString percorso = ScegliFileDaSalvare(
        vista, titolo, QDir(cartella.isEmpty() ? QDir::homePath() : cartella).filePath(nome), filtro);
    if (percorso.isEmpty())
        return percorso;
    // A file the program must not replace is refused before any question.
    std::string destinazione;
    // Only the verdict matters here; destinazione is dropped and computed again just before
    // writing.
    if (const Esito pronto = PreparaFileUscita(QFile::encodeName(percorso).toStdString(),
                                               CartelleDatiNote(Stato().Cartella()), destinazione);
        !pronto) {
        Messaggio(vista,
                  QStringLiteral("Impossibile scrivere il file \"%1\":\n%2.")
                      .arg(percorso, QString::fromStdString(pronto.motivo)),
                  d.titoloMessaggi, QMessageBox::Warning);
        return {};
    }
    // A file that does not exist yet needs no question.
    if (!QFileInfo::exists(percorso))
        return percorso;
    const auto risposta =
        Messaggio(vista, QStringLiteral("Il file \"%1\" esiste già.\nVuoi sostituirlo?").arg(percorso),
                  d.titoloMessaggi, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    // Any answer but Yes, including closing the box, gives an empty path, which callers treat as
    // giving up.
    return risposta == QMessageBox::Yes ? percorso : QString();
}

// The sequence every printed report follows: path in the private temporary
// folder, in-use check, writing, opening in the desktop's PDF viewer.
bool Stampa(QWidget* vista, const QString& titoloMessaggi, const std::string& nomeFile,
            const std::function<Esito(const std::string&)>& scrivi) {
    std::string motivo;
    // An empty result means failure, with the reason left in motivo.
    const std::string cartella = CartellaTemporanea(&motivo);
    if (cartella.empty()) {
        Messaggio(vista,
                  QStringLiteral("Impossibile preparare la cartella temporanea dei report.\n") +
                      QString::fromStdString(motivo),
                  titoloMessaggi, QMessageBox::Warning);
        return false;
    }
    const QString percorso = QString::fromStdString(cartella + nomeFile);
    // A copy from an earlier print still held open stops the print here, before anything is
    // written; the user has already been told.
    if (ControllaFileAperto(percorso, vista))
        return false;

    std::string destinazione;
    Esito esito = PreparaFileUscita(QFile::encodeName(percorso).toStdString(), CartelleDatiNote(Stato().Cartella()),
                                    destinazione);
    if (esito) {
        // The cursor lives only in this block, so it is back to normal before any message below.
        const CursoreOccupato attesa;
        esito = scrivi(destinazione);
    } else {
        // The message below puts the reason on its own line and adds no period, so the
        // preparation's reason is turned into a sentence. A writer's reason is shown as it comes.
        esito.motivo = Frase(esito.motivo);
    }
    if (!esito) {
        Messaggio(vista,
                  QStringLiteral("Impossibile creare il report \"%1\".\n%2")
                      .arg(QString::fromStdString(nomeFile), QString::fromStdString(esito.motivo)),
                  titoloMessaggi, QMessageBox::Warning);
        return false;
    }
    // Failing to start a viewer is only information: the file was written, so the call still
    // returns true.
    if (!ApriConDesktop(percorso))
        Messaggio(vista,
                  QStringLiteral("Non è stato possibile aprire il report con un lettore di file PDF.\n"
                                 "Il report è stato salvato in:\n%1")
                      .arg(percorso),
                  titoloMessaggi, QMessageBox::Information);
    return true;
}

} // namespace

QString ScegliFileDaSalvare(QWidget* genitore, const QString& titolo, const QString& proposto, const QString& filtro) {
    // The hook gets only the title and proposed path; parent and filter are not passed to it.
    if (const auto& scegli = SceltaDiProva())
        return scegli(titolo, proposto);
    // The question about replacing a file is the program's own, so it reads
    // like every other message.
    return QFileDialog::getSaveFileName(genitore, titolo, proposto, filtro, nullptr, QFileDialog::DontConfirmOverwrite);
}

namespace prova {
void ImpostaSceltaFile(std::function<QString(const QString& titolo, const QString& proposto)> scegli) {
    SceltaDiProva() = std::move(scegli);
}
} // namespace prova

bool ControllaFileAperto(const QString& percorso, QWidget* genitore) {
    // Only FileOccupato stops the caller; any other result lets the write go on.
    if (VerificaFileInUso(QFile::encodeName(percorso).toStdString()) != FileOccupato)
        return false;
    Messaggio(genitore,
              QStringLiteral("Il file è già aperto e in uso.\nChiudere il file aperto e rilanciare la stampa."),
              QStringLiteral("Lumerio"), QMessageBox::Information, QMessageBox::Ok);
    return true;
}

bool Stampa(QWidget* vista, const PeriodoVista& periodo, const std::vector<std::size_t>& ordine) {
    // The CSV is not needed for printing, so it is not built.
    const Documento d = Prepara(periodo, ordine, false);
    return Stampa(vista, d.titoloMessaggi, d.nomePdf, d.scriviPdf);
}

bool SalvaComePdf(QWidget* vista, const PeriodoVista& periodo, const std::vector<std::size_t>& ordine) {
    const Documento d = Prepara(periodo, ordine, false);
    const QString percorso =
        ScegliDestinazione(vista, d, QStringLiteral("Salva come PDF"), QString::fromStdString(d.nomePdf),
                           QStringLiteral("Documenti PDF (*.pdf)"));
    if (percorso.isEmpty())
        return false;
    // The chosen file may be an earlier copy that another program holds open.
    if (ControllaFileAperto(percorso, vista))
        return false;
    // Checked again: the answer to the question may have taken a while.
    std::string destinazione;
    Esito esito = PreparaFileUscita(QFile::encodeName(percorso).toStdString(), CartelleDatiNote(Stato().Cartella()),
                                    destinazione);
    if (esito) {
        const CursoreOccupato attesa;
        // The writer builds the document beside the file and renames it over it when complete.
        esito = d.scriviPdf(destinazione);
    } else {
        esito.motivo = Frase(esito.motivo);
    }
    if (!esito) {
        Messaggio(vista,
                  QStringLiteral("Impossibile salvare il report in \"%1\".\n%2")
                      .arg(percorso, QString::fromStdString(esito.motivo)),
                  d.titoloMessaggi, QMessageBox::Warning);
        return false;
    }
    return true;
}

bool EsportaCsv(QWidget* vista, const PeriodoVista& periodo, const std::vector<std::size_t>& ordine) {
    const Documento d = Prepara(periodo, ordine, true);
    QString nome = QString::fromStdString(d.nomePdf);
    // Replaces the last four characters of the report name, so "x.pdf" becomes "x.csv".
    nome.replace(nome.size() - 4, 4, QStringLiteral(".csv"));
    const QString percorso =
        ScegliDestinazione(vista, d, QStringLiteral("Esporta CSV"), nome, QStringLiteral("File CSV (*.csv)"));
    if (percorso.isEmpty())
        return false;
    // The CSV text built by Prepara is written in one call, with the same list of data folders.
    // This message adds the final period itself, so Frase is not used.
    if (const Esito esito = ScriviFileUscita(QFile::encodeName(percorso).toStdString(), d.csv,
                                             CartelleDatiNote(Stato().Cartella()));
        !esito) {
        Messaggio(vista,
                  QStringLiteral("Impossibile esportare il file \"%1\":\n%2.")
                      .arg(percorso, QString::fromStdString(esito.motivo)),
                  d.titoloMessaggi, QMessageBox::Warning);
        return false;
    }
    return true;
}

} // namespace tempix
