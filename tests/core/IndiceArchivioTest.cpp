#include "core/IndiceArchivio.h"
#include "core/StatoArchivio.h"

#include "ArchivioMisto.h"
#include "CartellaProva.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tempix {
namespace {

using prova::CartellaProva;
using prova::LeggiByte;
using prova::ScriviByte;

class Indice : public ::testing::Test {
protected:
    CartellaProva dir;
    StatoArchivio stato{dir.Percorso()};

    // A fresh read of the folder, with or without the index.
    StatoArchivio Letto(bool usaIndice) const {
        StatoArchivio s(dir.Percorso());
        s.UsaIndice(usaIndice);
        EXPECT_TRUE(s.CaricaArchivio());
        return s;
    }
};

// The same tables, line by line, as a read that checks every line.
void StesseTabelle(const StatoArchivio& a, const StatoArchivio& b) {
    ASSERT_EQ(a.Archivio.Righe(), b.Archivio.Righe());
    for (std::size_t i = 0; i < a.Archivio.size(); ++i) {
        EXPECT_EQ(a.Archivio.Chiave(i), b.Archivio.Chiave(i)) << i;
        EXPECT_EQ(a.Archivio.Ascii(i), b.Archivio.Ascii(i)) << i;
    }
    ASSERT_EQ(a.RigheDanneggiate.size(), b.RigheDanneggiate.size());
    for (std::size_t i = 0; i < a.RigheDanneggiate.size(); ++i) {
        EXPECT_EQ(a.RigheDanneggiate[i].numero, b.RigheDanneggiate[i].numero);
        EXPECT_EQ(a.RigheDanneggiate[i].byte, b.RigheDanneggiate[i].byte);
    }
}

TEST_F(Indice, LaLetturaSuccessivaLoUsaEDaLeStesseTabelle) {
    ScriviByte(stato.PercorsoArchivio(), prova::CreaArchivioMisto(11).file);
    const StatoArchivio prima = Letto(true);
    EXPECT_FALSE(prima.LettoDaIndice());
    ASSERT_TRUE(std::filesystem::exists(stato.PercorsoIndice()));
    const StatoArchivio seconda = Letto(true);
    EXPECT_TRUE(seconda.LettoDaIndice());
    StesseTabelle(seconda, prima);
}

TEST_F(Indice, IlSalvataggioLoRiscrive) {
    ScriviByte(stato.PercorsoArchivio(), prova::CreaArchivioMisto(12).file);
    ASSERT_TRUE(stato.CaricaArchivio());
    // Out of date order, so the save reorders the lines the index describes.
    stato.Archivio.push_back("1/1/1999;8.00.00;12.00.00;0;Perché;7.12.00");
    ASSERT_TRUE(stato.SalvaArchivio());
    const StatoArchivio conIndice = Letto(true);
    EXPECT_TRUE(conIndice.LettoDaIndice());
    StesseTabelle(conIndice, Letto(false));
    const auto righe = conIndice.Archivio.Righe();
    EXPECT_NE(std::find(righe.begin(), righe.end(), "1/1/1999;8.00.00;12.00.00;0;Perché;7.12.00"), righe.end());
}

TEST_F(Indice, UnArchivioCambiatoFuoriDalProgrammaVieneRiletto) {
    const std::string originale = "5/3/2008;0;0;0;Riposo;0\r\n6/3/2008;0;0;0;Ferie;0\r\n";
    for (const std::string& cambiato : {
             std::string("5/3/2008;0;0;0;Riposo;0\r\n6/3/2008;0;0;0;Fer;e;0\r\n"), // same size, now damaged
             std::string("5/3/2008;0;0;0;Riposo;0\r\n6/3/2008;0;0;0;Ferie;0\r\n7/3/2008;0;0;0;Ferie;0\r\n"),
             std::string("6/3/2008;0;0;0;Riposo;0\r\n5/3/2008;0;0;0;Ferie;0\r\n"), // same size, other dates
         }) {
        ScriviByte(stato.PercorsoArchivio(), originale);
        Letto(true); // makes the index of the original
        ASSERT_TRUE(Letto(true).LettoDaIndice());
        ScriviByte(stato.PercorsoArchivio(), cambiato);
        const StatoArchivio riletto = Letto(true);
        EXPECT_FALSE(riletto.LettoDaIndice()) << cambiato;
        StesseTabelle(riletto, Letto(false));
    }
}

TEST_F(Indice, UnIndiceDanneggiatoNonVieneUsato) {
    ScriviByte(stato.PercorsoArchivio(), prova::CreaArchivioMisto(13, 300).file);
    const StatoArchivio atteso = Letto(false);
    Letto(true);
    const std::string buono = LeggiByte(stato.PercorsoIndice());
    ASSERT_GT(buono.size(), 100u);
    auto conUnByte = [&buono](std::size_t pos) {
        std::string s = buono;
        s[pos] = static_cast<char>(s[pos] ^ 0x10);
        return s;
    };
    for (const std::string& guasto : {
             std::string(),                      // empty
             buono.substr(0, buono.size() - 16), // one line short
             buono.substr(0, 30),                // torn inside the heading
             conUnByte(6),                       // another version
             conUnByte(buono.size() - 20),       // a line's record
             conUnByte(60),                      // the first record
             std::string(buono.size(), '\0'),
         }) {
        ScriviByte(stato.PercorsoIndice(), guasto);
        const StatoArchivio riletto = Letto(true);
        EXPECT_FALSE(riletto.LettoDaIndice()) << guasto.size();
        StesseTabelle(riletto, atteso);
    }
}

// An index whose digests are right but whose records lie (a crafted file, or
// one written by a faulty program) is checked record by record and ignored
// when a record could do harm: a key that is no real day (the year tables
// would overflow), bytes skipped as a line end that are not one (they would
// be lost at the next save), a line to convert that cannot be (its copy
// would be empty), lengths beyond the file.
TEST_F(Indice, RecordFuoriMisuraSonoIgnorati) {
    const std::string archivio = "5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00\r\n"
                                 "garbage\r\n"
                                 "6/3/2008;0;0;0;Caff\xe8;0\r\n"
                                 "7/3/2008;0;0;0;Ri\x81poso;0\n"
                                 "8/3/2008;0;0;0;Riposo;0";
    ScriviByte(stato.PercorsoArchivio(), archivio);
    const StatoArchivio atteso = Letto(false);
    ASSERT_EQ(atteso.Archivio.size(), 3u);
    // The true records, as the program writes them.
    const std::vector<VoceIndice> veri = {Voce(43, 2, true, 20080305), Voce(7, 2, true, -1),
                                          Voce(22, 2, false, 20080306), Voce(24, 1, false, -1),
                                          Voce(23, 0, true, 20080308)};
    ASSERT_TRUE(ScriviIndice(stato.PercorsoIndice(), archivio, veri));
    ASSERT_TRUE(Letto(true).LettoDaIndice()) << "the true records are used";

    struct Caso {
        const char* nome;
        std::vector<VoceIndice> voci;
    };
    auto con = [&veri](std::size_t i, VoceIndice v) {
        auto voci = veri;
        voci[i] = v;
        return voci;
    };
    const Caso casi[] = {
        {"anno oltre 9999", con(0, Voce(43, 2, true, 123450305))},
        {"anno 0", con(0, Voce(43, 2, true, 305))},
        {"31 febbraio", con(0, Voce(43, 2, true, 20080231))},
        {"29 febbraio di un anno non bisestile", con(0, Voce(43, 2, true, 20070229))},
        {"mese 13", con(0, Voce(43, 2, true, 20081305))},
        {"chiave negativa", con(0, Voce(43, 2, true, -7))},
        // Two bytes of "garbage" skipped as its line end, its own line end taken into the next line.
        {"fine riga che non e una fine riga",
         [&] {
             auto v = con(1, Voce(5, 2, true, -1));
             v[2] = Voce(24, 2, false, -1);
             return v;
         }()},
        {"l'ultimo carattere preso per fine riga", con(3, Voce(23, 2, false, -1))},
        {"byte non Windows-1252 da convertire", con(3, Voce(24, 1, false, 20080307))},
        {"lunghezza oltre il file", con(4, Voce(kMassimaLunghezza, 0, true, 20080308))},
        {"fine riga di tre byte", con(4, Voce(20, 3, true, 20080308))},
        {"senza fine riga in mezzo", con(0, Voce(45, 0, true, 20080305))},
    };
    for (const Caso& c : casi) {
        ASSERT_TRUE(ScriviIndice(stato.PercorsoIndice(), archivio, c.voci));
        const StatoArchivio letto = Letto(true);
        EXPECT_FALSE(letto.LettoDaIndice()) << c.nome;
        StesseTabelle(letto, atteso);
        StatoArchivio anni = Letto(true);
        anni.CaricaAnni();
        EXPECT_EQ(anni.ElencoAnni, std::vector<int>{2008}) << c.nome;
    }
}

TEST(ImprontaByte, CambiaConOgniByte) {
    const std::string base(1000, 'a');
    const std::uint64_t impronta = ImprontaByte(base);
    EXPECT_EQ(ImprontaByte(base), impronta);
    for (std::size_t pos : {0u, 7u, 8u, 31u, 32u, 500u, 991u, 999u}) {
        std::string altro = base;
        altro[pos] = 'b';
        EXPECT_NE(ImprontaByte(altro), impronta) << pos;
    }
    std::string scambiato = "12345678abcdefgh" + base; // two words exchanged
    EXPECT_NE(ImprontaByte(scambiato), ImprontaByte("abcdefgh12345678" + base));
    EXPECT_NE(ImprontaByte(base + '\0'), impronta);
    EXPECT_NE(ImprontaByte(""), ImprontaByte(std::string(1, '\0')));
}

} // namespace
} // namespace tempix
