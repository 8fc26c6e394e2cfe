// The three report layouts printed from plain texts and read back with
// qpdf and pdftotext: texts, rules and boxes where the pages put them.
#include "reports/Impaginazione.h"
#include "tst_report_pdf.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace tempix;
using lettura::Documento;

namespace {

const char* const Giorni[] = {"lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato", "domenica"};

// A month of `n` rows; rows whose index is a multiple of 7 skip a rest day, and
// some rows carry an empty flag cell, which prints nothing as "0" does.
DatiMese Mese(int n) {
    DatiMese d;
    d.mese = 3;
    d.anno = 2008;
    d.annoStampa = 2026;
    for (int r = 0; r < n; ++r) {
        const int giorno = r % 31 + 1;
        d.righe.push_back({Giorni[r % 7], std::to_string(giorno) + "/3/2008", "7.00.00", "14.12.00",
                           r % 7 == 0 ? "1" : (r % 7 == 3 ? "" : "0"), r % 5 == 0 ? "Caffè ristoro" : "Mattino",
                           "7.12.00", "7.12.00", std::to_string(r - 40)});
    }
    d.etichette = {{"lblOre", "223.12"},     {"lblFisso", "224.17"}, {"lblDiff", "-1.05"}, {"lblMin", "-65"},
                   {"lblDiffAnno", "12.30"}, {"lblMinAnno", "750"},  {"lblLav", "21"},     {"lblRip", "8"},
                   {"lblSalti", "5"},        {"lblInfra", "1"},      {"lblFerie", "2"},    {"lblMal", "3"},
                   {"lblRec", "4"},          {"lblVari", "6"},       {"lblMatt", "17"},    {"lblPome", "9"},
                   {"lblSera", "11"}};
    return d;
}

const char* const Mesi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                            "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

DatiAnno Anno(int n) {
    DatiAnno d;
    d.anno = 2008;
    d.annoStampa = 2026;
    for (int r = 0; r < n; ++r)
        d.righe.push_back({std::string(Mesi[r]) + " 2008", std::to_string(20 + r), "1", "8", "0", "2", "1", "3",
                           "150.00", "151.05", std::to_string(-65 + r)});
    d.etichette = {{"lblGior", "254"},  {"lblSal", "12"},         {"lblRip", "96"},
                   {"lblFest", "7"},    {"lblFerie", "24"},       {"lblMal", "12"},
                   {"lblAltro", "36"},  {"lblOrelav", "1800.00"}, {"lblOrepre", "1812.60"},
                   {"lblDiff", "-125"}, {"lblDiffOre", "-2.05"},  {"Label1", "Totali anno 2008:"}};
    return d;
}

class ReportImpaginazione : public QObject {
    Q_OBJECT

    QTemporaryDir cartella;

    QString Percorso(const QString& nome) const { return cartella.filePath(nome); }

    // Writes and reads back; the test fails when the writer or qpdf complain.
    template <typename Dati, typename Scrivi> Documento Stampa(const Dati& dati, const QString& nome, Scrivi scrivi) {
        const QString file = Percorso(nome);
        const Esito e = scrivi(dati, file.toStdString());
        if (!e)
            qWarning("writer: %s", e.motivo.c_str());
        Documento d = lettura::Leggi(file);
        QString qpdf;
        if (!lettura::QpdfPassa(file, &qpdf))
            d.errore = QStringLiteral("qpdf --check: ") + qpdf;
        return d;
    }

private slots:
    void nomiFile_data() {
        QTest::addColumn<QString>("ottenuto");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("marzo") << QString::fromStdString(NomeFileMese(3, 2008)) << "Marzo 2008.pdf";
        QTest::newRow("gennaio") << QString::fromStdString(NomeFileMese(1, 1999)) << "Gennaio 1999.pdf";
        QTest::newRow("dicembre") << QString::fromStdString(NomeFileMese(12, 2024)) << "Dicembre 2024.pdf";
        QTest::newRow("anno") << QString::fromStdString(NomeFileAnno(2008)) << "Tempix 2008.pdf";
        QTest::newRow("anni") << QString::fromStdString(NomeFileAnni(2005, 2008)) << "Tempix 2005 - 2008.pdf";
        QTest::newRow("un anno") << QString::fromStdString(NomeFileAnni(2010, 2010)) << "Tempix 2010 - 2010.pdf";
    }
    void nomiFile() {
        QFETCH(QString, ottenuto);
        QFETCH(QString, atteso);
        QCOMPARE(ottenuto, atteso);
    }

    void arrotondamento_data() {
        QTest::addColumn<double>("valore");
        QTest::addColumn<int>("atteso");
        // Month rows (n - 1) * 0.5 and year rows (n - 1) * 0.6.
        QTest::newRow("31 righe") << 15.0 << 15;
        QTest::newRow("30 righe") << 14.5 << 14;
        QTest::newRow("28 righe") << 13.5 << 14;
        QTest::newRow("4 righe") << 1.5 << 2;
        QTest::newRow("2 righe") << 0.5 << 0;
        QTest::newRow("0 righe") << -0.5 << 0;
        QTest::newRow("12 mesi") << 11 * 0.6 << 7;
        QTest::newRow("5 mesi") << 4 * 0.6 << 2;
        QTest::newRow("1 mese") << 0.0 << 0;
    }
    void arrotondamento() {
        QFETCH(double, valore);
        QFETCH(int, atteso);
        QCOMPARE(ArrotondaPari(valore), atteso);
    }

    void divisioneRighe_data() {
        QTest::addColumn<int>("righe");
        QTest::addColumn<QList<int>>("pagine");
        QTest::newRow("vuoto") << 0 << QList<int>{0};
        QTest::newRow("31") << 31 << QList<int>{31};
        QTest::newRow("38 in una pagina") << 38 << QList<int>{38};
        QTest::newRow("39") << 39 << QList<int>{38, 1};
        QTest::newRow("60") << 60 << QList<int>{48, 12};
        QTest::newRow("90") << 90 << QList<int>{48, 41, 1};
        QTest::newRow("100") << 100 << QList<int>{48, 48, 4};
    }
    void divisioneRighe() {
        QFETCH(int, righe);
        QFETCH(QList<int>, pagine);
        QList<int> ottenute;
        for (std::size_t p : DividiRighe(static_cast<std::size_t>(righe), 48, 38))
            ottenute.append(static_cast<int>(p));
        QCOMPARE(ottenute, pagine);
        int somma = 0;
        for (int p : ottenute)
            somma += p;
        QCOMPARE(somma, righe);
    }

    // 31 rows: the page as the layout draws it, with k = 15.
    void mese31Righe() {
        const Documento d = Stampa(Mese(31), "Marzo 2008.pdf", ScriviReportMese);
        QVERIFY2(d.errore.isEmpty(), qPrintable(d.errore));
        QCOMPARE(d.pagine, 1);

        const auto titolo = d.Unico("Tempix timbrature del mese di MARZO 2008");
        QVERIFY(titolo);
        VERIFICA_VICINO(titolo->Centro(), 10.5, 0.02);
        VERIFICA_VICINO(titolo->base, 27.0, 0.02);

        const struct {
            const char* testo;
            double x;
        } intestazioni[] = {{"Giorno", 2.2},     {"Data", 4.2},      {"Entrata", 6.0},
                            {"Uscita", 8.0},     {"Salto", 9.4},     {"Servizio", 11.2},
                            {"Effettive", 14.0}, {"Previste", 16.0}, {"Differenza", 17.6}};
        for (const auto& h : intestazioni) {
            const auto t = d.Su(h.testo, 25.65);
            QVERIFY2(t, h.testo);
            VERIFICA_VICINO(t->sinistra, h.x, 0.03);
        }

        // Rows: date right-aligned at 5.2, times at 7.0 and 9.0, service left at 10.3.
        for (int r : {0, 14, 30}) {
            const double y = 25.15 - r * 0.5;
            const auto data = d.Unico(QStringLiteral("%1/3/2008").arg(r + 1));
            QVERIFY(data);
            VERIFICA_VICINO(data->destra, 5.2, 0.03);
            VERIFICA_VICINO(data->base, y, 0.02);
            const QStringList riga = d.RigaA(1, y);
            QVERIFY2(riga.contains(QString::fromUtf8(Giorni[r % 7])), qPrintable(riga.join(' ')));
            QVERIFY2(riga.contains(QString::number(r - 40)), qPrintable(riga.join(' ')));
        }
        // The last row's difference right-aligned at 18.7.
        const auto diff = d.Unico("-10");
        QVERIFY(diff);
        VERIFICA_VICINO(diff->destra, 18.7, 0.03);
        VERIFICA_VICINO(diff->base, 25.15 - 30 * 0.5, 0.02);
        // Accented text survives the single-byte encoding.
        QCOMPARE(d.Cerca(QStringLiteral("Caffè ristoro")).size(), 7);
        VERIFICA_VICINO(d.Cerca(QStringLiteral("Caffè ristoro")).first().sinistra, 10.3, 0.03);

        // "X" only in the rows whose flag is "1" (0, 7, 14, 21, 28), centred at 9.7.
        const QList<lettura::Trovato> croci = d.Cerca("X");
        QCOMPARE(croci.size(), 5);
        for (int i = 0; i < croci.size(); ++i) {
            VERIFICA_VICINO(croci[i].Centro(), 9.7, 0.03);
            VERIFICA_VICINO(croci[i].base, 25.15 - 7 * i * 0.5, 0.02);
        }

        // Rules: 33 horizontal ones from 26.0 down to 10.0, the verticals down to 10.0.
        QVERIFY(lettura::HaLinea(d, 2.0, 26.0, 19.0, 26.0));
        QVERIFY(lettura::HaLinea(d, 2.0, 10.0, 19.0, 10.0));
        QVERIFY(!lettura::HaLinea(d, 2.0, 9.5, 19.0, 9.5));
        for (double x : {2.0, 3.7, 5.4, 7.2, 9.2, 10.2, 13.4, 15.4, 17.4, 19.0})
            QVERIFY(lettura::HaLinea(d, x, 26.0, x, 10.0));

        // Blocks with k = 15.
        const auto totali = d.Unico("Riepilogo totali mese");
        QVERIFY(totali);
        VERIFICA_VICINO(totali->sinistra, 2.0, 0.03);
        VERIFICA_VICINO(totali->base, 9.0, 0.02);
        QVERIFY(lettura::HaRettangolo(d, 1.9, 7.25, 17.0, 1.2));
        QVERIFY(lettura::HaRettangolo(d, 1.9, 4.75, 17.0, 1.2));
        QVERIFY(lettura::HaRettangolo(d, 1.9, 3.3, 17.0, 0.6));
        const auto tipologia = d.Unico("Tipologia di servizio svolto");
        QVERIFY(tipologia);
        VERIFICA_VICINO(tipologia->base, 3.5, 0.02);
        QVERIFY(tipologia->base > 3.3 && tipologia->base < 3.9);
    }

    // Every label caption in its place, negative balances exactly as shown.
    void meseEtichette() {
        const Documento d = Stampa(Mese(31), "etichette.pdf", ScriviReportMese);
        QVERIFY2(d.errore.isEmpty(), qPrintable(d.errore));
        const double k = 15;
        const struct {
            const char* testo;
            double x;
            double y;
            bool destra;
        } attesi[] = {
            {"Ore effettuate:", 2.0, 23, false},
            {"223.12", 4.0, 23, false},
            {"Ore previste:", 6.0, 23, false},
            {"224.17", 8.0, 23, false},
            {"Differenza ore:", 10.0, 23, false},
            {"-1.05", 13.0, 23, true},
            {"Pari a minuti:", 14.0, 23, false},
            {"-65", 17.0, 23, true},
            {"Totale differenza ore annuale (calcolata su tutti i mesi archiviati nel database):", 2.0, 22.5, false},
            {"12.30", 13.0, 22.5, true},
            {"pari a minuti:", 14.0, 22.5, false},
            {"750", 17.0, 22.5, true},
            {"Statistiche generali mese", 2.0, 21.5, false},
            {"Giornate lavorative:", 2.0, 20.5, false},
            {"21", 5.2, 20.5, true},
            {"Giornate di riposo:", 6.0, 20.5, false},
            {"8", 9.2, 20.5, true},
            {"Salti di riposo:", 10.0, 20.5, false},
            {"5", 13.3, 20.5, true},
            {"Festivi infrasettimanali:", 14.0, 20.5, false},
            {"1", 17.5, 20.5, true},
            {"Giornate di ferie:", 2.0, 20, false},
            {"2", 5.2, 20, true},
            {"Giornate di malattia:", 6.0, 20, false},
            {"3", 9.2, 20, true},
            {"Giornate di recupero:", 10.0, 20, false},
            {"4", 13.3, 20, true},
            {"Giornate di permesso:", 14.0, 20, false},
            {"6", 17.5, 20, true},
            {"Servizio del mattino:", 6.0, 18.5, false},
            {"17", 9.2, 18.5, true},
            {"Servizio pomeridiano:", 10.0, 18.5, false},
            {"9", 13.3, 18.5, true},
            {"Servizio serale:", 14.0, 18.5, false},
            {"11", 17.5, 18.5, true},
        };
        for (const auto& a : attesi) {
            bool visto = false;
            for (const lettura::Trovato& t : d.Cerca(QString::fromUtf8(a.testo))) {
                if (std::abs(t.base - (a.y - k)) > 0.02)
                    continue;
                VERIFICA_VICINO(a.destra ? t.destra : t.sinistra, a.x, 0.03);
                visto = true;
            }
            QVERIFY2(visto, a.testo);
        }
    }

    // Two rows: k = 0, the totals right under the table that ends at 24.5.
    void mese2Righe() {
        const Documento d = Stampa(Mese(2), "due.pdf", ScriviReportMese);
        QVERIFY2(d.errore.isEmpty(), qPrintable(d.errore));
        QVERIFY(lettura::HaLinea(d, 2.0, 24.5, 19.0, 24.5));
        QVERIFY(lettura::HaLinea(d, 19.0, 26.0, 19.0, 24.5));
        const auto totali = d.Unico("Riepilogo totali mese");
        QVERIFY(totali);
        VERIFICA_VICINO(totali->base, 24.0, 0.02);
        QVERIFY(lettura::HaRettangolo(d, 1.9, 18.3, 17.0, 0.6));
    }

    // An empty month still prints its header and blocks.
    void meseVuoto() {
        const Documento d = Stampa(Mese(0), "vuoto.pdf", ScriviReportMese);
        QVERIFY2(d.errore.isEmpty(), qPrintable(d.errore));
        QCOMPARE(d.pagine, 1);
        QVERIFY(d.Unico("Giorno"));
        QVERIFY(lettura::HaLinea(d, 2.0, 25.5, 19.0, 25.5));
        const auto totali = d.Unico("Riepilogo totali mese");
        QVERIFY(totali);
        VERIFICA_VICINO(totali->base, 24.0, 0.02);
    }

    // 38 rows still fit on one page: k = 18, the service box from 0.3 to 0.9.
    void mese38Righe() {
        const Documento d = Stampa(Mese(38), "trentotto.pdf", ScriviReportMese);
        QVERIFY2(d.errore.isEmpty(), qPrintable(d.errore));
        QCOMPARE(d.pagine, 1);
        QVERIFY(lettura::HaRettangolo(d, 1.9, 0.3, 17.0, 0.6));
        QCOMPARE(d.Cerca("Giorno").size(), 1);
    }

    // More rows than fit: the table continues on a second page with its
    // header, no row is lost and the blocks follow the last row.
    void meseSuDuePagine() {
        const Documento d = Stampa(Mese(60), "lungo.pdf", ScriviReportMese);
        QVERIFY2(d.errore.isEmpty(), qPrintable(d.errore));
        QCOMPARE(d.pagine, 2);
        const QList<lettura::Trovato> titoli = d.Cerca("Tempix timbrature del mese di MARZO 2008");
        QCOMPARE(titoli.size(), 2);
        for (int pagina : {1, 2})
            for (const char* h : {"Giorno", "Data", "Salto", "Servizio", "Differenza"})
                QVERIFY2(d.Su(h, 25.65, pagina), h);
        // Every row printed once: 60 differences from -40 to 19.
        for (int r = 0; r < 60; ++r) {
            const QList<lettura::Trovato> t = d.Cerca(QString::number(r - 40));
            bool riga = false;
            for (const lettura::Trovato& x : t)
                riga = riga || std::abs(x.destra - 18.7) < 0.03;
            QVERIFY2(riga, qPrintable(QString::number(r)));
        }
        // Row 48 opens page 2 at the first row position; the lowest rule of page 1 is at 1.5.
        QVERIFY(d.RigaA(2, 25.15).contains(QString::number(48 - 40)));
        QVERIFY(lettura::HaLinea(d, 2.0, 1.5, 19.0, 1.5));
        // Page 2 holds 12 rows: k = round(5.5) = 6, so the totals heading stands at 18.
        const auto totali = d.Unico("Riepilogo totali mese");
        QVERIFY(totali);
        QCOMPARE(totali->pagina, 2);
        VERIFICA_VICINO(totali->base, 18.0, 0.02);
        // The footer on both pages.
        QCOMPARE(d.Cerca(QString::fromStdString(RigaCrediti(2026))).size(), 2);
    }

    // Footer: the credit line with the year at x 18, y 1, on the page.
    void piePagina() {
        const Documento d = Stampa(Mese(3), "piede.pdf", ScriviReportMese);
        QVERIFY2(d.errore.isEmpty(), qPrintable(d.errore));
        const auto piede = d.Unico(QString::fromStdString(RigaCrediti(2026)));
        QVERIFY(piede);
        QVERIFY(piede->sinistra > 17.97 && piede->sinistra < 18.03);
        QVERIFY(piede->destra < 21.0);
        VERIFICA_VICINO(piede->base, 1.0, 0.02);
        QVERIFY(QString::fromStdString(RigaCrediti(2026)).endsWith("2026"));
        QVERIFY(d.grezzo.contains("/Title (Tempix Timbrature mensili)"));
        // The seven fonts in their order.
        const QByteArray f = d.grezzo;
        qsizetype prima = -1;
        for (const char* nome : {"/Name /Fnt1", "/Name /Fnt2", "/Name /Fnt3", "/Name /Fnt4", "/Name /Fnt5",
                                 "/Name /Fnt6", "/Name /Fnt7"}) {
            const qsizetype qui = f.indexOf(nome);
            QVERIFY2(qui > prima, nome);
            prima = qui;
        }
    }

    // A year up to December: rules down to 18.2, totals band 17.0-16.4.
    void anno12Mesi() {
        const Documento d = Stampa(Anno(12), "Tempix 2008.pdf", ScriviReportAnno);
        QVERIFY2(d.errore.isEmpty(), qPrintable(d.errore));
        QCOMPARE(d.pagine, 1);
        QVERIFY(d.grezzo.contains("/Title (Tempix Timbrature annuali)"));
        const auto titolo = d.Unico("Tempix timbrature anno 2008");
        QVERIFY(titolo);
        VERIFICA_VICINO(titolo->Centro(), 10.5, 0.02);
        VERIFICA_VICINO(titolo->base, 27.0, 0.02);

        const struct {
            const char* testo;
            double x;
        } intestazioni[] = {{"Mese", 2.2},           {"Giornate", 4.0},      {"Salti", 5.45},     {"Riposi", 6.45},
                            {"Fest.Inf.", 7.5},      {"Ferie", 8.8},         {"Malattia", 9.83},  {"Altro", 11.15},
                            {"Ore effettive", 12.5}, {"Ore previste", 15.0}, {"Differenza", 17.3}};
        for (const auto& h : intestazioni) {
            const auto t = d.Su(h.testo, 25.6);
            QVERIFY2(t, h.testo);
            VERIFICA_VICINO(t->sinistra, h.x, 0.03);
        }

        // Month names without the year, each row at 25.0 - r * 0.6.
        for (int r = 0; r < 12; ++r) {
            const auto mese = d.Unico(QString::fromUtf8(Mesi[r]));
            QVERIFY2(mese, Mesi[r]);
            VERIFICA_VICINO(mese->sinistra, 2.2, 0.03);
            VERIFICA_VICINO(mese->base, 25.0 - r * 0.6, 0.02);
            const QStringList riga = d.RigaA(1, 25.0 - r * 0.6);
            QVERIFY2(!riga.contains("2008"), qPrintable(riga.join(' ')));
            QVERIFY2(riga.contains(QString::number(20 + r)), qPrintable(riga.join(' ')));
        }
        const QList<lettura::Trovato> ultima = d.Cerca("-54");
        QCOMPARE(ultima.size(), 1);
        VERIFICA_VICINO(ultima.first().destra, 18.3, 0.03);

        QVERIFY(lettura::HaLinea(d, 2.0, 18.2, 19.0, 18.2));
        for (double x : {2.0, 3.9, 5.15, 6.3, 7.45, 8.6, 9.75, 10.9, 12.0, 14.5, 17.0, 19.0}) {
            QVERIFY(lettura::HaLinea(d, x, 26.0, x, 18.2));
            QVERIFY(lettura::HaLinea(d, x, 17.0, x, 16.4));
        }
        QVERIFY(lettura::HaLinea(d, 2.0, 17.0, 19.0, 17.0));
        QVERIFY(lettura::HaLinea(d, 2.0, 16.4, 19.0, 16.4));

        const auto totali = d.Unico("Totali anno");
        QVERIFY(totali);
        VERIFICA_VICINO(totali->sinistra, 2.2, 0.03);
        VERIFICA_VICINO(totali->base, 16.6, 0.02);
        const struct {
            const char* testo;
            double x;
        } valori[] = {{"254", 4.7},      {"96", 7.0},       {"24", 9.25},  {"36", 11.55},
                      {"1800.00", 13.8}, {"1812.60", 16.3}, {"-125", 18.3}};
        for (const auto& v : valori) {
            const auto t = d.Su(v.testo, 16.6);
            QVERIFY2(t, v.testo);
            VERIFICA_VICINO(t->destra, v.x, 0.03);
        }
        const auto pari = d.Unico("pari a ore:");
        QVERIFY(pari);
        VERIFICA_VICINO(pari->destra, 16.8, 0.03);
        VERIFICA_VICINO(pari->base, 16.0, 0.02);
        const auto ore = d.Unico("-2.05");
        QVERIFY(ore);
        VERIFICA_VICINO(ore->destra, 18.3, 0.03);
        VERIFICA_VICINO(ore->base, 16.0, 0.02);
    }

    // A year with January only: kY = 0, table ends at 24.8, band 24.0-23.4.
    void annoSoloGennaio() {
        const Documento d = Stampa(Anno(1), "gennaio.pdf", ScriviReportAnno);
        QVERIFY2(d.errore.isEmpty(), qPrintable(d.errore));
        QVERIFY(lettura::HaLinea(d, 2.0, 24.8, 19.0, 24.8));
        QVERIFY(lettura::HaLinea(d, 2.0, 24.0, 19.0, 24.0));
        QVERIFY(lettura::HaLinea(d, 2.0, 23.4, 19.0, 23.4));
        const auto totali = d.Unico("Totali anno");
        QVERIFY(totali);
        VERIFICA_VICINO(totali->base, 23.6, 0.02);
    }

    // Three years: rows at 25.0, 24.4 and 23.8 in the grid's order, rules down to 23.6.
    void anniTreRighe() {
        DatiAnni d;
        d.primoAnno = 2006;
        d.ultimoAnno = 2008;
        d.annoStampa = 2026;
        d.righe = {{"2007", "230", "4", "100", "5", "26", "3", "7", "1650.00", "1656.00", "-360"},
                   {"2008", "240", "5", "101", "6", "27", "4", "8", "1700.30", "1700.00", "30"},
                   {"2006", "250", "6", "102", "7", "28", "5", "9", "1750.00", "1740.00", "600"}};
        const Documento doc = Stampa(d, "Tempix 2006 - 2008.pdf", ScriviReportAnni);
        QVERIFY2(doc.errore.isEmpty(), qPrintable(doc.errore));
        const auto titolo = doc.Unico("Riepilogo orari di servizio ANNI 2006 - 2008");
        QVERIFY(titolo);
        VERIFICA_VICINO(titolo->Centro(), 10.5, 0.02);
        VERIFICA_VICINO(titolo->base, 27.0, 0.02);
        const auto anno = doc.Unico("Anno");
        QVERIFY(anno);
        VERIFICA_VICINO(anno->sinistra, 2.2, 0.03);
        const char* ordine[] = {"2007", "2008", "2006"};
        for (int r = 0; r < 3; ++r) {
            const QStringList riga = doc.RigaA(1, 25.0 - r * 0.6);
            QVERIFY2(!riga.isEmpty() && riga.first() == ordine[r], qPrintable(riga.join(' ')));
            QCOMPARE(riga.size(), 11);
        }
        const auto diff = doc.Unico("-360");
        QVERIFY(diff);
        VERIFICA_VICINO(diff->destra, 18.3, 0.03);
        QVERIFY(lettura::HaLinea(doc, 2.0, 23.6, 19.0, 23.6));
        QVERIFY(!lettura::HaLinea(doc, 2.0, 23.0, 19.0, 23.0));
        QVERIFY(lettura::HaLinea(doc, 12.0, 26.0, 12.0, 23.6));
        QCOMPARE(doc.Cerca("Totali").size(), 0);
    }

    // More years than one page holds: the table goes on with its header on a
    // second page instead of running off the bottom edge.
    void anniSuDuePagine() {
        DatiAnni d;
        d.primoAnno = 1970;
        d.ultimoAnno = 2014;
        d.annoStampa = 2026;
        for (int anno = 2014; anno >= 1970; --anno)
            d.righe.push_back(
                {std::to_string(anno), "200", "1", "90", "2", "20", "3", "4", "1400.00", "1410.00", "-600"});
        const Documento doc = Stampa(d, "lungo anni.pdf", ScriviReportAnni);
        QVERIFY2(doc.errore.isEmpty(), qPrintable(doc.errore));
        QCOMPARE(doc.pagine, 2);
        QVERIFY(doc.Su("Anno", 25.6, 2));
        QCOMPARE(doc.RigaA(1, 25.0 - 38 * 0.6).value(0), QStringLiteral("1976"));
        QCOMPARE(doc.RigaA(2, 25.0).value(0), QStringLiteral("1975"));
        QCOMPARE(doc.RigaA(2, 25.0 - 5 * 0.6).value(0), QStringLiteral("1970"));
        QVERIFY(lettura::HaLinea(doc, 2.0, 2.0, 19.0, 2.0)); // page 1 ends at 26 - 40 * 0.6
    }

    // A writer failure is reported, and an earlier report of that name stays as it was.
    void erroreScrittura() {
        const std::string mancante = Percorso("non/esiste/Marzo 2008.pdf").toStdString();
        const Esito e = ScriviReportMese(Mese(3), mancante);
        QVERIFY(!e);
        QVERIFY(!e.motivo.empty());
        QVERIFY(!QFileInfo::exists(QString::fromStdString(mancante)));

        // A folder standing where the report goes cannot be replaced: the
        // failure is reported and the folder is left as it was.
        QVERIFY(QDir(cartella.path()).mkpath("Tempix 2009.pdf/dentro"));
        const Esito occupato = ScriviReportAnno(Anno(3), Percorso("Tempix 2009.pdf").toStdString());
        QVERIFY(!occupato);
        QVERIFY(!occupato.motivo.empty());
        QVERIFY(QFileInfo(Percorso("Tempix 2009.pdf/dentro")).isDir());
        // No temporary file is left behind.
        QCOMPARE(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden).filter("2009").size(), 0);
    }
};

} // namespace

QTEST_GUILESS_MAIN(ReportImpaginazione)
#include "tst_report_impaginazione.moc"
