#pragma once
// What the user can set beside the single default of "orepre.txt": expected
// hours for each weekday (an office worker: 7.12.00 Monday to Friday, 0 on
// Saturday and Sunday) and the patron saint's day. They live in their own
// small file, "predefiniti.txt", so the archive and "orepre.txt" stay as
// they are; a weekday without its own value takes the single default.
//
//     lunedi=07.12.00
//     sabato=00.00.00
//     patrono=19/09
#include "core/Calendario.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tempix {

struct Predefiniti {
    std::array<std::optional<std::string>, 7> ore; // Monday first, "hh.nn.ss"
    std::optional<Ricorrenza> patrono;
    friend bool operator==(const Predefiniti&, const Predefiniti&) = default;
};

// The file's text read back; lines that are not understood (a wrong time, a
// day that no year has) are left out, so a file edited by hand never stops
// the program.
Predefiniti LeggiPredefiniti(std::string_view testo);
// The file's text (ASCII, CR LF); empty when nothing is set.
std::string ScriviPredefiniti(const Predefiniti& predefiniti);

// The keys of the weekdays in the file, Monday first.
inline constexpr std::array<std::string_view, 7> ChiaviGiorni{"lunedi",  "martedi", "mercoledi", "giovedi",
                                                              "venerdi", "sabato",  "domenica"};

} // namespace tempix
