// The check that a report file is not held by another program: a lock held
// by another process makes it "in use", a missing file counts as free.
#include "finestre/Messaggi.h"
#include "finestre/Stampe.h"
#include "reports/FileInUso.h"
#include "tst_report_pdf.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tempix;

namespace {

using lettura::AltroProgramma;
using lettura::Blocco;

class ReportFileInUso : public QObject {
    Q_OBJECT

    QTemporaryDir cartella;

    QString Crea(const QString& nome, const QByteArray& contenuto = "vecchio report") {
        const QString file = cartella.filePath(nome);
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(contenuto);
        return file;
    }

private slots:
    void init() { prova::Registra(true); }
    void cleanup() { prova::Registra(false); }

    void verifica_data() {
        QTest::addColumn<int>("blocco"); // -1 = nobody holds the file
        QTest::addColumn<int>("atteso");
        QTest::newRow("libero") << -1 << int(FileLibero);
        QTest::newRow("flock esclusivo") << int(Blocco::Flock) << int(FileOccupato);
        QTest::newRow("flock condiviso") << int(Blocco::FlockCondiviso) << int(FileOccupato);
        QTest::newRow("fcntl") << int(Blocco::Fcntl) << int(FileOccupato);
    }
    void verifica() {
        QFETCH(int, blocco);
        QFETCH(int, atteso);
        const QString file = Crea(QStringLiteral("Marzo 2008.pdf"));
        std::unique_ptr<AltroProgramma> altro;
        if (blocco >= 0) {
            altro = std::make_unique<AltroProgramma>(file, static_cast<Blocco>(blocco));
            QVERIFY(altro->Preso());
        }
        QCOMPARE(int(VerificaFileInUso(QFile::encodeName(file).toStdString())), atteso);
        // The check leaves no lock behind: once the other process is gone the file is free.
        altro.reset();
        QCOMPARE(int(VerificaFileInUso(QFile::encodeName(file).toStdString())), int(FileLibero));
    }

    void mancante() {
        QCOMPARE(int(VerificaFileInUso(cartella.filePath("Tempix 1999.pdf").toStdString())), int(FileMancante));
        QVERIFY(!ControllaFileAperto(cartella.filePath("Tempix 1999.pdf")));
        QVERIFY(prova::Mostrati().isEmpty());
    }

    // Our own open copy of the file is not another program.
    void apertoDaQuestoProcesso() {
        const QString file = Crea(QStringLiteral("Tempix 2008.pdf"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(int(VerificaFileInUso(QFile::encodeName(file).toStdString())), int(FileLibero));
    }

    void messaggio() {
        const QString file = Crea(QStringLiteral("Tempix 2005 - 2008.pdf"));
        {
            AltroProgramma altro(file, Blocco::Flock);
            QVERIFY(altro.Preso());
            QVERIFY(ControllaFileAperto(file));
        }
        QCOMPARE(prova::Mostrati().size(), 1);
        const prova::MessaggioMostrato& m = prova::Mostrati().first();
        QCOMPARE(m.titolo, QStringLiteral("Lumerio"));
        QCOMPARE(m.testo,
                 QStringLiteral("Il file è già aperto e in uso.\nChiudere il file aperto e rilanciare la stampa."));
        QCOMPARE(m.icona, QMessageBox::Information);
        QCOMPARE(m.pulsanti, QMessageBox::StandardButtons(QMessageBox::Ok));

        // Once released, the same file is free and no message appears.
        QVERIFY(!ControllaFileAperto(file));
        QCOMPARE(prova::Mostrati().size(), 1);
    }
};

} // namespace

QTEST_MAIN(ReportFileInUso)
#include "tst_report_fileinuso.moc"
