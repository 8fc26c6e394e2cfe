// The three report layouts printed from plain texts and read back with
// qpdf and pdftotext: texts, rules and boxes where the pages put them.
#include "core/Ore.h"
#include "core/ScalaGrafico.h"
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
const char* const ServizioLungo = "Servizio straordinario notturno di reperibilità festiva";

// A month of `n` rows; rows whose index is a multiple of 7 skip a rest day, and
// some rows carry an empty flag cell, which prints nothing as "0" does. Two
// rows name a service too long for its column.
DatiMese Mese(int n) {
    DatiMese d;
    d.mese = 3;
    d.anno = 2008;
    d.annoStampa = 2026;
    for (int r = 0; r < n; ++r) {
        const int giorno = r % 31 + 1;
        const char* servizio = r % 5 == 0 ? "Caffè ristoro" : (r % 11 == 3 ? ServizioLungo : "Mattino");
        d.righe.push_back({Giorni[r % 7], std::to_string(giorno) + "/3/2008", "7.00.00", "14.12.00",
                           r % 7 == 0 ? "1" : (r % 7 == 3 ? "" : "0"), servizio, "7.12.00", "7.12.00",
                           std::to_string(r - 40)});
    }
    d.etichette = {{"lblOre", "223.12"},     {"lblFisso", "224.17"}, {"lblDiff", "-1.05"},    {"lblMin", "-65"},
                   {"lblDiffAnno", "12.30"}, {"lblMinAnno", "750"},  {"lblDiffTot", "-3.20"}, {"lblMinTot", "-200"},
                   {"lblLav", "21"},         {"lblRip", "8"},        {"lblSalti", "5"},       {"lblInfra", "1"},
                   {"lblFerie", "2"},        {"lblMal", "3"},        {"lblRec", "4"},         {"lblVari", "6"},
                   {"lblMatt", "17"},        {"lblPome", "9"},       {"lblSera", "11"}};
    return d;
}

const char* const Mesi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                            "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

// A year of `n` months; the chart's points carry the same minutes as the
// rows' hour cells, August has no hours at all.
DatiAnno Anno(int n) {
    DatiAnno d;
    d.anno = 2008;
    d.annoStampa = 2026;
    long long saldo = 0;
    for (int r = 0; r < n; ++r) {
        const long long lavorati = r == 7 ? 0 : 9000 + 30 * r;
        const long long previsti = r == 7 ? 0 : lavorati + 65 - r;
        saldo += lavorati - previsti;
        d.righe.push_back({std::string(Mesi[r]) + " 2008", std::to_string(20 + r), "1", "8", "0", "2", "1", "3",
                           FormattaMinuti(lavorati), FormattaMinuti(previsti), std::to_string(lavorati - previsti)});
        d.grafico.push_back({std::string(Mesi[r]).substr(0, 3), lavorati, previsti, saldo});
    }
    d.etichette = {{"lblGior", "254"},  {"lblSal", "12"},         {"lblRip", "96"},
                   {"lblFest", "7"},    {"lblFerie", "24"},       {"lblMal", "12"},
                   {"lblAltro", "36"},  {"lblOrelav", "1800.00"}, {"lblOrepre", "1812.60"},
                   {"lblDiff", "-125"}, {"lblDiffOre", "-2.05"},  {"Label1", "Totali anno 2008:"}};
    return d;
}

// `n` years from 1980, newest first as the view lists them; the hour bank
// goes below zero in the first years and above it later.
DatiAnni Anni(int n) {
    DatiAnni d;
    d.primoAnno = 1980;
    d.ultimoAnno = 1980 + n - 1;
    d.annoStampa = 2026;
    long long saldo = 0;
    for (int i = 0; i < n; ++i) {
        const long long lavorati = 129000 + 600 * (i % 4);
        const long long previsti = 130000 - 37 * i;
        saldo += lavorati - previsti;
        d.righe.insert(d.righe.begin(),
                       {std::to_string(1980 + i), "200", "1", "90", "2", "20", "3", "4", FormattaMinuti(lavorati),
                        FormattaMinuti(previsti), std::to_string(lavorati - previsti)});
        d.grafico.push_back({std::to_string(1980 + i), lavorati, previsti, saldo});
    }
    d.etichette = {{"Label1", "Totali anni:"}, {"lblGior", "9000"},   {"lblSal", "45"},
                   {"lblRip", "4050"},         {"lblFest", "90"},     {"lblFerie", "900"},
                   {"lblMal", "135"},          {"lblAltro", "180"},   {"lblOrelav", "96750.00"},
                   {"lblOrepre", "97312.30"},  {"lblDiff", "-33750"}, {"lblDiffOre", "-562.30"}};
    return d;
}

// Minutes of an "H.MM" text as the tables print them ("-1.05" gives -65).
long long MinutiDi(const QString& testo) {
    const bool meno = testo.startsWith('-');
    const QStringList parti = testo.mid(meno ? 1 : 0).split('.');
    const long long m = parti.value(0).toLongLong() * 60 + parti.value(1).toLongLong();
    return meno ? -m : m;
}

// The year table's column rules.
const double ColonneAnno[] = {2.0, 4.0, 5.45, 6.55, 7.7, 9.1, 10.2, 11.55, 12.65, 14.85, 17.05, 19.0};

// The chart's plot area: the largest stroked, unfilled rectangle of the drawing.
std::optional<lettura::Figura> AreaGrafico(const lettura::Disegno& g) {
    std::optional<lettura::Figura> area;
    for (const lettura::Figura& f : g.figure)
        if (f.tracciata && !f.riempita && f.larghezza * f.altezza > 10 &&
            (!area || f.larghezza * f.altezza > area->larghezza * area->altezza))
            area = f;
    return area;
}

bool Vicino(double a, double b, double tolleranza = 0.002) {
    return std::abs(a - b) <= tolleranza;
}

// The bars read back from the PDF against the table's figures (in chart
// order, minutes): the hours axis is taken from the tick labels printed left
// of the area, so a bar's top says how many minutes it shows. Filled bars are
// the worked hours, white ones the expected hours; a zero has no bar.
void VerificaBarre(const Documento& d, const lettura::Disegno& g, const lettura::Figura& area,
                   const QList<long long>& lavorati, const QList<long long>& previsti) {
    QList<QPair<double, long long>> tacche; // height of the tick (cm), its value (minutes)
    for (const lettura::Parola& p : d.parole) {
        const QRectF r = lettura::Riquadro(d, p);
        static const QRegularExpression cifra(QStringLiteral("^-?[0-9]+(\\.[0-9][0-9])?$"));
        if (p.pagina == area.pagina && Vicino(r.right(), area.x - 0.2, 0.03) && r.top() > area.y - 0.5 &&
            cifra.match(p.testo).hasMatch())
            tacche.append(
                {lettura::Centimetri(d.altezza - p.yMax) + (r.height() * 0.212 / 1.117) + 0.1, MinutiDi(p.testo)});
    }
    QVERIFY2(tacche.size() >= 3, qPrintable(QString::number(tacche.size())));
    std::sort(tacche.begin(), tacche.end());
    VERIFICA_VICINO(tacche.first().first, area.y, 0.01);
    VERIFICA_VICINO(tacche.last().first, area.Cima(), 0.01);
    const double minutiPerCm = static_cast<double>(tacche.last().second - tacche.first().second) / area.altezza;
    const auto minuti = [&](double y) { return tacche.first().second + (y - area.y) * minutiPerCm; };

    QList<lettura::Figura> piene, vuote;
    for (const lettura::Figura& f : g.figure)
        if (f.pagina == area.pagina && f.riempita && f.x > area.x && f.Destra() < area.Destra() &&
            f.y >= area.y - 1e-3 && f.Cima() <= area.Cima() + 1e-3)
            (f.riempimento == QStringLiteral("1 g") ? vuote : piene).append(f);
    const auto perX = [](const lettura::Figura& a, const lettura::Figura& b) { return a.x < b.x; };
    std::sort(piene.begin(), piene.end(), perX);
    std::sort(vuote.begin(), vuote.end(), perX);
    const auto confronta = [&](const QList<lettura::Figura>& barre, const QList<long long>& attesi) {
        QList<long long> nonZero;
        for (long long v : attesi)
            if (v != 0)
                nonZero << v;
        QCOMPARE(barre.size(), nonZero.size());
        for (qsizetype i = 0; i < barre.size(); ++i) {
            VERIFICA_VICINO(minuti(barre[i].y), 0.0, 1.0);
            VERIFICA_VICINO(minuti(barre[i].Cima()), static_cast<double>(nonZero[i]), 1.0);
        }
    };
    confronta(piene, lavorati);
    confronta(vuote, previsti);
}

// The drawing against the chart's model: each bar where the model puts it,
// the balance line through its points, the dashed zero line, the tick labels
// of both axes on the shared grid lines.
void VerificaModello(const Documento& d, const lettura::Disegno& g, const lettura::Figura& area,
                     const std::vector<riepiloghi::PuntoGrafico>& punti) {
    const grafico::ModelloGrafico m = grafico::CalcolaModelloGrafico(punti);
    const auto X = [&](double f) { return area.x + f * area.larghezza; };
    const auto Y = [&](double f) { return area.y + f * area.altezza; };
    const auto barra = [&](double da, double fino, bool piena) {
        for (const lettura::Figura& f : g.figure)
            if (f.pagina == area.pagina && f.riempita && (f.riempimento != QStringLiteral("1 g")) == piena &&
                Vicino(f.x, X(da)) && Vicino(f.y, Y(m.base)) &&
                Vicino(f.larghezza, m.colonne[0].larghezza * area.larghezza) && Vicino(f.Cima(), Y(fino)))
                return true;
        return false;
    };
    for (std::size_t i = 0; i < m.colonne.size(); ++i) {
        const auto& c = m.colonne[i];
        if (punti[i].lavorati != 0)
            QVERIFY2(barra(c.lavoratiDa, c.lavorati, true), c.etichetta.c_str());
        if (punti[i].previsti != 0)
            QVERIFY2(barra(c.previstiDa, c.previsti, false), c.etichetta.c_str());
        QVERIFY(c.lavoratiDa + c.larghezza <= c.previstiDa);
    }

    bool linea = false;
    for (const lettura::Spezzata& z : g.spezzate) {
        if (z.pagina != area.pagina || z.punti.size() != static_cast<qsizetype>(m.colonne.size()))
            continue;
        linea = true;
        for (std::size_t i = 0; i < m.colonne.size(); ++i) {
            VERIFICA_VICINO(z.punti[i].x(), X(m.colonne[i].centro), 0.002);
            VERIFICA_VICINO(z.punti[i].y(), Y(m.colonne[i].saldo), 0.002);
        }
    }
    QVERIFY(linea);
    bool zero = false;
    for (const lettura::Segmento& s : g.segmenti)
        zero = zero || (s.tratteggiato && s.pagina == area.pagina && Vicino(s.y1, Y(m.zeroSaldo)) &&
                        Vicino(s.y2, Y(m.zeroSaldo)) && Vicino(s.x1, area.x) && Vicino(s.x2, area.Destra()));
    QVERIFY(zero);

    const std::vector<long long> ore = m.ore.Tacche();
    const std::vector<long long> saldo = m.saldo.Tacche();
    QCOMPARE(ore.size(), saldo.size());
    for (std::size_t i = 0; i < ore.size(); ++i) {
        const double y = Y(m.ore.Frazione(ore[i])) - 0.1;
        QVERIFY(Vicino(Y(m.saldo.Frazione(saldo[i])), Y(m.ore.Frazione(ore[i]))));
        bool sinistra = false, destra = false;
        for (const lettura::Trovato& t : d.Cerca(QString::fromStdString(grafico::EtichettaTacca(ore[i], m.ore))))
            sinistra = sinistra ||
                       (t.pagina == area.pagina && Vicino(t.base, y, 0.02) && Vicino(t.destra, area.x - 0.2, 0.03));
        for (const lettura::Trovato& t : d.Cerca(QString::fromStdString(grafico::EtichettaTacca(saldo[i], m.saldo))))
            destra = destra || (t.pagina == area.pagina && Vicino(t.base, y, 0.02) &&
                                Vicino(t.sinistra, area.Destra() + 0.2, 0.03));
        QVERIFY2(sinistra, grafico::EtichettaTacca(ore[i], m.ore).c_str());
        QVERIFY2(destra, grafico::EtichettaTacca(saldo[i], m.saldo).c_str());
    }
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

        // Headings centred in their cells.
        const double colonne[] = {2.0, 3.7, 5.4, 7.2, 9.2, 10.2, 13.4, 15.4, 17.4, 19.0};
        const char* intestazioni[] = {"Giorno",   "Data",      "Entrata",  "Uscita",    "Salto",
                                      "Servizio", "Effettive", "Previste", "Differenza"};
        for (int c = 0; c < 9; ++c) {
            const auto t = d.Su(intestazioni[c], 25.65);
            QVERIFY2(t, intestazioni[c]);
            VERIFICA_VICINO(t->Centro(), (colonne[c] + colonne[c + 1]) / 2, 0.03);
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

        // Blocks with k = 15, their boxes as wide as the table.
        const auto totali = d.Unico("Riepilogo totali mese");
        QVERIFY(totali);
        VERIFICA_VICINO(totali->sinistra, 2.0, 0.03);
        VERIFICA_VICINO(totali->base, 9.0, 0.02);
        QVERIFY(lettura::HaRettangolo(d, 2.0, 6.75, 17.0, 1.7));
        QVERIFY(lettura::HaRettangolo(d, 2.0, 4.25, 17.0, 1.2));
        QVERIFY(lettura::HaRettangolo(d, 2.0, 2.8, 17.0, 0.6));
        const auto tipologia = d.Unico("Tipologia di servizio svolto");
        QVERIFY(tipologia);
        VERIFICA_VICINO(tipologia->base, 3.0, 0.02);
        VERIFICA_VICINO(tipologia->sinistra, 2.2, 0.03);
    }

    // A service name longer than its column is set smaller and cut with
    // "…" inside the column; the short ones are printed whole.
    void servizioLungo() {
        const Documento d = Stampa(Mese(31), "lungo servizio.pdf", ScriviReportMese);
        QVERIFY2(d.errore.isEmpty(), qPrintable(d.errore));
        for (int r : {3, 14}) {
            const double y = 25.15 - r * 0.5;
            double destra = 0;
            QString servizio;
            for (const lettura::Parola& p : d.parole) {
                const QRectF box = lettura::Riquadro(d, p);
                if (box.left() > 10.2 && box.right() < 13.6 && box.top() < y + 0.1 && box.bottom() > y) {
                    servizio += p.testo + ' ';
                    destra = std::max(destra, box.right());
                }
            }
            QVERIFY2(servizio.startsWith(QStringLiteral("Servizio straordinario")), qPrintable(servizio));
            QVERIFY2(servizio.trimmed().endsWith(QChar(0x2026)), qPrintable(servizio));
            QVERIFY2(destra < 13.4 - 0.05, qPrintable(QString::number(destra)));
        }
        QCOMPARE(d.Cerca(QString::fromUtf8(ServizioLungo)).size(), 0);
        QCOMPARE(d.Cerca(QStringLiteral("Mattino")).size(), 22);
    }

    // Every label caption in its place, negative balances exactly as shown;
    // the hour bank at the end of the month under the year's balance.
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
            {"Ore effettuate:", 2.2, 23, false},
            {"223.12", 5.7, 23, true},
            {"Ore previste:", 6.2, 23, false},
            {"224.17", 9.7, 23, true},
            {"Differenza ore:", 10.2, 23, false},
            {"-1.05", 13.7, 23, true},
            {"Pari a minuti:", 14.2, 23, false},
            {"-65", 17.7, 23, true},
            {"Totale differenza ore annuale (calcolata su tutti i mesi archiviati nel database):", 2.2, 22.5, false},
            {"12.30", 13.7, 22.5, true},
            {"pari a minuti:", 14.2, 22.5, false},
            {"750", 17.7, 22.5, true},
            {"Banca ore a fine mese (saldo di tutti gli anni fino a questo mese):", 2.2, 22, false},
            {"-3.20", 13.7, 22, true},
            {"pari a minuti:", 14.2, 22, false},
            {"-200", 17.7, 22, true},
            {"Statistiche generali mese", 2.0, 21, false},
            {"Giornate lavorative:", 2.2, 20, false},
            {"21", 5.7, 20, true},
            {"Giornate di riposo:", 6.2, 20, false},
            {"8", 9.7, 20, true},
            {"Salti di riposo:", 10.2, 20, false},
            {"5", 13.7, 20, true},
            {"Festivi infrasettimanali:", 14.2, 20, false},
            {"1", 17.7, 20, true},
            {"Giornate di ferie:", 2.2, 19.5, false},
            {"2", 5.7, 19.5, true},
            {"Giornate di malattia:", 6.2, 19.5, false},
            {"3", 9.7, 19.5, true},
            {"Giornate di recupero:", 10.2, 19.5, false},
            {"4", 13.7, 19.5, true},
            {"Giornate di permesso:", 14.2, 19.5, false},
            {"6", 17.7, 19.5, true},
            {"Servizio del mattino:", 6.2, 18, false},
            {"17", 9.7, 18, true},
            {"Servizio pomeridiano:", 10.2, 18, false},
            {"9", 13.7, 18, true},
            {"Servizio serale:", 14.2, 18, false},
            {"11", 17.7, 18, true},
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
        QVERIFY(lettura::HaRettangolo(d, 2.0, 17.8, 17.0, 0.6));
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

    // 34 rows still fit on one page: k = 16, the service box from 1.8 to 2.4,
    // above the footer. With 35 the last row and the blocks go to a second page.
    void mese34Righe() {
        const Documento d = Stampa(Mese(34), "trentaquattro.pdf", ScriviReportMese);
        QVERIFY2(d.errore.isEmpty(), qPrintable(d.errore));
        QCOMPARE(d.pagine, 1);
        QVERIFY(lettura::HaRettangolo(d, 2.0, 1.8, 17.0, 0.6));
        QCOMPARE(d.Cerca("Giorno").size(), 1);

        const Documento lungo = Stampa(Mese(35), "trentacinque.pdf", ScriviReportMese);
        QVERIFY2(lungo.errore.isEmpty(), qPrintable(lungo.errore));
        QCOMPARE(lungo.pagine, 2);
        QVERIFY(lungo.RigaA(2, 25.15).contains(QString::number(34 - 40)));
        QCOMPARE(lungo.Unico("Riepilogo totali mese")->pagina, 2);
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
        // The footer is set in the body's family ("Fnt3", as the table), not in Times.
        const qsizetype piedi = d.grezzo.indexOf("/Name /Footers");
        QVERIFY(piedi > 0);
        const QByteArray oggetto = d.grezzo.mid(piedi, d.grezzo.indexOf("endstream", piedi) - piedi);
        QVERIFY2(oggetto.contains("/Fnt3 6 Tf"), oggetto.constData());
        QVERIFY(!oggetto.contains("/Fnt1"));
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

        // "Mese" at the left of its cell, the other headings centred in theirs.
        const auto mese = d.Su("Mese", 25.6);
        QVERIFY(mese);
        VERIFICA_VICINO(mese->sinistra, 2.2, 0.03);
        const char* intestazioni[] = {"Giornate", "Salti", "Riposi",        "Fest.Inf.",    "Ferie",
                                      "Malattia", "Altro", "Ore effettive", "Ore previste", "Differenza"};
        for (int c = 0; c < 10; ++c) {
            const auto t = d.Su(intestazioni[c], 25.6);
            QVERIFY2(t, intestazioni[c]);
            VERIFICA_VICINO(t->Centro(), (ColonneAnno[c + 1] + ColonneAnno[c + 2]) / 2, 0.03);
        }

        // Month names without the year, each row at 25.0 - r * 0.6.
        for (int r = 0; r < 12; ++r) {
            const auto nome = d.Unico(QString::fromUtf8(Mesi[r]));
            QVERIFY2(nome, Mesi[r]);
            VERIFICA_VICINO(nome->sinistra, 2.2, 0.03);
            VERIFICA_VICINO(nome->base, 25.0 - r * 0.6, 0.02);
            const QStringList riga = d.RigaA(1, 25.0 - r * 0.6);
            QVERIFY2(!riga.contains("2008"), qPrintable(riga.join(' ')));
            QVERIFY2(riga.contains(QString::number(20 + r)), qPrintable(riga.join(' ')));
        }
        // Figures end 3 mm inside their cells.
        const QList<lettura::Trovato> ultima = d.Cerca("-54");
        QCOMPARE(ultima.size(), 1);
        VERIFICA_VICINO(ultima.first().destra, 18.7, 0.03);
        const auto giornate = d.Su("31", 25.0 - 11 * 0.6);
        QVERIFY(giornate);
        VERIFICA_VICINO(giornate->destra, 5.15, 0.03);

        QVERIFY(lettura::HaLinea(d, 2.0, 18.2, 19.0, 18.2));
        for (double x : ColonneAnno) {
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
        } valori[] = {{"254", 5.15},      {"96", 7.4},        {"24", 9.9},   {"36", 12.35},
                      {"1800.00", 14.55}, {"1812.60", 16.75}, {"-125", 18.7}};
        for (const auto& v : valori) {
            const auto t = d.Su(v.testo, 16.6);
            QVERIFY2(t, v.testo);
            VERIFICA_VICINO(t->destra, v.x, 0.03);
        }
        const auto pari = d.Unico("pari a ore:");
        QVERIFY(pari);
        VERIFICA_VICINO(pari->destra, 16.75, 0.03);
        VERIFICA_VICINO(pari->base, 16.0, 0.02);
        const auto ore = d.Unico("-2.05");
        QVERIFY(ore);
        VERIFICA_VICINO(ore->destra, 18.7, 0.03);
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

    // Three years: rows at 25.0, 24.4 and 23.8 in the grid's order, rules
    // down to 23.6, then the totals band of every year, as in the year report.
    void anniTreRighe() {
        DatiAnni d = Anni(3);
        d.primoAnno = 2006;
        d.ultimoAnno = 2008;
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
        VERIFICA_VICINO(diff->destra, 18.7, 0.03);
        QVERIFY(lettura::HaLinea(doc, 2.0, 23.6, 19.0, 23.6));
        QVERIFY(lettura::HaLinea(doc, 12.65, 26.0, 12.65, 23.6));

        // Three rows: kY = 1, the band from 23.0 to 22.4, its texts at 22.6,
        // the balance in hours at 22.0.
        QVERIFY(lettura::HaLinea(doc, 2.0, 23.0, 19.0, 23.0));
        QVERIFY(lettura::HaLinea(doc, 2.0, 22.4, 19.0, 22.4));
        for (double x : ColonneAnno)
            QVERIFY(lettura::HaLinea(doc, x, 23.0, x, 22.4));
        const QStringList totali = doc.RigaA(1, 22.6);
        QCOMPARE(totali, (QStringList{"Totali", "anni", "9000", "45", "4050", "90", "900", "135", "180", "96750.00",
                                      "97312.30", "-33750"}));
        const auto giornate = doc.Su("9000", 22.6);
        QVERIFY(giornate);
        VERIFICA_VICINO(giornate->destra, 5.15, 0.03);
        const auto ore = doc.Su("-562.30", 22.0);
        QVERIFY(ore);
        VERIFICA_VICINO(ore->destra, 18.7, 0.03);
        QVERIFY(doc.Su("pari a ore:", 22.0));
    }

    // More years than one page holds: the table goes on with its header on a
    // second page instead of running off the bottom edge; the totals and the
    // chart follow the last row.
    void anniSuDuePagine() {
        const DatiAnni d = Anni(45);
        const Documento doc = Stampa(d, "lungo anni.pdf", ScriviReportAnni);
        QVERIFY2(doc.errore.isEmpty(), qPrintable(doc.errore));
        QCOMPARE(doc.pagine, 2);
        QVERIFY(doc.Su("Anno", 25.6, 2));
        QCOMPARE(doc.RigaA(1, 25.0).value(0), QStringLiteral("2024"));
        QCOMPARE(doc.RigaA(1, 25.0 - 38 * 0.6).value(0), QStringLiteral("1986"));
        QCOMPARE(doc.RigaA(2, 25.0).value(0), QStringLiteral("1985"));
        QCOMPARE(doc.RigaA(2, 25.0 - 5 * 0.6).value(0), QStringLiteral("1980"));
        QVERIFY(lettura::HaLinea(doc, 2.0, 2.0, 19.0, 2.0)); // page 1 ends at 26 - 40 * 0.6
        const auto totali = doc.Unico("Totali anni");
        QVERIFY(totali);
        QCOMPARE(totali->pagina, 2);
        const lettura::Disegno g = lettura::LeggiDisegno(doc.grezzo);
        const auto area = AreaGrafico(g);
        QVERIFY(area);
        QCOMPARE(area->pagina, 2);
    }

    // No text touches a rule or a box edge in any report: every word keeps
    // 0.5 mm from the rules around it and 1 mm from the edges of a box it
    // stands in, overlaps no other word and stays on the page. The rules and
    // boxes are read back from the drawing itself. Nothing is drawn outside
    // the page or down on the footer.
    void nessunTestoTocca_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("righe");
        QTest::addColumn<int>("pagine");
        QTest::newRow("mese di 31 righe") << "mese" << 31 << 1;
        QTest::newRow("mese al limite della pagina") << "mese" << 34 << 1;
        QTest::newRow("mese su due pagine") << "mese" << 60 << 2;
        QTest::newRow("mese vuoto") << "mese" << 0 << 1;
        QTest::newRow("anno intero") << "anno" << 12 << 1;
        QTest::newRow("solo gennaio") << "anno" << 1 << 1;
        QTest::newRow("tre anni") << "anni" << 3 << 1;
        QTest::newRow("trenta anni, il grafico a parte") << "anni" << 30 << 2;
        QTest::newRow("molti anni su due pagine") << "anni" << 45 << 2;
    }
    void nessunTestoTocca() {
        QFETCH(QString, report);
        QFETCH(int, righe);
        QFETCH(int, pagine);
        const QString nome = QStringLiteral("%1 %2.pdf").arg(report).arg(righe);
        const Documento d = report == QStringLiteral("mese")   ? Stampa(Mese(righe), nome, ScriviReportMese)
                            : report == QStringLiteral("anno") ? Stampa(Anno(righe), nome, ScriviReportAnno)
                                                               : Stampa(Anni(righe), nome, ScriviReportAnni);
        QVERIFY2(d.errore.isEmpty(), qPrintable(d.errore));
        QCOMPARE(d.pagine, pagine);
        const lettura::Disegno g = lettura::LeggiDisegno(d.grezzo);
        QVERIFY(!g.segmenti.isEmpty());
        const QStringList guasti = lettura::TestiCheToccano(d, g);
        QVERIFY2(guasti.isEmpty(), qPrintable(guasti.mid(0, 20).join('\n')));

        // The footer keeps 0.3 cm under everything drawn, the drawing keeps
        // inside the page.
        const auto dentro = [](double x, double y) { return x >= 0 && x <= 21.0 && y >= 1.5 - 1e-3 && y <= 29.7; };
        for (const lettura::Segmento& s : g.segmenti)
            QVERIFY2(dentro(s.x1, s.y1) && dentro(s.x2, s.y2),
                     qPrintable(QStringLiteral("%1,%2 - %3,%4").arg(s.x1).arg(s.y1).arg(s.x2).arg(s.y2)));
        for (const lettura::Figura& f : g.figure)
            QVERIFY2(dentro(f.x, f.y) && dentro(f.Destra(), f.Cima()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(f.x).arg(f.y).arg(f.larghezza).arg(f.altezza)));
        for (const lettura::Curva& c : g.curve)
            QVERIFY(dentro(c.xMin, c.yMin) && dentro(c.xMax, c.yMax));
        QCOMPARE(d.Cerca(QString::fromStdString(RigaCrediti(2026))).size(), pagine);
    }

    // The check itself catches a text on a rule, a text too close to a box's
    // edge and two texts on each other.
    void controlloDeiMargini() {
        Documento d;
        d.pagine = 1;
        d.altezza = lettura::Punti(29.7);
        const auto parola = [&](double x1, double y1, double x2, double y2) {
            d.parole.append({1, lettura::Punti(x1), d.altezza - lettura::Punti(y2), lettura::Punti(x2),
                             d.altezza - lettura::Punti(y1), QStringLiteral("parola")});
        };
        lettura::Disegno g;
        g.segmenti.append({1, 2.0, 10.0, 19.0, 10.0, false});
        g.figure.append({1, 2.0, 5.0, 17.0, 2.0, true, false, QStringLiteral("0 g")});
        parola(3.0, 10.1, 4.0, 10.4); // 1 mm above the rule: tidy
        parola(3.0, 5.2, 4.0, 5.5);   // 2 mm inside the box: tidy
        QVERIFY2(lettura::TestiCheToccano(d, g).isEmpty(), qPrintable(lettura::TestiCheToccano(d, g).join('\n')));
        parola(5.0, 9.9, 6.0, 10.2); // on the rule
        QCOMPARE(lettura::TestiCheToccano(d, g).size(), 1);
        parola(2.05, 6.0, 3.0, 6.3); // 0.5 mm inside the box, less than 1 mm
        QCOMPARE(lettura::TestiCheToccano(d, g).size(), 2);
        parola(3.5, 5.3, 4.5, 5.6); // on the second word
        QCOMPARE(lettura::TestiCheToccano(d, g).size(), 3);
    }

    // The year chart: one filled bar for the worked and one outlined bar for
    // the expected hours of each month, as high as the table's figures on the
    // axis the chart labels; the balance line through the running balance.
    void graficoAnno() {
        const DatiAnno dati = Anno(12);
        const Documento d = Stampa(dati, "grafico anno.pdf", ScriviReportAnno);
        QVERIFY2(d.errore.isEmpty(), qPrintable(d.errore));
        const lettura::Disegno g = lettura::LeggiDisegno(d.grezzo);
        const auto area = AreaGrafico(g);
        QVERIFY(area);
        QCOMPARE(area->pagina, 1);
        // Under the balance line at 16.0, above the footer.
        QVERIFY(area->Cima() < 15.5);
        QVERIFY(area->y > 1.5);

        // The figures of the table as printed, month by month.
        QList<long long> lavorati, previsti;
        for (int r = 0; r < 12; ++r) {
            const QStringList riga = d.RigaA(1, 25.0 - r * 0.6);
            QCOMPARE(riga.size(), 11);
            lavorati << MinutiDi(riga[8]);
            previsti << MinutiDi(riga[9]);
        }
        VerificaBarre(d, g, *area, lavorati, previsti);
        VerificaModello(d, g, *area, dati.grafico);

        // Month names under their bar pairs.
        const grafico::ModelloGrafico m = grafico::CalcolaModelloGrafico(dati.grafico);
        for (const char* nome : {"Gen", "Mag", "Dic"}) {
            const auto t = d.Unico(nome);
            QVERIFY2(t, nome);
            const auto i = static_cast<std::size_t>(
                std::find_if(m.colonne.begin(), m.colonne.end(), [&](const auto& c) { return c.etichetta == nome; }) -
                m.colonne.begin());
            VERIFICA_VICINO(t->Centro(), area->x + m.colonne[i].centro * area->larghezza, 0.02);
            QVERIFY(t->base < area->y);
        }
        for (const char* t :
             {"Ore effettive", "Ore previste", "Saldo progressivo (scala a destra)", "ore", "saldo ore"})
            QVERIFY2(d.Cerca(t).size() >= 1, t);
    }

    // The multi-year chart follows the calendar, whatever the order of the
    // rows; its balance is the hour bank, through zero.
    void graficoAnni() {
        DatiAnni dati = Anni(8);
        std::swap(dati.righe[1], dati.righe[5]); // as after a sort in the view
        const Documento d = Stampa(dati, "grafico anni.pdf", ScriviReportAnni);
        QVERIFY2(d.errore.isEmpty(), qPrintable(d.errore));
        const lettura::Disegno g = lettura::LeggiDisegno(d.grezzo);
        const auto area = AreaGrafico(g);
        QVERIFY(area);
        QMap<int, long long> lavorati, previsti; // by year, from the table
        for (int r = 0; r < 8; ++r) {
            const QStringList riga = d.RigaA(1, 25.0 - r * 0.6);
            lavorati[riga[0].toInt()] = MinutiDi(riga[8]);
            previsti[riga[0].toInt()] = MinutiDi(riga[9]);
        }
        VerificaBarre(d, g, *area, lavorati.values(), previsti.values());
        VerificaModello(d, g, *area, dati.grafico);
        // The bank goes below zero: the dashed zero line lies inside the area.
        const grafico::ModelloGrafico m = grafico::CalcolaModelloGrafico(dati.grafico);
        QVERIFY(m.zeroSaldo > 0 && m.zeroSaldo < 1);
        QVERIFY(std::any_of(dati.grafico.begin(), dati.grafico.end(), [](const auto& p) { return p.saldo < 0; }));
    }

    // Thirty years leave no room for the chart under the table: it goes on
    // a page of its own, under the report's heading.
    void graficoSuUnaPaginaPropria() {
        const Documento d = Stampa(Anni(30), "trenta anni.pdf", ScriviReportAnni);
        QVERIFY2(d.errore.isEmpty(), qPrintable(d.errore));
        QCOMPARE(d.pagine, 2);
        const lettura::Disegno g = lettura::LeggiDisegno(d.grezzo);
        const auto area = AreaGrafico(g);
        QVERIFY(area);
        QCOMPARE(area->pagina, 2);
        QVERIFY(area->Cima() < 26.0);
        QVERIFY(d.Su("Riepilogo orari di servizio ANNI 1980 - 2009", 27.0, 2));
        QCOMPARE(d.Unico("Totali anni")->pagina, 1);
        // Every other year named under the axis, counted back from the last one.
        QStringList sotto;
        for (const lettura::Parola& p : d.parole)
            if (p.pagina == 2 && lettura::Riquadro(d, p).bottom() < area->y)
                sotto << p.testo;
        QVERIFY2(sotto.contains("2009") && sotto.contains("2007") && sotto.contains("1981"),
                 qPrintable(sotto.join(' ')));
        QVERIFY2(!sotto.contains("2008") && !sotto.contains("1980"), qPrintable(sotto.join(' ')));
    }

    // No chart without points.
    void annoVuotoSenzaGrafico() {
        const Documento d = Stampa(Anno(0), "vuoto anno.pdf", ScriviReportAnno);
        QVERIFY2(d.errore.isEmpty(), qPrintable(d.errore));
        QVERIFY(!AreaGrafico(lettura::LeggiDisegno(d.grezzo)));
        QCOMPARE(d.Cerca("Saldo progressivo (scala a destra)").size(), 0);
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
