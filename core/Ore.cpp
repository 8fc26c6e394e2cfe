#include "core/Ore.h"

#include <charconv>

namespace tempix {
namespace {

bool Cifra(char c) {
    return c >= '0' && c <= '9';
}

int Due(const char* p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}

Ora LeggiOraOZero(std::string_view testo) {
    return LeggiOra(testo).value_or(Ora{});
}

} // namespace

std::optional<Ora> LeggiOra(std::string_view testo) {
    // Fixed shapes "0", "h.nn.ss" and "hh.nn.ss": checked by position, as
    // every line of the archive passes through here when it is read.
    const std::size_t n = testo.size();
    const char* p = testo.data();
    if (n == 1)
        return p[0] == '0' ? std::optional<Ora>(Ora{}) : std::nullopt;
    if (n != 7 && n != 8)
        return std::nullopt;
    const std::size_t h = n - 6; // digits of the hour
    if (p[h] != '.' || p[h + 3] != '.' || !Cifra(p[0]) || !Cifra(p[h - 1]) || !Cifra(p[h + 1]) || !Cifra(p[h + 2]) ||
        !Cifra(p[h + 4]) || !Cifra(p[h + 5]))
        return std::nullopt;
    Ora ora{h == 2 ? Due(p) : p[0] - '0', Due(p + h + 1), Due(p + h + 4)};
    if (ora.ore > 23 || ora.minuti > 59 || ora.secondi > 59)
        return std::nullopt;
    return ora;
}

bool OraValida(std::string_view testo) {
    return LeggiOra(testo).has_value();
}

int MinutiLavorati(std::string_view entrata, std::string_view uscita) {
    return MinutiLavorati(LeggiOraOZero(entrata), LeggiOraOZero(uscita));
}

int MinutiLavorati(const Ora& e, const Ora& u) {
    // Only the hours decide the day wrap: an exit a few minutes before the
    // entry within the same hour is a typing slip, not a 23-hour shift.
    const int giorno = u.ore < e.ore ? 1440 : 0;
    return u.Minuti() + giorno - e.Minuti();
}

int MinutiOra(std::string_view ora) {
    return LeggiOraOZero(ora).Minuti();
}

int DiffGiorno(std::string_view /*data*/, std::string_view entrata, std::string_view uscita, std::string_view fisso) {
    return MinutiLavorati(entrata, uscita) - MinutiOra(fisso);
}

std::string FormattaMinuti(long long minuti) {
    // Built in a buffer: the largest count needs 1 + 20 + 3 characters.
    char buffer[32];
    char* p = buffer;
    unsigned long long m = static_cast<unsigned long long>(minuti);
    if (minuti < 0) {
        *p++ = '-';
        m = 0ULL - m;
    }
    p = std::to_chars(p, buffer + sizeof buffer, m / 60).ptr;
    *p++ = '.';
    *p++ = static_cast<char>('0' + m % 60 / 10);
    *p++ = static_cast<char>('0' + m % 10);
    return std::string(buffer, p);
}

std::string CalcolaDiffOre(std::string_view /*da*/, std::string_view ora1, std::string_view ora2) {
    const int m = MinutiLavorati(ora1, ora2);
    if (m == 0)
        return "0";
    return FormattaMinuti(m) + ".00";
}

namespace {

void DueCifre(std::string& out, int n) {
    out += static_cast<char>('0' + n / 10);
    out += static_cast<char>('0' + n % 10);
}

} // namespace

std::string NormalizzaOra(std::string_view testo) {
    const auto ora = LeggiOra(testo);
    if (!ora)
        return std::string(testo);
    return ScriviOraArchivio(*ora);
}

std::string ScriviOraArchivio(const Ora& ora) {
    if (ora.ore == 0 && ora.minuti == 0 && ora.secondi == 0)
        return "0";
    std::string out = std::to_string(ora.ore);
    out += '.';
    DueCifre(out, ora.minuti);
    out += '.';
    DueCifre(out, ora.secondi);
    return out;
}

std::string ScriviOraModulo(const Ora& ora) {
    std::string out;
    DueCifre(out, ora.ore);
    out += '.';
    DueCifre(out, ora.minuti);
    out += '.';
    DueCifre(out, ora.secondi);
    return out;
}

std::string OraPerModulo(std::string_view testo) {
    const auto ora = LeggiOra(testo);
    return ora ? ScriviOraModulo(*ora) : std::string(testo);
}

} // namespace tempix
