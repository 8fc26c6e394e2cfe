// Printing a view: the report of the view's own period, computed from the
// archive in the view's row order, written into the private temporary
// folder, refused while an earlier copy is held by another program, and
// opened when finished.
#include "GuiFixture.h"
#include "finestre/Stampe.h"
#include "tst_report_pdf.h"

#include <QDir>
#include <QWidget>
#include <memory>

using namespace tempix;

namespace {

// March 2008 as the month report tests expect it, with one January day so
// that the year's balance differs from the month's; 2005 and 2006 make the
// multi-year report three rows long.
const QStringList Archivio{
    "12/5/2005;8.00.00;14.00.00;0;Mattino;7.12.00", "3/6/2006;8.00.00;15.42.00;0;Mattino;7.12.00",
    "7/1/2008;8.00.00;14.31.00;0;Mattino;7.12.00",  "1/3/2008;0;0;0;Riposo;0",
    "2/3/2008;22.00.00;6.00.00;1;Notte;7.12.00",    "3/3/2008;8.00.00;14.00.00;0;Mattino;7.12.00",
};

using lettura::AltroProgramma;

QByteArray Contenuto(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ReportStampe : public QObject {
    Q_OBJECT

    std::unique_ptr<prova::Ambiente> ambiente;
    std::unique_ptr<QWidget> vista; // parent of the messages
    QStringList aperti;
    bool apertura = true;

    QString Cartella() const { return QString::fromStdString(CartellaTemporanea()); }

private slots:
    void init() {
        ambiente = std::make_unique<prova::Ambiente>();
        ambiente->CaricaArchivio(Archivio);
        vista = std::make_unique<QWidget>();
        aperti.clear();
        apertura = true;
        prova::ImpostaApertura([this](const QString& percorso) {
            aperti.append(percorso);
            return apertura;
        });
        QVERIFY(!Cartella().isEmpty());
    }
    void cleanup() {
        vista.reset();
        ambiente.reset();
    }

    void meseDallArchivio() {
        QVERIFY(StampaMese(vista.get(), 2008, 3));
        const QString file = Cartella() + QStringLiteral("Marzo 2008.pdf");
        QCOMPARE(aperti, QStringList{file});
        QVERIFY(prova::Mostrati().isEmpty());
        QString qpdf;
        QVERIFY2(lettura::QpdfPassa(file, &qpdf), qPrintable(qpdf));
        const lettura::Documento d = lettura::Leggi(file);
        QVERIFY(d.Unico("Tempix timbrature del mese di MARZO 2008"));
        // Cells as the month view shows them, the flag as "X" on the second row only.
        const QStringList seconda = d.RigaA(1, 24.65);
        QCOMPARE(seconda, (QStringList{"domenica", "2/3/2008", "22.00.00", "6.00.00", "X", "Notte", "8.00.00",
                                       "7.12.00", "48"}));
        QCOMPARE(d.Cerca("X").size(), 1);
        QVERIFY(d.RigaA(1, 24.15).contains(QStringLiteral("lunedì")));
        // The archive index (column 9) is not printed.
        QCOMPARE(d.RigaA(1, 25.15).size(), 8);
        // Negative balances of the month and of the year (January too); k = 1 for three rows.
        for (const char* t : {"-0.24", "-24"})
            QVERIFY2(d.RigaA(1, 22.0).contains(t), t);
        for (const char* t : {"-1.05", "-65"})
            QVERIFY2(d.RigaA(1, 21.5).contains(t), t);
        // No temporary file is left next to the report.
        QCOMPARE(QDir(Cartella()).entryList(QDir::Files | QDir::Hidden), QStringList{"Marzo 2008.pdf"});
    }

    // A copy held by another program: the message, nothing written, nothing
    // opened; once released, the next print overwrites it.
    void copiaInUso() {
        const QString file = Cartella() + QStringLiteral("Tempix 2008.pdf");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("copia aperta nel lettore");
        }
        {
            AltroProgramma lettore(file);
            QVERIFY(lettore.Preso());
            QVERIFY(!StampaAnno(vista.get(), 2008));
        }
        QCOMPARE(Contenuto(file), QByteArray("copia aperta nel lettore"));
        QVERIFY(aperti.isEmpty());
        QCOMPARE(prova::Mostrati().size(), 1);
        QCOMPARE(prova::Mostrati().first().titolo, QStringLiteral("Lumerio"));

        QVERIFY(StampaAnno(vista.get(), 2008));
        QVERIFY(Contenuto(file).startsWith("%PDF-1.3"));
        QCOMPARE(aperti, QStringList{file});
        QCOMPARE(prova::Mostrati().size(), 1);
        const lettura::Documento d = lettura::Leggi(file);
        QVERIFY(d.Unico("Tempix timbrature anno 2008"));
        QCOMPARE(d.RigaA(1, 25.0).first(), QStringLiteral("Gennaio"));
    }

    // No viewer could be started: the report exists and the user learns where.
    void nessunLettore() {
        apertura = false;
        QVERIFY(StampaMese(vista.get(), 2008, 3));
        const QString file = Cartella() + QStringLiteral("Marzo 2008.pdf");
        QVERIFY(QFile::exists(file));
        QCOMPARE(prova::Mostrati().size(), 1);
        QVERIFY2(prova::Mostrati().first().testo.contains(file), qPrintable(prova::Mostrati().first().testo));
        QCOMPARE(prova::Mostrati().first().titolo, QStringLiteral("Tempix timbratura"));
    }

    // The writer fails: an Italian error instead of opening a broken file.
    void erroreDiScrittura() {
        QVERIFY(QDir(Cartella()).mkpath(QStringLiteral("Marzo 2008.pdf/x")));
        QVERIFY(!StampaMese(vista.get(), 2008, 3));
        QVERIFY(aperti.isEmpty());
        QCOMPARE(prova::Mostrati().size(), 1);
        QCOMPARE(prova::Mostrati().first().icona, QMessageBox::Warning);
        QVERIFY(prova::Mostrati().first().testo.startsWith(QStringLiteral("Impossibile creare il report")));
        QDir(Cartella() + QStringLiteral("Marzo 2008.pdf")).removeRecursively();
    }

    // The name and heading of the multi-year report come from the archive's
    // year list; the rows follow the order the view hands over.
    void anniNellOrdineDellaVista() {
        const std::vector<std::size_t> ordine{2, 0, 1}; // 2005, 2008, 2006
        QVERIFY(StampaAnni(vista.get(), ordine));
        const QString file = Cartella() + QStringLiteral("Tempix 2005 - 2008.pdf");
        QCOMPARE(aperti, QStringList{file});
        const lettura::Documento d = lettura::Leggi(file);
        QVERIFY(d.Unico("Riepilogo orari di servizio ANNI 2005 - 2008"));
        const char* anni[] = {"2005", "2008", "2006"};
        for (int r = 0; r < 3; ++r)
            QCOMPARE(d.RigaA(1, 25.0 - r * 0.6).value(0), QString::fromLatin1(anni[r]));
    }
};

} // namespace

QTEST_MAIN(ReportStampe)
#include "tst_report_stampe.moc"
