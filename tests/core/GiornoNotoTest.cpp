// The template of a shift and the description of a recorded day.
#include "core/GiornoNoto.h"

#include <gtest/gtest.h>

namespace tempix {
namespace {

TEST(GiornoNoto, ModelloDalGiornoPiuRecenteDelServizio) {
    const TabellaRighe archivio{
        "3/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00",
        "10/3/2008;6.30.00;13.00.00;0;Mattina;6.30.00", // the latest Mattina
        "5/3/2008;7.00.00;14.00.00;0;Mattina;7.00.00",  // out of date order, as a hand edit leaves it
        "10/3/2008;14.00.00;21.12.00;0;Pomeriggio;7.12.00", "11/3/2008;0;0;0;Riposo;0",
        "12/3/2008;7.45.00;99.00.00;0;Mattina;7.12.00", // damaged: never a template
        "9/3/2008;22.00.00;6.00.00;0;mattina;7.12.00",  // another service: letter case counts
    };
    // Three different pairs once each: the latest wins the tie.
    EXPECT_EQ(ModelloDelServizio(archivio, "Mattina"), (ModelloTurno{"06.30.00", "13.00.00"}));
    EXPECT_EQ(ModelloDelServizio(archivio, "mattina"), (ModelloTurno{"22.00.00", "06.00.00"}));
    EXPECT_EQ(ModelloDelServizio(archivio, "Riposo"), (ModelloTurno{"00.00.00", "00.00.00"}));
    EXPECT_FALSE(ModelloDelServizio(archivio, "Notte"));
    EXPECT_FALSE(ModelloDelServizio(archivio, "Matt"));
    EXPECT_FALSE(ModelloDelServizio(TabellaRighe{}, "Mattina"));
}

// One short Friday after a run of ordinary days does not become the template;
// only the last ten days of the service count.
TEST(GiornoNoto, LaCoppiaPiuFrequenteDegliUltimiDieciGiorni) {
    TabellaRighe archivio;
    for (int g = 1; g <= 10; ++g) // Tuesday 1/12 to Thursday 10/12/2026: 8.00-15.12
        archivio.push_back(std::to_string(g) + "/12/2026;8.00.00;15.12.00;0;Ufficio;7.12.00");
    archivio.push_back("11/12/2026;8.00.00;12.00.00;0;Ufficio;7.12.00"); // one short Friday
    EXPECT_EQ(ModelloDelServizio(archivio, "Ufficio"), (ModelloTurno{"08.00.00", "15.12.00"}));

    // Eleven days earlier 9.00-16.12 six times, then five days 8.00-15.12 and
    // five 7.30-14.42 in the last ten: a tie, the pair used latest wins; the old ones no longer count.
    TabellaRighe cambio;
    for (int g = 1; g <= 6; ++g)
        cambio.push_back(std::to_string(g) + "/11/2026;9.00.00;16.12.00;0;Ufficio;7.12.00");
    for (int g = 10; g <= 14; ++g)
        cambio.push_back(std::to_string(g) + "/11/2026;8.00.00;15.12.00;0;Ufficio;7.12.00");
    for (int g = 15; g <= 19; ++g)
        cambio.push_back(std::to_string(g) + "/11/2026;7.30.00;14.42.00;0;Ufficio;7.12.00");
    EXPECT_EQ(ModelloDelServizio(cambio, "Ufficio"), (ModelloTurno{"07.30.00", "14.42.00"}));
    cambio.push_back("20/11/2026;8.00.00;15.12.00;0;Ufficio;7.12.00"); // now 8.00-15.12 leads
    EXPECT_EQ(ModelloDelServizio(cambio, "Ufficio"), (ModelloTurno{"08.00.00", "15.12.00"}));
}

TEST(GiornoNoto, DueRigheDelloStessoGiornoVinceLaSeconda) {
    const TabellaRighe archivio{"5/3/2008;7.00.00;10.00.00;0;Spezzato;3.00.00",
                                "5/3/2008;15.00.00;18.00.00;0;Spezzato;3.00.00"};
    EXPECT_EQ(ModelloDelServizio(archivio, "Spezzato")->entrata, "15.00.00");
}

TEST(GiornoNoto, Descrizione) {
    const std::pair<const char*, const char*> casi[] = {
        {"8/12/2026;7.00.00;13.00.00;0;Mattina;6.00.00", "martedì 8/12/2026, Mattina 7.00.00-13.00.00"},
        {"6/3/2008;0;0;0;Riposo;0", "giovedì 6/3/2008, Riposo"},
        {"4/3/2008;22.00.00;0;0;Notte;7.12.00", "martedì 4/3/2008, Notte 22.00.00-0"},
        {"non una riga", "non una riga"},
    };
    for (const auto& [riga, atteso] : casi)
        EXPECT_EQ(DescriviGiorno(riga), atteso) << riga;
}

} // namespace
} // namespace tempix
