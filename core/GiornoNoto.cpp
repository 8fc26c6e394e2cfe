#include "core/GiornoNoto.h"

#include "core/Calendario.h"
#include "core/Ore.h"
#include "core/Riga.h"

namespace tempix {

std::optional<ModelloTurno> ModelloDelServizio(const TabellaRighe& archivio, std::string_view servizio) {
    // The archive is kept in date order, but a table built otherwise may not
    // be: the date decides, not the place.
    int migliore = -1;
    const Giorno* scelta = nullptr;
    for (std::size_t i = 0; i < archivio.size(); ++i) {
        const int chiave = archivio.Chiave(i);
        if (chiave < 0 || archivio.Giorno(i).servizio != servizio)
            continue;
        if (chiave >= migliore) {
            migliore = chiave;
            scelta = &archivio.Giorno(i);
        }
    }
    if (!scelta)
        return std::nullopt;
    return ModelloTurno{ScriviOraModulo(scelta->entrata), ScriviOraModulo(scelta->uscita),
                        ScriviOraModulo(scelta->fisso)};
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
