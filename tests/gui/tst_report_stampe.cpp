// Printing from a window: the report reads the grid ListGrid1 and the labels
// of the view, writes into the private temporary folder, refuses while an
// earlier copy is held by another program and opens the finished file.
#include "core/Percorsi.h"
#include "core/StatoArchivio.h"
#include "grid/ListGrid.h"
#include "reports/Stampe.h"
#include "tst_report_pdf.h"
#include "views/Messaggi.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <memory>

using namespace tempix;

namespace {

// A window shaped like a view: the grid and the named labels the reports read.
std::unique_ptr<QWidget> Vista(const QString& nome, int colonne, const QList<QStringList>& righe,
                               const QList<QPair<QString, QString>>& etichette) {
    auto vista = std::make_unique<QWidget>();
    vista->setObjectName(nome);
    auto* griglia = new ListGrid(vista.get());
    griglia->setObjectName(QStringLiteral("ListGrid1"));
    for (int c = 0; c < colonne; ++c)
        griglia->AddColumn(QStringLiteral("C%1").arg(c), 1000);
    for (const QStringList& riga : righe) {
        const int r = griglia->AddItem(riga.value(0));
        for (int c = 1; c < riga.size(); ++c)
            griglia->SetCellText(r, c, riga[c]);
    }
    for (const auto& [oggetto, testo] : etichette) {
        auto* l = new QLabel(testo, vista.get());
        l->setObjectName(oggetto);
    }
    return vista;
}

std::unique_ptr<QWidget> VistaMese() {
    return Vista(QStringLiteral("mese"), 10,
                 {{"sabato", "1/3/2008", "0", "0", "0", "Riposo", "0", "0", "0", "0"},
                  {"domenica", "2/3/2008", "22.00.00", "6.00.00", "1", "Notte", "8.00.00", "7.12.00", "48", "1"},
                  {"lunedì", "3/3/2008", "8.00.00", "14.00.00", "0", "Mattino", "6.00.00", "7.12.00", "-72", "2"}},
                 {{"lblOre", "14.00"},
                  {"lblFisso", "14.24"},
                  {"lblDiff", "-0.24"},
                  {"lblMin", "-24"},
                  {"lblDiffAnno", "-1.05"},
                  {"lblMinAnno", "-65"},
                  {"lblLav", "2"},
                  {"lblRip", "1"},
                  {"lblSalti", "1"},
                  {"lblInfra", "0"},
                  {"lblFerie", "0"},
                  {"lblMal", "0"},
                  {"lblRec", "0"},
                  {"lblVari", "0"},
                  {"lblMatt", "1"},
                  {"lblPome", "0"},
                  {"lblSera", "1"}});
}

using lettura::AltroProgramma;

QByteArray Contenuto(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ReportStampe : public QObject {
    Q_OBJECT

    QTemporaryDir dati;
    QTemporaryDir temporanei;
    QStringList aperti;
    bool apertura = true;

    QString Cartella() const { return QString::fromStdString(CartellaTemporanea()); }

private slots:
    void initTestCase() {
        qputenv("TEMPIX_DIR", QFile::encodeName(dati.path()));
        qputenv("TMPDIR", QFile::encodeName(temporanei.path()));
        QVERIFY(!Cartella().isEmpty());
        QVERIFY(Cartella().startsWith(temporanei.path()));
    }

    void init() {
        prova::Registra(true);
        aperti.clear();
        apertura = true;
        prova::ImpostaApertura([this](const QString& percorso) {
            aperti.append(percorso);
            return apertura;
        });
        QDir cartella(Cartella());
        for (const QString& f : cartella.entryList(QDir::Files | QDir::Hidden))
            cartella.remove(f);
        Stato().MeseSelezionato = 3;
        Stato().AnnoSelezionato = 2008;
        Stato().ElencoAnni = {2005, 2006, 2008};
    }
    void cleanup() {
        prova::ImpostaApertura(nullptr);
        prova::Registra(false);
    }

    void meseDallaVista() {
        const auto vista = VistaMese();
        QVERIFY(StampaMese(vista.get()));
        const QString file = Cartella() + QStringLiteral("Marzo 2008.pdf");
        QCOMPARE(aperti, QStringList{file});
        QVERIFY(prova::Mostrati().isEmpty());
        QString qpdf;
        QVERIFY2(lettura::QpdfPassa(file, &qpdf), qPrintable(qpdf));
        const lettura::Documento d = lettura::Leggi(file);
        QVERIFY(d.Unico("Tempix timbrature del mese di MARZO 2008"));
        // Cells as the grid holds them, the flag as "X" on the second row only.
        const QStringList seconda = d.RigaA(1, 24.65);
        QCOMPARE(seconda, (QStringList{"domenica", "2/3/2008", "22.00.00", "6.00.00", "X", "Notte", "8.00.00",
                                       "7.12.00", "48"}));
        QCOMPARE(d.Cerca("X").size(), 1);
        QVERIFY(d.RigaA(1, 24.15).contains(QStringLiteral("lunedì")));
        // The archive index (column 9) is not printed.
        QCOMPARE(d.RigaA(1, 25.15).size(), 8);
        // Negative balances exactly as the labels show them; k = 1 for three rows.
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
        const auto vista = Vista(QStringLiteral("anno"), 11,
                                 {{"Gennaio 2008", "20", "1", "8", "0", "2", "1", "3", "150.00", "151.05", "-65"}},
                                 {{"lblDiffOre", "-1.05"}});
        const QString file = Cartella() + QStringLiteral("Tempix 2008.pdf");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("copia aperta nel lettore");
        }
        {
            AltroProgramma lettore(file);
            QVERIFY(lettore.Preso());
            QVERIFY(!StampaAnno(vista.get()));
        }
        QCOMPARE(Contenuto(file), QByteArray("copia aperta nel lettore"));
        QVERIFY(aperti.isEmpty());
        QCOMPARE(prova::Mostrati().size(), 1);
        QCOMPARE(prova::Mostrati().first().titolo, QStringLiteral("Lumerio"));

        QVERIFY(StampaAnno(vista.get()));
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
        const auto vista = VistaMese();
        QVERIFY(StampaMese(vista.get()));
        const QString file = Cartella() + QStringLiteral("Marzo 2008.pdf");
        QVERIFY(QFile::exists(file));
        QCOMPARE(prova::Mostrati().size(), 1);
        QVERIFY2(prova::Mostrati().first().testo.contains(file), qPrintable(prova::Mostrati().first().testo));
        QCOMPARE(prova::Mostrati().first().titolo, QStringLiteral("Tempix timbratura"));
    }

    // The writer fails: an Italian error instead of opening a broken file.
    void erroreDiScrittura() {
        QVERIFY(QDir(Cartella()).mkpath(QStringLiteral("Marzo 2008.pdf/x")));
        const auto vista = VistaMese();
        QVERIFY(!StampaMese(vista.get()));
        QVERIFY(aperti.isEmpty());
        QCOMPARE(prova::Mostrati().size(), 1);
        QCOMPARE(prova::Mostrati().first().icona, QMessageBox::Warning);
        QVERIFY(prova::Mostrati().first().testo.startsWith(QStringLiteral("Impossibile creare il report")));
        QDir(Cartella() + QStringLiteral("Marzo 2008.pdf")).removeRecursively();
    }

    // The name and heading of the multi-year report come from the archive's
    // year list; the rows follow the grid as the user sorted it.
    void anniDopoOrdinamento() {
        auto vista = Vista(QStringLiteral("Anni"), 11,
                           {{"2008", "200", "1", "90", "2", "20", "3", "4", "1400.00", "1410.00", "-600"},
                            {"2006", "210", "2", "91", "3", "21", "4", "5", "1500.00", "1490.00", "600"},
                            {"2005", "220", "3", "92", "4", "22", "5", "6", "1600.00", "1600.30", "-30"}},
                           {});
        auto* griglia = vista->findChild<ListGrid*>(QStringLiteral("ListGrid1"));
        griglia->SetColType(10, 1);
        griglia->Sort(10, 1); // by difference: 2005 ends in the middle either way
        const QStringList ordinati{griglia->CellText(0, 0), griglia->CellText(1, 0), griglia->CellText(2, 0)};
        QCOMPARE(ordinati[1], QStringLiteral("2005"));

        QVERIFY(StampaAnni(vista.get()));
        const QString file = Cartella() + QStringLiteral("Tempix 2005 - 2008.pdf");
        QCOMPARE(aperti, QStringList{file});
        const lettura::Documento d = lettura::Leggi(file);
        QVERIFY(d.Unico("Riepilogo orari di servizio ANNI 2005 - 2008"));
        for (int r = 0; r < 3; ++r)
            QCOMPARE(d.RigaA(1, 25.0 - r * 0.6).value(0), ordinati[r]);
    }
};

} // namespace

QTEST_MAIN(ReportStampe)
#include "tst_report_stampe.moc"
