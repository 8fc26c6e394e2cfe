// The insert form driven through its controls, as a user types and clicks.
#include "GuiFixture.h"

#include "entry/Orario.h"

#include <QCheckBox>
#include <QComboBox>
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
    QToolButton* immagine = nullptr;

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
    return m;
}

// Gives a field the focus with everything selected, as Tab does.
void Entra(QWidget* campo) {
    campo->setFocus(Qt::TabFocusReason);
    Elabora();
}

// Types a sequence into a field with the focus on it.
void Digita(QWidget* campo, const QString& testo) {
    Entra(campo);
    QTest::keyClicks(campo, testo);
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
        QCOMPARE(m.fisso->text(), QStringLiteral("07.12.00"));
        QCOMPARE(m.servizio->currentText(), QString());
        QCOMPARE(m.servizio->count(), 2);
        QCOMPARE(m.servizio->itemText(0), QStringLiteral("Riposo"));
        QVERIFY(m.Tipo(0)->isChecked());
        QVERIFY(!m.salto->isChecked());
        QVERIFY(!m.immagine->isVisible());
        QCOMPARE(m.salva->text(), QStringLiteral("Salva orario"));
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

        // Letters, blanks and separators only beep, in every masked box.
        Beeps() = 0;
        for (QLineEdit* c : {m.data, m.entrata, m.uscita, m.fisso}) {
            const QString prima = c->text();
            Entra(c);
            QTest::keyClicks(c, "a /.");
            QCOMPARE(c->text(), prima);
        }
        QCOMPARE(Beeps(), 16);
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
        // Enter and Esc in the skipped-rest box move the focus too.
        Entra(m.salto);
        QTest::keyClick(m.salto, Qt::Key_Return);
        Elabora();
        QVERIFY(m.Tipo(0)->hasFocus());
        Entra(m.salto);
        QTest::keyClick(m.salto, Qt::Key_Escape);
        Elabora();
        QVERIFY(m.servizio->hasFocus());
    }

    void campo_lasciato_con_valore_errato() {
        Ambiente a;
        a.CaricaArchivio(ArchivioBase);
        Modulo m = Apri();
        QVERIFY(m.w);
        struct Caso {
            QLineEdit* campo;
            QString digitato;
            QString messaggio;
            QString ripristino;
        };
        const Caso casi[] = {
            {m.uscita, "25", "Il valore inserito non è un orario valido.", "00.00.00"},
            {m.entrata, "0860", "Il valore inserito non è un orario valido.", "00.00.00"},
            {m.fisso, "99", "Il valore inserito non è accettato.", "07.12.00"},
            {m.data, "31022008", "Il valore inserito non è una data valida", "06/03/2008"},
        };
        for (const Caso& c : casi) {
            Mostrati().clear();
            Digita(c.campo, c.digitato);
            QTest::keyClick(c.campo, Qt::Key_Return); // leaves the field
            Elabora();
            QCOMPARE(TestiMostrati(), QStringList{c.messaggio});
            QCOMPARE(Mostrati().first().titolo, QStringLiteral("Tempix timbratura"));
            QCOMPARE(Mostrati().first().icona, QMessageBox::Warning);
            QCOMPARE(c.campo->text(), c.ripristino);
            QVERIFY2(c.campo->hasFocus(), qPrintable(c.campo->objectName()));
        }
        QVERIFY(!m.immagine->isVisible());
        // A valid value passes silently and Enter moves on, Esc moves back.
        Mostrati().clear();
        Digita(m.uscita, "1424");
        QTest::keyClick(m.uscita, Qt::Key_Return);
        Elabora();
        QVERIFY(Mostrati().isEmpty());
        QVERIFY(m.fisso->hasFocus());
        QTest::keyClick(m.fisso, Qt::Key_Escape);
        Elabora();
        QVERIFY(m.uscita->hasFocus());
        QVERIFY(Finestra("Orario")); // Esc never closes the form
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
        // Enter in the service box moves on without adding to the list.
        QTest::keyClick(m.servizio, Qt::Key_Return);
        Elabora();
        QVERIFY(m.salto->hasFocus());
        QCOMPARE(m.servizio->count(), 2);
        // Coming back into the box selects all of it, so typing starts afresh.
        QTest::keyClick(m.salto, Qt::Key_Escape);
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
            QCOMPARE(m.fisso->text(), QStringLiteral("00.00.00"));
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
        // The skipped-rest box: 07.00.00 when ticked, the default when cleared.
        Clicca(m.salto);
        QCOMPARE(m.fisso->text(), QStringLiteral("07.00.00"));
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
        Clicca(m.salva);
        QCOMPARE(TestiMostrati(),
                 QStringList{"Occorre inserire valori per tutti i campi.\r\nNon sono ammessi valori nulli!"});
        QCOMPARE(Mostrati().first().icona, QMessageBox::Warning);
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
        QCOMPARE(TestiMostrati(), QStringList{"Il valore immesso non è una data valida."});
        QCOMPARE(Mostrati().first().titolo, QStringLiteral("tempix timbratura"));
        QVERIFY(m.data->hasFocus());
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
        QCOMPARE(TestiMostrati(),
                 QStringList{"La data immessa è già presente nell'archivio.\r\nVuoi comunque salvare questi dati?"});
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
        // The two lines of 4/3 are adjacent after the rewrite in date order.
        QCOMPARE(a.LeggiArchivio(), (QStringList{"4/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00",
                                                 "4/3/2008;15.00.00;17.00.00;0;Rientro;7.12.00",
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
        QCOMPARE(TestiMostrati(), QStringList{"Il valore inserito non è un orario valido."});
        QCOMPARE(m.uscita->text(), QStringLiteral("00.00.00"));
        QVERIFY(m.uscita->hasFocus());
        QCOMPARE(a.LeggiArchivio(), ArchivioBase);
        QVERIFY(Finestra("Orario"));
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
