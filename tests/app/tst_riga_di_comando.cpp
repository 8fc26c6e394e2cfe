// The command line against a fixture archive: reports and CSV of a month, a
// year and all years, their errors and exit statuses; the real program with
// no display; and a month report equal to the one printed from the month view.
#include "GuiFixture.h"

#include "app/RigaDiComando.h"
#include "grid/ListGrid.h"
#include "tests/core/ProveSistema.h"

#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <sstream>
#include <sys/stat.h>

using namespace tempix;
using namespace tempix::prova;

namespace {

// `stato` starts at -1, so a run that never set it cannot pass as exit code 0.
struct Risultato {
    int stato = -1;
    std::string uscita;
    std::string errori;
};

// Runs the command line in process, capturing standard output and standard error in separate
// strings.
Risultato Esegui(std::vector<std::string> argomenti) {
    std::ostringstream uscita, errori;
    Risultato r;
    r.stato = EseguiComando(argomenti, uscita, errori);
    r.uscita = uscita.str();
    r.errori = errori.str();
    return r;
}

// An unreadable or missing file gives an empty array, so a later `startsWith` check fails instead
// of crashing.
QByteArray Leggi(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The PDF without its creation date, the only thing two runs may differ in.
QByteArray SenzaData(QByteArray pdf) {
    // Matches the fourteen-digit timestamp plus any zone suffix up to `)`, and replaces the whole
    // value with an empty `D:`.
    static const QRegularExpression data(QStringLiteral("/CreationDate \\(D:[0-9]{14}[^)]*\\)"));
    return QString::fromLatin1(pdf).replace(data, QStringLiteral("/CreationDate (D:)")).toLatin1();
}

} // namespace

// A single `uscite` folder lives as long as the test object, so files written by earlier tests
// remain for later ones; each test gets a fresh archive from `init`.
class RigaDiComandoTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Ambiente> ambiente;
    QTemporaryDir uscite;
    QString vecchiaCartella;

    std::string Uscita(const char* nome) const { return QFile::encodeName(uscite.filePath(nome)).toStdString(); }

private slots:
    // The fixed date of 13 December 2026 is the one the daily backup name `copie/2026-12-13.txt`
    // further on is built from.
    void init() {
        ambiente =
            std::make_unique<Ambiente>(Data{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{13}});
        ambiente->ScriviArchivio(Ambiente::LeggiFile(QStringLiteral(TEMPIX_TEST_DATA "/reports/tempix.txt")));
        vecchiaCartella = QDir::currentPath();
        // Switching to the output folder makes reports written without -o land in `uscite`, where
        // the tests look for them.
        QVERIFY(QDir::setCurrent(uscite.path()));
    }
    // The working folder is restored before the environment is torn down, so no later test runs
    // inside a removed folder.
    void cleanup() {
        QDir::setCurrent(vecchiaCartella);
        ambiente.reset();
    }

    void riconosce_le_sue_opzioni() {
        QVERIFY(ComandoRichiesto({"--help"}));
        QVERIFY(ComandoRichiesto({"--csv-all"}));
        QVERIFY(ComandoRichiesto({"--output=x.pdf", "--report-all"}));
        // Qt's own options and no options at all open the windows.
        QVERIFY(!ComandoRichiesto({}));
        QVERIFY(!ComandoRichiesto({"-platform", "offscreen"}));
    }

    void aiuto_e_versione() {
        const Risultato aiuto = Esegui({"--help"});
        QCOMPARE(aiuto.stato, 0);
        // Each option must be named in the help text; the option itself is printed when one is
        // missing.
        for (const char* opzione : {"--report-month", "--report-year", "--report-all", "--csv-month", "--csv-year",
                                    "--csv-all", "--output", "--data-dir", "--version"})
            QVERIFY2(aiuto.uscita.find(opzione) != std::string::npos, opzione);
        const Risultato versione = Esegui({"--version"});
        QCOMPARE(versione.stato, 0);
        QCOMPARE(QString::fromStdString(versione.uscita), QStringLiteral("Tempix timbratura 7.0.0\n"));
    }

    // Each report under its usual name in the current folder, or under -o.
    void report() {
        struct Caso {
            std::vector<std::string> argomenti;
            const char* file;
            const char* titolo;
        };
        const Caso casi[] = {
            {{"--report-month", "2008-03"}, "Marzo 2008.pdf", "Tempix timbrature del mese di MARZO 2008"},
            {{"--report-year", "2007"}, "Tempix 2007.pdf", "Tempix timbrature anno 2007"},
            {{"--report-all"}, "Tempix 2006 - 2008.pdf", "Riepilogo orari di servizio ANNI 2006 - 2008"},
            {{"--report-month", "2008-04", "-o", Uscita("aprile.pdf")}, "aprile.pdf", "MESE DI APRILE 2008"},
        };
        for (const Caso& c : casi) {
            const Risultato r = Esegui(c.argomenti);
            QCOMPARE(r.stato, 0);
            QVERIFY2(r.errori.empty(), r.errori.c_str());
            const QString file = uscite.filePath(QString::fromUtf8(c.file));
            // The header check comes first; `qpdf --check` then validates the structure and
            // `pdftotext` extracts the text to find the title.
            QVERIFY2(Leggi(file).startsWith("%PDF-1.3"), c.file);
            QProcess qpdf;
            qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
            QVERIFY(qpdf.waitForFinished());
            QCOMPARE(qpdf.exitCode(), 0);
            QProcess testo;
            testo.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
            QVERIFY(testo.waitForFinished());
            QVERIFY2(QString::fromUtf8(testo.readAllStandardOutput())
                         .contains(QString::fromUtf8(c.titolo), Qt::CaseInsensitive),
                     c.titolo);
        }
        // The archive is read, never written: not even its index appears.
        QVERIFY(!QFile::exists(ambiente->Cartella() + QStringLiteral("tempix.idx")));
    }

    void csv() {
        const Risultato mese = Esegui({"--csv-month", "2008-03"});
        QCOMPARE(mese.stato, 0);
        QVERIFY(mese.uscita.starts_with(
            "Giorno,Data,Entrata,Uscita,Salto riposo,Servizio,Ore lav.,Previste,Differenza\r\n"));
        // One line per day of March, each with nine fields.
        QCOMPARE(QString::fromStdString(mese.uscita).count(QStringLiteral("/3/2008,")), 31);
        // `-o -` selects standard output, so it must give byte for byte the same text as no -o.
        QCOMPARE(Esegui({"--csv-month", "2008-03", "-o", "-"}).uscita, mese.uscita);

        const Risultato anno = Esegui({"--csv-year", "2007", "--output", Uscita("2007.csv")});
        QCOMPARE(anno.stato, 0);
        QVERIFY(anno.uscita.empty());
        const QByteArray scritto = Leggi(uscite.filePath(QStringLiteral("2007.csv")));
        QVERIFY(scritto.startsWith("Mese,Giornate,"));
        // Thirteen CRLF endings: the header plus one row for each month.
        QCOMPARE(scritto.count("\r\n"), 13);

        const Risultato anni = Esegui({"--csv-all", "--data-dir", ambiente->Cartella().toStdString()});
        QCOMPARE(anni.stato, 0);
        QVERIFY(anni.uscita.starts_with("Anno,"));
        // In the all-years CSV the newest year comes first, so the 2008 row comes before the 2006
        // row.
        QVERIFY(anni.uscita.find("\r\n2008,") < anni.uscita.find("\r\n2006,"));
    }

    // The patron saint's day of the data folder counts in the command line's figures too.
    void santo_patrono() {
        const auto festivi = [](const std::string& csv) {
            // "Fest. Infr." of the first year row (2008, the newest).
            const auto riga = QString::fromStdString(csv).split(QStringLiteral("\r\n"))[1];
            return riga.split(QLatin1Char(',')).value(4).toInt();
        };
        const int prima = festivi(Esegui({"--csv-all"}).uscita);
        // 4/3/2008 is a Tuesday worked in the fixture.
        Ambiente::ScriviFile(ambiente->Cartella() + QStringLiteral("predefiniti.txt"), {"patrono=04/03"});
        QCOMPARE(festivi(Esegui({"--csv-all"}).uscita), prima + 1);
        // Clears the patron day set during the test so later tests count holidays without it.
        ImpostaPatrono(std::nullopt);
    }

    void errori() {
        const QString vuota = uscite.filePath(QStringLiteral("vuota"));
        QVERIFY(QDir().mkpath(vuota));
        // A folder that cannot be: its name is taken by a file.
        QFile file(uscite.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        struct Caso {
            std::vector<std::string> argomenti;
            int stato;
            const char* messaggio;
        };
        // Exit 2 marks bad usage (period, option, missing command); exit 1 marks failures while
        // running (no data, bad folder, write errors).
        const Caso casi[] = {
            {{"--report-month", "2008-13"}, 2, "periodo non valido \"2008-13\""},
            {{"--csv-month", "3/2008"}, 2, "periodo non valido"},
            {{"--report-year", "08"}, 2, "periodo non valido"},
            {{"--report-month"}, 2, "richiede un periodo"},
            {{"--report-all", "--csv-all"}, 2, "un solo report"},
            {{"--report-all", "--colore"}, 2, "opzione non riconosciuta \"--colore\""},
            {{"--output", "x.pdf"}, 2, "nessun comando"},
            {{"--report-month", "2008-05"}, 1, "nessun orario registrato in Maggio 2008"},
            {{"--csv-year", "1999"}, 1, "nessun orario registrato in 1999"},
            {{"--report-all", "--data-dir", vuota.toStdString()}, 1, "non esiste"},
            {{"--csv-all", "--data-dir", Uscita("nessuna")}, 1, "la cartella dei dati"},
            {{"--report-all", "-o", Uscita("file/x.pdf")}, 1, "impossibile scrivere il report"},
            {{"--csv-all", "-o", Uscita("file/x.csv")}, 1, "impossibile scrivere"},
        };
        for (const Caso& c : casi) {
            const Risultato r = Esegui(c.argomenti);
            QVERIFY2(r.stato == c.stato,
                     qPrintable(QString::fromStdString(c.argomenti[0]) + " gives " + QString::number(r.stato)));
            QVERIFY2(r.errori.find(c.messaggio) != std::string::npos, r.errori.c_str());
            // An error must not also print anything to standard output.
            QVERIFY(r.uscita.empty());
        }
    }

    // -o never replaces a file of a data folder the program knows, named
    // directly or through a link from another folder: exit 1, the file named,
    // the archive and its backup as they were.
    void uscita_sui_file_dei_dati() {
        const std::string dati = ambiente->Cartella().toStdString();
        const QByteArray archivio = Leggi(ambiente->PercorsoArchivio());
        QVERIFY(!archivio.isEmpty());
        QVERIFY(QDir().mkpath(ambiente->Cartella() + "copie"));
        Ambiente::ScriviFile(ambiente->Cartella() + "orepre.txt", {"07.30.00"});
        // A link in the output folder that points to the archive, named like a PDF, tests that
        // links are followed to their target.
        QVERIFY(QFile::link(ambiente->PercorsoArchivio(), uscite.filePath(QStringLiteral("collegamento.pdf"))));
        const QString altra = uscite.filePath(QStringLiteral("altri-dati"));
        QVERIFY(QDir().mkpath(altra));
        // A second data folder, so each target is also tried while another folder is in use.
        QVERIFY(QFile::copy(ambiente->PercorsoArchivio(), altra + "/tempix.txt"));
        struct Bersaglio {
            std::string percorso;
            const char* detto;
        };
        const Bersaglio bersagli[] = {
            {dati + "tempix.txt", "l'archivio dei dati"},
            {Uscita("collegamento.pdf"), "l'archivio dei dati"},
            {dati + "tempix.txt.bak", "la copia di sicurezza"},
            {dati + "orepre.txt", "impostazioni"},
            {dati + "contratto.txt", "contratto"},
            {dati + "copie/2026-12-13.txt", "copia giornaliera"},
        };
        const std::vector<std::vector<std::string>> comandi{
            {"--csv-year", "2008"}, {"--csv-all"}, {"--report-month", "2008-03"}, {"--report-all"}};
        for (const Bersaglio& b : bersagli) {
            for (std::vector<std::string> comando : comandi) {
                // The folder in use, and the one of $TEMPIX_DIR while another is in use.
                for (const std::string& cartella : {dati, QFile::encodeName(altra).toStdString()}) {
                    std::vector<std::string> argomenti = comando;
                    // The data folder and output target are appended, so each command runs twice
                    // per target, once for each folder.
                    argomenti.insert(argomenti.end(), {"--data-dir", cartella, "-o", b.percorso});
                    const Risultato r = Esegui(argomenti);
                    const QString caso = QString::fromStdString(comando[0] + " -o " + b.percorso);
                    QVERIFY2(r.stato == 1, qPrintable(caso));
                    QVERIFY2(r.errori.find(b.detto) != std::string::npos, qPrintable(caso + ": " + r.errori.c_str()));
                    QVERIFY2(r.errori.find(b.percorso) != std::string::npos, r.errori.c_str());
                }
            }
        }
        // After every refused run the archive is byte-identical, the link is still a link, and no
        // backup, contract or daily copy has been created.
        QCOMPARE(Leggi(ambiente->PercorsoArchivio()), archivio);
        QVERIFY(QFileInfo(uscite.filePath(QStringLiteral("collegamento.pdf"))).isSymLink());
        QCOMPARE(QDir(ambiente->Cartella()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"orepre.txt", "tempix.txt"}));
        QVERIFY(QDir(ambiente->Cartella() + "copie").isEmpty());
    }

    // A PDF follows the CSV's rules: no FIFO, no device, no read-only file.
    void uscita_solo_su_file_normali() {
        const prova::Sveglia sveglia(60);
        // Writing to a FIFO with no reader would block, so the command must refuse it before
        // opening it.
        QVERIFY(mkfifo(Uscita("fifo.pdf").c_str(), 0600) == 0);
        Ambiente::ScriviFile(uscite.filePath(QStringLiteral("sola.pdf")), {"mio"});
        QVERIFY(QFile::setPermissions(uscite.filePath(QStringLiteral("sola.pdf")), QFile::ReadOwner));
        struct Caso {
            std::string percorso;
            const char* detto;
        };
        const Caso casi[] = {{Uscita("fifo.pdf"), "FIFO"},
                             {"/dev/null", "dispositivo a caratteri"},
                             {Uscita("sola.pdf"), "sola lettura"}};
        for (const Caso& c : casi) {
            for (const char* comando : {"--report-all", "--csv-all"}) {
                const Risultato r = Esegui({comando, "-o", c.percorso});
                QVERIFY2(r.stato == 1, comando);
                QVERIFY2(r.errori.find(c.detto) != std::string::npos, r.errori.c_str());
            }
        }
        struct stat st {};
        // The FIFO still exists, and the read-only file still holds its text, so neither was
        // replaced.
        QVERIFY(stat(Uscita("fifo.pdf").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
        QCOMPARE(Ambiente::LeggiFile(uscite.filePath(QStringLiteral("sola.pdf"))), QStringList{"mio"});
    }

    // --data-dir naming a file says so, as the windows do.
    void cartella_dati_che_e_un_file() {
        const QString file = uscite.filePath(QStringLiteral("dati.txt"));
        Ambiente::ScriviFile(file, {"x"});
        const Risultato r = Esegui({"--csv-all", "--data-dir", QFile::encodeName(file).toStdString()});
        QCOMPARE(r.stato, 1);
        // The whole message is compared, including the `tempix: ` prefix and the closing newline.
        QCOMPARE(QString::fromStdString(r.errori),
                 QStringLiteral("tempix: La cartella dei dati %1 non è una cartella: è un file normale.\n").arg(file));
    }

    // The real program: no display, no platform plug-in, no window.
    void programma_senza_display() {
        QProcessEnvironment ambienteProcesso = QProcessEnvironment::systemEnvironment();
        // Without these variables Qt has no display to connect to, so the program must finish
        // without creating any window.
        for (const char* variabile : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            ambienteProcesso.remove(QString::fromLatin1(variabile));
        auto esegui = [&](const QStringList& argomenti, QByteArray* uscita = nullptr) {
            QProcess p;
            p.setProcessEnvironment(ambienteProcesso);
            p.setWorkingDirectory(uscite.path());
            p.start(QStringLiteral(TEMPIX_PROGRAMMA), argomenti);
            // A run that has not finished within 60 seconds counts as exit -1, so a hang fails the
            // comparison instead of stalling the test.
            if (!p.waitForFinished(60000))
                return -1;
            if (uscita)
                *uscita = p.readAllStandardOutput();
            return p.exitCode();
        };
        QByteArray uscita;
        QCOMPARE(esegui({QStringLiteral("--help")}, &uscita), 0);
        QVERIFY(uscita.startsWith("Uso: tempix"));
        QCOMPARE(esegui({QStringLiteral("--csv-month"), QStringLiteral("2008-03")}, &uscita), 0);
        // Thirty-two line endings: the header plus the 31 days of March.
        QCOMPARE(uscita.count("\r\n"), 32);
        QCOMPARE(esegui({QStringLiteral("--report-month"), QStringLiteral("2008-03")}), 0);
        QVERIFY(Leggi(uscite.filePath(QStringLiteral("Marzo 2008.pdf"))).startsWith("%PDF-1.3"));
        // A month written with a single digit is a usage error, exit 2.
        QCOMPARE(esegui({QStringLiteral("--report-month"), QStringLiteral("2008-3")}), 2);
    }

    // The month report of the command line is the one the unsorted month view prints.
    void stesso_report_della_vista() {
        // The month view needs the archive and its year list loaded into the shared state before
        // it can open.
        QVERIFY(Stato().CaricaArchivio().ok);
        Stato().CaricaAnni();
        Finestre::ApriMese(2008, 3);
        QWidget* vista = Finestra(QStringLiteral("mese"));
        QVERIFY(vista);
        Controllo<QPushButton>(vista, QStringLiteral("cmdStampa"))->click();
        // The environment records each file the program asked the desktop to open; the print
        // button must have opened exactly one.
        QCOMPARE(ambiente->Aperti().size(), 1);
        const QByteArray dallaVista = Leggi(ambiente->Aperti().first());
        QVERIFY(dallaVista.startsWith("%PDF-1.3"));

        QCOMPARE(Esegui({"--report-month", "2008-03", "-o", Uscita("riga.pdf")}).stato, 0);
        const QByteArray dallaRiga = Leggi(uscite.filePath(QStringLiteral("riga.pdf")));
        // Equal sizes also hold with different dates, because each timestamp has the same fixed
        // number of digits.
        QCOMPARE(dallaRiga.size(), dallaVista.size());
        QVERIFY(SenzaData(dallaRiga) == SenzaData(dallaVista));
        // Proves the regular expression actually matched, so the equality above did not pass with
        // nothing masked.
        QVERIFY(dallaRiga != SenzaData(dallaRiga)); // the date really was there to mask
    }
};

QTEST_MAIN(RigaDiComandoTest)
#include "tst_riga_di_comando.moc"
