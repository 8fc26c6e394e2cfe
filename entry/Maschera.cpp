#include "entry/Maschera.h"

#include <algorithm>
#include <chrono>
#include <vector>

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
    r.scritte = std::clamp(r.scritte, 0, r.cursore);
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

bool Cifra09(char c) {
    return c >= '0' && c <= '9';
}

struct Intervallo {
    int inizio;
    int fine; // one past the last character
};

// The part of the mask holding character `pos` (clamped into the mask); a
// separator belongs to the part before it.
Intervallo ParteDi(std::string_view m, int pos, char sep) {
    const int n = static_cast<int>(m.size());
    pos = std::clamp(pos, 0, n - 1);
    if (m[pos] == sep && pos > 0)
        --pos;
    int a = pos;
    while (a > 0 && m[a - 1] != sep)
        --a;
    int b = pos;
    while (b < n && m[b] != sep)
        ++b;
    return {a, b};
}

std::vector<Intervallo> Parti(std::string_view m, char sep) {
    std::vector<Intervallo> parti;
    int a = 0;
    for (int i = 0; i <= static_cast<int>(m.size()); ++i)
        if (i == static_cast<int>(m.size()) || m[i] == sep) {
            parti.push_back({a, i});
            a = i + 1;
        }
    return parti;
}

// A two-character part typed with one digit from its start gets its leading
// zero; a longer part (the year) is left for the check to refuse.
void ChiudiParte(Casella& c, Intervallo p) {
    const int k = c.cursore;
    const int s = c.scritte;
    if (s > 0 && k - s == p.inizio && p.fine - p.inizio == 2 && s < 2) {
        const char cifra = c.testo[static_cast<std::size_t>(p.inizio)];
        c.testo[static_cast<std::size_t>(p.inizio)] = '0';
        c.testo[static_cast<std::size_t>(p.inizio + 1)] = cifra;
    }
    c.scritte = 0;
}

EsitoTasto Cifra(Casella c, std::string_view m, char sep, char cifra) {
    const int n = static_cast<int>(m.size());
    // The marked part is full: what follows would overwrite another part.
    if (c.confine >= 0 && c.selezione == 0 && c.cursore >= c.confine)
        return {c, true, true};
    int p = std::min(c.cursore + 1, n); // 1-based position typed over
    // A caret put just before a separator by the mouse types into the next
    // field: a separator is never overwritten.
    bool saltato = false;
    if (m[p - 1] == sep && p < n) {
        ++p;
        saltato = true;
    }
    const bool diSeguito = c.selezione == 0 && !saltato && c.cursore == p - 1;
    if (c.selezione > 0 && c.parte) {
        for (int i = c.cursore; i < c.cursore + c.selezione; ++i)
            c.testo[static_cast<std::size_t>(i)] = m[static_cast<std::size_t>(i)];
        c.confine = c.cursore + c.selezione;
    } else if (c.selezione > 0) {
        RipristinaDa(c.testo, static_cast<std::size_t>(p - 1), m);
        c.confine = -1;
    }
    c.parte = false;
    c.testo[p - 1] = cifra;
    c.cursore = p;
    if (p < n && c.testo[p] == sep && c.confine < 0)
        ++c.cursore;
    c.selezione = 0;
    // Past a separator the next part starts with nothing typed in it.
    c.scritte = c.cursore > p ? 0 : (diSeguito ? c.scritte + 1 : 1);
    return {c, true, false};
}

EsitoTasto Separa(Casella c, std::string_view m, char sep) {
    const int n = static_cast<int>(m.size());
    c.parte = false;
    // Over a selection nothing has been typed yet: the box stays as it is.
    if (c.selezione > 0) {
        c.scritte = 0;
        return {c, true, false};
    }
    // Typing over the marked part: the separator closes it and the caret stays in it.
    if (c.confine >= 0) {
        if (c.scritte > 0)
            ChiudiParte(c, ParteDi(m, c.cursore - 1, sep));
        c.cursore = c.confine;
        c.scritte = 0;
        return {c, true, false};
    }
    Intervallo p{};
    if (c.scritte > 0) {
        p = ParteDi(m, c.cursore - 1, sep);
        ChiudiParte(c, p);
    } else {
        p = ParteDi(m, c.cursore, sep);
        // At the start of a part (the caret has just jumped there): nothing to close.
        if (c.cursore == p.inizio)
            return {c, true, false};
    }
    c.cursore = p.fine < n ? p.fine + 1 : p.fine;
    c.scritte = 0;
    return {c, true, false};
}

EsitoTasto Indietro(Casella c, char sep) {
    c.scritte = 0;
    c.parte = false;
    c.confine = -1;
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
    if (q < 1 || q >= static_cast<int>(m.size())) {
        c.scritte = 0;
        return {c, false, false};
    }
    if (c.testo[q - 1] == ' ')
        q = FineParteScritta(c.testo, sep);
    else if (c.testo[q] == sep)
        q += verso;
    c.cursore = q;
    c.selezione = 0;
    c.scritte = 0;
    c.parte = false;
    c.confine = -1;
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
    c.scritte = 0;
    c.parte = false;
    c.confine = -1;
    return {c, true, false};
}

int Numero(std::string_view s) {
    int v = 0;
    for (const char c : s)
        v = v * 10 + (c - '0');
    return v;
}

} // namespace

char SeparatoreMaschera(std::string_view maschera) {
    return maschera.find('/') != std::string_view::npos ? '/' : '.';
}

bool SeparatoreDigitabile(char c) {
    return c == '.' || c == ':' || c == ',' || c == '/' || c == '-';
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
    case Tasto::Separatore:
        return Separa(c, maschera, sep);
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
    // The caret has not moved: what was typed in the part still counts.
    return {c, true, true};
}

Casella CompletaParte(const Casella& casella, std::string_view maschera) {
    if (maschera.empty())
        return casella;
    Casella c = Adatta(casella, maschera);
    if (c.selezione == 0 && c.scritte > 0)
        ChiudiParte(c, ParteDi(maschera, c.cursore - 1, SeparatoreMaschera(maschera)));
    c.scritte = 0;
    return c;
}

std::string CompletaData(std::string_view testo, std::string_view proposta) {
    std::string t(testo);
    if (t.size() != MascheraData.size() || t[2] != '/' || t[5] != '/')
        return t;
    for (const int a : {0, 3})
        if (Cifra09(t[a]) && t[a + 1] == ' ')
            t = t.substr(0, a) + '0' + t[a] + t.substr(static_cast<std::size_t>(a) + 2);
    const bool giorno = Cifra09(t[0]) && Cifra09(t[1]);
    if (!giorno || proposta.size() != MascheraData.size())
        return t;
    if (t.compare(3, 2, "  ") == 0)
        t.replace(3, 2, proposta.substr(3, 2));
    if (Cifra09(t[3]) && Cifra09(t[4]) && t.compare(6, 4, "    ") == 0)
        t.replace(6, 4, proposta.substr(6, 4));
    return t;
}

std::optional<Parte> ParteErrata(std::string_view testo, std::string_view maschera) {
    const Parte tutto{0, static_cast<int>(testo.size())};
    if (testo.size() != maschera.size() || maschera.empty())
        return tutto;
    const char sep = SeparatoreMaschera(maschera);
    for (std::size_t i = 0; i < maschera.size(); ++i)
        if ((maschera[i] == sep) != (testo[i] == sep))
            return tutto;
    const std::vector<Intervallo> parti = Parti(maschera, sep);
    auto parte = [&](std::size_t i) { return Parte{parti[i].inizio, parti[i].fine - parti[i].inizio}; };
    auto valore = [&](std::size_t i) { return Numero(testo.substr(parti[i].inizio, parti[i].fine - parti[i].inizio)); };
    for (std::size_t i = 0; i < parti.size(); ++i)
        for (int k = parti[i].inizio; k < parti[i].fine; ++k)
            if (!Cifra09(testo[static_cast<std::size_t>(k)]))
                return parte(i);
    if (sep == '/') {
        if (parti.size() != 3)
            return tutto;
        const int giorno = valore(0);
        const int mese = valore(1);
        const int anno = valore(2);
        if (mese < 1 || mese > 12)
            return parte(1);
        if (anno < 1)
            return parte(2);
        using namespace std::chrono;
        const auto ultimo = year_month_day_last{year{anno}, month_day_last{month{static_cast<unsigned>(mese)}}};
        if (giorno < 1 || giorno > static_cast<int>(static_cast<unsigned>(ultimo.day())))
            return parte(0);
        return std::nullopt;
    }
    for (std::size_t i = 0; i < parti.size(); ++i)
        if (valore(i) > (i == 0 ? 23 : 59))
            return parte(i);
    return std::nullopt;
}

} // namespace tempix
