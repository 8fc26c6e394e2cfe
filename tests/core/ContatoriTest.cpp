#include "core/Contatori.h"

#include "core/Riga.h"

#include <gtest/gtest.h>

namespace tempix {
namespace {

std::string Riga(const std::string& data, const std::string& servizio, bool salto = false,
                 const std::string& entrata = "8.00.00", const std::string& uscita = "15.12.00") {
    const bool lavoro = entrata != "0";
    return data + ";" + entrata + ";" + (lavoro ? uscita : "0") + ";" + (salto ? "1" : "0") + ";" + servizio + ";" +
           (lavoro ? "7.12.00" : "0");
}

// The counters of a table made of these lines.
ContatoriGiorni Conta(const std::vector<std::string>& righe) {
    return ContaGiorni(TabellaRighe(righe));
}
TurniMese Turni(const std::vector<std::string>& righe) {
    return ContaTurni(TabellaRighe(righe));
}

TEST(Contatori, MeseSenzaRipetizioni) {
    // September 2008 has no holiday: 20 worked days, 8 rest days, 2 holiday-leave days.
    std::vector<std::string> righe;
    for (int g = 1; g <= 30; ++g) {
        const std::string data = std::to_string(g) + "/9/2008";
        if (g <= 20)
            righe.push_back(Riga(data, "Mattina"));
        else if (g <= 28)
            righe.push_back(Riga(data, "Riposo", false, "0"));
        else
            righe.push_back(Riga(data, "Ferie", false, "0"));
    }
    const auto c = Conta(righe);
    EXPECT_EQ(c.giorniLavorati, 20);
    EXPECT_EQ(c.riposi, 8);
    EXPECT_EQ(c.ferie, 2);
    EXPECT_EQ(c.festivi, 0);
    EXPECT_EQ(c.minutiLavorati, 20 * 432);
    EXPECT_EQ(c.minutiPrevisti, 20 * 432);
}

TEST(Contatori, GiorniLavoratiConRipetizioniESalti) {
    // A split day counts once; a date with the skipped-rest flag is a skipped rest, not a worked day.
    const std::vector<std::string> righe = {
        Riga("3/3/2008", "Mattina"),
        Riga("5/3/2008", "Mattina", false, "8.00.00", "12.00.00"),
        Riga("5/3/2008", "Mattina", false, "14.00.00", "18.00.00"),
        Riga("6/3/2008", "Riposo", true, "0"),
        Riga("7/3/2008", "Sera", true, "18.00.00", "23.00.00"),
    };
    const auto c = Conta(righe);
    EXPECT_EQ(c.riposi, 1);
    EXPECT_EQ(c.salti, 2);
    EXPECT_EQ(c.giorniLavorati, 2); // 3/3 and 5/3
    EXPECT_EQ(c.minutiLavorati, 432 + 240 + 240 + 300);
    EXPECT_EQ(c.minutiPrevisti, 4 * 432);
}

TEST(Contatori, TipiDiGiornoSuUnaFestaInfrasettimanale) {
    struct Caso {
        const char* data;
        const char* servizio;
        int festivi, ferie, permessi, riposi, giorni;
    };
    // 1/5/2008 is a Thursday holiday; 5/5/2008 an ordinary Monday; 25/12/2011 a Sunday.
    const Caso casi[] = {
        {"1/5/2008", "Mattina", 1, 0, 0, 0, 1},
        {"1/5/2008", "Ferie", 0, 1, 0, 0, 0},
        {"1/5/2008", "Permesso sindacale", 1, 0, 0, 0, 0},
        {"1/5/2008", "Riposo", 0, 0, 0, 1, 0},
        {"5/5/2008", "Permesso sindacale", 0, 0, 1, 0, 0},
        {"5/5/2008", "Motivi familiari", 0, 0, 1, 0, 0},
        {"5/5/2008", "Donazione sangue", 0, 0, 1, 0, 0},
        {"5/5/2008", "Permesso elettorale", 0, 0, 1, 0, 0},
        {"5/5/2008", "Permesso", 0, 0, 1, 0, 0}, // the generic text is a day of leave too
        {"5/5/2008", "riposo", 0, 0, 0, 0, 1},   // letter case matters
        {"25/12/2011", "Mattina", 0, 0, 0, 0, 1},
    };
    for (const auto& k : casi) {
        const auto c = Conta({Riga(k.data, k.servizio)});
        EXPECT_EQ(c.festivi, k.festivi) << k.data << " " << k.servizio;
        EXPECT_EQ(c.ferie, k.ferie) << k.data << " " << k.servizio;
        EXPECT_EQ(c.permessi, k.permessi) << k.data << " " << k.servizio;
        EXPECT_EQ(c.riposi, k.riposi) << k.data << " " << k.servizio;
        EXPECT_EQ(c.giorniLavorati, k.giorni) << k.data << " " << k.servizio;
    }
    EXPECT_EQ(Conta({Riga("5/5/2008", "Malattia")}).malattie, 1);
    EXPECT_EQ(Conta({Riga("5/5/2008", "Recupero")}).recuperi, 1);
}

// Each counter counts dates, each at most once, and none goes below zero.
TEST(Contatori, ContanoDateNonRighe) {
    // Monday 1/1/2024 (New Year) worked as a split day, 2/1 a rest day with
    // the flag, 3/1 stored as the generic "Permesso".
    const std::vector<std::string> gennaio = {
        Riga("1/1/2024", "Mattina", false, "8.00.00", "12.00.00"),
        Riga("1/1/2024", "Mattina", false, "14.00.00", "17.36.00"),
        Riga("2/1/2024", "Riposo", true, "0"),
        Riga("3/1/2024", "Permesso", false, "0"),
    };
    const auto c = Conta(gennaio);
    EXPECT_EQ(c.giorniLavorati, 1);
    EXPECT_EQ(c.salti, 1);
    EXPECT_EQ(c.riposi, 1);
    EXPECT_EQ(c.festivi, 1);
    EXPECT_EQ(c.recuperi + c.permessi, 1);
    EXPECT_EQ(c.permessi, 1);
    EXPECT_EQ(c.minutiLavorati, 240 + 216);

    // Only flagged rest days: no counter below zero, one skipped rest per date.
    const auto salti = Conta({Riga("2/1/2024", "Riposo", true, "0"), Riga("2/1/2024", "Riposo", true, "0"),
                                    Riga("4/1/2024", "Riposo", true, "0")});
    EXPECT_EQ(salti.giorniLavorati, 0);
    EXPECT_EQ(salti.salti, 2);
    EXPECT_EQ(salti.riposi, 2);

    // The lines of a date count once even when a table edited by hand holds them apart.
    const auto sparse =
        Conta({Riga("1/5/2008", "Mattina"), Riga("2/5/2008", "Mattina"), Riga("1/5/2008", "Pomeriggio")});
    EXPECT_EQ(sparse.giorniLavorati, 2);
    EXPECT_EQ(sparse.festivi, 1);
}

TEST(Contatori, RigheNonValideTabellaVuotaEIntervallo) {
    // A line that is not valid (here a seventh field) counts nowhere.
    const TabellaRighe tabella{Riga("5/3/2008", "Mattina"), Riga("5/3/2008", "Mattina"),
                               Riga("6/3/2008", "Ferie", false, "0"), Riga("6/3/2008", "Mattina") + ";2",
                               Riga("1/4/2008", "Mattina")};
    const auto c = ContaGiorni(tabella, 20080301, 20080331);
    EXPECT_EQ(c.giorniLavorati, 1);
    EXPECT_EQ(c.ferie, 1);
    EXPECT_EQ(c.minutiLavorati, 2 * 432);
    EXPECT_EQ(ContaGiorni(tabella).minutiLavorati, 3 * 432);
    EXPECT_EQ(ContaGiorni(TabellaRighe{}), ContatoriGiorni{});
    EXPECT_EQ(ContaTurni(TabellaRighe{}), TurniMese{});
}

TEST(Contatori, SommeOltreI16Bit) {
    std::vector<std::string> righe;
    for (int g = 1; g <= 365; ++g)
        righe.push_back(Riga("1/1/2008", "Lungo", false, "0.00.00", "23.59.00"));
    const auto c = Conta(righe);
    EXPECT_EQ(c.minutiLavorati, 365LL * 1439);
    EXPECT_EQ(c.minutiPrevisti, 365LL * 432);
}

TEST(Contatori, TurniDelMese) {
    const std::vector<std::string> righe = {
        Riga("3/3/2008", "A", false, "10.59.00"), Riga("4/3/2008", "A", false, "11.00.00"),
        Riga("5/3/2008", "A", false, "17.59.00"), Riga("6/3/2008", "A", false, "18.00.00"),
        Riga("7/3/2008", "A", false, "0.30.00"),  Riga("8/3/2008", "Riposo", false, "0"),
        Riga("8/3/2008", "A", false, "23.00.00"),
    };
    const auto t = Turni(righe);
    EXPECT_EQ(t.mattine, 2);
    EXPECT_EQ(t.pomeriggi, 2);
    EXPECT_EQ(t.sere, 2);
}

TEST(Contatori, ClassificaServizio) {
    EXPECT_EQ(ClassificaServizio("Riposo"), TipoGiorno::Riposo);
    EXPECT_EQ(ClassificaServizio("Ferie"), TipoGiorno::Ferie);
    EXPECT_EQ(ClassificaServizio("Recupero"), TipoGiorno::Recupero);
    EXPECT_EQ(ClassificaServizio("Malattia"), TipoGiorno::Malattia);
    EXPECT_EQ(ClassificaServizio("Permesso"), TipoGiorno::Permesso);
    EXPECT_EQ(ClassificaServizio("Donazione sangue"), TipoGiorno::PermessoContato);
    EXPECT_EQ(ClassificaServizio("FERIE"), TipoGiorno::Lavorativo);
    EXPECT_EQ(ClassificaServizio("Permesso sindacale"), TipoGiorno::PermessoContato);
    EXPECT_EQ(ClassificaServizio("Motivi familiari"), TipoGiorno::PermessoContato);
    EXPECT_EQ(ClassificaServizio("Permesso elettorale"), TipoGiorno::PermessoContato);
    EXPECT_EQ(ClassificaServizio("Permessi"), TipoGiorno::Lavorativo);
    EXPECT_EQ(ClassificaServizio(""), TipoGiorno::Lavorativo);
    // The kind travels with the typed day.
    EXPECT_EQ(LeggiRiga("5/5/2008;0;0;0;Ferie;0")->tipo, TipoGiorno::Ferie);
}

} // namespace
} // namespace tempix
