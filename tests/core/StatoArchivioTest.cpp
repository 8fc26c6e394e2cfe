#include "core/StatoArchivio.h"

#include "ArchivioMisto.h"
#include "CartellaProva.h"
#include "ProveSistema.h"
#include "core/Cp1252.h"
#include "core/Elenchi.h"
#include "core/Percorsi.h"
#include "core/Riepiloghi.h"
#include "core/Riga.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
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
    EXPECT_EQ(stato.Archivio.Giorno(0).Chiave(), 20080103);
    EXPECT_EQ(stato.Archivio.Giorno(2).Chiave(), 20080201);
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
    for (std::size_t i = 0; i < stato.Archivio.size(); ++i)
        if (stato.Archivio.Giorno(i).Chiave() == 20080110)
            trovate.emplace_back(stato.Archivio[i]);
    EXPECT_EQ(trovate, attese);
    for (std::size_t i = 1; i < stato.Archivio.size(); ++i)
        EXPECT_LE(stato.Archivio.Giorno(i - 1).Chiave(), stato.Archivio.Giorno(i).Chiave());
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
    EXPECT_EQ(riepiloghi::CalcolaVistaMese(stato.Archivio, 2008, 3).righe.size(), 2u);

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
    ASSERT_TRUE(stato.Inserisci("5/3/2008;0;0;0;Riposo;0"));
    ASSERT_TRUE(stato.CaricaArchivio());
    ASSERT_TRUE(stato.SalvaArchivio());
    EXPECT_EQ(File(), "5/3/2008;0;0;0;Riposo;0\r\ngarbage\r\n");
    EXPECT_TRUE(stato.ArchivioPresente());
}

TEST_F(Archivio, InserisciRifiutaRigheNonValide) {
    Scrivi("5/3/2008;0;0;0;Riposo;0\r\n");
    for (const char* riga : {"6/3/2008;0;0;0;Matt;ina;0", "6/3/2008;0;0;0;Matt\r\nina;0",
                             "6/3/2008;0;0;0;\xe2\x98\x85;0", "31/2/2008;0;0;0;Riposo;0", "6/3/2008;0;0;0;Riposo"}) {
        const Esito esito = stato.Inserisci(riga);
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
        EXPECT_FALSE(stato.Inserisci("7/3/2008;0;0;0;Ferie;0").ok);
        stato.ImpostaGuastoScrittura(nullptr);
        EXPECT_EQ(File(), vecchio) << static_cast<int>(fase);
        // No temporary file is left behind (the backup of the old archive may be there).
        for (const auto& voce : std::filesystem::directory_iterator(dir.Percorso())) {
            const std::string nome = voce.path().filename().string();
            EXPECT_TRUE(nome == "tempix.txt" || nome == "tempix.txt.bak") << nome;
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
    ASSERT_TRUE(stato.Inserisci("7/3/2008;0;0;0;Riposo;0"));
    EXPECT_EQ(LeggiByte(stato.PercorsoCopia()), "6/3/2008;0;0;0;Ferie;0\r\n");
    EXPECT_EQ(File(), "6/3/2008;0;0;0;Ferie;0\r\n7/3/2008;0;0;0;Riposo;0\r\n");

    // A failed rewrite leaves both files as they were: the backup changes
    // only with a save that succeeds.
    stato.Archivio.push_back("8/3/2008;0;0;0;Riposo;0");
    stato.ImpostaGuastoScrittura([](FaseScrittura f) { return f == FaseScrittura::Rinomina; });
    EXPECT_FALSE(stato.SalvaArchivio().ok);
    stato.ImpostaGuastoScrittura(nullptr);
    EXPECT_EQ(File(), "6/3/2008;0;0;0;Ferie;0\r\n7/3/2008;0;0;0;Riposo;0\r\n");
    EXPECT_EQ(LeggiByte(stato.PercorsoCopia()), "6/3/2008;0;0;0;Ferie;0\r\n");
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
    EXPECT_FALSE(stato.Inserisci("5/3/2008;0;0;0;Riposo;0").ok);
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
    ASSERT_TRUE(nuovo.Inserisci("5/3/2008;0;0;0;Riposo;0"));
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
    EXPECT_EQ(stato.Archivio[0], "10/1/2008;0;0;0;Riposo;0");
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

TEST_F(Archivio, ElencoAnniInOrdine) {
    stato.Archivio = {"31/12/2007;0;0;0;Riposo;0", "5/3/2008;8.00.00;14.00.00;0;Mattina;7.12.00",
                      "1/1/2009;0;0;0;Riposo;0", "6/4/2008;0;0;0;Ferie;0", "5/3/20;0;0;0;F;0"};
    stato.CaricaAnni();
    EXPECT_EQ(stato.ElencoAnni, (std::vector<int>{2007, 2008, 2009}));
}

TEST_F(Archivio, ElencoServizi) {
    stato.Archivio = {"1/3/2008;8.00.00;14.00.00;0;Mattina;7.12.00", "2/3/2008;14.00.00;20.00.00;0;Pomeriggio;7.12.00",
                      "3/3/2008;8.00.00;14.00.00;0;mattina;7.12.00", "4/3/2008;0;0;0;Riposo;0"};
    stato.CaricaServizi();
    EXPECT_EQ(stato.ElencoServizi, (std::vector<std::string>{"Mattina", "Pomeriggio", "Riposo"}));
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
    EXPECT_EQ(stato.Archivio.Giorno(0).servizio, "Caffè € “ok”");
    stato.Archivio.push_back("6/3/2008;0;0;0;Perché;0");
    ASSERT_TRUE(stato.SalvaArchivio());
    EXPECT_EQ(File(), "5/3/2008;0;0;0;Caff\xe8 \x80 \x93ok\x94;0\r\n6/3/2008;0;0;0;Perch\xe9;0\r\n");
}

// The reader remembers the tails of lines already read: repeated ones, with
// Windows-1252 letters too, under dates of every length, read as the first.
TEST_F(Archivio, RigheRipetuteLetteComeLaPrima) {
    const std::vector<std::string> date = {"1/3/2008", "12/3/2008", "2/11/2008", "21/11/2008"};
    const std::vector<std::pair<std::string, std::string>> code = {
        {";8.00.00;12.00.00;0;Citt\xe0;7.12.00", ";8.00.00;12.00.00;0;Città;7.12.00"},
        {";7.00.00;14.12.00;0;Mattina;7.12.00", ";7.00.00;14.12.00;0;Mattina;7.12.00"},
        {";0;0;0;Caff\xe8 \x80 \x93ok\x94 e altre lettere;0", ";0;0;0;Caffè € “ok” e altre lettere;0"}};
    std::string file;
    std::vector<std::string> attese;
    for (int giro = 0; giro < 3; ++giro)
        for (const auto& data : date)
            for (const auto& [cp1252, utf8] : code) {
                file += data + cp1252 + (giro == 1 ? "\n" : "\r\n");
                attese.push_back(data + utf8);
            }
    Scrivi(file + std::string(100, '\n'));
    ASSERT_TRUE(stato.CaricaArchivio());
    std::stable_sort(attese.begin(), attese.end(),
                     [](const std::string& a, const std::string& b) { return ChiaveRiga(a) < ChiaveRiga(b); });
    ASSERT_EQ(stato.Archivio.Righe(), attese);
    for (std::size_t i = 0; i < attese.size(); ++i) {
        const auto giorno = LeggiRiga(attese[i]);
        ASSERT_TRUE(giorno);
        EXPECT_EQ(stato.Archivio.Giorno(i).servizio, giorno->servizio) << attese[i];
        EXPECT_EQ(stato.Archivio.Giorno(i).tipo, giorno->tipo) << attese[i];
        EXPECT_EQ(stato.Archivio.Giorno(i).data, giorno->data) << attese[i];
        EXPECT_EQ(stato.Archivio.Chiave(i), giorno->Chiave()) << attese[i];
    }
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
    const Esito accodato = stato.Inserisci("7/3/2008;0;0;0;Riposo;0");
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
    // In date order; lines of one date in the file's order.
    std::vector<std::string> attese = valide;
    std::stable_sort(attese.begin(), attese.end(),
                     [](const std::string& a, const std::string& b) { return ChiaveRiga(a) < ChiaveRiga(b); });
    EXPECT_EQ(stato.Archivio.Righe(), attese);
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
    ASSERT_TRUE(stato.Inserisci("7/3/2008;0;0;0;Riposo;0"));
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
        EXPECT_FALSE(stato.Inserisci("5/3/2008;0;0;0;Riposo;0").ok) << c.nome;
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
    const Esito accodato = stato.Inserisci("7/3/2008;0;0;0;Riposo;0");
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
        EXPECT_FALSE(s.Inserisci("5/3/2008;0;0;0;Riposo;0").ok);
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
    // Gone meanwhile, and the user keeps the other program's version: said,
    // and nothing written.
    int domande = 0;
    stato.ImpostaDomandaPerdita([&domande](const PerditaArchivio&) { return ++domande, false; });
    const RigaMostrata mattina = Mostrata(2);
    Scrivi("3/3/2008;0;0;0;Riposo;0\r\n");
    const Esito e = stato.Elimina(mattina);
    EXPECT_EQ(domande, 1);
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
    EXPECT_EQ(domande, 2);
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

namespace tempix {
namespace {

// ---- Another program empties, shrinks, deletes or replaces the archive.

// `n` days, one a day from 1/1/2000, as the file holds them.
std::string Giorni(int n) {
    std::string file;
    Data data{std::chrono::year{2000}, std::chrono::January, std::chrono::day{1}};
    for (int i = 0; i < n; ++i) {
        file += std::to_string(static_cast<unsigned>(data.day())) + "/" +
                std::to_string(static_cast<unsigned>(data.month())) + "/" + std::to_string(int(data.year())) +
                ";7.00.00;14.12.00;0;Mattina;7.12.00\r\n";
        data = Data{std::chrono::sys_days{data} + std::chrono::days{1}};
    }
    return file;
}

std::size_t Righe(const std::string& file) {
    return static_cast<std::size_t>(std::count(file.begin(), file.end(), '\n'));
}

// True when every line of `parte` is in `tutto` (as many times).
bool ContieneRighe(const std::string& tutto, const std::string& parte) {
    std::multiset<std::string> righe;
    std::size_t inizio = 0;
    for (std::size_t fine; (fine = tutto.find('\n', inizio)) != std::string::npos; inizio = fine + 1)
        righe.insert(tutto.substr(inizio, fine - inizio));
    inizio = 0;
    for (std::size_t fine; (fine = parte.find('\n', inizio)) != std::string::npos; inizio = fine + 1) {
        const auto trovata = righe.find(parte.substr(inizio, fine - inizio));
        if (trovata == righe.end())
            return false;
        righe.erase(trovata);
    }
    return true;
}

class Perdita : public Archivio {
protected:
    const std::string aperti = Giorni(3001);
    std::vector<PerditaArchivio> domande;
    void Apri(bool risposta) {
        Scrivi(aperti);
        ASSERT_TRUE(stato.CaricaArchivio());
        ASSERT_EQ(stato.Archivio.size(), 3001u);
        stato.ImpostaDomandaPerdita([this, risposta](const PerditaArchivio& p) {
            domande.push_back(p);
            return risposta;
        });
    }
};

// Each way another program can take days away, answered both ways: the
// question names the days, "Sì" writes them back with the change, "No" keeps
// the other version; the backup holds the days either way, also after a
// further save, and is never the shrunken file.
TEST_F(Perdita, SiChiedePrimaDiPerdereIGiorniAperti) {
    const std::string altro = "5/6/2031;0;0;0;Altro computer;0\r\n";
    struct Caso {
        const char* nome;
        std::function<void()> togli;
        std::size_t giorniNelFile;
    };
    std::size_t meta = 0;
    for (int i = 0; i < 1500; ++i)
        meta = aperti.find('\n', meta) + 1;
    const Caso casi[] = {
        {"svuotato", [this] { Scrivi(""); }, 0},
        {"eliminato", [this] { std::filesystem::remove(stato.PercorsoArchivio()); }, 0},
        {"sostituito da uno più corto", [&] { Scrivi(altro); }, 1},
        {"accorciato", [&] { Scrivi(aperti.substr(0, meta)); }, 1500},
    };
    for (const Caso& c : casi) {
        for (const bool risposta : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (risposta ? ", sì" : ", no"));
            std::filesystem::remove(stato.PercorsoCopia());
            stato = StatoArchivio(dir.Percorso());
            domande.clear();
            Apri(risposta);
            c.togli();
            ASSERT_TRUE(stato.Inserisci("1/1/2030;0;0;0;Ferie;0"));
            ASSERT_EQ(domande.size(), 1u);
            EXPECT_EQ(domande[0].giorniAperti, 3001u);
            EXPECT_EQ(domande[0].giorniNelFile, c.giorniNelFile);
            const bool daAltro = c.giorniNelFile == 1;
            if (risposta) {
                EXPECT_EQ(Righe(File()), 3002u + (daAltro ? 1 : 0));
                EXPECT_TRUE(ContieneRighe(File(), aperti));
            } else {
                EXPECT_EQ(Righe(File()), c.giorniNelFile + 1);
            }
            if (daAltro && std::string(c.nome) != "accorciato") {
                EXPECT_TRUE(ContieneRighe(File(), altro));
            }
            EXPECT_EQ(LeggiByte(stato.PercorsoCopia()), aperti);
            // A second change asks nothing more, and the days stay in the backup.
            ASSERT_TRUE(stato.Inserisci("2/1/2030;0;0;0;Ferie;0"));
            EXPECT_EQ(domande.size(), 1u);
            EXPECT_TRUE(ContieneRighe(LeggiByte(stato.PercorsoCopia()), aperti));
            EXPECT_EQ(Righe(File()), (risposta ? 3001u + (daAltro ? 1 : 0) : c.giorniNelFile) + 2);
        }
    }
}

// The program asks as soon as it looks at the file again (the user comes
// back to a window): "Sì" writes the days back at once.
TEST_F(Perdita, AggiornaChiedeSubito) {
    for (const bool risposta : {true, false}) {
        SCOPED_TRACE(risposta ? "sì" : "no");
        std::filesystem::remove(stato.PercorsoCopia());
        stato = StatoArchivio(dir.Percorso());
        domande.clear();
        Apri(risposta);
        Scrivi("");
        ASSERT_TRUE(stato.Aggiorna());
        ASSERT_EQ(domande.size(), 1u);
        EXPECT_EQ(File(), risposta ? aperti : "");
        EXPECT_EQ(stato.Archivio.size(), risposta ? 3001u : 0u);
        EXPECT_EQ(LeggiByte(stato.PercorsoCopia()), aperti);
        ASSERT_TRUE(stato.Aggiorna());
        EXPECT_EQ(domande.size(), 1u);
    }
}

// Without a question set (the command line), the days are kept.
TEST_F(Perdita, SenzaDomandaIGiorniRestano) {
    Scrivi(aperti);
    ASSERT_TRUE(stato.CaricaArchivio());
    Scrivi("");
    ASSERT_TRUE(stato.Inserisci("1/1/2030;0;0;0;Ferie;0"));
    EXPECT_EQ(Righe(File()), 3002u);
    EXPECT_EQ(LeggiByte(stato.PercorsoCopia()), aperti);
}

// ---- Saves under way while another program appends.

// A program appending a line every millisecond, as `echo >> tempix.txt`
// does, through 30 saves: every line it wrote is in the final archive.
TEST_F(Archivio, LeRigheAccodateDuranteUnSalvataggioNonSiPerdono) {
    Scrivi("1/1/2020;0;0;0;Riposo;0\r\n");
    ASSERT_TRUE(stato.CaricaArchivio());
    std::atomic<bool> basta{false};
    std::atomic<int> scritte{0};
    const std::string archivio = stato.PercorsoArchivio();
    std::thread accoda([&] {
        for (int n = 0; !basta; ++n) {
            const std::string riga = "2/2/2021;0;0;0;Esterno " + std::to_string(n) + ";0\r\n";
            const int fd = open(archivio.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            if (fd >= 0) {
                if (write(fd, riga.data(), riga.size()) == static_cast<ssize_t>(riga.size()))
                    ++scritte;
                close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    int salvati = 0;
    for (int i = 0; i < 30; ++i)
        salvati += stato.Inserisci("3/3/2022;0;0;0;Salvataggio " + std::to_string(i) + ";0") ? 1 : 0;
    basta = true;
    accoda.join();
    EXPECT_EQ(salvati, 30);
    const std::string file = File();
    int perse = 0;
    std::string elenco;
    for (int n = 0; n < scritte; ++n)
        if (file.find(";Esterno " + std::to_string(n) + ";") == std::string::npos)
            ++perse, elenco += std::to_string(n) + " ";
    for (int i = 0; i < 30; ++i)
        EXPECT_NE(file.find(";Salvataggio " + std::to_string(i) + ";"), std::string::npos) << i;
    RecordProperty("righe_accodate", scritte.load());
    RecordProperty("righe_perse", perse);
    EXPECT_EQ(perse, 0) << "of " << scritte << " lines appended: " << elenco;
    EXPECT_EQ(Righe(file), static_cast<std::size_t>(1 + 30 + scritte));
    EXPECT_GT(scritte, 0);
}

// The lines gained between the check and the exchange are merged, in date
// order, whatever way the old file grew; also where exchanging is refused.
TEST_F(Archivio, LeRigheAggiunteSiUnisconoAncheSenzaScambio) {
    for (const bool scambio : {true, false}) {
        SCOPED_TRACE(scambio ? "scambio" : "rinomina");
        Scrivi("1/1/2020;0;0;0;Riposo;0\r\n");
        stato = StatoArchivio(dir.Percorso());
        ASSERT_TRUE(stato.CaricaArchivio());
        bool aggiunta = false;
        stato.ImpostaGuastoScrittura([&](FaseScrittura f) {
            // Another program appends just before the new file takes the old one's place.
            if (f == FaseScrittura::Scambio && !aggiunta) {
                aggiunta = true;
                const int fd = open(stato.PercorsoArchivio().c_str(), O_WRONLY | O_APPEND);
                const std::string riga = "5/1/2020;0;0;0;Da fuori;0\r\n";
                EXPECT_EQ(write(fd, riga.data(), riga.size()), static_cast<ssize_t>(riga.size()));
                close(fd);
            }
            return f == FaseScrittura::Scambio && !scambio;
        });
        ASSERT_TRUE(stato.Inserisci("3/1/2020;0;0;0;Ferie;0"));
        stato.ImpostaGuastoScrittura(nullptr);
        EXPECT_EQ(File(), "1/1/2020;0;0;0;Riposo;0\r\n3/1/2020;0;0;0;Ferie;0\r\n5/1/2020;0;0;0;Da fuori;0\r\n");
        // The backup is the old file with what it gained: the archive before this change.
        EXPECT_EQ(LeggiByte(stato.PercorsoCopia()), "1/1/2020;0;0;0;Riposo;0\r\n5/1/2020;0;0;0;Da fuori;0\r\n");
        EXPECT_EQ(stato.Archivio.size(), 3u);
        ASSERT_TRUE(stato.Inserisci("4/1/2020;0;0;0;Ferie;0"));
        EXPECT_EQ(Righe(File()), 4u);
    }
}

// ---- A failed save leaves the backup alone.

// A day deleted by mistake is only in the backup; an insert that then fails
// at any step of its write leaves archive and backup as they were.
TEST_F(Archivio, UnSalvataggioFallitoNonToccaLaCopia) {
    const std::string primo = "5/3/2008;0;0;0;Riposo;0\r\n6/3/2008;0;0;0;Ferie;0\r\n";
    for (const FaseScrittura fase : {FaseScrittura::Apertura, FaseScrittura::Scrittura, FaseScrittura::MetaScrittura,
                                     FaseScrittura::Sincronizzazione, FaseScrittura::Rinomina}) {
        SCOPED_TRACE(static_cast<int>(fase));
        std::filesystem::remove(stato.PercorsoCopia());
        Scrivi(primo);
        stato = StatoArchivio(dir.Percorso());
        ASSERT_TRUE(stato.CaricaArchivio());
        ASSERT_TRUE(stato.Elimina({0, std::string(stato.Archivio[0])}));
        ASSERT_EQ(LeggiByte(stato.PercorsoCopia()), primo);
        const std::string dopo = File();
        for (const bool senzaScambio : {false, true}) {
            stato.ImpostaGuastoScrittura(
                [&](FaseScrittura f) { return f == fase || (senzaScambio && f == FaseScrittura::Scambio); });
            EXPECT_FALSE(stato.Inserisci("7/3/2008;0;0;0;Riposo;0"));
            stato.ImpostaGuastoScrittura(nullptr);
            EXPECT_EQ(File(), dopo);
            EXPECT_EQ(LeggiByte(stato.PercorsoCopia()), primo);
        }
        for (const auto& voce : std::filesystem::directory_iterator(dir.Percorso())) {
            const std::string nome = voce.path().filename().string();
            EXPECT_TRUE(nome == "tempix.txt" || nome == "tempix.txt.bak") << nome;
        }
    }
}

// ---- Owners, modes, links.

// A save run as root leaves the user's archive the user's, with its mode;
// a file the program creates is the user's alone.
TEST_F(Archivio, UnSalvataggioComeRootLasciaProprietarioEPermessi) {
    uid_t uid;
    gid_t gid;
    ASSERT_TRUE(stato.Inserisci("5/3/2008;0;0;0;Riposo;0"));
    ASSERT_TRUE(stato.Inserisci("6/3/2008;0;0;0;Riposo;0"));
    ASSERT_TRUE(stato.ImpostaOrePreviste("06.00.00"));
    Predefiniti p;
    p.ore[0] = "07.00.00";
    ASSERT_TRUE(stato.ImpostaPredefiniti(p));
    std::filesystem::remove(stato.PercorsoArchivio());
    ASSERT_TRUE(stato.Inserisci("7/3/2008;0;0;0;Riposo;0"));
    for (const std::string& file :
         {stato.PercorsoArchivio(), stato.PercorsoCopia(), stato.PercorsoOrePreviste(), stato.PercorsoPredefiniti()}) {
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
    if (!prova::UtenteSenzaPrivilegi(uid, gid))
        GTEST_SKIP() << "the owner part needs root and the user nobody";
    ASSERT_EQ(chown(stato.PercorsoArchivio().c_str(), uid, gid), 0);
    ASSERT_EQ(chmod(stato.PercorsoArchivio().c_str(), 0640), 0);
    ASSERT_EQ(chown(stato.PercorsoOrePreviste().c_str(), uid, gid), 0);
    ASSERT_TRUE(stato.Inserisci("8/3/2008;0;0;0;Riposo;0"));
    ASSERT_TRUE(stato.ImpostaOrePreviste("06.30.00"));
    for (const std::string& file : {stato.PercorsoArchivio(), stato.PercorsoOrePreviste()}) {
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, uid) << file;
        EXPECT_EQ(st.st_gid, gid) << file;
    }
    struct stat st {};
    ASSERT_EQ(stat(stato.PercorsoArchivio().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Other names of the archive (hard links) are told once at start-up, since
// a save leaves them on the old version; a loop of links is a loop.
TEST_F(Archivio, CollegamentiFisiciECicliAllAvvio) {
    Scrivi("5/3/2008;0;0;0;Riposo;0\r\n");
    EXPECT_TRUE(stato.PreparaAvvio().avvisoCollegamenti.empty());
    ASSERT_EQ(link(stato.PercorsoArchivio().c_str(), (dir / "altro-nome.txt").c_str()), 0);
    const EsitoAvvio avvio = stato.PreparaAvvio();
    EXPECT_TRUE(avvio.presente);
    EXPECT_NE(avvio.avvisoCollegamenti.find("un altro nome"), std::string::npos) << avvio.avvisoCollegamenti;

    std::filesystem::remove(stato.PercorsoArchivio());
    std::filesystem::create_symlink(dir / "giro", stato.PercorsoArchivio());
    std::filesystem::create_symlink(stato.PercorsoArchivio(), dir / "giro");
    const EsitoAvvio giro = stato.PreparaAvvio();
    EXPECT_FALSE(giro.leggibile);
    EXPECT_NE(giro.motivo.find("ciclo di collegamenti simbolici"), std::string::npos) << giro.motivo;
    EXPECT_FALSE(stato.Inserisci("6/3/2008;0;0;0;Riposo;0"));
    EXPECT_TRUE(std::filesystem::is_symlink(stato.PercorsoArchivio()));
}

// ---- The settings files.

// Both settings are written as one: a program stopped between the two files
// is completed at the next start, and leftovers of cut-short writes go.
TEST_F(Archivio, LeImpostazioniNonRestanoAMeta) {
    Predefiniti p;
    p.ore[5] = "00.00.00";
    p.patrono = Ricorrenza{19, 9};
    ASSERT_TRUE(stato.ImpostaImpostazioni("06.00.00", p));
    EXPECT_EQ(stato.LeggiOrePreviste(), "06.00.00");
    EXPECT_EQ(stato.LeggiPredefiniti(), p);
    EXPECT_FALSE(std::filesystem::exists(stato.PercorsoImpostazioniSospese()));

    // Stopped after the first file: the next start writes the second.
    Predefiniti nuovi;
    nuovi.ore[0] = "08.00.00";
    int passi = 0;
    const pid_t figlio = fork();
    if (figlio == 0) {
        StatoArchivio s(dir.Percorso());
        // Killed as the second file (predefiniti.txt) starts to be written.
        int aperture = 0;
        s.ImpostaGuastoScrittura([&aperture](FaseScrittura f) {
            if (f == FaseScrittura::Apertura && ++aperture == 3)
                raise(SIGKILL);
            return false;
        });
        s.ImpostaImpostazioni("05.00.00", nuovi);
        _exit(0);
    }
    int esito = 0;
    ASSERT_EQ(waitpid(figlio, &esito, 0), figlio);
    ASSERT_TRUE(WIFSIGNALED(esito));
    ++passi;
    EXPECT_EQ(stato.LeggiOrePreviste(), "05.00.00");
    EXPECT_EQ(stato.LeggiPredefiniti(), p) << "the second file is still the old one";
    ScriviByte(stato.PercorsoPredefiniti() + ".tmp-a1B2c3", "mezzo");
    ScriviByte(stato.PercorsoOrePreviste() + ".tmp-x9Y8z7", "mezzo");
    ScriviByte(stato.PercorsoImpostazioniSospese() + ".tmp-q1w2e3", "mezzo");
    StatoArchivio riavvio(dir.Percorso());
    riavvio.PreparaAvvio();
    EXPECT_EQ(riavvio.LeggiOrePreviste(), "05.00.00");
    EXPECT_EQ(riavvio.LeggiPredefiniti(), nuovi);
    for (const auto& voce : std::filesystem::directory_iterator(dir.Percorso())) {
        const std::string nome = voce.path().filename().string();
        EXPECT_TRUE(nome == "orepre.txt" || nome == "predefiniti.txt") << nome;
    }
    EXPECT_EQ(passi, 1);
}

// Clearing the settings writes through a link to them: the link stays.
TEST_F(Archivio, CancellareLeImpostazioniScriveAttraversoIlCollegamento) {
    std::filesystem::create_directories(dir / "sync");
    std::filesystem::create_symlink(dir / "sync/predefiniti.txt", stato.PercorsoPredefiniti());
    std::filesystem::create_symlink(dir / "sync/orepre.txt", stato.PercorsoOrePreviste());
    Predefiniti p;
    p.ore[6] = "00.00.00";
    ASSERT_TRUE(stato.ImpostaImpostazioni("06.00.00", p));
    EXPECT_EQ(stato.LeggiPredefiniti(), p);
    ASSERT_TRUE(stato.ImpostaImpostazioni("07.12.00", Predefiniti{}));
    EXPECT_TRUE(std::filesystem::is_symlink(stato.PercorsoPredefiniti()));
    EXPECT_TRUE(std::filesystem::is_symlink(stato.PercorsoOrePreviste()));
    EXPECT_EQ(stato.LeggiPredefiniti(), Predefiniti{});
    EXPECT_EQ(stato.LeggiOrePreviste(), "07.12.00");
    ASSERT_TRUE(stato.ImpostaImpostazioni("07.12.00", p));
    EXPECT_EQ(LeggiByte(dir / "sync/predefiniti.txt"), ScriviPredefiniti(p));
}

} // namespace
} // namespace tempix
