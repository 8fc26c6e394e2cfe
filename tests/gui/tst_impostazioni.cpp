// The defaults window: the single default, a value of its own for each
// weekday, and the patron saint's day, stored beside orepre.txt and counted
// at once by the open views.
#include "GuiFixture.h"

#include "entry/Impostazioni.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace tempix;
using namespace tempix::prova;

class TestImpostazioni : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ImpostaPatrono(std::nullopt); }

    void orario_d_ufficio_e_santo_patrono() {
        Ambiente a;
        // 19/9/2008 is a Friday worked: once the patron saint is set it is a weekday holiday.
        a.CaricaArchivio({"19/9/2008;8.00.00;15.12.00;0;Mattina;7.12.00"});
        Finestre::ApriMese(2008, 9);
        QWidget* settembre = Finestra(QStringLiteral("mese"));
        QCOMPARE(TestoEtichetta(settembre, "lblInfra"), QStringLiteral("0"));

        auto* w = new Impostazioni;
        Attiva(w);
        QCOMPARE(Controllo<QLineEdit>(w, QStringLiteral("txtOrePredefinite"))->text(), QStringLiteral("07.12.00"));
        for (int g = 0; g < 7; ++g) {
            QVERIFY(!Controllo<QCheckBox>(w, QStringLiteral("chkGiorno_%1").arg(g))->isChecked());
            QVERIFY(!Controllo<QLineEdit>(w, QStringLiteral("txtGiorno_%1").arg(g))->isEnabled());
        }
        for (int g : {5, 6}) {
            Controllo<QCheckBox>(w, QStringLiteral("chkGiorno_%1").arg(g))->setChecked(true);
            Controllo<QLineEdit>(w, QStringLiteral("txtGiorno_%1").arg(g))->setText(QStringLiteral("00.00.00"));
        }
        Controllo<QCheckBox>(w, QStringLiteral("chkPatrono"))->setChecked(true);
        Controllo<QSpinBox>(w, QStringLiteral("spnGiornoPatrono"))->setValue(19);
        Controllo<QComboBox>(w, QStringLiteral("cboMesePatrono"))->setCurrentIndex(8);
        Controllo<QPushButton>(w, QStringLiteral("Command1"))->click();
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati()[0].icona, QMessageBox::Information);
        QCOMPARE(Ambiente::LeggiFile(a.Cartella() + QStringLiteral("predefiniti.txt")),
                 (QStringList{"sabato=00.00.00", "domenica=00.00.00", "patrono=19/09"}));
        QVERIFY(!QFile::exists(a.PercorsoOrePreviste())); // the single default is still 07.12.00
        // The open month view counts the new holiday at once.
        QCOMPARE(TestoEtichetta(settembre, "lblInfra"), QStringLiteral("1"));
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
        Controllo<QLineEdit>(w, QStringLiteral("txtGiorno_0"))->setText(QStringLiteral("25.00.00"));
        Controllo<QPushButton>(w, QStringLiteral("Command1"))->click();
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati()[0].icona, QMessageBox::Warning);
        QVERIFY(Mostrati()[0].testo.contains(QStringLiteral("lunedì")));
        QVERIFY(w->isVisible());
        Controllo<QLineEdit>(w, QStringLiteral("txtGiorno_0"))->setText(QStringLiteral("06.00.00"));
        Controllo<QCheckBox>(w, QStringLiteral("chkPatrono"))->setChecked(true);
        Controllo<QSpinBox>(w, QStringLiteral("spnGiornoPatrono"))->setValue(31);
        Controllo<QComboBox>(w, QStringLiteral("cboMesePatrono"))->setCurrentIndex(3); // April
        Controllo<QPushButton>(w, QStringLiteral("Command1"))->click();
        QCOMPARE(Mostrati().size(), 2);
        QVERIFY(Mostrati()[1].testo.contains(QStringLiteral("31 aprile")));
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
        QVERIFY(Stato().ImpostaPredefiniti(p).ok);
        Finestre::ApriOrario();
        QWidget* orario = Finestra(QStringLiteral("Orario"));
        QVERIFY(orario);
        QCOMPARE(Controllo<QLineEdit>(orario, QStringLiteral("txtData"))->text(), QStringLiteral("20/09/2008"));
        QCOMPARE(Controllo<QLineEdit>(orario, QStringLiteral("txtFisso"))->text(), QStringLiteral("00.00.00"));
        // A Sunday without hours of its own takes the single default.
        Controllo<QLineEdit>(orario, QStringLiteral("txtData"))->setText(QStringLiteral("21/09/2008"));
        Clicca(Controllo<QAbstractButton>(orario, QStringLiteral("Option1_1")));
        Clicca(Controllo<QAbstractButton>(orario, QStringLiteral("Option1_0")));
        QCOMPARE(Controllo<QLineEdit>(orario, QStringLiteral("txtFisso"))->text(), QStringLiteral("07.12.00"));
    }

    void aperta_dalla_finestra_principale() {
        Ambiente a;
        a.ScriviArchivio({"19/9/2008;8.00.00;15.12.00;0;Mattina;7.12.00"});
        QVERIFY(Finestre::Avvio());
        QWidget* menu = Finestra(QStringLiteral("Menu"));
        bool aperta = false;
        QTimer::singleShot(0, [&aperta] {
            QWidget* w = QApplication::activeModalWidget();
            aperta = w && w->objectName() == QStringLiteral("Impostazioni");
            if (w)
                Controllo<QPushButton>(w, QStringLiteral("Command2"))->click();
        });
        Controllo<QPushButton>(menu, QStringLiteral("cmdImpostazioni"))->click();
        QVERIFY(aperta);
    }
};

QTEST_MAIN(TestImpostazioni)
#include "tst_impostazioni.moc"
