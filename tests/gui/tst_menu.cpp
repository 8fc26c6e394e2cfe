// The main window: selectors, the view buttons, insert, help and clean-up.
#include "GuiFixture.h"
#include "tests/core/ProveSistema.h"

#include "finestre/FileTemporanei.h"
#include "views/Anno.h"
#include "views/Menu.h"
#include "views/Mese.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace tempix;
using namespace tempix::prova;

namespace {

// The lines span 2007 and 2008; February and April 2008 have none, and the latest is in March
// 2008.
const QStringList DueAnni = {
    "10/11/2007;7.12.00;14.24.00;0;Mattina;7.12.00",
    "2/1/2008;7.12.00;14.24.00;0;Mattina;7.12.00",
    "15/3/2008;0;0;0;Riposo;0",
};

// Starts the program and returns the main window, or null if it is not open.
QWidget* Avvia() {
    Finestre::Avvio();
    return Finestra("Menu");
}

// Collects a combo box's entries in the order they are shown.
QStringList Voci(QComboBox* c) {
    QStringList v;
    for (int i = 0; i < c->count(); ++i)
        v << c->itemText(i);
    return v;
}

} // namespace

class TestMenu : public QObject {
    Q_OBJECT

private slots:
    void finestra_e_selettori() {
        Ambiente a;
        a.ScriviArchivio(DueAnni);
        QWidget* menu = Avvia();
        QVERIFY(menu);
        QCOMPARE(menu->windowTitle(), QStringLiteral("Tempix timbratura"));
        QVERIFY(!menu->windowIcon().isNull());
        QCOMPARE(Controllo<QLabel>(menu, "lblInfo")->text(),
                 QStringLiteral("Versione 7.0.0 - Realizzato da Tempix Team"));
        QCOMPARE(Controllo<QLabel>(menu, "Label4")->text(), QStringLiteral("Software per Linux"));
        QVERIFY(!Controllo<QLabel>(menu, "Image1")->pixmap().isNull());
        auto* anno = Controllo<QComboBox>(menu, "cboAnno");
        auto* mese = Controllo<QComboBox>(menu, "cboMese");
        // Only the archive's years are listed, newest first, while the month list always holds all
        // twelve months.
        QCOMPARE(Voci(anno), (QStringList{"2008", "2007"}));
        QCOMPARE(Voci(mese), (QStringList{"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio",
                                          "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre"}));
        QCOMPARE(anno->currentText(), QStringLiteral("2008"));
        // The selectors start on the month of the latest line, 15/3/2008.
        QCOMPARE(mese->currentText(), QStringLiteral("Marzo"));
    }

    void mese_senza_giorni() {
        Ambiente a;
        a.ScriviArchivio(DueAnni);
        QWidget* menu = Avvia();
        QVERIFY(menu);
        auto* mese = Controllo<QComboBox>(menu, "cboMese");
        // April (index 3) and February (index 1) of 2008 have no lines: each gives one Information
        // message, the main window stays, and no month view opens.
        for (int m : {3 /* April */, 1 /* February */}) {
            Mostrati().clear();
            mese->setCurrentIndex(m);
            Clicca(Controllo<QPushButton>(menu, "cmdMese"));
            QCOMPARE(TestiMostrati(), QStringList{"Il mese selezionato non è presente nel database."});
            QCOMPARE(Mostrati().first().icona, QMessageBox::Information);
            QCOMPARE(Finestra("Menu"), menu);
            QVERIFY(!Finestra("mese"));
        }
        // A month with days hands over to the month view.
        Mostrati().clear();
        // January, index 0, holds 2/1/2008, so the month view opens on 1/2008 and the main window
        // closes.
        mese->setCurrentIndex(0);
        Clicca(Controllo<QPushButton>(menu, "cmdMese"));
        QVERIFY(Mostrati().isEmpty());
        auto* vista = qobject_cast<Mese*>(Finestra("mese"));
        QVERIFY(vista);
        QCOMPARE(vista->MeseVista(), 1);
        QCOMPARE(vista->AnnoVista(), 2008);
        QVERIFY(!Finestra("Menu"));
    }

    void viste_chiudono_il_menu() {
        // Each button is paired with the name of the window it should open.
        const std::pair<const char*, const char*> casi[] = {
            {"cmdAnno", "anno"}, {"cmdAnni", "Anni"}, {"cmdRicerca", "Ricerca"}, {"cmdInserisci", "Orario"}};
        for (const auto& [bottone, finestra] : casi) {
            // Each case builds its own environment and main window, since each click closes the
            // main window.
            Ambiente a;
            a.ScriviArchivio(DueAnni);
            QWidget* menu = Avvia();
            QVERIFY(menu);
            // Index 1 is 2007; the year view is checked to show it.
            Controllo<QComboBox>(menu, "cboAnno")->setCurrentIndex(1);
            Clicca(Controllo<QPushButton>(menu, bottone));
            QVERIFY2(Finestra(finestra), finestra);
            QVERIFY2(!Finestra("Menu"), bottone);
            // The busy cursor set while a view opens must be restored once the view is up.
            QVERIFY(!QApplication::overrideCursor());
            if (QString(bottone) == "cmdAnno")
                QCOMPARE(qobject_cast<Anno*>(Finestra("anno"))->AnnoVista(), 2007);
        }
    }

    void inserimento_senza_archivio_crea_archivio() {
        // With no archive, the environment's date of 14/2/2009 is the date the insert form
        // proposes, and the service list is empty.
        Ambiente a(Data{std::chrono::year{2009}, std::chrono::month{2}, std::chrono::day{14}});
        QWidget* menu = Avvia();
        QVERIFY(menu);
        Clicca(Controllo<QPushButton>(menu, "cmdInserisci"));
        QWidget* orario = Finestra("Orario");
        QVERIFY(orario);
        QCOMPARE(Controllo<QLineEdit>(orario, "txtData")->text(), QStringLiteral("14/02/2009"));
        QCOMPARE(Controllo<QComboBox>(orario, "cboServizio")->count(), 0);
        Controllo<QLineEdit>(orario, "txtEntrata")->setText("08.00.00");
        Controllo<QLineEdit>(orario, "txtUscita")->setText("15.12.00");
        Controllo<QComboBox>(orario, "cboServizio")->setEditText("Mattina");
        Mostrati().clear();
        Clicca(Controllo<QPushButton>(orario, "Command1"));
        QCOMPARE(TestiMostrati(), QStringList{"L'orario è stato salvato nel database."});
        // The expected hours 7.12.00 were not typed but are stored anyway, and the archive file is
        // created by this first save.
        QCOMPARE(a.LeggiArchivio(), QStringList{"14/2/2009;8.00.00;15.12.00;0;Mattina;7.12.00"});
        menu = Finestra("Menu");
        QVERIFY(menu);
        // Once the archive has a line, the view buttons are enabled and the selectors move to the
        // saved date.
        for (const char* nome : {"cmdMese", "cmdAnno", "cmdAnni", "cmdRicerca"})
            QVERIFY2(Controllo<QPushButton>(menu, nome)->isEnabled(), nome);
        QCOMPARE(Controllo<QComboBox>(menu, "cboAnno")->currentText(), QStringLiteral("2009"));
        QCOMPARE(Controllo<QComboBox>(menu, "cboMese")->currentText(), QStringLiteral("Febbraio"));
    }

    void ritorno_senza_salvare_senza_archivio() {
        Ambiente a;
        QWidget* menu = Avvia();
        QVERIFY(menu);
        Clicca(Controllo<QPushButton>(menu, "cmdInserisci"));
        QWidget* orario = Finestra("Orario");
        QVERIFY(orario);
        Clicca(Controllo<QPushButton>(orario, "Command2"));
        menu = Finestra("Menu");
        QVERIFY(menu);
        // Without a save the archive stays missing, so every view button stays disabled.
        for (const char* nome : {"cmdMese", "cmdAnno", "cmdAnni", "cmdRicerca"})
            QVERIFY(!Controllo<QPushButton>(menu, nome)->isEnabled());
        QVERIFY(!QFile::exists(a.PercorsoArchivio()));
    }

    void selettori_dopo_inserimento_in_anno_precedente() {
        Ambiente a;
        a.ScriviArchivio(DueAnni);
        QWidget* menu = Avvia();
        QVERIFY(menu);
        Clicca(Controllo<QPushButton>(menu, "cmdInserisci"));
        QWidget* orario = Finestra("Orario");
        QVERIFY(orario);
        // This date is earlier than every line in the archive; Option1_2 stores a Ferie line with
        // zero times.
        Controllo<QLineEdit>(orario, "txtData")->setText("10/01/2007");
        Clicca(Controllo<QRadioButton>(orario, "Option1_2"));
        Clicca(Controllo<QPushButton>(orario, "Command1"));
        menu = Finestra("Menu");
        QVERIFY(menu);
        QCOMPARE(Controllo<QComboBox>(menu, "cboAnno")->currentText(), QStringLiteral("2007"));
        QCOMPARE(Controllo<QComboBox>(menu, "cboMese")->currentText(), QStringLiteral("Gennaio"));
        // Being the earliest date, the new line is the first one in the archive.
        QCOMPARE(a.LeggiArchivio().first(), QStringLiteral("10/1/2007;0;0;0;Ferie;0"));
    }

    void guida_in_linea() {
        Ambiente a;
        a.ScriviArchivio(DueAnni);
        QWidget* menu = Avvia();
        QVERIFY(menu);
        // A page that opens normally gives no message; it is written to the temporary folder and
        // handed to the opener exactly once.
        Clicca(Controllo<QPushButton>(menu, "cmdGuida"));
        QVERIFY(Mostrati().isEmpty());
        const QString pagina = Ambiente::CartellaTmp() + "tempix.htm";
        QCOMPARE(a.Aperti(), QStringList{pagina});
        QFile f(pagina);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY(html.contains("<title>Tempix timbratura - Guida in linea</title>"));
        QVERIFY(html.size() > 7000);
        // One section per window, in this order, then the credits.
        const QStringList sezioni = {"Finestra principale",  "Visualizzazione del mese", "Visualizzazione dell'anno",
                                     "Riepilogo degli anni", "Inserimento di un orario", "Modifica di un orario",
                                     "Ricerca degli orari",  "La guida in linea",        "Tempix Team"};
        // Each title is looked for from the previous match onward, and qui > dove demands that it
        // come strictly later, so the sections must appear in this order after the navigation
        // block.
        qsizetype dove = html.indexOf("</nav>");
        for (const QString& s : sezioni) {
            const qsizetype qui = html.indexOf(s, dove);
            QVERIFY2(qui > dove, qPrintable(s));
            dove = qui;
        }
        QVERIFY(html.contains("tempix.txt.bak"));
        // What the program does with its lock and with links.
        QVERIFY(html.contains("file di blocco"));
        QVERIFY(html.contains("Collegamenti simbolici"));
        QCOMPARE(Finestra("Menu"), menu);
    }

    void guida_senza_programma_per_aprirla() {
        Ambiente a;
        a.ScriviArchivio(DueAnni);
        QWidget* menu = Avvia();
        QVERIFY(menu);
        // The opener reports failure, as when no program can open the page.
        ImpostaApertura([](const QString&) { return false; });
        Clicca(Controllo<QPushButton>(menu, "cmdGuida"));
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati().first().icona, QMessageBox::Warning);
        QVERIFY(Mostrati().first().testo.contains("tempix.htm"));
        QCOMPARE(Finestra("Menu"), menu);
    }

    // A full temporary disk: the page is not written whole, so nothing is
    // opened and no empty page is left; the message says why, as a report's does.
    void guida_con_disco_pieno() {
        Ambiente a;
        a.ScriviArchivio(DueAnni);
        QWidget* menu = Avvia();
        QVERIFY(menu);
        const QString pagina = Ambiente::CartellaTmp() + "tempix.htm";
        {
            // The limit on the disk holds only inside these braces, so the second attempt below
            // has room again.
            const prova::DiscoPieno pieno(1024);
            Clicca(Controllo<QPushButton>(menu, "cmdGuida"));
        }
        QCOMPARE(Mostrati().size(), 1);
        QCOMPARE(Mostrati().first().icona, QMessageBox::Warning);
        const QString testo = Mostrati().first().testo;
        QVERIFY2(testo.startsWith(QStringLiteral("Impossibile creare la guida in linea \"tempix.htm\".")),
                 qPrintable(testo));
        QVERIFY2(testo.contains(pagina) && testo.contains(QStringLiteral("dimensione")), qPrintable(testo));
        QVERIFY(a.Aperti().isEmpty());
        QVERIFY(!QFile::exists(pagina));
        // The failed write leaves no file, partial or not, in the temporary folder.
        QCOMPARE(QDir(Ambiente::CartellaTmp()).entryList(QDir::Files), QStringList{});
        QCOMPARE(Finestra("Menu"), menu);

        // With room again, the page is written whole and opened.
        Mostrati().clear();
        Clicca(Controllo<QPushButton>(menu, "cmdGuida"));
        QVERIFY(Mostrati().isEmpty());
        QCOMPARE(a.Aperti(), QStringList{pagina});
        QVERIFY(QFileInfo(pagina).size() > 7000);
    }

    // Reports and the help page stay while the program runs (a viewer may
    // still show them), whatever windows open and close; they go when it ends.
    void pulizia_alla_fine_del_programma() {
        Ambiente a;
        a.ScriviArchivio(DueAnni);
        QWidget* menu = Avvia();
        QVERIFY(menu);
        const QString tmp = Ambiente::CartellaTmp();
        QVERIFY(!tmp.isEmpty());
        // Files made by hand stand for reports, the help page and one other file that is not a
        // report or the help page.
        for (const char* nome : {"Marzo 2008.pdf", "Tempix 2008.pdf", "tempix.htm", "altro.txt"}) {
            QFile f(tmp + QString::fromUtf8(nome));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A PDF outside our private folder is left alone.
        QDir su(tmp);
        QVERIFY(su.cdUp());
        const QString fuori = su.filePath("estraneo.pdf");
        {
            QFile f(fuori);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Sorted by name, uppercase initials come before lowercase ones.
        const QStringList tutti{"Marzo 2008.pdf", "Tempix 2008.pdf", "altro.txt", "tempix.htm"};
        Clicca(Controllo<QPushButton>(menu, "cmdAnno")); // the main window closes
        QVERIFY(!Finestra("Menu"));
        EliminaChiuse();
        QCOMPARE(QDir(tmp).entryList(QDir::Files, QDir::Name), tutti);
        // Closing the year view brings the main window back; closing that as well must still leave
        // the files in place.
        Clicca(Controllo<QPushButton>(Finestra("anno"), "cmdClose")); // and comes back
        Clicca(Controllo<QPushButton>(Finestra("Menu"), "cmdClose"));
        EliminaChiuse();
        QCOMPARE(QDir(tmp).entryList(QDir::Files, QDir::Name), tutti);
        // The program ends.
        EliminaTemporanei();
        QCOMPARE(QDir(tmp).entryList(QDir::Files), QStringList{"altro.txt"});
        QVERIFY(QFile::exists(fuori));
    }
};

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
