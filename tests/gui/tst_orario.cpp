// The insert form driven through its controls, as a user types and clicks.
#include "GuiFixture.h"
#include "Mnemonici.h"

#include "core/Predefiniti.h"
#include "entry/Orario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <unistd.h>

using namespace tempix;
using namespace tempix::prova;

namespace {

const QStringList ArchivioBase = {
    "4/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00",
    "5/3/2008;14.00.00;21.12.00;0;Pomeriggio;7.12.00",
};

struct Modulo {
    QWidget* w = nullptr;
    QLineEdit* data = nullptr;
    QLineEdit* entrata = nullptr;
    QLineEdit* uscita = nullptr;
    QLineEdit* fisso = nullptr;
    QComboBox* servizio = nullptr;
    QCheckBox* salto = nullptr;
    QPushButton* salva = nullptr;
    QPushButton* chiudi = nullptr;
    QPushButton* continua = nullptr;
    QToolButton* immagine = nullptr;
    QLabel* salvato = nullptr;

    QRadioButton* Tipo(int i) const { return Controllo<QRadioButton>(w, QStringLiteral("Option1_%1").arg(i)); }
};

// Opens the insert form the way the main window does, and makes it active.
Modulo Apri() {
    Finestre::ApriOrario();
    Modulo m;
    m.w = Finestra("Orario");
    if (!m.w)
        return m;
    Attiva(m.w);
    m.data = Controllo<QLineEdit>(m.w, "txtData");
    m.entrata = Controllo<QLineEdit>(m.w, "txtEntrata");
    m.uscita = Controllo<QLineEdit>(m.w, "txtUscita");
    m.fisso = Controllo<QLineEdit>(m.w, "txtFisso");
    m.servizio = Controllo<QComboBox>(m.w, "cboServizio");
    m.salto = Controllo<QCheckBox>(m.w, "chkSalto");
    m.salva = Controllo<QPushButton>(m.w, "Command1");
    m.chiudi = Controllo<QPushButton>(m.w, "Command2");
    m.immagine = Controllo<QToolButton>(m.w, "Image1");
    m.continua = Controllo<QPushButton>(m.w, "cmdContinua");
    m.salvato = Controllo<QLabel>(m.w, "lblSalvato");
    return m;
}

// Gives a field the focus with everything selected, as Tab does.
void Entra(QWidget* campo) {
    campo->setFocus(Qt::TabFocusReason);
    Elabora();
}

// The date the form proposes (the day after the last one of ArchivioBase).
QString DataProposta(const Modulo&) {
    return QStringLiteral("06/03/2008");
}

// Keys as the user presses them: each goes to whatever control has the focus.
void Premi(const QString& tasti) {
    for (const QChar c : tasti) {
        QWidget* fuoco = QApplication::focusWidget();
        QVERIFY(fuoco);
        QTest::keyClick(fuoco, c.toLatin1());
    }
}
void Premi(Qt::Key tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
    QWidget* fuoco = QApplication::focusWidget();
    QVERIFY(fuoco);
    QTest::keyClick(fuoco, tasto, modificatori);
    Elabora();
}

// Types a sequence into a field with the focus on it.
void Digita(QWidget* campo, const QString& testo) {
    Entra(campo);
    QTest::keyClicks(campo, testo);
}

// The office clerk of the balance checks: 7.12 Monday to Friday, nothing on
// Saturday and Sunday, the last day recorded Friday 11/12/2026.
const Data Lunedi14{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{14}};
const QStringList SettimanaUfficio = {
    "7/12/2026;8.00.00;15.12.00;0;Ufficio;7.12.00",
    "9/12/2026;8.00.00;15.12.00;0;Ufficio;7.12.00",
    "10/12/2026;8.00.00;15.12.00;0;Ufficio;7.12.00",
    "11/12/2026;8.00.00;12.00.00;0;Ufficio;7.12.00",
};
// A new date typed over the whole date box, as after a click that selects it.
void NuovaData(QLineEdit* data, const QString& cifre) {
    data->setFocus(Qt::TabFocusReason);
    data->selectAll();
    QTest::keyClicks(data, cifre);
    Elabora();
}

void OrarioDUfficio(bool festiviConOre = false) {
    Predefiniti p;
    for (std::size_t g = 0; g < 5; ++g)
        p.ore[g] = "07.12.00";
    p.ore[5] = p.ore[6] = "00.00.00";
    p.festiviConOre = festiviConOre;
    QVERIFY(Stato().ImpostaPredefiniti(p).ok);
}

} // namespace

class TestOrario : public QObject {
    Q_OBJECT

private slots:
    void apertura_propone_giorno_successivo_e_ore_predefinite() {
        Ambiente a;
        a.CaricaArchivio({"30/12/2008;0;0;0;Riposo;0", "31/12/2008;7.12.00;14.24.00;0;Mattina;7.12.00"});
        Modulo m = Apri();
        QVERIFY(m.w);
        QCOMPARE(m.w->windowTitle(), QStringLiteral("Inserimento orario di servizio"));
        QCOMPARE(m.data->text(), QStringLiteral("01/01/2009"));
        QCOMPARE(m.entrata->text(), QStringLiteral("00.00.00"));
        QCOMPARE(m.uscita->text(), QStringLiteral("00.00.00"));
        // New Year's Day, a Thursday: a weekday holiday expects nothing, and says so.
        QCOMPARE(m.fisso->text(), QStringLiteral("00.00.00"));
        QCOMPARE(Controllo<QLabel>(m.w, "lblFesta")->text(), QStringLiteral("Capodanno"));
        QCOMPARE(m.servizio->currentText(), QString());
        QCOMPARE(m.servizio->count(), 2);
        QCOMPARE(m.servizio->itemText(0), QStringLiteral("Riposo"));
        QVERIFY(m.Tipo(0)->isChecked());
        QVERIFY(!m.salto->isChecked());
        QVERIFY(!m.immagine->isVisible());
        QCOMPARE(SenzaLettera(m.salva->text()), QStringLiteral("Salva orario"));
        QCOMPARE(SenzaLettera(m.continua->text()), QStringLiteral("Salva e continua"));
        QCOMPARE(m.salvato->text(), QString());
        VerificaMnemonici(m.w);
    }

    void tipi_di_campo_e_digitazione() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);

        // 07.12.00 wholly selected: 0 restarts from the empty mask, 8 gives 08 and skips the ".".
        m.entrata->setText("07.12.00");
        Entra(m.entrata);
        QCOMPARE(m.entrata->selectedText(), QStringLiteral("07.12.00"));
        QTest::keyClick(m.entrata, Qt::Key_0);
        QCOMPARE(m.entrata->text(), QStringLiteral("00.00.00"));
        QCOMPARE(m.entrata->cursorPosition(), 1);
        QTest::keyClick(m.entrata, Qt::Key_8);
        QCOMPARE(m.entrata->text(), QStringLiteral("08.00.00"));
        QCOMPARE(m.entrata->cursorPosition(), 3);
        // Backspace right after the "." turns the digit before it into 0.
        QTest::keyClick(m.entrata, Qt::Key_Backspace);
        QCOMPARE(m.entrata->text(), QStringLiteral("00.00.00"));
        QCOMPARE(m.entrata->cursorPosition(), 1);

        // The date typed over a selection jumps both "/".
        Digita(m.data, "05032008");
        QCOMPARE(m.data->text(), QStringLiteral("05/03/2008"));

        // Right arrow from after the second "/" stays out of a blank year.
        m.data->setText("05/03/    ");
        m.data->setCursorPosition(6);
        QTest::keyClick(m.data, Qt::Key_Right);
        QCOMPARE(m.data->cursorPosition(), 6);

        // Letters and blanks only beep, in every masked box; a separator typed
        // before any digit changes nothing either.
        Beeps() = 0;
        for (QLineEdit* c : {m.data, m.entrata, m.uscita, m.fisso}) {
            const QString prima = c->text();
            Entra(c);
            QTest::keyClicks(c, "a /.");
            QCOMPARE(c->text(), prima);
        }
        QCOMPARE(Beeps(), 8);
        // Paste is refused as well.
        Entra(m.uscita);
        QTest::keyClick(m.uscita, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m.uscita->text(), QStringLiteral("00.00.00"));
    }

    void tasti_di_modifica_e_movimento() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        struct Caso {
            QString testo;
            int cursore;
            bool tutto;
            Qt::Key tasto;
            QString atteso;
            int cursoreAtteso;
        };
        const Caso casi[] = {
            {"07.12.34", 0, true, Qt::Key_Delete, "00.00.00", 0},  // whole box back to the mask
            {"07.12.34", 4, false, Qt::Key_Delete, "07.10.34", 4}, // one digit, caret stays
            {"07.12.34", 4, false, Qt::Key_Up, "07.12.34", 4},     // nothing
            {"07.12.34", 4, false, Qt::Key_Down, "07.12.34", 4},
            {"07.12.34", 4, false, Qt::Key_Home, "07.12.34", 0}, // normal effect
            {"07.12.34", 4, false, Qt::Key_End, "07.12.34", 8},
            {"07.12.34", 1, false, Qt::Key_Right, "07.12.34", 3},     // over the "."
            {"07.12.34", 6, false, Qt::Key_Backspace, "07.10.34", 4}, // over the "." to the digit before
        };
        for (const Caso& c : casi) {
            Entra(m.uscita);
            m.uscita->setText(c.testo);
            if (c.tutto)
                m.uscita->selectAll();
            else
                m.uscita->setCursorPosition(c.cursore);
            QTest::keyClick(m.uscita, c.tasto);
            QCOMPARE(m.uscita->text(), c.atteso);
            QCOMPARE(m.uscita->cursorPosition(), c.cursoreAtteso);
        }
        // Enter in the skipped-rest box and on a kind of day goes on to the save button.
        for (QWidget* campo : {static_cast<QWidget*>(m.salto), static_cast<QWidget*>(m.Tipo(0))}) {
            Entra(campo);
            QTest::keyClick(campo, Qt::Key_Return);
            Elabora();
            QVERIFY(m.salva->hasFocus());
        }
        QVERIFY(Mostrati().isEmpty());
    }

    // A refused value stays as typed, the part to correct selected, and the
    // message says what the field expects.
    void campo_lasciato_con_valore_errato() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        const QString ora = QStringLiteral("\r\nForma attesa: hh.mm, per esempio 07.30.");
        struct Caso {
            QLineEdit* campo;
            QString digitato;
            QString messaggio;
            QString rimasto;
            QString selezionato;
        };
        const Caso casi[] = {
            {m.uscita, "25", "Il valore inserito non è un orario valido." + ora, "25.00.00", "25"},
            {m.entrata, "0860", "Il valore inserito non è un orario valido." + ora, "08.60.00", "60"},
            {m.entrata, "730", "Il valore inserito non è un orario valido." + ora, "73.00.00", "73"},
            {m.fisso, "99", "Il valore inserito non è accettato." + ora, "99.00.00", "99"},
            {m.data, "31/2",
             "Il valore inserito non è una data valida\r\nForma attesa: gg/mm/aaaa, per esempio 05/03/2008.",
             "31/02/2008", "31"},
            {m.data, "5/13",
             "Il valore inserito non è una data valida\r\nForma attesa: gg/mm/aaaa, per esempio 05/03/2008.",
             "05/13/2008", "13"},
        };
        for (const Caso& c : casi) {
            Mostrati().clear();
            Digita(c.campo, c.digitato);
            QTest::keyClick(c.campo, Qt::Key_Return); // leaves the field
            Elabora();
            QCOMPARE(TestiMostrati(), QStringList{c.messaggio});
            QCOMPARE(Mostrati().first().titolo, QStringLiteral("Tempix timbratura"));
            QCOMPARE(Mostrati().first().icona, QMessageBox::Warning);
            QVERIFY2(c.campo->hasFocus(), qPrintable(c.campo->objectName()));
            QCOMPARE(c.campo->text(), c.rimasto);
            QCOMPARE(c.campo->selectedText(), c.selezionato);
            c.campo->setText(c.campo == m.data ? DataProposta(m) : QStringLiteral("00.00.00"));
            Entra(m.chiudi);
        }
        QVERIFY(!m.immagine->isVisible());
        // A valid value passes silently and Enter moves on.
        Mostrati().clear();
        Digita(m.uscita, "1424");
        QTest::keyClick(m.uscita, Qt::Key_Return);
        Elabora();
        QVERIFY(Mostrati().isEmpty());
        QVERIFY(m.fisso->hasFocus());
    }

    // After a refused hour the user types only the hour again.
    void correzione_della_sola_parte_errata() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        Digita(m.entrata, "25.30");
        QTest::keyClick(m.entrata, Qt::Key_Return);
        Elabora();
        QCOMPARE(m.entrata->selectedText(), QStringLiteral("25"));
        QTest::keyClicks(m.entrata, "15");
        QCOMPARE(m.entrata->text(), QStringLiteral("15.30.00"));
    }

    void completamento_del_servizio() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        Entra(m.servizio);
        QTest::keyClicks(m.servizio, "ma");
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Mattina"));
        QCOMPARE(m.servizio->lineEdit()->cursorPosition(), 2);
        QTest::keyClicks(m.servizio, "x");
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Max"));
        // Enter in the service box goes on to the save button without adding to the list.
        QTest::keyClick(m.servizio, Qt::Key_Return);
        Elabora();
        QVERIFY(m.salva->hasFocus());
        QCOMPARE(m.servizio->count(), 2);
        QVERIFY(Mostrati().isEmpty());
        // Coming back into the box (by its letter, Alt+S) selects all of it, so typing starts afresh.
        QTest::keyClick(m.w, Qt::Key_S, Qt::AltModifier);
        Elabora();
        QVERIFY(m.servizio->hasFocus());
        QCOMPARE(m.servizio->lineEdit()->selectedText(), QStringLiteral("Max"));
        QTest::keyClicks(m.servizio, "p");
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Pomeriggio"));
    }

    void tipologie_riempiono_i_campi() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        m.entrata->setText("08.00.00");
        m.uscita->setText("14.00.00");
        const QStringList tipi = {"Riposo", "Ferie", "Recupero", "Malattia", "Permesso"};
        for (int i = 1; i <= 5; ++i) {
            Clicca(m.Tipo(i));
            QCOMPARE(m.entrata->text(), QStringLiteral("00.00.00"));
            QCOMPARE(m.uscita->text(), QStringLiteral("00.00.00"));
            // "Recupero" draws the day's hours from the bank; the other days off expect none.
            QCOMPARE(m.fisso->text(), i == 3 ? QStringLiteral("07.12.00") : QStringLiteral("00.00.00"));
            QCOMPARE(m.servizio->currentText(), tipi[i - 1]);
            QCOMPARE(m.servizio->count(), 1);
            QVERIFY(m.salva->hasFocus());
            // Only typing in the expected hours offers them as the default.
            QVERIFY(!m.immagine->isVisibleTo(m.w));
        }
        // Back to a working day: times stay, services and default hours come back.
        Clicca(m.Tipo(0));
        QCOMPARE(m.entrata->text(), QStringLiteral("00.00.00"));
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
        QCOMPARE(m.servizio->count(), 2);
        QCOMPARE(m.servizio->itemText(1), QStringLiteral("Pomeriggio"));
        // The skipped-rest box, ticked or cleared: the date's hours, never a fixed value.
        Clicca(m.salto);
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
        Clicca(m.salto);
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
    }

    void riposo_salvato_e_ritorno_al_menu() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        Clicca(m.Tipo(1));
        Clicca(m.salva);
        Elabora();
        QCOMPARE(TestiMostrati(), QStringList{"L'orario è stato salvato nel database."});
        QCOMPARE(Mostrati().first().icona, QMessageBox::Information);
        QCOMPARE(a.LeggiArchivio(), QStringList(ArchivioBase) << "6/3/2008;0;0;0;Riposo;0");
        QVERIFY(!Finestra("Orario"));
        QVERIFY(Finestra("Menu"));
        // The table holds the new day last, so the next insert proposes the day after it.
        QCOMPARE(QString::fromUtf8(Stato().Archivio.back()), QStringLiteral("6/3/2008;0;0;0;Riposo;0"));
    }

    void servizio_vuoto_o_non_registrabile() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        Entra(m.uscita);
        Clicca(m.salva);
        // The message names the empty field and the focus goes into it.
        QCOMPARE(TestiMostrati(), QStringList{"Occorre inserire valori per tutti i campi.\r\nNon sono ammessi "
                                              "valori nulli!\r\nCampo mancante: Servizio."});
        QCOMPARE(Mostrati().first().icona, QMessageBox::Warning);
        QVERIFY(m.servizio->hasFocus());
        for (const QString& servizio : {QStringLiteral("Notte;lunga"), QStringLiteral("Turno \u20ac\u4e2d")}) {
            Mostrati().clear();
            m.servizio->setEditText(servizio);
            Clicca(m.salva);
            Elabora();
            QCOMPARE(Mostrati().size(), 1);
            QCOMPARE(Mostrati().first().icona, QMessageBox::Warning);
            QVERIFY(m.servizio->hasFocus());
            QCOMPARE(m.servizio->currentText(), servizio);
        }
        QCOMPARE(a.LeggiArchivio(), ArchivioBase);
        QVERIFY(Finestra("Orario"));
    }

    void data_errata_al_salvataggio() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        m.servizio->setEditText("Mattina");
        Entra(m.entrata);
        m.data->setText("  /03/2008");
        Clicca(m.salva);
        QCOMPARE(TestiMostrati(), QStringList{"Il valore immesso non è una data valida.\r\nForma attesa: gg/mm/aaaa, "
                                              "per esempio 05/03/2008."});
        QCOMPARE(Mostrati().first().titolo, QStringLiteral("tempix timbratura"));
        QVERIFY(m.data->hasFocus());
        QCOMPARE(m.data->text(), QStringLiteral("  /03/2008"));
        QCOMPARE(m.data->selectedText(), QStringLiteral("  "));
        QCOMPARE(a.LeggiArchivio(), ArchivioBase);
    }

    void data_gia_presente() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        m.data->setText("04/03/2008");
        m.entrata->setText("15.00.00");
        m.uscita->setText("17.00.00");
        m.servizio->setEditText("Rientro");
        Rispondi(QMessageBox::No);
        Clicca(m.salva);
        QCOMPARE(TestiMostrati(), QStringList{"La data immessa è già presente nell'archivio.\r\nPer questa data sono "
                                              "già previste 7.12 ore.\r\nVuoi comunque salvare questi dati?"});
        QCOMPARE(Mostrati().first().pulsanti, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(Mostrati().first().icona, QMessageBox::Question);
        QCOMPARE(a.LeggiArchivio(), ArchivioBase);
        QVERIFY(Finestra("Orario"));
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Rientro"));

        Mostrati().clear();
        Rispondi(QMessageBox::Yes);
        Clicca(m.salva);
        Elabora();
        QCOMPARE(Mostrati().size(), 2);
        QCOMPARE(Mostrati().last().testo, QStringLiteral("L'orario è stato salvato nel database."));
        // The two lines of 4/3 are adjacent after the rewrite in date order; the
        // second expects what remained of the day: nothing.
        QCOMPARE(a.LeggiArchivio(),
                 (QStringList{"4/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00", "4/3/2008;15.00.00;17.00.00;0;Rientro;0",
                              "5/3/2008;14.00.00;21.12.00;0;Pomeriggio;7.12.00"}));
    }

    void ore_predefinite() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        QCOMPARE(m.immagine->toolTip(), QStringLiteral("Imposta come orario predefinito"));
        // The picture follows the text as each key has left it.
        Digita(m.fisso, "06");
        QCOMPARE(m.fisso->text(), QStringLiteral("06.00.00"));
        QVERIFY(m.immagine->isVisibleTo(m.w));
        Rispondi(QMessageBox::No);
        m.immagine->click();
        QCOMPARE(TestiMostrati(), QStringList{"Vuoi impostare 06.00.00 come orario predefinito?"});
        QCOMPARE(Mostrati().first().titolo, QStringLiteral("Imposta orario predefinito"));
        QVERIFY(!QFile::exists(a.PercorsoOrePreviste()));
        m.immagine->click(); // answered Yes
        QCOMPARE(Ambiente::LeggiFile(a.PercorsoOrePreviste()), QStringList{"06.00.00"});
        QCOMPARE(m.fisso->text(), QStringLiteral("06.00.00"));
        QVERIFY(!m.immagine->isVisibleTo(m.w));
        Clicca(m.chiudi);
        QVERIFY(!Finestra("Orario"));

        // The next insert proposes the new default; setting 07.12.00 again removes the file.
        m = Apri();
        QVERIFY(m.w);
        QCOMPARE(m.fisso->text(), QStringLiteral("06.00.00"));
        Digita(m.fisso, "0712");
        QTest::keyClick(m.fisso, Qt::Key_Left); // a key-down updates the picture
        QVERIFY(m.immagine->isVisibleTo(m.w));
        Mostrati().clear();
        m.immagine->click();
        QCOMPARE(TestiMostrati(), QStringList{"Vuoi impostare 07.12.00 come orario predefinito?"});
        QVERIFY(!QFile::exists(a.PercorsoOrePreviste()));
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
    }

    // The picture is decided after the key changed the text: the last digit counts.
    void immagine_dopo_l_ultima_cifra() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
        Digita(m.fisso, "071201");
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.01"));
        QVERIFY(m.immagine->isVisibleTo(m.w));
        Digita(m.fisso, "071200");
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
        QVERIFY(!m.immagine->isVisibleTo(m.w));
    }

    // A service that is the beginning of another can be typed: a deletion
    // never completes again, typing on does.
    void servizio_prefisso_di_un_altro() {
        Ambiente a;
        a.CaricaArchivio({"4/3/2008;22.00.00;6.00.00;0;Notte lunga;7.12.00"});
        Modulo m = Apri();
        QVERIFY(m.w);
        Entra(m.servizio);
        QTest::keyClicks(m.servizio, "Notte");
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Notte lunga"));
        QCOMPARE(m.servizio->lineEdit()->selectedText(), QStringLiteral(" lunga"));
        QTest::keyClick(m.servizio, Qt::Key_Delete);
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Notte"));
        QTest::keyClick(m.servizio, Qt::Key_Backspace);
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Nott"));
        QTest::keyClicks(m.servizio, "e");
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Notte lunga"));
        QTest::keyClick(m.servizio, Qt::Key_Backspace);
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Notte"));
        m.entrata->setText("22.00.00");
        m.uscita->setText("06.00.00");
        Clicca(m.salva);
        Elabora();
        QCOMPARE(a.LeggiArchivio().last(), QStringLiteral("5/3/2008;22.00.00;6.00.00;0;Notte;7.12.00"));
    }

    void salvataggio_fallito_mantiene_i_dati() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        m.entrata->setText("08.00.00");
        m.uscita->setText("15.12.00");
        m.servizio->setEditText("Mattina");
        for (FaseScrittura fase : {FaseScrittura::Apertura, FaseScrittura::Rinomina}) {
            Mostrati().clear();
            Stato().ImpostaGuastoScrittura([fase](FaseScrittura f) { return f == fase; });
            Clicca(m.salva);
            Elabora();
            QCOMPARE(Mostrati().size(), 1);
            QCOMPARE(Mostrati().first().icona, QMessageBox::Critical);
            QVERIFY(Mostrati().first().testo.startsWith("L'orario non è stato salvato"));
            QVERIFY(!Mostrati().first().testo.contains("salvato nel database"));
            QVERIFY(Finestra("Orario"));
            QCOMPARE(m.data->text(), QStringLiteral("06/03/2008"));
            QCOMPARE(m.entrata->text(), QStringLiteral("08.00.00"));
            QCOMPARE(m.servizio->currentText(), QStringLiteral("Mattina"));
            QCOMPARE(a.LeggiArchivio(), ArchivioBase);
            QCOMPARE(Stato().Archivio.size(), std::size_t{2});
        }
        // Once the disk works again the same data is saved.
        Stato().ImpostaGuastoScrittura(nullptr);
        Mostrati().clear();
        Clicca(m.salva);
        Elabora();
        QCOMPARE(TestiMostrati(), QStringList{"L'orario è stato salvato nel database."});
        QCOMPARE(a.LeggiArchivio().size(), 3);
    }

    // One action, one write: the day lands in date order at once, and the
    // backup holds the archive as it was before the insert.
    void un_inserimento_scrive_una_volta() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        m.data->setText("01/03/2008");
        m.servizio->setEditText("Notte");
        int aperture = 0;
        Stato().ImpostaGuastoScrittura([&aperture](FaseScrittura f) {
            aperture += f == FaseScrittura::Apertura;
            return false;
        });
        Clicca(m.salva);
        Elabora();
        Stato().ImpostaGuastoScrittura(nullptr);
        QCOMPARE(aperture, 1);
        QCOMPARE(TestiMostrati(), QStringList{"L'orario è stato salvato nel database."});
        QCOMPARE(a.LeggiArchivio(), QStringList{"1/3/2008;0;0;0;Notte;7.12.00"} + ArchivioBase);
        QCOMPARE(Ambiente::LeggiFile(a.PercorsoArchivio() + QStringLiteral(".bak")), ArchivioBase);
        QVERIFY(!Finestra("Orario"));
    }

    void salvataggio_in_cartella_di_sola_lettura() {
        if (geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        m.servizio->setEditText("Mattina");
        QVERIFY(QFile::setPermissions(a.Cartella(), QFile::ReadOwner | QFile::ExeOwner));
        Clicca(m.salva);
        Elabora();
        QFile::setPermissions(a.Cartella(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati().first().icona, QMessageBox::Critical);
        QVERIFY(Finestra("Orario"));
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Mattina"));
        QCOMPARE(a.LeggiArchivio(), ArchivioBase);
    }

    void salva_con_orario_errato_non_salva() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        m.servizio->setEditText("Mattina");
        Digita(m.uscita, "25");
        // Straight from the wrong field to the save button.
        Clicca(m.salva);
        Elabora();
        QCOMPARE(TestiMostrati(),
                 QStringList{"Il valore inserito non è un orario valido.\r\nForma attesa: hh.mm, per esempio 07.30."});
        QCOMPARE(m.uscita->text(), QStringLiteral("25.00.00"));
        QVERIFY(m.uscita->hasFocus());
        QCOMPARE(a.LeggiArchivio(), ArchivioBase);
        QVERIFY(Finestra("Orario"));
    }

    // Date, entry, exit, expected hours, service, and Enter saves: the focus
    // never stops on the kinds of day. The keypad types as the main keys do.
    void invio_fino_al_salvataggio() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        QVERIFY(m.data->hasFocus());
        QCOMPARE(m.data->selectedText(), QStringLiteral("06/03/2008"));
        Premi("7/3");
        Premi(Qt::Key_Return);
        QVERIFY(m.entrata->hasFocus());
        QCOMPARE(m.data->text(), QStringLiteral("07/03/2008")); // the proposed year
        Premi("7.30");
        Premi(Qt::Key_Return);
        QCOMPARE(m.entrata->text(), QStringLiteral("07.30.00"));
        for (const Qt::Key k : {Qt::Key_1, Qt::Key_3, Qt::Key_Period, Qt::Key_4, Qt::Key_2})
            Premi(k, Qt::KeypadModifier);
        Premi(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(m.uscita->text(), QStringLiteral("13.42.00"));
        QVERIFY(m.fisso->hasFocus());
        Premi(Qt::Key_Return); // the proposed expected hours stay
        QVERIFY(m.servizio->hasFocus());
        Premi("m");
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Mattina"));
        Premi(Qt::Key_Return);
        QVERIFY(m.salva->hasFocus());
        QVERIFY(Mostrati().isEmpty());
        Premi(Qt::Key_Return);
        QCOMPARE(TestiMostrati(), QStringList{"L'orario è stato salvato nel database."});
        QCOMPARE(a.LeggiArchivio().last(), QStringLiteral("7/3/2008;7.30.00;13.42.00;0;Mattina;7.12.00"));
        QVERIFY(!Finestra("Orario"));
        QVERIFY(Finestra("Menu"));
    }

    // "Salva e continua" saves as "Salva orario" does, says so in a line of
    // the form instead of a box, and stays open on the next day.
    void salva_e_continua() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        // Friday 7/3/2008, the day after, has expected hours of its own.
        Predefiniti p;
        p.ore[4] = "06.00.00";
        QVERIFY(Stato().ImpostaPredefiniti(p).ok);
        Modulo m = Apri();
        QVERIFY(m.w);
        m.entrata->setText("07.30.00");
        m.uscita->setText("13.42.00");
        Clicca(m.salto);
        m.servizio->setEditText("Ambulatorio");
        QTest::keyClick(m.w, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(a.LeggiArchivio().size(), 3);
        // The skipped rest expects the date's hours (Thursday: the single default).
        QCOMPARE(a.LeggiArchivio().last(), QStringLiteral("6/3/2008;7.30.00;13.42.00;1;Ambulatorio;7.12.00"));
        QVERIFY(Mostrati().isEmpty());
        QCOMPARE(Finestra("Orario"), m.w);
        QVERIFY(!Finestra("Menu"));
        QCOMPARE(m.salvato->text(), QStringLiteral("Salvato: giovedì 6/3/2008, Ambulatorio 7.30.00-13.42.00"));
        // The next day, empty times, its weekday's expected hours, every service including the new one.
        QCOMPARE(m.data->text(), QStringLiteral("07/03/2008"));
        QCOMPARE(m.entrata->text(), QStringLiteral("00.00.00"));
        QCOMPARE(m.uscita->text(), QStringLiteral("00.00.00"));
        QCOMPARE(m.fisso->text(), QStringLiteral("06.00.00"));
        QCOMPARE(m.servizio->currentText(), QString());
        QCOMPARE(m.servizio->count(), 3);
        QVERIFY(m.servizio->findText("Ambulatorio") >= 0);
        QVERIFY(!m.salto->isChecked());
        QVERIFY(m.data->hasFocus());
        QCOMPARE(m.data->selectedText(), QStringLiteral("07/03/2008"));

        // A day off saved the same way leaves a working day ready.
        Clicca(m.Tipo(1));
        Clicca(m.continua);
        Elabora();
        QCOMPARE(a.LeggiArchivio().last(), QStringLiteral("7/3/2008;0;0;0;Riposo;0"));
        QCOMPARE(m.salvato->text(), QStringLiteral("Salvato: venerdì 7/3/2008, Riposo"));
        QVERIFY(m.Tipo(0)->isChecked());
        QCOMPARE(m.servizio->count(), 4);
        QCOMPARE(m.data->text(), QStringLiteral("08/03/2008"));
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));

        // The question on a date already present still comes; No writes nothing and keeps the form.
        m.data->setText("04/03/2008");
        m.servizio->setEditText("Mattina");
        Rispondi(QMessageBox::No);
        Clicca(m.continua);
        Elabora();
        QCOMPARE(TestiMostrati(), QStringList{"La data immessa è già presente nell'archivio.\r\nPer questa data sono "
                                              "già previste 7.12 ore.\r\nVuoi comunque salvare questi dati?"});
        QCOMPARE(a.LeggiArchivio().size(), 4);
        QCOMPARE(m.data->text(), QStringLiteral("04/03/2008"));
        QCOMPARE(m.salvato->text(), QStringLiteral("Salvato: venerdì 7/3/2008, Riposo"));
    }

    // Nothing typed since the form opened (or since the last "Salva e
    // continua"): Esc closes it at once; otherwise it asks, with No first.
    void esc_chiude_chiedendo_se_ci_sono_dati() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        QTest::keyClick(m.data, Qt::Key_Escape);
        Elabora();
        QVERIFY(Mostrati().isEmpty());
        QVERIFY(!Finestra("Orario"));
        QVERIFY(Finestra("Menu"));
        EliminaChiuse();

        m = Apri();
        Digita(m.entrata, "8");
        Rispondi(QMessageBox::No);
        QTest::keyClick(m.entrata, Qt::Key_Escape);
        Elabora();
        QCOMPARE(TestiMostrati(), QStringList{"Vuoi chiudere senza salvare i dati inseriti?"});
        QCOMPARE(Mostrati().first().icona, QMessageBox::Question);
        QCOMPARE(Mostrati().first().pulsanti, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(Mostrati().first().predefinito, QMessageBox::No);
        QCOMPARE(Finestra("Orario"), m.w);
        QCOMPARE(m.entrata->text(), QStringLiteral("80.00.00"));
        Rispondi(QMessageBox::Yes);
        QTest::keyClick(m.entrata, Qt::Key_Escape);
        Elabora();
        QVERIFY(!Finestra("Orario"));
        QVERIFY(Finestra("Menu"));
        QCOMPARE(a.LeggiArchivio(), ArchivioBase);

        // After "Salva e continua" the fields are fresh again: Esc asks nothing.
        Mostrati().clear();
        m = Apri();
        m.servizio->setEditText("Mattina");
        Clicca(m.continua);
        Elabora();
        QTest::keyClick(m.data, Qt::Key_Escape);
        Elabora();
        QVERIFY(Mostrati().isEmpty());
        QVERIFY(!Finestra("Orario"));
    }

    // A service completed or chosen while the times are still 00.00.00
    // brings its usual entry and exit, selected so typing replaces them; the
    // expected hours stay the date's.
    void modelli_di_turno() {
        Ambiente a;
        a.CaricaArchivio({"3/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00", "4/3/2008;6.30.00;13.00.00;0;Mattina;6.30.00",
                          "5/3/2008;14.00.00;21.12.00;0;Pomeriggio;7.12.00"});
        Modulo m = Apri();
        QVERIFY(m.w);
        QTest::keyClick(m.w, Qt::Key_S, Qt::AltModifier); // straight to the service
        Elabora();
        QVERIFY(m.servizio->hasFocus());
        Premi("m");
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Mattina"));
        // Two days, two pairs: the latest wins the tie; the hours are the date's, not that day's 6.30.
        const QStringList attesi = {"06.30.00", "13.00.00", "07.12.00"};
        const QList<QLineEdit*> ore = {m.entrata, m.uscita, m.fisso};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(ore[i]->text(), attesi[i]);
            QCOMPARE(ore[i]->selectedText(), attesi[i]);
        }
        QVERIFY(m.servizio->hasFocus());
        // Typed over, a proposed time is replaced.
        Digita(m.entrata, "7.15");
        QCOMPARE(m.entrata->text(), QStringLiteral("07.15.00"));
        // Times already there stay, whatever service is chosen next.
        const int pomeriggio = m.servizio->findText("Pomeriggio");
        m.servizio->setCurrentIndex(pomeriggio);
        emit m.servizio->activated(pomeriggio);
        QCOMPARE(m.entrata->text(), QStringLiteral("07.15.00"));
        QCOMPARE(m.uscita->text(), QStringLiteral("13.00.00"));
        // Chosen from the list on an empty day, the service brings its times too.
        m.entrata->setText("00.00.00");
        m.uscita->setText("00.00.00");
        emit m.servizio->activated(pomeriggio);
        QCOMPARE(m.entrata->text(), QStringLiteral("14.00.00"));
        QCOMPARE(m.uscita->text(), QStringLiteral("21.12.00"));
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
        // The template brings no expected hours: the weekday's own stay
        // (Thursday, as 6/3/2008, has hours of its own here).
        Predefiniti p;
        p.ore[3] = "08.00.00";
        QVERIFY(Stato().ImpostaPredefiniti(p).ok);
        m.entrata->setText("00.00.00");
        m.uscita->setText("00.00.00");
        m.servizio->setEditText(QString());
        QTest::keyClick(m.w, Qt::Key_S, Qt::AltModifier);
        Premi("m");
        QCOMPARE(m.entrata->text(), QStringLiteral("06.30.00"));
        QCOMPARE(m.fisso->text(), QStringLiteral("08.00.00"));
        // A service never used has no template: the times stay empty.
        m.entrata->setText("00.00.00");
        m.uscita->setText("00.00.00");
        m.servizio->setEditText(QString());
        QTest::keyClick(m.w, Qt::Key_S, Qt::AltModifier);
        Premi("x");
        QCOMPARE(m.entrata->text(), QStringLiteral("00.00.00"));
        // Saved as proposed.
        m.servizio->setEditText(QString());
        QTest::keyClick(m.w, Qt::Key_S, Qt::AltModifier);
        Premi("po");
        Premi(Qt::Key_Return);
        Premi(Qt::Key_Return);
        QCOMPARE(a.LeggiArchivio().last(), QStringLiteral("6/3/2008;14.00.00;21.12.00;0;Pomeriggio;8.00.00"));
    }

    // Every field, kind and button is reached by its underlined letter.
    void lettere_sottolineate() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        VerificaMnemonici(m.w);
        const QList<QPair<Qt::Key, QWidget*>> campi = {{Qt::Key_E, m.entrata},
                                                       {Qt::Key_U, m.uscita},
                                                       {Qt::Key_O, m.fisso},
                                                       {Qt::Key_S, m.servizio},
                                                       {Qt::Key_D, m.data}};
        for (const auto& [lettera, campo] : campi) {
            QTest::keyClick(QApplication::focusWidget(), lettera, Qt::AltModifier);
            Elabora();
            QVERIFY2(campo->hasFocus(), qPrintable(campo->objectName()));
        }
        QCOMPARE(m.data->selectedText(), QStringLiteral("06/03/2008"));
        // The skipped-rest box's letter ticks it, as a click does, and ticks it off again.
        QTest::keyClick(m.data, Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(m.salto->isChecked());
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
        QTest::keyClick(m.salto, Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(!m.salto->isChecked());
        QTest::keyClick(m.salto, Qt::Key_D, Qt::AltModifier);
        // A kind of day by its letter, as a click: the focus goes on to the save button.
        QTest::keyClick(m.data, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(m.Tipo(2)->isChecked());
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Ferie"));
        QVERIFY(m.salva->hasFocus());
        QTest::keyClick(m.salva, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(TestiMostrati(), QStringList{"L'orario è stato salvato nel database."});
        QCOMPARE(a.LeggiArchivio().last(), QStringLiteral("6/3/2008;0;0;0;Ferie;0"));
    }

    // Saved by its letter while a box still has the focus, a short value is
    // completed and checked first, as if the box had been left.
    void salvataggio_da_tastiera_con_il_campo_ancora_aperto() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        m.servizio->setEditText("Mattina");
        Digita(m.uscita, "14");
        QTest::keyClick(m.uscita, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(a.LeggiArchivio().size(), 3);
        QCOMPARE(a.LeggiArchivio().last(), QStringLiteral("6/3/2008;0;14.00.00;0;Mattina;7.12.00"));
        m.servizio->setEditText("Mattina");
        Digita(m.uscita, "7");
        QTest::keyClick(m.uscita, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(a.LeggiArchivio().size(), 4);
        QCOMPARE(a.LeggiArchivio().last(), QStringLiteral("7/3/2008;0;7.00.00;0;Mattina;7.12.00"));
        m.servizio->setEditText("Mattina");
        Digita(m.uscita, "25");
        QTest::keyClick(m.uscita, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(Mostrati().size(), 1);
        QCOMPARE(a.LeggiArchivio().size(), 4);
        QCOMPARE(m.uscita->selectedText(), QStringLiteral("25"));
    }

    // The expected hours follow the date typed, unless the user typed them;
    // a weekday holiday proposes none and is named beside the date.
    void ore_previste_seguono_la_data() {
        Ambiente a(Lunedi14);
        a.CaricaArchivio(SettimanaUfficio);
        OrarioDUfficio();
        Modulo m = Apri();
        QVERIFY(m.w);
        auto* festa = Controllo<QLabel>(m.w, "lblFesta");
        QCOMPARE(m.data->text(), QStringLiteral("12/12/2026"));
        QCOMPARE(m.fisso->text(), QStringLiteral("00.00.00")); // Saturday
        const QList<QPair<QString, QString>> date = {
            {"14122026", "07.12.00"}, // Monday: was kept at 00.00.00 and saved with 0
            {"08122026", "00.00.00"}, // Tuesday, Immacolata
            {"09122026", "07.12.00"}, // Wednesday
            {"12122026", "00.00.00"}, // Saturday over a proposed Wednesday: no longer 07.12.00
        };
        for (const auto& [cifre, ore] : date) {
            NuovaData(m.data, cifre);
            QCOMPARE(m.fisso->text(), ore);
            QCOMPARE(festa->text(), cifre == "08122026" ? QStringLiteral("Immacolata Concezione") : QString());
        }
        // Hours the user typed stay whatever the date.
        Digita(m.fisso, "06");
        NuovaData(m.data, "14122026");
        QCOMPARE(m.fisso->text(), QStringLiteral("06.00.00"));
        m.entrata->setText("08.00.00");
        m.uscita->setText("14.00.00");
        m.servizio->setEditText("Ufficio");
        Clicca(m.salva);
        QCOMPARE(a.LeggiArchivio().last(), QStringLiteral("14/12/2026;8.00.00;14.00.00;0;Ufficio;6.00.00"));
        EliminaChiuse();

        // A contract that counts weekday holidays keeps the day's hours there.
        OrarioDUfficio(true);
        m = Apri();
        NuovaData(m.data, "08122026");
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
        QCOMPARE(Controllo<QLabel>(m.w, "lblFesta")->text(), QStringLiteral("Immacolata Concezione"));
        // 4 October is a holiday from 2026 on.
        OrarioDUfficio();
        NuovaData(m.data, "04102027");
        QCOMPARE(m.fisso->text(), QStringLiteral("00.00.00"));
        QCOMPARE(Controllo<QLabel>(m.w, "lblFesta")->text(), QStringLiteral("San Francesco d'Assisi"));
        NuovaData(m.data, "04102024");
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
    }

    // A further line on a date proposes what remains of the day's hours, and
    // the question says what the date already expects; Recupero debits the day.
    void giorno_diviso_e_recupero() {
        Ambiente a(Lunedi14);
        a.CaricaArchivio(QStringList(SettimanaUfficio) << "14/12/2026;8.00.00;11.36.00;0;Ufficio;3.36.00");
        OrarioDUfficio();
        Modulo m = Apri();
        QVERIFY(m.w);
        NuovaData(m.data, "14122026");
        QCOMPARE(m.fisso->text(), QStringLiteral("03.36.00"));
        m.entrata->setText("13.00.00");
        m.uscita->setText("16.36.00");
        m.servizio->setEditText("Ufficio");
        Rispondi(QMessageBox::Yes);
        Clicca(m.continua);
        Elabora();
        QCOMPARE(TestiMostrati(), QStringList{"La data immessa è già presente nell'archivio.\r\nPer questa data sono "
                                              "già previste 3.36 ore.\r\nVuoi comunque salvare questi dati?"});
        QCOMPARE(a.LeggiArchivio().last(), QStringLiteral("14/12/2026;13.00.00;16.36.00;0;Ufficio;3.36.00"));
        // A third line: nothing remains, never below 0.
        NuovaData(m.data, "14122026");
        QCOMPARE(m.fisso->text(), QStringLiteral("00.00.00"));
        // Recupero on Tuesday 15/12: the day's hours, the times 0.
        NuovaData(m.data, "15122026");
        Clicca(m.Tipo(3));
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
        QCOMPARE(m.entrata->text(), QStringLiteral("00.00.00"));
        Clicca(m.continua);
        Elabora();
        QCOMPARE(a.LeggiArchivio().last(), QStringLiteral("15/12/2026;0;0;0;Recupero;7.12.00"));
        // The skipped-rest box gives the date's hours: Saturday 19/12 has none, Friday 18/12 7.12.
        NuovaData(m.data, "19122026");
        Clicca(m.salto);
        QCOMPARE(m.fisso->text(), QStringLiteral("00.00.00"));
        Clicca(m.salto);
        NuovaData(m.data, "18122026");
        Clicca(m.salto);
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
    }

    // The template is the usual pair of the service, entry and exit only; a
    // shift defined in the settings wins, with its own hours when it has them.
    void modello_usuale_e_turni_definiti() {
        Ambiente a(Lunedi14);
        a.CaricaArchivio(SettimanaUfficio); // the last Ufficio, Friday 11/12, was a short 8-12
        OrarioDUfficio();
        Modulo m = Apri();
        QVERIFY(m.w);
        NuovaData(m.data, "14122026");
        QTest::keyClick(m.w, Qt::Key_S, Qt::AltModifier);
        Premi("u");
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Ufficio"));
        QCOMPARE(m.entrata->text(), QStringLiteral("08.00.00"));
        QCOMPARE(m.uscita->text(), QStringLiteral("15.12.00"));
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
        Clicca(m.chiudi);
        EliminaChiuse();
        Mostrati().clear();

        Predefiniti p = Stato().LeggiPredefiniti();
        p.turni = {{"Notte", "21.00.00", "07.00.00", "10.00.00"}, {"Ufficio", "09.00.00", "16.12.00", {}}};
        QVERIFY(Stato().ImpostaPredefiniti(p).ok);
        m = Apri();
        NuovaData(m.data, "14122026");
        QTest::keyClick(m.w, Qt::Key_S, Qt::AltModifier);
        Premi("n"); // never used, yet offered: it is defined
        QCOMPARE(m.servizio->currentText(), QStringLiteral("Notte"));
        QCOMPARE(m.entrata->text(), QStringLiteral("21.00.00"));
        QCOMPARE(m.uscita->text(), QStringLiteral("07.00.00"));
        QCOMPARE(m.fisso->text(), QStringLiteral("10.00.00"));
        Premi(Qt::Key_Return);
        Premi(Qt::Key_Return);
        QCOMPARE(a.LeggiArchivio().last(), QStringLiteral("14/12/2026;21.00.00;7.00.00;0;Notte;10.00.00"));
        m = Apri();
        QCOMPARE(m.data->text(), QStringLiteral("15/12/2026"));
        QTest::keyClick(m.w, Qt::Key_S, Qt::AltModifier);
        Premi("u");
        QCOMPARE(m.entrata->text(), QStringLiteral("09.00.00")); // the defined times, not the history's
        QCOMPARE(m.uscita->text(), QStringLiteral("16.12.00"));
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00")); // no hours of its own: the date's
    }

    // Entries that look wrong ask first, naming the day in words, with "No"
    // the default; after a refused date, typing over its marked part changes only that part.
    void valori_insoliti_chiedono_conferma() {
        Ambiente a(Lunedi14);
        a.CaricaArchivio(SettimanaUfficio);
        OrarioDUfficio();
        Modulo m = Apri();
        QVERIFY(m.w);
        m.data->setText("14/12/2026");
        m.servizio->setEditText("Ufficio");
        struct Caso {
            QString data, entrata, uscita, testo;
        };
        const QList<Caso> casi = {
            {"14/12/2026", "08.00.00", "08.00.00",
             "L'entrata e l'uscita di lunedì 14/12/2026 sono uguali (08.00.00): 0 ore di lavoro."},
            {"14/12/2026", "07.00.00", "04.30.00",
             "Dalle 07.00.00 alle 04.30.00 di lunedì 14/12/2026 sono 21.30 ore di lavoro, più di 16."},
            {"30/11/4020", "08.00.00", "15.12.00", "La data lunedì 30/11/4020 è lontana più di un anno dal 2026."},
        };
        for (const Caso& c : casi) {
            Mostrati().clear();
            m.data->setText(c.data);
            m.entrata->setText(c.entrata);
            m.uscita->setText(c.uscita);
            Rispondi(QMessageBox::No);
            Clicca(m.continua);
            Elabora();
            QCOMPARE(TestiMostrati(), QStringList{c.testo + "\r\nVuoi salvare comunque questi dati?"});
            QCOMPARE(Mostrati().first().icona, QMessageBox::Question);
            QCOMPARE(Mostrati().first().predefinito, QMessageBox::No);
            QCOMPARE(a.LeggiArchivio(), SettimanaUfficio);
            QCOMPARE(m.data->text(), c.data);
        }
        // "Sì" saves it as typed.
        Mostrati().clear();
        m.data->setText("14/12/2026");
        m.entrata->setText("08.00.00");
        m.uscita->setText("08.00.00");
        Clicca(m.continua);
        Elabora();
        QCOMPARE(a.LeggiArchivio().last(), QStringLiteral("14/12/2026;8.00.00;8.00.00;0;Ufficio;7.12.00"));

        // A refused date with its month marked: "11/12" typed over it never reaches the year.
        Mostrati().clear();
        NuovaData(m.data, "04132026");
        QTest::keyClick(m.data, Qt::Key_Return);
        Elabora();
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(m.data->selectedText(), QStringLiteral("13"));
        QTest::keyClicks(m.data, "11/12");
        QCOMPARE(m.data->text(), QStringLiteral("04/11/2026"));
    }

    void chiudi_non_scrive_nulla() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        m.servizio->setEditText("Mattina");
        Digita(m.uscita, "99"); // a wrong value left behind does not hold the form
        Clicca(m.chiudi);
        Elabora();
        QVERIFY(Mostrati().isEmpty());
        QVERIFY(!Finestra("Orario"));
        QVERIFY(Finestra("Menu"));
        QCOMPARE(a.LeggiArchivio(), ArchivioBase);
    }
};

QTEST_MAIN(TestOrario)
#include "tst_orario.moc"
