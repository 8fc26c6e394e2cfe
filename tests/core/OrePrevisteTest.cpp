// What expected hours are proposed for a date, a kind of day and a shift, and
// which stored lines the re-computation rewrites.
#include "core/OrePreviste.h"

#include "CartellaProva.h"
#include "core/StatoArchivio.h"

#include "DataProva.h"

#include <gtest/gtest.h>

namespace tempix {
namespace {

using prova::CartellaProva;
using prova::LeggiByte;
using prova::ScriviByte;

using prova::D;

// The office clerk: 7.12 Monday to Friday, nothing on Saturday and Sunday.
RegoleOre Impiegato() {
    RegoleOre r;
    for (std::size_t g = 0; g < 5; ++g)
        r.predefiniti.ore[g] = "07.12.00";
    r.predefiniti.ore[5] = r.predefiniti.ore[6] = "00.00.00";
    return r;
}

class OrePreviste : public ::testing::Test {
protected:
    void TearDown() override { ImpostaPatrono(std::nullopt); }
};

TEST_F(OrePreviste, GiornoFestaESettimana) {
    const RegoleOre r = Impiegato();
    struct Caso {
        Data data;
        int minuti;
    };
    const Caso casi[] = {
        {D(11, 12, 2026), 432}, // Friday
        {D(12, 12, 2026), 0},   // Saturday
        {D(14, 12, 2026), 432}, // Monday
        {D(8, 12, 2026), 0},    // Tuesday, Immacolata
        {D(6, 4, 2026), 0},     // Easter Monday
        {D(4, 10, 2027), 0},    // Monday, San Francesco d'Assisi
        {D(4, 10, 2024), 432},  // Friday, before the holiday existed
        {D(17, 9, 2026), 432},  // Thursday, no patron saint set
    };
    for (const auto& c : casi)
        EXPECT_EQ(MinutiDelGiorno(r, c.data), c.minuti) << ScriviData(c.data);
    ASSERT_TRUE(ImpostaPatrono(Ricorrenza{17, 9}));
    EXPECT_EQ(MinutiDelGiorno(r, D(17, 9, 2026)), 0);
    // A contract that counts weekday holidays keeps the weekday's hours.
    RegoleOre conta = r;
    conta.predefiniti.festiviConOre = true;
    EXPECT_EQ(MinutiDelGiorno(conta, D(8, 12, 2026)), 432);
    EXPECT_EQ(MinutiDelGiorno(conta, D(17, 9, 2026)), 432);
    // No weekday of its own: the single default.
    RegoleOre semplice;
    semplice.predefinita = "06.00.00";
    EXPECT_EQ(MinutiDelGiorno(semplice, D(12, 12, 2026)), 360);
}

TEST_F(OrePreviste, TipiTurniEGiornoDiviso) {
    RegoleOre r = Impiegato();
    r.predefiniti.turni = {{"Notte", "21.00.00", "07.00.00", "10.00.00"}, {"Ufficio", "08.00.00", "15.12.00", {}}};
    const Data lunedi = D(14, 12, 2026), sabato = D(12, 12, 2026);
    struct Caso {
        const char* servizio;
        bool salto;
        int gia;
        int minuti;
    };
    const Caso casi[] = {
        {"Mattina", false, 0, 432},   {"Ufficio", false, 0, 432}, // a shift with no hours of its own: the date's
        {"Notte", false, 0, 600},     {"Riposo", false, 0, 0},    {"Ferie", false, 0, 0},
        {"Malattia", false, 0, 0},    {"Permesso", false, 0, 0},  {"Motivi familiari", false, 0, 0},
        {"Recupero", false, 0, 432},                              // a day off against the bank debits the day's hours
        {"Riposo", true, 0, 432},                                 // a skipped rest expects the date's hours
        {"Mattina", false, 216, 216},                             // a second line: what remains
        {"Mattina", false, 432, 0},   {"Mattina", false, 600, 0}, // never below 0
    };
    for (const auto& c : casi)
        EXPECT_EQ(MinutiProposti(r, lunedi, c.servizio, c.salto, c.gia), c.minuti) << c.servizio << " " << c.gia;
    EXPECT_EQ(MinutiProposti(r, sabato, "Recupero", false, 0), 0);
    EXPECT_EQ(MinutiProposti(r, sabato, "Notte", false, 0), 600);

    const TabellaRighe archivio{"14/12/2026;8.00.00;12.00.00;0;Ufficio;7.12.00",
                                "15/12/2026;8.00.00;15.12.00;0;Ufficio;7.12.00",
                                "14/12/2026;14.00.00;17.12.00;0;Ufficio;0"};
    EXPECT_EQ(MinutiGiaPrevisti(archivio, lunedi), 432);
    EXPECT_EQ(MinutiGiaPrevisti(archivio, lunedi, archivio[0]), 0);
    EXPECT_EQ(MinutiGiaPrevisti(archivio, D(16, 12, 2026)), 0);
    EXPECT_EQ(OraDaMinuti(432), "07.12.00");
    EXPECT_EQ(OraDaMinuti(0), "00.00.00");
}

// The clerk's wrong week: a Monday saved with 0, a holiday with 7.12, a split
// day expecting the day twice, a Recupero with nothing; and what is right stays.
TEST_F(OrePreviste, RicalcoloDelMese) {
    const TabellaRighe archivio{
        "30/11/2026;8.00.00;15.12.00;0;Ufficio;0",        // another month: not listed
        "7/12/2026;8.00.00;15.12.00;0;Ufficio;7.12.00",   // right
        "8/12/2026;0;0;0;Riposo;0",                       // holiday, rest: right
        "9/12/2026;8.00.00;12.00.00;0;Ufficio;7.12.00",   // split day expecting 14.24
        "9/12/2026;13.00.00;16.12.00;0;Ufficio;7.12.00",  //
        "10/12/2026;8.00.00;11.36.00;0;Ufficio;3.36.00",  // split differently, adds up: right
        "10/12/2026;12.00.00;15.36.00;0;Ufficio;3.36.00", //
        "11/12/2026;0;0;0;Recupero;0",                    // Recupero: the day's hours
        "12/12/2026;0;0;0;Riposo;0",                      // Saturday: right
        "14/12/2026;8.00.00;15.12.00;0;Ufficio;0",        // Monday saved with 0
        "8/12/2026;8.00.00;14.00.00;0;Ufficio;7.12.00",   // the holiday worked: 0 expected
    };
    const auto lista = DaRicalcolare(archivio, Impiegato(), 2026, 12);
    const std::vector<Ricalcolo> attesi = {
        {4, std::string(archivio[4]), "9/12/2026;13.00.00;16.12.00;0;Ufficio;0"},
        {7, std::string(archivio[7]), "11/12/2026;0;0;0;Recupero;7.12.00"},
        {9, std::string(archivio[9]), "14/12/2026;8.00.00;15.12.00;0;Ufficio;7.12.00"},
        {10, std::string(archivio[10]), "8/12/2026;8.00.00;14.00.00;0;Ufficio;0"},
    };
    EXPECT_EQ(lista, attesi);
    EXPECT_TRUE(DaRicalcolare(archivio, Impiegato(), 2026, 10).empty());
}

// Several lines rewritten as one change: one write, one backup, all or none.
TEST_F(OrePreviste, SostituzioneDiPiuRigheInUnaScrittura) {
    CartellaProva dir;
    const std::string righe = "7/12/2026;8.00.00;15.12.00;0;Ufficio;0\r\n8/12/2026;8.00.00;15.12.00;0;Ufficio;0\r\n"
                              "9/12/2026;8.00.00;15.12.00;0;Ufficio;0\r\n";
    ScriviByte(dir.Percorso() + "tempix.txt", righe);
    StatoArchivio stato(dir.Percorso());
    ASSERT_TRUE(stato.CaricaArchivio());
    int avvisi = 0;
    stato.Osserva([&avvisi] { ++avvisi; });
    const RigaMostrata prima{0, std::string(stato.Archivio[0])}, terza{2, std::string(stato.Archivio[2])};
    ASSERT_TRUE(stato.Sostituisci({{prima, "7/12/2026;8.00.00;15.12.00;0;Ufficio;7.12.00"},
                                   {terza, "9/12/2026;8.00.00;15.12.00;0;Ufficio;7.12.00"}}));
    EXPECT_EQ(avvisi, 1);
    EXPECT_EQ(LeggiByte(stato.PercorsoArchivio()),
              "7/12/2026;8.00.00;15.12.00;0;Ufficio;7.12.00\r\n8/12/2026;8.00.00;15.12.00;0;Ufficio;0\r\n"
              "9/12/2026;8.00.00;15.12.00;0;Ufficio;7.12.00\r\n");
    // The backup holds the archive before this one change.
    EXPECT_EQ(LeggiByte(stato.PercorsoCopia()), righe);

    // A line no longer as shown: nothing at all changes.
    const std::string ora = LeggiByte(stato.PercorsoArchivio());
    EXPECT_FALSE(stato.Sostituisci(
        {{RigaMostrata{1, std::string(stato.Archivio[1])}, "8/12/2026;8.00.00;15.12.00;0;Ufficio;1.00.00"},
         {prima, "7/12/2026;8.00.00;15.12.00;0;Ufficio;2.00.00"}}));
    EXPECT_EQ(LeggiByte(stato.PercorsoArchivio()), ora);
    // A new line that is not valid: refused before anything is written.
    EXPECT_FALSE(stato.Sostituisci({{RigaMostrata{1, std::string(stato.Archivio[1])}, "8/12/2026;x"}}));
    EXPECT_EQ(LeggiByte(stato.PercorsoArchivio()), ora);
}

TEST_F(OrePreviste, ImpostazioniNelFileDeiPredefiniti) {
    Predefiniti p;
    p.festiviConOre = true;
    p.turni = {{"Notte", "21.00.00", "07.00.00", "10.00.00"}, {"Ufficio", "08.00.00", "15.12.00", {}}};
    const std::string testo = ScriviPredefiniti(p);
    EXPECT_EQ(testo, "festivi_ore_giorno=1\r\nturno=Notte;21.00.00;07.00.00;10.00.00\r\n"
                     "turno=Ufficio;08.00.00;15.12.00\r\n");
    EXPECT_EQ(LeggiPredefiniti(testo), p);
    // Written by hand: short times, a wrong one left out, a name defined twice keeps the first.
    const Predefiniti mano = LeggiPredefiniti("turno = Notte ; 21.00.00 ; 7.00.00 ; 10.00.00\n"
                                              "turno=Sera;25.00.00;23.00.00\nturno=Notte;1.00.00;2.00.00\n"
                                              "festivi_ore_giorno=0\n");
    ASSERT_EQ(mano.turni.size(), 1u);
    EXPECT_EQ(mano.turni[0], (TurnoDefinito{"Notte", "21.00.00", "07.00.00", "10.00.00"}));
    EXPECT_FALSE(mano.festiviConOre);
    EXPECT_EQ(TrovaTurno(mano, "Notte"), &mano.turni[0]);
    EXPECT_EQ(TrovaTurno(mano, "notte"), nullptr);

    // The state reads both files for the proposals.
    CartellaProva dir;
    StatoArchivio stato(dir.Percorso());
    Predefiniti impiegato = Impiegato().predefiniti;
    ASSERT_TRUE(stato.ImpostaPredefiniti(impiegato));
    EXPECT_EQ(stato.OrePrevistePer(D(8, 12, 2026)), "00.00.00");
    EXPECT_EQ(stato.OrePrevistePer(D(14, 12, 2026)), "07.12.00");
    impiegato.festiviConOre = true;
    ASSERT_TRUE(stato.ImpostaPredefiniti(impiegato));
    EXPECT_EQ(stato.OrePrevistePer(D(8, 12, 2026)), "07.12.00");
    EXPECT_EQ(stato.Regole().predefiniti, impiegato);
}

} // namespace
} // namespace tempix
