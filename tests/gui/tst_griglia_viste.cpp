// What every view's grid gets from the shared helpers: the window's font and palette, and day columns
// that fit their headings and contents, "Servizio" taking the spare width.
#include "grid/ListGrid.h"
#include "views/GrigliaViste.h"

#include <QVBoxLayout>
#include <QtTest>

using tempix::ListGrid;

class TestGrigliaViste : public QObject {
    Q_OBJECT

private slots:
    void aspettoDallaFinestra() {
        QWidget finestra;
        QFont grande = finestra.font();
        grande.setPointSize(15);
        finestra.setFont(grande);
        auto* g = new ListGrid(&finestra);
        tempix::griglia::ImpostaAspetto(*g);
        // No face or size of its own: the grid writes as its window does.
        QCOMPARE(g->font(), finestra.font());
        QCOMPARE(g->BackColorSel(), 0x8000000Du);
        QCOMPARE(g->ForeColorSel(), 0x8000000Eu);
    }

    void colonneDelGiornoAdattate() {
        QWidget finestra;
        QFont grande = finestra.font();
        grande.setPointSize(14);
        finestra.setFont(grande);
        auto* g = new ListGrid(&finestra);
        auto* layout = new QVBoxLayout(&finestra);
        layout->addWidget(g);
        tempix::griglia::ImpostaAspetto(*g);
        tempix::griglia::ColonneGiorno(*g);
        QVERIFY(g->AutoFitColumns());
        QCOMPARE(g->StretchColumn(), tempix::griglia::ColonnaServizio);
        QCOMPARE(g->ColHeading(tempix::griglia::ColonnaServizio), QStringLiteral("Servizio"));
        g->AddItem(QString::fromUtf8("mercoledì\t30/12/2026\t13.48.00\t21.00.00\t0\tPomeriggio\t7.12\t7.12\t0.00\t0"));
        finestra.resize(1400, 400);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        g->viewport()->grab();
        const QFontMetrics fm(g->font());
        int totale = 0;
        for (int c = 0; c < g->Cols(); ++c) {
            if (!g->ColVisible(c))
                continue;
            totale += g->ColPixelWidth(c);
            QVERIFY2(fm.horizontalAdvance(g->ColHeading(c)) <= g->ColPixelWidth(c) - 8, qPrintable(g->ColHeading(c)));
            QVERIFY2(fm.horizontalAdvance(g->CellText(0, c)) <= g->ColPixelWidth(c) - 6, qPrintable(g->CellText(0, c)));
        }
        QCOMPARE(totale, g->viewport()->width());
    }
};

QTEST_MAIN(TestGrigliaViste)
#include "tst_griglia_viste.moc"
