/*
 * Builds what the month, year, multi-year and search views show, straight from the archive table.
 * Each view walks the archive through PerOgniGiorno, picking lines by their numeric date key
 * (yyyymmdd), and feeds each day to a Conteggio or a TotaliRicerca. The counts then become cell
 * texts, sort keys and label texts. Text cells and key rows come from paired functions
 * (CelleGiorno with ChiaviCelleGiorno, CelleContatori with ChiaviContatori) and are pushed
 * together, so row i of `righe` always matches row i of `chiavi`. Minute balances are summed in
 * long long throughout.
 */
#include "core/Riepiloghi.h"

#include "core/Calendario.h"
#include "core/Ore.h"
#include "core/Riga.h"

#include <algorithm>
#include <map>

namespace tempix::riepiloghi {
namespace {

// Only ASCII letters are raised; bytes above 0x7F, such as those of an accented letter, are left
// as they are.
std::string Maiuscolo(std::string testo) {
    for (char& c : testo)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return testo;
}

// The date keys (yyyymmdd) of a whole year and of one month.
constexpr int PrimoAnno(int anno) {
    // Bounds over whole key ranges rather than real days: PrimoMese(2008, 3) is 20080300 and
    // UltimoMese(2008, 3) is 20080399, so every day from 1 to 31 of March lies between them.
    return anno * 10000;
}
constexpr int UltimoAnno(int anno) {
    return anno * 10000 + 9999;
}
constexpr int PrimoMese(int anno, int mese) {
    return anno * 10000 + mese * 100;
}
constexpr int UltimoMese(int anno, int mese) {
    return anno * 10000 + mese * 100 + 99;
}

// Calls `fare(i)` for each valid line of the archive whose key lies in [da, a].
template <typename F> void PerOgniGiorno(const TabellaRighe& archivio, int da, int a, F&& fare) {
    // A negative key belongs to a line that is not valid (ChiaveRiga gives -1), so even a range
    // that starts at 0 skips it.
    for (std::size_t i = 0; i < archivio.size(); ++i)
        if (const int k = archivio.Chiave(i); k >= 0 && k >= da && k <= a)
            fare(i);
}

} // namespace

bool MeseConGiorni(const TabellaRighe& archivio, int anno, int mese) {
    // Strict bounds: for March 2008 this accepts keys 20080301 to 20080399, that is, any day of
    // the month.
    const int primo = anno * 10000 + mese * 100;
    for (std::size_t i = 0; i < archivio.size(); ++i)
        if (archivio.Chiave(i) > primo && archivio.Chiave(i) < primo + 100)
            return true;
    return false;
}

long long DiffAnno(const TabellaRighe& archivio, int anno) {
    long long totale = 0;
    // Outside 1..9999 the key range would not be a plain yyyymmdd span; 9999 gives at most
    // 99999999, which still fits in an int.
    if (anno < 1 || anno > 9999)
        return 0;
    PerOgniGiorno(archivio, PrimoAnno(anno), UltimoAnno(anno),
                  [&](std::size_t i) { totale += archivio.Giorno(i).Differenza(); });
    return totale;
}

long long SaldoFinoA(const TabellaRighe& archivio, const Data& giorno) {
    const int fino = ChiaveNumerica(giorno);
    long long totale = 0;
    // The range starts at 0 and includes `fino`, so the balance covers every earlier year and the
    // day itself.
    PerOgniGiorno(archivio, 0, fino, [&](std::size_t i) { totale += archivio.Giorno(i).Differenza(); });
    return totale;
}

std::string TestoBancaOre(const TabellaRighe& archivio, const Data& oggi) {
    const long long saldo = SaldoFinoA(archivio, oggi);
    return "Banca ore al " + ScriviData(oggi) + ": " + FormattaMinuti(saldo) + " (" + std::to_string(saldo) +
           " minuti)";
}

// `linee` keeps each row's archive line as stored, so the month view can work on the raw line
// beside its cells.
VistaMese CalcolaVistaMese(const TabellaRighe& archivio, int anno, int mese) {
    VistaMese vista;
    // Summed in 64 bits, so no month can overflow.
    long long minutiMese = 0;
    Conteggio conteggio;
    PerOgniGiorno(archivio, PrimoMese(anno, mese), UltimoMese(anno, mese), [&](std::size_t i) {
        const Giorno& g = archivio.Giorno(i);
        minutiMese += g.Differenza();
        conteggio.Aggiungi(g);
        vista.righe.push_back(CelleGiorno(g, i));
        vista.chiavi.push_back(ChiaviCelleGiorno(g, i));
        vista.linee.emplace_back(archivio[i]);
    });
    const ContatoriGiorni c = conteggio.Contatori();
    const TurniMese& t = conteggio.Turni();
    // The whole year's difference, including months after this one.
    const long long minutiAnno = DiffAnno(archivio, anno);
    // The hour bank at the end of this month: every earlier year too.
    const Data fineMese{std::chrono::year_month_day_last{
        std::chrono::year{anno}, std::chrono::month_day_last{std::chrono::month{static_cast<unsigned>(mese)}}}};
    // For February 2008 fineMese is 29/02/2008, and the bank sums keys up to 20080229. A month
    // outside 1..12 gives a date that is not ok, and the bank shows 0.
    const long long banca = fineMese.ok() ? SaldoFinoA(archivio, fineMese) : 0;
    vista.etichette = {
        {"lblLav", std::to_string(c.giorniLavorati)}, {"lblRip", std::to_string(c.riposi)},
        {"lblSalti", std::to_string(c.salti)},        {"lblFerie", std::to_string(c.ferie)},
        {"lblMal", std::to_string(c.malattie)},       {"lblRec", std::to_string(c.recuperi)},
        {"lblInfra", std::to_string(c.festivi)},      {"lblVari", std::to_string(c.permessi)},
        {"lblOre", FormattaMinuti(c.minutiLavorati)}, {"lblFisso", FormattaMinuti(c.minutiPrevisti)},
        {"lblDiff", FormattaMinuti(minutiMese)},      {"lblMin", std::to_string(minutiMese)},
        {"lblDiffAnno", FormattaMinuti(minutiAnno)},  {"lblMinAnno", std::to_string(minutiAnno)},
        {"lblDiffTot", FormattaMinuti(banca)},        {"lblMinTot", std::to_string(banca)},
        {"lblMatt", std::to_string(t.mattine)},       {"lblPome", std::to_string(t.pomeriggi)},
        {"lblSera", std::to_string(t.sere)},
    };
    return vista;
}

// Months are indexed 1..12 (slot 0 unused). Rows run from January to the last month that has
// lines, so an empty month before it still gets a row of zeros. Its chart balance runs within the
// year only.
VistaRiepilogo CalcolaVistaAnno(const TabellaRighe& archivio, int anno) {
    VistaRiepilogo vista;
    // One pass over the year: each line goes to its month and to the year.
    std::array<Conteggio, 13> mesi;
    Conteggio annuale;
    int ultimo = 0;
    // A year out of range leaves `ultimo` at 0: there are no rows, and the totals are those of an
    // empty Conteggio.
    if (anno >= 1 && anno <= 9999)
        PerOgniGiorno(archivio, PrimoAnno(anno), UltimoAnno(anno), [&](std::size_t i) {
            const Giorno& g = archivio.Giorno(i);
            mesi[static_cast<std::size_t>(g.Mese())].Aggiungi(g);
            annuale.Aggiungi(g);
            ultimo = std::max(ultimo, g.Mese());
        });
    long long saldo = 0;
    for (int m = 1; m <= ultimo; ++m) {
        const ContatoriGiorni c = mesi[static_cast<std::size_t>(m)].Contatori();
        vista.righe.push_back(CelleContatori(MeseAnno(m, anno), c));
        vista.chiavi.push_back(ChiaviContatori(m, c));
        saldo += c.minutiLavorati - c.minutiPrevisti;
        // The chart label is the first three bytes of the upper-case month name.
        vista.grafico.push_back({NomeMeseMaiuscolo(m).substr(0, 3), c.minutiLavorati, c.minutiPrevisti, saldo});
    }
    const ContatoriGiorni c = annuale.Contatori();
    // The eleven total cells go to EtichetteTotaliAnno by position, so the caption "Totali anno
    // 2008:" lands under "Label1" and the minute difference under "lblDiff".
    const auto totali = CelleContatori("Totali anno " + std::to_string(anno) + ":", c);
    for (std::size_t i = 0; i < totali.size(); ++i)
        vista.etichette.emplace(EtichetteTotaliAnno[i], totali[i]);
    // Shown from the 64-bit difference: a long year never wraps around.
    vista.etichette.emplace("lblDiffOre", FormattaMinuti(c.minutiLavorati - c.minutiPrevisti));
    return vista;
}

// The map is filled beforehand with the requested years only, so lines of any other year find no
// entry and are dropped.
VistaRiepilogo CalcolaVistaAnni(const TabellaRighe& archivio, const std::vector<int>& elencoAnni) {
    VistaRiepilogo vista;
    vista.righe.reserve(elencoAnni.size());
    // One pass over the archive: each line goes to its year.
    std::map<int, Conteggio> anni;
    for (const int anno : elencoAnni)
        anni.try_emplace(anno);
    Conteggio* corrente = nullptr;
    int annoCorrente = -1;
    // 99999999 is above any yyyymmdd key, so this range covers the whole archive.
    PerOgniGiorno(archivio, 0, 99999999, [&](std::size_t i) {
        const Giorno& g = archivio.Giorno(i);
        // Lines of one year follow each other: the year is looked up when it changes.
        if (g.Anno() != annoCorrente) {
            annoCorrente = g.Anno();
            const auto trovato = anni.find(annoCorrente);
            corrente = trovato == anni.end() ? nullptr : &trovato->second;
        }
        // If lines of one year are not contiguous, the lookup simply runs again; the counts stay
        // right.
        if (corrente)
            corrente->Aggiungi(g);
    });
    ContatoriGiorni totale;
    long long saldo = 0;
    // The chart and the balance go forward in time, the rows backwards (the newest year first).
    std::vector<int> ordinati = elencoAnni;
    std::sort(ordinati.begin(), ordinati.end());
    for (const int anno : ordinati) {
        // Each year is already in the map from try_emplace above, so operator[] inserts nothing
        // here.
        const ContatoriGiorni c = anni[anno].Contatori();
        vista.righe.push_back(CelleContatori(std::to_string(anno), c));
        vista.chiavi.push_back(ChiaviContatori(anno, c));
        // The balance accumulates from the oldest listed year: for 2007 then 2008 it is 2007's
        // difference, then the sum of both.
        saldo += c.minutiLavorati - c.minutiPrevisti;
        vista.grafico.push_back({std::to_string(anno), c.minutiLavorati, c.minutiPrevisti, saldo});
        totale.giorniLavorati += c.giorniLavorati;
        totale.riposi += c.riposi;
        totale.salti += c.salti;
        totale.ferie += c.ferie;
        totale.malattie += c.malattie;
        totale.recuperi += c.recuperi;
        totale.festivi += c.festivi;
        totale.permessi += c.permessi;
        totale.minutiLavorati += c.minutiLavorati;
        totale.minutiPrevisti += c.minutiPrevisti;
    }
    // Only the rows and their keys are reversed. The chart was filled in the loop and keeps the
    // oldest-first order.
    std::reverse(vista.righe.begin(), vista.righe.end());
    std::reverse(vista.chiavi.begin(), vista.chiavi.end());
    const auto totali = CelleContatori("Totali anni:", totale);
    for (std::size_t i = 0; i < totali.size(); ++i)
        vista.etichette.emplace(EtichetteTotaliAnno[i], totali[i]);
    vista.etichette.emplace("lblDiffOre", FormattaMinuti(totale.minutiLavorati - totale.minutiPrevisti));
    return vista;
}

std::array<std::string, 10> CelleGiorno(const Giorno& g, std::size_t indice) {
    const int lavorati = g.MinutiLavorati();
    // A day with no worked minutes shows a bare "0"; any other value gets a ".00" seconds suffix
    // to look like the archive's times. The difference stays in plain minutes.
    return {NomeGiorno(g.data),
            ScriviData(g.data),
            ScriviOraArchivio(g.entrata),
            ScriviOraArchivio(g.uscita),
            g.salto ? "1" : "0",
            std::string(g.servizio),
            lavorati == 0 ? "0" : FormattaMinuti(lavorati) + ".00",
            ScriviOraArchivio(g.fisso),
            std::to_string(g.Differenza()),
            std::to_string(indice)};
}

namespace {
long long SecondiOra(const Ora& ora) {
    // For example, 07.12.00 gives 7·3600 + 12·60 = 25920 seconds.
    return ora.ore * 3600LL + ora.minuti * 60LL + ora.secondi;
}
} // namespace

ChiaviGiorno ChiaviCelleGiorno(const Giorno& g, std::size_t indice) {
    // Days since 1/1/1970, so dates sort by time. The weekday and service columns are text and
    // carry no key.
    const long long giorno = std::chrono::sys_days{g.data}.time_since_epoch().count();
    return {std::nullopt,          giorno,
            SecondiOra(g.entrata), SecondiOra(g.uscita),
            g.salto ? 1 : 0,       std::nullopt,
            g.MinutiLavorati(),    g.MinutiPrevisti(),
            g.Differenza(),        static_cast<long long>(indice)};
}

// The "Altro" key adds recuperi and permessi, as CelleContatori does, so a column's sort key
// matches the value it shows.
ChiaviRiepilogo ChiaviContatori(long long primo, const ContatoriGiorni& c) {
    return {primo,
            c.giorniLavorati,
            c.salti,
            c.riposi,
            c.festivi,
            c.ferie,
            c.malattie,
            c.recuperi + c.permessi,
            c.minutiLavorati,
            c.minutiPrevisti,
            c.minutiLavorati - c.minutiPrevisti};
}

std::array<std::string, 11> CelleContatori(std::string primo, const ContatoriGiorni& c) {
    return {std::move(primo),
            std::to_string(c.giorniLavorati),
            std::to_string(c.salti),
            std::to_string(c.riposi),
            std::to_string(c.festivi),
            std::to_string(c.ferie),
            std::to_string(c.malattie),
            std::to_string(c.recuperi + c.permessi),
            FormattaMinuti(c.minutiLavorati),
            FormattaMinuti(c.minutiPrevisti),
            std::to_string(c.minutiLavorati - c.minutiPrevisti)};
}

// Skips spaces and tabs, takes one sign, then digits up to the first non-digit: "-30 min" gives
// -30, and "+" or "abc" gives 0.
long long ValoreNumerico(std::string_view testo) {
    std::size_t i = 0;
    while (i < testo.size() && (testo[i] == ' ' || testo[i] == '\t'))
        ++i;
    bool negativo = false;
    if (i < testo.size() && (testo[i] == '-' || testo[i] == '+')) {
        negativo = testo[i] == '-';
        ++i;
    }
    long long valore = 0;
    // Cells hold at most a few million minutes; the cap only keeps a junk text from overflowing.
    for (; i < testo.size() && testo[i] >= '0' && testo[i] <= '9' && valore < 1'000'000'000'000LL; ++i)
        valore = valore * 10 + (testo[i] - '0');
    return negativo ? -valore : valore;
}

std::string MeseAnno(int mese, int anno) {
    return NomeMeseMaiuscolo(mese) + " " + std::to_string(anno);
}

int MeseDaRiga(std::string_view testo) {
    const auto spazio = testo.find(' ');
    // With no space, find gives npos and substr keeps the whole text.
    return MeseDaNome(testo.substr(0, spazio));
}

std::string TitoloMese(int mese, int anno) {
    return "Orari di servizio del mese di " + Maiuscolo(NomeMese(mese)) + " " + std::to_string(anno);
}

std::string TitoloAnno(int anno) {
    return "Riepilogo orari di servizio ANNO " + std::to_string(anno);
}

std::string TitoloAnni(const std::vector<int>& elencoAnni) {
    std::string titolo = "Riepilogo orari di servizio ANNI ";
    if (elencoAnni.empty())
        return titolo;
    // The range shows the smallest and largest year whatever the list's order. An empty list
    // leaves the bare prefix.
    const auto [primo, ultimo] = std::minmax_element(elencoAnni.begin(), elencoAnni.end());
    return titolo + std::to_string(*primo) + " - " + std::to_string(*ultimo);
}

bool RigaTrovata(const Giorno& giorno, ModoRicerca modo, std::string_view servizio) {
    switch (modo) {
    case ModoRicerca::Servizio:
        return giorno.servizio == servizio;
    case ModoRicerca::Salti:
        return giorno.salto;
    case ModoRicerca::Festivi:
        // Holidays are found by date alone; the service text plays no part.
        return FestaInfrasettimanale(giorno.data);
    }
    return false;
}

std::string TitoloRicerca(int anno, int mese, ModoRicerca modo, std::string_view servizio) {
    std::string titolo = "Ricerca orari di servizio: ";
    // Any month outside 1..12, including 0 for the whole year, leaves the month name out.
    if (mese >= 1 && mese <= 12)
        titolo += Maiuscolo(NomeMese(mese)) + " ";
    titolo += std::to_string(anno);
    switch (modo) {
    case ModoRicerca::Servizio:
        titolo += " - Servizio: ";
        titolo += servizio;
        break;
    case ModoRicerca::Salti:
        titolo += " - Salti di riposo";
        break;
    case ModoRicerca::Festivi:
        titolo += " - Festività infrasettimanali";
        break;
    }
    return titolo;
}

std::vector<int> MesiConGiorni(const TabellaRighe& archivio, int anno) {
    std::array<bool, 13> presenti{};
    for (std::size_t i = 0; i < archivio.size(); ++i)
        if (archivio.Chiave(i) >= 0 && archivio.Chiave(i) / 10000 == anno)
            presenti[static_cast<std::size_t>(archivio.Chiave(i) / 100 % 100)] = true;
    std::vector<int> mesi;
    for (int m = 1; m <= 12; ++m)
        if (presenti[static_cast<std::size_t>(m)])
            mesi.push_back(m);
    return mesi;
}

void TotaliRicerca::Aggiungi(const Giorno& giorno) {
    ++giorni;
    lavorati += giorno.MinutiLavorati();
    previsti += giorno.MinutiPrevisti();
    differenza += giorno.Differenza();
}

VistaMese CalcolaRicerca(const TabellaRighe& archivio, int anno, int mese, ModoRicerca modo,
                         std::string_view servizio) {
    VistaMese vista;
    TotaliRicerca t;
    // `mese` 0 searches the whole year. Unlike the month view, `linee` is left empty here.
    const int da = mese == 0 ? PrimoAnno(anno) : PrimoMese(anno, mese);
    const int a = mese == 0 ? UltimoAnno(anno) : UltimoMese(anno, mese);
    PerOgniGiorno(archivio, da, a, [&](std::size_t i) {
        const Giorno& g = archivio.Giorno(i);
        if (!RigaTrovata(g, modo, servizio))
            return;
        t.Aggiungi(g);
        vista.righe.push_back(CelleGiorno(g, i));
        vista.chiavi.push_back(ChiaviCelleGiorno(g, i));
    });
    vista.etichette = {
        {"lblLav", std::to_string(t.giorni)},     {"lblOre", FormattaMinuti(t.lavorati)},
        {"lblFisso", FormattaMinuti(t.previsti)}, {"lblDiff", FormattaMinuti(t.differenza)},
        {"lblMin", std::to_string(t.differenza)},
    };
    return vista;
}

} // namespace tempix::riepiloghi
