#pragma once
// What the forms and the views say about a day already recorded: a short
// description of its line, and the times a service's recent days give as the
// template of that shift.
#include "core/TabellaRighe.h"

#include <optional>
#include <string>
#include <string_view>

namespace tempix {

// Entry and exit as the entry forms show them ("hh.nn.ss"). The expected
// hours are not part of it: they come from the date, so one unusual day never
// sets the hours of the next.
struct ModelloTurno {
    std::string entrata;
    std::string uscita;
    friend bool operator==(const ModelloTurno&, const ModelloTurno&) = default;
};

// The entry and exit most common among the last ten days whose service is
// exactly `servizio` (on a tie, the pair used latest: the latest date, and of
// two lines of that date the later one); nothing when no valid line has that
// service. One short day among ten ordinary ones changes nothing.
std::optional<ModelloTurno> ModelloDelServizio(const TabellaRighe& archivio, std::string_view servizio);

// "martedì 8/12/2026, Mattina 7.00.00-13.00.00": weekday, date and service
// of a line, with its times as stored unless both are "0" (a day off). A
// line that is not valid comes back as it is.
std::string DescriviGiorno(std::string_view riga);

} // namespace tempix
