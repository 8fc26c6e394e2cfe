#pragma once
// The texts the four views show, built from archive lines and counters
// without any window, so tests and benchmarks call them directly.
#include "core/Contatori.h"
#include "core/TabellaRighe.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tempix::riepiloghi {

// The ten cells of a month or search row from a RigheAnno / RigheMese line:
// weekday, date, entry, exit, skipped-rest flag, service, worked hours,
// expected hours, difference in minutes, Archivio index. Nothing when the
// line is damaged (such a line is never shown).
std::optional<std::array<std::string, 10>> CelleGiorno(std::string_view rigaTabella);

// The eleven cells of a year-view or multi-year row: `primo` (the month or the
// year), the day counts, worked and expected hours and the difference in minutes.
std::array<std::string, 11> CelleContatori(std::string primo, const ContatoriGiorni& c);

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

// Whether a table line is found by the search; damaged lines never are.
bool RigaTrovata(std::string_view rigaTabella, ModoRicerca modo, std::string_view servizio);

// The search caption; `mese` 0 means the whole year.
std::string TitoloRicerca(int anno, int mese, ModoRicerca modo, std::string_view servizio);

// The number of different months among the Archivio lines of a year.
int MesiDistinti(const TabellaRighe& archivio, int anno);

// "Tutti" and the first n month names ("Gennaio" ...).
std::vector<std::string> ElencoMesiRicerca(int n);

// Totals of the search panel, accumulated row by row from the grid's cells.
struct TotaliRicerca {
    long long giorni = 0;
    long long lavorati = 0;
    long long previsti = 0;
    long long differenza = 0;

    void Aggiungi(std::string_view entrata, std::string_view uscita, std::string_view previste,
                  std::string_view differenzaMinuti);
};

} // namespace tempix::riepiloghi
