/*
 * Tests the time strings the archive stores and the entry form shows. LeggiOra takes "0", H.MM.SS
 * or HH.MM.SS and nothing else. MinutiLavorati, DiffGiorno and CalcolaDiffOre do minute arithmetic
 * on them and drop the seconds. FormattaMinuti prints totals that may run past 24 hours or below
 * zero. NormalizzaOra and OraPerModulo convert between the stored form and the form's fixed
 * two-digit form.
 */
#include "core/Ore.h"

#include <gtest/gtest.h>

namespace tempix {
namespace {

TEST(Ore, LeggiOraAccettaLeTreForme) {
    struct Caso {
        const char* testo;
        Ora attesa;
    };
    const Caso casi[] = {
        {"0", {0, 0, 0}},           {"7.12.00", {7, 12, 0}}, {"07.12.00", {7, 12, 0}},  {"00.00.00", {0, 0, 0}},
        {"23.59.59", {23, 59, 59}}, {"0.30.00", {0, 30, 0}}, {"14.05.30", {14, 5, 30}},
    };
    for (const auto& c : casi) {
        const auto ora = LeggiOra(c.testo);
        ASSERT_TRUE(ora) << c.testo;
        EXPECT_EQ(*ora, c.attesa) << c.testo;
    }
}

TEST(Ore, LeggiOraRifiutaTestiNonOrari) {
    // Minutes and seconds must be exactly two digits, hours one or two and below 24, and no
    // spaces, colons, signs or missing fields are allowed.
    for (const char* testo : {"", "00", "24.00.00", "7.60.00", "7.00.60", "7.1.00", "7.10.0", "123.00.00", "7:12:00",
                              "7.12", "7.12.00.00", " 7.12.00", "7.12.00 ", "-1.00.00", "a.bc.de", "  .  .  "})
        EXPECT_FALSE(LeggiOra(testo)) << testo;
}

TEST(Ore, MinutiLavorati) {
    struct Caso {
        const char* entrata;
        const char* uscita;
        int minuti;
    };
    // The exit moves to the next day only when its minute count is lower than the entry's. For
    // example 9.00.00 to 8.59.00 gives 539 - 540 = -1, plus 1440 gives 1439. Within the same hour
    // it is not moved, so 8.30 to 8.10 gives -20.
    const Caso casi[] = {
        {"22.00.00", "6.00.00", 480},  // night shift: the exit is on the next day
        {"22.00.00", "06.00.00", 480}, // entry-form form too
        {"8.30.00", "8.10.00", -20},   // same hour: no wrap
        {"9.00.00", "8.59.00", 1439},  // one hour earlier: next day
        {"7.00.59", "7.01.00", 1},     // seconds dropped before subtracting
        {"7.00.00", "7.00.59", 0},     {"0", "0", 0},        {"7.12.00", "14.24.00", 432},
        {"0", "23.59.59", 1439},       {"23.59.00", "0", 1},
    };
    for (const auto& c : casi)
        EXPECT_EQ(MinutiLavorati(c.entrata, c.uscita), c.minuti) << c.entrata << " -> " << c.uscita;
}

TEST(Ore, MinutiOraEDiffGiorno) {
    EXPECT_EQ(MinutiOra("7.12.00"), 432);
    EXPECT_EQ(MinutiOra("0"), 0);
    EXPECT_EQ(MinutiOra("23.59.59"), 1439);
    // Worked minutes minus expected minutes. 8.00 to 16.00 is 480 minutes, and 480 - 432 = 48;
    // 8.00 to 12.00 is 240 minutes, and 240 - 432 = -192.
    EXPECT_EQ(DiffGiorno("5/3/2008", "8.00.00", "16.00.00", "7.12.00"), 48);
    EXPECT_EQ(DiffGiorno("5/3/2008", "8.00.00", "12.00.00", "7.12.00"), -192);
    EXPECT_EQ(DiffGiorno("5/3/2008", "0", "0", "0"), 0); // a rest day
}

TEST(Ore, FormattaMinutiNonRiportaA24Ore) {
    struct Caso {
        long long minuti;
        const char* testo;
    };
    // Hours are the whole minutes divided by 60 and are never reduced modulo 24. The sign goes
    // before the hours: -2147483648 is 35791394 hours and 8 minutes, so it prints "-35791394.08".
    const Caso casi[] = {
        {0, "0.00"},
        {5, "0.05"},
        {432, "7.12"},
        {-20, "-0.20"},
        {2000, "33.20"},
        {1500, "25.00"},
        {-65, "-1.05"},
        {60, "1.00"},
        {-32768, "-546.08"},
        {40000, "666.40"},
        {-2147483648LL, "-35791394.08"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(FormattaMinuti(c.minuti), c.testo) << c.minuti;
}

TEST(Ore, CalcolaDiffOre) {
    // The result is in stored form. Zero is "0", so 8.00.00 to 8.00.59 loses its seconds and
    // prints "0", and a negative prints as "-0.20.00".
    EXPECT_EQ(CalcolaDiffOre("5/3/2008", "7.12.00", "14.24.00"), "7.12.00");
    EXPECT_EQ(CalcolaDiffOre("5/3/2008", "8.30.00", "8.10.00"), "-0.20.00");
    EXPECT_EQ(CalcolaDiffOre("5/3/2008", "0", "0"), "0");
    EXPECT_EQ(CalcolaDiffOre("5/3/2008", "8.00.00", "8.00.59"), "0");
    EXPECT_EQ(CalcolaDiffOre("5/3/2008", "22.00.00", "6.00.00"), "8.00.00");
}

TEST(Ore, NormalizzaEOraPerModulo) {
    struct Caso {
        const char* modulo;
        const char* memorizzata;
    };
    const Caso casi[] = {
        {"07.12.00", "7.12.00"}, {"14.05.30", "14.05.30"}, {"00.30.00", "0.30.00"},
        {"00.00.00", "0"},       {"00.00.01", "0.00.01"},  {"10.00.00", "10.00.00"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(NormalizzaOra(c.modulo), c.memorizzata) << c.modulo;
        EXPECT_EQ(OraPerModulo(c.memorizzata), c.modulo) << c.memorizzata;
    }
    // An hour out of range is left as it is, not rejected.
    EXPECT_EQ(NormalizzaOra("25.00.00"), "25.00.00");
}

} // namespace
} // namespace tempix
