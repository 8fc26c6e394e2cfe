// The defaults window: the single default, a value of its own for each
// weekday, and the patron saint's day, stored beside orepre.txt and counted
// at once by the open views.
#include "GuiFixture.h"
#include "Mnemonici.h"

#include "entry/Impostazioni.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace tempix;
using namespace tempix::prova;

class TestImpostazioni : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function, so a patron day set by one test is not still set when the
    // next one starts.
    void cleanup() { ImpostaPatrono(std::nullopt); }

    void orario_d_ufficio_e_santo_patrono() {
        Ambiente a;
        // 19/9/2008 is a Friday worked: once the patron saint is set it is a weekday holiday.
        a.CaricaArchivio({"19/9/2008;8.00.00;15.12.00;0;Mattina;7.12.00"});
        Finestre::ApriMese(2008, 9);
        QWidget* settembre = Finestra(QStringLiteral("mese"));
        // Before any setting is saved, the Friday 19/9/2008 is not counted as a weekday holiday.
        QCOMPARE(TestoEtichetta(settembre, "lblInfra"), QStringLiteral("0"));

        auto* w = new Impostazioni;
        Attiva(w);
        // The single default is shown with a two-digit hour, and every per-day box starts unticked
        // and disabled; a box takes text only once its check box is ticked.
        QCOMPARE(Controllo<QLineEdit>(w, QStringLiteral("txtOrePredefinite"))->text(), QStringLiteral("07.12.00"));
        for (int g = 0; g < 7; ++g) {
            QVERIFY(!Controllo<QCheckBox>(w, QStringLiteral("chkGiorno_%1").arg(g))->isChecked());
            QVERIFY(!Controllo<QLineEdit>(w, QStringLiteral("txtGiorno_%1").arg(g))->isEnabled());
        }
        // Indexes 5 and 6 are saved under the keys sabato and domenica, as the file read back
        // below shows.
        for (int g : {5, 6}) {
            Controllo<QCheckBox>(w, QStringLiteral("chkGiorno_%1").arg(g))->setChecked(true);
            Controllo<QLineEdit>(w, QStringLiteral("txtGiorno_%1").arg(g))->setText(QStringLiteral("00.00.00"));
        }
        Controllo<QCheckBox>(w, QStringLiteral("chkPatrono"))->setChecked(true);
        Controllo<QSpinBox>(w, QStringLiteral("spnGiornoPatrono"))->setValue(19);
        // Index 8 of the month list is September, so the patron day is written as 19/09.
        Controllo<QComboBox>(w, QStringLiteral("cboMesePatrono"))->setCurrentIndex(8);
        // Command1 saves and reports once with an Information message.
        Controllo<QPushButton>(w, QStringLiteral("Command1"))->click();
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati()[0].icona, QMessageBox::Information);
        // Only the ticked days and the patron day are written; unticked days leave no key, and the
        // single default is not repeated here.
        QCOMPARE(Ambiente::LeggiFile(a.Cartella() + QStringLiteral("predefiniti.txt")),
                 (QStringList{"sabato=00.00.00", "domenica=00.00.00", "patrono=19/09"}));
        QVERIFY(!QFile::exists(a.PercorsoOrePreviste())); // the single default is still 07.12.00
        // The open month view counts the new holiday at once.
        QCOMPARE(TestoEtichetta(settembre, "lblInfra"), QStringLiteral("1"));
        // Saturday 20/9/2008 now takes the Saturday value instead of the single default.
        const Data sabato{std::chrono::year{2008}, std::chrono::month{9}, std::chrono::day{20}};
        QCOMPARE(Stato().OrePrevistePer(sabato), std::string("00.00.00"));

        // Opened again: what was saved.
        EliminaChiuse();
        auto* di_nuovo = new Impostazioni;
        QVERIFY(Controllo<QCheckBox>(di_nuovo, QStringLiteral("chkGiorno_5"))->isChecked());
        QVERIFY(!Controllo<QCheckBox>(di_nuovo, QStringLiteral("chkGiorno_0"))->isChecked());
        QCOMPARE(Controllo<QSpinBox>(di_nuovo, QStringLiteral("spnGiornoPatrono"))->value(), 19);
        delete di_nuovo;
    }

    void valori_sbagliati_rifiutati() {
        Ambiente a;
        auto* w = new Impostazioni;
        Attiva(w);
        Controllo<QCheckBox>(w, QStringLiteral("chkGiorno_0"))->setChecked(true);
        // 25.00.00 is out of range for a day, so saving is refused with a Warning that names
        // lunedì (index 0), and the form stays open.
        Controllo<QLineEdit>(w, QStringLiteral("txtGiorno_0"))->setText(QStringLiteral("25.00.00"));
        Controllo<QPushButton>(w, QStringLiteral("Command1"))->click();
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati()[0].icona, QMessageBox::Warning);
        QVERIFY(Mostrati()[0].testo.contains(QStringLiteral("lunedì")));
        QVERIFY(w->isVisible());
        Controllo<QLineEdit>(w, QStringLiteral("txtGiorno_0"))->setText(QStringLiteral("06.00.00"));
        Controllo<QCheckBox>(w, QStringLiteral("chkPatrono"))->setChecked(true);
        // Day 31 with April (index 3) makes an impossible date; the warning quotes it as "31
        // aprile".
        Controllo<QSpinBox>(w, QStringLiteral("spnGiornoPatrono"))->setValue(31);
        Controllo<QComboBox>(w, QStringLiteral("cboMesePatrono"))->setCurrentIndex(3); // April
        Controllo<QPushButton>(w, QStringLiteral("Command1"))->click();
        QCOMPARE(Mostrati().size(), 2);
        QVERIFY(Mostrati()[1].testo.contains(QStringLiteral("31 aprile")));
        // One bad value blocks the whole save, even after the Monday value was corrected: no file
        // is written and no patron day is set.
        QVERIFY(!QFile::exists(a.Cartella() + QStringLiteral("predefiniti.txt")));
        QVERIFY(!Patrono());
        delete w;
    }

    // The insert form proposes the expected hours of the proposed day's weekday.
    void l_inserimento_propone_le_ore_del_giorno() {
        Ambiente a;
        a.CaricaArchivio({"19/9/2008;8.00.00;15.12.00;0;Mattina;7.12.00"}); // a Friday
        Predefiniti p;
        p.ore[4] = "06.00.00"; // Friday
        p.ore[5] = "00.00.00"; // Saturday
        // The per-weekday hours are set on the shared state directly, without the form: index 4 is
        // Friday and index 5 is Saturday.
        QVERIFY(Stato().ImpostaPredefiniti(p).ok);
        Finestre::ApriOrario();
        QWidget* orario = Finestra(QStringLiteral("Orario"));
        QVERIFY(orario);
        // The proposed date 20/09/2008 is a Saturday, so txtFisso takes p.ore[5] instead of the
        // single default.
        QCOMPARE(Controllo<QLineEdit>(orario, QStringLiteral("txtData"))->text(), QStringLiteral("20/09/2008"));
        QCOMPARE(Controllo<QLineEdit>(orario, QStringLiteral("txtFisso"))->text(), QStringLiteral("00.00.00"));
        // A Sunday without hours of its own takes the single default.
        Controllo<QLineEdit>(orario, QStringLiteral("txtData"))->setText(QStringLiteral("21/09/2008"));
        // Going through Option1_1 and back to Option1_0 is what makes txtFisso be read again for
        // the date typed above.
        Clicca(Controllo<QAbstractButton>(orario, QStringLiteral("Option1_1")));
        Clicca(Controllo<QAbstractButton>(orario, QStringLiteral("Option1_0")));
        QCOMPARE(Controllo<QLineEdit>(orario, QStringLiteral("txtFisso"))->text(), QStringLiteral("07.12.00"));
    }

    // The holiday choice and the defined shifts: saved as new keys of
    // predefiniti.txt, read back, and wrong rows refused with the cell to correct.
    void festivi_e_turni_definiti() {
        Ambiente a;
        auto* w = new Impostazioni;
        Attiva(w);
        // Each weekday's box is reached through its check box's letter.
        QList<const QWidget*> giorni;
        // The seven day boxes are passed to VerificaMnemonici as the widgets reached through the
        // check boxes' letters.
        for (int g = 0; g < 7; ++g)
            giorni << Controllo<QLineEdit>(w, QStringLiteral("txtGiorno_%1").arg(g));
        VerificaMnemonici(w, giorni);
        auto* festivi = Controllo<QCheckBox>(w, QStringLiteral("chkFestiviOre"));
        // SenzaLettera removes the mnemonic marker, so the caption is compared as plain text.
        QCOMPARE(SenzaLettera(festivi->text()),
                 QStringLiteral("Nei festivi infrasettimanali proponi le ore del giorno"));
        QVERIFY(!festivi->isChecked());
        auto* turni = Controllo<QTableWidget>(w, QStringLiteral("tblTurni"));
        // A form with no saved shifts opens with an empty table.
        QCOMPARE(turni->rowCount(), 0);
        auto* aggiungi = Controllo<QPushButton>(w, QStringLiteral("cmdAggiungiTurno"));
        // Fills the four cells of a row, using an empty string for any cell not given; item(r, c)
        // must already exist, so a row is filled only after cmdAggiungiTurno has added it.
        auto riempi = [turni](int r, const QStringList& celle) {
            for (int c = 0; c < 4; ++c)
                turni->item(r, c)->setText(celle.value(c));
        };
        festivi->setChecked(true);
        aggiungi->click();
        riempi(0, {"Notte", "21.00", "7.00", "10.00"});
        aggiungi->click();
        riempi(1, {"Ufficio", "8.00", "15.12", ""});
        aggiungi->click(); // left empty: not a shift
        aggiungi->click();
        // 25.00 is no valid entry time, so this row is the one refused.
        riempi(3, {"Sera", "25.00", "23.00", ""});
        Controllo<QPushButton>(w, QStringLiteral("Command1"))->click();
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati()[0].icona, QMessageBox::Warning);
        QVERIFY(Mostrati()[0].testo.contains(QStringLiteral("Sera")));
        // The refused row's entry cell (row 3, column 1) is made current, so the user lands on the
        // value to correct.
        QCOMPARE(turni->currentRow(), 3);
        QCOMPARE(turni->currentColumn(), 1);
        QVERIFY(!QFile::exists(a.Cartella() + QStringLiteral("predefiniti.txt")));
        // A kind of day is no shift.
        riempi(3, {"Ferie", "8.00", "9.00", ""});
        Controllo<QPushButton>(w, QStringLiteral("Command1"))->click();
        // The second save is refused as well, with one more message.
        QCOMPARE(Mostrati().size(), 2);
        // The current cell chooses which row cmdTogliTurno removes; the table goes from four rows
        // to three.
        turni->setCurrentCell(3, 0);
        Controllo<QPushButton>(w, QStringLiteral("cmdTogliTurno"))->click();
        QCOMPARE(turni->rowCount(), 3);
        Controllo<QPushButton>(w, QStringLiteral("Command1"))->click();
        QCOMPARE(Mostrati().size(), 3);
        QCOMPARE(Mostrati()[2].icona, QMessageBox::Information);
        // The empty row is dropped, times are padded to HH.MM.SS, an empty fourth cell writes no
        // fourth field, and the holiday key comes before the shifts.
        QCOMPARE(Ambiente::LeggiFile(a.Cartella() + QStringLiteral("predefiniti.txt")),
                 (QStringList{"festivi_ore_giorno=1", "turno=Notte;21.00.00;07.00.00;10.00.00",
                              "turno=Ufficio;08.00.00;15.12.00"}));
        EliminaChiuse();

        auto* di_nuovo = new Impostazioni;
        QVERIFY(Controllo<QCheckBox>(di_nuovo, QStringLiteral("chkFestiviOre"))->isChecked());
        auto* letti = Controllo<QTableWidget>(di_nuovo, QStringLiteral("tblTurni"));
        // Read back, there are two rows; times show in the short form they were typed in, and the
        // missing fourth field gives an empty cell.
        QCOMPARE(letti->rowCount(), 2);
        QCOMPARE(letti->item(0, 0)->text(), QStringLiteral("Notte"));
        QCOMPARE(letti->item(0, 1)->text(), QStringLiteral("21.00"));
        QCOMPARE(letti->item(0, 3)->text(), QStringLiteral("10.00"));
        QCOMPARE(letti->item(1, 3)->text(), QString());
        delete di_nuovo;
    }

    void aperta_dalla_finestra_principale() {
        Ambiente a;
        a.ScriviArchivio({"19/9/2008;8.00.00;15.12.00;0;Mattina;7.12.00"});
        QVERIFY(Finestre::Avvio());
        QWidget* menu = Finestra(QStringLiteral("Menu"));
        bool aperta = false;
        // The timer has to be queued before the click, because the dialog is modal and click()
        // returns only once the dialog closes; it fires inside the dialog's event loop, checks
        // which dialog it is and presses Command2 to close it.
        QTimer::singleShot(0, [&aperta] {
            QWidget* w = QApplication::activeModalWidget();
            aperta = w && w->objectName() == QStringLiteral("Impostazioni");
            if (w)
                Controllo<QPushButton>(w, QStringLiteral("Command2"))->click();
        });
        Controllo<QPushButton>(menu, QStringLiteral("cmdImpostazioni"))->click();
        // If no modal widget was active when the timer fired, aperta stays false.
        QVERIFY(aperta);
    }
};

QTEST_MAIN(TestImpostazioni)
#include "tst_impostazioni.moc"
