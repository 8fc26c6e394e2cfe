// The hour bank in the main window, in the month view and under the
// multi-year view, and the charts of the year and multi-year views: each
// figure as the tables compute it.
#include "GuiFixture.h"

#include "core/Ore.h"
#include "core/Riepiloghi.h"
#include "views/Anni.h"
#include "views/Anno.h"
#include "views/GraficoOre.h"
#include "views/Mese.h"

#include <QImage>
#include <QLabel>

using namespace tempix;
using namespace tempix::prova;

namespace {

// Two years and a day in the future of "today" (20/3/2008).
const QStringList Righe = {
    "10/12/2007;8.00.00;15.42.00;0;Mattina;7.12.00", // +30
    "11/12/2007;8.00.00;15.00.00;0;Mattina;7.12.00", // -12
    "3/1/2008;8.00.00;16.12.00;0;Mattina;7.12.00",   // +60
    "4/3/2008;8.00.00;14.12.00;0;Mattina;7.12.00",   // -60
    "4/3/2008;15.00.00;15.30.00;0;Straordinario;0",  // +30, a split day
    "25/3/2008;8.00.00;17.12.00;0;Mattina;7.12.00",  // +120, after today
};

long long Minuti(const QString& cella) {
    return riepiloghi::ValoreNumerico(cella.toStdString());
}

} // namespace

class TestBancaOreGrafici : public QObject {
    Q_OBJECT

private slots:
    void banca_ore_nella_finestra_principale() {
        Ambiente a;
        a.ScriviArchivio(Righe);
        QVERIFY(Finestre::Avvio());
        QWidget* menu = Finestra(QStringLiteral("Menu"));
        Elabora(); // worked out once the window is on screen
        // Every line up to today, across the years: 30 - 12 + 60 - 60 + 30.
        QCOMPARE(TestoEtichetta(menu, "lblBanca"), QStringLiteral("Banca ore al 20/3/2008: 0.48 (48 minuti)"));
        // A day added today moves it at once.
        QVERIFY(Stato().Inserisci("20/3/2008;8.00.00;14.00.00;0;Mattina;7.12.00"));
        Elabora();
        QCOMPARE(TestoEtichetta(menu, "lblBanca"), QStringLiteral("Banca ore al 20/3/2008: -0.24 (-24 minuti)"));
    }

    void banca_ore_a_fine_mese() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Finestre::ApriMese(2008, 3);
        QWidget* marzo = Finestra(QStringLiteral("mese"));
        // The year's balance stays the year's; the bank takes December 2007 in and the whole of March.
        QCOMPARE(TestoEtichetta(marzo, "lblMinAnno"), QStringLiteral("150"));
        QCOMPARE(TestoEtichetta(marzo, "lblMinTot"), QStringLiteral("168"));
        QCOMPARE(TestoEtichetta(marzo, "lblDiffTot"), QStringLiteral("2.48"));
        Ambiente::ChiudiFinestre();
        Finestre::ApriMese(2008, 1);
        QCOMPARE(TestoEtichetta(Finestra(QStringLiteral("mese")), "lblMinTot"), QStringLiteral("78"));
    }

    // The chart draws the table's own figures, month by month and year by year.
    void grafici_come_le_tabelle() {
        Ambiente a;
        a.CaricaArchivio(Ambiente::LeggiFile(QStringLiteral(TEMPIX_TEST_DATA "/reports/tempix.txt")));
        Finestre::ApriAnno(2008);
        auto* anno = qobject_cast<Anno*>(Finestra(QStringLiteral("anno")));
        QVERIFY(anno);
        auto* grafico = anno->findChild<GraficoOre*>(QStringLiteral("grafico"));
        QVERIFY(grafico);
        ListGrid* g = anno->Griglia();
        QCOMPARE(static_cast<int>(grafico->Punti().size()), g->Rows());
        long long saldo = 0;
        for (int r = 0; r < g->Rows(); ++r) {
            const auto& p = grafico->Punti()[static_cast<std::size_t>(r)];
            QCOMPARE(QString::fromStdString(FormattaMinuti(p.lavorati)), g->CellText(r, 8));
            QCOMPARE(QString::fromStdString(FormattaMinuti(p.previsti)), g->CellText(r, 9));
            saldo += Minuti(g->CellText(r, 10));
            QCOMPARE(p.saldo, saldo);
            QCOMPARE(QString::fromStdString(p.etichetta), g->CellText(r, 0).left(3));
        }
        QCOMPARE(saldo, Minuti(TestoEtichetta(anno, "lblDiff")));
        // It paints at any size without trouble.
        for (const QSize dimensione : {QSize(200, 120), QSize(900, 300)}) {
            grafico->resize(dimensione);
            QImage immagine(dimensione, QImage::Format_ARGB32);
            grafico->render(&immagine);
        }

        Finestre::ApriAnni();
        auto* anni = qobject_cast<Anni*>(Finestra(QStringLiteral("Anni")));
        auto* graficoAnni = anni->findChild<GraficoOre*>(QStringLiteral("grafico"));
        ListGrid* ga = anni->Griglia();
        QCOMPARE(static_cast<int>(graficoAnni->Punti().size()), ga->Rows());
        // The rows put the newest year first, the chart goes forward in time; the balance is the hour bank.
        saldo = 0;
        for (int k = 0; k < ga->Rows(); ++k) {
            const int r = ga->Rows() - 1 - k;
            const auto& p = graficoAnni->Punti()[static_cast<std::size_t>(k)];
            QCOMPARE(QString::fromStdString(p.etichetta), ga->CellText(r, 0));
            QCOMPARE(QString::fromStdString(FormattaMinuti(p.lavorati)), ga->CellText(r, 8));
            QCOMPARE(QString::fromStdString(FormattaMinuti(p.previsti)), ga->CellText(r, 9));
            saldo += Minuti(ga->CellText(r, 10));
            QCOMPARE(p.saldo, saldo);
        }
    }

    // Under the multi-year grid, the totals of every year, column by column.
    void totali_del_riepilogo_anni() {
        Ambiente a;
        a.CaricaArchivio(Ambiente::LeggiFile(QStringLiteral(TEMPIX_TEST_DATA "/reports/tempix.txt")));
        Finestre::ApriAnni();
        auto* anni = qobject_cast<Anni*>(Finestra(QStringLiteral("Anni")));
        ListGrid* g = anni->Griglia();
        const char* nomi[] = {"lblGior", "lblSal", "lblRip", "lblFest", "lblFerie", "lblMal", "lblAltro"};
        for (int c = 1; c <= 7; ++c) {
            long long somma = 0;
            for (int r = 0; r < g->Rows(); ++r)
                somma += g->CellText(r, c).toLongLong();
            QCOMPARE(TestoEtichetta(anni, nomi[c - 1]), QString::number(somma));
        }
        long long differenza = 0;
        for (int r = 0; r < g->Rows(); ++r)
            differenza += Minuti(g->CellText(r, 10));
        QCOMPARE(TestoEtichetta(anni, "lblDiff"), QString::number(differenza));
        QCOMPARE(TestoEtichetta(anni, "lblDiffOre"), QString::fromStdString(FormattaMinuti(differenza)));
        QCOMPARE(TestoEtichetta(anni, "Label1"), QStringLiteral("Totali anni:"));
        // A sort moves the rows, never the totals.
        g->Sort(1, 1);
        QCOMPARE(TestoEtichetta(anni, "lblDiff"), QString::number(differenza));
    }
};

QTEST_MAIN(TestBancaOreGrafici)
#include "tst_banca_ore_grafici.moc"
