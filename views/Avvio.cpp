#include "views/Avvio.h"

#include "core/BloccoCopia.h"
#include "core/StatoArchivio.h"
#include "finestre/FileTemporanei.h"
#include "finestre/Messaggi.h"
#include "finestre/Risorse.h"
#include "grid/GridExport.h"
#include "views/Menu.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QStringList>
#include <QTranslator>

#include <future>
#include <memory>

namespace tempix {
namespace {

bool bloccato = false;

// Held for the life of the program: a second copy on the same data folder
// could otherwise overwrite the first one's changes with its older tables.
std::unique_ptr<BloccoCopia> bloccoCopia;

EsitoBlocco PrendiBloccoCopia(const StatoArchivio& stato) {
    if (!bloccoCopia || bloccoCopia->Cartella() != stato.Cartella())
        bloccoCopia = std::make_unique<BloccoCopia>(stato.Cartella());
    return bloccoCopia->Prendi();
}

// Without a place for a lock (no private folder) the program runs to show
// the archive, but changes nothing: only a live holder stops it.
bool PuoPartire(StatoBlocco stato) {
    return stato == StatoBlocco::Preso || stato == StatoBlocco::NonDisponibile;
}

// What the start-up learns away from the windows: whether the data folder is
// ours and, only then, what the archive holds.
struct Preparazione {
    EsitoBlocco blocco;
    EsitoAvvio esito;
};

// Without a lock another copy could be writing unseen: reading is safe,
// writing is not, so every change is refused before anything is read.
void SenzaBloccoNienteModifiche(StatoArchivio& stato, const EsitoBlocco& blocco) {
    if (blocco.stato == StatoBlocco::NonDisponibile)
        stato.NegaModifiche("Il blocco della cartella dei dati non è disponibile: " + blocco.motivo +
                            " Senza blocco un'altra copia del programma potrebbe modificare l'archivio insieme a "
                            "questa, e nessuna modifica viene salvata.");
}

Preparazione PrendiCartellaELeggi(StatoArchivio& stato) {
    Preparazione p;
    p.blocco = PrendiBloccoCopia(stato);
    SenzaBloccoNienteModifiche(stato, p.blocco);
    if (PuoPartire(p.blocco.stato))
        p.esito = stato.PreparaAvvio();
    return p;
}

const QString Titolo = QStringLiteral("Tempix timbratura");

// Tells the user who holds the data folder. Another copy of the program here
// stops this one; anything else is asked about, and a yes takes the lock over.
// True when the lock is now ours (or cannot be had at all).
bool RisolviBlocco(EsitoBlocco& blocco) {
    for (int domande = 0; !PuoPartire(blocco.stato); ++domande) {
        const QString file = QString::fromStdString(blocco.percorso);
        if (blocco.stato == StatoBlocco::AltraCopia || domande > 0) {
            Messaggio(nullptr,
                      QStringLiteral("Tempix timbratura è già aperto.\r\n"
                                     "Usa la finestra già aperta: una seconda copia del programma\r\n"
                                     "potrebbe sovrascrivere le modifiche della prima.\r\n"
                                     "File di blocco: %1")
                          .arg(file),
                      Titolo, QMessageBox::Warning);
            return false;
        }
        QString chi;
        if (blocco.stato == StatoBlocco::AltroComputer) {
            chi = QStringLiteral("Il file di blocco\r\n%1\r\ndice che Tempix timbratura è aperto sul computer "
                                 "\"%2\" con questa cartella dei dati.")
                      .arg(file, QString::fromStdString(blocco.computer));
        } else {
            const QString processo =
                blocco.pid > 0 ? (blocco.programma.empty() ? QStringLiteral("processo %1").arg(blocco.pid)
                                                           : QStringLiteral("\"%1\", processo %2")
                                                                 .arg(QString::fromStdString(blocco.programma))
                                                                 .arg(blocco.pid))
                               : QStringLiteral("processo sconosciuto");
            chi = QStringLiteral("Il file di blocco\r\n%1\r\nè tenuto da un altro programma (%2), "
                                 "non da Tempix timbratura.")
                      .arg(file, processo);
        }
        const auto risposta =
            Messaggio(nullptr,
                      chi + QStringLiteral("\r\nDue programmi che modificano insieme l'archivio possono "
                                           "perdere dati.\r\nVuoi prendere il blocco e avviare comunque "
                                           "Tempix timbratura?"),
                      Titolo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
        if (risposta != QMessageBox::Yes)
            return false;
        blocco = bloccoCopia->Subentra();
    }
    return true;
}

} // namespace

void RilasciaBloccoCopia() {
    bloccoCopia.reset();
}

bool ArchivioBloccato() {
    return bloccato;
}

QString TestoRigheDanneggiate(const std::vector<std::size_t>& righe) {
    constexpr std::size_t MassimoElencate = 20;
    QStringList numeri;
    for (std::size_t i = 0; i < righe.size() && i < MassimoElencate; ++i)
        numeri << QString::number(righe[i]);
    QString elenco = numeri.join(QStringLiteral(", "));
    if (righe.size() > MassimoElencate)
        elenco += QStringLiteral(" e altre %1").arg(righe.size() - MassimoElencate);
    if (righe.size() == 1)
        return QStringLiteral("La riga %1 dell'archivio è danneggiata e non viene considerata nei conteggi.\r\n"
                              "Resta comunque nel file, in fondo, senza modifiche.")
            .arg(elenco);
    return QStringLiteral("Le righe %1 dell'archivio sono danneggiate e non vengono considerate nei conteggi.\r\n"
                          "Restano comunque nel file, in fondo, senza modifiche.")
        .arg(elenco);
}

bool AvviaProgramma() {
    // The lock and the archive read (disk work) go on beside the building of
    // the main window (fonts, style), which waits for them only to be filled.
    // Until then nothing on this side touches the archive state.
    StatoArchivio& stato = Stato();
    auto preparazione = std::async(std::launch::async, PrendiCartellaELeggi, std::ref(stato));

    // Qt's own texts (context menus, standard buttons) in Italian when the translation is installed.
    static bool tradotto = false;
    if (!tradotto) {
        tradotto = true;
        // How the desktop names and shows the program (task bar, window list).
        QCoreApplication::setOrganizationName(QStringLiteral("Tempix"));
        QCoreApplication::setApplicationName(QStringLiteral("tempix"));
        QCoreApplication::setApplicationVersion(QStringLiteral("7.0.0"));
        QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tempix.Tempix"));
        QApplication::setWindowIcon(IconaProgramma());
        EliminaTemporaneiAllaFine();
        // The grid's export messages are the program's own boxes; its internal
        // error messages stay switched off (they go to the system log only).
        GridExport::SetMessenger([](const QString& testo, const QString& titolo, QMessageBox::Icon icona) {
            Messaggio(QApplication::activeWindow(), testo, titolo, icona);
        });
        auto* traduzione = new QTranslator(QCoreApplication::instance());
        if (traduzione->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(traduzione);
    }

    auto menu = std::make_unique<Menu>(Menu::SenzaDati{});
    Preparazione pronta = preparazione.get();
    if (!PuoPartire(pronta.blocco.stato)) {
        if (!RisolviBlocco(pronta.blocco)) {
            menu.reset();
            return false;
        }
        SenzaBloccoNienteModifiche(stato, pronta.blocco);
        pronta.esito = stato.PreparaAvvio();
    }

    if (pronta.blocco.stato == StatoBlocco::NonDisponibile) {
        Messaggio(nullptr,
                  QString::fromStdString(stato.ModificheNegate()) +
                      QStringLiteral("\r\nL'archivio si può consultare; per modificarlo, riavviare il programma "
                                     "quando il blocco è di nuovo possibile."),
                  Titolo, QMessageBox::Warning);
    }
    const EsitoAvvio& esito = pronta.esito;
    bloccato = !esito.leggibile;
    menu->Carica(esito.presente);
    if (esito.cartellaNonValida) {
        Messaggio(nullptr,
                  QStringLiteral("%1\r\nIndica una cartella con la variabile d'ambiente TEMPIX_DIR, oppure sposta "
                                 "il file.\r\nFinché la cartella dei dati non è una cartella, l'inserimento di "
                                 "nuovi orari resta disattivato.")
                      .arg(QString::fromStdString(esito.motivo)),
                  Titolo, QMessageBox::Critical);
    } else if (!esito.leggibile) {
        Messaggio(nullptr,
                  QStringLiteral("Impossibile leggere l'archivio dei dati:\r\n%1\r\n"
                                 "Il file non verrà modificato: l'inserimento di nuovi orari resta "
                                 "disattivato finché l'archivio non potrà essere letto.")
                      .arg(QString::fromStdString(esito.motivo)),
                  Titolo, QMessageBox::Critical);
    } else if (!esito.righeDanneggiate.empty()) {
        Messaggio(nullptr, TestoRigheDanneggiate(esito.righeDanneggiate), Titolo, QMessageBox::Warning);
    }
    if (!esito.avvisoOrePreviste.empty())
        Messaggio(nullptr, QString::fromStdString(esito.avvisoOrePreviste), Titolo, QMessageBox::Warning);
    if (!esito.avvisoCollegamenti.empty())
        Messaggio(nullptr, QString::fromStdString(esito.avvisoCollegamenti), Titolo, QMessageBox::Information);
    if (esito.leggibile && !esito.presente) {
        menu->DisattivaViste();
        Messaggio(nullptr,
                  QStringLiteral("L'archivio dati non esiste o è vuoto.\r\n"
                                 "Devi inserire almeno un orario per poter\r\n"
                                 "usufruire delle funzioni del programma."),
                  Titolo, QMessageBox::Information);
    }
    // From here on the window looks after itself (it deletes itself when closed).
    Menu* finestra = menu.release();
    finestra->show();
    finestra->activateWindow();
    return true;
}

} // namespace tempix
