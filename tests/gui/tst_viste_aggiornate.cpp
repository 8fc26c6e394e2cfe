// Every window acts on the day it shows: two views of one period open at
// once, a change made in one is shown by the other at once, each view prints
// and names itself from its own period, another program's change is picked
// up, and a save without changes writes the same bytes.
#include "GuiFixture.h"

#include "grid/ListGrid.h"
#include "tst_report_pdf.h"
#include "views/Anni.h"
#include "views/Anno.h"
#include "views/Mese.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <sys/stat.h>

using namespace tempix;
using namespace tempix::prova;

namespace {

const QStringList Marzo = {
    "3/3/2008;7.00.00;13.00.00;0;Mattina;7.12.00",
    "4/3/2008;13.00.00;19.00.00;0;Pomeriggio;7.12.00",
    "5/3/2008;19.00.00;23.00.00;0;Sera;7.12.00",
    "6/3/2008;0;0;0;Riposo;0",
};

// Every visible window with that objectName, oldest first.
QList<QWidget*> Finestre_(const QString& nome) {
    QList<QWidget*> trovate;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible())
            trovate << w;
    return trovate;
}

QPushButton* Pulsante(QWidget* w, const char* nome) {
    return Controllo<QPushButton>(w, QString::fromLatin1(nome));
}

// The row of a month or search grid that shows that date; -1 when none does.
int RigaDi(ListGrid* g, const QString& data) {
    for (int r = 0; r < g->Rows(); ++r)
        if (g->CellText(r, 1) == data)
            return r;
    return -1;
}

QStringList Date(ListGrid* g) {
    QStringList d;
    for (int r = 0; r < g->Rows(); ++r)
        d << g->CellText(r, 1);
    return d;
}

// Selects the row of that date and deletes it, answering Yes.
void Elimina(Mese* m, const QString& data) {
    const int r = RigaDi(m->Griglia(), data);
    QVERIFY2(r >= 0, qPrintable(data));
    m->Griglia()->SetRow(r);
    Rispondi(QMessageBox::Yes);
    QTest::mouseClick(Pulsante(m, "cmdDelete"), Qt::LeftButton);
}

// The main window's selectors on a month, then its button.
void ApriDalMenu(const char* bottone, int anno, int mese = 1) {
    QWidget* menu = Finestra(QStringLiteral("Menu"));
    QVERIFY(menu);
    auto* cboAnno = Controllo<QComboBox>(menu, QStringLiteral("cboAnno"));
    cboAnno->setCurrentIndex(cboAnno->findText(QString::number(anno)));
    Controllo<QComboBox>(menu, QStringLiteral("cboMese"))->setCurrentIndex(mese - 1);
    QTest::mouseClick(Pulsante(menu, bottone), Qt::LeftButton);
    EliminaChiuse();
}

} // namespace

class TestVisteAggiornate : public QObject {
    Q_OBJECT

private slots:
    // Two month views of March: a day deleted in the second is gone from the
    // first at once, and the first then deletes exactly the day it shows.
    void due_viste_dello_stesso_mese() {
        Ambiente a;
        a.ScriviArchivio(Marzo);
        QVERIFY(Finestre::Avvio());
        ApriDalMenu("cmdAnno", 2008);
        auto* anno = qobject_cast<Anno*>(Finestra(QStringLiteral("anno")));
        QVERIFY(anno);
        Rispondi(QMessageBox::Yes);
        DoppioClic(anno->Griglia(), 2); // Marzo 2008
        EliminaChiuse();
        QVERIFY(Finestra(QStringLiteral("Menu")));
        ApriDalMenu("cmdMese", 2008, 3);
        const QList<QWidget*> viste = Finestre_(QStringLiteral("mese"));
        QCOMPARE(viste.size(), 2);
        auto* prima = qobject_cast<Mese*>(viste[0]);
        auto* seconda = qobject_cast<Mese*>(viste[1]);

        Elimina(seconda, QStringLiteral("3/3/2008"));
        QCOMPARE(Date(prima->Griglia()), (QStringList{"4/3/2008", "5/3/2008", "6/3/2008"}));
        QCOMPARE(TestoEtichetta(prima, "lblLav"), QStringLiteral("2"));

        Mostrati().clear();
        Elimina(prima, QStringLiteral("5/3/2008"));
        QCOMPARE(TestiMostrati(), (QStringList{"Vuoi eliminare l'orario selezionato?\r\n\r\nmercoledì 5/3/2008, Sera "
                                               "19.00.00-23.00.00",
                                               "Orario eliminato"}));
        QCOMPARE(a.LeggiArchivio(), (QStringList{Marzo[1], Marzo[3]}));
        QCOMPARE(Date(prima->Griglia()), (QStringList{"4/3/2008", "6/3/2008"}));
        QCOMPARE(Date(seconda->Griglia()), (QStringList{"4/3/2008", "6/3/2008"}));
    }

    // An edit made in one view, and a day inserted from another, show in the
    // open month view and in the search at once; the edit form of the stale
    // row changes the day it showed, wherever it now stands.
    void modifica_e_inserimento_aggiornano_le_altre_viste() {
        Ambiente a;
        a.CaricaArchivio(Marzo);
        Finestre::ApriMese(2008, 3);
        auto* mese = qobject_cast<Mese*>(Finestra(QStringLiteral("mese")));
        Finestre::ApriRicerca();
        QWidget* ricerca = Finestra(QStringLiteral("Ricerca"));
        QVERIFY(mese && ricerca);
        Controllo<QComboBox>(ricerca, QStringLiteral("cboServizi"))->setEditText(QStringLiteral("Sera"));
        QTest::mouseClick(Pulsante(ricerca, "cmdCerca"), Qt::LeftButton);
        auto* trovati = Controllo<ListGrid>(ricerca, QStringLiteral("ListGrid1"));
        QCOMPARE(Date(trovati), QStringList{"5/3/2008"});

        QVERIFY(Stato().Inserisci("1/3/2008;19.00.00;23.00.00;0;Sera;7.12.00"));
        QCOMPARE(Date(mese->Griglia()), (QStringList{"1/3/2008", "3/3/2008", "4/3/2008", "5/3/2008", "6/3/2008"}));
        QCOMPARE(Date(trovati), (QStringList{"1/3/2008", "5/3/2008"}));

        QVERIFY(Stato().Modifica(RigaMostrata{3, Marzo[2].toStdString()}, "5/3/2008;19.00.00;23.30.00;0;Sera;7.12.00"));
        QCOMPARE(mese->Griglia()->CellText(RigaDi(mese->Griglia(), QStringLiteral("5/3/2008")), 3),
                 QStringLiteral("23.30.00"));
        QCOMPARE(trovati->CellText(1, 3), QStringLiteral("23.30.00"));
    }

    // Another program rewrites the archive without a day the view shows: the
    // user is asked first; keeping the other version, the row no longer names
    // its line, changes nothing, says so, and the view shows the archive afresh.
    void riga_non_piu_nell_archivio() {
        Ambiente a;
        a.CaricaArchivio(Marzo);
        Finestre::ApriMese(2008, 3);
        auto* mese = qobject_cast<Mese*>(Finestra(QStringLiteral("mese")));
        QVERIFY(mese);
        a.ScriviArchivio({Marzo[0], Marzo[1], Marzo[3]});
        Rispondi(QMessageBox::Yes); // delete
        Rispondi(QMessageBox::No);  // keep the other program's version
        const int r = RigaDi(mese->Griglia(), QStringLiteral("5/3/2008"));
        QVERIFY(r >= 0);
        mese->Griglia()->SetRow(r);
        QTest::mouseClick(Pulsante(mese, "cmdDelete"), Qt::LeftButton);
        QCOMPARE(Mostrati().size(), 3);
        QCOMPARE(Mostrati()[1].testo, QStringLiteral("Il file dell'archivio ora contiene 3 giorni; ne erano aperti 4. "
                                                     "Ripristinare i giorni aperti?"));
        QCOMPARE(Mostrati()[2].icona, QMessageBox::Critical);
        QVERIFY2(Mostrati()[2].testo.contains(QStringLiteral("5/3/2008 non è più nell'archivio")),
                 qPrintable(Mostrati()[2].testo));
        QCOMPARE(a.LeggiArchivio(), (QStringList{Marzo[0], Marzo[1], Marzo[3]}));
        QCOMPARE(Date(mese->Griglia()), (QStringList{"3/3/2008", "4/3/2008", "6/3/2008"}));
    }

    // Another program empties the archive under 3,001 open days: the first
    // change asks, naming the days, "Sì" the default; "Sì" writes them back
    // with the change, and the backup holds them. Coming back to the program
    // asks at once.
    void giorni_tolti_da_un_altro_programma() {
        for (const bool daFinestra : {false, true}) {
            Ambiente a;
            QStringList giorni;
            Data d{std::chrono::year{2000}, std::chrono::January, std::chrono::day{1}};
            for (int i = 0; i < 3001; ++i, d = Data{std::chrono::sys_days{d} + std::chrono::days{1}})
                giorni << QStringLiteral("%1/%2/%3;0;0;0;Riposo;0")
                              .arg(static_cast<unsigned>(d.day()))
                              .arg(static_cast<unsigned>(d.month()))
                              .arg(static_cast<int>(d.year()));
            a.CaricaArchivio(giorni);
            Finestre::ApriMese(2008, 3);
            a.ScriviArchivio({});
            Mostrati().clear();
            if (daFinestra)
                emit qApp->applicationStateChanged(Qt::ApplicationActive);
            else
                QVERIFY(Stato().Inserisci("1/1/2030;0;0;0;Ferie;0"));
            QCOMPARE(Mostrati().size(), 1);
            const MessaggioMostrato& domanda = Mostrati()[0];
            QCOMPARE(domanda.testo,
                     QStringLiteral("Il file dell'archivio ora contiene 0 giorni; ne erano aperti 3.001. "
                                    "Ripristinare i giorni aperti?"));
            QCOMPARE(domanda.pulsanti, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(domanda.predefinito, QMessageBox::Yes);
            QCOMPARE(a.LeggiArchivio().size(), daFinestra ? 3001 : 3002);
            QFile copia(a.PercorsoArchivio() + QStringLiteral(".bak"));
            QVERIFY(copia.open(QIODevice::ReadOnly));
            QCOMPARE(copia.readAll().count('\n'), 3001);
        }
    }

    // Another program adds a day while the view is open: deleting a day shown
    // keeps the day added, and deletes the day shown, found by its text.
    void cambiamento_di_un_altro_programma() {
        Ambiente a;
        a.CaricaArchivio(Marzo);
        Finestre::ApriMese(2008, 3);
        auto* mese = qobject_cast<Mese*>(Finestra(QStringLiteral("mese")));
        QVERIFY(mese);
        const QString aggiunta = QStringLiteral("1/3/2008;7.00.00;13.00.00;0;Mattina;7.12.00");
        a.ScriviArchivio(QStringList{aggiunta} + Marzo);
        Elimina(mese, QStringLiteral("4/3/2008"));
        QCOMPARE(TestiMostrati().last(), QStringLiteral("Orario eliminato"));
        QCOMPARE(a.LeggiArchivio(), (QStringList{aggiunta, Marzo[0], Marzo[2], Marzo[3]}));
        QCOMPARE(Date(mese->Griglia()), (QStringList{"1/3/2008", "3/3/2008", "5/3/2008", "6/3/2008"}));
    }

    // Each view keeps the period it was opened for: its caption, its reload
    // and its report, whatever the windows opened after it.
    void ogni_vista_il_suo_periodo() {
        Ambiente a;
        a.ScriviArchivio({"10/5/2007;7.00.00;13.00.00;0;Mattina;7.12.00", "7/1/2008;7.00.00;13.00.00;0;Mattina;7.12.00",
                          "3/3/2008;7.00.00;13.00.00;0;Mattina;7.12.00", "4/3/2008;0;0;0;Riposo;0"});
        QVERIFY(Finestre::Avvio());
        ApriDalMenu("cmdAnni", 2008);
        auto* anni = qobject_cast<Anni*>(Finestra(QStringLiteral("Anni")));
        QVERIFY(anni);
        Rispondi(QMessageBox::Yes);
        DoppioClic(anni->Griglia(), 1); // 2007
        EliminaChiuse();
        ApriDalMenu("cmdAnno", 2008);
        const QList<QWidget*> viste = Finestre_(QStringLiteral("anno"));
        QCOMPARE(viste.size(), 2);
        const bool primo2007 = qobject_cast<Anno*>(viste[0])->AnnoVista() == 2007;
        QWidget* anno2007 = viste[primo2007 ? 0 : 1];
        QWidget* anno2008 = viste[primo2007 ? 1 : 0];
        QCOMPARE(anno2007->windowTitle(), QStringLiteral("Riepilogo orari di servizio ANNO 2007"));
        QTest::mouseClick(Pulsante(anno2007, "cmdStampa"), Qt::LeftButton);
        QCOMPARE(a.Aperti().size(), 1);
        QVERIFY(a.Aperti().last().endsWith(QStringLiteral("/Tempix 2007.pdf")));
        const QString testo2007 =
            lettura::Esegui(QStringLiteral("pdftotext"), {a.Aperti().last(), QStringLiteral("-")});
        // 2007's rows (up to May) under 2007's heading; 2008 stops at March.
        QVERIFY2(testo2007.contains(QStringLiteral("Tempix timbrature anno 2007")), qPrintable(testo2007));
        QVERIFY(testo2007.contains(QStringLiteral("Maggio")));

        // Two month views: March prints March, and keeps its name after a delete.
        QCOMPARE(anno2008->windowTitle(), QStringLiteral("Riepilogo orari di servizio ANNO 2008"));
        Clicca(Pulsante(anno2008, "cmdClose"));
        EliminaChiuse();
        Finestre::ApriMese(2008, 3);
        Finestre::ApriMese(2008, 1);
        QList<QWidget*> mesi = Finestre_(QStringLiteral("mese"));
        QCOMPARE(mesi.size(), 2);
        auto* marzo = qobject_cast<Mese*>(mesi[0]);
        if (marzo->MeseVista() != 3)
            marzo = qobject_cast<Mese*>(mesi[1]);
        QTest::mouseClick(Pulsante(marzo, "cmdStampa"), Qt::LeftButton);
        QVERIFY(a.Aperti().last().endsWith(QStringLiteral("/Marzo 2008.pdf")));
        const QString testoMarzo =
            lettura::Esegui(QStringLiteral("pdftotext"), {a.Aperti().last(), QStringLiteral("-")});
        QVERIFY(testoMarzo.contains(QStringLiteral("3/3/2008")));
        QVERIFY(!testoMarzo.contains(QStringLiteral("7/1/2008")));
        Elimina(marzo, QStringLiteral("4/3/2008"));
        QCOMPARE(marzo->windowTitle(), QStringLiteral("Orari di servizio del mese di MARZO 2008"));
        QCOMPARE(Date(marzo->Griglia()), QStringList{"3/3/2008"});
    }

    // After an insert the month and year views of the same session list the
    // days in date order and count as after a restart.
    void inserimento_in_ordine_di_data() {
        Ambiente a;
        a.CaricaArchivio({Marzo[1], Marzo[2], Marzo[3]});
        Finestre::ApriOrario();
        QWidget* orario = Finestra(QStringLiteral("Orario"));
        QVERIFY(orario);
        // The form proposes the day after the latest one.
        QCOMPARE(Controllo<QLineEdit>(orario, QStringLiteral("txtData"))->text(), QStringLiteral("07/03/2008"));
        Controllo<QLineEdit>(orario, QStringLiteral("txtData"))->setText(QStringLiteral("04/03/2008"));
        Controllo<QLineEdit>(orario, QStringLiteral("txtEntrata"))->setText(QStringLiteral("07.00.00"));
        Controllo<QLineEdit>(orario, QStringLiteral("txtUscita"))->setText(QStringLiteral("13.00.00"));
        Controllo<QComboBox>(orario, QStringLiteral("cboServizio"))->setEditText(QStringLiteral("Mattina"));
        Rispondi(QMessageBox::Yes); // the date is already there: save anyway
        Clicca(Pulsante(orario, "Command1"));
        Elabora();
        EliminaChiuse();
        Finestre::ApriMese(2008, 3);
        auto* mese = qobject_cast<Mese*>(Finestra(QStringLiteral("mese")));
        QVERIFY(mese);
        QCOMPARE(Date(mese->Griglia()), (QStringList{"4/3/2008", "4/3/2008", "5/3/2008", "6/3/2008"}));
        QCOMPARE(TestoEtichetta(mese, "lblLav"), QStringLiteral("3"));
        Finestre::ApriAnno(2008);
        QWidget* anno = Finestra(QStringLiteral("anno"));
        QCOMPARE(TestoEtichetta(anno, "lblGior"), QStringLiteral("3"));
        // The next insert still proposes the day after the one just inserted.
        Finestre::ApriOrario();
        QCOMPARE(Controllo<QLineEdit>(Finestra(QStringLiteral("Orario")), QStringLiteral("txtData"))->text(),
                 QStringLiteral("05/03/2008"));
    }

    // Opening a day in the edit form and saving it untouched writes the same
    // bytes: no click effect runs while loading, no long service is cut, and
    // a rewrite that would change no byte leaves the file and its backup alone.
    void modifica_senza_cambiamenti() {
        const QString lunga = QStringLiteral("Servizio straordinario ") + QString(110, QLatin1Char('x'));
        const QStringList righe{"5/3/2008;8.00.00;10.00.00;0;Permesso;7.12.00",
                                "6/3/2008;8.00.00;14.00.00;1;Mattina;6.00.00",
                                "7/3/2008;8.00.00;14.00.00;0;" + lunga + ";7.12.00"};
        Ambiente a;
        a.CaricaArchivio(righe);
        QFile::copy(a.PercorsoArchivio(), a.PercorsoArchivio() + QStringLiteral(".bak"));
        const QByteArray prima = [&] {
            QFile f(a.PercorsoArchivio());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        struct stat st {};
        QCOMPARE(stat(QFile::encodeName(a.PercorsoArchivio()).constData(), &st), 0);
        const ino_t inode = st.st_ino;

        Finestre::ApriMese(2008, 3);
        auto* mese = qobject_cast<Mese*>(Finestra(QStringLiteral("mese")));
        QVERIFY(mese);
        for (int r = 0; r < 3; ++r) {
            mese = qobject_cast<Mese*>(Finestra(QStringLiteral("mese")));
            mese->Griglia()->SetRow(r);
            QString servizio;
            QTimer::singleShot(0, [&servizio] {
                QWidget* modifica = QApplication::activeModalWidget();
                QVERIFY(modifica);
                servizio = Controllo<QComboBox>(modifica, QStringLiteral("cboServizio"))->currentText();
                QTest::mouseClick(Controllo<QPushButton>(modifica, QStringLiteral("Command1")), Qt::LeftButton);
            });
            QTest::mouseClick(Pulsante(mese, "cmdEdit"), Qt::LeftButton);
            EliminaChiuse();
            QCOMPARE(servizio, righe[r].section(QLatin1Char(';'), 4, 4));
        }
        QFile f(a.PercorsoArchivio());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), prima);
        QCOMPARE(stat(QFile::encodeName(a.PercorsoArchivio()).constData(), &st), 0);
        QCOMPARE(st.st_ino, inode); // never replaced
        QCOMPARE(Ambiente::LeggiFile(a.PercorsoArchivio() + QStringLiteral(".bak")), righe);
    }
};

QTEST_MAIN(TestVisteAggiornate)
#include "tst_viste_aggiornate.moc"
