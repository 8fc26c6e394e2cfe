// The edit form: loading a line into the fields, the resets to the record,
// and saving the changed line.
#include "GuiFixture.h"
#include "Mnemonici.h"

#include "core/Predefiniti.h"
#include "entry/Modifica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace tempix;
using namespace tempix::prova;

namespace {

const QStringList Righe = {
    "4/3/2008;0;0;0;Riposo;0",
    "5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00",
    "6/3/2008;8.00.00;14.00.00;1;Pomeriggio;6.00.00",
    "7/3/2008;7.12.00;14.24.00;0;Sera;7.12.00",
};

struct Modulo {
    Modifica* w = nullptr;
    QLineEdit* data = nullptr;
    QLineEdit* entrata = nullptr;
    QLineEdit* uscita = nullptr;
    QLineEdit* fisso = nullptr;
    QComboBox* servizio = nullptr;
    QCheckBox* salto = nullptr;
    QPushButton* salva = nullptr;

    QRadioButton* Tipo(int i) const { return Controllo<QRadioButton>(w, QStringLiteral("Option1_%1").arg(i)); }
    int TipoScelto() const {
        for (int i = 0; i < 6; ++i)
            if (Tipo(i)->isChecked())
                return i;
        return -1;
    }
};

// The edit form on one Archivio line, shown without its own event loop so
// the test can drive it.
Modulo Apri(int riga) {
    Modulo m;
    const auto i = static_cast<std::size_t>(riga);
    m.w = new Modifica(RigaMostrata{i, std::string(Stato().Archivio[i])});
    Attiva(m.w);
    m.data = Controllo<QLineEdit>(m.w, "txtData");
    m.entrata = Controllo<QLineEdit>(m.w, "txtEntrata");
    m.uscita = Controllo<QLineEdit>(m.w, "txtUscita");
    m.fisso = Controllo<QLineEdit>(m.w, "txtFisso");
    m.servizio = Controllo<QComboBox>(m.w, "cboServizio");
    m.salto = Controllo<QCheckBox>(m.w, "chkSalto");
    m.salva = Controllo<QPushButton>(m.w, "Command1");
    return m;
}

} // namespace

class TestModifica : public QObject {
    Q_OBJECT

private slots:
    void caricamento_di_una_riga_lavorativa() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Modulo m = Apri(1);
        QVERIFY(m.w->Caricato());
        QCOMPARE(m.w->objectName(), QStringLiteral("Modifica"));
        QCOMPARE(m.w->windowTitle(), QStringLiteral("Modifica orario di servizio"));
        QVERIFY(m.w->isModal());
        QCOMPARE(SenzaLettera(m.salva->text()), QStringLiteral("Salva modifiche"));
        QVERIFY(!m.w->findChild<QToolButton*>("Image1"));
        QVERIFY(!m.w->findChild<QPushButton*>("cmdContinua"));
        VerificaMnemonici(m.w);
        QCOMPARE(m.data->text(), QStringLiteral("05/03/2008"));
        QCOMPARE(m.entrata->text(), QStringLiteral("07.12.00"));
        QCOMPARE(m.uscita->text(), QStringLiteral("14.24.00"));
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Mattina"));
        // The record's service first, then every service used, even when repeated.
        QCOMPARE(m.servizio->itemText(0), QStringLiteral("Mattina"));
        QCOMPARE(m.servizio->count(), 5);
        QCOMPARE(m.TipoScelto(), 0);
        QVERIFY(!m.salto->isChecked());
    }

    void caricamento_riposo_e_salto() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Modulo m = Apri(0);
        QCOMPARE(m.entrata->text(), QStringLiteral("00.00.00"));
        QCOMPARE(m.uscita->text(), QStringLiteral("00.00.00"));
        QCOMPARE(m.fisso->text(), QStringLiteral("00.00.00"));
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Riposo"));
        // The record's service, then every service used, as for any day.
        QCOMPARE(m.servizio->count(), 5);
        QCOMPARE(m.TipoScelto(), 1);
        // Loading does not move the focus to the save button.
        QVERIFY(!m.salva->hasFocus());
        delete m.w;

        m = Apri(2);
        QVERIFY(m.salto->isChecked());
        // Shown as stored: the check box's click effect (07.00.00) is the user's to ask for.
        QCOMPARE(m.fisso->text(), QStringLiteral("06.00.00"));
        QCOMPARE(m.entrata->text(), QStringLiteral("08.00.00"));
        // Clearing the box gives the date's hours from the settings (Thursday's own here), not a fixed 07.12.00.
        Predefiniti p;
        p.ore[3] = "06.30.00";
        QVERIFY(Stato().ImpostaPredefiniti(p).ok);
        Clicca(m.salto);
        QCOMPARE(m.fisso->text(), QStringLiteral("06.30.00"));
        // Ticked again, the same: never the old fixed 07.00.00.
        Clicca(m.salto);
        QCOMPARE(m.fisso->text(), QStringLiteral("06.30.00"));
    }

    // A refused value stays as typed, its wrong part selected, as in the insert form.
    void valore_rifiutato_resta_da_correggere() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Modulo m = Apri(2);
        const QString ora = QStringLiteral("\r\nForma attesa: hh.mm, per esempio 07.30.");
        struct Caso {
            QLineEdit* campo;
            QString digitato;
            QString messaggio;
            QString rimasto;
            QString selezionato;
        };
        const Caso casi[] = {
            {m.entrata, "99", "Il valore inserito non è un orario valido." + ora, "99.00.00", "99"},
            {m.uscita, "2500", "Il valore inserito non è un orario valido." + ora, "25.00.00", "25"},
            {m.fisso, "3.75", "Il valore inserito non è accettato." + ora, "03.75.00", "75"},
            {m.data, "32",
             "Il valore inserito non è una data valida\r\nForma attesa: gg/mm/aaaa, per esempio 05/03/2008.",
             "32/03/2008", "32"}, // the record's month and year complete it
        };
        for (const Caso& c : casi) {
            Mostrati().clear();
            c.campo->setFocus(Qt::TabFocusReason);
            Elabora();
            QTest::keyClicks(c.campo, c.digitato);
            QTest::keyClick(c.campo, Qt::Key_Return);
            Elabora();
            QCOMPARE(TestiMostrati(), QStringList{c.messaggio});
            QCOMPARE(c.campo->text(), c.rimasto);
            QCOMPARE(c.campo->selectedText(), c.selezionato);
            QVERIFY(c.campo->hasFocus());
            c.campo->setText(c.campo == m.data ? QStringLiteral("06/03/2008") : QStringLiteral("08.00.00"));
        }
    }

    // Enter goes from the service to "Salva modifiche", which the next Enter presses.
    void invio_fino_al_salvataggio() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Modulo m = Apri(1);
        QPointer<Modifica> guardia(m.w);
        m.uscita->setFocus(Qt::TabFocusReason);
        Elabora();
        QTest::keyClicks(m.uscita, "15.3");
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            Elabora();
        }
        QVERIFY(m.salva->hasFocus());
        QTest::keyClick(m.salva, Qt::Key_Return);
        QCOMPARE(TestiMostrati(), QStringList{"Le modifiche dell'orario sono stae salvate nel database."});
        QCOMPARE(a.LeggiArchivio()[1], QStringLiteral("5/3/2008;7.12.00;15.03.00;0;Mattina;7.12.00"));
        QCOMPARE(guardia ? guardia->result() : int(QDialog::Accepted), int(QDialog::Accepted));
    }

    // Esc closes the form; it asks first only when the record was changed.
    void esc_chiede_solo_dopo_una_modifica() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Modulo m = Apri(1);
        QPointer<Modifica> guardia(m.w);
        QTest::keyClick(m.data, Qt::Key_Escape);
        Elabora();
        QVERIFY(Mostrati().isEmpty());
        QVERIFY(!guardia || !guardia->isVisible());

        m = Apri(1);
        guardia = m.w;
        m.servizio->setEditText("Sera");
        Rispondi(QMessageBox::No);
        QTest::keyClick(m.servizio, Qt::Key_Escape);
        Elabora();
        QCOMPARE(TestiMostrati(), QStringList{"Vuoi chiudere senza salvare i dati inseriti?"});
        QCOMPARE(Mostrati().first().predefinito, QMessageBox::No);
        QVERIFY(guardia && guardia->isVisible());
        QTest::keyClick(m.servizio, Qt::Key_Escape); // answered Yes
        Elabora();
        QVERIFY(!guardia || !guardia->isVisible());
        QCOMPARE(a.LeggiArchivio(), Righe);
    }

    // A rest day turned into a working day takes a shift's template.
    void modello_di_turno_nella_modifica() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Modulo m = Apri(0);
        Clicca(m.Tipo(0));
        m.servizio->setFocus(Qt::TabFocusReason);
        Elabora();
        QTest::keyClicks(m.servizio, "po");
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Pomeriggio"));
        QCOMPARE(m.entrata->text(), QStringLiteral("08.00.00"));
        QCOMPARE(m.uscita->text(), QStringLiteral("14.00.00"));
        // The template brings the times only: the hours are the date's, not those of the day it came from.
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
    }

    // The expected hours follow the date typed, the edited line left out of
    // what its date already expects; hours typed by the user stay.
    void ore_previste_seguono_la_data() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Predefiniti p;
        for (std::size_t g = 0; g < 5; ++g)
            p.ore[g] = "07.12.00";
        p.ore[5] = p.ore[6] = "00.00.00";
        QVERIFY(Stato().ImpostaPredefiniti(p).ok);
        Modulo m = Apri(3); // Friday 7/3/2008, 7.12.00
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
        m.data->setText("08/03/2008"); // Saturday
        QCOMPARE(m.fisso->text(), QStringLiteral("00.00.00"));
        m.data->setText("07/03/2008"); // its own date: the line itself is not counted twice
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
        m.data->setText("05/03/2008"); // Mattina's date: nothing remains
        QCOMPARE(m.fisso->text(), QStringLiteral("00.00.00"));
        m.data->setText("25/04/2008"); // Friday, a holiday, named beside the date
        QCOMPARE(m.fisso->text(), QStringLiteral("00.00.00"));
        QCOMPARE(Controllo<QLabel>(m.w, "lblFesta")->text(), QStringLiteral("Festa della Liberazione"));
        m.fisso->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(m.fisso, "0330");
        m.data->setText("10/03/2008");
        QCOMPARE(m.fisso->text(), QStringLiteral("03.30.00"));
        QCOMPARE(Controllo<QLabel>(m.w, "lblFesta")->text(), QString());
        Clicca(m.salva);
        QCOMPARE(a.LeggiArchivio().last(), QStringLiteral("10/3/2008;7.12.00;14.24.00;0;Sera;3.30.00"));
    }

    // An edit that looks wrong asks first, with "No" the default.
    void valori_insoliti_chiedono_conferma() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Modulo m = Apri(1);
        m.uscita->setText("07.12.00");
        Rispondi(QMessageBox::No);
        Clicca(m.salva);
        QCOMPARE(TestiMostrati(), QStringList{"L'entrata e l'uscita di mercoledì 05/03/2008 sono uguali (07.12.00): 0 "
                                              "ore di lavoro.\r\nVuoi salvare comunque questi dati?"});
        QCOMPARE(Mostrati().first().predefinito, QMessageBox::No);
        QCOMPARE(a.LeggiArchivio(), Righe);
        QVERIFY(m.w->isVisible());
    }

    void scelte_del_tipo() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Modulo m = Apri(1);
        Clicca(m.Tipo(2));
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Ferie"));
        QCOMPARE(m.fisso->text(), QStringLiteral("00.00.00"));
        QVERIFY(m.salva->hasFocus()); // on mouse release
        // "Lavorativo" refills the services and leaves expected hours the user typed alone.
        m.fisso->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(m.fisso, "05");
        Clicca(m.Tipo(0));
        QCOMPARE(m.fisso->text(), QStringLiteral("05.00.00"));
        QCOMPARE(m.servizio->count(), 4);
        QCOMPARE(m.servizio->currentText(), QString());
        // Chosen from the keyboard, the focus stays on the option.
        m.Tipo(3)->setFocus();
        QTest::keyClick(m.Tipo(3), Qt::Key_Space);
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Recupero"));
        QVERIFY(m.Tipo(3)->hasFocus());
    }

    void salvataggio_sostituisce_la_riga() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Modulo m = Apri(3);
        m.data->setText("02/03/2008"); // same date as no other line; moves before the others
        m.uscita->setText("15.00.00");
        QPointer<Modifica> guardia(m.w);
        Clicca(m.salva);
        QCOMPARE(TestiMostrati(), QStringList{"Le modifiche dell'orario sono stae salvate nel database."});
        QCOMPARE(Mostrati().first().icona, QMessageBox::Information);
        QCOMPARE(a.LeggiArchivio(),
                 (QStringList{"2/3/2008;7.12.00;15.00.00;0;Sera;7.12.00", Righe[0], Righe[1], Righe[2]}));
        // Read back from the file: the table is in date order now.
        QCOMPARE(QString::fromUtf8(Stato().Archivio.front()),
                 QStringLiteral("2/3/2008;7.12.00;15.00.00;0;Sera;7.12.00"));
        QCOMPARE(guardia ? guardia->result() : int(QDialog::Accepted), int(QDialog::Accepted));
    }

    void modifica_riga_riposo_e_riga_salto() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        // A rest day saved unchanged stays exactly as it was.
        Modulo m = Apri(0);
        Clicca(m.salva);
        QCOMPARE(a.LeggiArchivio(), Righe);
        ImpostaOggi(std::nullopt);

        // A skipped-rest line turned into a plain working day.
        Mostrati().clear();
        m = Apri(2);
        Clicca(m.salto);
        Clicca(m.salva);
        QCOMPARE(TestiMostrati(), QStringList{"Le modifiche dell'orario sono stae salvate nel database."});
        QCOMPARE(a.LeggiArchivio()[2], QStringLiteral("6/3/2008;8.00.00;14.00.00;0;Pomeriggio;7.12.00"));
    }

    void data_di_un_altra_riga_accettata() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Modulo m = Apri(3);
        m.data->setText("05/03/2008");
        Clicca(m.salva);
        QCOMPARE(TestiMostrati(), QStringList{"Le modifiche dell'orario sono stae salvate nel database."});
        QCOMPARE(a.LeggiArchivio().count("5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00"), 1);
        // Moved onto a day that already expects its hours, the line expects what remains: nothing.
        QVERIFY(a.LeggiArchivio().contains("5/3/2008;7.12.00;14.24.00;0;Sera;0"));
    }

    void salvataggio_fallito_mantiene_i_dati() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        Modulo m = Apri(1);
        m.uscita->setText("16.00.00");
        Stato().ImpostaGuastoScrittura([](FaseScrittura f) { return f == FaseScrittura::Sincronizzazione; });
        Clicca(m.salva);
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati().first().icona, QMessageBox::Critical);
        QVERIFY(Mostrati().first().testo.startsWith("Le modifiche non sono state salvate"));
        QVERIFY(m.w->isVisible());
        QCOMPARE(m.uscita->text(), QStringLiteral("16.00.00"));
        QCOMPARE(a.LeggiArchivio(), Righe);
        QCOMPARE(QString::fromUtf8(Stato().Archivio[1]), Righe[1]);
        Stato().ImpostaGuastoScrittura(nullptr);
        delete m.w;
    }

    void apertura_modale_da_finestre() {
        Ambiente a;
        a.CaricaArchivio(Righe);
        const RigaMostrata seconda{1, Righe[1].toStdString()};
        // Closed without saving: nothing changes and the caller learns it.
        QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                Controllo<QPushButton>(w, "Command2")->click();
        });
        QVERIFY(!Finestre::ApriModifica(nullptr, seconda));
        QCOMPARE(a.LeggiArchivio(), Righe);
        // Saved: true.
        QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                Controllo<QLineEdit>(w, "txtUscita")->setText("15.00.00");
                Controllo<QPushButton>(w, "Command1")->click();
            }
        });
        QVERIFY(Finestre::ApriModifica(nullptr, seconda));
        QCOMPARE(a.LeggiArchivio()[1], QStringLiteral("5/3/2008;7.12.00;15.00.00;0;Mattina;7.12.00"));
        // A line that is not an archive line opens nothing.
        QVERIFY(!Finestre::ApriModifica(nullptr, RigaMostrata{99, "non una riga"}));
    }
};

QTEST_MAIN(TestModifica)
#include "tst_modifica.moc"
