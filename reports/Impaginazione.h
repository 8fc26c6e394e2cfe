#pragma once
// The page layouts of the month, year and multi-year reports, drawn with the
// PDF writer from plain texts (DatiStampa.h), and the report file names.
// Everything here is free of windows so tests can print from plain data.
#include "core/Esito.h"
#include "reports/DatiStampa.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tempix {

class PdfWriter;

// A cell text fitted to `spazio` (user units) in the body font "Fnt3": the
// text as it is at the body size when it fits, else set smaller (down to a
// least size) and, when that is not enough, cut with "…". Each character is
// measured once, so a text of any length is fitted in linear time.
struct TestoAdattato {
    std::string testo;
    float corpo = 0;
};
TestoAdattato AdattaTesto(const PdfWriter& pdf, std::string_view testo, double spazio);

// File names without folder: "Marzo 2008.pdf", "Tempix 2008.pdf", "Tempix 2005 - 2008.pdf".
std::string NomeFileMese(int mese, int anno);
std::string NomeFileAnno(int anno);
std::string NomeFileAnni(int primoAnno, int ultimoAnno);

// Nearest whole number, halves to the even one (14.5 -> 14, 15.5 -> 16).
int ArrotondaPari(double valore);

// How many table rows each page holds. Pages hold up to `perPagina` rows;
// the last page at most `sullUltima`, so that the blocks under the table
// still fit; a table that fits on one page stays on one page.
std::vector<std::size_t> DividiRighe(std::size_t righe, std::size_t perPagina, std::size_t sullUltima);

// The credit line at the foot of every page.
std::string RigaCrediti(int anno);

// Each writes its report into `percorso` (UTF-8). The writer works on a
// temporary file and renames it into place only when it is complete, so a
// failure leaves any earlier file as it was; the reason is Italian.
Esito ScriviReportMese(const DatiMese& dati, const std::string& percorso);
Esito ScriviReportAnno(const DatiAnno& dati, const std::string& percorso);
Esito ScriviReportAnni(const DatiAnni& dati, const std::string& percorso);

} // namespace tempix
