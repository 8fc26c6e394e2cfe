// The search: the year and month lists, the three kinds of search, the
// caption, the statistics, and the texts the search builds.
#include "GuiFixture.h"
#include "Mnemonici.h"

#include "core/Riepiloghi.h"
#include "core/Riga.h"
#include "grid/ListGrid.h"
#include "views/Ricerca.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace tempix;
using namespace tempix::prova;

namespace {

// 2008 has lines in ten different months, not the first ten of the calendar;
// 2007 only in October.
const QStringList Righe = {
    "10/10/2007;7.12.00;14.24.00;0;Mattina;7.12.00",
    "7/1/2008;7.12.00;14.24.00;0;Mattina;7.12.00",
    "8/1/2008;22.00.00;6.00.00;0;Notte;7.12.00",
    "5/2/2008;7.12.00;14.24.00;0;Pomeriggio;7.12.00",
    "10/3/2008;0;0;1;Riposo;0",
    "24/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00",
    "1/4/2008;7.12.00;14.24.00;0;Mattina;7.12.00",
    "2/4/2008;14.00.00;21.12.00;0;Pomeriggio;7.12.00",
    "25/4/2008;0;0;0;Ferie;7.12.00",
    "6/5/2008;22.00.00;6.00.00;1;Notte;7.12.00",
    "2/6/2008;7.12.00;14.24.00;0;Mattina;7.12.00",
    "7/7/2008;7.12.00;14.24.00;0;Mattina;7.12.00",
    "16/9/2008;7.12.00;14.24.00;0;Mattina;7.12.00",
    "3/11/2008;14.00.00;21.12.00;0;Pomeriggio;7.12.00",
    "8/12/2008;7.12.00;14.24.00;0;Mattina;7.12.00",
    "25/12/2008;0;0;0;Riposo;0",
};

// Holds the search window and its controls, found by object name; each pointer stays null when its
// control is missing, and all of them when the window itself is not found.
struct Finestra_ {
    Ricerca* w = nullptr;
    ListGrid* g = nullptr;
    QComboBox* anno = nullptr;
    QComboBox* mese = nullptr;
    QComboBox* servizi = nullptr;
    QPushButton* cerca = nullptr;

    // Option1_0 is the service search, Option1_1 skipped rests and Option1_2 weekday holidays, as
    // the captions in apertura show.
    QRadioButton* Opzione(int i) const { return Controllo<QRadioButton>(w, QStringLiteral("Option1_%1").arg(i)); }
    QString Etichetta(const char* nome) const {
        auto* l = Controllo<QLabel>(w, nome);
        // "<manca>" makes a missing label show up in a comparison failure instead of matching an
        // empty text.
        return l ? l->text() : QStringLiteral("<manca>");
    }
    // The order is days, hours worked, fixed hours, difference and difference in minutes.
    QStringList Statistiche() const {
        return {Etichetta("lblLav"), Etichetta("lblOre"), Etichetta("lblFisso"), Etichetta("lblDiff"),
                Etichetta("lblMin")};
    }
    // Reads column 1 in the grid's current order, so it reflects any sort.
    QStringList Date() const {
        QStringList d;
        for (int r = 0; r < g->Rows(); ++r)
            d << g->CellText(r, 1);
        return d;
    }
    // The user picks an entry from a list.
    static void Scegli(QComboBox* c, const QString& testo) {
        const int i = c->findText(testo);
        QVERIFY2(i >= 0, qPrintable(testo));
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    void Cerca() const { QTest::mouseClick(cerca, Qt::LeftButton); }
};

// Returns a Finestra_ with only w null when the window is missing, so callers check f.w first.
Finestra_ Apri() {
    Finestre::ApriRicerca();
    Finestra_ f;
    f.w = qobject_cast<Ricerca*>(Finestra("Ricerca"));
    if (!f.w)
        return f;
    f.g = Controllo<ListGrid>(f.w, "ListGrid1");
    f.anno = Controllo<QComboBox>(f.w, "cboAnno");
    f.mese = Controllo<QComboBox>(f.w, "cboMese");
    f.servizi = Controllo<QComboBox>(f.w, "cboServizi");
    f.cerca = Controllo<QPushButton>(f.w, "cmdCerca");
    return f;
}

QStringList Voci(QComboBox* c) {
    QStringList v;
    for (int i = 0; i < c->count(); ++i)
        v << c->itemText(i);
    return v;
}

} // namespace

class TestRicerca : public QObject {
    Q_OBJECT

private slots:
    void apertura() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Finestra_ f = Apri();
        QVERIFY(f.w);
        QCOMPARE(f.w->windowTitle(), QStringLiteral("Ricerca orari di servizio"));
        // Years are listed newest first.
        QCOMPARE(Voci(f.anno), (QStringList{"2008", "2007"}));
        QCOMPARE(f.anno->currentText(), QStringLiteral("2008"));
        // The month list is ready for the year shown, before any year is picked.
        QCOMPARE(f.mese->count(), 11);
        QCOMPARE(f.mese->currentText(), QStringLiteral("Tutti"));
        // Services appear in order of first use in the archive, not alphabetically: Ferie, used
        // last, comes last.
        QCOMPARE(Voci(f.servizi), (QStringList{"Mattina", "Notte", "Pomeriggio", "Riposo", "Ferie"}));
        QVERIFY(f.Opzione(0)->isChecked());
        QVERIFY(f.servizi->isEnabled());
        QCOMPARE(SenzaLettera(f.Opzione(1)->text()), QStringLiteral("Salti di riposo"));
        QCOMPARE(SenzaLettera(f.Opzione(2)->text()), QStringLiteral("Festività infrasettimanali"));
        QCOMPARE(SenzaLettera(f.cerca->text()), QStringLiteral("Avvia ricerca"));
        QVERIFY(!Controllo<QLabel>(f.w, "lblNessuno")->isVisibleTo(f.w));
        // The service box is reached through its option's letter.
        VerificaMnemonici(f.w, {f.servizi});
        // Before any search every figure is zero.
        QCOMPARE(f.Statistiche(), (QStringList{"0", "0.00", "0.00", "0.00", "0"}));
        // Ten columns, the tenth hidden; mese_per_posizione reads all ten, the hidden one
        // included.
        QCOMPARE(f.g->Cols(), 10);
        QCOMPARE(f.g->ColHeading(4), QStringLiteral("Salto riposo"));
        QCOMPARE(f.g->ColType(4), 3);
        QCOMPARE(f.g->ColWidth(5), 2000.0f);
        QVERIFY(!f.g->ColVisible(9));
        QCOMPARE(f.g->ColType(9), 1);
        QVERIFY(f.g->AllowColumnSort());
        QCOMPARE(f.g->GridColor(), 0xF9BE96u);
        QCOMPARE(f.g->FocusRectMode(), 1);
    }

    void elenco_dei_mesi() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Finestra_ f = Apri();
        // "Tutti" and the months that have days, in calendar order.
        const QStringList mesi2008{"Tutti",  "Gennaio", "Febbraio",  "Marzo",    "Aprile",  "Maggio",
                                   "Giugno", "Luglio",  "Settembre", "Novembre", "Dicembre"};
        QCOMPARE(Voci(f.mese), mesi2008);
        Finestra_::Scegli(f.anno, "2007");
        // 2007 has lines only in October, so the list shrinks to two entries.
        QCOMPARE(Voci(f.mese), (QStringList{"Tutti", "Ottobre"}));
        // Each entry searches its own month, December included.
        Finestra_::Scegli(f.anno, "2008");
        QCOMPARE(Voci(f.mese), mesi2008);
        Finestra_::Scegli(f.mese, "Dicembre");
        // setEditText sets the service without any pick signal; Cerca reads the box text.
        f.servizi->setEditText("Mattina");
        f.Cerca();
        QCOMPARE(f.Date(), QStringList{"8/12/2008"});
        // Settembre sits at index 8 and Dicembre at index 10 of the list, after the gaps at August
        // and October, so each entry must map to its own month rather than to its position.
        Finestra_::Scegli(f.mese, "Settembre");
        f.Cerca();
        QCOMPARE(f.Date(), QStringList{"16/9/2008"});
    }

    void mese_per_posizione() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Finestra_ f = Apri();
        Finestra_::Scegli(f.anno, "2008");
        // Aprile sits at index 4, the same as its month number.
        Finestra_::Scegli(f.mese, "Aprile");
        f.servizi->setEditText("Mattina");
        f.Cerca();
        QCOMPARE(f.Date(), QStringList{"1/4/2008"});
        QCOMPARE(f.w->windowTitle(), QStringLiteral("Ricerca orari di servizio: APRILE 2008 - Servizio: Mattina"));
        // The hidden column 9 holds "6", the zero-based position of the 1/4/2008 line in Righe.
        const QStringList riga = {"martedì", "1/4/2008", "7.12.00", "14.24.00", "0",
                                  "Mattina", "7.12.00",  "7.12.00", "0",        "6"};
        for (int c = 0; c < 10; ++c)
            QCOMPARE(f.g->CellText(0, c), riga[c]);
    }

    void servizio_con_maiuscole_esatte() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Finestra_ f = Apri();
        Finestra_::Scegli(f.anno, "2008");
        // The match is case-sensitive: "mattina" finds nothing, yet the title still carries the
        // typed text.
        f.servizi->setEditText("mattina");
        f.Cerca();
        QCOMPARE(f.g->Rows(), 0);
        QCOMPARE(f.Statistiche(), (QStringList{"0", "0.00", "0.00", "0.00", "0"}));
        QCOMPARE(f.w->windowTitle(), QStringLiteral("Ricerca orari di servizio: 2008 - Servizio: mattina"));
        f.servizi->setEditText("Mattina");
        f.Cerca();
        QCOMPARE(f.Date(),
                 (QStringList{"7/1/2008", "24/3/2008", "1/4/2008", "2/6/2008", "7/7/2008", "16/9/2008", "8/12/2008"}));
        // Seven days of 7.12 hours: 7 × 7h12m = 49h84m = 50.24, equal to the fixed hours, so the
        // difference is zero.
        QCOMPARE(f.Statistiche(), (QStringList{"7", "50.24", "50.24", "0.00", "0"}));
    }

    void turno_di_notte() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Finestra_ f = Apri();
        Finestra_::Scegli(f.anno, "2008");
        f.servizi->setEditText("Notte");
        f.Cerca();
        QCOMPARE(f.Date(), (QStringList{"8/1/2008", "6/5/2008"}));
        // 22.00 to 6.00 across midnight counts 8 hours.
        QCOMPARE(f.g->CellText(0, 6), QStringLiteral("8.00.00"));
        // Two nights give 16.00 worked against 2 × 7.12 = 14.24 fixed, a difference of 1.36, which
        // is 96 minutes.
        QCOMPARE(f.Statistiche(), (QStringList{"2", "16.00", "14.24", "1.36", "96"}));
        // Enter in the service box searches too.
        f.servizi->setEditText("Pomeriggio");
        QTest::keyClick(f.servizi->lineEdit(), Qt::Key_Return);
        QCOMPARE(f.Date(), (QStringList{"5/2/2008", "2/4/2008", "3/11/2008"}));
    }

    // Typing in the service box completes from the services used, in their
    // stored letter case; Enter searches; a search with no day says so.
    void servizio_completato_e_nessun_risultato() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Finestra_ f = Apri();
        QVERIFY(Attiva(f.w));
        // Alt+S is the service option's letter and puts the focus in the box.
        QTest::keyClick(f.w, Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(f.servizi->hasFocus());
        // Typing "no" completes to the stored "Notte", leaving the rest, "tte", selected.
        QTest::keyClicks(f.servizi, "no");
        QCOMPARE(f.servizi->currentText(), QStringLiteral("Notte"));
        QCOMPARE(f.servizi->lineEdit()->selectedText(), QStringLiteral("tte"));
        QTest::keyClick(f.servizi, Qt::Key_Return);
        QCOMPARE(f.Date(), (QStringList{"8/1/2008", "6/5/2008"}));
        auto* nessuno = Controllo<QLabel>(f.w, "lblNessuno");
        QVERIFY(!nessuno->isVisibleTo(f.w));
        // A service never used: the box keeps what was typed, the search finds nothing and says so.
        f.servizi->lineEdit()->selectAll();
        QTest::keyClicks(f.servizi, "Turno x");
        QCOMPARE(f.servizi->currentText(), QStringLiteral("Turno x"));
        QTest::keyClick(f.servizi, Qt::Key_Return);
        QCOMPARE(f.g->Rows(), 0);
        QCOMPARE(nessuno->text(), QStringLiteral("Nessun giorno trovato."));
        QVERIFY(nessuno->isVisibleTo(f.w));
        QCOMPARE(f.Statistiche(), (QStringList{"0", "0.00", "0.00", "0.00", "0"}));
        // The next search that finds days takes the line away.
        f.Opzione(1)->click();
        f.Cerca();
        QVERIFY(!nessuno->isVisibleTo(f.w));
        // Ctrl+F goes back to the service search and its box; Esc closes the window.
        QTest::keyClick(f.g, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(f.Opzione(0)->isChecked());
        QVERIFY(f.servizi->isEnabled());
        QVERIFY(f.servizi->hasFocus());
        // The QPointer turns null once the window is destroyed, which is how the Escape close is
        // confirmed.
        QPointer<Ricerca> w = f.w;
        QTest::keyClick(f.servizi, Qt::Key_Escape);
        EliminaChiuse();
        QVERIFY(w.isNull());
        QVERIFY(Finestra("Menu"));
    }

    void salti_e_casella_dei_servizi() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Finestra_ f = Apri();
        f.servizi->setEditText("Pomeriggio");
        f.Opzione(1)->click();
        // Only the service search uses the box.
        QVERIFY(!f.servizi->isEnabled());
        f.Cerca();
        // Both lines flagged 1 are found, a Riposo and a Notte, whatever the box says.
        QCOMPARE(f.Date(), (QStringList{"10/3/2008", "6/5/2008"}));
        QVERIFY(f.g->CellChecked(0, 4));
        QCOMPARE(f.w->windowTitle(), QStringLiteral("Ricerca orari di servizio: 2008 - Salti di riposo"));
        // 0 + 8.00 worked against 0 + 7.12 fixed gives 0.48, that is 48 minutes.
        QCOMPARE(f.Statistiche(), (QStringList{"2", "8.00", "7.12", "0.48", "48"}));
        f.Opzione(0)->click();
        QVERIFY(f.servizi->isEnabled());
        // Switching back keeps the text typed before the box was disabled.
        QCOMPARE(f.servizi->currentText(), QStringLiteral("Pomeriggio"));
    }

    void festivita_infrasettimanali() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Finestra_ f = Apri();
        f.Opzione(2)->click();
        QVERIFY(!f.servizi->isEnabled());
        f.Cerca();
        // Easter Monday, Liberation Day (a day off), Republic Day, 8 December and Christmas (a rest day).
        QCOMPARE(f.Date(), (QStringList{"24/3/2008", "25/4/2008", "2/6/2008", "8/12/2008", "25/12/2008"}));
        QCOMPARE(f.w->windowTitle(), QStringLiteral("Ricerca orari di servizio: 2008 - Festività infrasettimanali"));
        // Worked 7.12 × 3 = 21.36 (the day off and the rest day add none); fixed 7.12 × 4 = 28.48
        // (Riposo's fixed is 0); difference −7.12, which is −432 minutes.
        QCOMPARE(f.Statistiche(), (QStringList{"5", "21.36", "28.48", "-7.12", "-432"}));
    }

    void servizio_mancante() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Finestra_ f = Apri();
        f.servizi->setEditText("Notte");
        f.Cerca();
        const QString titolo = f.w->windowTitle();
        f.servizi->setEditText(QString());
        f.Cerca();
        // An empty service shows one message and leaves the earlier results, title and figures as
        // they were.
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati()[0].testo, QStringLiteral("Devi selezionare un servizio."));
        QCOMPARE(Mostrati()[0].titolo, QStringLiteral("tempix timbratura"));
        QCOMPARE(Mostrati()[0].icona, QMessageBox::Information);
        QCOMPARE(f.Date(), (QStringList{"8/1/2008", "6/5/2008"}));
        QCOMPARE(f.w->windowTitle(), titolo);
        QCOMPARE(f.Etichetta("lblMin"), QStringLiteral("96"));
    }

    void tutti_cerca_tutto_l_anno() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Finestra_ f = Apri();
        // With "Tutti" the search covers every month of the year.
        QCOMPARE(f.mese->currentText(), QStringLiteral("Tutti"));
        f.servizi->setEditText("Pomeriggio");
        f.Cerca();
        QCOMPARE(f.Date(), (QStringList{"5/2/2008", "2/4/2008", "3/11/2008"}));
        QCOMPARE(f.w->windowTitle(), QStringLiteral("Ricerca orari di servizio: 2008 - Servizio: Pomeriggio"));
    }

    void ordinamento_non_cambia_le_statistiche() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Finestra_ f = Apri();
        f.Opzione(2)->click();
        f.Cerca();
        const QStringList prima = f.Statistiche();
        // Sorting by difference ascending puts the day off, at −432, first.
        f.g->Sort(8, 1); // by difference, ascending
        QCOMPARE(f.g->CellText(0, 8), QStringLiteral("-432"));
        QCOMPARE(f.Statistiche(), prima);
        // A new search over the sorted grid gives the same figures.
        f.Cerca();
        QCOMPARE(f.Statistiche(), prima);
    }

    void ordinamento_per_valore() {
        // Dates, times, hours and differences whose texts sort otherwise than their values; the fill is in
        // date order, and the fourth and fifth rows share their hours and their difference.
        Ambiente a;
        // Hours, from the comments: 6.00, 9.12, 8.00, 10.00, 8.00; differences −72, 120, 48, 168,
        // 48.
        a.CaricaArchivio({
            "2/4/2009;10.00.00;16.00.00;0;Prova;7.12.00",  // 6.00, -72
            "16/9/2009;9.30.00;18.42.00;0;Prova;7.12.00",  // 9.12, 120
            "5/10/2009;8.00.00;16.00.00;0;Prova;7.12.00",  // 8.00, 48
            "20/10/2009;7.00.00;17.00.00;0;Prova;7.12.00", // 10.00, 168
            "3/11/2009;9.30.00;17.30.00;0;Prova;7.12.00",  // 8.00, 48
        });
        Finestra_ f = Apri();
        QVERIFY(f.w);
        struct Caso {
            int colonna;
            int verso; // 1 ascending, 0 descending
            QStringList date;
        };
        // Examples: dates descending put 3/11 first, although "20/10" is greater as text; start
        // times ascending put 10.00.00 last, although it is smallest as text; equal hours and
        // differences (5/10 and 3/11) keep fill order in both directions.
        const Caso casi[] = {
            {1, 0, {"3/11/2009", "20/10/2009", "5/10/2009", "16/9/2009", "2/4/2009"}},
            {2, 1, {"20/10/2009", "5/10/2009", "16/9/2009", "3/11/2009", "2/4/2009"}},
            {3, 0, {"16/9/2009", "3/11/2009", "20/10/2009", "2/4/2009", "5/10/2009"}},
            {6, 1, {"2/4/2009", "5/10/2009", "3/11/2009", "16/9/2009", "20/10/2009"}},
            {6, 0, {"20/10/2009", "16/9/2009", "5/10/2009", "3/11/2009", "2/4/2009"}},
            {8, 1, {"2/4/2009", "5/10/2009", "3/11/2009", "16/9/2009", "20/10/2009"}},
            {8, 0, {"20/10/2009", "16/9/2009", "5/10/2009", "3/11/2009", "2/4/2009"}},
        };
        // Each case searches again, so the sort starts from date order rather than the previous
        // case's order.
        for (const Caso& c : casi) {
            // Each sort starts from the search's own order.
            f.servizi->setEditText("Prova");
            f.Cerca();
            QCOMPARE(f.g->Rows(), 5);
            f.g->Sort(c.colonna, c.verso);
            QCOMPARE(f.Date(), c.date);
        }
        // And back by date, ascending, from the difference order.
        f.g->Sort(1, 1);
        QCOMPARE(f.Date(), (QStringList{"2/4/2009", "16/9/2009", "5/10/2009", "20/10/2009", "3/11/2009"}));
        QCOMPARE(f.g->CellText(0, 8), QStringLiteral("-72"));
        QCOMPARE(f.g->CellText(0, 6), QStringLiteral("6.00.00"));
    }

    void totali_di_un_anno_intero() {
        // Every day of 2012 worked 22 hours: far beyond what 16 bits hold.
        QStringList righe;
        // 2012 is a leap year, so 366 lines from 1.00 to 23.00.
        for (QDate d(2012, 1, 1); d.year() == 2012; d = d.addDays(1))
            righe << QStringLiteral("%1/%2/2012;1.00.00;23.00.00;0;Lungo;7.12.00").arg(d.day()).arg(d.month());
        Ambiente a;
        a.CaricaArchivio(righe);
        Finestra_ f = Apri();
        f.servizi->setEditText("Lungo");
        f.Cerca();
        // 22 × 366 = 8052 hours; 7h12m × 366 = 2635.12; the difference 5416.48 is 5416 × 60 + 48 =
        // 325008 minutes.
        QCOMPARE(f.Statistiche(), (QStringList{"366", "8052.00", "2635.12", "5416.48", "325008"}));
    }

    void chiusura_torna_al_menu() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Finestra_ f = Apri();
        QPointer<Ricerca> w = f.w;
        QTest::mouseClick(Controllo<QPushButton>(f.w, "cmdExit"), Qt::LeftButton);
        // Delivering the deferred deletions destroys a window closed with deleteLater before the
        // QPointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        QVERIFY(Finestra("Menu"));
    }

    void testi_della_ricerca() {
        using riepiloghi::ModoRicerca;
        // Month 0 leaves only the year in the title; a month number adds the uppercase month name.
        QCOMPARE(riepiloghi::TitoloRicerca(2008, 3, ModoRicerca::Servizio, "Mattina"),
                 std::string("Ricerca orari di servizio: MARZO 2008 - Servizio: Mattina"));
        QCOMPARE(riepiloghi::TitoloRicerca(2008, 0, ModoRicerca::Salti, "x"),
                 std::string("Ricerca orari di servizio: 2008 - Salti di riposo"));
        QCOMPARE(riepiloghi::TitoloRicerca(2009, 12, ModoRicerca::Festivi, ""),
                 std::string("Ricerca orari di servizio: DICEMBRE 2009 - Festività infrasettimanali"));
        // Leading spaces and a sign are accepted and digits are read up to the first non-digit;
        // text without digits gives 0, so " 7x" is 7 and "-" is 0.
        const QList<QPair<const char*, long long>> valori = {{"-30", -30}, {"125", 125}, {"", 0}, {"abc", 0},
                                                             {" 7x", 7},   {"+4", 4},    {"-", 0}};
        for (const auto& [testo, atteso] : valori)
            QCOMPARE(riepiloghi::ValoreNumerico(testo), atteso);
        // Damaged lines are never found, whatever the mode.
        const TabellaRighe danneggiate{"5/3/2008;7.12.00;14.24.00;1;Mattina", "3/3/2008;0;0;1;Mattina;0;4"};
        for (auto modo : {ModoRicerca::Servizio, ModoRicerca::Salti, ModoRicerca::Festivi})
            QVERIFY(riepiloghi::CalcolaRicerca(danneggiate, 2008, 3, modo, "Mattina").righe.empty());
        // 25 December 2008 falls on a Thursday, a weekday holiday; in 2011 it falls on a Sunday,
        // so it is not.
        QVERIFY(riepiloghi::RigaTrovata(*LeggiRiga("25/12/2008;0;0;0;Riposo;0"), ModoRicerca::Festivi, ""));
        QVERIFY(!riepiloghi::RigaTrovata(*LeggiRiga("25/12/2011;0;0;0;Riposo;0"), ModoRicerca::Festivi, ""));
    }
};

QTEST_MAIN(TestRicerca)
#include "tst_ricerca.moc"
