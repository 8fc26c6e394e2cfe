#pragma once
// Hour texts and minute arithmetic. An hour text is stored as "h.nn.ss"
// (7.12.00), or "0" for 00.00.00; the entry forms edit "hh.nn.ss". Every
// reader accepts all three forms. Arithmetic is in whole minutes: seconds are
// dropped before any subtraction.
#include <optional>
#include <string>
#include <string_view>

namespace tempix {

struct Ora {
    int ore = 0;
    int minuti = 0;
    int secondi = 0;

    // Minutes since 00.00.00, seconds dropped.
    int Minuti() const { return ore * 60 + minuti; }
    friend bool operator==(const Ora&, const Ora&) = default;
};

// Parses "0", "h.nn.ss" or "hh.nn.ss" (hours 0-23, minutes and seconds
// 0-59, two-digit minutes and seconds); nothing for any other text.
std::optional<Ora> LeggiOra(std::string_view testo);

// True when the text is a valid time in any of the accepted forms.
bool OraValida(std::string_view testo);

// Minutes worked between two hour texts. The exit is taken on the next day
// only when its HOUR is smaller than the entry's, so 8.30.00 -> 8.10.00 is
// -20, not 1420. A text that does not parse counts as 00.00.00.
int MinutiLavorati(std::string_view entrata, std::string_view uscita);
int MinutiLavorati(const Ora& entrata, const Ora& uscita);

// Minutes since 00.00.00 of an hour text ("7.12.00" gives 432).
int MinutiOra(std::string_view ora);

// Worked minus expected minutes of one day; `data` is not used.
int DiffGiorno(std::string_view data, std::string_view entrata, std::string_view uscita, std::string_view fisso);

// "H.MM" with an optional "-", hours not wrapped at 24 (1500 gives 25.00).
std::string FormattaMinuti(long long minuti);

// The worked time of a day as an hour text ("7.12.00", "-0.20.00"), or "0"
// when no minute was worked; `da` is not used.
std::string CalcolaDiffOre(std::string_view da, std::string_view ora1, std::string_view ora2);

// Stored form of a valid hour text: "0" for midnight, else "h.nn.ss"
// (07.12.00 gives 7.12.00). A text that is not a valid time comes back unchanged.
std::string NormalizzaOra(std::string_view testo);

// Entry-form form "hh.nn.ss" of a stored hour text ("0" gives 00.00.00,
// 7.12.00 gives 07.12.00). A text that is not a valid time comes back unchanged.
std::string OraPerModulo(std::string_view testo);

// Stored form of a time: "0" for midnight, else "h.nn.ss".
std::string ScriviOraArchivio(const Ora& ora);

// "hh.nn.ss" of a time.
std::string ScriviOraModulo(const Ora& ora);

} // namespace tempix
