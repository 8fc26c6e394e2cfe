#include "core/Contatori.h"

#include "core/Calendario.h"

namespace tempix {

void Conteggio::Aggiungi(const Giorno& g) {
    ++righe_;
    const int chiave = g.Chiave();
    if (chiave == ultimaChiave_)
        ++ripetute_;
    ultimaChiave_ = chiave;
    // Only the counted leave kinds, worked days and the generic "Permesso" can be weekday holidays.
    const bool puoEssereFesta = g.tipo == TipoGiorno::PermessoContato || g.tipo == TipoGiorno::Permesso ||
                                g.tipo == TipoGiorno::Lavorativo;
    const bool festa = puoEssereFesta && FestaInfrasettimanale(g.data);
    switch (g.tipo) {
    case TipoGiorno::Riposo:
        ++c_.riposi;
        break;
    case TipoGiorno::Ferie:
        ++c_.ferie;
        break;
    case TipoGiorno::Malattia:
        ++c_.malattie;
        break;
    case TipoGiorno::Recupero:
        ++c_.recuperi;
        break;
    case TipoGiorno::PermessoContato:
        // On a weekday holiday the counted leave kinds count as festivi instead.
        if (festa)
            ++c_.festivi;
        else
            ++c_.permessi;
        break;
    case TipoGiorno::Permesso:
    case TipoGiorno::Lavorativo:
        if (festa)
            ++c_.festivi;
        break;
    }
    if (g.salto)
        ++c_.salti;
    c_.minutiLavorati += g.MinutiLavorati();
    c_.minutiPrevisti += g.MinutiPrevisti();
    if (g.entrata != Ora{}) {
        const int h = g.entrata.ore;
        if (h < 11)
            ++turni_.mattine;
        else if (h < 18)
            ++turni_.pomeriggi;
        else
            ++turni_.sere;
    }
}

ContatoriGiorni Conteggio::Contatori() const {
    ContatoriGiorni c = c_;
    c.giorniLavorati = (righe_ - ripetute_) - (c.riposi + c.ferie + c.malattie + c.recuperi + c.permessi + c.salti);
    return c;
}

namespace {
Conteggio Conta(const TabellaRighe& tabella, int da, int a) {
    Conteggio conteggio;
    for (std::size_t i = 0; i < tabella.size(); ++i)
        if (const int k = tabella.Chiave(i); k >= 0 && k >= da && k <= a)
            conteggio.Aggiungi(tabella.Giorno(i));
    return conteggio;
}
} // namespace

ContatoriGiorni ContaGiorni(const TabellaRighe& tabella, int da, int a) {
    return Conta(tabella, da, a).Contatori();
}

TurniMese ContaTurni(const TabellaRighe& tabella, int da, int a) {
    return Conta(tabella, da, a).Turni();
}

} // namespace tempix
