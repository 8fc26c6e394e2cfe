#pragma once
// What the forms and the views say about a day already recorded: a short
// description of its line, and the times the latest day of a service gives
// as the template of that shift.
#include "core/TabellaRighe.h"

#include <optional>
#include <string>
#include <string_view>

namespace tempix {

// Entry, exit and expected hours as the entry forms show them ("hh.nn.ss").
struct ModelloTurno {
    std::string entrata;
    std::string uscita;
    std::string fisso;
    friend bool operator==(const ModelloTurno&, const ModelloTurno&) = default;
};

// The times of the most recent day whose service is exactly `servizio`
// (the latest date; of two lines of that date, the later one); nothing
// when no valid line has that service.
std::optional<ModelloTurno> ModelloDelServizio(const TabellaRighe& archivio, std::string_view servizio);

// "martedì 8/12/2026, Mattina 7.00.00-13.00.00": weekday, date and service
// of a line, with its times as stored unless both are "0" (a day off). A
// line that is not valid comes back as it is.
std::string DescriviGiorno(std::string_view riga);

} // namespace tempix
