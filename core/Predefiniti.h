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
//     festivi_ore_giorno=1
//     turno=Notte;21.00.00;07.00.00;10.00.00
//
// A defined shift (name, entry, exit, optional expected hours of its own)
// wins over what the archive's history proposes for that service.
#include "core/Calendario.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tempix {

struct TurnoDefinito {
    std::string nome;               // the service text, exactly
    std::string entrata;            // "hh.nn.ss"
    std::string uscita;             // "hh.nn.ss"
    std::optional<std::string> ore; // its own expected hours; none: the date's
    friend bool operator==(const TurnoDefinito&, const TurnoDefinito&) = default;
};

struct Predefiniti {
    std::array<std::optional<std::string>, 7> ore; // Monday first, "hh.nn.ss"
    std::optional<Ricorrenza> patrono;
    // A weekday holiday proposes 0 expected hours unless the contract counts them.
    bool festiviConOre = false;
    std::vector<TurnoDefinito> turni;
    friend bool operator==(const Predefiniti&, const Predefiniti&) = default;
};

// The file's text read back; lines that are not understood (a wrong time, a
// day that no year has) are left out, so a file edited by hand never stops
// the program.
Predefiniti LeggiPredefiniti(std::string_view testo);
// The file's text (ASCII, CR LF); empty when nothing is set.
std::string ScriviPredefiniti(const Predefiniti& predefiniti);

// The defined shift named exactly `nome`; nothing when none is.
const TurnoDefinito* TrovaTurno(const Predefiniti& predefiniti, std::string_view nome);

// The keys of the weekdays in the file, Monday first.
inline constexpr std::array<std::string_view, 7> ChiaviGiorni{"lunedi",  "martedi", "mercoledi", "giovedi",
                                                              "venerdi", "sabato",  "domenica"};

} // namespace tempix
