/*
 * Checks the calendar helpers. It covers Easter dates, which dates count as weekday holidays and
 * what they are called (including a patron saint set with ImpostaPatrono), strict parsing of
 * dates, and the two written forms: the archive form without leading zeros and the form with
 * two-digit day and month. It also checks weekday and month names and the replaceable current
 * date. ImpostaPatrono and ImpostaOggi change state that other tests share, so each test that sets
 * one clears it with nullopt before it ends.
 */
#include "core/Calendario.h"

#include "DataProva.h"

#include <gtest/gtest.h>

namespace tempix {
namespace {

using namespace std::chrono;

using prova::D;

TEST(Calendario, DataPasqua) {
    struct Caso {
        int anno;
        const char* pasqua;
    };
    // Known Gregorian Easter Sundays, including the earliest (22/3) and latest (25/4) possible.
    const Caso casi[] = {{2008, "23/3"}, {2011, "24/4"}, {2000, "23/4"}, {2019, "21/4"}, {2024, "31/3"},
                         {2025, "20/4"}, {1818, "22/3"}, {2038, "25/4"}, {1943, "25/4"}, {2285, "22/3"}};
    // DataPasqua gives the date as day/month text without leading zeros, so 23 March 2008 is
    // "23/3".
    for (const auto& c : casi)
        EXPECT_EQ(DataPasqua(c.anno), c.pasqua) << c.anno;
}

TEST(Calendario, FestaInfrasettimanale) {
    struct Caso {
        Data data;
        bool festa;
    };
    // As the table expects, a Sunday never counts as a weekday holiday, even when it is 25/12,
    // while a Saturday does. 19/3, 25/3, 2/5 and 14/7 are not holidays.
    const Caso casi[] = {
        {D(25, 12, 2011), false}, // Sunday
        {D(25, 12, 2010), true},  // Saturday still counts
        {D(24, 3, 2008), true},   // Easter Monday
        {D(23, 3, 2008), false},  // Easter Sunday
        {D(25, 4, 2011), true},   // Easter Monday and 25/4 together
        {D(2, 6, 2008), true},    {D(26, 12, 2008), true}, {D(8, 12, 2008), true},  {D(19, 3, 2008), false},
        {D(1, 1, 2008), true},    {D(6, 1, 2009), true},   {D(15, 8, 2008), true},  {D(1, 11, 2008), true},
        {D(1, 5, 2008), true},    {D(25, 3, 2008), false}, {D(2, 5, 2008), false},  {D(6, 1, 2008), false},
        {D(14, 7, 2008), false},  {D(9, 4, 2012), true},   {D(10, 4, 2012), false},
    };
    for (const auto& c : casi)
        EXPECT_EQ(FestaInfrasettimanale(c.data), c.festa) << ScriviData(c.data);
    // A month with no fixed holiday and no Easter Monday has none, whatever the weekday.
    for (unsigned g = 1; g <= 30; ++g)
        EXPECT_FALSE(FestaInfrasettimanale(D(static_cast<int>(g), 9, 2008))) << g;
    // The text overload gives false for an impossible date such as 31/2, not an error.
    EXPECT_TRUE(FestaInfrasettimanale(std::string_view("24/3/2008")));
    EXPECT_FALSE(FestaInfrasettimanale(std::string_view("31/2/2008")));
}

// San Francesco d'Assisi (4 October) is a national holiday from 2026 on, not
// before; with a patron saint on the same day it is still one holiday.
TEST(Calendario, QuattroOttobreDal2026) {
    EXPECT_FALSE(FestaInfrasettimanale(D(4, 10, 2024))); // Friday: stays a working day
    EXPECT_FALSE(FestaInfrasettimanale(D(4, 10, 2025))); // Saturday, before the law
    EXPECT_TRUE(FestaInfrasettimanale(D(4, 10, 2027)));  // Monday
    EXPECT_FALSE(FestaInfrasettimanale(D(4, 10, 2026))); // a Sunday
    EXPECT_EQ(NomeFesta(D(4, 10, 2027)), std::optional<std::string>("San Francesco d'Assisi"));
    EXPECT_EQ(NomeFesta(D(4, 10, 2024)), std::nullopt);
    // ASSERT stops the test if the patron cannot be set, since the lines after it depend on it.
    ASSERT_TRUE(ImpostaPatrono(Ricorrenza{4, 10}));
    EXPECT_TRUE(FestaInfrasettimanale(D(4, 10, 2024))); // the patron alone, before 2026
    EXPECT_EQ(NomeFesta(D(4, 10, 2024)), std::optional<std::string>("Santo patrono"));
    EXPECT_EQ(NomeFesta(D(4, 10, 2027)), std::optional<std::string>("San Francesco d'Assisi"));
    // Clears the patron, so later tests see the national holidays only.
    ImpostaPatrono(std::nullopt);
}

TEST(Calendario, NomiDelleFeste) {
    EXPECT_EQ(NomeFesta(D(8, 12, 2026)), std::optional<std::string>("Immacolata Concezione"));
    EXPECT_EQ(NomeFesta(D(6, 4, 2026)), std::optional<std::string>("Lunedì dell'Angelo"));
    EXPECT_EQ(NomeFesta(D(25, 12, 2011)), std::nullopt); // a Sunday
    EXPECT_EQ(NomeFesta(D(9, 12, 2026)), std::nullopt);
}

TEST(Calendario, LeggiData) {
    // Day and month take one or two digits and the year exactly four. A year of 0000, a third
    // digit in the day, another separator or trailing text are all rejected.
    EXPECT_EQ(LeggiData("5/3/2008"), D(5, 3, 2008));
    EXPECT_EQ(LeggiData("05/03/2008"), D(5, 3, 2008));
    EXPECT_EQ(LeggiData("29/2/2008"), D(29, 2, 2008));
    EXPECT_EQ(LeggiData("31/12/9999"), D(31, 12, 9999));
    for (const char* testo :
         {"31/2/2008", "0/0/0", "29/2/2009", "32/1/2008", "1/13/2008", "0/1/2008", "5/3/08", "5/3/20080", "5-3-2008",
          "", "5/3", "/3/2008", "5//2008", "005/3/2008", "1/1/0000", "  /  /    ", "5/3/2008;"})
        EXPECT_FALSE(LeggiData(testo)) << testo;
}

TEST(Calendario, DataValidaVuoleLaFormaDelModulo) {
    EXPECT_TRUE(DataValida("05/03/2008"));
    EXPECT_TRUE(DataValida("29/02/2008"));
    // The form's format needs two-digit day and month, so "5/3/2008", which LeggiData accepts,
    // fails here.
    EXPECT_FALSE(DataValida("5/3/2008"));
    EXPECT_FALSE(DataValida("29/02/2009"));
    EXPECT_FALSE(DataValida("05/03/    "));
    EXPECT_FALSE(DataValida("  /  /    "));
}

TEST(Calendario, ConversioniDiData) {
    EXPECT_EQ(ScriviData(D(5, 3, 2008)), "5/3/2008");
    EXPECT_EQ(ScriviData(D(25, 12, 2008)), "25/12/2008");
    EXPECT_EQ(ScriviDataModulo(D(5, 3, 2008)), "05/03/2008");
    EXPECT_EQ(ChiaveData(D(5, 3, 2008)), "20080305");
    EXPECT_EQ(DataPerModulo("5/3/2008"), "05/03/2008");
    EXPECT_EQ(DataPerArchivio("05/03/2008"), "5/3/2008");
    // A date that is still blank in the form is passed through unchanged.
    EXPECT_EQ(DataPerArchivio("05/03/    "), "05/03/    ");
}

TEST(Calendario, NomiESettimana) {
    // Weekdays are numbered from Monday as 1 to Sunday as 7.
    EXPECT_EQ(GiornoSettimana(D(5, 3, 2008)), 3);  // Wednesday
    EXPECT_EQ(GiornoSettimana(D(23, 3, 2008)), 7); // Sunday
    EXPECT_EQ(GiornoSettimana(D(24, 3, 2008)), 1); // Monday
    EXPECT_EQ(NomeGiorno(D(5, 3, 2008)), "mercoledì");
    EXPECT_EQ(NomeGiorno(D(23, 3, 2008)), "domenica");
    EXPECT_EQ(NomeMese(3), "marzo");
    EXPECT_EQ(NomeMeseMaiuscolo(3), "Marzo");
    EXPECT_EQ(NomeMeseMaiuscolo(12), "Dicembre");
    // A month number outside 1 to 12 gives an empty name.
    EXPECT_EQ(NomeMese(0), "");
    EXPECT_EQ(NomeMese(13), "");
    EXPECT_EQ(MeseDaNome("Marzo"), 3);
    EXPECT_EQ(MeseDaNome("GENNAIO"), 1);
    // The month name is matched regardless of case, and a word that is not a month gives 0.
    EXPECT_EQ(MeseDaNome("Tutti"), 0);
}

TEST(Calendario, OggiSostituibile) {
    ImpostaOggi(D(29, 2, 2008));
    EXPECT_EQ(Oggi(), D(29, 2, 2008));
    // After the override is cleared, Oggi still gives a valid date.
    ImpostaOggi(std::nullopt);
    EXPECT_TRUE(Oggi().ok());
}

} // namespace
} // namespace tempix
