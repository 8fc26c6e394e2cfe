// The start-up: absent, empty, damaged and unreadable archives.
#include "GuiFixture.h"

#include "views/Avvio.h"

#include <QComboBox>
#include <QDir>
#include <QLockFile>
#include <QPushButton>

#include <sys/wait.h>
#include <unistd.h>

using namespace tempix;
using namespace tempix::prova;

namespace {

const char* const BottoniViste[] = {"cmdMese", "cmdAnno", "cmdAnni", "cmdRicerca"};

const QString Vuoto = QStringLiteral("L'archivio dati non esiste o è vuoto.\r\n"
                                     "Devi inserire almeno un orario per poter\r\n"
                                     "usufruire delle funzioni del programma.");

} // namespace

class TestAvvio : public QObject {
    Q_OBJECT

private slots:
    void primo_avvio_senza_archivio() {
        Ambiente a;
        Finestre::Avvio();
        QCOMPARE(TestiMostrati(), QStringList{Vuoto});
        QCOMPARE(Mostrati().first().titolo, QStringLiteral("Tempix timbratura"));
        QCOMPARE(Mostrati().first().icona, QMessageBox::Information);
        QWidget* menu = Finestra("Menu");
        QVERIFY(menu);
        for (const char* nome : BottoniViste)
            QVERIFY2(!Controllo<QPushButton>(menu, nome)->isEnabled(), nome);
        QVERIFY(Controllo<QPushButton>(menu, "cmdInserisci")->isEnabled());
        QVERIFY(Controllo<QPushButton>(menu, "cmdGuida")->isEnabled());
        QCOMPARE(Controllo<QComboBox>(menu, "cboAnno")->count(), 0);
        QCOMPARE(Controllo<QComboBox>(menu, "cboMese")->count(), 0);
        QVERIFY(!QFile::exists(a.PercorsoArchivio()));
    }

    void messaggio_prima_della_finestra() {
        Ambiente a;
        // At the moment the notice shows, the main window is loaded (buttons
        // already disabled) but not yet on screen.
        int caricate = 0;
        bool visibile = true;
        bool disattivato = false;
        QuandoMostrato([&](const MessaggioMostrato&) {
            QWidget* menu = FinestraAncheNascosta("Menu");
            caricate = menu ? 1 : 0;
            visibile = menu && menu->isVisible();
            disattivato = menu && !Controllo<QPushButton>(menu, "cmdMese")->isEnabled();
        });
        Finestre::Avvio();
        QuandoMostrato(nullptr);
        QCOMPARE(caricate, 1);
        QVERIFY(!visibile);
        QVERIFY(disattivato);
        QVERIFY(Finestra("Menu"));
    }

    void archivio_vuoto_come_assente() {
        Ambiente a;
        a.ScriviArchivio({});
        QVERIFY(QFile::exists(a.PercorsoArchivio()));
        Finestre::Avvio();
        QCOMPARE(TestiMostrati(), QStringList{Vuoto});
        QWidget* menu = Finestra("Menu");
        QVERIFY(menu);
        for (const char* nome : BottoniViste)
            QVERIFY(!Controllo<QPushButton>(menu, nome)->isEnabled());
    }

    void archivio_di_una_riga() {
        Ambiente a;
        a.ScriviArchivio({"5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00"});
        Finestre::Avvio();
        QVERIFY(Mostrati().isEmpty());
        QWidget* menu = Finestra("Menu");
        QVERIFY(menu);
        for (const char* nome : BottoniViste)
            QVERIFY(Controllo<QPushButton>(menu, nome)->isEnabled());
        QCOMPARE(Controllo<QComboBox>(menu, "cboAnno")->currentText(), QStringLiteral("2008"));
        QCOMPARE(Controllo<QComboBox>(menu, "cboMese")->currentText(), QStringLiteral("Marzo"));
    }

    void righe_danneggiate_segnalate_una_volta() {
        Ambiente a;
        a.ScriviArchivio({"5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00", "riga rovinata", "",
                          "7/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00", "8/3/2008;25.00.00;0;0;X;0"});
        Finestre::Avvio();
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati().first().icona, QMessageBox::Warning);
        QCOMPARE(Mostrati().first().titolo, QStringLiteral("Tempix timbratura"));
        // The blank line 3 holds nothing: it is not reported.
        const QString testo = Mostrati().first().testo;
        QVERIFY2(testo.contains("Le righe 2, 5 "), qPrintable(testo));
        QWidget* menu = Finestra("Menu");
        QVERIFY(menu);
        QVERIFY(Controllo<QPushButton>(menu, "cmdMese")->isEnabled());
        // Going back to the main window does not warn again.
        Mostrati().clear();
        Finestre::ApriOrario();
        Finestra("Orario")->close();
        QVERIFY(Mostrati().isEmpty());
    }

    void testo_righe_danneggiate() {
        QCOMPARE(TestoRigheDanneggiate({4}),
                 QStringLiteral("La riga 4 dell'archivio è danneggiata e non viene considerata nei conteggi.\r\n"
                                "Resta comunque nel file, in fondo, senza modifiche."));
        std::vector<std::size_t> molte;
        for (std::size_t i = 1; i <= 25; ++i)
            molte.push_back(i * 2);
        const QString t = TestoRigheDanneggiate(molte);
        QVERIFY(t.startsWith("Le righe 2, 4, 6,"));
        QVERIFY2(t.contains("40 e altre 5 dell'archivio"), qPrintable(t));
        QVERIFY(!t.contains("42"));
    }

    void archivio_illeggibile_non_viene_toccato() {
        Ambiente a;
        // A folder where the file should be: it exists but cannot be read as a file.
        QVERIFY(QDir().mkpath(a.PercorsoArchivio()));
        QVERIFY(QFile::exists(a.PercorsoArchivio() + "/"));
        Finestre::Avvio();
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati().first().icona, QMessageBox::Critical);
        QVERIFY(Mostrati().first().testo.startsWith("Impossibile leggere l'archivio"));
        QVERIFY(!Mostrati().first().testo.contains(Vuoto));
        QVERIFY(ArchivioBloccato());
        QWidget* menu = Finestra("Menu");
        QVERIFY(menu);
        for (const char* nome : BottoniViste)
            QVERIFY(!Controllo<QPushButton>(menu, nome)->isEnabled());
        QVERIFY(!Controllo<QPushButton>(menu, "cmdInserisci")->isEnabled());
        QVERIFY(Controllo<QPushButton>(menu, "cmdGuida")->isEnabled());
        QVERIFY(QFileInfo(a.PercorsoArchivio()).isDir());
    }

    // Another copy of the program holds the data folder: this one says so,
    // shows no window and leaves the archive alone.
    void seconda_copia_non_parte() {
        Ambiente a;
        const QStringList righe{"5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00"};
        a.ScriviArchivio(righe);
        QLockFile altra(a.Cartella() + "tempix.lock");
        QVERIFY(altra.tryLock(0));
        QVERIFY(!Finestre::Avvio());
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati().first().icona, QMessageBox::Warning);
        QVERIFY(Mostrati().first().testo.startsWith(QStringLiteral("Tempix timbratura è già aperto.")));
        QVERIFY(!FinestraAncheNascosta("Menu"));
        QVERIFY(Stato().Archivio.empty());
        QCOMPARE(a.LeggiArchivio(), righe);

        // Once the other copy has gone, the program starts normally.
        altra.unlock();
        Mostrati().clear();
        QVERIFY(Finestre::Avvio());
        QVERIFY(Finestra("Menu"));
        QCOMPARE(Stato().Archivio.size(), std::size_t{1});
    }

    // A copy that died without releasing its lock does not block the next start.
    void blocco_di_una_copia_morta() {
        Ambiente a;
        const QString percorso = a.Cartella() + "tempix.lock";
        const pid_t figlio = fork();
        if (figlio == 0) {
            QLockFile blocco(percorso);
            _exit(blocco.tryLock(0) ? 0 : 1);
        }
        int stato = 0;
        QCOMPARE(waitpid(figlio, &stato, 0), figlio);
        QVERIFY(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
        QVERIFY(QFile::exists(percorso));
        QVERIFY(Finestre::Avvio());
        QVERIFY(Finestra("Menu"));
        QVERIFY(TestiMostrati().isEmpty() || !TestiMostrati().first().contains("già aperto"));
    }
};

QTEST_MAIN(TestAvvio)
#include "tst_avvio.moc"
