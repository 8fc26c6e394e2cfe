// The weekdays' expected hours and the patron saint's day: their small file,
// what the insert form proposes, and the holiday counted by the calendar.
#include "core/Predefiniti.h"

#include "CartellaProva.h"
#include "core/Calendario.h"
#include "core/Contatori.h"
#include "core/StatoArchivio.h"

#include "DataProva.h"

#include <gtest/gtest.h>

namespace tempix {
namespace {

using prova::CartellaProva;
using prova::LeggiByte;
using prova::ScriviByte;

using prova::D;

class SantoPatrono : public ::testing::Test {
protected:
    void TearDown() override { ImpostaPatrono(std::nullopt); }
};

TEST(Predefiniti, FileLettoEScritto) {
    Predefiniti p;
    for (std::size_t g = 0; g < 5; ++g)
        p.ore[g] = "07.12.00";
    p.ore[5] = p.ore[6] = "00.00.00";
    p.patrono = Ricorrenza{19, 9};
    const std::string testo = ScriviPredefiniti(p);
    EXPECT_EQ(testo, "lunedi=07.12.00\r\nmartedi=07.12.00\r\nmercoledi=07.12.00\r\ngiovedi=07.12.00\r\n"
                     "venerdi=07.12.00\r\nsabato=00.00.00\r\ndomenica=00.00.00\r\npatrono=19/09\r\n");
    EXPECT_EQ(LeggiPredefiniti(testo), p);
    EXPECT_EQ(ScriviPredefiniti({}), "");
}

TEST(Predefiniti, RigheNonCapiteLasciateFuori) {
    // Written by hand: spaces, LF only, a time and a day that do not exist, unknown keys.
    const Predefiniti p =
        LeggiPredefiniti(" lunedi = 6.00.00 \nmartedi=25.00.00\nvenerdi=abc\nsabato\ncolore=blu\npatrono=30/2\n");
    EXPECT_EQ(p.ore[0], "06.00.00");
    for (std::size_t g = 1; g < 7; ++g)
        EXPECT_FALSE(p.ore[g]) << g;
    EXPECT_FALSE(p.patrono);
    EXPECT_EQ(LeggiPredefiniti("patrono=29/2\r\n").patrono, (Ricorrenza{29, 2}));
    EXPECT_FALSE(LeggiPredefiniti("patrono=0/5").patrono);
    EXPECT_FALSE(LeggiPredefiniti("patrono=12/13").patrono);
}

TEST_F(SantoPatrono, ProposteEFestivita) {
    CartellaProva dir;
    StatoArchivio stato(dir.Percorso());
    // Nothing set: every day proposes the single default, as before.
    EXPECT_EQ(stato.OrePrevistePer(D(14, 12, 2026)), "07.12.00");
    ASSERT_TRUE(stato.ImpostaOrePreviste("06.00.00"));
    Predefiniti p;
    p.ore[5] = "00.00.00"; // Saturday
    p.patrono = Ricorrenza{19, 9};
    int avvisi = 0;
    stato.Osserva([&avvisi] { ++avvisi; });
    ASSERT_TRUE(stato.ImpostaPredefiniti(p));
    EXPECT_EQ(avvisi, 1);
    EXPECT_EQ(LeggiByte(stato.PercorsoPredefiniti()), "sabato=00.00.00\r\npatrono=19/09\r\n");
    EXPECT_EQ(stato.OrePrevistePer(D(12, 12, 2026)), "00.00.00"); // a Saturday
    EXPECT_EQ(stato.OrePrevistePer(D(14, 12, 2026)), "06.00.00"); // a Monday: the single default
    EXPECT_EQ(tempix::Patrono(), (Ricorrenza{19, 9}));

    // The patron saint's day on a weekday counts; on a Sunday it does not.
    EXPECT_TRUE(FestaInfrasettimanale(D(19, 9, 2024)));  // a Thursday
    EXPECT_FALSE(FestaInfrasettimanale(D(19, 9, 2027))); // a Sunday
    EXPECT_EQ(ContaGiorni(TabellaRighe{"19/9/2024;7.00.00;13.00.00;0;Mattina;7.12.00"}).festivi, 1);

    // A new start reads it back.
    ImpostaPatrono(std::nullopt);
    StatoArchivio riavvio(dir.Percorso());
    riavvio.PreparaAvvio();
    EXPECT_EQ(tempix::Patrono(), (Ricorrenza{19, 9}));
    // Nothing set any more: the file goes, and no holiday is left behind.
    ASSERT_TRUE(riavvio.ImpostaPredefiniti({}));
    EXPECT_FALSE(std::filesystem::exists(riavvio.PercorsoPredefiniti()));
    EXPECT_FALSE(FestaInfrasettimanale(D(19, 9, 2024)));
    // A day no year has is refused and changes nothing.
    Predefiniti sbagliato;
    sbagliato.patrono = Ricorrenza{31, 4};
    EXPECT_FALSE(riavvio.ImpostaPredefiniti(sbagliato));
    EXPECT_FALSE(tempix::Patrono());
}

} // namespace
} // namespace tempix
