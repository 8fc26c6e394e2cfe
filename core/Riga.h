#pragma once
// One archive line: "data;entrata;uscita;salto;servizio;fisso".
#include "core/Calendario.h"
#include "core/Esito.h"
#include "core/Giorno.h"
#include "core/Ore.h"

#include <optional>
#include <string>
#include <string_view>

namespace tempix {

// The one reading of a line: a valid line gives its typed day, whose
// service points into `riga`. A line is valid when it has exactly six fields,
// field 0 is a date, fields 1, 2 and 5 are hour texts, field 3 is "0" or "1"
// and field 4 passes ValidaServizio; nothing otherwise.
std::optional<Giorno> LeggiRiga(std::string_view riga);

// Refuses a service text that holds ";", a line break or another control
// character, or a character Windows-1252 cannot hold (or is not valid UTF-8);
// the reason is ready to show. An empty text is the forms' own check.
Esito ValidaServizio(std::string_view servizio);

// Checks a whole line before it is written; the reason is ready to show.
Esito ValidaRiga(std::string_view riga);
// The same check without the reason.
bool RigaValida(std::string_view riga);
// The date of a valid line; nothing when the line is not valid.
std::optional<Data> DataRigaValida(std::string_view riga);

// The date of a valid line as the number yyyymmdd; -1 when the line is not valid.
int ChiaveRiga(std::string_view riga);

// One line at the start of the archive file's bytes, read in a single pass.
struct RigaFile {
    std::size_t lunghezza = 0; // the line without its line end
    std::size_t avanti = 0;    // up to the next line: the line and its line end
    int chiave = 0;            // the date as yyyymmdd
    bool cp1252 = false;       // the service holds Windows-1252 letters beyond ASCII
    Giorno giorno;             // its values; the service only when not cp1252
};
// True when `byte` starts with a valid archive line in the forms the program
// writes: "d/m/yyyy" (either part with one or two digits), times "0",
// "h.nn.ss" or "hh.nn.ss", ended by CR LF, LF or the end of the bytes.
// False tells nothing about validity: the caller then takes the general path.
// This is LeggiRiga's own fast path for the file's bytes, not another reading.
bool LeggiRigaFile(std::string_view byte, RigaFile& riga);

// Builds the stored line from the entry-form texts: date "dd/mm/yyyy",
// times "hh.nn.ss" (stored as by NormalizzaOra), the skipped-rest flag, the
// service and the expected hours. The caller validates first (ValidaRiga on
// the result tells what is wrong).
std::string ComponiRiga(std::string_view data, std::string_view entrata, std::string_view uscita, bool salto,
                        std::string_view servizio, std::string_view fisso);

} // namespace tempix
