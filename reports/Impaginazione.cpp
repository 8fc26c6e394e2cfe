#include "reports/Impaginazione.h"

#include "core/Calendario.h"
#include "core/ScalaGrafico.h"
#include "pdf/PdfWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace tempix {
namespace {

// Text alignment codes of DrawText.
constexpr std::int32_t Sinistra = 0;
constexpr std::int32_t Destra = 1;
constexpr std::int32_t Centro = 2;

constexpr float CorpoTesto = 8.0f;
constexpr float CorpoTitolo = 10.0f;
// A cell text too wide for its cell is set smaller, down to this size, before it is cut.
constexpr float CorpoMinimo = 6.5f;
constexpr double TestaTabella = 26.0;
constexpr double BordoSinistro = 2.0;
constexpr double BordoDestro = 19.0;
// Room kept between a text and the rules of its cell (cm).
constexpr double Respiro = 0.1;

// A table whose lowest rule would fall below this height (cm) continues on
// the next page, and no block or chart goes lower: everything stays clear of
// the footer line at 1.0 cm.
constexpr double FondoUtile = 1.5;

void Testo(PdfWriter& pdf, double x, double y, std::string_view testo, std::int32_t allineamento,
           std::string_view font = "Fnt3", float corpo = CorpoTesto) {
    const float posizione = static_cast<float>(x);
    pdf.DrawText(posizione, static_cast<float>(y), testo, font, corpo, allineamento, 0.0f);
}

// A text that stays inside the cell from `da` to `a`, with Respiro on both
// sides: a text too wide is set smaller and, if that is not enough, cut
// with "…", so that a long service name never runs over the next column.
void TestoInCella(PdfWriter& pdf, double x, double y, std::string_view testo, std::int32_t allineamento, double da,
                  double a) {
    double spazio = 0;
    if (allineamento == Sinistra)
        spazio = a - Respiro - x;
    else if (allineamento == Destra)
        spazio = x - da - Respiro;
    else
        spazio = 2 * (std::min(x - da, a - x) - Respiro);
    const TestoAdattato adattato = AdattaTesto(pdf, testo, spazio);
    Testo(pdf, x, y, adattato.testo, allineamento, "Fnt3", adattato.corpo);
}

void Linea(PdfWriter& pdf, double x1, double y1, double x2, double y2) {
    pdf.MoveTo(static_cast<float>(x1), static_cast<float>(y1));
    pdf.LineTo(static_cast<float>(x2), static_cast<float>(y2), 1);
}

void Rettangolo(PdfWriter& pdf, double x, double y, double larghezza, double altezza, std::int32_t opzioni = 1) {
    pdf.Rectangle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(larghezza),
                  static_cast<float>(altezza), opzioni);
}

// Writer set-up and the seven report fonts, in the order every report loads them.
Esito Apri(PdfWriter& pdf, std::string_view titolo, const std::string& percorso) {
    pdf.Title(titolo);
    pdf.ScaleMode(3);
    pdf.PaperSize(255);
    pdf.PaperHeight(29.7f);
    pdf.PaperWidth(21.0f);
    pdf.Margin(0.0f);
    pdf.Orientation(0);
    if (!pdf.InitPDFFile(std::string_view{percorso}))
        return Esito::Fallito(pdf.ErrorText());
    pdf.LoadFont("Fnt1", std::string_view{"Times New Roman"}, 0);
    pdf.LoadFont("Fnt2", std::string_view{"Arial"}, 2);
    pdf.LoadFont("Fnt3", std::string_view{"Verdana"}, 0);
    pdf.LoadFontStandard("Fnt4", std::string_view{"Courier New"}, 3);
    pdf.LoadFont("Fnt5", std::string_view{"Verdana"}, 3);
    pdf.LoadFont("Fnt6", std::string_view{"Verdana"}, 1);
    pdf.LoadFont("Fnt7", std::string_view{"Times New Roman"}, 1);
    return Esito::Riuscito();
}

// The footer object is recorded after the last page; every page has already
// placed it by name right after BeginPage. It is set in the body's family.
Esito Chiudi(PdfWriter& pdf, int annoStampa) {
    pdf.StartObject("Footers", 7);
    Testo(pdf, 18.0, 1.0, RigaCrediti(annoStampa), Sinistra, "Fnt3", 6.0f);
    pdf.EndObject();
    if (!pdf.ClosePDFFile())
        return Esito::Fallito(pdf.ErrorText());
    return Esito::Riuscito();
}

void IniziaPagina(PdfWriter& pdf, std::string_view titolo) {
    pdf.BeginPage();
    pdf.DrawObject("Footers");
    Testo(pdf, 10.5, 27.0, titolo, Centro, "Fnt6", CorpoTitolo);
}

// Rules of a table with `righe` row bands under one header band.
template <std::size_t N>
void Griglia(PdfWriter& pdf, std::size_t righe, double altezza, const std::array<double, N>& colonne) {
    pdf.SetLineWidth(0.01f);
    for (std::size_t i = 0; i <= righe + 1; ++i) {
        const double y = TestaTabella - static_cast<double>(i) * altezza;
        Linea(pdf, BordoSinistro, y, BordoDestro, y);
    }
    const double fondo = TestaTabella - static_cast<double>(righe + 1) * altezza;
    for (double x : colonne)
        Linea(pdf, x, TestaTabella, x, fondo);
}

// ---- month ----------------------------------------------------------------

constexpr double AltezzaRigaMese = 0.5;
constexpr std::size_t RighePaginaMese = 48;
// With 34 rows (k = 16) the service box still ends 1.8 cm from the page's
// lower edge, above the footer; one row more would push it to 0.8 cm.
constexpr std::size_t RigheUltimaMese = 34;

constexpr std::array<double, 10> ColonneMese{2.0, 3.7, 5.4, 7.2, 9.2, 10.2, 13.4, 15.4, 17.4, 19.0};

// Headings are centred in their cells.
constexpr std::array<std::string_view, 9> IntestazioniMese{"Giorno",   "Data",      "Entrata",  "Uscita",    "Salto",
                                                           "Servizio", "Effettive", "Previste", "Differenza"};

struct CellaStampata {
    double x;
    std::int32_t allineamento;
};

// Grid columns 0-8 of the month view; column 4 is the skipped-rest flag.
// Column c is printed in the cell between ColonneMese[c] and ColonneMese[c + 1].
constexpr std::array<CellaStampata, 9> CelleMese{{{2.2, Sinistra},
                                                  {5.2, Destra},
                                                  {7.0, Destra},
                                                  {9.0, Destra},
                                                  {9.7, Centro},
                                                  {10.3, Sinistra},
                                                  {15.2, Destra},
                                                  {17.2, Destra},
                                                  {18.7, Destra}}};

// The blocks under the month's table: three boxes as wide as the table, each
// line a row of up to four "caption: value" pairs. Captions start 2 mm inside
// the box, values end on the four value columns.
constexpr std::array<double, 4> VociBlocco{2.2, 6.2, 10.2, 14.2};
constexpr std::array<double, 4> ValoriBlocco{5.7, 9.7, 13.7, 17.7};

struct VoceEtichetta {
    std::string_view testo;
    double x;
};

struct ValoreEtichetta {
    std::string_view etichetta;
    double x;
};

void BlocchiMese(PdfWriter& pdf, const DatiMese& d, double k) {
    const auto [v0, v1, v2, v3] = VociBlocco;
    const auto [n0, n1, n2, n3] = ValoriBlocco;
    Testo(pdf, 2.0, 24 - k, "Riepilogo totali mese", Sinistra);
    Testo(pdf, v0, 23 - k, "Ore effettuate:", Sinistra);
    Testo(pdf, n0, 23 - k, d.Etichetta("lblOre"), Destra);
    Testo(pdf, v1, 23 - k, "Ore previste:", Sinistra);
    Testo(pdf, n1, 23 - k, d.Etichetta("lblFisso"), Destra);
    Testo(pdf, v2, 23 - k, "Differenza ore:", Sinistra);
    Testo(pdf, n2, 23 - k, d.Etichetta("lblDiff"), Destra);
    Testo(pdf, v3, 23 - k, "Pari a minuti:", Sinistra);
    Testo(pdf, n3, 23 - k, d.Etichetta("lblMin"), Destra);
    Testo(pdf, v0, 22.5 - k,
          "Totale differenza ore annuale (calcolata su tutti i mesi archiviati nel database):", Sinistra);
    Testo(pdf, n2, 22.5 - k, d.Etichetta("lblDiffAnno"), Destra);
    Testo(pdf, v3, 22.5 - k, "pari a minuti:", Sinistra);
    Testo(pdf, n3, 22.5 - k, d.Etichetta("lblMinAnno"), Destra);
    // The hour bank: every year up to the end of this month.
    Testo(pdf, v0, 22 - k, "Banca ore a fine mese (saldo di tutti gli anni fino a questo mese):", Sinistra);
    Testo(pdf, n2, 22 - k, d.Etichetta("lblDiffTot"), Destra);
    Testo(pdf, v3, 22 - k, "pari a minuti:", Sinistra);
    Testo(pdf, n3, 22 - k, d.Etichetta("lblMinTot"), Destra);
    Testo(pdf, 2.0, 21 - k, "Statistiche generali mese", Sinistra);

    const double larghezza = BordoDestro - BordoSinistro;
    Rettangolo(pdf, BordoSinistro, 21.75 - k, larghezza, 1.7);
    Rettangolo(pdf, BordoSinistro, 19.25 - k, larghezza, 1.2);
    Rettangolo(pdf, BordoSinistro, 17.8 - k, larghezza, 0.6);

    // Each line: its labels first, then its values, as the blocks were always written.
    const std::array<VoceEtichetta, 4> voci1{{{"Giornate lavorative:", v0},
                                              {"Giornate di riposo:", v1},
                                              {"Salti di riposo:", v2},
                                              {"Festivi infrasettimanali:", v3}}};
    const std::array<ValoreEtichetta, 4> valori1{{{"lblLav", n0}, {"lblRip", n1}, {"lblSalti", n2}, {"lblInfra", n3}}};
    const std::array<VoceEtichetta, 4> voci2{{{"Giornate di ferie:", v0},
                                              {"Giornate di malattia:", v1},
                                              {"Giornate di recupero:", v2},
                                              {"Giornate di permesso:", v3}}};
    const std::array<ValoreEtichetta, 4> valori2{{{"lblFerie", n0}, {"lblMal", n1}, {"lblRec", n2}, {"lblVari", n3}}};
    const std::array<VoceEtichetta, 4> voci3{{{"Tipologia di servizio svolto", v0},
                                              {"Servizio del mattino:", v1},
                                              {"Servizio pomeridiano:", v2},
                                              {"Servizio serale:", v3}}};
    const std::array<ValoreEtichetta, 3> valori3{{{"lblMatt", n1}, {"lblPome", n2}, {"lblSera", n3}}};

    const auto riga = [&](double y, const auto& voci, const auto& valori) {
        for (const auto& v : voci)
            Testo(pdf, v.x, y, v.testo, Sinistra);
        for (const auto& v : valori)
            Testo(pdf, v.x, y, d.Etichetta(v.etichetta), Destra);
    };
    riga(20.0 - k, voci1, valori1);
    riga(19.5 - k, voci2, valori2);
    riga(18.0 - k, voci3, valori3);
}

// ---- year and multi-year -------------------------------------------------------

constexpr double AltezzaRigaAnno = 0.6;
constexpr std::size_t RighePaginaAnno = 39;
// The balance line under the totals band stays above FondoUtile up to 36
// rows (kY = 21).
constexpr std::size_t RigheUltimaAnno = 36;

// Eleven columns: the month or year, seven day counts, worked and expected
// hours, the difference in minutes; each wide enough for its heading with
// room on both sides.
constexpr std::array<double, 12> ColonneAnno{2.0, 4.0, 5.45, 6.55, 7.7, 9.1, 10.2, 11.55, 12.65, 14.85, 17.05, 19.0};
// Headings are centred in their cells, figures end this far from the cell's right rule.
constexpr double RientroValori = 0.3;
constexpr std::array<std::string_view, 10> IntestazioniAnno{"Giornate",     "Salti",     "Riposi", "Fest.Inf.",
                                                            "Ferie",        "Malattia",  "Altro",  "Ore effettive",
                                                            "Ore previste", "Differenza"};
constexpr std::array<std::string_view, 10> TotaliAnno{"lblGior", "lblSal",   "lblRip",    "lblFest",   "lblFerie",
                                                      "lblMal",  "lblAltro", "lblOrelav", "lblOrepre", "lblDiff"};

// The month name of a year row: the cell without its last four characters
// (the year), so the name keeps the blank that followed it.
std::string SenzaAnno(std::string_view cella) {
    std::size_t fine = cella.size();
    for (int tolti = 0; tolti < 4 && fine > 0; ++tolti) {
        --fine;
        while (fine > 0 && (static_cast<unsigned char>(cella[fine]) & 0xC0) == 0x80)
            --fine; // a UTF-8 continuation byte belongs to the character before it
    }
    return std::string{cella.substr(0, fine)};
}

// One line of the year table: the first cell's text left in its cell, the
// ten figures right-aligned in theirs.
template <typename Valore> void RigaAnni(PdfWriter& pdf, double y, std::string_view prima, Valore valore) {
    TestoInCella(pdf, ColonneAnno[0] + 0.2, y, prima, Sinistra, ColonneAnno[0], ColonneAnno[1]);
    for (std::size_t c = 0; c < TotaliAnno.size(); ++c) {
        const double da = ColonneAnno[c + 1];
        const double a = ColonneAnno[c + 2];
        TestoInCella(pdf, a - RientroValori, y, valore(c), Destra, da, a);
    }
}

// The table part shared by the year and multi-year reports; `primaColonna`
// turns the column-0 cell into its printed text.
template <typename Prima>
void PaginaAnni(PdfWriter& pdf, const DatiTabella& d, std::string_view titolo, std::string_view intestazione0,
                std::size_t inizio, std::size_t righe, Prima primaColonna) {
    IniziaPagina(pdf, titolo);
    Griglia(pdf, righe, AltezzaRigaAnno, ColonneAnno);
    Testo(pdf, ColonneAnno[0] + 0.2, 25.6, intestazione0, Sinistra);
    for (std::size_t c = 0; c < IntestazioniAnno.size(); ++c)
        TestoInCella(pdf, (ColonneAnno[c + 1] + ColonneAnno[c + 2]) / 2, 25.6, IntestazioniAnno[c], Centro,
                     ColonneAnno[c + 1], ColonneAnno[c + 2]);
    for (std::size_t j = 0; j < righe; ++j) {
        const std::size_t r = inizio + j;
        const double y = 25.0 - static_cast<double>(j) * AltezzaRigaAnno;
        RigaAnni(pdf, y, primaColonna(d.Cella(r, 0)), [&](std::size_t c) { return d.Cella(r, c + 1); });
    }
}

// The ruled totals band under the last page's table and the balance in hours
// under it, at kY = (rows - 1) * 0.6 rounded. Returns the lowest baseline.
double BandaTotali(PdfWriter& pdf, const DatiTabella& d, std::size_t righe, std::string_view didascalia) {
    const double kY = ArrotondaPari((static_cast<double>(righe) - 1.0) * AltezzaRigaAnno);
    Linea(pdf, BordoSinistro, 24 - kY, BordoDestro, 24 - kY);
    Linea(pdf, BordoSinistro, 23.4 - kY, BordoDestro, 23.4 - kY);
    for (double x : ColonneAnno)
        Linea(pdf, x, 24 - kY, x, 23.4 - kY);
    RigaAnni(pdf, 23.6 - kY, didascalia, [&](std::size_t c) { return d.Etichetta(TotaliAnno[c]); });
    const double differenza = ColonneAnno[11] - RientroValori;
    Testo(pdf, ColonneAnno[10] - RientroValori, 23.0 - kY, "pari a ore:", Destra);
    Testo(pdf, differenza, 23.0 - kY, d.Etichetta("lblDiffOre"), Destra);
    return 23.0 - kY;
}

// ---- chart ------------------------------------------------------------------

// The chart under the year and multi-year tables, from its top edge down:
// caption, legend, axis titles, the plot area and the labels under it.
constexpr double AltezzaGrafico = 8.4;
constexpr double GraficoSinistra = 3.2;
constexpr double GraficoDestra = 17.8;
constexpr double AltezzaArea = 6.0;
constexpr double CimaArea = 1.8; // from the chart's top edge
// Room between the last text above and the chart's top edge.
constexpr double StaccoGrafico = 0.7;

// Worked bars are filled, expected ones outlined, the balance a black line
// with open markers: the three stay apart in black and white too.
constexpr std::int32_t ColoreLavorati = 0x00A0602F; // 0x00BBGGRR: RGB 47, 96, 160
constexpr std::int32_t Bianco = -255;
constexpr std::int32_t Nero = 0;
constexpr std::int32_t GrigioGriglia = -210;

// The legend on one line from `x`: a sample of each mark, then its caption.
void Legenda(PdfWriter& pdf, double x, double y) {
    const auto voce = [&](std::string_view testo, double campione) {
        x += campione + 0.2;
        pdf.SetColorFill(Nero);
        Testo(pdf, x, y, testo, Sinistra);
        x += pdf.Length(testo, "Fnt3", CorpoTesto) + 0.6;
    };
    pdf.SetLineWidth(0.01f);
    pdf.SetColorFill(ColoreLavorati);
    Rettangolo(pdf, x, y - 0.02, 0.4, 0.25, 5);
    voce("Ore effettive", 0.4);
    pdf.SetColorFill(Bianco);
    Rettangolo(pdf, x, y - 0.02, 0.4, 0.25, 5);
    voce("Ore previste", 0.4);
    pdf.SetLineWidth(0.03f);
    Linea(pdf, x, y + 0.1, x + 0.6, y + 0.1);
    pdf.SetLineWidth(0.01f);
    pdf.SetColorFill(Bianco);
    pdf.DrawCircle(static_cast<float>(x + 0.3), static_cast<float>(y + 0.1), 0.05f, 5);
    voce("Saldo progressivo (scala a destra)", 0.6);
}

void Grafico(PdfWriter& pdf, const std::vector<riepiloghi::PuntoGrafico>& punti, double cima,
             std::string_view didascalia) {
    const grafico::ModelloGrafico m = grafico::CalcolaModelloGrafico(punti);
    const double sinistra = GraficoSinistra;
    const double destra = GraficoDestra;
    const double larghezza = destra - sinistra;
    const double alto = cima - CimaArea;
    const double basso = alto - AltezzaArea;
    const auto X = [&](double f) { return sinistra + f * larghezza; };
    const auto Y = [&](double f) { return basso + f * AltezzaArea; };

    // Grid lines at the ticks, which both axes share.
    pdf.SetLineWidth(0.01f);
    pdf.SetColorStroke(GrigioGriglia);
    const std::vector<long long> tacche = m.ore.Tacche();
    for (std::size_t i = 1; i + 1 < tacche.size(); ++i)
        Linea(pdf, sinistra, Y(m.ore.Frazione(tacche[i])), destra, Y(m.ore.Frazione(tacche[i])));
    pdf.SetColorStroke(Nero);

    // The bar pairs, each from the hours axis' zero; a zero bar is not drawn.
    const auto barra = [&](double da, double fine, std::int32_t colore) {
        const double y0 = Y(m.base);
        const double y1 = Y(fine);
        if (std::abs(y1 - y0) < 1e-6)
            return;
        pdf.SetColorFill(colore);
        Rettangolo(pdf, X(da), std::min(y0, y1), m.colonne.front().larghezza * larghezza, std::abs(y1 - y0), 5);
    };
    for (const auto& c : m.colonne) {
        barra(c.lavoratiDa, c.lavorati, ColoreLavorati);
        barra(c.previstiDa, c.previsti, Bianco);
    }

    // Frame and ticks outside it, left for the hours, right for the balance.
    Rettangolo(pdf, sinistra, basso, larghezza, AltezzaArea);
    for (const long long t : tacche) {
        const double y = Y(m.ore.Frazione(t));
        Linea(pdf, sinistra - 0.1, y, sinistra, y);
        Linea(pdf, destra, y, destra + 0.1, y);
    }
    if (m.base > 0)
        Linea(pdf, sinistra, Y(m.base), destra, Y(m.base));

    // The balance's zero line, dashed, then the balance with its markers.
    pdf.SetLineWidth(0.02f);
    pdf.SetDash(0.1f, 0.06f);
    Linea(pdf, sinistra, Y(m.zeroSaldo), destra, Y(m.zeroSaldo));
    pdf.SetDash(0.0f, 0.0f);
    // A single point has no line, only its marker: a path must not stay open.
    pdf.SetLineWidth(0.03f);
    for (std::size_t i = 0; m.colonne.size() > 1 && i < m.colonne.size(); ++i) {
        const auto x = static_cast<float>(X(m.colonne[i].centro));
        const auto y = static_cast<float>(Y(m.colonne[i].saldo));
        if (i == 0)
            pdf.MoveTo(x, y);
        else
            pdf.LineTo(x, y, i + 1 == m.colonne.size() ? 1 : 0);
    }
    pdf.SetLineWidth(0.01f);
    pdf.SetColorFill(Bianco);
    for (const auto& c : m.colonne)
        pdf.DrawCircle(static_cast<float>(X(c.centro)), static_cast<float>(Y(c.saldo)), 0.05f, 5);

    Legenda(pdf, sinistra, cima - 0.85);

    // The texts, in black.
    pdf.SetColorFill(Nero);
    Testo(pdf, BordoSinistro, cima - 0.3, didascalia, Sinistra);
    Testo(pdf, sinistra - 0.2, cima - 1.35, "ore", Destra);
    Testo(pdf, destra + 0.2, cima - 1.35, "saldo ore", Sinistra);
    const std::vector<long long> tacchePerSaldo = m.saldo.Tacche();
    for (std::size_t i = 0; i < tacche.size(); ++i) {
        const double y = Y(m.ore.Frazione(tacche[i])) - 0.1;
        Testo(pdf, sinistra - 0.2, y, grafico::EtichettaTacca(tacche[i], m.ore), Destra);
        if (i < tacchePerSaldo.size())
            Testo(pdf, destra + 0.2, y, grafico::EtichettaTacca(tacchePerSaldo[i], m.saldo), Sinistra);
    }
    double etichetta = 0;
    for (const auto& c : m.colonne)
        etichetta = std::max(etichetta, static_cast<double>(pdf.Length(c.etichetta, "Fnt3", CorpoTesto)));
    const double colonna = m.colonne.empty() ? 0 : larghezza / static_cast<double>(m.colonne.size());
    for (const std::size_t i : grafico::ColonneConEtichetta(m.colonne.size(), colonna, etichetta + 0.2))
        Testo(pdf, X(m.colonne[i].centro), basso - 0.45, m.colonne[i].etichetta, Centro);
}

// The chart under the last page's table when it fits there, otherwise on a
// page of its own (with the report's heading); `fondo` is the lowest baseline
// of the table's page.
void GraficoInFondo(PdfWriter& pdf, const std::vector<riepiloghi::PuntoGrafico>& punti, double fondo,
                    std::string_view titolo, std::string_view didascalia) {
    if (punti.empty())
        return;
    double cima = fondo - StaccoGrafico;
    if (cima - AltezzaGrafico < FondoUtile) {
        pdf.EndPage();
        IniziaPagina(pdf, titolo);
        cima = TestaTabella;
    }
    Grafico(pdf, punti, cima, didascalia);
}

} // namespace

TestoAdattato AdattaTesto(const PdfWriter& pdf, std::string_view testo, double spazio) {
    const auto larghezza = [&](std::string_view t, float corpo) { return pdf.Length(t, "Fnt3", corpo); };
    if (testo.empty() || larghezza(testo, CorpoTesto) <= spazio)
        return {std::string{testo}, CorpoTesto};
    float corpo = CorpoTesto;
    while (corpo > CorpoMinimo && larghezza(testo, corpo) > spazio)
        corpo -= 0.5f;
    if (larghezza(testo, corpo) <= spazio)
        return {std::string{testo}, corpo};

    // Where each character starts (a UTF-8 continuation byte belongs to the
    // character before it) and the running width, each character measured once.
    std::vector<std::size_t> inizi;
    std::vector<double> finoA{0.0};
    for (std::size_t i = 0; i < testo.size();) {
        std::size_t fine = i + 1;
        while (fine < testo.size() && (static_cast<unsigned char>(testo[fine]) & 0xC0) == 0x80)
            ++fine;
        inizi.push_back(i);
        finoA.push_back(finoA.back() + larghezza(testo.substr(i, fine - i), corpo));
        i = fine;
    }
    const std::size_t caratteri = inizi.size();
    auto prefisso = [&](std::size_t n) { return testo.substr(0, n < caratteri ? inizi[n] : testo.size()); };
    // The longest shorter text that fits with its "…", as the measure of the
    // whole text says: the running sum only finds where to look.
    auto entra = [&](std::size_t n) { return larghezza(std::string{prefisso(n)} + "\u2026", corpo) <= spazio; };
    const double puntini = larghezza("\u2026", corpo);
    std::size_t n = 0;
    while (n + 1 < caratteri && finoA[n + 1] + puntini <= spazio)
        ++n;
    while (n + 1 < caratteri && entra(n + 1))
        ++n;
    while (n > 0 && !entra(n))
        --n;
    return {std::string{prefisso(n)} + "\u2026", corpo};
}

std::string NomeFileMese(int mese, int anno) {
    return NomeMeseMaiuscolo(mese) + " " + std::to_string(anno) + ".pdf";
}

std::string NomeFileAnno(int anno) {
    return "Tempix " + std::to_string(anno) + ".pdf";
}

std::string NomeFileAnni(int primoAnno, int ultimoAnno) {
    return "Tempix " + std::to_string(primoAnno) + " - " + std::to_string(ultimoAnno) + ".pdf";
}

int ArrotondaPari(double valore) {
    const double giu = std::floor(valore);
    const double resto = valore - giu;
    if (resto < 0.5)
        return static_cast<int>(giu);
    if (resto > 0.5)
        return static_cast<int>(giu) + 1;
    return std::fmod(giu, 2.0) == 0.0 ? static_cast<int>(giu) : static_cast<int>(giu) + 1;
}

std::vector<std::size_t> DividiRighe(std::size_t righe, std::size_t perPagina, std::size_t sullUltima) {
    std::vector<std::size_t> pagine;
    std::size_t resto = righe;
    // Every page but the last gives at least one row to the next, so the
    // last page never holds more than `sullUltima` and never stands empty.
    while (resto > sullUltima) {
        const std::size_t qui = std::min(perPagina, resto - 1);
        pagine.push_back(qui);
        resto -= qui;
    }
    pagine.push_back(resto);
    return pagine;
}

std::string RigaCrediti(int anno) {
    return "Tempix timbratura \u00A9 " + std::to_string(anno);
}

Esito ScriviReportMese(const DatiMese& d, const std::string& percorso) {
    PdfWriter pdf;
    if (Esito e = Apri(pdf, "Tempix Timbrature mensili", percorso); !e)
        return e;
    std::string titolo = "Tempix timbrature del mese di ";
    for (char c : NomeMese(d.mese))
        titolo += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    titolo += " " + std::to_string(d.anno);

    std::size_t inizio = 0;
    for (const std::size_t righe : DividiRighe(d.righe.size(), RighePaginaMese, RigheUltimaMese)) {
        IniziaPagina(pdf, titolo);
        Griglia(pdf, righe, AltezzaRigaMese, ColonneMese);
        for (std::size_t c = 0; c < IntestazioniMese.size(); ++c)
            TestoInCella(pdf, (ColonneMese[c] + ColonneMese[c + 1]) / 2, 25.65, IntestazioniMese[c], Centro,
                         ColonneMese[c], ColonneMese[c + 1]);
        for (std::size_t j = 0; j < righe; ++j) {
            const std::size_t r = inizio + j;
            const double y = 25.15 - static_cast<double>(j) * AltezzaRigaMese;
            for (std::size_t c = 0; c < CelleMese.size(); ++c) {
                std::string_view testo = d.Cella(r, c);
                if (c == 4)
                    testo = testo == "1" ? "X" : "";
                TestoInCella(pdf, CelleMese[c].x, y, testo, CelleMese[c].allineamento, ColonneMese[c],
                             ColonneMese[c + 1]);
            }
        }
        inizio += righe;
        if (inizio == d.righe.size()) {
            const double k = ArrotondaPari((static_cast<double>(righe) - 1.0) * 0.5);
            BlocchiMese(pdf, d, k);
        }
        pdf.EndPage();
    }
    return Chiudi(pdf, d.annoStampa);
}

Esito ScriviReportAnno(const DatiAnno& d, const std::string& percorso) {
    PdfWriter pdf;
    if (Esito e = Apri(pdf, "Tempix Timbrature annuali", percorso); !e)
        return e;
    const std::string titolo = "Tempix timbrature anno " + std::to_string(d.anno);
    std::size_t inizio = 0;
    for (const std::size_t righe : DividiRighe(d.righe.size(), RighePaginaAnno, RigheUltimaAnno)) {
        PaginaAnni(pdf, d, titolo, "Mese", inizio, righe, SenzaAnno);
        inizio += righe;
        if (inizio == d.righe.size()) {
            const double fondo = BandaTotali(pdf, d, righe, "Totali anno");
            GraficoInFondo(pdf, d.grafico, fondo, titolo,
                           "Ore effettive e previste per mese, saldo progressivo dell'anno");
        }
        pdf.EndPage();
    }
    return Chiudi(pdf, d.annoStampa);
}

Esito ScriviReportAnni(const DatiAnni& d, const std::string& percorso) {
    PdfWriter pdf;
    if (Esito e = Apri(pdf, "Tempix Timbrature annuali", percorso); !e)
        return e;
    const std::string titolo =
        "Riepilogo orari di servizio ANNI " + std::to_string(d.primoAnno) + " - " + std::to_string(d.ultimoAnno);
    std::size_t inizio = 0;
    for (const std::size_t righe : DividiRighe(d.righe.size(), RighePaginaAnno, RigheUltimaAnno)) {
        PaginaAnni(pdf, d, titolo, "Anno", inizio, righe, [](std::string_view cella) { return std::string{cella}; });
        inizio += righe;
        if (inizio == d.righe.size()) {
            const double fondo = BandaTotali(pdf, d, righe, "Totali anni");
            GraficoInFondo(pdf, d.grafico, fondo, titolo,
                           "Ore effettive e previste per anno, banca ore (saldo progressivo)");
        }
        pdf.EndPage();
    }
    return Chiudi(pdf, d.annoStampa);
}

} // namespace tempix
