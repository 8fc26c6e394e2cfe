#pragma once
// One valid archive line as typed values: what every count, summary and
// form reads, so no one splits the line's text again.
#include "core/Calendario.h"
#include "core/Ore.h"

#include <cstdint>
#include <string_view>

namespace tempix {

enum class TipoGiorno : std::uint8_t {
    Lavorativo, // any other text: the name of a worked service
    Riposo,
    Ferie,
    Recupero,
    Malattia,
    Permesso,        // the generic "Permesso": a day of leave, like the counted kinds
    PermessoContato, // "Permesso sindacale", "Motivi familiari", "Donazione sangue", "Permesso elettorale"
};

// The kind of a service text, compared exactly (letter case included).
TipoGiorno ClassificaServizio(std::string_view servizio);

struct Giorno {
    Data data{};
    Ora entrata;
    Ora uscita;
    Ora fisso; // the expected hours
    bool salto = false;
    TipoGiorno tipo = TipoGiorno::Lavorativo;
    // Points into the text the line was read from (UTF-8): good while that
    // text is, as the lines of a table are until the table changes.
    std::string_view servizio;

    int Chiave() const { return ChiaveNumerica(data); } // yyyymmdd
    int Anno() const { return static_cast<int>(data.year()); }
    int Mese() const { return static_cast<int>(static_cast<unsigned>(data.month())); }
    int MinutiLavorati() const { return tempix::MinutiLavorati(entrata, uscita); }
    int MinutiPrevisti() const { return fisso.Minuti(); }
    // Worked minus expected minutes.
    int Differenza() const { return MinutiLavorati() - MinutiPrevisti(); }
};

} // namespace tempix
