// The keys every window shares: underlined letters that are unique in each
// window, F1 for the help page, Enter on the focused button, and the main
// window's shortcuts.
#include "GuiFixture.h"
#include "Mnemonici.h"

#include "entry/Impostazioni.h"
#include "entry/Modifica.h"
#include "finestre/Risorse.h"
#include "finestre/Tasti.h"
#include "views/Ricerca.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace tempix;
using namespace tempix::prova;

namespace {

const QStringList Righe = {
    "10/11/2007;7.12.00;14.24.00;0;Mattina;7.12.00",
    "3/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00",
    "4/3/2008;14.00.00;21.12.00;0;Pomeriggio;7.12.00",
};

// Every window of the program, opened on Righe, by objectName.
QList<QWidget*> ApriTutte() {
    Finestre::Avvio();
    Finestre::ApriOrario();
    Finestre::ApriMese(2008, 3);
    Finestre::ApriAnno(2008);
    Finestre::ApriAnni();
    Finestre::ApriRicerca();
    QList<QWidget*> finestre;
    for (const char* nome : {"Menu", "Orario", "mese", "anno", "Anni", "Ricerca"})
        finestre << Finestra(QString::fromLatin1(nome));
    finestre << new Modifica(RigaMostrata{1, Righe[1].toStdString()});
    finestre << new Impostazioni;
    return finestre;
}

} // namespace

class TestTasti : public QObject {
    Q_OBJECT

private slots:
    // The check itself finds a letter used twice, a control without one and
    // a box no label names.
    void il_controllo_delle_lettere_trova_gli_errori() {
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* primo = new QPushButton(QStringLiteral("&Salva"), &w);
        auto* secondo = new QPushButton(QStringLiteral("&Stampa"), &w);
        auto* senza = new QCheckBox(QStringLiteral("Barrare"), &w);
        auto* casella = new QLineEdit(&w);
        auto* nascosto = new QPushButton(QStringLiteral("Nascosto"), &w);
        nascosto->hide();
        auto* perso = new QLabel(QStringLiteral("&Perso:"), &w);
        for (QWidget* c : {static_cast<QWidget*>(primo), static_cast<QWidget*>(secondo), static_cast<QWidget*>(senza),
                           static_cast<QWidget*>(casella), static_cast<QWidget*>(perso)})
            l->addWidget(c);
        const Mnemonici m = LeggiMnemonici(&w);
        QCOMPARE(m.problemi.size(), 4);
        QVERIFY(m.problemi[0].contains("nomina")); // "&Perso:" names nothing
        QVERIFY(m.problemi.join('\n').contains("'s'"));
        QVERIFY(m.problemi.join('\n').contains("Barrare"));
        QVERIFY(m.problemi.join('\n').contains("QLineEdit"));

        // Named by a label with its own letter, both the box and the check box pass.
        perso->setText(QStringLiteral("&Casella:"));
        perso->setBuddy(casella);
        auto* etichetta = new QLabel(QStringLiteral("&Barrare:"), &w);
        etichetta->setBuddy(senza);
        l->addWidget(etichetta);
        secondo->setText(QStringLiteral("S&tampa"));
        QCOMPARE(LeggiMnemonici(&w).problemi, QStringList());
        QCOMPARE(LetteraSottolineata(QStringLiteral("Salva && co&ntinua")), QChar('n'));
        QCOMPARE(SenzaLettera(QStringLiteral("Salva && co&ntinua")), QStringLiteral("Salva & continua"));
    }

    void lettere_uniche_in_ogni_finestra() {
        Ambiente a;
        a.ScriviArchivio(Righe);
        const QList<QWidget*> finestre = ApriTutte();
        for (QWidget* w : finestre) {
            QVERIFY(w);
            // Reached through another control: the search's service box through its
            // option, each weekday's hours through the weekday's check box.
            QList<const QWidget*> guidati{w->findChild<QComboBox*>("cboServizi")};
            for (const QWidget* giorno : w->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^txtGiorno_"))))
                guidati << giorno;
            const Mnemonici m = LeggiMnemonici(w, guidati);
            QVERIFY2(m.problemi.isEmpty(), qPrintable(w->objectName() + ": " + m.problemi.join("; ")));
            QVERIFY2(m.lettere.size() >= 2, qPrintable(w->objectName()));
            QStringList lettere;
            for (auto it = m.lettere.cbegin(); it != m.lettere.cend(); ++it)
                lettere << QStringLiteral("%1 %2").arg(it.key().toUpper(), it.value());
            qInfo("%s: %s", qPrintable(w->objectName()), qPrintable(lettere.join(", ")));
        }
    }

    void f1_apre_la_guida_da_ogni_finestra() {
        Ambiente a;
        a.ScriviArchivio(Righe);
        const QList<QWidget*> finestre = ApriTutte();
        for (QWidget* w : finestre) {
            QVERIFY(Attiva(w));
            const qsizetype prima = a.Aperti().size();
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_F1);
            QCOMPARE(a.Aperti().size(), prima + 1);
            QVERIFY2(a.Aperti().last().endsWith("tempix.htm"), qPrintable(w->objectName()));
        }
        QVERIFY(Mostrati().isEmpty());
    }

    // Enter presses the button that has the focus, in a plain window and in a form.
    void invio_preme_il_pulsante_con_il_fuoco() {
        Ambiente a;
        a.ScriviArchivio(Righe);
        Finestre::Avvio();
        QWidget* menu = Finestra("Menu");
        QVERIFY(Attiva(menu));
        auto* guida = Controllo<QPushButton>(menu, "cmdGuida");
        guida->setFocus(Qt::TabFocusReason);
        QTest::keyClick(guida, Qt::Key_Return);
        QCOMPARE(a.Aperti().size(), 1);
        auto* anni = Controllo<QPushButton>(menu, "cmdAnni");
        anni->setFocus(Qt::TabFocusReason);
        QTest::keyClick(anni, Qt::Key_Enter, Qt::KeypadModifier);
        EliminaChiuse();
        QWidget* vista = Finestra("Anni");
        QVERIFY(vista);
        QVERIFY(!Finestra("Menu"));
        QVERIFY(Attiva(vista));
        auto* stampa = Controllo<QPushButton>(vista, "cmdStampa");
        stampa->setFocus(Qt::TabFocusReason);
        QTest::keyClick(stampa, Qt::Key_Return);
        QCOMPARE(a.Aperti().size(), 2);
        QVERIFY(a.Aperti().last().endsWith(".pdf"));

        // A disabled button is never pressed, whatever has the focus.
        Finestre::ApriMese(2008, 3);
        QWidget* mese = Finestra("mese");
        QVERIFY(Attiva(mese));
        auto* elimina = Controllo<QPushButton>(mese, "cmdDelete");
        QVERIFY(!elimina->isEnabled());
        auto* chiudi = Controllo<QPushButton>(mese, "cmdExit");
        chiudi->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chiudi, Qt::Key_Return);
        EliminaChiuse();
        QVERIFY(!Finestra("mese"));

        Finestre::ApriOrario();
        QWidget* orario = Finestra("Orario");
        QVERIFY(Attiva(orario));
        auto* chiudiModulo = Controllo<QPushButton>(orario, "Command2");
        chiudiModulo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chiudiModulo, Qt::Key_Return);
        EliminaChiuse();
        QVERIFY(!Finestra("Orario"));
        QVERIFY(Mostrati().isEmpty());
    }

    // The help page lists the keys.
    void la_guida_elenca_i_tasti() {
        const QString html = QString::fromUtf8(PaginaGuida());
        const qsizetype tasti = html.indexOf(QStringLiteral("<h2 id=\"tasti\">"));
        QVERIFY(tasti > 0);
        QVERIFY(html.indexOf(QStringLiteral("href=\"#tasti\"")) > 0);
        for (const char* tasto : {"Alt+lettera", "Invio", "F1", "Esc", "Ctrl+N", "Ctrl+P", "Ctrl+F", "Alt+N", "Canc",
                                  "doppio clic", "Salva e continua"})
            QVERIFY2(html.indexOf(QString::fromUtf8(tasto), tasti) > tasti, tasto);
    }

    // Ctrl+N inserts a day and Ctrl+F opens the search from the main window,
    // whatever control has the focus; a disabled command stays disabled.
    void scorciatoie_della_finestra_principale() {
        const std::pair<Qt::Key, const char*> casi[] = {{Qt::Key_N, "Orario"}, {Qt::Key_F, "Ricerca"}};
        for (const auto& [tasto, finestra] : casi) {
            Ambiente a;
            a.ScriviArchivio(Righe);
            Finestre::Avvio();
            QWidget* menu = Finestra("Menu");
            QVERIFY(Attiva(menu));
            QTest::keyClick(Controllo<QComboBox>(menu, "cboMese"), tasto, Qt::ControlModifier);
            EliminaChiuse();
            QVERIFY2(Finestra(finestra), finestra);
            QVERIFY(!Finestra("Menu"));
        }
        // With no archive the search cannot open, by button or by key.
        Ambiente a;
        Finestre::Avvio();
        Mostrati().clear();
        QWidget* menu = Finestra("Menu");
        QVERIFY(Attiva(menu));
        QTest::keyClick(menu, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(!Finestra("Ricerca"));
        QCOMPARE(Finestra("Menu"), menu);
        // The underlined letters work as the buttons: Alt+I inserts a day too.
        QTest::keyClick(menu, Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY(Finestra("Orario"));
    }
};

QTEST_MAIN(TestTasti)
#include "tst_tasti.moc"
