// The multi-year summary: one row per year, newest first, the caption with
// the first and last year, and the drill-down to a year, also after a sort.
#include "GuiFixture.h"
#include "Mnemonici.h"

#include "grid/ListGrid.h"
#include "views/Anni.h"
#include "views/Anno.h"

#include <QPushButton>

using namespace tempix;
using namespace tempix::prova;

namespace {

// Lines for three years, in ascending date order, so the newest-first order of the grid comes from
// the view and not from the input. 2006 has a worked day and a flagged rest day, 2007 a worked day
// and two days off, and 2008 a worked day and two days off.
const QStringList Righe = {
    "2/1/2006;7.12.00;14.24.00;0;Mattina;7.12.00",
    "3/1/2006;0;0;1;Riposo;0",
    "15/6/2007;7.00.00;16.17.00;0;Mattina;7.12.00",
    "16/6/2007;0;0;0;Ferie;7.12.00",
    "17/6/2007;0;0;0;Donazione sangue;7.12.00",
    "1/5/2008;8.00.00;15.12.00;0;Pomeriggio;7.12.00",
    "2/5/2008;0;0;0;Malattia;7.12.00",
    "5/5/2008;0;0;0;Recupero;7.12.00",
};

// Yields null when no window is found under the name "Anni" or it is not an Anni, so every test
// that dereferences the result depends on the opening having worked.
Anni* Apri() {
    Finestre::ApriAnni();
    return qobject_cast<Anni*>(Finestra("Anni"));
}

} // namespace

class TestAnni : public QObject {
    Q_OBJECT

private slots:
    // Checks each of the eleven columns one by one, then the two buttons' captions with their
    // underlined letter stripped, then the mnemonic rules for the whole window.
    void colonne_e_aspetto() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Anni* w = Apri();
        QVERIFY(w);
        auto* g = Controllo<ListGrid>(w, "ListGrid1");
        struct Col {
            const char* titolo;
            float larghezza;
            int allineamento;
            int tipo;
        };
        // Widths are stored as float so they compare directly with ColWidth, and the headings go
        // through fromUtf8 to compare as QString.
        const Col attese[] = {{"Anno", 1500, 5, 1},         {"Giornate", 1000, 5, 1},    {"Salti", 1000, 5, 1},
                              {"Riposi", 1000, 5, 1},       {"Fest. Infr.", 1000, 5, 1}, {"Ferie", 1000, 5, 1},
                              {"Malattia", 1000, 5, 1},     {"Altro", 1000, 5, 1},       {"Ore lavorative", 1200, 6, 1},
                              {"Ore previste", 1200, 6, 1}, {"Differenza", 1000, 6, 1}};
        QCOMPARE(g->Cols(), 11);
        for (int c = 0; c < 11; ++c) {
            QCOMPARE(g->ColHeading(c), QString::fromUtf8(attese[c].titolo));
            QCOMPARE(g->ColWidth(c), attese[c].larghezza);
            QCOMPARE(g->ColAlignment(c), attese[c].allineamento);
            QCOMPARE(g->ColType(c), attese[c].tipo);
            QVERIFY(g->ColVisible(c));
        }
        QVERIFY(g->AllowColumnSort());
        QVERIFY(!g->AllowEdit());
        QCOMPARE(g->Appearance(), 0);
        QVERIFY(g->AllowColumnResizing());
        QCOMPARE(g->BackColorSel(), 0x8000000Du); // the palette's highlight
        QCOMPARE(g->FocusRectColor(), 0x96FFFEu);
        QCOMPARE(SenzaLettera(Controllo<QPushButton>(w, "cmdStampa")->text()), QStringLiteral("Stampa riepilogo anni"));
        QCOMPARE(SenzaLettera(Controllo<QPushButton>(w, "Command1")->text()), QStringLiteral("Chiudi finestra"));
        VerificaMnemonici(w);
    }

    // The title names the first and last year present. There is one row per year, newest first.
    void anni_dal_piu_recente() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Anni* w = Apri();
        QCOMPARE(w->windowTitle(), QStringLiteral("Riepilogo orari di servizio ANNI 2006 - 2008"));
        auto* g = w->Griglia();
        QCOMPARE(g->Rows(), 3);
        // Worked numbers for 2008: the one worked day runs from 8.00 to 15.12, which is 432
        // minutes, or 7.12. Three days expect 7.12 each, which is 21.36, or 1296 minutes. 432 −
        // 1296 gives −864. For 2007, 7.00 to 16.17 is 9.17 (557 minutes), and 557 − 1296 gives
        // −739.
        const QList<QStringList> attese = {
            {"2008", "1", "0", "0", "1", "0", "1", "1", "7.12", "21.36", "-864"},
            {"2007", "1", "0", "0", "0", "1", "0", "1", "9.17", "21.36", "-739"},
            // 2/1/2006 worked; 3/1 a rest day with the flag: a skipped rest, no longer subtracted twice.
            {"2006", "1", "1", "1", "0", "0", "0", "0", "7.12", "7.12", "0"},
        };
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 11; ++c)
                QCOMPARE(g->CellText(r, c), attese[r][c]);
    }

    // With a single year the range still shows that year twice, and the grid has one row.
    void un_solo_anno() {
        Ambiente a;
        a.CaricaArchivio({"5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00"});
        Anni* w = Apri();
        QCOMPARE(w->windowTitle(), QStringLiteral("Riepilogo orari di servizio ANNI 2008 - 2008"));
        QCOMPARE(w->Griglia()->Rows(), 1);
        QCOMPARE(w->Griglia()->CellText(0, 0), QStringLiteral("2008"));
    }

    // Row 1 is 2007 because the rows are newest first. Answering No must leave the same view open
    // and open no year view.
    void doppio_clic_no_lascia_la_vista() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Anni* w = Apri();
        // The answer is queued before the double click because the question is asked during it.
        Rispondi(QMessageBox::No);
        DoppioClic(w->Griglia(), 1);
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati()[0].testo, QStringLiteral("Vuoi visualizzare i dettagli mensili\r\n\r\nANNO 2007 ?"));
        QCOMPARE(Mostrati()[0].titolo, QStringLiteral("Tempix timbrature"));
        QCOMPARE(Mostrati()[0].icona, QMessageBox::Question);
        QCOMPARE(Mostrati()[0].pulsanti, QMessageBox::Yes | QMessageBox::No);
        // Closed windows are disposed of first, so Finestra sees only the windows that are still
        // alive.
        EliminaChiuse();
        QCOMPARE(Finestra("Anni"), static_cast<QWidget*>(w));
        QVERIFY(!Finestra("anno"));
    }

    // After an ascending sort, row 0 holds 2006. The year opened must therefore come from the
    // row's content, not from its original position.
    void doppio_clic_dopo_un_ordinamento() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        QPointer<Anni> w = Apri();
        auto* g = w->Griglia();
        g->Sort(0, 1); // ascending by year: 2006 is now on top
        QCOMPARE(g->CellText(0, 0), QStringLiteral("2006"));
        Rispondi(QMessageBox::Yes);
        DoppioClic(g, 0);
        QCOMPARE(Mostrati().size(), 1);
        QVERIFY(Mostrati()[0].testo.endsWith("ANNO 2006 ?"));
        EliminaChiuse();
        // Answering Yes closes the multi-year view, which the QPointer shows as null. The year
        // view then opens beside the menu window.
        QVERIFY(w.isNull());
        auto* anno = qobject_cast<Anno*>(Finestra("anno"));
        QVERIFY(anno);
        QCOMPARE(anno->AnnoVista(), 2006);
        QCOMPARE(anno->windowTitle(), QStringLiteral("Riepilogo orari di servizio ANNO 2006"));
        QVERIFY(Finestra("Menu"));
    }

    // Enter on a row opens that year, as a double click does, after a sort too.
    void invio_su_una_riga_apre_l_anno() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        QPointer<Anni> w = Apri();
        QVERIFY(Attiva(w));
        auto* g = w->Griglia();
        g->Sort(0, 1);
        QVERIFY(g->hasFocus());
        // After the ascending sort the rows are 2006, 2007, 2008. Two presses land on 2007, so the
        // first press selects the top row.
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_Down); // 2007
        Rispondi(QMessageBox::Yes);
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(TestiMostrati(), QStringList{"Vuoi visualizzare i dettagli mensili\r\n\r\nANNO 2007 ?"});
        EliminaChiuse();
        QVERIFY(w.isNull());
        auto* anno = qobject_cast<Anno*>(Finestra("anno"));
        QVERIFY(anno);
        QCOMPARE(anno->AnnoVista(), 2007);
    }

    // Clicks on the header area of column 10. The sort direction of a first click is not fixed
    // here, so either numeric order is accepted. Sorting by text would instead give "-739",
    // "-864", "0", which neither accepted order matches.
    void ordinamento_da_intestazione() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Anni* w = Apri();
        auto* g = w->Griglia();
        // A click on the "Differenza" heading sorts the numbers, not their texts.
        const QRect cella = g->CellRect(0, 10);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(cella.center().x(), g->HeaderHeight() / 2));
        QStringList differenze;
        for (int r = 0; r < g->Rows(); ++r)
            differenze << g->CellText(r, 10);
        QVERIFY2(differenze == QStringList({"-864", "-739", "0"}) || differenze == QStringList({"0", "-739", "-864"}),
                 qPrintable(differenze.join(' ')));
        // A quick second click on the heading, or a double click under the rows, opens nothing.
        g->SetRow(0);
        const QPoint intestazione(cella.center().x(), g->HeaderHeight() / 2);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, intestazione);
        // Three pixels above the viewport's bottom lies empty space below the three rows.
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, QPoint(cella.center().x(), g->viewport()->height() - 3));
        QVERIFY(Mostrati().isEmpty());
        QCOMPARE(Finestra("Anni"), static_cast<QWidget*>(w));
    }

    // The per-year hours are 10.00 for 2010 (7.00 to 17.00), 9.30 for 2011 (8.00 to 17.30) and
    // 5.00 for 2012 (8.00 to 13.00). The expected hours are 10.00, 9.30 and 7.12, taken from the
    // last field.
    void ore_ordinate_per_valore() {
        // Hours as h.mm whose texts sort otherwise: "10.00" above "9.30" above "5.00" only by value.
        Ambiente a;
        a.CaricaArchivio({
            "4/1/2010;7.00.00;17.00.00;0;Mattina;10.00.00",
            "3/1/2011;8.00.00;17.30.00;0;Mattina;9.30.00",
            "2/1/2012;8.00.00;13.00.00;0;Mattina;7.12.00",
        });
        Anni* w = Apri();
        QVERIFY(w);
        auto* g = w->Griglia();
        auto anni = [g] {
            QStringList v;
            for (int r = 0; r < g->Rows(); ++r)
                v << g->CellText(r, 0);
            return v;
        };
        QCOMPARE(anni(), (QStringList{"2012", "2011", "2010"}));
        // Sorted by value, descending gives 10.00, 9.30, 5.00. Sorted by text it would give
        // "9.30", "5.00", "10.00", that is 2011, 2012, 2010.
        g->Sort(8, 0); // worked hours, descending
        QCOMPARE(anni(), (QStringList{"2010", "2011", "2012"}));
        QCOMPARE(g->CellText(0, 8), QStringLiteral("10.00"));
        g->Sort(9, 1); // expected hours, ascending: 7.12, 9.30, 10.00
        QCOMPARE(anni(), (QStringList{"2012", "2011", "2010"}));
        g->Sort(9, 0);
        QCOMPARE(anni(), (QStringList{"2010", "2011", "2012"}));
    }

    // Printing opens exactly one file through the environment. That file must end in .pdf and
    // exist on disk, and the view stays open.
    void stampa() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        QWidget* w = Apri();
        QTest::mouseClick(Controllo<QPushButton>(w, "cmdStampa"), Qt::LeftButton);
        QCOMPARE(a.Aperti().size(), 1);
        QVERIFY(a.Aperti()[0].endsWith(".pdf"));
        QVERIFY(QFile::exists(a.Aperti()[0]));
        QCOMPARE(Finestra("Anni"), w);
    }

    // The close button disposes of the view and leaves the menu window.
    void chiusura_torna_al_menu() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        QPointer<Anni> w = Apri();
        QTest::mouseClick(Controllo<QPushButton>(w, "Command1"), Qt::LeftButton);
        EliminaChiuse();
        QVERIFY(w.isNull());
        QVERIFY(Finestra("Menu"));
    }
};

QTEST_MAIN(TestAnni)
#include "tst_anni.moc"
