/*
 * Works out a date's expected minutes from the settings and proposes them line by line.
 * MinutiDelGiorno gives the day's total. MinutiProposti decides one line's share, given what the
 * date's earlier lines already expect, and MinutiGiaPrevisti sums what the archive stores.
 * DaRicalcolare takes a month's lines date by date and proposes them in archive order, passing
 * each line the running sum of the proposals before it. It rewrites only the dates whose stored
 * total differs from the proposed total.
 */
#include "core/OrePreviste.h"

#include "core/Contatori.h"
#include "core/Ore.h"
#include "core/Riga.h"

#include <algorithm>

namespace tempix {

int MinutiDelGiorno(const RegoleOre& regole, const Data& data) {
    if (!regole.predefiniti.festiviConOre && FestaInfrasettimanale(data))
        return 0;
    // GiornoSettimana counts from 1 and the weekday array from 0; a weekday without its own hours
    // falls back to the single default.
    if (const auto& ore = regole.predefiniti.ore[static_cast<std::size_t>(GiornoSettimana(data) - 1)])
        return MinutiOra(*ore);
    return MinutiOra(regole.predefinita);
}

int MinutiProposti(const RegoleOre& regole, const Data& data, std::string_view servizio, bool salto, int giaPrevisti) {
    // A skipped rest bypasses the classification, so it proposes what remains of the day, like a
    // worked line.
    if (!salto) {
        switch (ClassificaServizio(servizio)) {
        case TipoGiorno::Riposo:
        case TipoGiorno::Ferie:
        case TipoGiorno::Malattia:
        case TipoGiorno::Permesso:
        case TipoGiorno::PermessoContato:
            return 0;
        case TipoGiorno::Recupero:
            // A day off taken against overtime draws the day's hours from the bank.
            break;
        case TipoGiorno::Lavorativo:
            // A defined shift's own hours are returned whole, not reduced by giaPrevisti; a shift
            // without them falls through to the remainder.
            if (const TurnoDefinito* turno = TrovaTurno(regole.predefiniti, servizio); turno && turno->ore)
                return MinutiOra(*turno->ore);
            break;
        }
    }
    // With a 432-minute day (7.12.00), giaPrevisti 300 gives 132 and giaPrevisti 500 gives 0.
    return std::max(0, MinutiDelGiorno(regole, data) - giaPrevisti);
}

int MinutiGiaPrevisti(const TabellaRighe& archivio, const Data& data, std::string_view escludi) {
    const int chiave = ChiaveNumerica(data);
    int minuti = 0;
    // Only the first line equal to `escludi` is left out, so an identical duplicate on the same
    // date still counts.
    bool escluso = escludi.empty();
    for (std::size_t i = 0; i < archivio.size(); ++i) {
        if (archivio.Chiave(i) != chiave)
            continue;
        if (!escluso && archivio[i] == escludi) {
            escluso = true;
            continue;
        }
        minuti += archivio.Giorno(i).MinutiPrevisti();
    }
    return minuti;
}

std::string OraDaMinuti(int minuti) {
    // Clamped to 0..1439 so the result is always a valid time: 1500 gives 23.59.00 and -5 gives
    // 00.00.00.
    minuti = std::clamp(minuti, 0, 23 * 60 + 59);
    return ScriviOraModulo(Ora{minuti / 60, minuti % 60, 0});
}

std::vector<Ricalcolo> DaRicalcolare(const TabellaRighe& archivio, const RegoleOre& regole, int anno, int mese) {
    // primo is yyyymm00, so keys from yyyymm01 through yyyymm99 are the month's, and no other
    // month's key falls in between.
    const int primo = anno * 10000 + mese * 100, ultimo = primo + 99;
    // The month's lines by date, each date's in archive order.
    std::vector<std::size_t> righe;
    for (std::size_t i = 0; i < archivio.size(); ++i)
        if (archivio.Chiave(i) > primo && archivio.Chiave(i) <= ultimo)
            righe.push_back(i);
    // Stable, so archive order within a date decides which line is first and takes the day's
    // hours.
    std::stable_sort(righe.begin(), righe.end(),
                     [&](std::size_t a, std::size_t b) { return archivio.Chiave(a) < archivio.Chiave(b); });
    std::vector<Ricalcolo> esito;
    for (std::size_t k = 0; k < righe.size();) {
        std::size_t fine = k;
        while (fine < righe.size() && archivio.Chiave(righe[fine]) == archivio.Chiave(righe[k]))
            ++fine;
        const Data data = archivio.Giorno(righe[k]).data;
        std::vector<int> proposti;
        int sommaProposta = 0, sommaAttuale = 0;
        for (std::size_t j = k; j < fine; ++j) {
            const Giorno& riga = archivio.Giorno(righe[j]);
            // The running proposed sum, not the stored one, is passed so each further line gets
            // what the earlier proposals leave.
            const int minuti = MinutiProposti(regole, data, riga.servizio, riga.salto, sommaProposta);
            proposti.push_back(minuti);
            sommaProposta += minuti;
            sommaAttuale += riga.MinutiPrevisti();
        }
        // A split day shared another way but adding up to the day's hours is right as it is.
        const bool giusto = sommaProposta == sommaAttuale;
        for (std::size_t j = k; j < fine && !giusto; ++j) {
            const std::string_view testo = archivio[righe[j]];
            if (archivio.Giorno(righe[j]).MinutiPrevisti() == proposti[j - k])
                continue;
            // Only the last field changes; the rest stays byte for byte.
            const std::string nuova =
                std::string(testo.substr(0, testo.rfind(';') + 1)) + NormalizzaOra(OraDaMinuti(proposti[j - k]));
            esito.push_back({righe[j], std::string(testo), nuova});
        }
        k = fine;
    }
    // Lines were collected by date; this puts them back in archive order.
    std::sort(esito.begin(), esito.end(), [](const Ricalcolo& a, const Ricalcolo& b) { return a.indice < b.indice; });
    return esito;
}

} // namespace tempix
