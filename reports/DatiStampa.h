#pragma once
// What a report prints: the view's rows cell by cell and the texts of its
// labels (ContenutoReport.h computes them from the archive). The layouts draw
// only from these texts, so they print without any window.
#include "core/Riepiloghi.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tempix {

struct DatiTabella {
    // Cell texts (UTF-8) in the view's display order, one vector per row.
    std::vector<std::vector<std::string>> righe;
    // Label objectName -> caption as shown.
    std::map<std::string, std::string, std::less<>> etichette;
    // The year printed in the footer's credit line (the current year).
    int annoStampa = 0;

    // The cell text, empty when the row or column is missing.
    std::string_view Cella(std::size_t riga, std::size_t colonna) const {
        if (riga >= righe.size() || colonna >= righe[riga].size())
            return {};
        return righe[riga][colonna];
    }
    // The caption of a label, empty when the view has no such label.
    std::string_view Etichetta(std::string_view nome) const {
        const auto it = etichette.find(nome);
        return it == etichette.end() ? std::string_view{} : std::string_view{it->second};
    }
};

struct DatiMese : DatiTabella {
    int mese = 1; // 1-12
    int anno = 0;
};

// The year and multi-year reports also draw a chart under their table.
struct DatiRiepilogo : DatiTabella {
    // One point per month of the year or per year of the archive, in
    // calendar order whatever the order of the rows.
    std::vector<riepiloghi::PuntoGrafico> grafico;
};

struct DatiAnno : DatiRiepilogo {
    int anno = 0;
};

struct DatiAnni : DatiRiepilogo {
    int primoAnno = 0;  // first entry of ElencoAnni
    int ultimoAnno = 0; // last entry of ElencoAnni
};

} // namespace tempix
