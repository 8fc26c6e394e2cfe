#pragma once
// The counters shown by the month, year and multi-year views, from the typed
// days of the archive. All sums are 32-bit or wider.
#include "core/Giorno.h"
#include "core/TabellaRighe.h"

namespace tempix {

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

// Counts days given one by one, in date order (a date's lines follow each
// other, as in the archive). The day counters count dates, each at most once:
// rest, leave, sick and recovery days are the dates with a line of that kind;
// skipped rests the dates with the flag; weekday holidays the holiday dates
// with a line of any other kind; permission days the other dates with a
// "Permesso" or counted leave line; worked days the dates with a worked
// service and no skipped-rest flag. The minutes are summed by line.
class Conteggio {
public:
    void Aggiungi(const Giorno& giorno);
    ContatoriGiorni Contatori() const;
    // The service split; days with entry 00.00.00 are not counted.
    const TurniMese& Turni() const { return turni_; }

private:
    // Adds the date gathered so far to `c`.
    void Chiudi(ContatoriGiorni& c) const;

    ContatoriGiorni c_;
    TurniMese turni_;
    int ultimaChiave_ = -1;
    Data ultimaData_{};
    unsigned segni_ = 0; // what the lines of the date being gathered hold
};

// The lines of a table whose date (yyyymmdd) lies in [da, a]; lines that are
// not valid are left out of every counter.
ContatoriGiorni ContaGiorni(const TabellaRighe& tabella, int da = 0, int a = 99999999);
TurniMese ContaTurni(const TabellaRighe& tabella, int da = 0, int a = 99999999);

} // namespace tempix
