#pragma once
// The geometry of the year and multi-year charts, shared by the views that
// paint them and the reports that draw them into the PDF: the axes with
// readable ticks, and where every bar and every point of the balance line
// stands. Positions are fractions of the plot area, x from its left edge and
// y from its bottom edge (0 to 1), so each drawer only scales them to its own
// rectangle, flipping y when its y grows downward.
#include "core/Riepiloghi.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tempix::grafico {

// A linear axis in minutes, from `minimo` to `massimo`, with a tick every
// `passo`; both ends are multiples of the step.
struct Scala {
    long long minimo = 0;
    long long massimo = 60;
    long long passo = 60;

    std::size_t Intervalli() const;
    // The tick values, from minimo to massimo included.
    std::vector<long long> Tacche() const;
    // Where a value lies on the axis: 0 at minimo, 1 at massimo.
    double Frazione(long long minuti) const;
    friend bool operator==(const Scala&, const Scala&) = default;
};

// The smallest readable step of at least `minuti`: 1, 2, 5, 10, 15 or 30
// minutes, then 1, 2 or 5 hours times a power of ten (1, 2, 5, 10, 20, 50 ...).
long long PassoLeggibile(long long minuti);

// The axis that covers `basso` to `alto` (and 0) in at most `intervalli`
// steps, with the smallest readable step that allows it.
Scala ScalaLeggibile(long long basso, long long alto, std::size_t intervalli = 5);

// The axis that covers `basso` to `alto` (and 0) in exactly `intervalli`
// steps: the balance axis, whose ticks fall on the hours axis' grid lines.
Scala ScalaConIntervalli(long long basso, long long alto, std::size_t intervalli);

// A tick's text: whole hours ("120", "-10") when the step is whole hours,
// otherwise hours and minutes as everywhere else ("1.30").
std::string EtichettaTacca(long long minuti, const Scala& scala);

// One slot of the chart: a month or a year, with its bar pair and its point
// of the balance line. The worked bar stands left of the slot's middle, the
// expected one right of it, both from the hours axis' zero.
struct Colonna {
    std::string etichetta;
    double centro = 0;     // x of the middle of the slot
    double lavoratiDa = 0; // x of the worked bar's left edge
    double previstiDa = 0; // x of the expected bar's left edge
    double larghezza = 0;  // width of each bar
    double lavorati = 0;   // y of the worked bar's end
    double previsti = 0;   // y of the expected bar's end
    double saldo = 0;      // y of the balance, on the balance axis
};

struct ModelloGrafico {
    Scala ore;                    // left axis: worked and expected hours
    Scala saldo;                  // right axis: the running balance, on the same grid lines
    double base = 0;              // y of the hours axis' zero, where the bars start
    double zeroSaldo = 0;         // y of the balance's zero line
    std::vector<Colonna> colonne; // in the order of the points (calendar order)
};

// The whole chart of a year (one point per month) or of the archive (one per
// year). An empty list gives no slots and axes of one hour.
ModelloGrafico CalcolaModelloGrafico(const std::vector<riepiloghi::PuntoGrafico>& punti);

// The slots that get their label under the axis when each slot is
// `larghezzaColonna` wide and a label needs `larghezzaEtichetta` (same unit,
// room between labels included): every slot when they fit, otherwise every
// second, third ... counted back from the last, so the latest is always named.
std::vector<std::size_t> ColonneConEtichetta(std::size_t colonne, double larghezzaColonna, double larghezzaEtichetta);

} // namespace tempix::grafico
