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
        Ora entrata;
        Ora uscita;
    };
    // The archive is kept in date order, but a table built otherwise may not
    // be: the date decides, not the place (stable, so a date's lines keep theirs).
    std::vector<Uso> usi;
    for (std::size_t i = 0; i < archivio.size(); ++i) {
        const int chiave = archivio.Chiave(i);
        if (chiave < 0 || archivio.Giorno(i).servizio != servizio)
            continue;
        usi.push_back({chiave, archivio.Giorno(i).entrata, archivio.Giorno(i).uscita});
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
        Ora entrata, uscita;
        int volte;
    };
    std::vector<Conta> conte;
    for (std::size_t i = usi.size(); i-- > inizio;) {
        auto it = std::find_if(conte.begin(), conte.end(), [&](const Conta& c) {
            return c.entrata == usi[i].entrata && c.uscita == usi[i].uscita;
        });
        if (it == conte.end())
            conte.push_back({usi[i].entrata, usi[i].uscita, 1});
        else
            ++it->volte;
    }
    const Conta* migliore = nullptr;
    for (const Conta& c : conte)
        if (!migliore || c.volte > migliore->volte)
            migliore = &c;
    return ModelloTurno{ScriviOraModulo(migliore->entrata), ScriviOraModulo(migliore->uscita)};
}

std::string DescriviGiorno(std::string_view riga) {
    const std::optional<Giorno> giorno = LeggiRiga(riga);
    if (!giorno)
        return std::string(riga);
    std::string testo = NomeGiorno(giorno->data) + " " + ScriviData(giorno->data) + ", " + std::string(giorno->servizio);
    if (giorno->entrata != Ora{} || giorno->uscita != Ora{})
        testo += " " + ScriviOraArchivio(giorno->entrata) + "-" + ScriviOraArchivio(giorno->uscita);
    return testo;
}

} // namespace tempix
