// The files a report or a CSV may be written to: never a file of a data
// folder (by name, through a link, through a hard link), only a regular
// file that is not read-only, and never through a link another user planted
// in a folder others can write.
#include "core/FileUscita.h"

#include "CartellaProva.h"
#include "ProveSistema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tempix {
namespace {

namespace fs = std::filesystem;
using prova::CartellaProva;
using prova::LeggiByte;
using prova::ScriviByte;

// Each test gets a fresh tree: "dati/" holds every data file plus a daily copy under "copie/", and
// "altrove/" lies outside it. note is the list of data folders that every check receives.
class FileUscita : public ::testing::Test {
protected:
    CartellaProva dir;
    // dir is declared before these members, so it already exists when they are built from it.
    // Moving it below them would read an unbuilt object.
    std::string dati = dir / "dati/";
    std::string altrove = dir / "altrove/";
    std::vector<std::string> note;

    void SetUp() override {
        fs::create_directories(dati + "copie");
        fs::create_directories(altrove);
        for (const char* nome : {"tempix.txt", "tempix.txt.bak", "orepre.txt", "predefiniti.txt", "tempix.diario",
                                 "tempix.idx", "copie/tempix-2026-12-01.txt"})
            ScriviByte(dati + nome, "originale");
        note = CartelleDatiNote(dati);
    }
};

TEST_F(FileUscita, IFileDeiDatiSonoRifiutatiPerNomeCollegamentoEInode) {
    struct Caso {
        std::string percorso;
        const char* cosa;
    };
    fs::create_symlink(dati + "tempix.txt", altrove + "mese.csv");
    fs::create_symlink("../dati/orepre.txt", altrove + "relativo.pdf");
    // A hard link has no link of its own to follow. Only the shared inode ties it to tempix.txt.
    fs::create_hard_link(dati + "tempix.txt", altrove + "stesso.csv");
    fs::create_symlink(dati + "copie", altrove + "copie");
    // Each path is paired with a phrase that the refusal reason must contain.
    const Caso casi[] = {
        {dati + "tempix.txt", "l'archivio dei dati"},
        {dati + "tempix.txt.bak", "la copia di sicurezza"},
        {dati + "orepre.txt", "impostazioni"},
        {dati + "predefiniti.txt", "impostazioni"},
        {dati + "tempix.diario", "il diario"},
        {dati + "tempix.idx", "l'indice"},
        {dati + "copie/tempix-2026-12-01.txt", "copia giornaliera"},
        // Files not there yet are compared by real folder and name.
        {dati + "contratto.txt", "il file del contratto"},
        {dati + "copie/nuova.csv", "copia giornaliera"},
        {dir / "dati/../dati/contratto.txt", "il file del contratto"},
        {altrove + "mese.csv", "l'archivio dei dati"},
        {altrove + "relativo.pdf", "impostazioni"},
        {altrove + "stesso.csv", "l'archivio dei dati"},
        {altrove + "copie/x.pdf", "copia giornaliera"},
        {dir / "vuota/copie/x.csv", "copia giornaliera"},
    };
    // Before the first daily copy there is no folder for them yet.
    fs::remove_all(dir / "vuota/copie");
    fs::create_directories(dir / "vuota");
    // vuota/copie does not exist. Adding vuota/ to the known folders checks that a path under a
    // copy folder not yet created is still refused.
    note.push_back(dir / "vuota/");
    for (const Caso& c : casi) {
        // It starts as "x", so the emptiness check below proves a refusal clears it.
        std::string destinazione = "x";
        const Esito e = PreparaFileUscita(c.percorso, note, destinazione);
        EXPECT_FALSE(e.ok) << c.percorso;
        EXPECT_NE(e.motivo.find(c.cosa), std::string::npos) << c.percorso << ": " << e.motivo;
        EXPECT_TRUE(destinazione.empty()) << c.percorso;
        // Writing must refuse the same paths that preparing refuses.
        EXPECT_FALSE(ScriviFileUscita(c.percorso, "a;b\r\n", note).ok) << c.percorso;
    }
    for (const char* nome : {"tempix.txt", "tempix.txt.bak", "orepre.txt", "tempix.diario"})
        EXPECT_EQ(LeggiByte(dati + nome), "originale") << nome;
    EXPECT_FALSE(fs::exists(dati + "contratto.txt"));
    // A refusal must not create the missing copie folder as a side effect.
    EXPECT_FALSE(fs::exists(dir / "vuota/copie"));
}

TEST_F(FileUscita, LaCopiaStaAccantoAllArchivioCollegato) {
    // The archive is a link to another folder: its backup lies there.
    const std::string vero = dir / "sync/";
    fs::create_directories(vero);
    fs::remove(dati + "tempix.txt");
    ScriviByte(vero + "tempix.txt", "originale");
    // After this, dati/tempix.txt points into sync/. The real folder of the archive, with its
    // backup next to it, is then refused even though sync/ is not in note.
    fs::create_symlink(vero + "tempix.txt", dati + "tempix.txt");
    std::string destinazione;
    EXPECT_FALSE(PreparaFileUscita(vero + "tempix.txt", note, destinazione).ok);
    EXPECT_FALSE(PreparaFileUscita(vero + "tempix.txt.bak", note, destinazione).ok);
}

TEST_F(FileUscita, AltriFileSonoScrittiAncheAttraversoUnCollegamentoProprio) {
    // An index that is gone leaves its name free; other names are free too.
    fs::remove(dati + "tempix.idx");
    std::string destinazione;
    ASSERT_TRUE(PreparaFileUscita(dati + "tempix.idx", note, destinazione).ok);
    // An accepted path comes back as the destination unchanged.
    EXPECT_EQ(destinazione, dati + "tempix.idx");
    ASSERT_TRUE(PreparaFileUscita(dati + "Marzo 2008.pdf", note, destinazione).ok);

    ScriviByte(altrove + "vecchio.csv", "vecchio");
    fs::create_symlink(altrove + "vecchio.csv", altrove + "link.csv");
    // A link made by this same user is followed. The target gets the new bytes and the link itself
    // stays a link.
    ASSERT_TRUE(ScriviFileUscita(altrove + "link.csv", "nuovo", note).ok);
    EXPECT_TRUE(fs::is_symlink(altrove + "link.csv"));
    EXPECT_EQ(LeggiByte(altrove + "vecchio.csv"), "nuovo");
    ASSERT_TRUE(ScriviFileUscita(altrove + "nuovo.csv", "x", note).ok);
    EXPECT_EQ(LeggiByte(altrove + "nuovo.csv"), "x");
}

TEST_F(FileUscita, SoloFileNormaliNonInSolaLettura) {
    const prova::Sveglia sveglia(30); // a FIFO opened by mistake would block
    ASSERT_EQ(mkfifo((altrove + "fifo.pdf").c_str(), 0600), 0);
    ScriviByte(altrove + "sola.csv", "mio");
    // 0444 removes the owner's write permission, which is what "sola lettura" checks.
    chmod((altrove + "sola.csv").c_str(), 0444);
    fs::create_symlink("/dev/null", altrove + "nulla.csv");
    struct Caso {
        std::string percorso;
        const char* motivo;
    };
    // For a link to a device, the reason also names the device kind and not only "not a regular
    // file".
    const Caso casi[] = {
        {altrove + "fifo.pdf", "non è un file normale ma una FIFO"},
        {altrove + "nulla.csv", "non è un file normale ma un dispositivo a caratteri"},
        {"/dev/null", "un dispositivo a caratteri"},
        {altrove + "sola.csv", "è in sola lettura"},
        {altrove, "una cartella"},
    };
    for (const Caso& c : casi) {
        std::string destinazione;
        const Esito e = PreparaFileUscita(c.percorso, note, destinazione);
        EXPECT_FALSE(e.ok) << c.percorso;
        EXPECT_NE(e.motivo.find(c.motivo), std::string::npos) << e.motivo;
        EXPECT_FALSE(ScriviFileUscita(c.percorso, "x", note).ok);
    }
    // The refused files keep their kind and their content.
    EXPECT_EQ(LeggiByte(altrove + "sola.csv"), "mio");
    EXPECT_TRUE(fs::is_fifo(altrove + "fifo.pdf"));
}

// Another user plants shared/mese.csv -> victim/important.txt in a sticky
// folder everyone can write: the link is not followed. A link of our own
// there still is.
TEST_F(FileUscita, UnCollegamentoPiantatoDaUnAltroUtenteNonVieneSeguito) {
    uid_t uid;
    gid_t gid;
    if (!prova::UtenteSenzaPrivilegi(uid, gid))
        GTEST_SKIP() << "needs root (to act as the user nobody) and the user nobody";
    const std::string condivisa = dir / "shared";
    const std::string vittima = dir / "victim/";
    fs::create_directories(condivisa);
    fs::create_directories(vittima);
    // 0755 lets the user nobody pass through dir to reach shared/.
    chmod(dir.Percorso().c_str(), 0755);
    // 01777 is world-writable with the sticky bit, the kind of folder where another user's link is
    // refused.
    chmod(condivisa.c_str(), 01777);
    ScriviByte(vittima + "important.txt", "importante");
    // The link is created as the user nobody, so its owner differs from the user who runs the
    // check.
    ASSERT_EQ(prova::ComeUtenteSenzaPrivilegi([&] {
                  return symlink((vittima + "important.txt").c_str(), (condivisa + "/mese.csv").c_str()) == 0;
              }),
              0);
    struct stat st {};
    ASSERT_EQ(lstat((condivisa + "/mese.csv").c_str(), &st), 0);
    // Confirms that the link's owner is the other user, the property the refusal depends on.
    ASSERT_EQ(st.st_uid, uid);

    std::string destinazione;
    const Esito e = PreparaFileUscita(condivisa + "/mese.csv", note, destinazione);
    EXPECT_FALSE(e.ok);
    EXPECT_NE(e.motivo.find("non viene seguito"), std::string::npos) << e.motivo;
    EXPECT_FALSE(ScriviFileUscita(condivisa + "/mese.csv", "a;b\r\n", note).ok);
    EXPECT_EQ(LeggiByte(vittima + "important.txt"), "importante");

    // This link belongs to the running user, so in the same sticky folder it is followed and
    // victim/mio.csv is created.
    fs::create_symlink(vittima + "mio.csv", condivisa + "/mio.csv");
    EXPECT_TRUE(ScriviFileUscita(condivisa + "/mio.csv", "mio", note).ok);
    EXPECT_EQ(LeggiByte(vittima + "mio.csv"), "mio");
}

// The folder passed in comes first, with a slash added when it lacks one ("/altra" becomes
// "/altra/"). TEMPIX_DIR and HOME/.local/share/tempix/ follow, and a folder equal to one already
// listed is not repeated.
TEST(CartelleDati, QuellaInUsoPoiLeAltreUnaVolta) {
    const prova::Variabile casa("HOME", "/home/u");
    const prova::Variabile dir("TEMPIX_DIR", "/srv/dati");
    EXPECT_EQ(CartelleDatiNote("/srv/dati/"),
              (std::vector<std::string>{"/srv/dati/", "/home/u/.local/share/tempix/"}));
    EXPECT_EQ(CartelleDatiNote("/altra"),
              (std::vector<std::string>{"/altra/", "/srv/dati/", "/home/u/.local/share/tempix/"}));
}

} // namespace
} // namespace tempix
