#include "views/Avvio.h"

#include "core/StatoArchivio.h"
#include "views/Menu.h"
#include "views/Messaggi.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

namespace tempix {
namespace {

bool bloccato = false;

const QString Titolo = QStringLiteral("Tempix timbratura");

} // namespace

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

void AvviaProgramma() {
    // Qt's own texts (context menus, standard buttons) in Italian when the translation is installed.
    static bool tradotto = false;
    if (!tradotto) {
        tradotto = true;
        auto* traduzione = new QTranslator(QCoreApplication::instance());
        if (traduzione->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(traduzione);
    }

    const EsitoAvvio esito = Stato().PreparaAvvio();
    bloccato = !esito.leggibile;

    auto* menu = new Menu;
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
    menu->show();
    menu->activateWindow();
}

} // namespace tempix
