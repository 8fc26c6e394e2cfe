#pragma once
// The rows of the month, year and multi-year views as CSV (RFC 4180, UTF-8,
// lines ending in CR LF): a header with the view's column titles, then one
// line per row with the texts the view shows (hours as "7.12", differences in
// minutes, the skipped rest as "Sì" or "No").
#include "core/TabellaRighe.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tempix {

// `ordine` as for the reports (ContenutoReport.h): the view's row order, empty for its own.
std::string CsvMese(const TabellaRighe& archivio, int anno, int mese, const std::vector<std::size_t>& ordine = {});
std::string CsvAnno(const TabellaRighe& archivio, int anno, const std::vector<std::size_t>& ordine = {});
std::string CsvAnni(const TabellaRighe& archivio, const std::vector<int>& elencoAnni,
                    const std::vector<std::size_t>& ordine = {});

// One field as RFC 4180 wants it: quoted (quotes doubled) when it holds a
// comma, a quote or a line break.
std::string CampoCsv(std::string_view testo);

} // namespace tempix
