/*
 * Builds the day and shift counters by feeding table lines to Conteggio one date at a time.
 * Aggiungi gathers a date's lines into bit flags and sums their minutes. When the date changes,
 * Chiudi turns those flags into at most one count per counter. Conta walks the lines inside the
 * date range in key order, and ContaGiorni and ContaTurni read its two results.
 */
#include "core/Contatori.h"

#include "core/Calendario.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace tempix {
namespace {

// One bit per thing a line can show, so the several lines of one date merge into a single set of
// flags.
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

unsigned Segni(const Giorno& g) {
    unsigned segni = g.salto ? Salto : 0u;
    switch (g.tipo) {
    case TipoGiorno::Riposo:
        return segni | Riposo;
    case TipoGiorno::Ferie:
        return segni | Ferie;
    case TipoGiorno::Malattia:
        return segni | Malattia;
    case TipoGiorno::Recupero:
        return segni | Recupero;
    case TipoGiorno::Permesso:
    case TipoGiorno::PermessoContato:
        return segni | Permesso | Altro;
    case TipoGiorno::Lavorativo:
        return segni | Lavorato | Altro;
    }
    return segni;
}

} // namespace

void Conteggio::Aggiungi(const Giorno& g) {
    const int chiave = g.Chiave();
    // A new key first closes the previous date into c_, so a date's lines must arrive together or
    // that date is counted twice.
    if (chiave != ultimaChiave_) {
        Chiudi(c_);
        ultimaChiave_ = chiave;
        ultimaData_ = g.data;
        segni_ = 0;
    }
    segni_ |= Segni(g);
    c_.minutiLavorati += g.MinutiLavorati();
    c_.minutiPrevisti += g.MinutiPrevisti();
    // A zero entry time means no service; otherwise the hour picks the shift: 10 gives a morning,
    // 11 an afternoon and 18 an evening.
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

void Conteggio::Chiudi(ContatoriGiorni& c) const {
    if (ultimaChiave_ < 0)
        return;
    c.riposi += (segni_ & Riposo) ? 1 : 0;
    c.ferie += (segni_ & Ferie) ? 1 : 0;
    c.malattie += (segni_ & Malattia) ? 1 : 0;
    c.recuperi += (segni_ & Recupero) ? 1 : 0;
    c.salti += (segni_ & Salto) ? 1 : 0;
    // A holiday counts only for a date with a leave or worked line, and such a date is then not
    // counted as a permission day.
    const bool festivo = (segni_ & Altro) && FestaInfrasettimanale(ultimaData_);
    c.festivi += festivo ? 1 : 0;
    c.permessi += (!festivo && (segni_ & Permesso)) ? 1 : 0;
    c.giorniLavorati += ((segni_ & Lavorato) && !(segni_ & Salto)) ? 1 : 0;
}

ContatoriGiorni Conteggio::Contatori() const {
    // Closes the pending date on a copy, so the call leaves the state unchanged and more lines may
    // still follow.
    ContatoriGiorni c = c_;
    Chiudi(c);
    return c;
}

namespace {
Conteggio Conta(const TabellaRighe& tabella, int da, int a) {
    Conteggio conteggio;
    auto aggiungi = [&](std::size_t i) {
        if (const int k = tabella.Chiave(i); k >= 0 && k >= da && k <= a)
            conteggio.Aggiungi(tabella.Giorno(i));
    };
    if (tabella.InOrdineDiData()) {
        for (std::size_t i = 0; i < tabella.size(); ++i)
            aggiungi(i);
        return conteggio;
    }
    // A table put together by hand may hold a date's lines apart.
    std::vector<std::size_t> ordine(tabella.size());
    std::iota(ordine.begin(), ordine.end(), std::size_t{0});
    // The stable sort keeps each date's lines in their table order.
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&tabella](std::size_t x, std::size_t y) { return tabella.Chiave(x) < tabella.Chiave(y); });
    for (const std::size_t i : ordine)
        aggiungi(i);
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
