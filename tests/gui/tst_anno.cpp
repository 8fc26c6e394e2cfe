// The year view: one row per month up to the last month with lines, the
// year totals, and the drill-down to a month.
#include "GuiFixture.h"
#include "Mnemonici.h"

#include "core/Riepiloghi.h"
#include "core/Riga.h"
#include "grid/ListGrid.h"
#include "views/Anno.h"
#include "views/Mese.h"

#include <QLabel>
#include <QPushButton>

using namespace tempix;
using namespace tempix::prova;

namespace {

// 2009 ends in May and has nothing in February; 2008 must not leak into it.
const QStringList Righe = {
    "30/12/2008;7.00.00;15.00.00;0;Mattina;7.12.00",
    "2/1/2009;7.12.00;14.24.00;0;Mattina;7.12.00",
    "3/1/2009;0;0;0;Recupero;7.12.00",
    "4/1/2009;0;0;1;Riposo;0",
    "6/1/2009;7.12.00;14.24.00;0;Mattina;7.12.00",
    "5/3/2009;7.00.00;16.17.00;0;Mattina;7.12.00",
    "6/3/2009;0;0;0;Permesso sindacale;7.12.00",
    "7/3/2009;0;0;0;Ferie;7.12.00",
    "9/3/2009;0;0;0;Malattia;7.12.00",
    "13/4/2009;8.00.00;15.12.00;0;Pomeriggio;7.12.00",
    "1/5/2009;8.00.00;15.12.00;0;Pomeriggio;7.12.00",
    "4/5/2009;6.00.00;16.24.00;0;Mattina;7.12.00",
};

// Yields null when no window is found under the name "anno" or it is not an Anno.
Anno* Apri(int anno) {
    Finestre::ApriAnno(anno);
    return qobject_cast<Anno*>(Finestra("anno"));
}

} // namespace

class TestAnno : public QObject {
    Q_OBJECT

private slots:
    // The title carries the year. The first column is 2000 wide and the rest 1000; all columns are
    // type 0 and visible. Then come the two captions and the mnemonic rules.
    void colonne_e_aspetto() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Anno* w = Apri(2009);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Riepilogo orari di servizio ANNO 2009"));
        auto* g = Controllo<ListGrid>(w, "ListGrid1");
        const QStringList titoli = {"Mese",     "Giornate", "Salti",          "Riposi",       "Fest. Infr.", "Ferie",
                                    "Malattia", "Altro",    "Ore lavorative", "Ore previste", "Differenza"};
        const int allineamenti[] = {4, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6};
        QCOMPARE(g->Cols(), 11);
        for (int c = 0; c < 11; ++c) {
            QCOMPARE(g->ColHeading(c), titoli[c]);
            QCOMPARE(g->ColWidth(c), c == 0 ? 2000.0f : 1000.0f);
            QCOMPARE(g->ColAlignment(c), allineamenti[c]);
            QCOMPARE(g->ColType(c), 0);
            QVERIFY(g->ColVisible(c));
        }
        QVERIFY(!g->AllowEdit());
        QCOMPARE(g->FocusRectMode(), 1);
        QCOMPARE(g->BackColorSel(), 0x8000000Du); // the palette's highlight
        QCOMPARE(g->GridColor(), 0xF9BE96u);
        QCOMPARE(SenzaLettera(Controllo<QPushButton>(w, "cmdStampa")->text()),
                 QStringLiteral("Stampa anno visualizzato"));
        QCOMPARE(SenzaLettera(Controllo<QPushButton>(w, "cmdClose")->text()), QStringLiteral("Chiudi finestra"));
        VerificaMnemonici(w);
    }

    // There are five rows because May is the last month with lines. February has no lines but
    // still gets a row of zeros. The 30/12/2008 line must not count toward 2009.
    void righe_fino_a_maggio_con_febbraio_vuoto() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Anno* w = Apri(2009);
        auto* g = w->Griglia();
        QCOMPARE(g->Rows(), 5);
        // Worked numbers for March: 5/3 is 9.17 worked (557 minutes). Four days expect 7.12 each,
        // which is 28.48, or 1728 minutes, and 557 − 1728 gives −1171. For May, 1/5 gives 7.12 and
        // 4/5 (6.00 to 16.24) gives 10.24, so 17.36, or 1056 minutes, are worked against 864
        // expected, a difference of +192.
        const QList<QStringList> attese = {
            // Worked dates 2/1 and 6/1 (Epiphany); the flagged rest day 4/1 is no longer subtracted twice.
            {"Gennaio 2009", "2", "1", "1", "1", "0", "0", "1", "14.24", "21.36", "-432"},
            {"Febbraio 2009", "0", "0", "0", "0", "0", "0", "0", "0.00", "0.00", "0"},
            {"Marzo 2009", "1", "0", "0", "0", "1", "1", "1", "9.17", "28.48", "-1171"},
            {"Aprile 2009", "1", "0", "0", "1", "0", "0", "0", "7.12", "7.12", "0"},
            {"Maggio 2009", "2", "0", "0", "1", "0", "0", "0", "17.36", "14.24", "192"},
        };
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 11; ++c)
                QCOMPARE(g->CellText(r, c), attese[r][c]);
    }

    // The totals are sums of the month rows. Worked time is 864 + 557 + 432 + 1056 = 2909 minutes,
    // which is 48.29. Expected time is 4320 minutes, which is 72.00. The difference is −432 − 1171
    // + 192 = −1411 minutes, shown again as −23.31 hours.
    void totali_dell_anno() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Anno* w = Apri(2009);
        const QList<QPair<const char*, const char*>> attese = {
            {"Label1", "Totali anno 2009:"},
            {"lblGior", "6"},
            {"lblSal", "1"},
            {"lblRip", "1"},
            {"lblFest", "3"},
            {"lblFerie", "1"},
            {"lblMal", "1"},
            {"lblAltro", "2"},
            {"lblOrelav", "48.29"},
            {"lblOrepre", "72.00"},
            {"lblDiff", "-1411"},
            {"lblDiffOre", "-23.31"},
        };
        for (const auto& [nome, valore] : attese)
            QCOMPARE(TestoEtichetta(w, nome), QString::fromUtf8(valore));
    }

    // There are two rows because January is listed, empty, before February. 557 minutes worked
    // minus 432 expected gives 125 minutes, which shows as 2.05 in hours.
    void differenza_in_minuti_e_in_ore() {
        Ambiente a;
        a.CaricaArchivio({"2/2/2010;7.00.00;16.17.00;0;Mattina;7.12.00"});
        Anno* w = Apri(2010);
        QCOMPARE(w->Griglia()->Rows(), 2);
        QCOMPARE(w->Griglia()->CellText(1, 10), QStringLiteral("125"));
        QCOMPARE(TestoEtichetta(w, "lblDiff"), QStringLiteral("125"));
        QCOMPARE(TestoEtichetta(w, "lblDiffOre"), QStringLiteral("2.05"));
    }

    // Every 28th-or-earlier day of 2011 runs from 1.00 to 23.00. That is 1320 minutes, or 888
    // above the 432 expected. 28 days give 24864 for a month, in row 11 (December). 336 days give
    // 298368, too large for sixteen bits. 298368 minutes is 4972 hours and 48 minutes.
    void saldo_annuale_oltre_i_sedici_bit() {
        QStringList righe;
        for (int m = 1; m <= 12; ++m)
            for (int g = 1; g <= 28; ++g)
                righe << QStringLiteral("%1/%2/2011;1.00.00;23.00.00;0;Lungo;7.12.00").arg(g).arg(m);
        Ambiente a;
        a.CaricaArchivio(righe);
        Anno* w = Apri(2011);
        // 336 days of 888 extra minutes.
        QCOMPARE(TestoEtichetta(w, "lblDiff"), QStringLiteral("298368"));
        QCOMPARE(TestoEtichetta(w, "lblDiffOre"), QStringLiteral("4972.48"));
        QCOMPARE(w->Griglia()->CellText(11, 10), QStringLiteral("24864"));
    }

    // Row 2 is March. Answering No keeps the year view with its five rows and opens no month view.
    void doppio_clic_no_lascia_la_vista() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Anno* w = Apri(2009);
        Rispondi(QMessageBox::No);
        DoppioClic(w->Griglia(), 2);
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati()[0].testo, QStringLiteral("Vuoi visualizzare i dettagli del mese\r\n\r\nMarzo 2009 ?"));
        QCOMPARE(Mostrati()[0].titolo, QStringLiteral("Tempix timbrature"));
        QCOMPARE(Mostrati()[0].icona, QMessageBox::Question);
        QCOMPARE(Mostrati()[0].pulsanti, QMessageBox::Yes | QMessageBox::No);
        EliminaChiuse();
        QCOMPARE(Finestra("anno"), static_cast<QWidget*>(w));
        QVERIFY(!Finestra("mese"));
        QCOMPARE(w->Griglia()->Rows(), 5);
    }

    // Row 4 is May. Yes replaces the year view with the month view for 5/2009, whose two rows are
    // 1/5 and 4/5.
    void doppio_clic_si_apre_il_mese() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        QPointer<Anno> w = Apri(2009);
        Rispondi(QMessageBox::Yes);
        DoppioClic(w->Griglia(), 4);
        EliminaChiuse();
        QVERIFY(w.isNull());
        auto* mese = qobject_cast<Mese*>(Finestra("mese"));
        QVERIFY(mese);
        QCOMPARE(mese->MeseVista(), 5);
        QCOMPARE(mese->AnnoVista(), 2009);
        QCOMPARE(mese->Griglia()->Rows(), 2);
        // The year view's closing brought the main window back beside the month view.
        QVERIFY(Finestra("Menu"));
    }

    // Enter on a row asks and opens it, as a double click does; with no row
    // chosen it does nothing.
    void invio_su_una_riga_apre_il_mese() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        QPointer<Anno> w = Apri(2009);
        QVERIFY(Attiva(w));
        QVERIFY(w->Griglia()->hasFocus());
        // Return before any row is chosen asks nothing.
        QTest::keyClick(w->Griglia(), Qt::Key_Return);
        QVERIFY(Mostrati().isEmpty());
        // Three presses reach row 2, March, so the first press selects the top row.
        QTest::keyClick(w->Griglia(), Qt::Key_Down);
        QTest::keyClick(w->Griglia(), Qt::Key_Down);
        QTest::keyClick(w->Griglia(), Qt::Key_Down);
        Rispondi(QMessageBox::No);
        QTest::keyClick(w->Griglia(), Qt::Key_Return);
        QCOMPARE(TestiMostrati(), QStringList{"Vuoi visualizzare i dettagli del mese\r\n\r\nMarzo 2009 ?"});
        QCOMPARE(Finestra("anno"), static_cast<QWidget*>(w));
        Rispondi(QMessageBox::Yes);
        // The keypad Enter, which carries KeypadModifier, acts like Return. This time the answer
        // Yes opens March.
        QTest::keyClick(w->Griglia(), Qt::Key_Enter, Qt::KeypadModifier);
        EliminaChiuse();
        QVERIFY(w.isNull());
        auto* mese = qobject_cast<Mese*>(Finestra("mese"));
        QVERIFY(mese);
        QCOMPARE(mese->MeseVista(), 3);
    }

    // Printing opens exactly one existing .pdf file and keeps the year view open.
    void stampa() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        QWidget* w = Apri(2009);
        QTest::mouseClick(Controllo<QPushButton>(w, "cmdStampa"), Qt::LeftButton);
        QCOMPARE(a.Aperti().size(), 1);
        QVERIFY(a.Aperti()[0].endsWith(".pdf"));
        QVERIFY(QFile::exists(a.Aperti()[0]));
        QCOMPARE(Finestra("anno"), w);
    }

    // MeseDaRiga reads the month from a row's caption. An empty caption or the totals caption
    // gives 0.
    void testi_delle_righe() {
        const QList<QPair<const char*, int>> mesi = {
            {"Gennaio 2009", 1}, {"Marzo 2008", 3}, {"Dicembre 2010", 12}, {"", 0}, {"Totali anno 2009:", 0}};
        for (const auto& [testo, mese] : mesi)
            QCOMPARE(riepiloghi::MeseDaRiga(testo), mese);
        ContatoriGiorni c;
        c.giorniLavorati = 20;
        c.recuperi = 2;
        c.permessi = 3;
        c.minutiLavorati = 100000;
        c.minutiPrevisti = 100125;
        // Column 7 adds recoveries and permits: 2 + 3 gives "5". 100000 minutes is 1666 hours and
        // 40 minutes. The difference is 100000 − 100125, which is −125.
        const auto celle = riepiloghi::CelleContatori("Maggio 2009", c);
        QCOMPARE(celle[7], std::string("5"));
        QCOMPARE(celle[8], std::string("1666.40"));
        QCOMPARE(celle[10], std::string("-125"));
        // A day's row names its place in the archive; a damaged line gives no row.
        const auto giorno = LeggiRiga("5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00");
        QVERIFY(giorno);
        // The place passed as 3 comes back as the text of column 9.
        QCOMPARE(riepiloghi::CelleGiorno(*giorno, 3)[9], std::string("3"));
        // An end time of 25.00.00 makes the line damaged, so the month view gets no rows at all.
        const TabellaRighe conDanno{"5/3/2008;7.12.00;25.00.00;0;Mattina;7.12.00"};
        QVERIFY(riepiloghi::CalcolaVistaMese(conDanno, 2008, 3).righe.empty());
    }

    // The close button disposes of the year view and leaves the menu window.
    void chiusura_torna_al_menu() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        QPointer<Anno> w = Apri(2009);
        QTest::mouseClick(Controllo<QPushButton>(w, "cmdClose"), Qt::LeftButton);
        EliminaChiuse();
        QVERIFY(w.isNull());
        QVERIFY(Finestra("Menu"));
    }
};

QTEST_MAIN(TestAnno)
#include "tst_anno.moc"
