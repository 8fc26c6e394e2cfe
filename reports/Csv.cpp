/*
 * Turns the month, year and multi-year views into CSV text. Each public function computes its view
 * through riepiloghi and passes the rows to Tabella. Tabella writes the title line and then each
 * row, in ordine's order when it is given and in stored order when it is empty. It skips
 * out-of-range positions and writes only the first colonne cells, each passed through CampoCsv.
 */
#include "reports/Csv.h"

#include "core/Riepiloghi.h"

namespace tempix {
namespace {

// colonne must not exceed N; each line ends in CR LF.
template <std::size_t N>
void Riga(std::string& csv, const std::array<std::string_view, N>& celle, std::size_t colonne) {
    for (std::size_t c = 0; c < colonne; ++c) {
        if (c)
            csv += ',';
        csv += CampoCsv(celle[c]);
    }
    csv += "\r\n";
}

// A colonnaSalto of N or more turns off the "Sì"/"No" mapping. Any text but "1" maps to "No".
template <std::size_t N>
std::string Tabella(const std::array<std::string_view, N>& titoli, const std::vector<std::array<std::string, N>>& righe,
                    std::size_t colonne, const std::vector<std::size_t>& ordine, std::size_t colonnaSalto) {
    std::string csv;
    Riga(csv, titoli, colonne);
    auto aggiungi = [&](const std::array<std::string, N>& celle) {
        std::array<std::string_view, N> testi;
        for (std::size_t c = 0; c < N; ++c)
            testi[c] = celle[c];
        // The view shows a check box here; its stored "1" / "0" means nothing to a reader.
        if (colonnaSalto < N)
            testi[colonnaSalto] = celle[colonnaSalto] == "1" ? "Sì" : "No";
        Riga(csv, testi, colonne);
    };
    if (ordine.empty())
        for (const auto& celle : righe)
            aggiungi(celle);
    else
        for (const std::size_t r : ordine)
            if (r < righe.size())
                aggiungi(righe[r]);
    return csv;
}

} // namespace

// For example, a"b,c becomes "a""b,c" with quotes around it. Text without a comma, quote or line
// break comes back unchanged, and empty text comes back empty.
std::string CampoCsv(std::string_view testo) {
    if (testo.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(testo);
    std::string campo = "\"";
    for (const char c : testo) {
        if (c == '"')
            campo += '"';
        campo += c;
    }
    campo += '"';
    return campo;
}

std::string CsvMese(const TabellaRighe& archivio, int anno, int mese, const std::vector<std::size_t>& ordine) {
    const auto vista = riepiloghi::CalcolaVistaMese(archivio, anno, mese);
    // The archive index stays out, as it stays hidden in the view.
    return Tabella(riepiloghi::TitoliGiorno, vista.righe, 9, ordine, 4);
}

// The year views print 11 columns and pass 11 as colonnaSalto, so no printed cell is mapped.
std::string CsvAnno(const TabellaRighe& archivio, int anno, const std::vector<std::size_t>& ordine) {
    const auto vista = riepiloghi::CalcolaVistaAnno(archivio, anno);
    return Tabella(riepiloghi::TitoliAnno, vista.righe, 11, ordine, 11);
}

std::string CsvAnni(const TabellaRighe& archivio, const std::vector<int>& elencoAnni,
                    const std::vector<std::size_t>& ordine) {
    const auto vista = riepiloghi::CalcolaVistaAnni(archivio, elencoAnni);
    return Tabella(riepiloghi::TitoliAnni, vista.righe, 11, ordine, 11);
}

} // namespace tempix
