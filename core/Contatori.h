#pragma once
// The kinds of day of the service field and the counters shown by the month,
// year and multi-year views. All sums are 32-bit or wider.
#include <string>
#include <string_view>
#include <vector>

namespace tempix {

enum class TipoGiorno {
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

struct ContatoriGiorni {
    int giorniLavorati = 0;
    int riposi = 0;
    int salti = 0;
    int ferie = 0;
    int malattie = 0;
    int recuperi = 0;
    int festivi = 0;
    int permessi = 0;
    long long minutiLavorati = 0;
    long long minutiPrevisti = 0;
    friend bool operator==(const ContatoriGiorni&, const ContatoriGiorni&) = default;
};

struct TurniMese {
    int mattine = 0;   // entry hour < 11
    int pomeriggi = 0; // 11 <= entry hour < 18
    int sere = 0;      // entry hour >= 18
    friend bool operator==(const TurniMese&, const TurniMese&) = default;
};

// Counts a table of archive lines (six or seven fields); lines that do not
// parse are left out of every counter. The day counters count dates, each at
// most once: rest, leave, sick and recovery days are the dates with a line of
// that kind; skipped rests the dates with the flag; weekday holidays the
// holiday dates with a line of any other kind; permission days the other
// dates with a "Permesso" or counted leave line; worked days the dates with a
// worked service and no skipped-rest flag. The minutes are summed by line.
ContatoriGiorni ContaGiorni(const std::vector<std::string>& righe);

// The service split of a table of lines; days with entry "0" are not counted.
TurniMese ContaTurni(const std::vector<std::string>& righe);

// Lines whose date text equals that of the line before it (split days).
int ContaDateRipetute(const std::vector<std::string>& righe);

} // namespace tempix
