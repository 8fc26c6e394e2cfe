#include "reports/Impaginazione.h"

#include "core/Calendario.h"
#include "pdf/PdfWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace tempix {
namespace {

// Text alignment codes of DrawText.
constexpr std::int32_t Sinistra = 0;
constexpr std::int32_t Destra = 1;
constexpr std::int32_t Centro = 2;

constexpr float CorpoTesto = 8.0f;
constexpr float CorpoTitolo = 10.0f;
constexpr double TestaTabella = 26.0;
constexpr double BordoSinistro = 2.0;
constexpr double BordoDestro = 19.0;

// A table whose lowest rule would fall below this height (cm) continues on
// the next page, so it stays clear of the footer line at 1.0 cm.
constexpr double FondoUtile = 1.5;

void Testo(PdfWriter& pdf, double x, double y, std::string_view testo, std::int32_t allineamento,
           std::string_view font = "Fnt3", float corpo = CorpoTesto) {
    const float posizione = static_cast<float>(x);
    pdf.DrawText(posizione, static_cast<float>(y), testo, font, corpo, allineamento, 0.0f);
}

void Linea(PdfWriter& pdf, double x1, double y1, double x2, double y2) {
    pdf.MoveTo(static_cast<float>(x1), static_cast<float>(y1));
    pdf.LineTo(static_cast<float>(x2), static_cast<float>(y2), 1);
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
// placed it by name right after BeginPage.
Esito Chiudi(PdfWriter& pdf, int annoStampa) {
    pdf.StartObject("Footers", 7);
    Testo(pdf, 18.0, 1.0, RigaCrediti(annoStampa), Sinistra, "Fnt1", 6.0f);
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

struct Intestazione {
    std::string_view testo;
    double x;
};

// ---- month ----------------------------------------------------------------

constexpr double AltezzaRigaMese = 0.5;
constexpr std::size_t RighePaginaMese = 48;
// With 38 rows the service box still ends 0.3 cm above the page's edge.
constexpr std::size_t RigheUltimaMese = 38;

constexpr std::array<double, 10> ColonneMese{2.0, 3.7, 5.4, 7.2, 9.2, 10.2, 13.4, 15.4, 17.4, 19.0};

constexpr std::array<Intestazione, 9> IntestazioniMese{{{"Giorno", 2.2},
                                                        {"Data", 4.2},
                                                        {"Entrata", 6.0},
                                                        {"Uscita", 8.0},
                                                        {"Salto", 9.4},
                                                        {"Servizio", 11.2},
                                                        {"Effettive", 14.0},
                                                        {"Previste", 16.0},
                                                        {"Differenza", 17.6}}};

struct CellaStampata {
    double x;
    std::int32_t allineamento;
};

// Grid columns 0-8 of the month view; column 4 is the skipped-rest flag.
constexpr std::array<CellaStampata, 9> CelleMese{{{2.2, Sinistra},
                                                  {5.2, Destra},
                                                  {7.0, Destra},
                                                  {9.0, Destra},
                                                  {9.7, Centro},
                                                  {10.3, Sinistra},
                                                  {15.2, Destra},
                                                  {17.2, Destra},
                                                  {18.7, Destra}}};

struct VoceEtichetta {
    std::string_view testo;
    double x;
};

struct ValoreEtichetta {
    std::string_view etichetta;
    double x;
};

void BlocchiMese(PdfWriter& pdf, const DatiMese& d, double k) {
    constexpr std::string_view font = "Fnt3";
    Testo(pdf, 2.0, 24 - k, "Riepilogo totali mese", Sinistra);
    Testo(pdf, 2.0, 23 - k, "Ore effettuate:", Sinistra);
    Testo(pdf, 4.0, 23 - k, d.Etichetta("lblOre"), Sinistra);
    Testo(pdf, 6.0, 23 - k, "Ore previste:", Sinistra);
    Testo(pdf, 8.0, 23 - k, d.Etichetta("lblFisso"), Sinistra);
    Testo(pdf, 10.0, 23 - k, "Differenza ore:", Sinistra);
    Testo(pdf, 13.0, 23 - k, d.Etichetta("lblDiff"), Destra);
    Testo(pdf, 14.0, 23 - k, "Pari a minuti:", Sinistra);
    Testo(pdf, 17.0, 23 - k, d.Etichetta("lblMin"), Destra);
    Testo(pdf, 2.0, 22.5 - k,
          "Totale differenza ore annuale (calcolata su tutti i mesi archiviati nel database):", Sinistra);
    Testo(pdf, 13.0, 22.5 - k, d.Etichetta("lblDiffAnno"), Destra);
    Testo(pdf, 14.0, 22.5 - k, "pari a minuti:", Sinistra);
    Testo(pdf, 17.0, 22.5 - k, d.Etichetta("lblMinAnno"), Destra);
    Testo(pdf, 2.0, 21.5 - k, "Statistiche generali mese", Sinistra);

    pdf.Rectangle(1.9f, static_cast<float>(22.25 - k), 17.0f, 1.2f, 1);
    pdf.Rectangle(1.9f, static_cast<float>(19.75 - k), 17.0f, 1.2f, 1);
    pdf.Rectangle(1.9f, static_cast<float>(18.3 - k), 17.0f, 0.6f, 1);

    // Each line: its labels first, then its values, as the blocks were always written.
    constexpr std::array<VoceEtichetta, 4> voci1{{{"Giornate lavorative:", 2.0},
                                                  {"Giornate di riposo:", 6.0},
                                                  {"Salti di riposo:", 10.0},
                                                  {"Festivi infrasettimanali:", 14.0}}};
    constexpr std::array<ValoreEtichetta, 4> valori1{
        {{"lblLav", 5.2}, {"lblRip", 9.2}, {"lblSalti", 13.3}, {"lblInfra", 17.5}}};
    constexpr std::array<VoceEtichetta, 4> voci2{{{"Giornate di ferie:", 2.0},
                                                  {"Giornate di malattia:", 6.0},
                                                  {"Giornate di recupero:", 10.0},
                                                  {"Giornate di permesso:", 14.0}}};
    constexpr std::array<ValoreEtichetta, 4> valori2{
        {{"lblFerie", 5.2}, {"lblMal", 9.2}, {"lblRec", 13.3}, {"lblVari", 17.5}}};
    constexpr std::array<VoceEtichetta, 4> voci3{{{"Tipologia di servizio svolto", 2.0},
                                                  {"Servizio del mattino:", 6.0},
                                                  {"Servizio pomeridiano:", 10.0},
                                                  {"Servizio serale:", 14.0}}};
    constexpr std::array<ValoreEtichetta, 3> valori3{{{"lblMatt", 9.2}, {"lblPome", 13.3}, {"lblSera", 17.5}}};

    const auto riga = [&](double y, const auto& voci, const auto& valori) {
        for (const auto& v : voci)
            Testo(pdf, v.x, y, v.testo, Sinistra, font);
        for (const auto& v : valori)
            Testo(pdf, v.x, y, d.Etichetta(v.etichetta), Destra, font);
    };
    riga(20.5 - k, voci1, valori1);
    riga(20.0 - k, voci2, valori2);
    riga(18.5 - k, voci3, valori3);
}

// ---- year and multi-year -------------------------------------------------------

constexpr double AltezzaRigaAnno = 0.6;
constexpr std::size_t RighePaginaAnno = 39;
// The balance line stays above FondoUtile up to 36 rows (kY = 21).
constexpr std::size_t RigheUltimaAnno = 36;

constexpr std::array<double, 12> ColonneAnno{2.0, 3.9, 5.15, 6.3, 7.45, 8.6, 9.75, 10.9, 12.0, 14.5, 17.0, 19.0};
// Right ends of the cells of columns 1-10.
constexpr std::array<double, 10> ValoriAnno{4.7, 5.8, 7.0, 8.1, 9.25, 10.45, 11.55, 13.8, 16.3, 18.3};
constexpr std::array<Intestazione, 10> IntestazioniAnno{{{"Giornate", 4.0},
                                                         {"Salti", 5.45},
                                                         {"Riposi", 6.45},
                                                         {"Fest.Inf.", 7.5},
                                                         {"Ferie", 8.8},
                                                         {"Malattia", 9.83},
                                                         {"Altro", 11.15},
                                                         {"Ore effettive", 12.5},
                                                         {"Ore previste", 15.0},
                                                         {"Differenza", 17.3}}};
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

// The table part shared by the year and multi-year reports; `primaColonna`
// turns the column-0 cell into its printed text.
template <typename Prima>
void PaginaAnni(PdfWriter& pdf, const DatiTabella& d, std::string_view titolo, std::string_view intestazione0,
                std::size_t inizio, std::size_t righe, Prima primaColonna) {
    IniziaPagina(pdf, titolo);
    Griglia(pdf, righe, AltezzaRigaAnno, ColonneAnno);
    Testo(pdf, 2.2, 25.6, intestazione0, Sinistra);
    for (const auto& h : IntestazioniAnno)
        Testo(pdf, h.x, 25.6, h.testo, Sinistra);
    for (std::size_t j = 0; j < righe; ++j) {
        const std::size_t r = inizio + j;
        const double y = 25.0 - static_cast<double>(j) * AltezzaRigaAnno;
        Testo(pdf, 2.2, y, primaColonna(d.Cella(r, 0)), Sinistra);
        for (std::size_t c = 0; c < ValoriAnno.size(); ++c)
            Testo(pdf, ValoriAnno[c], y, d.Cella(r, c + 1), Destra);
    }
}

} // namespace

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
        for (const auto& h : IntestazioniMese)
            Testo(pdf, h.x, 25.65, h.testo, Sinistra);
        for (std::size_t j = 0; j < righe; ++j) {
            const std::size_t r = inizio + j;
            const double y = 25.15 - static_cast<double>(j) * AltezzaRigaMese;
            for (std::size_t c = 0; c < CelleMese.size(); ++c) {
                std::string_view testo = d.Cella(r, c);
                if (c == 4)
                    testo = testo == "1" ? "X" : "";
                Testo(pdf, CelleMese[c].x, y, testo, CelleMese[c].allineamento);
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
            const double kY = ArrotondaPari((static_cast<double>(righe) - 1.0) * AltezzaRigaAnno);
            Linea(pdf, BordoSinistro, 24 - kY, BordoDestro, 24 - kY);
            Linea(pdf, BordoSinistro, 23.4 - kY, BordoDestro, 23.4 - kY);
            for (double x : ColonneAnno)
                Linea(pdf, x, 24 - kY, x, 23.4 - kY);
            Testo(pdf, 2.2, 23.6 - kY, "Totali anno", Sinistra);
            for (std::size_t c = 0; c < TotaliAnno.size(); ++c)
                Testo(pdf, ValoriAnno[c], 23.6 - kY, d.Etichetta(TotaliAnno[c]), Destra);
            Testo(pdf, 16.8, 23.0 - kY, "pari a ore:", Destra);
            Testo(pdf, 18.3, 23.0 - kY, d.Etichetta("lblDiffOre"), Destra);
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
    for (const std::size_t righe : DividiRighe(d.righe.size(), RighePaginaAnno, RighePaginaAnno)) {
        PaginaAnni(pdf, d, titolo, "Anno", inizio, righe, [](std::string_view cella) { return std::string{cella}; });
        inizio += righe;
        pdf.EndPage();
    }
    return Chiudi(pdf, d.annoStampa);
}

} // namespace tempix
