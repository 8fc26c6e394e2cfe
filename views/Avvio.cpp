#include "views/Avvio.h"

#include "core/StatoArchivio.h"
#include "finestre/FileTemporanei.h"
#include "finestre/Messaggi.h"
#include "finestre/Risorse.h"
#include "grid/GridExport.h"
#include "views/Menu.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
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
std::unique_ptr<QLockFile> bloccoCopia;

bool PrendiBloccoCopia(const StatoArchivio& stato) {
    const QString cartella = QString::fromStdString(stato.Cartella());
    const QString percorso = cartella + QStringLiteral("tempix.lock");
    if (bloccoCopia && bloccoCopia->fileName() == percorso && bloccoCopia->isLocked())
        return true;
    bloccoCopia.reset();
    QDir().mkpath(cartella);
    auto blocco = std::make_unique<QLockFile>(percorso);
    // Age alone never makes a lock stale: only the death of the copy that holds it.
    blocco->setStaleLockTime(0);
    if (!blocco->tryLock(0)) {
        // A lock that cannot even be created (read-only folder) does not stop
        // the program: only another living copy does.
        if (blocco->error() != QLockFile::LockFailedError)
            return true;
        return false;
    }
    bloccoCopia = std::move(blocco);
    return true;
}

// What the start-up learns away from the windows: whether the data folder is
// ours and, only then, what the archive holds.
struct Preparazione {
    bool altraCopia = false;
    EsitoAvvio esito;
};

Preparazione PrendiCartellaELeggi(StatoArchivio& stato) {
    Preparazione p;
    if (!PrendiBloccoCopia(stato))
        p.altraCopia = true;
    else
        p.esito = stato.PreparaAvvio();
    return p;
}

const QString Titolo = QStringLiteral("Tempix timbratura");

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
    const Preparazione pronta = preparazione.get();
    if (pronta.altraCopia) {
        menu.reset();
        Messaggio(nullptr,
                  QStringLiteral("Tempix timbratura è già aperto.\r\n"
                                 "Usa la finestra già aperta: una seconda copia del programma\r\n"
                                 "potrebbe sovrascrivere le modifiche della prima."),
                  Titolo, QMessageBox::Warning);
        return false;
    }

    const EsitoAvvio& esito = pronta.esito;
    bloccato = !esito.leggibile;
    menu->Carica(esito.presente);
    if (!esito.leggibile) {
        Messaggio(nullptr,
                  QStringLiteral("Impossibile leggere l'archivio dei dati:\r\n%1\r\n"
                                 "Il file non verrà modificato: l'inserimento di nuovi orari resta "
                                 "disattivato finché l'archivio non potrà essere letto.")
                      .arg(QString::fromStdString(esito.motivo)),
                  Titolo, QMessageBox::Critical);
    } else if (!esito.righeDanneggiate.empty()) {
        Messaggio(nullptr, TestoRigheDanneggiate(esito.righeDanneggiate), Titolo, QMessageBox::Warning);
    }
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
