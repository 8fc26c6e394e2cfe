// Printing from the real month, year and multi-year views on a fixture
// archive: the report carries what the view shows, where the page puts it.
#include "GuiFixture.h"
#include "tst_report_pdf.h"

#include "core/Riepiloghi.h"
#include "grid/ListGrid.h"

#include <QLabel>
#include <QPushButton>

using namespace tempix;
using namespace tempix::prova;

namespace {

// 2006 (October), 2007 (every month), 2008: January, February, a full March
// with skipped rests, night shifts and Easter Monday, and April with 42 lines.
QStringList Archivio() {
    // Every test loads the same fixture lines into its own Ambiente, so results never depend on an
    // earlier test's archive.
    return Ambiente::LeggiFile(QStringLiteral(TEMPIX_TEST_DATA "/reports/tempix.txt"));
}

// Any name other than "mese" or "anno" opens the multi-year view, and the window is then looked up
// under the name exactly as passed; anniOrdinati therefore passes "Anni".
QWidget* Apri(const char* nome, int anno = 2008, int mese = 3) {
    if (qstrcmp(nome, "mese") == 0)
        Finestre::ApriMese(anno, mese);
    else if (qstrcmp(nome, "anno") == 0)
        Finestre::ApriAnno(anno);
    else
        Finestre::ApriAnni();
    return Finestra(QString::fromLatin1(nome));
}

// Returns false only when no cmdStampa button is found, not when printing fails, so callers judge
// the outcome by the opened files and the messages shown.
bool Stampa(QWidget* vista) {
    auto* pulsante = Controllo<QPushButton>(vista, QStringLiteral("cmdStampa"));
    if (!pulsante)
        return false;
    pulsante->click();
    return true;
}

// A missing label yields an empty string, which the loop in mese rejects before searching the page
// for it.
QString Etichetta(QWidget* vista, const char* nome) {
    auto* l = Controllo<QLabel>(vista, QString::fromLatin1(nome));
    return l ? l->text() : QString();
}

// A label's caption printed at (x, y) with its alignment.
bool StampataA(const lettura::Documento& d, const QString& testo, double x, double y, bool destra) {
    // A match needs the baseline within 0.02 of y and, depending on the alignment, the right or
    // left edge within 0.03 of x; every occurrence of the text is tried.
    for (const lettura::Trovato& t : d.Cerca(testo))
        if (std::abs(t.base - y) < 0.02 && std::abs((destra ? t.destra : t.sinistra) - x) < 0.03)
            return true;
    // The warning logs the text and the expected spot, since the caller's failure message only
    // names the label.
    qWarning("\"%s\" not at %g, %g", qPrintable(testo), x, y);
    return false;
}

class ReportViste : public QObject {
    Q_OBJECT

private slots:
    void mese() {
        Ambiente amb;
        amb.CaricaArchivio(Archivio());
        QWidget* vista = Apri("mese", 2008, 3);
        QVERIFY(vista);
        auto* griglia = Controllo<ListGrid>(vista, QStringLiteral("ListGrid1"));
        QVERIFY(griglia);
        // One grid row per March day, so the printed table must hold 31 rows.
        QCOMPARE(griglia->Rows(), 31);
        QVERIFY(Stampa(vista));

        // Aperti records each path the viewer was asked to open; exactly one entry means one
        // report written and opened.
        const QString file = Ambiente::CartellaTmp() + QStringLiteral("Marzo 2008.pdf");
        QCOMPARE(amb.Aperti(), QStringList{file});
        // On failure the texts of any messages shown are joined into the failure output.
        QVERIFY2(Mostrati().isEmpty(), qPrintable(TestiMostrati().join('|')));
        QString qpdf;
        QVERIFY2(lettura::QpdfPassa(file, &qpdf), qPrintable(qpdf));
        const lettura::Documento d = lettura::Leggi(file);
        QCOMPARE(d.pagine, 1);
        const auto titolo = d.Unico("Tempix timbrature del mese di MARZO 2008");
        QVERIFY(titolo);
        // A centre at 10.5 is half of the 21-unit page width that the 2.0 to 19.0 rules also
        // imply.
        VERIFICA_VICINO(titolo->Centro(), 10.5, 0.02);
        VERIFICA_VICINO(titolo->base, 27.0, 0.02);

        // Every row as the grid shows it; "X" exactly where the flag is "1".
        int salti = 0;
        // Rows start at 25.15 and step 0.5 down; the last, r = 30, sits at 25.15 − 15 = 10.15,
        // just above the rule at 10.0.
        for (int r = 0; r < griglia->Rows(); ++r) {
            const double y = 25.15 - r * 0.5;
            QStringList attesa;
            for (int c = 0; c < 9; ++c) {
                // Column 4 becomes "X" or empty; splitting on spaces drops the empty cell and
                // breaks cells such as "Sportello città" into words, which is the form RigaA's
                // list is compared in.
                QString cella = griglia->CellText(r, c);
                if (c == 4)
                    cella = cella == QStringLiteral("1") ? QStringLiteral("X") : QString();
                attesa << cella.split(' ', Qt::SkipEmptyParts);
            }
            // The bool adds 0 or 1, counting the flagged rows.
            salti += griglia->CellText(r, 4) == QStringLiteral("1");
            QCOMPARE(d.RigaA(1, y), attesa);
        }
        QCOMPARE(salti, 2);
        // Exactly two "X" in the whole document, matching the two flagged rows, so no other text
        // prints as a lone X.
        QCOMPARE(d.Cerca("X").size(), 2);
        QVERIFY(d.Cerca(QStringLiteral("Sportello città")).size() == 1);

        // 31 rows: the rules end at 10.0, k = 15.
        QVERIFY(lettura::HaLinea(d, 2.0, 10.0, 19.0, 10.0));
        const auto totali = d.Unico("Riepilogo totali mese");
        QVERIFY(totali);
        VERIFICA_VICINO(totali->base, 9.0, 0.02);
        QVERIFY(lettura::HaRettangolo(d, 2.0, 2.8, 17.0, 0.6));

        // The labels' captions as the view shows them (the month balance is negative).
        QVERIFY(Etichetta(vista, "lblDiff").startsWith('-'));
        QVERIFY(Etichetta(vista, "lblMin").startsWith('-'));
        // The label block moves down by the same 30 steps of 0.5 as the last row, 15 in all.
        const double k = 15;
        const struct {
            const char* nome;
            double x, y;
            bool destra;
        } etichette[] = {
            {"lblOre", 5.7, 23, true},    {"lblFisso", 9.7, 23, true},       {"lblDiff", 13.7, 23, true},
            {"lblMin", 17.7, 23, true},   {"lblDiffAnno", 13.7, 22.5, true}, {"lblMinAnno", 17.7, 22.5, true},
            {"lblLav", 5.7, 20, true},    {"lblRip", 9.7, 20, true},         {"lblSalti", 13.7, 20, true},
            {"lblInfra", 17.7, 20, true}, {"lblFerie", 5.7, 19.5, true},     {"lblMal", 9.7, 19.5, true},
            {"lblRec", 13.7, 19.5, true}, {"lblVari", 17.7, 19.5, true},     {"lblMatt", 9.7, 18, true},
            {"lblPome", 13.7, 18, true},  {"lblSera", 17.7, 18, true}};
        // Each caption must appear at y − k; for example lblOre is expected with its right edge at
        // 5.7 on baseline 23 − 15 = 8.0.
        for (const auto& e : etichette) {
            const QString testo = Etichetta(vista, e.nome);
            QVERIFY2(!testo.isEmpty(), e.nome);
            QVERIFY2(StampataA(d, testo, e.x, e.y - k, e.destra), e.nome);
        }
        // The hour bank at the end of March, under the year's balance: 2006,
        // 2007 and 2008 up to March, as the core computes it for the view.
        const auto vistaMese = riepiloghi::CalcolaVistaMese(Stato().Archivio, 2008, 3);
        const QString banca = QString::fromStdString(vistaMese.etichette.at("lblDiffTot"));
        QVERIFY(StampataA(d, banca, 13.7, 22 - k, true));
        QVERIFY(StampataA(d, QString::fromStdString(vistaMese.etichette.at("lblMinTot")), 17.7, 22 - k, true));
        // Requiring a different value keeps the bank line from passing by repeating the year
        // balance; the 2006 and 2007 lines make the two differ.
        QVERIFY(banca != Etichetta(vista, "lblDiffAnno"));
        QVERIFY(d.Su(QStringLiteral("Banca ore a fine mese (saldo di tutti gli anni fino a questo mese):"), 22 - k));
    }

    // April has 42 lines: two pages, every row printed once.
    void meseLungo() {
        Ambiente amb;
        amb.CaricaArchivio(Archivio());
        QWidget* vista = Apri("mese", 2008, 4);
        QVERIFY(vista);
        auto* griglia = Controllo<ListGrid>(vista, QStringLiteral("ListGrid1"));
        // With 42 lines the table cannot fit on the 31-row page of mese, so it must continue on a
        // second page.
        QCOMPARE(griglia->Rows(), 42);
        QVERIFY(Stampa(vista));
        const QString file = Ambiente::CartellaTmp() + QStringLiteral("Aprile 2008.pdf");
        QVERIFY(lettura::QpdfPassa(file));
        const lettura::Documento d = lettura::Leggi(file);
        QCOMPARE(d.pagine, 2);
        // Up to 48 slots per page are scanned, from 25.15 down to 1.65; a count of 42 means no row
        // was lost at the page break, and a row printed on both pages would push the count above
        // 42.
        int stampate = 0;
        for (int pagina : {1, 2})
            for (int j = 0; j < 48; ++j)
                stampate += d.RigaA(pagina, 25.15 - j * 0.5).size() > 0;
        QCOMPARE(stampate, 42);
        const auto totali = d.Unico("Riepilogo totali mese");
        QVERIFY(totali);
        // The totals follow the rows, so they land on the second page.
        QCOMPARE(totali->pagina, 2);
    }

    // 2007 reaches December: twelve rows, the totals band from 17.0 to 16.4.
    void anno() {
        Ambiente amb;
        amb.CaricaArchivio(Archivio());
        QWidget* vista = Apri("anno", 2007);
        QVERIFY(vista);
        auto* griglia = Controllo<ListGrid>(vista, QStringLiteral("ListGrid1"));
        // 2007 has lines in every month, giving one row per month.
        QCOMPARE(griglia->Rows(), 12);
        QVERIFY(Stampa(vista));
        const QString file = Ambiente::CartellaTmp() + QStringLiteral("Tempix 2007.pdf");
        QCOMPARE(amb.Aperti(), QStringList{file});
        QString qpdf;
        QVERIFY2(lettura::QpdfPassa(file, &qpdf), qPrintable(qpdf));
        const lettura::Documento d = lettura::Leggi(file);
        QVERIFY(d.Unico("Tempix timbrature anno 2007"));
        for (int r = 0; r < 12; ++r) {
            // The month column is expected without the grid text's last four characters and
            // surrounding spaces; the other ten columns are expected as shown.
            QStringList attesa{griglia->CellText(r, 0).chopped(4).trimmed()};
            for (int c = 1; c <= 10; ++c)
                attesa << griglia->CellText(r, c);
            // Year rows step 0.6 from 25.0; the twelfth, r = 11, sits at 25.0 − 6.6 = 18.4, just
            // above the rule at 18.2.
            QCOMPARE(d.RigaA(1, 25.0 - r * 0.6), attesa);
        }
        // The rules at 17.0 and 16.4 bound the totals band, whose figures are expected on baseline
        // 16.6 between them.
        QVERIFY(lettura::HaLinea(d, 2.0, 18.2, 19.0, 18.2));
        QVERIFY(lettura::HaLinea(d, 2.0, 17.0, 19.0, 17.0));
        QVERIFY(lettura::HaLinea(d, 2.0, 16.4, 19.0, 16.4));
        const char* totali[] = {"lblGior", "lblSal",   "lblRip",    "lblFest",   "lblFerie",
                                "lblMal",  "lblAltro", "lblOrelav", "lblOrepre", "lblDiff"};
        // Figures end 3 mm inside their cells.
        const double x[] = {5.15, 6.25, 7.4, 8.8, 9.9, 11.25, 12.35, 14.55, 16.75, 18.7};
        for (int i = 0; i < 10; ++i)
            QVERIFY2(StampataA(d, Etichetta(vista, totali[i]), x[i], 16.6, true), totali[i]);
        // The hours difference and its caption sit one line lower at 16.0, the caption ending
        // where the lblOrepre figure ends.
        QVERIFY(StampataA(d, Etichetta(vista, "lblDiffOre"), 18.7, 16.0, true));
        QVERIFY(StampataA(d, QStringLiteral("pari a ore:"), 16.75, 16.0, true));
        // The chart under the table: the legend and the months under their bars.
        for (const char* t : {"Ore effettive e previste per mese, saldo progressivo dell'anno",
                              "Saldo progressivo (scala a destra)", "Gen", "Dic"})
            QVERIFY2(d.Cerca(QString::fromUtf8(t)).size() == 1, t);
        QVERIFY(lettura::TestiCheToccano(d, lettura::LeggiDisegno(d.grezzo)).isEmpty());
    }

    // Name and heading from the archive's year list, rows in the order the user sorted.
    void anniOrdinati() {
        Ambiente amb;
        amb.CaricaArchivio(Archivio());
        // "Anni" is neither "mese" nor "anno", so Apri opens the multi-year view and finds it as
        // "Anni".
        QWidget* vista = Apri("Anni");
        QVERIFY(vista);
        auto* griglia = Controllo<ListGrid>(vista, QStringLiteral("ListGrid1"));
        QCOMPARE(griglia->Rows(), 3);
        // Before sorting, the newest year comes first.
        QCOMPARE(griglia->CellText(0, 0), QStringLiteral("2008"));
        // Sorting by column 1 ascending; the following check proves the order really changed,
        // otherwise the report order would prove nothing.
        griglia->Sort(1, 1); // by working days: the busiest year is not at either end of the list
        QStringList ordine;
        for (int r = 0; r < 3; ++r)
            ordine << griglia->CellText(r, 0);
        QVERIFY(ordine != (QStringList{"2008", "2007", "2006"}));

        QVERIFY(Stampa(vista));
        // The name spans the archive's first and last year, whatever order the grid shows.
        const QString file = Ambiente::CartellaTmp() + QStringLiteral("Tempix 2006 - 2008.pdf");
        QCOMPARE(amb.Aperti(), QStringList{file});
        QVERIFY(lettura::QpdfPassa(file));
        const lettura::Documento d = lettura::Leggi(file);
        const auto titolo = d.Unico("Riepilogo orari di servizio ANNI 2006 - 2008");
        QVERIFY(titolo);
        VERIFICA_VICINO(titolo->Centro(), 10.5, 0.02);
        for (int r = 0; r < 3; ++r) {
            QStringList attesa;
            // All eleven columns, 0 to 10, are expected as the grid shows them.
            for (int c = 0; c <= 10; ++c)
                attesa << griglia->CellText(r, c);
            QCOMPARE(d.RigaA(1, 25.0 - r * 0.6), attesa);
        }
        // Three rows at 25.0, 24.4 and 23.8, then this rule just below the last.
        QVERIFY(lettura::HaLinea(d, 2.0, 23.6, 19.0, 23.6));
        // The totals of every year under the table, whatever the rows' order.
        const QStringList riga = d.RigaA(1, 22.6);
        // The totals line must have twelve words, starting with "Totali"; its first two are left
        // out of the comparison below.
        QVERIFY2(riga.size() == 12 && riga.first() == QStringLiteral("Totali"), qPrintable(riga.join(' ')));
        const auto vistaAnni = riepiloghi::CalcolaVistaAnni(Stato().Archivio, Stato().ElencoAnni);
        // The remaining words must equal the core's totals labels, in EtichetteTotaliAnno order
        // from its second entry on.
        QCOMPARE(riga.mid(2), [&] {
            QStringList attese;
            for (std::size_t c = 1; c < riepiloghi::EtichetteTotaliAnno.size(); ++c)
                attese << QString::fromStdString(
                    vistaAnni.etichette.at(std::string(riepiloghi::EtichetteTotaliAnno[c])));
            return attese;
        }());
        QVERIFY(StampataA(d, QString::fromStdString(vistaAnni.etichette.at("lblDiffOre")), 18.7, 22.0, true));
        // The chart follows the calendar: 2006, 2007, 2008 from left to right.
        const auto sottoLAsse = [&](const char* anno) {
            for (const lettura::Trovato& t : d.Cerca(anno))
                if (t.base < 20)
                    return t.sinistra;
            return -1.0;
        };
        QVERIFY(sottoLAsse("2006") > 0);
        QVERIFY(sottoLAsse("2006") < sottoLAsse("2007"));
        QVERIFY(sottoLAsse("2007") < sottoLAsse("2008"));
    }

    // The year report held open (and locked) by another program: the
    // message from the view, the file untouched, no viewer started.
    void annoInUso() {
        Ambiente amb;
        amb.CaricaArchivio(Archivio());
        QWidget* vista = Apri("anno", 2008);
        QVERIFY(vista);
        // The first print writes the file; its bytes are kept to prove the refused print leaves
        // them untouched.
        QVERIFY(Stampa(vista));
        const QString file = Ambiente::CartellaTmp() + QStringLiteral("Tempix 2008.pdf");
        QFile letto(file);
        QVERIFY(letto.open(QIODevice::ReadOnly));
        const QByteArray prima = letto.readAll();
        letto.close();

        {
            // The file stays held only inside this block; clearing the messages first means only
            // the second print's message is counted.
            lettura::AltroProgramma lettore(file);
            QVERIFY(lettore.Preso());
            Mostrati().clear();
            QVERIFY(Stampa(vista));
        }

        QCOMPARE(TestiMostrati(),
                 QStringList{QStringLiteral(
                     "Il file è già aperto e in uso.\nChiudere il file aperto e rilanciare la stampa.")});
        QCOMPARE(Mostrati().first().titolo, QStringLiteral("Lumerio"));
        // Only the first print asked the viewer to open the file.
        QCOMPARE(amb.Aperti().size(), 1); // only the first print
        QVERIFY(letto.open(QIODevice::ReadOnly));
        QCOMPARE(letto.readAll(), prima);
    }
};

} // namespace

QTEST_MAIN(ReportViste)
#include "tst_report_viste.moc"
