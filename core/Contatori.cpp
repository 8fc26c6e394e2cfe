#include "core/Contatori.h"

#include "core/Calendario.h"
#include "core/Ore.h"
#include "core/Riga.h"

#include <algorithm>

namespace tempix {
TipoGiorno ClassificaServizio(std::string_view servizio) {
    if (servizio == "Riposo")
        return TipoGiorno::Riposo;
    if (servizio == "Ferie")
        return TipoGiorno::Ferie;
    if (servizio == "Recupero")
        return TipoGiorno::Recupero;
    if (servizio == "Malattia")
        return TipoGiorno::Malattia;
    if (servizio == "Permesso")
        return TipoGiorno::Permesso;
    if (servizio == "Permesso sindacale" || servizio == "Motivi familiari" || servizio == "Donazione sangue" ||
        servizio == "Permesso elettorale")
        return TipoGiorno::PermessoContato;
    return TipoGiorno::Lavorativo;
}

ContatoriGiorni ContaGiorni(const std::vector<std::string>& righe) {
    // Every counter counts dates, each date at most once: a split day is one
    // day, and a date's lines are gathered first whatever their order.
    enum : unsigned {
        Riposo = 1u << 0,
        Ferie = 1u << 1,
        Malattia = 1u << 2,
        Recupero = 1u << 3,
        Permesso = 1u << 4, // the generic one or a counted leave kind
        Lavorato = 1u << 5,
        Salto = 1u << 6,
        Altro = 1u << 7, // any kind other than rest, leave, sick and recovery
    };
    struct Giorno {
        int chiave;
        Data data;
        unsigned segni;
    };
    ContatoriGiorni c;
    std::vector<Giorno> giorni;
    giorni.reserve(righe.size());
    for (const auto& testo : righe) {
        const auto riga = LeggiRigaQualsiasi(testo);
        if (!riga)
            continue;
        unsigned segni = riga->salto ? Salto : 0u;
        switch (ClassificaServizio(riga->servizio)) {
        case TipoGiorno::Riposo:
            segni |= Riposo;
            break;
        case TipoGiorno::Ferie:
            segni |= Ferie;
            break;
        case TipoGiorno::Malattia:
            segni |= Malattia;
            break;
        case TipoGiorno::Recupero:
            segni |= Recupero;
            break;
        case TipoGiorno::Permesso:
        case TipoGiorno::PermessoContato:
            segni |= Permesso | Altro;
            break;
        case TipoGiorno::Lavorativo:
            segni |= Lavorato | Altro;
            break;
        }
        const int chiave = ChiaveNumerica(riga->data);
        if (!giorni.empty() && giorni.back().chiave == chiave)
            giorni.back().segni |= segni;
        else
            giorni.push_back({chiave, riga->data, segni});
        c.minutiLavorati += MinutiLavorati(riga->entrata, riga->uscita);
        c.minutiPrevisti += riga->fisso.Minuti();
    }
    // A table edited by hand may hold a date's lines apart.
    const auto primaLaData = [](const Giorno& a, const Giorno& b) { return a.chiave < b.chiave; };
    if (!std::is_sorted(giorni.begin(), giorni.end(), primaLaData))
        std::stable_sort(giorni.begin(), giorni.end(), primaLaData);
    for (std::size_t i = 0; i < giorni.size();) {
        Giorno g = giorni[i];
        for (++i; i < giorni.size() && giorni[i].chiave == g.chiave; ++i)
            g.segni |= giorni[i].segni;
        c.riposi += (g.segni & Riposo) ? 1 : 0;
        c.ferie += (g.segni & Ferie) ? 1 : 0;
        c.malattie += (g.segni & Malattia) ? 1 : 0;
        c.recuperi += (g.segni & Recupero) ? 1 : 0;
        c.salti += (g.segni & Salto) ? 1 : 0;
        const bool festivo = (g.segni & Altro) && FestaInfrasettimanale(g.data);
        c.festivi += festivo ? 1 : 0;
        c.permessi += (!festivo && (g.segni & Permesso)) ? 1 : 0;
        c.giorniLavorati += ((g.segni & Lavorato) && !(g.segni & Salto)) ? 1 : 0;
    }
    return c;
}

TurniMese ContaTurni(const std::vector<std::string>& righe) {
    TurniMese t;
    for (const auto& testo : righe) {
        const auto riga = LeggiRigaQualsiasi(testo);
        if (!riga || riga->entrata == Ora{})
            continue;
        const int h = riga->entrata.ore;
        if (h < 11)
            ++t.mattine;
        else if (h < 18)
            ++t.pomeriggi;
        else
            ++t.sere;
    }
    return t;
}

int ContaDateRipetute(const std::vector<std::string>& righe) {
    int conta = 0;
    std::string_view precedente;
    for (const auto& riga : righe) {
        const std::string_view data = Campo(riga, 0);
        if (data == precedente)
            ++conta;
        else
            precedente = data;
    }
    return conta;
}

} // namespace tempix
