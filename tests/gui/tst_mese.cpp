// The month view: the rows and statistics of a month, the delete, edit and
// insert commands, and the way back to the main window.
#include "GuiFixture.h"
#include "Mnemonici.h"

#include "core/Predefiniti.h"
#include "grid/ListGrid.h"
#include "views/Mese.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace tempix;
using namespace tempix::prova;

namespace {

// March 2008 exercises every counter: a split day (5/3), a night shift (4/3),
// every kind of day off, a skipped rest, a generic "Permesso" (a day of leave),
// Easter Monday worked (24/3) and entries in the three parts of the day.
const QStringList Righe = {
    "28/12/2007;7.00.00;17.00.00;0;Mattina;7.12.00",
    "1/2/2008;7.12.00;16.24.00;0;Mattina;7.12.00",
    "3/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00",
    "4/3/2008;22.00.00;6.00.00;0;Notte;7.12.00",
    "5/3/2008;7.00.00;10.00.00;0;Mattina;7.12.00",
    "5/3/2008;15.00.00;18.00.00;0;Pomeriggio;0",
    "6/3/2008;0;0;0;Riposo;0",
    "7/3/2008;0;0;0;Ferie;7.12.00",
    "8/3/2008;0;0;0;Malattia;7.12.00",
    "10/3/2008;0;0;0;Recupero;7.12.00",
    "11/3/2008;0;0;0;Permesso sindacale;7.12.00",
    "12/3/2008;0;0;1;Riposo;0",
    "13/3/2008;8.00.00;15.12.00;0;Permesso;7.12.00",
    "24/3/2008;11.00.00;18.12.00;0;Pomeriggio;7.12.00",
    "25/3/2008;18.00.00;23.00.00;0;Sera;7.12.00",
    "1/4/2008;7.12.00;13.19.00;0;Mattina;7.12.00",
};

// Note that the argument order is swapped: ApriMese takes the year first.
Mese* Apri(int mese, int anno = 2008) {
    Finestre::ApriMese(anno, mese);
    return qobject_cast<Mese*>(Finestra("mese"));
}

QPushButton* Pulsante(QWidget* w, const char* nome) {
    return Controllo<QPushButton>(w, nome);
}

} // namespace

class TestMese : public QObject {
    Q_OBJECT

private slots:
    void colonne_e_aspetto_della_griglia() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Mese* m = Apri(3);
        QVERIFY(m);
        QCOMPARE(m->windowTitle(), QStringLiteral("Orari di servizio del mese di MARZO 2008"));
        auto* g = Controllo<ListGrid>(m, "ListGrid1");
        QVERIFY(g);
        // The expected properties of one grid column.
        struct Col {
            const char* titolo;
            float larghezza;
            int allineamento;
            int tipo;
            bool visibile;
        };
        // The date, the times, the hours and the difference are typed: they sort by value.
        const Col attese[] = {{"Giorno", 1000, 4, 0, true},       {"Data", 1000, 5, 2, true},
                              {"Entrata", 1000, 6, 1, true},      {"Uscita", 1000, 6, 1, true},
                              {"Salto riposo", 1000, 5, 3, true}, {"Servizio", 2000, 4, 0, true},
                              {"Ore lav.", 1000, 6, 1, true},     {"Previste", 1000, 6, 1, true},
                              {"Differenza", 1000, 6, 1, true},   {"Indice", 1000, 5, 1, false}};
        // There are ten columns; the last, Indice, is hidden.
        QCOMPARE(g->Cols(), 10);
        for (int c = 0; c < 10; ++c) {
            QCOMPARE(g->ColHeading(c), QString::fromUtf8(attese[c].titolo));
            QCOMPARE(g->ColWidth(c), attese[c].larghezza);
            QCOMPARE(g->ColAlignment(c), attese[c].allineamento);
            QCOMPARE(g->ColType(c), attese[c].tipo);
            QCOMPARE(g->ColVisible(c), attese[c].visibile);
            // Every column is locked.
            QVERIFY(g->ColLocked(c));
        }
        // Selection colours from the palette (highlight and highlighted text).
        QCOMPARE(g->BackColorSel(), 0x8000000Du);
        QCOMPARE(g->ForeColorSel(), 0x8000000Eu);
        QCOMPARE(g->GridColor(), 0xF9BE96u);
        QCOMPARE(g->FocusRectColor(), 0x96FFFEu);
        QVERIFY(g->FocusRectHide());
        QCOMPARE(g->FocusRectMode(), 1);
        QVERIFY(g->FocusRowHighlight());
        QCOMPARE(g->FocusRowHighlightStyle(), 0);
        QVERIFY(g->Redraw());
        // Nothing is selected when the view opens, so edit and delete start disabled.
        QVERIFY(!Pulsante(m, "cmdEdit")->isEnabled());
        QVERIFY(!Pulsante(m, "cmdDelete")->isEnabled());
        QCOMPARE(SenzaLettera(Pulsante(m, "cmdNew")->text()), QStringLiteral("Inserisci nuovo orario"));
        QCOMPARE(SenzaLettera(Pulsante(m, "cmdEdit")->text()), QStringLiteral("Modifica orario selezionato"));
        QCOMPARE(SenzaLettera(Pulsante(m, "cmdDelete")->text()), QStringLiteral("Elimina orario selezionato"));
        QCOMPARE(SenzaLettera(Pulsante(m, "cmdStampa")->text()), QStringLiteral("Stampa mese visualizzato"));
        QCOMPARE(SenzaLettera(Pulsante(m, "cmdExit")->text()), QStringLiteral("Chiudi finestra"));
        VerificaMnemonici(m);
    }

    void righe_del_mese() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Mese* m = Apri(3);
        auto* g = m->Griglia();
        // The 13 March lines; the lines of December 2007, February and April are left out.
        QCOMPARE(g->Rows(), 13);
        // Row, then the ten cells as shown.
        const QList<QPair<int, QStringList>> attese = {
            {0, {"lunedì", "3/3/2008", "7.12.00", "14.24.00", "0", "Mattina", "7.12.00", "7.12.00", "0", "2"}},
            {1, {"martedì", "4/3/2008", "22.00.00", "6.00.00", "0", "Notte", "8.00.00", "7.12.00", "48", "3"}},
            {2, {"mercoledì", "5/3/2008", "7.00.00", "10.00.00", "0", "Mattina", "3.00.00", "7.12.00", "-252", "4"}},
            {3, {"mercoledì", "5/3/2008", "15.00.00", "18.00.00", "0", "Pomeriggio", "3.00.00", "0", "180", "5"}},
            {4, {"giovedì", "6/3/2008", "0", "0", "0", "Riposo", "0", "0", "0", "6"}},
            {5, {"venerdì", "7/3/2008", "0", "0", "0", "Ferie", "0", "7.12.00", "-432", "7"}},
            {9, {"mercoledì", "12/3/2008", "0", "0", "1", "Riposo", "0", "0", "0", "11"}},
            {12, {"martedì", "25/3/2008", "18.00.00", "23.00.00", "0", "Sera", "5.00.00", "7.12.00", "-132", "14"}},
        };
        for (const auto& [r, celle] : attese)
            for (int c = 0; c < 10; ++c)
                QCOMPARE(g->CellText(r, c), celle[c]);
        // Only the line with the skip flag set has its Salto riposo cell checked.
        QVERIFY(g->CellChecked(9, 4));
        QVERIFY(!g->CellChecked(0, 4));
    }

    void statistiche_del_mese() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Mese* m = Apri(3);
        // Dates, not lines: five worked dates (the split 5/3 once), the flagged
        // rest day among rests and skipped rests only, 11/3 and 13/3 permissions.
        const QList<QPair<const char*, const char*>> attese = {
            {"lblLav", "5"},           {"lblRip", "2"},         {"lblSalti", "1"},     {"lblFerie", "1"},
            {"lblMal", "1"},           {"lblRec", "1"},         {"lblInfra", "1"},     {"lblVari", "2"},
            {"lblOre", "40.36"},       {"lblFisso", "72.00"},   {"lblDiff", "-31.24"}, {"lblMin", "-1884"},
            {"lblDiffAnno", "-30.29"}, {"lblMinAnno", "-1829"}, {"lblMatt", "3"},      {"lblPome", "2"},
            {"lblSera", "2"},
        };
        for (const auto& [nome, valore] : attese)
            QCOMPARE(TestoEtichetta(m, nome), QString::fromUtf8(valore));
    }

    void saldo_negativo() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Mese* m = Apri(4);
        QCOMPARE(m->windowTitle(), QStringLiteral("Orari di servizio del mese di APRILE 2008"));
        // 7.12 to 13.19 is 6.07 worked; against 7.12 that is -65 minutes, shown as -1.05.
        QCOMPARE(TestoEtichetta(m, "lblDiff"), QStringLiteral("-1.05"));
        QCOMPARE(TestoEtichetta(m, "lblMin"), QStringLiteral("-65"));
        QCOMPARE(TestoEtichetta(m, "lblOre"), QStringLiteral("6.07"));
    }

    void saldi_oltre_i_sedici_bit() {
        // 31 days of 22 worked hours: 31 * 888 = 27528 extra minutes in the month, 55056 in the year.
        QStringList righe;
        // 22 hours minus 7.12 is 14.48, which is 888 minutes. 27528 minutes is 458.48, 682 is 31 ×
        // 22, and the year adds January to March; 55056 is past the 32767 that a signed 16-bit
        // value holds.
        for (int mese : {1, 3})
            for (int g = 1; g <= 31; ++g)
                righe << QStringLiteral("%1/%2/2009;1.00.00;23.00.00;0;Lungo;7.12.00").arg(g).arg(mese);
        Ambiente a;
        a.CaricaArchivio(righe);
        Mese* m = Apri(3, 2009);
        QCOMPARE(TestoEtichetta(m, "lblMin"), QStringLiteral("27528"));
        QCOMPARE(TestoEtichetta(m, "lblDiff"), QStringLiteral("458.48"));
        QCOMPARE(TestoEtichetta(m, "lblMinAnno"), QStringLiteral("55056"));
        QCOMPARE(TestoEtichetta(m, "lblDiffAnno"), QStringLiteral("917.36"));
        QCOMPARE(TestoEtichetta(m, "lblOre"), QStringLiteral("682.00"));
    }

    void riga_danneggiata_non_mostrata() {
        QStringList righe = Righe;
        // A line with exit 99.00.00 and a line that cannot be parsed are left out of both the rows
        // and the totals.
        righe.insert(3, "3/3/2008;7.12.00;99.00.00;0;Mattina;7.12.00");
        righe.insert(4, "nonsense");
        Ambiente a;
        a.CaricaArchivio(righe);
        Mese* m = Apri(3);
        QCOMPARE(m->Griglia()->Rows(), 13);
        QCOMPARE(TestoEtichetta(m, "lblMin"), QStringLiteral("-1884"));
        QCOMPARE(TestoEtichetta(m, "lblLav"), QStringLiteral("5"));
    }

    void selezione_abilita_modifica_ed_eliminazione() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Mese* m = Apri(3);
        // Selecting any row enables edit and delete.
        m->Griglia()->SetRow(2);
        QVERIFY(Pulsante(m, "cmdEdit")->isEnabled());
        QVERIFY(Pulsante(m, "cmdDelete")->isEnabled());
    }

    void eliminazione_rifiutata() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Mese* m = Apri(3);
        m->Griglia()->SetRow(1);
        // Sets the answer the next question will get.
        Rispondi(QMessageBox::No);
        QTest::mouseClick(Pulsante(m, "cmdDelete"), Qt::LeftButton);
        QCOMPARE(Mostrati().size(), 1);
        // The question names the day, and "No" is the default answer.
        QCOMPARE(
            Mostrati()[0].testo,
            QStringLiteral("Vuoi eliminare l'orario selezionato?\r\n\r\nmartedì 4/3/2008, Notte 22.00.00-6.00.00"));
        QCOMPARE(Mostrati()[0].titolo, QStringLiteral("Tempix timbratura"));
        QCOMPARE(Mostrati()[0].icona, QMessageBox::Question);
        QCOMPARE(Mostrati()[0].pulsanti, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(Mostrati()[0].predefinito, QMessageBox::No);
        // After "No", both the file and the in-memory archive keep all 16 lines, and the selection
        // stays, so delete is still enabled.
        QCOMPARE(a.LeggiArchivio(), Righe);
        QCOMPARE(Stato().Archivio.size(), std::size_t(16));
        QCOMPARE(m->Griglia()->Rows(), 13);
        QVERIFY(Pulsante(m, "cmdDelete")->isEnabled());
    }

    void eliminazione_confermata() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Mese* m = Apri(3);
        m->Griglia()->SetRow(1); // the night shift of 4/3
        Rispondi(QMessageBox::Yes);
        QTest::mouseClick(Pulsante(m, "cmdDelete"), Qt::LeftButton);
        QCOMPARE(TestiMostrati(), (QStringList{"Vuoi eliminare l'orario selezionato?\r\n\r\nmartedì 4/3/2008, Notte "
                                               "22.00.00-6.00.00",
                                               "Orario eliminato"}));
        QCOMPARE(Mostrati()[1].icona, QMessageBox::Information);
        QStringList attese = Righe;
        // Index 3 is the night line of 4/3.
        attese.removeAt(3);
        QCOMPARE(a.LeggiArchivio(), attese);
        QCOMPARE(Finestra("mese"), static_cast<QWidget*>(m));
        auto* g = m->Griglia();
        QCOMPARE(g->Cols(), 10);
        QCOMPARE(g->Rows(), 12);
        QVERIFY(g->Redraw());
        // The rows after the deleted one move up; 5/3 now sits at archive index 3 instead of 4.
        QCOMPARE(g->CellText(1, 1), QStringLiteral("5/3/2008"));
        // The indexes of the refilled rows point into the archive as read again.
        QCOMPARE(g->CellText(1, 9), QStringLiteral("3"));
        // The refill clears the selection.
        QVERIFY(!Pulsante(m, "cmdEdit")->isEnabled());
        QVERIFY(!Pulsante(m, "cmdDelete")->isEnabled());
        // -1884 minus the deleted +48 gives -1932; lblSera drops from 2 to 1, so the 22.00 night
        // line was counted among the evening entries.
        QCOMPARE(TestoEtichetta(m, "lblMin"), QStringLiteral("-1932"));
        QCOMPARE(TestoEtichetta(m, "lblSera"), QStringLiteral("1"));
        QCOMPARE(m->windowTitle(), QStringLiteral("Orari di servizio del mese di MARZO 2008"));
    }

    void eliminazione_dell_ultima_riga_del_mese() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Mese* m = Apri(4);
        m->Griglia()->SetRow(0);
        Rispondi(QMessageBox::Yes);
        QTest::mouseClick(Pulsante(m, "cmdDelete"), Qt::LeftButton);
        QCOMPARE(m->Griglia()->Rows(), 0);
        QCOMPARE(m->Griglia()->Cols(), 10);
        for (const char* nome : {"lblLav", "lblRip", "lblSalti", "lblFerie", "lblMal", "lblRec", "lblInfra", "lblVari",
                                 "lblMin", "lblMatt", "lblPome", "lblSera"})
            QCOMPARE(TestoEtichetta(m, nome), QStringLiteral("0"));
        for (const char* nome : {"lblOre", "lblFisso", "lblDiff"})
            QCOMPARE(TestoEtichetta(m, nome), QStringLiteral("0.00"));
        // February and March are still in the year: 120 - 1884.
        QCOMPARE(TestoEtichetta(m, "lblMinAnno"), QStringLiteral("-1764"));
        // 1764 minutes is 29.24.
        QCOMPARE(TestoEtichetta(m, "lblDiffAnno"), QStringLiteral("-29.24"));
        // April's only line is gone from the file, which keeps the other 15 lines.
        QCOMPARE(a.LeggiArchivio().size(), 15);
    }

    void eliminazione_fallita_lascia_tutto_com_era() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Mese* m = Apri(3);
        m->Griglia()->SetRow(4);
        // Only the rename step of the save fails. The hook is cleared before the checks, so the
        // retry below writes normally.
        Stato().ImpostaGuastoScrittura([](FaseScrittura f) { return f == FaseScrittura::Rinomina; });
        Rispondi(QMessageBox::Yes);
        QTest::mouseClick(Pulsante(m, "cmdDelete"), Qt::LeftButton);
        Stato().ImpostaGuastoScrittura(nullptr);
        // The question is followed by a Critical error, and no success message.
        QCOMPARE(Mostrati().size(), 2);
        QCOMPARE(Mostrati()[1].icona, QMessageBox::Critical);
        QVERIFY(Mostrati()[1].testo.startsWith("Impossibile eliminare l'orario"));
        QVERIFY(!TestiMostrati().contains("Orario eliminato"));
        QCOMPARE(a.LeggiArchivio(), Righe);
        QCOMPARE(Stato().Archivio.size(), std::size_t(16));
        QCOMPARE(m->Griglia()->Rows(), 13);
        // The row is still listed, with the same content at the same position.
        QCOMPARE(m->Griglia()->CellText(4, 5), QStringLiteral("Riposo"));
        // The same row can be deleted once the disk works again.
        Rispondi(QMessageBox::Yes);
        QTest::mouseClick(Pulsante(m, "cmdDelete"), Qt::LeftButton);
        QCOMPARE(a.LeggiArchivio().size(), 15);
        QVERIFY(!a.LeggiArchivio().contains("6/3/2008;0;0;0;Riposo;0"));
    }

    void modifica_sposta_la_riga_in_un_altro_mese() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Mese* m = Apri(3);
        // Tracks whether the old view gets destroyed.
        QPointer<Mese> vecchia(m);
        m->Griglia()->SetRow(12); // 25/3/2008, Sera
        bool compilato = false;
        // Queued before the click, because the edit dialog is modal; it runs inside that dialog,
        // moves the date into April and saves.
        QTimer::singleShot(0, [&] {
            QWidget* modifica = QApplication::activeModalWidget();
            QVERIFY(modifica);
            QCOMPARE(modifica->objectName(), QStringLiteral("Modifica"));
            Controllo<QLineEdit>(modifica, "txtData")->setText("02/04/2008");
            QTest::mouseClick(Controllo<QPushButton>(modifica, "Command1"), Qt::LeftButton);
            compilato = true;
        });
        QTest::mouseClick(Pulsante(m, "cmdEdit"), Qt::LeftButton);
        QVERIFY(compilato);
        EliminaChiuse();
        QVERIFY(vecchia.isNull());
        auto* nuova = qobject_cast<Mese*>(Finestra("mese"));
        QVERIFY(nuova);
        // Exactly one visible month view exists after the move, and the main window also exists.
        int viste = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            viste += w->objectName() == QStringLiteral("mese") && w->isVisible();
        QCOMPARE(viste, 1);
        QVERIFY(Finestra("Menu"));
        // The moved line has left March's rows and is stored under 2/4/2008.
        QCOMPARE(nuova->Griglia()->Rows(), 12);
        for (int r = 0; r < 12; ++r)
            QVERIFY(nuova->Griglia()->CellText(r, 1) != QStringLiteral("25/3/2008"));
        QVERIFY(a.LeggiArchivio().contains("2/4/2008;18.00.00;23.00.00;0;Sera;7.12.00"));
        QCOMPARE(TestoEtichetta(nuova, "lblSera"), QStringLiteral("1"));
    }

    void inserimento_e_ritorno_al_menu() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Mese* m = Apri(3);
        QPointer<Mese> guardia(m);
        QTest::mouseClick(Pulsante(m, "cmdNew"), Qt::LeftButton);
        EliminaChiuse();
        // Starting an insert closes the month view.
        QVERIFY(guardia.isNull());
        QWidget* orario = Finestra("Orario");
        QVERIFY(orario);
        QVERIFY(!Finestra("Menu"));
        // Closing the insert form brings back the main window, not the month view.
        orario->close();
        EliminaChiuse();
        QVERIFY(Finestra("Menu"));
        QVERIFY(!Finestra("mese"));

        // Opened again after that, the view goes back to the main window when closed.
        delete Finestra("Menu");
        m = Apri(3);
        QTest::mouseClick(Pulsante(m, "cmdExit"), Qt::LeftButton);
        EliminaChiuse();
        QVERIFY(!Finestra("mese"));
        QVERIFY(Finestra("Menu"));
    }

    void stampa_del_mese() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Mese* m = Apri(3);
        QTest::mouseClick(Pulsante(m, "cmdStampa"), Qt::LeftButton);
        // Printing writes a PDF named after the month and opens it once; the view stays as it was.
        QCOMPARE(a.Aperti().size(), 1);
        QVERIFY(a.Aperti()[0].endsWith("Marzo 2008.pdf"));
        QVERIFY(QFile::exists(a.Aperti()[0]));
        QCOMPARE(Finestra("mese"), static_cast<QWidget*>(m));
        QCOMPARE(m->Griglia()->Rows(), 13);
    }

    // Enter or a double click on a row opens it for editing, as
    // "Modifica orario selezionato" does; a double click elsewhere does not.
    void invio_e_doppio_clic_modificano_la_riga() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Mese* m = Apri(3);
        QVERIFY(Attiva(m));
        // Activating the view puts the focus on the grid, where the keys below go.
        QVERIFY(m->Griglia()->hasFocus());
        QStringList aperte;
        // The timer must be armed before each action that opens the modal edit form; it records
        // the proposed date and cancels with Command2.
        auto chiudiModifica = [&aperte] {
            QTimer::singleShot(0, [&aperte] {
                QWidget* modifica = QApplication::activeModalWidget();
                QVERIFY(modifica);
                aperte << Controllo<QLineEdit>(modifica, "txtData")->text();
                Controllo<QPushButton>(modifica, "Command2")->click();
            });
        };
        // No row chosen yet: Enter does nothing.
        QTest::keyClick(m->Griglia(), Qt::Key_Return);
        QVERIFY(aperte.isEmpty());
        QTest::keyClick(m->Griglia(), Qt::Key_Down);
        // The first Down selects row 0 and the second selects row 1.
        QTest::keyClick(m->Griglia(), Qt::Key_Down); // 4/3/2008
        chiudiModifica();
        QTest::keyClick(m->Griglia(), Qt::Key_Return);
        QCOMPARE(aperte, QStringList{"04/03/2008"});
        chiudiModifica();
        // Row 12 is 25/3/2008.
        DoppioClic(m->Griglia(), 12);
        QCOMPARE(aperte, (QStringList{"04/03/2008", "25/03/2008"}));
        // A double click on the header sorts nothing here and edits nothing.
        QTest::mouseDClick(m->Griglia()->viewport(), Qt::LeftButton, {}, QPoint(10, m->Griglia()->HeaderHeight() / 2));
        // Lets pending events run, so a wrongly opened form would show up before the count is
        // checked.
        Elabora();
        QCOMPARE(aperte.size(), 2);
        // Cancelling the edit form leaves the archive unchanged.
        QCOMPARE(a.LeggiArchivio(), Righe);
        QCOMPARE(Finestra("mese"), static_cast<QWidget*>(m));
    }

    // Delete on a row asks, naming the day, with "No" as the default.
    void canc_chiede_di_eliminare_la_riga() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Mese* m = Apri(3);
        QVERIFY(Attiva(m));
        QTest::keyClick(m->Griglia(), Qt::Key_Delete); // no row yet
        // With no row selected, Delete asks nothing.
        QVERIFY(Mostrati().isEmpty());
        m->Griglia()->SetRow(4);
        Rispondi(QMessageBox::No);
        QTest::keyClick(m->Griglia(), Qt::Key_Delete);
        // A line with no times is named without a time range.
        QCOMPARE(TestiMostrati(), QStringList{"Vuoi eliminare l'orario selezionato?\r\n\r\ngiovedì 6/3/2008, Riposo"});
        QCOMPARE(Mostrati()[0].predefinito, QMessageBox::No);
        QCOMPARE(a.LeggiArchivio(), Righe);
        Rispondi(QMessageBox::Yes);
        QTest::keyClick(m->Griglia(), Qt::Key_Delete);
        QVERIFY(!a.LeggiArchivio().contains("6/3/2008;0;0;0;Riposo;0"));
        QCOMPARE(a.LeggiArchivio().size(), 15);
        QCOMPARE(m->Griglia()->Rows(), 12);
    }

    // Ctrl+N inserts a day, Ctrl+P prints, Esc closes the view.
    void scorciatoie() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        // The guarded pointer becomes null once the view is destroyed.
        QPointer<Mese> m = Apri(3);
        QVERIFY(Attiva(m));
        // The PDF is opened and the view stays open.
        QTest::keyClick(m->Griglia(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(a.Aperti().size(), 1);
        QVERIFY(a.Aperti()[0].endsWith("Marzo 2008.pdf"));
        QTest::keyClick(m->Griglia(), Qt::Key_Escape);
        EliminaChiuse();
        QVERIFY(m.isNull());
        QVERIFY(Finestra("Menu"));
        // Deleting the main window leaves Ctrl+N to show that insert opens without it.
        delete Finestra("Menu");
        m = Apri(3);
        QVERIFY(Attiva(m));
        QTest::keyClick(m->Griglia(), Qt::Key_N, Qt::ControlModifier);
        EliminaChiuse();
        QVERIFY(m.isNull());
        QVERIFY(Finestra("Orario"));
        QVERIFY(!Finestra("Menu"));
    }

    // "Ricalcola ore previste…" lists the month's lines whose expected hours
    // differ from the settings, old and new side by side; "Sì" rewrites them
    // as one change, "No" (the default) leaves everything.
    void ricalcolo_delle_ore_previste() {
        Ambiente a(Data{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{20}});
        const QStringList dicembre = {
            "7/12/2026;8.00.00;15.12.00;0;Ufficio;7.12.00",
            "8/12/2026;8.00.00;15.12.00;0;Ufficio;7.12.00",
            "9/12/2026;8.00.00;12.00.00;0;Ufficio;7.12.00",
            "9/12/2026;13.00.00;16.12.00;0;Ufficio;7.12.00",
            "11/12/2026;0;0;0;Recupero;0",
            "12/12/2026;0;0;0;Riposo;0",
            "14/12/2026;8.00.00;15.12.00;0;Ufficio;0",
        };
        a.CaricaArchivio(dicembre);
        // Monday to Friday (indexes 0 to 4) get 07.12.00, and the weekend gets 00.00.00.
        Predefiniti p;
        for (std::size_t g = 0; g < 5; ++g)
            p.ore[g] = "07.12.00";
        p.ore[5] = p.ore[6] = "00.00.00";
        QVERIFY(Stato().ImpostaPredefiniti(p).ok);
        Mese* m = Apri(12, 2026);
        QVERIFY(m);
        VerificaMnemonici(m);
        QPushButton* ricalcola = Pulsante(m, "cmdRicalcola");
        QCOMPARE(SenzaLettera(ricalcola->text()), QStringLiteral("Ricalcola ore previste…"));
        // The second line of the split 9/12 goes to 00.00.00 while its first line keeps 07.12.00.
        // 7/12 and the Saturday 12/12 already match and are not listed.
        const QString elenco =
            QStringLiteral("Le ore previste di queste righe di dicembre 2026 non corrispondono alle impostazioni:\r\n"
                           "\r\nmartedì 8/12/2026, Ufficio 8.00.00-15.12.00: 07.12.00 → 00.00.00"
                           "\r\nmercoledì 9/12/2026, Ufficio 13.00.00-16.12.00: 07.12.00 → 00.00.00"
                           "\r\nvenerdì 11/12/2026, Recupero: 00.00.00 → 07.12.00"
                           "\r\nlunedì 14/12/2026, Ufficio 8.00.00-15.12.00: 00.00.00 → 07.12.00"
                           "\r\n\r\nVuoi riscriverle con le ore previste delle impostazioni?");
        Rispondi(QMessageBox::No);
        QVERIFY(Attiva(m));
        // Alt+R reaches the button through its mnemonic; QTRY_COMPARE keeps processing events
        // until the question shows.
        QTest::keyClick(m->Griglia(), Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(TestiMostrati(), QStringList{elenco});
        QCOMPARE(Mostrati()[0].predefinito, QMessageBox::No);
        QCOMPARE(a.LeggiArchivio(), dicembre);

        Mostrati().clear();
        // The archive text before the rewrite, to compare with the backup afterwards.
        const QString primaDelCambio = Ambiente::LeggiFile(a.PercorsoArchivio()).join('\n');
        ricalcola->click();
        // The four listed lines are rewritten, and a confirmation message follows.
        QCOMPARE(TestiMostrati(), (QStringList{elenco, "Ore previste ricalcolate: 4 righe riscritte."}));
        QCOMPARE(a.LeggiArchivio(), (QStringList{
                                        "7/12/2026;8.00.00;15.12.00;0;Ufficio;7.12.00",
                                        "8/12/2026;8.00.00;15.12.00;0;Ufficio;0",
                                        "9/12/2026;8.00.00;12.00.00;0;Ufficio;7.12.00",
                                        "9/12/2026;13.00.00;16.12.00;0;Ufficio;0",
                                        "11/12/2026;0;0;0;Recupero;7.12.00",
                                        "12/12/2026;0;0;0;Riposo;0",
                                        "14/12/2026;8.00.00;15.12.00;0;Ufficio;7.12.00",
                                    }));
        // One change: the backup holds the archive as it was before all of them.
        QCOMPARE(Ambiente::LeggiFile(QString::fromStdString(Stato().PercorsoCopia())).join('\n'), primaDelCambio);
        // The view shows the archive as it now is; nothing is left to rewrite.
        QCOMPARE(TestoEtichetta(m, "lblFisso"), QStringLiteral("28.48"));
        Mostrati().clear();
        // Once every line matches, a second run reports that and asks nothing.
        ricalcola->click();
        QCOMPARE(TestiMostrati(), QStringList{"Le ore previste di dicembre 2026 corrispondono già alle impostazioni."});
    }

    void casella_di_chiusura_torna_al_menu() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        QPointer<Mese> m = Apri(3);
        // Closing through the window itself brings back the main window, just as cmdExit does.
        m->close();
        EliminaChiuse();
        QVERIFY(m.isNull());
        QVERIFY(Finestra("Menu"));
    }
};

QTEST_MAIN(TestMese)
#include "tst_mese.moc"
