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
