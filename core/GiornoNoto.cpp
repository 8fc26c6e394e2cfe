#include "core/GiornoNoto.h"

#include "core/Calendario.h"
#include "core/Ore.h"
#include "core/Riga.h"

#include <algorithm>
#include <vector>

namespace tempix {

std::optional<ModelloTurno> ModelloDelServizio(const TabellaRighe& archivio, std::string_view servizio) {
    struct Uso {
        int chiave;
        std::string_view entrata;
        std::string_view uscita;
    };
    // The archive is kept in date order, but one edited by hand may not be:
    // the date decides, not the place (stable, so a date's lines keep theirs).
    std::vector<Uso> usi;
    for (std::size_t i = 0; i < archivio.size(); ++i) {
        const std::string_view riga = archivio[i];
        if (Campo(riga, 4) != servizio)
            continue;
        const int chiave = ChiaveRiga(riga);
        if (chiave >= 0)
            usi.push_back({chiave, Campo(riga, 1), Campo(riga, 2)});
    }
    if (usi.empty())
        return std::nullopt;
    std::stable_sort(usi.begin(), usi.end(), [](const Uso& a, const Uso& b) { return a.chiave < b.chiave; });
    constexpr int GiorniContati = 10;
    std::size_t inizio = usi.size();
    for (int date = 0; inizio > 0; --inizio) {
        if (inizio == usi.size() || usi[inizio - 1].chiave != usi[inizio].chiave)
            if (++date > GiorniContati)
                break;
    }
    // Walked from the latest: a pair reaches a higher count only by being more
    // common, so on a tie the one met first (used latest) stays.
    struct Conta {
        std::string entrata, uscita;
        int volte;
    };
    std::vector<Conta> conte;
    for (std::size_t i = usi.size(); i-- > inizio;) {
        const std::string entrata = OraPerModulo(usi[i].entrata), uscita = OraPerModulo(usi[i].uscita);
        auto it = std::find_if(conte.begin(), conte.end(),
                               [&](const Conta& c) { return c.entrata == entrata && c.uscita == uscita; });
        if (it == conte.end())
            conte.push_back({entrata, uscita, 1});
        else
            ++it->volte;
    }
    const Conta* migliore = nullptr;
    for (const Conta& c : conte)
        if (!migliore || c.volte > migliore->volte)
            migliore = &c;
    return ModelloTurno{migliore->entrata, migliore->uscita};
}

std::string DescriviGiorno(std::string_view riga) {
    const std::optional<Data> data = DataRigaValida(riga);
    if (!data)
        return std::string(riga);
    std::string testo = NomeGiorno(*data) + " " + ScriviData(*data) + ", " + std::string(Campo(riga, 4));
    const std::string_view entrata = Campo(riga, 1);
    const std::string_view uscita = Campo(riga, 2);
    if (entrata != "0" || uscita != "0")
        testo += " " + NormalizzaOra(entrata) + "-" + NormalizzaOra(uscita);
    return testo;
}

} // namespace tempix
