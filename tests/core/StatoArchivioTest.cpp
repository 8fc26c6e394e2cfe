#include "core/StatoArchivio.h"

#include "ArchivioMisto.h"
#include "CartellaProva.h"
#include "ProveSistema.h"
#include "core/Cp1252.h"
#include "core/Elenchi.h"
#include "core/Percorsi.h"
#include "core/Riga.h"

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tempix {
namespace {

using prova::CartellaProva;
using prova::LeggiByte;
using prova::ScriviByte;

const std::string kDati = TEMPIX_DATI_CORE;

class Archivio : public ::testing::Test {
protected:
    CartellaProva dir;
    StatoArchivio stato{dir.Percorso()};

    void Scrivi(std::string_view byte) { ScriviByte(stato.PercorsoArchivio(), byte); }
    std::string File() const { return LeggiByte(stato.PercorsoArchivio()); }
};

TEST_F(Archivio, LeggeESalvaTreRighe) {
    const std::string file = "3/1/2008;0;0;0;Riposo;0\r\n"
                             "15/1/2008;8.00.00;14.00.00;0;Mattina;7.12.00\r\n"
                             "1/2/2008;8.00.00;14.00.00;1;Mattina;7.12.00\r\n";
    Scrivi(file);
    ASSERT_TRUE(stato.CaricaArchivio());
    ASSERT_EQ(stato.Archivio.size(), 3u);
    EXPECT_EQ(stato.Archivio[1], "15/1/2008;8.00.00;14.00.00;0;Mattina;7.12.00");
    EXPECT_TRUE(stato.RigheDanneggiate.empty());
    ASSERT_TRUE(stato.SalvaArchivio());
    EXPECT_EQ(File(), file);
}

TEST_F(Archivio, FineRigaLfESenzaFineRiga) {
    Scrivi("3/1/2008;0;0;0;Riposo;0\n15/1/2008;0;0;0;Ferie;0\r\n1/2/2008;0;0;0;Riposo;0");
    ASSERT_TRUE(stato.CaricaArchivio());
    ASSERT_EQ(stato.Archivio.size(), 3u);
    EXPECT_EQ(stato.Archivio[0], "3/1/2008;0;0;0;Riposo;0");
    EXPECT_EQ(stato.Archivio[2], "1/2/2008;0;0;0;Riposo;0");
    ASSERT_TRUE(stato.SalvaArchivio());
    EXPECT_EQ(File(), "3/1/2008;0;0;0;Riposo;0\r\n15/1/2008;0;0;0;Ferie;0\r\n1/2/2008;0;0;0;Riposo;0\r\n");
}

TEST_F(Archivio, SalvaOrdinaPerDataIlFileEArchivio) {
    Scrivi("1/2/2008;0;0;0;Riposo;0\r\n15/1/2008;0;0;0;Riposo;0\r\n3/1/2008;0;0;0;Riposo;0\r\n");
    ASSERT_TRUE(stato.CaricaArchivio());
    ASSERT_TRUE(stato.SalvaArchivio());
    EXPECT_EQ(File(), "3/1/2008;0;0;0;Riposo;0\r\n15/1/2008;0;0;0;Riposo;0\r\n1/2/2008;0;0;0;Riposo;0\r\n");
    // The tables the views read are in the file's order too.
    EXPECT_EQ(Campo(stato.Archivio[0], 0), "3/1/2008");
    EXPECT_EQ(Campo(stato.Archivio[2], 0), "1/2/2008");
}

TEST_F(Archivio, StessaDataMantieneLOrdineDiScrittura) {
    // Many lines on one date among others: a split shift must never come back reversed.
    std::string file;
    std::vector<std::string> attese;
    for (int i = 0; i < 40; ++i) {
        const std::string a = "10/1/2008;" + std::to_string(i % 24) + ".00.00;0;0;P" + std::to_string(i) + ";0";
        const std::string b = std::to_string(1 + i % 9) + "/1/2008;0;0;0;Riposo;0";
        file += b + "\r\n" + a + "\r\n";
        attese.push_back(a);
    }
    Scrivi(file);
    ASSERT_TRUE(stato.CaricaArchivio());
    ASSERT_TRUE(stato.SalvaArchivio());
    ASSERT_TRUE(stato.CaricaArchivio());
    std::vector<std::string> trovate;
    for (const auto& riga : stato.Archivio)
        if (Campo(riga, 0) == "10/1/2008")
            trovate.emplace_back(riga);
    EXPECT_EQ(trovate, attese);
    for (std::size_t i = 1; i < stato.Archivio.size(); ++i)
        EXPECT_LE(ChiaveData(*LeggiData(Campo(stato.Archivio[i - 1], 0))),
                  ChiaveData(*LeggiData(Campo(stato.Archivio[i], 0))));
}

TEST_F(Archivio, RigheDanneggiateRestanoIntatte) {
    Scrivi(LeggiByte(kDati + "danneggiato.txt"));
    ASSERT_TRUE(stato.CaricaArchivio());
    EXPECT_EQ(stato.Archivio.size(), 4u);
    EXPECT_EQ(stato.Archivio[0], "3/1/2008;8.00.00;14.00.00;0;Città;7.12.00"); // UTF-8 in memory
    std::vector<std::size_t> numeri;
    for (const auto& d : stato.RigheDanneggiate)
        numeri.push_back(d.numero);
    // The two blank lines (2 and 11) hold nothing: not reported, and a rewrite drops them.
    EXPECT_EQ(numeri, (std::vector<std::size_t>{4, 5, 7, 8, 10, 12}));
    // No table or counter sees them.
    stato.CaricaAnni();
    EXPECT_EQ(stato.ElencoAnni, std::vector<int>{2008});
    stato.CaricaAnno(2008);
    stato.CaricaMese(3);
    EXPECT_EQ(stato.RigheMese.size(), 2u);

    ASSERT_TRUE(stato.SalvaArchivio());
    EXPECT_EQ(File(), LeggiByte(kDati + "danneggiato-salvato.txt"));
    // A second read and save changes nothing, and the line numbers follow the new file.
    ASSERT_TRUE(stato.CaricaArchivio());
    EXPECT_EQ(stato.RigheDanneggiate.front().numero, 5u);
    ASSERT_TRUE(stato.SalvaArchivio());
    EXPECT_EQ(File(), LeggiByte(kDati + "danneggiato-salvato.txt"));
}

TEST_F(Archivio, SoloRigheDanneggiateNonVengonoPerse) {
    Scrivi("garbage\r\n\r\n");
    const EsitoAvvio avvio = stato.PreparaAvvio();
    EXPECT_FALSE(avvio.presente);
    EXPECT_TRUE(avvio.leggibile);
    EXPECT_EQ(avvio.righeDanneggiate, (std::vector<std::size_t>{1}));
    EXPECT_FALSE(stato.ArchivioPresente());
    // The first insert keeps them.
    ASSERT_TRUE(stato.AccodaRiga("5/3/2008;0;0;0;Riposo;0"));
    ASSERT_TRUE(stato.CaricaArchivio());
    ASSERT_TRUE(stato.SalvaArchivio());
    EXPECT_EQ(File(), "5/3/2008;0;0;0;Riposo;0\r\ngarbage\r\n");
    EXPECT_TRUE(stato.ArchivioPresente());
}

TEST_F(Archivio, AccodaRiga) {
    ASSERT_TRUE(stato.AccodaRiga("5/3/2008;0;0;0;Città;0")); // creates the file
    EXPECT_EQ(File(), "5/3/2008;0;0;0;Citt\xe0;0\r\n");
    Scrivi("5/3/2008;0;0;0;Riposo;0"); // last line without its line end
    ASSERT_TRUE(stato.AccodaRiga("6/3/2008;0;0;0;Riposo;0"));
    EXPECT_EQ(File(), "5/3/2008;0;0;0;Riposo;0\r\n6/3/2008;0;0;0;Riposo;0\r\n");
}

TEST_F(Archivio, AccodaRigaRifiutaRigheNonValide) {
    Scrivi("5/3/2008;0;0;0;Riposo;0\r\n");
    for (const char* riga : {"6/3/2008;0;0;0;Matt;ina;0", "6/3/2008;0;0;0;Matt\r\nina;0",
                             "6/3/2008;0;0;0;\xe2\x98\x85;0", "31/2/2008;0;0;0;Riposo;0", "6/3/2008;0;0;0;Riposo"}) {
        const Esito esito = stato.AccodaRiga(riga);
        EXPECT_FALSE(esito.ok) << riga;
        EXPECT_FALSE(esito.motivo.empty());
    }
    EXPECT_EQ(File(), "5/3/2008;0;0;0;Riposo;0\r\n");
    ASSERT_TRUE(stato.CaricaArchivio());
    stato.Archivio.push_back("6/3/2008;0;0;0;Turno \xe2\x98\x85;0");
    EXPECT_FALSE(stato.SalvaArchivio().ok);
    EXPECT_EQ(File(), "5/3/2008;0;0;0;Riposo;0\r\n");
}

TEST_F(Archivio, UnaScritturaFallitaLasciaIlVecchioFile) {
    const std::string vecchio = "5/3/2008;0;0;0;Riposo;0\r\n";
    for (const FaseScrittura fase : {FaseScrittura::Apertura, FaseScrittura::Scrittura, FaseScrittura::Sincronizzazione,
                                     FaseScrittura::Rinomina}) {
        Scrivi(vecchio);
        ASSERT_TRUE(stato.CaricaArchivio());
        stato.Archivio.push_back("1/3/2008;0;0;0;Ferie;0");
        stato.ImpostaGuastoScrittura([fase](FaseScrittura f) { return f == fase; });
        const Esito salvato = stato.SalvaArchivio();
        EXPECT_FALSE(salvato.ok);
        EXPECT_NE(salvato.motivo.find("non è stato modificato"), std::string::npos) << salvato.motivo;
        EXPECT_FALSE(stato.AccodaRiga("7/3/2008;0;0;0;Ferie;0").ok);
        stato.ImpostaGuastoScrittura(nullptr);
        EXPECT_EQ(File(), vecchio) << static_cast<int>(fase);
        // No temporary file is left behind (the backup and the index of the old archive may be there).
        for (const auto& voce : std::filesystem::directory_iterator(dir.Percorso())) {
            const std::string nome = voce.path().filename().string();
            EXPECT_TRUE(nome == "tempix.txt" || nome == "tempix.txt.bak" || nome == "tempix.idx") << nome;
        }
    }
}

TEST_F(Archivio, OgniRiscritturaConservaLArchivioPrecedente) {
    const std::string primo = "5/3/2008;0;0;0;Riposo;0\r\n6/3/2008;0;0;0;Ferie;0\r\n";
    Scrivi(primo);
    ASSERT_TRUE(stato.CaricaArchivio());
    EXPECT_FALSE(std::filesystem::exists(stato.PercorsoCopia()));

    // A day deleted by mistake is still in the backup.
    stato.Archivio.erase(stato.Archivio.begin());
    ASSERT_TRUE(stato.SalvaArchivio());
    EXPECT_EQ(File(), "6/3/2008;0;0;0;Ferie;0\r\n");
    EXPECT_EQ(LeggiByte(stato.PercorsoCopia()), primo);

    // One generation only: the next rewrite replaces it, and the backup is
    // a file of its own, not the archive under a second name.
    ASSERT_TRUE(stato.AccodaRiga("7/3/2008;0;0;0;Riposo;0"));
    EXPECT_EQ(LeggiByte(stato.PercorsoCopia()), "6/3/2008;0;0;0;Ferie;0\r\n");
    EXPECT_EQ(File(), "6/3/2008;0;0;0;Ferie;0\r\n7/3/2008;0;0;0;Riposo;0\r\n");

    // A failed rewrite leaves both files readable.
    stato.ImpostaGuastoScrittura([](FaseScrittura f) { return f == FaseScrittura::Rinomina; });
    EXPECT_FALSE(stato.SalvaArchivio().ok);
    stato.ImpostaGuastoScrittura(nullptr);
    EXPECT_EQ(File(), "6/3/2008;0;0;0;Ferie;0\r\n7/3/2008;0;0;0;Riposo;0\r\n");
    EXPECT_EQ(LeggiByte(stato.PercorsoCopia()), File());
}

TEST_F(Archivio, SalvataggioImpossibileSulDisco) {
    // The archive's name is taken by a non-empty folder: the rename cannot replace it.
    std::filesystem::create_directories(dir / "tempix.txt/dentro");
    stato.Archivio = {"5/3/2008;0;0;0;Riposo;0"};
    EXPECT_FALSE(stato.SalvaArchivio().ok);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "tempix.txt/dentro"));
    // A program folder that is a file cannot hold the temporary file.
    ScriviByte(dir / "file", "x");
    StatoArchivio altro(dir / "file");
    altro.Archivio = {"5/3/2008;0;0;0;Riposo;0"};
    const Esito esito = altro.SalvaArchivio();
    EXPECT_FALSE(esito.ok);
    EXPECT_FALSE(esito.motivo.empty());
    EXPECT_EQ(LeggiByte(dir / "file"), "x");
    EXPECT_FALSE(altro.ImpostaOrePreviste("06.00.00").ok);
}

TEST_F(Archivio, ArchivioIlleggibileNonDiventaVuoto) {
    std::filesystem::create_directories(dir / "tempix.txt");
    const Esito letto = stato.CaricaArchivio();
    EXPECT_FALSE(letto.ok);
    EXPECT_NE(letto.motivo.find("tempix.txt"), std::string::npos);
    EXPECT_TRUE(stato.Archivio.empty());
    EXPECT_FALSE(stato.SalvaArchivio().ok); // refused: it would overwrite what could not be read
    EXPECT_FALSE(stato.AccodaRiga("5/3/2008;0;0;0;Riposo;0").ok);
    const EsitoAvvio avvio = stato.PreparaAvvio();
    EXPECT_FALSE(avvio.leggibile);
    EXPECT_FALSE(avvio.presente);
    EXPECT_FALSE(avvio.motivo.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "tempix.txt"));
}

TEST_F(Archivio, ArchivioSenzaPermessoDiLettura) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root; a folder in the file's place covers this path";
    Scrivi("5/3/2008;0;0;0;Riposo;0\r\n");
    chmod(stato.PercorsoArchivio().c_str(), 0);
    const Esito letto = stato.CaricaArchivio();
    const EsitoAvvio avvio = stato.PreparaAvvio();
    const Esito salvato = stato.SalvaArchivio();
    chmod(stato.PercorsoArchivio().c_str(), 0644);
    EXPECT_FALSE(letto.ok);
    EXPECT_NE(letto.motivo.find("permesso negato"), std::string::npos) << letto.motivo;
    EXPECT_FALSE(avvio.leggibile);
    EXPECT_FALSE(salvato.ok);
    EXPECT_EQ(File(), "5/3/2008;0;0;0;Riposo;0\r\n");
}

TEST_F(Archivio, SalvaPreservaIPermessi) {
    Scrivi("5/3/2008;0;0;0;Riposo;0\r\n");
    chmod(stato.PercorsoArchivio().c_str(), 0640);
    ASSERT_TRUE(stato.CaricaArchivio());
    ASSERT_TRUE(stato.SalvaArchivio());
    struct stat st {};
    ASSERT_EQ(stat(stato.PercorsoArchivio().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(Archivio, CreaLaCartellaAlPrimoSalvataggio) {
    StatoArchivio nuovo(dir / "a/b");
    EXPECT_EQ(nuovo.Cartella(), dir / "a/b/");
    ASSERT_TRUE(nuovo.AccodaRiga("5/3/2008;0;0;0;Riposo;0"));
    EXPECT_EQ(LeggiByte(dir / "a/b/tempix.txt"), "5/3/2008;0;0;0;Riposo;0\r\n");
}

TEST_F(Archivio, GiornoSuccessivoPrimaEDopoLaRilettura) {
    EXPECT_FALSE(stato.GiornoSuccessivo());
    Scrivi("15/1/2008;0;0;0;Riposo;0\r\n20/1/2008;0;0;0;Riposo;0\r\n");
    ASSERT_TRUE(stato.CaricaArchivio());
    EXPECT_EQ(stato.GiornoSuccessivo(), LeggiData("21/1/2008"));
    // After an insert the day after the inserted one is proposed, although
    // the table is in date order; the next start goes back to the latest day.
    ASSERT_TRUE(stato.Inserisci("10/1/2008;0;0;0;Riposo;0"));
    EXPECT_EQ(Campo(stato.Archivio[0], 0), "10/1/2008");
    EXPECT_EQ(stato.GiornoSuccessivo(), LeggiData("11/1/2008"));
    StatoArchivio riavviato(dir.Percorso());
    ASSERT_TRUE(riavviato.CaricaArchivio());
    EXPECT_EQ(riavviato.GiornoSuccessivo(), LeggiData("21/1/2008"));

    stato.Archivio = {"31/12/2008;0;0;0;Riposo;0"};
    EXPECT_EQ(stato.GiornoSuccessivo(), LeggiData("1/1/2009"));
    stato.Archivio = {"28/2/2008;0;0;0;Riposo;0"};
    EXPECT_EQ(stato.GiornoSuccessivo(), LeggiData("29/2/2008"));
}

TEST_F(Archivio, DataPresente) {
    stato.Archivio = {"5/3/2008;0;0;0;Riposo;0", "15/12/2008;0;0;0;Riposo;0"};
    EXPECT_TRUE(stato.DataPresente("05/03/2008"));
    EXPECT_TRUE(stato.DataPresente("15/12/2008"));
    EXPECT_FALSE(stato.DataPresente("15/03/2008"));
    EXPECT_FALSE(stato.DataPresente("05/03/2009"));
    EXPECT_FALSE(stato.DataPresente("  /  /    "));
}

TEST_F(Archivio, TabelleDellAnnoEDelMese) {
    stato.Archivio = {"31/12/2007;0;0;0;Riposo;0", "5/3/2008;8.00.00;14.00.00;0;Mattina;7.12.00",
                      "6/4/2008;0;0;0;Ferie;0", "7/3/2008;0;0;0;Riposo;0", "1/1/2009;0;0;0;Riposo;0"};
    stato.CaricaAnno(2008);
    EXPECT_EQ(stato.RigheAnno, (std::vector<std::string>{"5/3/2008;8.00.00;14.00.00;0;Mattina;7.12.00;1",
                                                         "6/4/2008;0;0;0;Ferie;0;2", "7/3/2008;0;0;0;Riposo;0;3"}));
    stato.CaricaMese(3);
    EXPECT_EQ(stato.RigheMese,
              (std::vector<std::string>{"5/3/2008;8.00.00;14.00.00;0;Mattina;7.12.00;1", "7/3/2008;0;0;0;Riposo;0;3"}));
    EXPECT_EQ(IndiceRiga(stato.RigheMese[1]), 3);
    stato.CaricaMese(5);
    EXPECT_TRUE(stato.RigheMese.empty());
    stato.CalcolaContatoriMese();
    EXPECT_EQ(stato.Contatori, ContatoriGiorni{});
    stato.CaricaAnno(2010);
    EXPECT_TRUE(stato.RigheAnno.empty());

    EXPECT_EQ(stato.UltimoMeseAnno(2008), 3); // the last line, not the latest month
    EXPECT_EQ(stato.UltimoMeseAnno(2007), 12);
    EXPECT_EQ(stato.UltimoMeseAnno(2010), 0);
    stato.CaricaAnni();
    EXPECT_EQ(stato.ElencoAnni, (std::vector<int>{2007, 2008, 2009}));
}

TEST_F(Archivio, OgniFormaDellaDataNelleTabelle) {
    stato.Archivio = {"5/3/2008;0;0;0;A;0", "15/3/2008;0;0;0;B;0", "5/12/2008;0;0;0;C;0", "15/12/2008;0;0;0;D;0",
                      "5/3/2018;0;0;0;E;0", "5/3/20;0;0;0;F;0",    "12/3/2008;0;0;0;G;0", "1/1/2008;0;0;0;H;0"};
    stato.CaricaAnno(2008);
    ASSERT_EQ(stato.RigheAnno.size(), 6u);
    stato.CaricaMese(3);
    std::vector<std::string> servizi;
    for (const auto& riga : stato.RigheMese)
        servizi.emplace_back(Campo(riga, 4));
    EXPECT_EQ(servizi, (std::vector<std::string>{"A", "B", "G"}));
    stato.CaricaMese(12);
    EXPECT_EQ(stato.RigheMese.size(), 2u);
    stato.CaricaMese(1);
    EXPECT_EQ(stato.RigheMese.size(), 1u);
    stato.CaricaAnni();
    EXPECT_EQ(stato.ElencoAnni, (std::vector<int>{2008, 2018}));
}

TEST_F(Archivio, ElencoServizi) {
    stato.Archivio = {"1/3/2008;8.00.00;14.00.00;0;Mattina;7.12.00", "2/3/2008;14.00.00;20.00.00;0;Pomeriggio;7.12.00",
                      "3/3/2008;8.00.00;14.00.00;0;mattina;7.12.00", "4/3/2008;0;0;0;Riposo;0"};
    stato.CaricaServizi();
    EXPECT_EQ(stato.ElencoServizi, (std::vector<std::string>{"Mattina", "Pomeriggio", "Riposo"}));
}

TEST_F(Archivio, ContatoriETurniDelMeseEDiffAnno) {
    stato.Archivio = {"5/3/2008;8.00.00;12.00.00;0;Mattina;7.12.00",
                      "5/3/2008;14.00.00;18.00.00;0;Mattina;0",
                      "6/3/2008;0;0;1;Riposo;0",
                      "7/3/2008;18.00.00;23.00.00;0;Sera;7.12.00",
                      "1/5/2008;8.00.00;14.00.00;0;Mattina;7.12.00",
                      "1/1/2009;8.00.00;20.00.00;0;Mattina;7.12.00"};
    stato.CaricaAnno(2008);
    stato.CaricaMese(3);
    stato.CalcolaContatoriMese();
    // Dates, not lines: 5/3 (split) and 7/3; the rest day with the flag is a skipped rest only.
    EXPECT_EQ(stato.Contatori.giorniLavorati, 2);
    EXPECT_EQ(stato.Contatori.salti, 1);
    EXPECT_EQ(stato.Contatori.minutiLavorati, 240 + 240 + 300);
    EXPECT_EQ(stato.Contatori.minutiPrevisti, 2 * 432);
    stato.ContaTurniMese();
    EXPECT_EQ(stato.Turni, (TurniMese{1, 1, 1}));
    stato.CalcolaContatoriAnno();
    EXPECT_EQ(stato.Contatori.festivi, 1);
    EXPECT_EQ(stato.DiffAnno(2008), (240 + 240 + 300 + 360) - 3 * 432);
    EXPECT_EQ(stato.DiffAnno(2009), 720 - 432);
    EXPECT_EQ(stato.DiffAnno(2010), 0);
}

TEST_F(Archivio, DiffAnnoOltreI16Bit) {
    for (int g = 1; g <= 60; ++g)
        stato.Archivio.push_back(std::to_string(g % 28 + 1) + "/" + std::to_string(g % 12 + 1) +
                                 "/2008;0.00.00;23.59.00;0;Lungo;0");
    EXPECT_EQ(stato.DiffAnno(2008), 60LL * 1439); // 86340: a 16-bit sum would have wrapped
}

TEST_F(Archivio, OrePreviste) {
    EXPECT_EQ(stato.LeggiOrePreviste(), "07.12.00");
    ASSERT_TRUE(stato.ImpostaOrePreviste("06.00.00"));
    EXPECT_EQ(LeggiByte(stato.PercorsoOrePreviste()), "06.00.00\r\n");
    EXPECT_EQ(stato.LeggiOrePreviste(), "06.00.00");
    ASSERT_TRUE(stato.ImpostaOrePreviste("07.12.00"));
    EXPECT_FALSE(EsisteFile(stato.PercorsoOrePreviste()));
    EXPECT_EQ(stato.LeggiOrePreviste(), "07.12.00");
    ASSERT_TRUE(stato.ImpostaOrePreviste("07.12.00")); // already absent: still fine
    EXPECT_FALSE(stato.ImpostaOrePreviste("25.00.00").ok);
    EXPECT_FALSE(EsisteFile(stato.PercorsoOrePreviste()));

    struct Caso {
        const char* file;
        const char* ore;
    };
    const Caso casi[] = {{"  05.30.00  \r\naltro\r\n", "05.30.00"},
                         {"", "07.12.00"},
                         {"\r\n", "07.12.00"},
                         {"boh\r\n", "07.12.00"},
                         {"6.00.00", "06.00.00"}};
    for (const auto& c : casi) {
        ScriviByte(stato.PercorsoOrePreviste(), c.file);
        EXPECT_EQ(stato.LeggiOrePreviste(), c.ore) << c.file;
    }
}

TEST_F(Archivio, OrePrevistePerGiornoDellaSettimana) {
    const Data venerdi{std::chrono::year{2008}, std::chrono::month{3}, std::chrono::day{7}};
    const Data sabato{std::chrono::year{2008}, std::chrono::month{3}, std::chrono::day{8}};
    EXPECT_EQ(stato.OrePrevistePer(venerdi), "07.12.00");
    Predefiniti p;
    p.ore[4] = "06.00.00";
    ASSERT_TRUE(stato.ImpostaPredefiniti(p));
    EXPECT_EQ(stato.OrePrevistePer(venerdi), "06.00.00");
    // A weekday without a value of its own takes the single default, whatever it is.
    EXPECT_EQ(stato.OrePrevistePer(sabato), "07.12.00");
    ASSERT_TRUE(stato.ImpostaOrePreviste("05.00.00"));
    EXPECT_EQ(stato.OrePrevistePer(sabato), "05.00.00");
    EXPECT_EQ(stato.OrePrevistePer(venerdi), "06.00.00");
}

TEST_F(Archivio, PresenzaDellArchivioAllAvvio) {
    EXPECT_FALSE(stato.EsisteArchivio());
    EXPECT_FALSE(stato.ArchivioPresente());
    EsitoAvvio avvio = stato.PreparaAvvio();
    EXPECT_FALSE(avvio.presente);
    EXPECT_TRUE(avvio.leggibile);

    Scrivi(""); // an archive emptied by deleting its last day behaves like a missing one
    EXPECT_TRUE(stato.EsisteArchivio());
    EXPECT_FALSE(stato.ArchivioPresente());
    EXPECT_FALSE(stato.PreparaAvvio().presente);

    Scrivi("5/3/2008;0;0;0;Riposo;0\r\n");
    EXPECT_TRUE(stato.ArchivioPresente());
    avvio = stato.PreparaAvvio();
    EXPECT_TRUE(avvio.presente);
    EXPECT_TRUE(avvio.righeDanneggiate.empty());
    EXPECT_EQ(stato.ElencoAnni, std::vector<int>{2008});
    EXPECT_EQ(stato.Archivio.size(), 1u);

    Scrivi("x\r\n5/3/2008;0;0;0;Riposo;0\r\n5/3/2008;0;0;0;Riposo\r\n7/3/2009;0;0;0;Riposo;0");
    EXPECT_TRUE(stato.ArchivioPresente());
    avvio = stato.PreparaAvvio();
    EXPECT_TRUE(avvio.presente);
    EXPECT_EQ(avvio.righeDanneggiate, (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(stato.ElencoAnni, (std::vector<int>{2008, 2009}));
}

TEST_F(Archivio, Windows1252SuDiscoUtf8InMemoria) {
    Scrivi("5/3/2008;0;0;0;Caff\xe8 \x80 \x93ok\x94;0\r\n");
    ASSERT_TRUE(stato.CaricaArchivio());
    ASSERT_EQ(stato.Archivio.size(), 1u);
    EXPECT_EQ(Campo(stato.Archivio[0], 4), "Caffè € “ok”");
    stato.Archivio.push_back("6/3/2008;0;0;0;Perché;0");
    ASSERT_TRUE(stato.SalvaArchivio());
    EXPECT_EQ(File(), "5/3/2008;0;0;0;Caff\xe8 \x80 \x93ok\x94;0\r\n6/3/2008;0;0;0;Perch\xe9;0\r\n");
}

TEST_F(Archivio, CartellaInSolaLettura) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root; the failing-writer tests cover this path";
    const std::string vecchio = "5/3/2008;0;0;0;Riposo;0\r\n";
    Scrivi(vecchio);
    ASSERT_TRUE(stato.CaricaArchivio());
    stato.Archivio.push_back("6/3/2008;0;0;0;Riposo;0");
    chmod(dir.Percorso().c_str(), 0555);
    const Esito salvato = stato.SalvaArchivio();
    const Esito accodato = stato.AccodaRiga("7/3/2008;0;0;0;Riposo;0");
    const Esito ore = stato.ImpostaOrePreviste("06.00.00");
    chmod(dir.Percorso().c_str(), 0755);
    EXPECT_FALSE(salvato.ok);
    EXPECT_NE(salvato.motivo.find("permesso negato"), std::string::npos) << salvato.motivo;
    EXPECT_FALSE(accodato.ok);
    EXPECT_FALSE(ore.ok);
    EXPECT_EQ(File(), vecchio);
}

TEST(EsisteFile, ConCaratteriJolly) {
    CartellaProva dir;
    ScriviByte(dir / "Marzo 2008.pdf", "x");
    EXPECT_TRUE(EsisteFile(dir / "Marzo 2008.pdf"));
    EXPECT_TRUE(EsisteFile(dir / "*.pdf"));
    EXPECT_TRUE(EsisteFile(dir / "Marzo ????.pdf"));
    EXPECT_TRUE(EsisteFile(dir / "*"));
    EXPECT_FALSE(EsisteFile(dir / "*.txt"));
    EXPECT_FALSE(EsisteFile(dir / "Marzo ???.pdf"));
    EXPECT_FALSE(EsisteFile(dir / "orepre.txt"));
    EXPECT_FALSE(EsisteFile(dir / "manca/*.pdf"));
}

// Every line of a mixed archive lands where the full check puts it: valid
// lines in Archivio (UTF-8), the others among the damaged ones with their
// numbers. Many lines need converting, so the text grows while it is read.
TEST_F(Archivio, OgniRigaDoveLaVerificaCompletaLaMette) {
    const auto [file, valide, danneggiate] = prova::CreaArchivioMisto(7);
    Scrivi(file);
    ASSERT_TRUE(stato.CaricaArchivio());
    EXPECT_EQ(stato.Archivio.Righe(), valide);
    ASSERT_EQ(stato.RigheDanneggiate.size(), danneggiate.size());
    for (std::size_t i = 0; i < danneggiate.size(); ++i) {
        EXPECT_EQ(stato.RigheDanneggiate[i].numero, danneggiate[i].first);
        EXPECT_EQ(stato.RigheDanneggiate[i].byte, danneggiate[i].second);
    }
    // A save and a new read keep every line.
    ASSERT_TRUE(stato.SalvaArchivio());
    StatoArchivio dopo(dir.Percorso());
    ASSERT_TRUE(dopo.CaricaArchivio());
    std::vector<std::string> prima = stato.Archivio.Righe(), riletto = dopo.Archivio.Righe();
    std::sort(prima.begin(), prima.end());
    std::sort(riletto.begin(), riletto.end());
    EXPECT_EQ(riletto, prima);
    EXPECT_EQ(dopo.RigheDanneggiate.size(), danneggiate.size());
}

// An archive kept elsewhere through a symbolic link (a synced folder) stays
// a link: every rewrite replaces the target, with the backup beside it, and
// the next read sees what was saved.
TEST_F(Archivio, UnArchivioCollegamentoRestaUnCollegamento) {
    namespace fs = std::filesystem;
    fs::create_directories(dir / "sync");
    const std::string vero = dir / "sync/tempix.txt";
    ScriviByte(vero, "6/3/2008;0;0;0;Ferie;0\r\n5/3/2008;0;0;0;Riposo;0\r\n");
    fs::create_symlink(vero, stato.PercorsoArchivio());
    fs::create_symlink(dir / "sync/orepre.txt", stato.PercorsoOrePreviste());
    // A leftover of a rewrite killed in the target's folder goes at the first rewrite.
    ScriviByte(dir / "sync/tempix.txt.tmp-abcdef", "mezzo");

    ASSERT_TRUE(stato.CaricaArchivio());
    ASSERT_EQ(stato.Archivio.size(), 2u);
    EXPECT_EQ(stato.PercorsoCopia(), vero + ".bak");
    ASSERT_TRUE(stato.SalvaArchivio());
    ASSERT_TRUE(stato.AccodaRiga("7/3/2008;0;0;0;Riposo;0"));
    ASSERT_TRUE(stato.ImpostaOrePreviste("06.00.00"));

    EXPECT_TRUE(fs::is_symlink(stato.PercorsoArchivio()));
    EXPECT_TRUE(fs::is_symlink(stato.PercorsoOrePreviste()));
    EXPECT_EQ(LeggiByte(vero), "5/3/2008;0;0;0;Riposo;0\r\n6/3/2008;0;0;0;Ferie;0\r\n7/3/2008;0;0;0;Riposo;0\r\n");
    EXPECT_EQ(LeggiByte(vero + ".bak"), "5/3/2008;0;0;0;Riposo;0\r\n6/3/2008;0;0;0;Ferie;0\r\n");
    EXPECT_EQ(LeggiByte(dir / "sync/orepre.txt"), "06.00.00\r\n");
    EXPECT_EQ(stato.LeggiOrePreviste(), "06.00.00");
    EXPECT_FALSE(fs::exists(dir / "tempix.txt.bak"));
    EXPECT_FALSE(fs::exists(dir / "sync/tempix.txt.tmp-abcdef"));
    StatoArchivio riletto(dir.Percorso());
    ASSERT_TRUE(riletto.CaricaArchivio());
    EXPECT_EQ(riletto.Archivio.size(), 3u);
    // Back to the default: the target goes, the link stays for the next one.
    ASSERT_TRUE(stato.ImpostaOrePreviste("07.12.00"));
    EXPECT_TRUE(fs::is_symlink(stato.PercorsoOrePreviste()));
    EXPECT_FALSE(fs::exists(dir / "sync/orepre.txt"));
}

// Only regular files are read: a FIFO neither hangs the start-up nor the
// default hours, a device is not read into memory; each is named and the
// archive is left as it is.
TEST_F(Archivio, FileSpecialiRifiutatiSenzaBloccarsi) {
    namespace fs = std::filesystem;
    const prova::Sveglia sveglia(30);
    struct Caso {
        const char* nome;
        std::function<void(const std::string&)> crea;
        const char* tipo;
    };
    const Caso casi[] = {
        {"fifo", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, "FIFO"},
        {"/dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "dispositivo a caratteri"},
    };
    for (const Caso& c : casi) {
        fs::remove(stato.PercorsoArchivio());
        c.crea(stato.PercorsoArchivio());
        const EsitoAvvio avvio = stato.PreparaAvvio();
        EXPECT_FALSE(avvio.leggibile) << c.nome;
        EXPECT_NE(avvio.motivo.find(c.tipo), std::string::npos) << avvio.motivo;
        EXPECT_NE(avvio.motivo.find("tempix.txt"), std::string::npos) << avvio.motivo;
        EXPECT_FALSE(stato.ArchivioPresente()) << c.nome;
        EXPECT_FALSE(stato.AccodaRiga("5/3/2008;0;0;0;Riposo;0").ok) << c.nome;
        EXPECT_FALSE(stato.SalvaArchivio().ok) << c.nome;
    }
    EXPECT_TRUE(fs::is_symlink(stato.PercorsoArchivio()));

    fs::remove(stato.PercorsoArchivio());
    Scrivi("5/3/2008;0;0;0;Riposo;0\r\n");
    ASSERT_EQ(mkfifo(stato.PercorsoOrePreviste().c_str(), 0600), 0);
    const EsitoAvvio avvio = stato.PreparaAvvio();
    EXPECT_TRUE(avvio.presente);
    EXPECT_NE(avvio.avvisoOrePreviste.find("FIFO"), std::string::npos) << avvio.avvisoOrePreviste;
    EXPECT_NE(avvio.avvisoOrePreviste.find("07.12.00"), std::string::npos) << avvio.avvisoOrePreviste;
    EXPECT_EQ(stato.LeggiOrePreviste(), "07.12.00");
    const Esito ore = stato.ImpostaOrePreviste("06.00.00");
    EXPECT_FALSE(ore.ok);
    EXPECT_NE(ore.motivo.find("FIFO"), std::string::npos) << ore.motivo;
    EXPECT_FALSE(stato.ImpostaOrePreviste("07.12.00").ok);
    EXPECT_EQ(fs::status(stato.PercorsoOrePreviste()).type(), fs::file_type::fifo);

    // A FIFO as the index is only an index that cannot be used.
    fs::remove(stato.PercorsoIndice());
    ASSERT_EQ(mkfifo(stato.PercorsoIndice().c_str(), 0600), 0);
    ASSERT_TRUE(stato.CaricaArchivio());
    EXPECT_FALSE(stato.LettoDaIndice());
    stato.Archivio.push_back("6/3/2008;0;0;0;Riposo;0");
    ASSERT_TRUE(stato.SalvaArchivio());
    EXPECT_EQ(File(), "5/3/2008;0;0;0;Riposo;0\r\n6/3/2008;0;0;0;Riposo;0\r\n");
}

// An archive its owner made read-only is respected, even by root: every
// change is refused with that reason, and neither the file nor its backup
// is touched.
TEST_F(Archivio, ArchivioInSolaLettura) {
    const std::string vecchio = "5/3/2008;0;0;0;Riposo;0\r\n";
    Scrivi(vecchio);
    ASSERT_TRUE(stato.CaricaArchivio());
    chmod(stato.PercorsoArchivio().c_str(), 0444);
    stato.Archivio.push_back("6/3/2008;0;0;0;Riposo;0");
    const Esito salvato = stato.SalvaArchivio();
    const Esito accodato = stato.AccodaRiga("7/3/2008;0;0;0;Riposo;0");
    for (const Esito& e : {salvato, accodato}) {
        EXPECT_FALSE(e.ok);
        EXPECT_NE(e.motivo.find("L'archivio " + stato.PercorsoArchivio() + " è in sola lettura"), std::string::npos)
            << e.motivo;
    }
    EXPECT_EQ(File(), vecchio);
    EXPECT_FALSE(std::filesystem::exists(stato.PercorsoCopia()));
    struct stat st {};
    stat(stato.PercorsoArchivio().c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0444u);

    ScriviByte(stato.PercorsoOrePreviste(), "05.00.00\r\n");
    chmod(stato.PercorsoOrePreviste().c_str(), 0444);
    for (const char* ora : {"06.00.00", "07.12.00"}) {
        const Esito ore = stato.ImpostaOrePreviste(ora);
        EXPECT_FALSE(ore.ok) << ora;
        EXPECT_NE(ore.motivo.find("sola lettura"), std::string::npos) << ore.motivo;
    }
    EXPECT_EQ(stato.LeggiOrePreviste(), "05.00.00");

    // Writable again, the same change goes through.
    chmod(stato.PercorsoArchivio().c_str(), 0644);
    EXPECT_TRUE(stato.SalvaArchivio());
}

// The same for a user the permissions stop: root's archive in a folder
// anybody may write, which a rename could otherwise replace.
TEST_F(Archivio, ArchivioDiUnAltroUtente) {
    uid_t uid;
    gid_t gid;
    if (!prova::UtenteSenzaPrivilegi(uid, gid))
        GTEST_SKIP() << "needs root and the user nobody";
    const std::string vecchio = "5/3/2008;0;0;0;Riposo;0\r\n";
    Scrivi(vecchio);
    chmod(dir.Percorso().c_str(), 0777);
    const std::string cartella = dir.Percorso();
    EXPECT_EQ(prova::ComeUtenteSenzaPrivilegi([&] {
                  StatoArchivio s(cartella);
                  s.UsaIndice(false);
                  if (!s.CaricaArchivio())
                      return false;
                  s.Archivio.push_back("6/3/2008;0;0;0;Riposo;0");
                  const Esito e = s.SalvaArchivio();
                  return !e.ok && e.motivo.find("sola lettura") != std::string::npos;
              }),
              0);
    EXPECT_EQ(File(), vecchio);
}

// A data folder whose name is taken by a file is reported as such, not as
// a missing archive, and nothing is written.
TEST_F(Archivio, CartellaDatiCheEUnFile) {
    ScriviByte(dir / "dati", "un file");
    for (const std::string& cartella : {dir / "dati", dir / "dati/sotto"}) {
        StatoArchivio s(cartella);
        const EsitoAvvio avvio = s.PreparaAvvio();
        EXPECT_TRUE(avvio.cartellaNonValida) << cartella;
        EXPECT_FALSE(avvio.leggibile);
        EXPECT_FALSE(avvio.presente);
        EXPECT_NE(avvio.motivo.find(cartella + " non è una cartella"), std::string::npos) << avvio.motivo;
        EXPECT_FALSE(s.AccodaRiga("5/3/2008;0;0;0;Riposo;0").ok);
    }
    EXPECT_EQ(LeggiByte(dir / "dati"), "un file");
    EXPECT_FALSE(stato.PreparaAvvio().cartellaNonValida);
}

} // namespace
} // namespace tempix

namespace tempix {
namespace {

// The user's changes: one write each, in date order, on the line the window
// showed, and the observers told.
class Cambiamenti : public Archivio {
protected:
    int avvisi = 0;
    void SetUp() override {
        Scrivi("3/3/2008;0;0;0;Riposo;0\r\n4/3/2008;7.00.00;13.00.00;0;Mattina;7.12.00\r\n"
               "5/3/2008;13.00.00;19.00.00;0;Sera;7.12.00\r\n");
        ASSERT_TRUE(stato.CaricaArchivio());
        stato.Osserva([this] { ++avvisi; });
    }
    RigaMostrata Mostrata(std::size_t i) const { return {i, std::string(stato.Archivio[i])}; }
};

TEST_F(Cambiamenti, InserisceInOrdineDiDataConUnaSolaScrittura) {
    const std::string prima = File();
    int aperture = 0;
    stato.ImpostaGuastoScrittura(
        [&aperture](FaseScrittura f) { return (aperture += f == FaseScrittura::Apertura), false; });
    ASSERT_TRUE(stato.Inserisci("4/3/2008;14.00.00;15.00.00;0;Straordinario;0"));
    EXPECT_EQ(aperture, 1);
    EXPECT_EQ(avvisi, 1);
    EXPECT_EQ(File(), "3/3/2008;0;0;0;Riposo;0\r\n4/3/2008;7.00.00;13.00.00;0;Mattina;7.12.00\r\n"
                      "4/3/2008;14.00.00;15.00.00;0;Straordinario;0\r\n5/3/2008;13.00.00;19.00.00;0;Sera;7.12.00\r\n");
    EXPECT_EQ(stato.Archivio[2], "4/3/2008;14.00.00;15.00.00;0;Straordinario;0");
    // The backup is the archive before this one action.
    EXPECT_EQ(LeggiByte(stato.PercorsoCopia()), prima);
    EXPECT_FALSE(stato.Inserisci("31/2/2008;0;0;0;Riposo;0"));
    EXPECT_EQ(avvisi, 1);
}

TEST_F(Cambiamenti, UnaRigaCheNonEPiuQuellaMostrataNonCambiaNulla) {
    const std::string prima = File();
    const RigaMostrata vecchia{1, "4/3/2008;7.00.00;13.00.00;0;Pomeriggio;7.12.00"};
    for (const Esito& e : {stato.Elimina(vecchia), stato.Modifica(vecchia, "4/3/2008;0;0;0;Ferie;0")}) {
        EXPECT_FALSE(e);
        EXPECT_NE(e.motivo.find("4/3/2008 non è più nell'archivio"), std::string::npos) << e.motivo;
    }
    EXPECT_EQ(File(), prima);
    EXPECT_EQ(stato.Archivio.size(), 3u);
    EXPECT_EQ(avvisi, 2); // the windows show the archive afresh
    // The same text at another place is not taken for it either.
    EXPECT_FALSE(stato.Elimina({0, std::string(stato.Archivio[2])}));
    ASSERT_TRUE(stato.Elimina(Mostrata(2)));
    EXPECT_EQ(stato.Archivio.size(), 2u);
}

// Another program changed the file: it is read again before the change, the
// line is found by its text, and nothing the program has not seen is lost.
TEST_F(Cambiamenti, UnAltroProgrammaHaCambiatoIlFile) {
    const RigaMostrata sera = Mostrata(2);
    Scrivi("1/3/2008;8.00.00;9.00.00;0;Altro computer;0\r\n" + File());
    ASSERT_TRUE(stato.Modifica(sera, "5/3/2008;13.00.00;20.00.00;0;Sera;7.12.00"));
    EXPECT_EQ(File(), "1/3/2008;8.00.00;9.00.00;0;Altro computer;0\r\n3/3/2008;0;0;0;Riposo;0\r\n"
                      "4/3/2008;7.00.00;13.00.00;0;Mattina;7.12.00\r\n5/3/2008;13.00.00;20.00.00;0;Sera;7.12.00\r\n");
    // Gone meanwhile: said, and nothing written.
    const RigaMostrata mattina = Mostrata(2);
    Scrivi("3/3/2008;0;0;0;Riposo;0\r\n");
    const Esito e = stato.Elimina(mattina);
    EXPECT_FALSE(e);
    EXPECT_NE(e.motivo.find("un altro programma"), std::string::npos) << e.motivo;
    EXPECT_EQ(File(), "3/3/2008;0;0;0;Riposo;0\r\n");
    EXPECT_EQ(stato.Archivio.size(), 1u);
    // The same size and time, other bytes: the digest tells.
    struct stat st {};
    ASSERT_EQ(stat(stato.PercorsoArchivio().c_str(), &st), 0);
    Scrivi("4/3/2008;0;0;0;Riposo;0\r\n");
    const timespec tempi[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, stato.PercorsoArchivio().c_str(), tempi, 0), 0);
    ASSERT_TRUE(stato.Inserisci("6/3/2008;0;0;0;Riposo;0"));
    EXPECT_EQ(File(), "4/3/2008;0;0;0;Riposo;0\r\n6/3/2008;0;0;0;Riposo;0\r\n");
}

TEST_F(Cambiamenti, UnaRiscritturaUgualeNonToccaIlFile) {
    ScriviByte(stato.PercorsoCopia(), "backup");
    struct stat prima {};
    ASSERT_EQ(stat(stato.PercorsoArchivio().c_str(), &prima), 0);
    ASSERT_TRUE(stato.Modifica(Mostrata(1), std::string(stato.Archivio[1])));
    ASSERT_TRUE(stato.SalvaArchivio());
    struct stat dopo {};
    ASSERT_EQ(stat(stato.PercorsoArchivio().c_str(), &dopo), 0);
    EXPECT_EQ(dopo.st_ino, prima.st_ino);
    EXPECT_EQ(LeggiByte(stato.PercorsoCopia()), "backup");
}

TEST_F(Cambiamenti, GliOsservatoriRestanoAlloStato) {
    StatoArchivio copia = stato; // a copy starts with none
    ASSERT_TRUE(copia.Elimina({0, std::string(copia.Archivio[0])}));
    EXPECT_EQ(avvisi, 0);
    stato = StatoArchivio(dir.Percorso()); // assigning keeps this state's observers
    ASSERT_TRUE(stato.CaricaArchivio());
    ASSERT_TRUE(stato.Elimina(Mostrata(0)));
    EXPECT_EQ(avvisi, 1);
}

} // namespace
} // namespace tempix
