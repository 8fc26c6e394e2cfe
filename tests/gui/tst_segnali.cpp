// SIGTERM and SIGHUP end the program as its own exit does: the event loop
// quits, and the reports and the help page of the temporary folder go with
// it. Without the handler the signal would kill this test program.
#include "core/Percorsi.h"
#include "finestre/FileTemporanei.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>

using namespace tempix;

class TestSegnali : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;

private slots:
    void initTestCase() {
        QVERIFY(tmp.isValid());
        qputenv("TMPDIR", tmp.path().toUtf8());
        EliminaTemporaneiAllaFine();
    }

    void fine_per_segnale_data() {
        QTest::addColumn<int>("segnale");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void fine_per_segnale() {
        QFETCH(int, segnale);
        const QString cartella = QString::fromStdString(CartellaTemporanea());
        QVERIFY(!cartella.isEmpty());
        const QStringList file{cartella + "Marzo 2008.pdf", cartella + "Tempix 2008.pdf", cartella + "tempix.htm"};
        for (const QString& f : file) {
            QFile scritto(f);
            QVERIFY(scritto.open(QIODevice::WriteOnly));
            scritto.write("x");
        }
        QFile estraneo(cartella + "appunti.txt");
        QVERIFY(estraneo.open(QIODevice::WriteOnly));
        estraneo.close();

        bool finito = false;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, this, [&finito] { finito = true; },
                         Qt::SingleShotConnection);
        QTimer::singleShot(0, [segnale] { std::raise(segnale); });
        // A guard only: the signal must end the loop long before.
        QTimer guardia;
        guardia.setSingleShot(true);
        QObject::connect(&guardia, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        guardia.start(60000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(finito);
        for (const QString& f : file)
            QVERIFY2(!QFile::exists(f), qPrintable(f));
        QVERIFY(QFile::exists(cartella + "appunti.txt"));
    }
};

QTEST_MAIN(TestSegnali)
#include "tst_segnali.moc"
