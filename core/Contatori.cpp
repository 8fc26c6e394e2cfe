#include "core/Contatori.h"

#include "core/Calendario.h"
#include "core/Ore.h"
#include "core/Riga.h"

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
    ContatoriGiorni c;
    int righeValide = 0;
    int ripetute = 0;
    std::string_view precedente;
    bool primo = true;
    for (const auto& testo : righe) {
        const auto riga = LeggiRigaQualsiasi(testo);
        if (!riga)
            continue;
        ++righeValide;
        const std::string_view data = Campo(testo, 0);
        if (!primo && data == precedente)
            ++ripetute;
        else
            precedente = data;
        primo = false;

        const TipoGiorno tipo = ClassificaServizio(riga->servizio);
        const bool festa = FestaInfrasettimanale(riga->data);
        switch (tipo) {
        case TipoGiorno::Riposo:
            ++c.riposi;
            break;
        case TipoGiorno::Ferie:
            ++c.ferie;
            break;
        case TipoGiorno::Malattia:
            ++c.malattie;
            break;
        case TipoGiorno::Recupero:
            ++c.recuperi;
            break;
        case TipoGiorno::PermessoContato:
            // On a weekday holiday the counted leave kinds count as festivi instead.
            if (festa)
                ++c.festivi;
            else
                ++c.permessi;
            break;
        case TipoGiorno::Permesso:
        case TipoGiorno::Lavorativo:
            if (festa)
                ++c.festivi;
            break;
        }
        if (riga->salto)
            ++c.salti;
        c.minutiLavorati += MinutiLavorati(riga->entrata, riga->uscita);
        c.minutiPrevisti += riga->fisso.Minuti();
    }
    c.giorniLavorati = (righeValide - ripetute) - (c.riposi + c.ferie + c.malattie + c.recuperi + c.permessi + c.salti);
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
