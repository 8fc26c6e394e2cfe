#include "core/GiornoNoto.h"

#include "core/Calendario.h"
#include "core/Ore.h"
#include "core/Riga.h"

namespace tempix {

std::optional<ModelloTurno> ModelloDelServizio(const TabellaRighe& archivio, std::string_view servizio) {
    // The archive is kept in date order, but one edited by hand may not be:
    // the date decides, not the place.
    int migliore = -1;
    std::string_view scelta;
    for (const std::string_view riga : archivio) {
        if (Campo(riga, 4) != servizio)
            continue;
        const int chiave = ChiaveRiga(riga);
        if (chiave >= 0 && chiave >= migliore) {
            migliore = chiave;
            scelta = riga;
        }
    }
    if (migliore < 0)
        return std::nullopt;
    return ModelloTurno{OraPerModulo(Campo(scelta, 1)), OraPerModulo(Campo(scelta, 2)), OraPerModulo(Campo(scelta, 5))};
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
