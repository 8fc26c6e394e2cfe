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
    EXPECT_EQ(ModelloDelServizio(archivio, "Mattina"), (ModelloTurno{"06.30.00", "13.00.00", "06.30.00"}));
    EXPECT_EQ(ModelloDelServizio(archivio, "mattina"), (ModelloTurno{"22.00.00", "06.00.00", "07.12.00"}));
    EXPECT_EQ(ModelloDelServizio(archivio, "Riposo"), (ModelloTurno{"00.00.00", "00.00.00", "00.00.00"}));
    EXPECT_FALSE(ModelloDelServizio(archivio, "Notte"));
    EXPECT_FALSE(ModelloDelServizio(archivio, "Matt"));
    EXPECT_FALSE(ModelloDelServizio(TabellaRighe{}, "Mattina"));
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
