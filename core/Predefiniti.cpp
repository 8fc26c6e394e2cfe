/*
 * Reads and writes the "key=value" settings text: per-weekday expected hours, the patron day,
 * whether weekday holidays keep their hours, and shift definitions. LeggiPredefiniti trims each
 * line, ignores lines without "=" and unknown keys, and drops values that fail validation. Hours
 * are kept in the "hh.nn.ss" form. ScriviPredefiniti writes CRLF lines in a fixed order that
 * LeggiPredefiniti reads back, since the trimming removes the "\r".
 */
#include "core/Predefiniti.h"

#include "core/Ore.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace tempix {
namespace {

// An all-blank text gives an empty view; stripping "\r" lets CRLF files read like LF ones.
std::string_view Senza(std::string_view testo) {
    const auto inizio = testo.find_first_not_of(" \t\r");
    if (inizio == std::string_view::npos)
        return {};
    return testo.substr(inizio, testo.find_last_not_of(" \t\r") - inizio + 1);
}

std::optional<Ricorrenza> LeggiRicorrenza(std::string_view testo) {
    const auto barra = testo.find('/');
    if (barra == std::string_view::npos)
        return std::nullopt;
    Ricorrenza r;
    const std::string_view g = testo.substr(0, barra), m = testo.substr(barra + 1);
    // The value is "day/month"; a sign, a space or a trailing character fails the checks below.
    const auto [fineG, erroreG] = std::from_chars(g.data(), g.data() + g.size(), r.giorno);
    const auto [fineM, erroreM] = std::from_chars(m.data(), m.data() + m.size(), r.mese);
    if (erroreG != std::errc{} || erroreM != std::errc{} || fineG != g.data() + g.size() ||
        fineM != m.data() + m.size() || r.mese < 1 || r.mese > 12 || r.giorno < 1)
        return std::nullopt;
    // A leap year has every day of the calendar.
    if (!Data{std::chrono::year{2000}, std::chrono::month{static_cast<unsigned>(r.mese)},
              std::chrono::day{static_cast<unsigned>(r.giorno)}}
             .ok())
        return std::nullopt;
    return r;
}

// "Notte;21.00.00;07.00.00[;10.00.00]": the name is a service, which never holds ";".
std::optional<TurnoDefinito> LeggiTurno(std::string_view testo) {
    // Every ";" starts a new trimmed field, empty ones included, so "a;b;c;d;e" yields five fields
    // and is rejected.
    std::vector<std::string_view> campi;
    while (true) {
        const auto punto = testo.find(';');
        campi.push_back(Senza(testo.substr(0, punto)));
        if (punto == std::string_view::npos)
            break;
        testo = testo.substr(punto + 1);
    }
    if (campi.size() < 3 || campi.size() > 4 || campi[0].empty() || !OraValida(campi[1]) || !OraValida(campi[2]))
        return std::nullopt;
    // Entry and exit are kept in "hh.nn.ss": "7.00.00" becomes "07.00.00".
    TurnoDefinito t{std::string(campi[0]), OraPerModulo(campi[1]), OraPerModulo(campi[2]), std::nullopt};
    // An empty fourth field, as in "Notte;21.00.00;07.00.00;", means the shift has no hours of its
    // own rather than an error.
    if (campi.size() == 4 && !campi[3].empty()) {
        if (!OraValida(campi[3]))
            return std::nullopt;
        t.ore = OraPerModulo(campi[3]);
    }
    return t;
}

} // namespace

// Exact byte comparison; the first shift with the name is returned.
const TurnoDefinito* TrovaTurno(const Predefiniti& predefiniti, std::string_view nome) {
    for (const auto& t : predefiniti.turni)
        if (t.nome == nome)
            return &t;
    return nullptr;
}

Predefiniti LeggiPredefiniti(std::string_view testo) {
    Predefiniti p;
    while (!testo.empty()) {
        const auto fine = testo.find('\n');
        const std::string_view riga = Senza(testo.substr(0, fine));
        // The last line needs no newline; the loop ends once the text is used up.
        testo = fine == std::string_view::npos ? std::string_view{} : testo.substr(fine + 1);
        const auto uguale = riga.find('=');
        if (uguale == std::string_view::npos)
            continue;
        const std::string_view chiave = Senza(riga.substr(0, uguale)), valore = Senza(riga.substr(uguale + 1));
        if (chiave == "patrono") {
            // A later "patrono" line replaces an earlier one, and an invalid value clears it.
            p.patrono = LeggiRicorrenza(valore);
            continue;
        }
        if (chiave == "festivi_ore_giorno") {
            // Only exactly "1" turns it on; any other value turns it off, and the last such line
            // wins.
            p.festiviConOre = valore == "1";
            continue;
        }
        if (chiave == "turno") {
            // The first definition of a name holds, as the window shows one.
            if (auto t = LeggiTurno(valore); t && !TrovaTurno(p, t->nome))
                p.turni.push_back(std::move(*t));
            continue;
        }
        // An invalid weekday value is ignored and keeps any earlier valid one; a later valid value
        // replaces it.
        for (std::size_t g = 0; g < ChiaviGiorni.size(); ++g)
            if (chiave == ChiaviGiorni[g] && OraValida(valore))
                p.ore[g] = OraPerModulo(valore);
    }
    return p;
}

std::string ScriviPredefiniti(const Predefiniti& p) {
    std::string testo;
    // Weekdays without their own hours are left out, so reading the text back leaves them unset.
    for (std::size_t g = 0; g < ChiaviGiorni.size(); ++g)
        if (p.ore[g])
            testo += std::string(ChiaviGiorni[g]) + "=" + *p.ore[g] + "\r\n";
    if (p.patrono) {
        // Holds "dd/mm" and the terminator, the day/month order LeggiRicorrenza reads back.
        char data[8];
        std::snprintf(data, sizeof data, "%02d/%02d", p.patrono->giorno, p.patrono->mese);
        testo += std::string("patrono=") + data + "\r\n";
    }
    if (p.festiviConOre)
        testo += "festivi_ore_giorno=1\r\n";
    // Shifts are written in stored order, with the fourth field only when the shift has its own
    // hours.
    for (const auto& t : p.turni)
        testo += "turno=" + t.nome + ";" + t.entrata + ";" + t.uscita + (t.ore ? ";" + *t.ore : std::string()) + "\r\n";
    return testo;
}

} // namespace tempix
