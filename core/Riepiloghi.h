#pragma once
// The texts the four views show, built from archive lines and counters
// without any window, so tests and benchmarks call them directly.
#include "core/Calendario.h"
#include "core/Contatori.h"
#include "core/Giorno.h"
#include "core/TabellaRighe.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tempix::riepiloghi {

// The column titles of the day rows (month view and search; the last one,
// the archive index, is hidden) and of the year and multi-year rows.
inline constexpr std::array<std::string_view, 10> TitoliGiorno{
    "Giorno", "Data", "Entrata", "Uscita", "Salto riposo", "Servizio", "Ore lav.", "Previste", "Differenza", "Indice"};
inline constexpr std::array<std::string_view, 11> TitoliAnno{"Mese",           "Giornate",     "Salti",     "Riposi",
                                                             "Fest. Infr.",    "Ferie",        "Malattia",  "Altro",
                                                             "Ore lavorative", "Ore previste", "Differenza"};
inline constexpr std::array<std::string_view, 11> TitoliAnni{"Anno",           "Giornate",     "Salti",     "Riposi",
                                                             "Fest. Infr.",    "Ferie",        "Malattia",  "Altro",
                                                             "Ore lavorative", "Ore previste", "Differenza"};

// The labels of the year view's totals, one under each column ("Label1"
// under "Mese"), as CalcolaVistaAnno names them.
inline constexpr std::array<std::string_view, 11> EtichetteTotaliAnno{"Label1",    "lblGior",   "lblSal", "lblRip",
                                                                      "lblFest",   "lblFerie",  "lblMal", "lblAltro",
                                                                      "lblOrelav", "lblOrepre", "lblDiff"};

// True when the archive holds a line of that month.
bool MeseConGiorni(const TabellaRighe& archivio, int anno, int mese);
// Sum of the daily differences (minutes) over every Archivio line of that year.
long long DiffAnno(const TabellaRighe& archivio, int anno);

// The hour bank: the balance (minutes) of every line up to that day
// included, each day's difference computed as the views compute it.
long long SaldoFinoA(const TabellaRighe& archivio, const Data& giorno);
// The main window's line on the hour bank up to today.
std::string TestoBancaOre(const TabellaRighe& archivio, const Data& oggi);

// One bar pair of a chart: a month of a year or a year of the archive, its
// worked and expected minutes, and the balance so far (within the year for
// the months; since the first year for the years, the hour bank).
struct PuntoGrafico {
    std::string etichetta;
    long long lavorati = 0;
    long long previsti = 0;
    long long saldo = 0;
    friend bool operator==(const PuntoGrafico&, const PuntoGrafico&) = default;
};

// The texts a view shows beside its grid, by the objectName of their labels.
using Etichette = std::map<std::string, std::string, std::less<>>;

// The sort keys of a row's cells, for the columns that show a number: a date as a day count (days since
// 1/1/1970), a time in seconds since midnight, hours and differences in minutes, counts as they are;
// nothing for a text column. The grids sort by these, never by the text shown.
using ChiaviGiorno = std::array<std::optional<long long>, 10>;
using ChiaviRiepilogo = std::array<std::optional<long long>, 11>;

// Everything the month view shows for one month: its rows, in date order,
// and its statistics, the hour bank at the end of the month among them
// ("lblDiffTot", "lblMinTot").
struct VistaMese {
    std::vector<std::array<std::string, 10>> righe;
    std::vector<ChiaviGiorno> chiavi; // one per row
    std::vector<std::string> linee; // each row's archive line, as stored (month view only)
    Etichette etichette;
};
VistaMese CalcolaVistaMese(const TabellaRighe& archivio, int anno, int mese);

// The year view (one row per month up to the last month with days, then the
// year's totals) and the multi-year view (one row per year of `elencoAnni`, newest first,
// then the totals of every year under the same label names, "Label1" to
// "lblDiffOre"). Both carry their chart, in calendar order.
struct VistaRiepilogo {
    std::vector<std::array<std::string, 11>> righe;
    std::vector<ChiaviRiepilogo> chiavi; // one per row
    Etichette etichette;
    std::vector<PuntoGrafico> grafico;
};
VistaRiepilogo CalcolaVistaAnno(const TabellaRighe& archivio, int anno);
VistaRiepilogo CalcolaVistaAnni(const TabellaRighe& archivio, const std::vector<int>& elencoAnni);

// The ten cells of a month or search row from the day of Archivio line
// `indice`: weekday, date, entry, exit, skipped-rest flag, service, worked
// hours, expected hours, difference in minutes, Archivio index.
std::array<std::string, 10> CelleGiorno(const Giorno& giorno, std::size_t indice);

ChiaviGiorno ChiaviCelleGiorno(const Giorno& giorno, std::size_t indice);

// The eleven cells of a year-view or multi-year row: `primo` (the month or the
// year), the day counts, worked and expected hours and the difference in minutes.
std::array<std::string, 11> CelleContatori(std::string primo, const ContatoriGiorni& c);

// `primo` is the first column's key: the month (1-12) or the year.
ChiaviRiepilogo ChiaviContatori(long long primo, const ContatoriGiorni& c);

// The leading whole number of a cell text ("-30" gives -30, "" gives 0).
long long ValoreNumerico(std::string_view testo);

// "Marzo 2008": the first column of a year-view row.
std::string MeseAnno(int mese, int anno);
// The month named by a year-view row ("Marzo 2008" gives 3); 0 when none.
int MeseDaRiga(std::string_view testo);

std::string TitoloMese(int mese, int anno);
std::string TitoloAnno(int anno);
std::string TitoloAnni(const std::vector<int>& elencoAnni);

enum class ModoRicerca { Servizio = 0, Salti = 1, Festivi = 2 };

// Whether a day is found by the search.
bool RigaTrovata(const Giorno& giorno, ModoRicerca modo, std::string_view servizio);

// The search caption; `mese` 0 means the whole year.
std::string TitoloRicerca(int anno, int mese, ModoRicerca modo, std::string_view servizio);

// The months (1-12) that have lines in a year, in calendar order: the search
// offers "Tutti" and these.
std::vector<int> MesiConGiorni(const TabellaRighe& archivio, int anno);

// Totals of the search panel, accumulated day by day.
struct TotaliRicerca {
    long long giorni = 0;
    long long lavorati = 0;
    long long previsti = 0;
    long long differenza = 0;

    void Aggiungi(const Giorno& giorno);
};

// What a search finds in a year (`mese` 0) or one of its months: the rows, in
// date order, and the search panel's totals.
VistaMese CalcolaRicerca(const TabellaRighe& archivio, int anno, int mese, ModoRicerca modo, std::string_view servizio);

} // namespace tempix::riepiloghi
