#pragma once
// Dates, the Italian calendar of weekday holidays, and the names of months
// and weekdays as the program shows them.
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tempix {

using Data = std::chrono::year_month_day;

// Month names January first, weekday names Monday first, lower case as the
// Italian system gives them.
extern const std::array<std::string_view, 12> NomiMesi;
extern const std::array<std::string_view, 7> NomiGiorni;

// Full month name of month 1..12, lower case ("marzo"); empty outside 1..12.
std::string NomeMese(int mese);
// The same with an upper-case first letter ("Marzo").
std::string NomeMeseMaiuscolo(int mese);
// Full weekday name of a date ("lunedì").
std::string NomeGiorno(const Data& data);
// Month 1..12 of a month name, any letter case; 0 when none matches.
int MeseDaNome(std::string_view nome);

// Parses "d/m/yyyy" or "dd/mm/yyyy": one or two digits for day and month,
// exactly four for the year (0001-9999), and a date that exists (31/2/2008
// and 0/0/0 do not).
std::optional<Data> LeggiData(std::string_view testo);

// True when the text is a valid date "dd/mm/yyyy" as the entry forms show it
// (exactly two digits, two digits, four digits).
bool DataValida(std::string_view testo);

// "d/m/yyyy" (stored form), "dd/mm/yyyy" (entry-form form), "yyyymmdd" (sort key).
std::string ScriviData(const Data& data);
std::string ScriviDataModulo(const Data& data);
std::string ChiaveData(const Data& data);
// The same key as the number yyyymmdd.
int ChiaveNumerica(const Data& data);

// Stored date -> entry form and back; the text comes back unchanged when it is not a date.
std::string DataPerModulo(std::string_view archivio);
std::string DataPerArchivio(std::string_view modulo);

// 1 = Monday ... 7 = Sunday.
int GiornoSettimana(const Data& data);

// Easter Sunday of a year as "d/m" (2008 gives 23/3).
std::string DataPasqua(int anno);

// A day of the year that comes back every year, such as a town's patron saint.
struct Ricorrenza {
    int giorno = 0; // 1-31
    int mese = 0;   // 1-12
    friend bool operator==(const Ricorrenza&, const Ricorrenza&) = default;
};

// True when the date is an Italian national holiday (the ten fixed ones,
// Easter Monday, and 4 October from 2026 on), or the patron saint's day when
// one is set, and does not fall on a Sunday.
bool FestaInfrasettimanale(const Data& data);
// The name of the holiday FestaInfrasettimanale finds ("Immacolata
// Concezione", "Santo patrono"); nothing on any other day. A patron saint's
// day on a national holiday takes the national name: it is one holiday.
std::optional<std::string> NomeFesta(const Data& data);
// The same for a date text; false when the text is not a date.
bool FestaInfrasettimanale(std::string_view data);

// The local holiday of the town's patron saint, counted like the national
// ones; none until the user sets it. A day that no year has (30/2) is refused.
bool ImpostaPatrono(std::optional<Ricorrenza> patrono);
std::optional<Ricorrenza> Patrono();

// Today's date from the system clock (local time), or the date set by a test.
Data Oggi();
// Tests fix "today"; nothing gives the system clock back.
void ImpostaOggi(std::optional<Data> data);

} // namespace tempix
