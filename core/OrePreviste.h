#pragma once
// The expected hours the forms propose for a day, and the lines whose stored
// expected hours differ from what the settings give for their date and kind.
//
// A day's hours are its weekday's own, or the single default; a weekday
// holiday expects none unless the settings say the contract counts them. A
// further line on a date proposes what remains of them, so a split day
// expects the day's hours once.
#include "core/Calendario.h"
#include "core/Predefiniti.h"
#include "core/TabellaRighe.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tempix {

// The settings the proposals come from: the single default of "orepre.txt"
// and what "predefiniti.txt" holds.
struct RegoleOre {
    std::string predefinita = "07.12.00"; // "hh.nn.ss"
    Predefiniti predefiniti;
};

// The expected minutes of a date: its weekday's own hours or the single
// default; 0 on a weekday holiday unless `festiviConOre`.
int MinutiDelGiorno(const RegoleOre& regole, const Data& data);

// The minutes a line of `servizio` on `data` expects when the date's other
// lines already expect `giaPrevisti`: none for a rest, leave, sick or
// permission day; a defined shift's own hours when it has them; otherwise (a
// worked service, "Recupero", a skipped rest) what remains of the date's
// hours, never below 0.
int MinutiProposti(const RegoleOre& regole, const Data& data, std::string_view servizio, bool salto, int giaPrevisti);

// The expected minutes the archive's lines of `data` hold, leaving out one
// line equal to `escludi` (the line an edit form is changing).
int MinutiGiaPrevisti(const TabellaRighe& archivio, const Data& data, std::string_view escludi = {});

// "hh.nn.ss" of a number of minutes within a day.
std::string OraDaMinuti(int minuti);

// A line whose expected hours differ from what the settings give today.
struct Ricalcolo {
    std::size_t indice = 0; // in the archive
    std::string riga;       // as stored
    std::string nuova;      // the same line with the expected hours the settings give
    friend bool operator==(const Ricalcolo&, const Ricalcolo&) = default;
};

// The lines of one month to rewrite, in archive order. A date's lines are
// proposed in turn as the form proposes them (the first takes the day's
// hours, a further one what remains); a date whose lines already add up to
// what they should is left alone, however they share it.
std::vector<Ricalcolo> DaRicalcolare(const TabellaRighe& archivio, const RegoleOre& regole, int anno, int mese);

} // namespace tempix
