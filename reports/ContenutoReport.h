#pragma once
// What each report prints, computed straight from the archive for its period:
// the same rows and statistics the view of that period shows. A view that
// prints hands over only the order in which it shows its rows; the charts of
// the year and multi-year reports keep calendar order whatever that order.
#include "core/TabellaRighe.h"
#include "reports/DatiStampa.h"

#include <cstddef>
#include <vector>

namespace tempix {

// `ordine` lists the rows as the view shows them, each as its position in the
// view's own order (archive order for a month, calendar order for the months
// of a year, newest first for the years); empty keeps that order. Positions
// out of range are left out.
DatiMese ContenutoMese(const TabellaRighe& archivio, int anno, int mese, const std::vector<std::size_t>& ordine = {});
DatiAnno ContenutoAnno(const TabellaRighe& archivio, int anno, const std::vector<std::size_t>& ordine = {});
DatiAnni ContenutoAnni(const TabellaRighe& archivio, const std::vector<int>& elencoAnni,
                       const std::vector<std::size_t>& ordine = {});

} // namespace tempix
