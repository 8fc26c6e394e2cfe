/*
 * Computes the chart geometry: axes in minutes whose ends are multiples of a readable step, and
 * each slot's bar and balance positions as fractions of the plot. CalcolaModelloGrafico gathers
 * the points' extremes and builds the hours axis with ScalaLeggibile. It then builds the balance
 * axis with ScalaConIntervalli, using the hours axis' interval count, so both axes share grid
 * lines. Both axis builders start from the smallest readable step for the span and move up through
 * PassoLeggibile until the rounded ends fit. ColonneConEtichetta stands apart and only chooses
 * which slots get labels.
 */
#include "core/ScalaGrafico.h"

#include "core/Ore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tempix::grafico {
namespace {

// Division rounded towards minus and plus infinity, for axis ends below zero too.
long long DivisoGiu(long long a, long long b) {
    // C++ division truncates towards zero. For -90/300, q is 0 and the remainder -90 has a sign
    // that differs from the divisor's, so the result is -1.
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
long long DivisoSu(long long a, long long b) {
    // For 500/120, q is 4 and the remainder 20 has the same sign as the divisor, so the result is
    // 5.
    const long long q = a / b;
    return (a % b != 0 && (a < 0) == (b < 0)) ? q + 1 : q;
}

// The span an axis must cover: the values and zero, never empty (an axis of
// one hour when there is nothing to show).
void Estremi(long long& basso, long long& alto) {
    basso = std::min(basso, 0LL);
    alto = std::max(alto, 0LL);
    if (alto == basso)
        alto = basso + 60;
}

} // namespace

std::size_t Scala::Intervalli() const {
    // A step of zero or less counts no intervals instead of dividing by zero.
    return passo > 0 ? static_cast<std::size_t>((massimo - minimo) / passo) : 0;
}

std::vector<long long> Scala::Tacche() const {
    std::vector<long long> tacche;
    for (std::size_t i = 0; i <= Intervalli(); ++i)
        tacche.push_back(minimo + static_cast<long long>(i) * passo);
    return tacche;
}

double Scala::Frazione(long long minuti) const {
    // An axis with no span maps every value to 0 instead of dividing by zero.
    if (massimo == minimo)
        return 0;
    return static_cast<double>(minuti - minimo) / static_cast<double>(massimo - minimo);
}

long long PassoLeggibile(long long minuti) {
    // Below an hour the steps divide the hour; from an hour up they are the
    // usual 1, 2, 5 of whole hours.
    for (const long long p : {1LL, 2LL, 5LL, 10LL, 15LL, 30LL})
        if (minuti <= p)
            return p;
    // Zero or negative input has already returned 1 above. For example, 118 minutes first passes
    // the 60 step and then returns 120.
    for (long long ore = 1;; ore *= 10) {
        for (const long long f : {1LL, 2LL, 5LL}) {
            const long long passo = 60 * ore * f;
            if (minuti <= passo)
                return passo;
        }
        // Stops before the next power of ten could overflow and returns the largest step
        // reachable, so the callers see the step stop growing.
        if (ore > std::numeric_limits<long long>::max() / 6000)
            return 60 * ore * 5;
    }
}

// With basso -90, alto 500 and 5 intervals, the span of 590 gives 118 per interval and a first
// step of 120. That yields -120 to 600, which is 6 intervals. The step then becomes 300, giving
// -300 to 600 in 3 intervals.
Scala ScalaLeggibile(long long basso, long long alto, std::size_t intervalli) {
    Estremi(basso, alto);
    const auto n = static_cast<long long>(std::max<std::size_t>(intervalli, 1));
    Scala s;
    s.passo = PassoLeggibile(DivisoSu(alto - basso, n));
    for (;;) {
        s.minimo = DivisoGiu(basso, s.passo) * s.passo;
        s.massimo = DivisoSu(alto, s.passo) * s.passo;
        // Rounding both ends outwards may cost one step more than the span.
        const long long prossimo = PassoLeggibile(s.passo + 1);
        // prossimo <= passo happens only once PassoLeggibile can no longer grow, and it ends the
        // loop there.
        if ((s.massimo - s.minimo) / s.passo <= n || prossimo <= s.passo)
            return s;
        s.passo = prossimo;
    }
}

Scala ScalaConIntervalli(long long basso, long long alto, std::size_t intervalli) {
    Estremi(basso, alto);
    const auto n = static_cast<long long>(std::max<std::size_t>(intervalli, 1));
    Scala s;
    s.passo = PassoLeggibile(DivisoSu(alto - basso, n));
    for (;;) {
        s.minimo = DivisoGiu(basso, s.passo) * s.passo;
        // The top is not rounded from alto but set exactly n steps above the bottom, so this axis
        // has as many intervals as the axis it follows.
        s.massimo = s.minimo + n * s.passo;
        const long long prossimo = PassoLeggibile(s.passo + 1);
        if (s.massimo >= alto || prossimo <= s.passo)
            return s;
        s.passo = prossimo;
    }
}

std::string EtichettaTacca(long long minuti, const Scala& scala) {
    // A whole-hour tick on a whole-hour axis prints as its hour count: -600 minutes on a
    // 300-minute step gives "-10".
    if (scala.passo % 60 == 0 && minuti % 60 == 0)
        return std::to_string(minuti / 60);
    return FormattaMinuti(minuti);
}

ModelloGrafico CalcolaModelloGrafico(const std::vector<riepiloghi::PuntoGrafico>& punti) {
    // The extremes start at 0, so an empty list leaves them at 0 and Estremi widens that to one
    // hour.
    long long oreMin = 0, oreMax = 0, saldoMin = 0, saldoMax = 0;
    for (const auto& p : punti) {
        oreMin = std::min({oreMin, p.lavorati, p.previsti});
        oreMax = std::max({oreMax, p.lavorati, p.previsti});
        saldoMin = std::min(saldoMin, p.saldo);
        saldoMax = std::max(saldoMax, p.saldo);
    }
    ModelloGrafico m;
    m.ore = ScalaLeggibile(oreMin, oreMax);
    // Passing the hours axis' interval count puts both axes' ticks at the same fractions.
    m.saldo = ScalaConIntervalli(saldoMin, saldoMax, m.ore.Intervalli());
    m.base = m.ore.Frazione(0);
    m.zeroSaldo = m.saldo.Frazione(0);
    if (punti.empty())
        return m;

    const double slot = 1.0 / static_cast<double>(punti.size());
    // A pair takes about two thirds of its slot; a few slots do not make
    // bars as wide as a quarter of the chart.
    const double larghezza = std::min(slot * 0.33, 0.06);
    const double spazio = larghezza * 0.1;
    m.colonne.reserve(punti.size());
    for (std::size_t i = 0; i < punti.size(); ++i) {
        const auto& p = punti[i];
        Colonna c;
        c.etichetta = p.etichetta;
        c.centro = (static_cast<double>(i) + 0.5) * slot;
        // The worked bar ends half a gap left of the centre and the expected bar starts half a gap
        // right of it.
        c.lavoratiDa = c.centro - spazio / 2 - larghezza;
        c.previstiDa = c.centro + spazio / 2;
        c.larghezza = larghezza;
        c.lavorati = m.ore.Frazione(p.lavorati);
        c.previsti = m.ore.Frazione(p.previsti);
        c.saldo = m.saldo.Frazione(p.saldo);
        m.colonne.push_back(std::move(c));
    }
    return m;
}

std::vector<std::size_t> ColonneConEtichetta(std::size_t colonne, double larghezzaColonna, double larghezzaEtichetta) {
    std::vector<std::size_t> scelte;
    if (colonne == 0)
        return scelte;
    std::size_t ogni = colonne;
    // With no usable column width, only the last slot is labelled. Twelve slots with a label 2.5
    // columns wide give ogni 3, which picks slots 2, 5, 8 and 11.
    if (larghezzaColonna > 0)
        ogni = static_cast<std::size_t>(std::max(1.0, std::ceil(larghezzaEtichetta / larghezzaColonna)));
    for (std::size_t i = 0; i < colonne; ++i)
        if ((colonne - 1 - i) % ogni == 0)
            scelte.push_back(i);
    return scelte;
}

} // namespace tempix::grafico
