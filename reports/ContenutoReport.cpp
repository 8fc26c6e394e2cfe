#include "reports/ContenutoReport.h"

#include "core/Calendario.h"
#include "core/Riepiloghi.h"

#include <algorithm>

namespace tempix {
namespace {

// The rows in the view's order, cut to the columns the report prints.
template <std::size_t N>
void Righe(DatiTabella& dati, const std::vector<std::array<std::string, N>>& righe, std::size_t colonne,
           const std::vector<std::size_t>& ordine) {
    auto aggiungi = [&](const std::array<std::string, N>& celle) {
        dati.righe.emplace_back(celle.begin(), celle.begin() + static_cast<std::ptrdiff_t>(colonne));
    };
    if (ordine.empty()) {
        for (const auto& celle : righe)
            aggiungi(celle);
        return;
    }
    for (const std::size_t r : ordine)
        if (r < righe.size())
            aggiungi(righe[r]);
}

void Comuni(DatiTabella& dati, riepiloghi::Etichette etichette) {
    dati.etichette = std::move(etichette);
    dati.annoStampa = static_cast<int>(Oggi().year());
}

} // namespace

DatiMese ContenutoMese(const TabellaRighe& archivio, int anno, int mese, const std::vector<std::size_t>& ordine) {
    auto vista = riepiloghi::CalcolaVistaMese(archivio, anno, mese);
    DatiMese dati;
    dati.anno = anno;
    dati.mese = mese;
    // The archive index (the tenth cell) is never printed.
    Righe(dati, vista.righe, 9, ordine);
    Comuni(dati, std::move(vista.etichette));
    return dati;
}

DatiAnno ContenutoAnno(const TabellaRighe& archivio, int anno, const std::vector<std::size_t>& ordine) {
    auto vista = riepiloghi::CalcolaVistaAnno(archivio, anno);
    DatiAnno dati;
    dati.anno = anno;
    Righe(dati, vista.righe, 11, ordine);
    Comuni(dati, std::move(vista.etichette));
    dati.grafico = std::move(vista.grafico);
    return dati;
}

DatiAnni ContenutoAnni(const TabellaRighe& archivio, const std::vector<int>& elencoAnni,
                       const std::vector<std::size_t>& ordine) {
    auto vista = riepiloghi::CalcolaVistaAnni(archivio, elencoAnni);
    DatiAnni dati;
    // The range comes from the year list, never from the first and last rows,
    // which the user may have sorted; the oldest year first whatever the list's order.
    if (!elencoAnni.empty()) {
        const auto [primo, ultimo] = std::minmax_element(elencoAnni.begin(), elencoAnni.end());
        dati.primoAnno = *primo;
        dati.ultimoAnno = *ultimo;
    }
    Righe(dati, vista.righe, 11, ordine);
    Comuni(dati, std::move(vista.etichette));
    dati.grafico = std::move(vista.grafico);
    return dati;
}

} // namespace tempix
