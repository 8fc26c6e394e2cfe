#include "entry/Maschera.h"

#include <algorithm>

namespace tempix {
namespace {

// The box always holds exactly the mask's length: a shorter text (one set by
// code, never typed) is completed from the mask so positions stay meaningful.
Casella Adatta(const Casella& c, std::string_view maschera) {
    Casella r = c;
    const int n = static_cast<int>(maschera.size());
    if (static_cast<int>(r.testo.size()) > n)
        r.testo.resize(maschera.size());
    for (std::size_t i = r.testo.size(); i < maschera.size(); ++i)
        r.testo.push_back(maschera[i]);
    r.cursore = std::clamp(r.cursore, 0, n);
    r.selezione = std::clamp(r.selezione, 0, n - r.cursore);
    return r;
}

// From 0-based position `da` to the end, the characters go back to the mask's.
void RipristinaDa(std::string& testo, std::size_t da, std::string_view maschera) {
    for (std::size_t i = da; i < maschera.size(); ++i)
        testo[i] = maschera[i];
}

// End of the leading run of digits and separators: the caret never goes past
// it into the still blank part of a date.
int FineParteScritta(const std::string& testo, char sep) {
    int i = 0;
    while (i < static_cast<int>(testo.size()) && ((testo[i] >= '0' && testo[i] <= '9') || testo[i] == sep))
        ++i;
    return i;
}

EsitoTasto Cifra(Casella c, std::string_view m, char sep, char cifra) {
    const int n = static_cast<int>(m.size());
    int p = std::min(c.cursore + 1, n); // 1-based position typed over
    // A caret put just before a separator by the mouse types into the next
    // field: a separator is never overwritten.
    if (m[p - 1] == sep && p < n)
        ++p;
    if (c.selezione > 0)
        RipristinaDa(c.testo, static_cast<std::size_t>(p - 1), m);
    c.testo[p - 1] = cifra;
    c.cursore = p;
    if (p < n && c.testo[p] == sep)
        ++c.cursore;
    c.selezione = 0;
    return {c, true, false};
}

EsitoTasto Indietro(Casella c, char sep) {
    if (c.cursore == 0)
        return {c, true, false};
    int p = c.cursore; // 1-based: the character before the caret
    if (c.testo[p - 1] == sep)
        --p;
    if (p >= 1) {
        c.testo[p - 1] = '0';
        c.cursore = p - 1;
    }
    c.selezione = 0;
    return {c, true, false};
}

EsitoTasto Freccia(Casella c, std::string_view m, char sep, int verso) {
    int q = c.cursore + verso;
    if (q < 1 || q >= static_cast<int>(m.size()))
        return {c, false, false};
    if (c.testo[q - 1] == ' ')
        q = FineParteScritta(c.testo, sep);
    else if (c.testo[q] == sep)
        q += verso;
    c.cursore = q;
    c.selezione = 0;
    return {c, true, false};
}

EsitoTasto Cancella(Casella c, std::string_view m) {
    const int n = static_cast<int>(m.size());
    if (c.selezione == n) {
        c.testo = std::string(m);
    } else {
        const int p = c.cursore + 1;
        if (p <= n) {
            if (c.selezione > 0)
                RipristinaDa(c.testo, static_cast<std::size_t>(p - 1), m);
            else if (m[p - 1] != SeparatoreMaschera(m))
                c.testo[p - 1] = '0'; // a separator stays where it is
        }
    }
    c.selezione = 0;
    return {c, true, false};
}

} // namespace

char SeparatoreMaschera(std::string_view maschera) {
    return maschera.find('/') != std::string_view::npos ? '/' : '.';
}

EsitoTasto PremiTasto(const Casella& casella, Tasto tasto, std::string_view maschera, char cifra) {
    if (maschera.empty())
        return {casella, false, false};
    Casella c = Adatta(casella, maschera);
    const char sep = SeparatoreMaschera(maschera);
    switch (tasto) {
    case Tasto::Cifra:
        if (cifra < '0' || cifra > '9')
            return {c, true, true};
        return Cifra(c, maschera, sep, cifra);
    case Tasto::Backspace:
        return Indietro(c, sep);
    case Tasto::Sinistra:
        return Freccia(c, maschera, sep, -1);
    case Tasto::Destra:
        return Freccia(c, maschera, sep, +1);
    case Tasto::Su:
    case Tasto::Giu:
        return {c, true, false};
    case Tasto::Canc:
        return Cancella(c, maschera);
    case Tasto::Altro:
        break;
    }
    return {c, true, true};
}

} // namespace tempix
