/*
 * Italian calendar helpers: month and weekday names, reading and writing dates in archive form
 * (d/m/yyyy), form form (dd/mm/yyyy) and sort keys, Easter and the holidays listed in Festa, and a
 * today that can be fixed. Two file-scope values are shared: the patron day set by ImpostaPatrono,
 * which Festa checks, and the fixed day set by ImpostaOggi, which Oggi returns instead of the
 * clock. Festa keeps the last year's Easter Monday per thread, so asking for consecutive days of
 * one year computes Easter once.
 */
#include "core/Calendario.h"

#include <ctime>

namespace tempix {

using namespace std::chrono;

// Lowercase, indexed by month minus one; MeseDaNome compares input against these exact spellings.
const std::array<std::string_view, 12> NomiMesi = {"gennaio",   "febbraio", "marzo",    "aprile",
                                                   "maggio",    "giugno",   "luglio",   "agosto",
                                                   "settembre", "ottobre",  "novembre", "dicembre"};
// Starts on Monday to match the ISO encoding of GiornoSettimana (1 to 7), so NomeGiorno indexes
// with the day number minus one.
const std::array<std::string_view, 7> NomiGiorni = {"lunedì",  "martedì", "mercoledì", "giovedì",
                                                    "venerdì", "sabato",  "domenica"};

namespace {

std::optional<Data> oggiFissato;
// Checked by Festa for every year; empty means no patron day.
std::optional<Ricorrenza> patrono;

// ASCII only: accented letters pass unchanged, which the month names never contain.
char Minuscola(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Writes the last `quante` digits of n, zero-padded, into a four-byte buffer: n=7, quante=2 gives
// "07"; n=12345, quante=4 gives "2345".
void Cifre(std::string& out, int n, int quante) {
    char buf[4];
    for (int i = quante - 1; i >= 0; --i) {
        buf[i] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    out.append(buf, static_cast<std::size_t>(quante));
}

struct GiornoMese {
    int giorno;
    int mese;
};

// Gregorian Easter by the anonymous computus. For 2025: a=11, b=20, c=25, h=23, l=6, m=0, n=143,
// giving day 143%31+1=20 and month 143/31=4, so 20 April.
GiornoMese Pasqua(int y) {
    const int a = y % 19, b = y / 100, c = y % 100;
    const int d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    return {n % 31 + 1, n / 31};
}

} // namespace

std::string NomeMese(int mese) {
    if (mese < 1 || mese > 12)
        return {};
    return std::string(NomiMesi[static_cast<std::size_t>(mese - 1)]);
}

// Every month name starts with an ASCII lowercase letter, so shifting by 'a' to 'A' capitalises
// it.
std::string NomeMeseMaiuscolo(int mese) {
    std::string nome = NomeMese(mese);
    if (!nome.empty())
        nome[0] = static_cast<char>(nome[0] - 'a' + 'A');
    return nome;
}

std::string NomeGiorno(const Data& data) {
    return std::string(NomiGiorni[static_cast<std::size_t>(GiornoSettimana(data) - 1)]);
}

// Case-insensitive for ASCII letters; returns 1 to 12, or 0 when no name matches in full.
int MeseDaNome(std::string_view nome) {
    for (std::size_t i = 0; i < NomiMesi.size(); ++i) {
        const auto& n = NomiMesi[i];
        if (n.size() != nome.size())
            continue;
        bool uguale = true;
        for (std::size_t j = 0; j < n.size() && uguale; ++j)
            uguale = Minuscola(nome[j]) == n[j];
        if (uguale)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

std::optional<Data> LeggiData(std::string_view testo) {
    // Checked by position ("d/m/yyyy" to "dd/mm/yyyy"): every line of the
    // archive passes through here when it is read.
    const std::size_t n = testo.size();
    const char* p = testo.data();
    auto cifra = [](char c) { return static_cast<unsigned>(c - '0'); };
    // The year must be the last four characters, right after a "/", and the whole text 8 to 10
    // characters long.
    if (n < 8 || n > 10 || p[n - 5] != '/')
        return std::nullopt;
    // Unsigned subtraction turns any character below '0' into a large value, so the single check
    // "> 9" rejects every non-digit.
    const unsigned a0 = cifra(p[n - 4]), a1 = cifra(p[n - 3]), a2 = cifra(p[n - 2]), a3 = cifra(p[n - 1]);
    if (a0 > 9 || a1 > 9 || a2 > 9 || a3 > 9)
        return std::nullopt;
    const std::size_t barra = p[1] == '/' ? 1 : (p[2] == '/' ? 2 : 0);
    // "5/3/2025": n=8, barra=1, month digits 8-6-1=1; "15/10/2025": n=10, barra=2, month digits 2.
    // barra is tested first, so the wrapped value for barra 0 is never used.
    const std::size_t cifreMese = n - 6 - barra; // between the two "/"
    if (barra == 0 || cifreMese < 1 || cifreMese > 2)
        return std::nullopt;
    const unsigned g0 = cifra(p[0]), g1 = barra == 2 ? cifra(p[1]) : 0;
    const unsigned m0 = cifra(p[barra + 1]), m1 = cifreMese == 2 ? cifra(p[barra + 2]) : 0;
    if (g0 > 9 || g1 > 9 || m0 > 9 || m1 > 9)
        return std::nullopt;
    const int g = static_cast<int>(barra == 2 ? g0 * 10 + g1 : g0);
    const int m = static_cast<int>(cifreMese == 2 ? m0 * 10 + m1 : m0);
    const int a = static_cast<int>(a0 * 1000 + a1 * 100 + a2 * 10 + a3);
    if (a < 1 || m < 1 || m > 12 || g < 1)
        return std::nullopt;
    // February is allowed 29 here; the leap-year test on the next line rejects it in common years.
    static constexpr int giorni[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 1900 is not leap, 2000 is.
    const bool bisestile = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
    if (g > giorni[m - 1] || (m == 2 && g == 29 && !bisestile))
        return std::nullopt;
    return Data{year{a}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(g)}};
}

// Stricter than LeggiData: exactly "dd/mm/yyyy" with two-digit day and month and no third slash.
bool DataValida(std::string_view testo) {
    return testo.size() == 10 && testo[2] == '/' && testo[5] == '/' && testo.find('/', 6) == std::string_view::npos &&
           LeggiData(testo).has_value();
}

// Archive form, with day and month unpadded: 5 March 2025 gives "5/3/2025".
std::string ScriviData(const Data& data) {
    std::string out = std::to_string(static_cast<unsigned>(data.day()));
    out += '/';
    out += std::to_string(static_cast<unsigned>(data.month()));
    out += '/';
    Cifre(out, static_cast<int>(data.year()), 4);
    return out;
}

// Form form, padded: the same day gives "05/03/2025".
std::string ScriviDataModulo(const Data& data) {
    std::string out;
    Cifre(out, static_cast<int>(static_cast<unsigned>(data.day())), 2);
    out += '/';
    Cifre(out, static_cast<int>(static_cast<unsigned>(data.month())), 2);
    out += '/';
    Cifre(out, static_cast<int>(data.year()), 4);
    return out;
}

// "20250305": a string key whose text order is date order; ChiaveNumerica gives the same digits as
// the integer 20250305.
std::string ChiaveData(const Data& data) {
    std::string out;
    Cifre(out, static_cast<int>(data.year()), 4);
    Cifre(out, static_cast<int>(static_cast<unsigned>(data.month())), 2);
    Cifre(out, static_cast<int>(static_cast<unsigned>(data.day())), 2);
    return out;
}

int ChiaveNumerica(const Data& data) {
    return static_cast<int>(data.year()) * 10000 + static_cast<int>(static_cast<unsigned>(data.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(data.day()));
}

// Text that is not a valid date passes through unchanged, in both directions.
std::string DataPerModulo(std::string_view archivio) {
    const auto data = LeggiData(archivio);
    return data ? ScriviDataModulo(*data) : std::string(archivio);
}

std::string DataPerArchivio(std::string_view modulo) {
    const auto data = LeggiData(modulo);
    return data ? ScriviData(*data) : std::string(modulo);
}

int GiornoSettimana(const Data& data) {
    return static_cast<int>(weekday{sys_days{data}}.iso_encoding());
}

// Day and month only, without the year: "20/4" for 2025.
std::string DataPasqua(int anno) {
    const auto p = Pasqua(anno);
    return std::to_string(p.giorno) + "/" + std::to_string(p.mese);
}

namespace {

// The holiday's name, empty on any other day (no allocation: the counters ask for every line).
std::string_view Festa(const Data& data) {
    // A holiday on a Sunday counts as no holiday here, so every caller sees an empty name.
    if (GiornoSettimana(data) == 7)
        return {};
    const auto g = static_cast<unsigned>(data.day());
    const auto m = static_cast<unsigned>(data.month());
    const int anno = static_cast<int>(data.year());
    struct Festa {
        unsigned giorno;
        unsigned mese;
        int dal; // first year it is a holiday
        std::string_view nome;
    };
    // San Francesco d'Assisi became a national holiday by law in 2025, from
    // 2026 on: earlier years keep it as a working day, so old archives do not change.
    static constexpr Festa fisse[] = {{1, 1, 0, "Capodanno"},
                                      {6, 1, 0, "Epifania"},
                                      {25, 4, 0, "Festa della Liberazione"},
                                      {1, 5, 0, "Festa del Lavoro"},
                                      {2, 6, 0, "Festa della Repubblica"},
                                      {15, 8, 0, "Ferragosto"},
                                      {4, 10, 2026, "San Francesco d'Assisi"},
                                      {1, 11, 0, "Ognissanti"},
                                      {8, 12, 0, "Immacolata Concezione"},
                                      {25, 12, 0, "Natale"},
                                      {26, 12, 0, "Santo Stefano"}};
    // A `dal` of 0 makes the day a holiday in every year.
    for (const auto& f : fisse)
        if (f.giorno == g && f.mese == m && anno >= f.dal)
            return f.nome;
    // The counters ask this for every line of a year in turn: keep the last year's Easter Monday.
    thread_local int annoCalcolato = 0;
    thread_local Data lunedi;
    if (anno != annoCalcolato) {
        const auto p = Pasqua(anno);
        // Easter plus one day through sys_days, so a month boundary is handled: Easter on 31 March
        // gives Easter Monday on 1 April.
        lunedi = Data{
            sys_days{Data{data.year(), month{static_cast<unsigned>(p.mese)}, day{static_cast<unsigned>(p.giorno)}}} +
            days{1}};
        annoCalcolato = anno;
    }
    if (lunedi == data)
        return "Lunedì dell'Angelo";
    // Matches in any year; fixed holidays and Easter Monday are checked first, so their names win
    // when the patron day coincides.
    if (patrono && static_cast<unsigned>(patrono->giorno) == g && static_cast<unsigned>(patrono->mese) == m)
        return "Santo patrono";
    return {};
}

} // namespace

std::optional<std::string> NomeFesta(const Data& data) {
    const std::string_view nome = Festa(data);
    if (nome.empty())
        return std::nullopt;
    return std::string(nome);
}

bool FestaInfrasettimanale(const Data& data) {
    return !Festa(data).empty();
}

// Text that cannot be read as a date is never a holiday.
bool FestaInfrasettimanale(std::string_view data) {
    const auto d = LeggiData(data);
    return d && FestaInfrasettimanale(*d);
}

// Checked against the leap year 2000 so that 29 February is accepted; an impossible day returns
// false and keeps the previous patron, while nullopt clears it.
bool ImpostaPatrono(std::optional<Ricorrenza> nuovo) {
    // A leap year has every day of the calendar.
    if (nuovo && !Data{year{2000}, month{static_cast<unsigned>(nuovo->mese)}, day{static_cast<unsigned>(nuovo->giorno)}}.ok())
        return false;
    patrono = nuovo;
    return true;
}

std::optional<Ricorrenza> Patrono() {
    return patrono;
}

Data Oggi() {
    if (oggiFissato)
        return *oggiFissato;
    const std::time_t adesso = std::time(nullptr);
    std::tm locale{};
    // Today's date by local time, not UTC.
    localtime_r(&adesso, &locale);
    return Data{year{locale.tm_year + 1900}, month{static_cast<unsigned>(locale.tm_mon + 1)},
                day{static_cast<unsigned>(locale.tm_mday)}};
}

// nullopt goes back to the system clock.
void ImpostaOggi(std::optional<Data> data) {
    oggiFissato = data;
}

} // namespace tempix
