#include "finestre/AvvisoArchivio.h"

#include "core/StatoArchivio.h"
#include "finestre/Messaggi.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>

namespace tempix {

QString TestoPerditaArchivio(const PerditaArchivio& perdita) {
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    return QStringLiteral("Il file dell'archivio ora contiene %1 giorni; ne erano aperti %2. "
                          "Ripristinare i giorni aperti?")
        .arg(italiano.toString(static_cast<qulonglong>(perdita.giorniNelFile)),
             italiano.toString(static_cast<qulonglong>(perdita.giorniAperti)));
}

AvvisoArchivio& AvvisoArchivio::Istanza() {
    static AvvisoArchivio* avviso = new AvvisoArchivio(QCoreApplication::instance());
    return *avviso;
}

AvvisoArchivio::AvvisoArchivio(QObject* parent) : QObject(parent) {
    // The state may tell from the start-up's reading thread: a queued signal
    // then reaches the windows on theirs.
    Stato().Osserva([this] { emit cambiato(); });
    // Asked from a change or a look at the file, always on the windows' thread.
    Stato().ImpostaDomandaPerdita([](const PerditaArchivio& perdita) {
        return Messaggio(QApplication::activeWindow(), TestoPerditaArchivio(perdita),
                         QStringLiteral("Tempix timbratura"), QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::Yes) == QMessageBox::Yes;
    });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState stato) {
            if (stato != Qt::ApplicationActive)
                return;
            // Putting the open days back is a save: its failure is said (a
            // file that cannot be read was said at start-up and stays so).
            if (const Esito esito = Stato().Aggiorna(); !esito && !Stato().Illeggibile())
                Messaggio(QApplication::activeWindow(), QString::fromStdString(esito.motivo),
                          QStringLiteral("Tempix timbratura"), QMessageBox::Warning);
        });
}

} // namespace tempix
