// The start-up: absent, empty, damaged and unreadable archives.
#include "GuiFixture.h"

#include "core/BloccoCopia.h"
#include "tests/core/ProveSistema.h"
#include "views/Avvio.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
    // names the lock file, shows no window and leaves the archive alone.
    void seconda_copia_non_parte() {
        Ambiente a;
        const QStringList righe{"5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00"};
        a.ScriviArchivio(righe);
        BloccoCopia altra(a.Cartella().toStdString());
        QCOMPARE(altra.Prendi().stato, StatoBlocco::Preso);
        QVERIFY(!Finestre::Avvio());
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati().first().icona, QMessageBox::Warning);
        QVERIFY(Mostrati().first().testo.startsWith(QStringLiteral("Tempix timbratura è già aperto.")));
        QVERIFY2(Mostrati().first().testo.contains(QString::fromStdString(altra.Percorso())),
                 qPrintable(Mostrati().first().testo));
        QVERIFY(!FinestraAncheNascosta("Menu"));
        QVERIFY(Stato().Archivio.empty());
        QCOMPARE(a.LeggiArchivio(), righe);
        // The lock is kept out of the data folder, which a sync client may carry elsewhere.
        QVERIFY(!QFileInfo(QString::fromStdString(altra.Percorso())).absolutePath().startsWith(a.Cartella()));
        QCOMPARE(QDir(a.Cartella()).entryList(QDir::Files), QStringList{"tempix.txt"});

        // Once the other copy has gone, the program starts normally.
        altra.Rilascia();
        Mostrati().clear();
        QVERIFY(Finestre::Avvio());
        QVERIFY(Finestra("Menu"));
        QCOMPARE(Stato().Archivio.size(), std::size_t{1});
    }

    // A copy that died without releasing its lock (killed, a power cut) does
    // not block the next start, and nothing is asked.
    void blocco_di_una_copia_morta() {
        Ambiente a;
        const std::string cartella = a.Cartella().toStdString();
        const pid_t figlio = fork();
        if (figlio == 0) {
            BloccoCopia blocco(cartella);
            _exit(blocco.Prendi().stato == StatoBlocco::Preso ? 0 : 1);
        }
        int stato = 0;
        QCOMPARE(waitpid(figlio, &stato, 0), figlio);
        QVERIFY(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
        QVERIFY(Finestre::Avvio());
        QVERIFY(Finestra("Menu"));
        QCOMPARE(TestiMostrati(), QStringList{Vuoto});
    }

    // What a crash, a sync client or a hand left under the lock's name is
    // stale: the program starts without a word about it.
    void blocco_rovinato_data() {
        QTest::addColumn<QString>("caso");
        for (const char* caso : {"vuoto", "spazzatura", "cartella"})
            QTest::newRow(caso) << QString::fromLatin1(caso);
    }
    void blocco_rovinato() {
        QFETCH(QString, caso);
        Ambiente a;
        a.ScriviArchivio({"5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00"});
        const QString percorso = PercorsoBlocco(a);
        if (caso == "cartella")
            QVERIFY(QDir().mkpath(percorso + "/dentro"));
        else
            Ambiente::ScriviFile(percorso, caso == "vuoto" ? QStringList{} : QStringList{"\x01garbage", "pid=x"});
        QVERIFY(Finestre::Avvio());
        QVERIFY(Finestra("Menu"));
        QVERIFY2(Mostrati().isEmpty(), qPrintable(TestiMostrati().join(" | ")));
        QVERIFY(QFileInfo(percorso).isFile());
    }

    // A live process that is not the program holds the lock, or the program
    // on another computer does: the message names the file and asks; No
    // leaves everything as it was, Yes takes the lock over and starts.
    void blocco_di_un_altro_data() {
        QTest::addColumn<QString>("contenuto");
        QTest::addColumn<QString>("detto");
        QTest::newRow("altro programma") << QStringLiteral("non sono Tempix\n") << QStringLiteral("altro programma");
        QTest::newRow("altro computer")
            << QStringLiteral("Tempix timbratura\npid=1\ncomputer=portatile-casa\ncartella=/home/u/dati\n")
            << QStringLiteral("sul computer \"portatile-casa\"");
    }
    void blocco_di_un_altro() {
        QFETCH(QString, contenuto);
        QFETCH(QString, detto);
        Ambiente a;
        a.ScriviArchivio({"5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00"});
        const QString percorso = PercorsoBlocco(a);
        {
            QFile f(percorso);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenuto.toUtf8());
        }
        const int altro = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(altro >= 0);
        QCOMPARE(flock(altro, LOCK_EX), 0);

        Rispondi(QMessageBox::No);
        QVERIFY(!Finestre::Avvio());
        QCOMPARE(Mostrati().size(), 1);
        const MessaggioMostrato domanda = Mostrati().first();
        QCOMPARE(domanda.icona, QMessageBox::Question);
        QCOMPARE(domanda.pulsanti, QMessageBox::Yes | QMessageBox::No);
        QVERIFY2(domanda.testo.contains(percorso), qPrintable(domanda.testo));
        QVERIFY2(domanda.testo.contains(detto), qPrintable(domanda.testo));
        QVERIFY(!FinestraAncheNascosta("Menu"));
        QVERIFY(Stato().Archivio.empty());

        Mostrati().clear();
        Rispondi(QMessageBox::Yes);
        QVERIFY(Finestre::Avvio());
        QCOMPARE(Mostrati().size(), 1);
        QVERIFY(Finestra("Menu"));
        QCOMPARE(Stato().Archivio.size(), std::size_t{1});
        // The lock is this copy's now: a further one meets it.
        QCOMPARE(BloccoCopia(a.Cartella().toStdString()).Prendi().stato, StatoBlocco::AltraCopia);
        ::close(altro);
    }

    // A data folder whose name is taken by a file: the start-up says so,
    // naming it, instead of calling the archive missing; nothing can be inserted.
    void cartella_dati_che_e_un_file() {
        Ambiente a;
        const QString file = a.Cartella() + "non-una-cartella";
        Ambiente::ScriviFile(file, {"x"});
        qputenv("TEMPIX_DIR", QFile::encodeName(file));
        Stato() = StatoArchivio(PercorsoProgramma());
        QVERIFY(Finestre::Avvio());
        QCOMPARE(Mostrati().size(), 1);
        const MessaggioMostrato m = Mostrati().first();
        QCOMPARE(m.icona, QMessageBox::Critical);
        QVERIFY2(m.testo.contains(file + " non è una cartella"), qPrintable(m.testo));
        QVERIFY(!m.testo.contains(QStringLiteral("non esiste o è vuoto")));
        QWidget* menu = Finestra("Menu");
        QVERIFY(menu);
        QVERIFY(!Controllo<QPushButton>(menu, "cmdInserisci")->isEnabled());
        QCOMPARE(Ambiente::LeggiFile(file), QStringList{"x"});
    }

    // A FIFO as the archive does not hang the start-up, and one as the
    // default hours neither the start-up nor the insert form: each is named
    // and the program stays usable.
    void file_speciali_non_bloccano() {
        const prova::Sveglia sveglia(60);
        {
            Ambiente a;
            QCOMPARE(mkfifo(QFile::encodeName(a.PercorsoArchivio()).constData(), 0600), 0);
            QVERIFY(Finestre::Avvio());
            QCOMPARE(Mostrati().size(), 1);
            QCOMPARE(Mostrati().first().icona, QMessageBox::Critical);
            QVERIFY2(Mostrati().first().testo.contains("FIFO"), qPrintable(Mostrati().first().testo));
            QVERIFY(Finestra("Menu"));
            QVERIFY(ArchivioBloccato());
        }
        Ambiente a;
        a.ScriviArchivio({"5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00"});
        QCOMPARE(mkfifo(QFile::encodeName(a.PercorsoOrePreviste()).constData(), 0600), 0);
        QVERIFY(Finestre::Avvio());
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati().first().icona, QMessageBox::Warning);
        QVERIFY(Mostrati().first().testo.contains("orepre.txt"));
        QVERIFY(Mostrati().first().testo.contains("FIFO"));
        Finestre::ApriOrario();
        Elabora();
        QWidget* orario = Finestra("Orario");
        QVERIFY(orario);
        QCOMPARE(Controllo<QLineEdit>(orario, "txtFisso")->text(), QStringLiteral("07.12.00"));
    }

private:
    static QString PercorsoBlocco(const Ambiente& a) {
        const std::string cartella = CartellaBlocchi();
        return QString::fromStdString(cartella + NomeBlocco(a.Cartella().toStdString()));
    }
};

QTEST_MAIN(TestAvvio)
#include "tst_avvio.moc"
