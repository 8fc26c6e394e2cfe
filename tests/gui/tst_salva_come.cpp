// "Salva come PDF…" and "Esporta CSV…" beside every print button: the
// dialog proposes the usual name in the documents folder, an existing file
// is replaced only after a Yes, the CSV is the command line's, and giving up
// writes nothing.
#include "GuiFixture.h"

#include "app/RigaDiComando.h"
#include "finestre/Stampe.h"
#include "tst_report_pdf.h"

#include <QPushButton>
#include <QStandardPaths>

#include <sstream>
#include <sys/stat.h>

using namespace tempix;
using namespace tempix::prova;

namespace {

// Reads the whole file in one go; a file that cannot be opened reads as an empty array instead of
// failing the test, so the comparisons below just see no content.
QByteArray Leggi(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Drives the PDF and CSV buttons of the views through a file chooser installed in init: each click
// records the proposed name in proposti and writes to whatever risposta holds at that moment, with
// documenti as the folder for the chosen files.
class TestSalvaCome : public QObject {
    Q_OBJECT

    QTemporaryDir documenti;
    // Names the chooser proposed, one per click, in click order.
    QStringList proposti;
    // The chooser's answer; left empty it is a user who gives up, which the first test expects to
    // write nothing and show no message.
    QString risposta;

private slots:
    // Runs before every test slot: clearing both lists keeps one test's proposals and answer out
    // of the next, and the lambda reads risposta through this, so assignments made after init
    // still reach later clicks.
    void init() {
        proposti.clear();
        risposta.clear();
        ImpostaSceltaFile([this](const QString&, const QString& proposto) {
            proposti << proposto;
            return risposta;
        });
    }
    // Removes the chooser after every test slot, so nothing keeps calling a lambda that captures
    // this test object.
    void cleanup() { ImpostaSceltaFile(nullptr); }

    void ogni_vista_ha_i_suoi_comandi() {
        Ambiente a;
        a.CaricaArchivio(Ambiente::LeggiFile(QStringLiteral(TEMPIX_TEST_DATA "/reports/tempix.txt")));
        // Test mode makes writableLocation give a test folder, so the expected proposals do not
        // depend on the user's real documents folder.
        QStandardPaths::setTestModeEnabled(true);
        const QString cartella = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        struct Caso {
            std::function<void()> apri;
            const char* finestra;
            const char* pdf;
        };
        // Each case opens a view, names its window and gives the PDF name it should propose; for
        // example, month 3 of 2008 gives "Marzo 2008.pdf".
        const Caso casi[] = {{[] { Finestre::ApriMese(2008, 3); }, "mese", "Marzo 2008.pdf"},
                             {[] { Finestre::ApriAnno(2007); }, "anno", "Tempix 2007.pdf"},
                             {[] { Finestre::ApriAnni(); }, "Anni", "Tempix 2006 - 2008.pdf"}};
        for (const Caso& c : casi) {
            c.apri();
            QWidget* vista = Finestra(QString::fromLatin1(c.finestra));
            QVERIFY(vista);
            auto* pdf = Controllo<QPushButton>(vista, QStringLiteral("cmdSalvaPdf"));
            auto* csv = Controllo<QPushButton>(vista, QStringLiteral("cmdEsportaCsv"));
            QCOMPARE(pdf->text().remove('&'), QStringLiteral("Salva come PDF…"));
            QCOMPARE(csv->text().remove('&'), QStringLiteral("Esporta CSV…"));
            // Given up: nothing written, nothing said.
            proposti.clear();
            pdf->click();
            csv->click();
            QString base = QString::fromLatin1(c.pdf);
            // Dropping the four characters of ".pdf" turns "Marzo 2008.pdf" into "Marzo 2008", so
            // the CSV proposal is expected as "Marzo 2008.csv" in the same folder.
            base.chop(4);
            QCOMPARE(proposti, (QStringList{QDir(cartella).filePath(QString::fromLatin1(c.pdf)),
                                            QDir(cartella).filePath(base + QStringLiteral(".csv"))}));
            QVERIFY(Mostrati().isEmpty());
            // Chosen: the report, whole and readable.
            risposta = documenti.filePath(QString::fromLatin1(c.pdf));
            pdf->click();
            QVERIFY(Leggi(risposta).startsWith("%PDF-1.3"));
            QVERIFY(lettura::QpdfPassa(risposta));
            risposta.clear();
            // Closes the view before the next case opens its own.
            Ambiente::ChiudiFinestre();
        }
        // Aperti lists what the program opened; a saved copy must not appear there.
        QVERIFY(a.Aperti().isEmpty()); // a copy to keep is not opened
    }

    void csv_come_la_riga_di_comando_e_sostituzione_chiesta() {
        Ambiente a;
        a.CaricaArchivio(Ambiente::LeggiFile(QStringLiteral(TEMPIX_TEST_DATA "/reports/tempix.txt")));
        Finestre::ApriMese(2008, 3);
        QWidget* vista = Finestra(QStringLiteral("mese"));
        auto* csv = Controllo<QPushButton>(vista, QStringLiteral("cmdEsportaCsv"));
        risposta = documenti.filePath(QStringLiteral("marzo.csv"));
        csv->click();
        std::ostringstream uscita, errori;
        // The file the button wrote must equal, byte for byte, what the command line prints for
        // --csv-month 2008-03.
        QCOMPARE(EseguiComando({"--csv-month", "2008-03"}, uscita, errori), 0);
        QCOMPARE(Leggi(risposta), QByteArray::fromStdString(uscita.str()));

        // The file is there: replaced only after a Yes, and "No" is the answer that keeps it.
        QFile f(risposta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("mio");
        f.close();
        // Rispondi sets the answer of the next message box; with No the hand-written "mio" must
        // survive.
        Rispondi(QMessageBox::No);
        csv->click();
        QCOMPARE(Mostrati().size(), 1);
        QVERIFY(Mostrati()[0].testo.contains(QStringLiteral("esiste già")));
        QCOMPARE(Mostrati()[0].pulsanti, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(Leggi(risposta), QByteArray("mio"));
        Rispondi(QMessageBox::Yes);
        csv->click();
        QCOMPARE(Leggi(risposta), QByteArray::fromStdString(uscita.str()));
        // Nothing is left beside it.
        QCOMPARE(QDir(documenti.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("marzo")),
                 QStringList{"marzo.csv"});
    }

    void scrittura_fallita_detta() {
        Ambiente a;
        a.CaricaArchivio(Ambiente::LeggiFile(QStringLiteral(TEMPIX_TEST_DATA "/reports/tempix.txt")));
        Finestre::ApriAnni();
        QWidget* vista = Finestra(QStringLiteral("Anni"));
        // A folder in the way of the file: refused before any question about replacing it.
        risposta = documenti.filePath(QStringLiteral("cartella.csv"));
        // mkpath makes cartella.csv a folder with a subfolder in it; the single warning shows that
        // no replace question came first.
        QVERIFY(QDir().mkpath(risposta + QStringLiteral("/dentro")));
        Controllo<QPushButton>(vista, QStringLiteral("cmdEsportaCsv"))->click();
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati()[0].icona, QMessageBox::Warning);
        QVERIFY2(Mostrati()[0].testo.startsWith(QStringLiteral("Impossibile scrivere il file")),
                 qPrintable(Mostrati()[0].testo));
        QVERIFY2(Mostrati()[0].testo.contains(QStringLiteral("non è un file normale ma una cartella")),
                 qPrintable(Mostrati()[0].testo));
        QVERIFY(QFileInfo(risposta + QStringLiteral("/dentro")).isDir());
    }

    // Neither button ever writes over a file of the data folder, named
    // directly or through a link elsewhere: the message names it, no
    // question is asked, the archive stays as it was.
    void file_dei_dati_rifiutati() {
        Ambiente a;
        a.CaricaArchivio(Ambiente::LeggiFile(QStringLiteral(TEMPIX_TEST_DATA "/reports/tempix.txt")));
        // Snapshot of the archive's bytes, compared once all clicks are done.
        const QByteArray archivio = Leggi(a.PercorsoArchivio());
        const QString collegamento = documenti.filePath(QStringLiteral("collegamento.pdf"));
        // The link bears a .pdf name in the documents folder, so only its target marks it as the
        // archive.
        QVERIFY(QFile::link(a.PercorsoArchivio(), collegamento));
        Finestre::ApriMese(2008, 3);
        QWidget* vista = Finestra(QStringLiteral("mese"));
        // Three targets times two buttons gives six clicks; the .bak path does not exist yet and
        // must still be refused.
        for (const QString& bersaglio : {a.PercorsoArchivio(), collegamento, a.Cartella() + "tempix.txt.bak"}) {
            for (const char* pulsante : {"cmdSalvaPdf", "cmdEsportaCsv"}) {
                Mostrati().clear();
                risposta = bersaglio;
                Controllo<QPushButton>(vista, QString::fromLatin1(pulsante))->click();
                QCOMPARE(Mostrati().size(), 1);
                const MessaggioMostrato m = Mostrati()[0];
                QCOMPARE(m.icona, QMessageBox::Warning);
                QVERIFY2(m.testo.contains(bersaglio), qPrintable(m.testo));
                // A .bak target is called the backup copy, any other the data archive.
                QVERIFY2(m.testo.contains(bersaglio.endsWith(".bak") ? QStringLiteral("la copia di sicurezza")
                                                                     : QStringLiteral("l'archivio dei dati")),
                         qPrintable(m.testo));
            }
        }
        QCOMPARE(Leggi(a.PercorsoArchivio()), archivio);
        QVERIFY(QFileInfo(collegamento).isSymLink());
        // Refusing the .bak path must not create it either.
        QVERIFY(!QFile::exists(a.Cartella() + "tempix.txt.bak"));
    }

    // Both buttons keep to regular files that are not read-only.
    void solo_file_normali() {
        Ambiente a;
        a.CaricaArchivio(Ambiente::LeggiFile(QStringLiteral(TEMPIX_TEST_DATA "/reports/tempix.txt")));
        const QString fifo = documenti.filePath(QStringLiteral("fifo.pdf"));
        // mkfifo makes a named pipe readable and writable by the owner only; it exists but is not
        // a regular file.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString sola = documenti.filePath(QStringLiteral("sola.pdf"));
        {
            QFile f(sola);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("mio");
        }
        // Leaving only ReadOwner makes the file read-only for everyone, its owner included.
        QVERIFY(QFile::setPermissions(sola, QFile::ReadOwner));
        Finestre::ApriAnni();
        QWidget* vista = Finestra(QStringLiteral("Anni"));
        // Each target paired with the word its warning must contain.
        const QPair<QString, QString> casi[] = {{fifo, QStringLiteral("FIFO")}, {sola, QStringLiteral("sola lettura")}};
        for (const auto& [bersaglio, detto] : casi) {
            for (const char* pulsante : {"cmdSalvaPdf", "cmdEsportaCsv"}) {
                Mostrati().clear();
                risposta = bersaglio;
                Controllo<QPushButton>(vista, QString::fromLatin1(pulsante))->click();
                QCOMPARE(Mostrati().size(), 1);
                QVERIFY2(Mostrati()[0].testo.contains(detto), qPrintable(Mostrati()[0].testo));
            }
        }
        QCOMPARE(Leggi(sola), QByteArray("mio"));
        // The pipe is still there, and still not a regular file.
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    }
};

QTEST_MAIN(TestSalvaCome)
#include "tst_salva_come.moc"
