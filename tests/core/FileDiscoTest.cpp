#include "core/FileDisco.h"

#include "CartellaProva.h"
#include "ProveSistema.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tempix {
namespace {

namespace fs = std::filesystem;
using prova::CartellaProva;
using prova::LeggiByte;
using prova::ScriviByte;

bool Contiene(const std::string& testo, std::string_view parte) {
    return testo.find(parte) != std::string::npos;
}

// Only regular files are opened for reading; anything else is named, and
// nothing blocks or reads forever.
TEST(FileDisco, SiApronoSoloFileNormali) {
    CartellaProva dir;
    ScriviByte(dir / "file", "x");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "cartella");
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink(dir / "fifo", dir / "alla-fifo");
    struct Caso {
        const char* nome;
        const char* tipo; // nullptr: opened
        int errore;
    };
    const Caso casi[] = {{"file", nullptr, 0},        {"fifo", "FIFO", 0},
                         {"alla-fifo", "FIFO", 0},    {"zero", "dispositivo a caratteri", 0},
                         {"cartella", "cartella", 0}, {"manca", "", ENOENT}};
    const prova::Sveglia sveglia(20);
    for (const Caso& c : casi) {
        int errore = -1;
        std::string tipo;
        const int fd = ApriFileNormale(dir / c.nome, errore, tipo);
        if (!c.tipo) {
            EXPECT_GE(fd, 0) << c.nome;
            close(fd);
            continue;
        }
        EXPECT_EQ(fd, -1) << c.nome;
        EXPECT_EQ(errore, c.errore) << c.nome;
        EXPECT_TRUE(Contiene(tipo, c.tipo)) << c.nome << ": " << tipo;
    }
}

// A link is written through: the target is replaced in its own folder and
// the link stays a link, also when the target does not exist yet.
TEST(FileDisco, SiScriveAttraversoICollegamenti) {
    CartellaProva dir;
    fs::create_directories(dir / "sync");
    ScriviByte(dir / "sync/vero.txt", "vecchio");
    fs::create_symlink("sync/vero.txt", dir / "relativo");
    fs::create_symlink(dir / "relativo", dir / "doppio");
    fs::create_symlink(dir / "sync/nuovo.txt", dir / "pendente");

    ASSERT_TRUE(ScriviFileAtomico(dir / "doppio", "nuovo"));
    EXPECT_TRUE(fs::is_symlink(dir / "doppio"));
    EXPECT_TRUE(fs::is_symlink(dir / "relativo"));
    EXPECT_EQ(LeggiByte(dir / "sync/vero.txt"), "nuovo");
    EXPECT_EQ(DestinazioneFinale(dir / "doppio"), dir / "sync/vero.txt");

    ASSERT_TRUE(ScriviFileAtomico(dir / "pendente", "creato"));
    EXPECT_TRUE(fs::is_symlink(dir / "pendente"));
    EXPECT_EQ(LeggiByte(dir / "sync/nuovo.txt"), "creato");

    fs::create_symlink(dir / "giro2", dir / "giro1");
    fs::create_symlink(dir / "giro1", dir / "giro2");
    const Esito giro = ScriviFileAtomico(dir / "giro1", "x");
    EXPECT_FALSE(giro.ok);
    EXPECT_TRUE(Contiene(giro.motivo, "collegamento")) << giro.motivo;
    EXPECT_TRUE(fs::is_symlink(dir / "giro1"));
    // Nothing else was left in either folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "sync"), {}), 2);
}

// A file whose owner has no write permission is not replaced, even by root;
// neither is a FIFO, a device or a folder under the name.
TEST(FileDisco, SolaLetturaEFileSpecialiNonVengonoSostituiti) {
    CartellaProva dir;
    ScriviByte(dir / "protetto", "vecchio");
    chmod((dir / "protetto").c_str(), 0444);
    EXPECT_TRUE(FileInSolaLettura(dir / "protetto"));
    const Esito protetto = ScriviFileAtomico(dir / "protetto", "nuovo");
    EXPECT_FALSE(protetto.ok);
    EXPECT_TRUE(Contiene(protetto.motivo, "sola lettura")) << protetto.motivo;
    EXPECT_EQ(LeggiByte(dir / "protetto"), "vecchio");

    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    const Esito fifo = ScriviFileAtomico(dir / "fifo", "nuovo");
    EXPECT_FALSE(fifo.ok);
    EXPECT_TRUE(Contiene(fifo.motivo, "FIFO")) << fifo.motivo;
    EXPECT_EQ(fs::status(dir / "fifo").type(), fs::file_type::fifo);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Percorso()), {}), 2);
}

// Another user's file that this user may not write is read-only for it,
// though the folder would let a rename replace it.
TEST(FileDisco, FileDiUnAltroUtenteNonScrivibile) {
    uid_t uid;
    gid_t gid;
    if (!prova::UtenteSenzaPrivilegi(uid, gid))
        GTEST_SKIP() << "needs root and the user nobody to act as another user";
    CartellaProva dir;
    chmod(dir.Percorso().c_str(), 0777);
    ScriviByte(dir / "di-root", "vecchio");
    chmod((dir / "di-root").c_str(), 0644);
    const std::string file = dir / "di-root";
    EXPECT_EQ(prova::ComeUtenteSenzaPrivilegi([&] {
                  const Esito e = ScriviFileAtomico(file, "nuovo");
                  return FileInSolaLettura(file) && !e.ok && Contiene(e.motivo, "sola lettura");
              }),
              0);
    EXPECT_EQ(LeggiByte(file), "vecchio");
}

// A full disk: the write fails and says why, the old file stays, no
// temporary file is left, and a temporary file that cannot be written whole
// does not exist at all (never an empty page to open).
TEST(FileDisco, DiscoPienoNonLasciaFileVuotiNeMezzi) {
    CartellaProva dir;
    ScriviByte(dir / "file", "vecchio");
    const std::string grande(64 * 1024, 'x');
    Esito scritto;
    Esito temporaneo;
    std::string percorso;
    {
        const prova::Variabile tmp("TMPDIR", dir.Percorso().c_str());
        const prova::DiscoPieno pieno(1024);
        scritto = ScriviFileAtomico(dir / "file", grande);
        temporaneo = ScriviFileTemporaneo("tempix.htm", grande, percorso);
    }
    EXPECT_FALSE(scritto.ok);
    EXPECT_TRUE(Contiene(scritto.motivo, "scrittura non riuscita")) << scritto.motivo;
    EXPECT_EQ(LeggiByte(dir / "file"), "vecchio");
    EXPECT_FALSE(temporaneo.ok);
    EXPECT_TRUE(Contiene(temporaneo.motivo, "tempix.htm")) << temporaneo.motivo;
    EXPECT_TRUE(Contiene(temporaneo.motivo, "dimensione")) << temporaneo.motivo;
    ASSERT_FALSE(percorso.empty());
    EXPECT_FALSE(fs::exists(percorso));
    EXPECT_TRUE(fs::is_empty(fs::path(percorso).parent_path()));

    // With room, the same call writes the whole file.
    const prova::Variabile tmp("TMPDIR", dir.Percorso().c_str());
    ASSERT_TRUE(ScriviFileTemporaneo("tempix.htm", grande, percorso));
    EXPECT_EQ(LeggiByte(percorso), grande);
}

// The new file takes the old one's place by an exchange of names: the old
// file, with whatever was added to it, is still readable under the
// temporary name; a missing file is created, never over one that appears.
TEST(FileDisco, LoScambioLasciaLeggibileIlVecchioFile) {
    CartellaProva dir;
    ScriviByte(dir / "a.txt", "vecchio");
    std::string temporaneo;
    ASSERT_TRUE(PreparaFileNuovo(dir / "a.txt", "nuovo", {}, 0600, temporaneo));
    Sostituzione come{};
    ASSERT_EQ(Sostituisci(temporaneo, dir / "a.txt", {}, come), 0);
    EXPECT_EQ(come, Sostituzione::Scambiato);
    EXPECT_EQ(LeggiByte(dir / "a.txt"), "nuovo");
    EXPECT_EQ(LeggiByte(temporaneo), "vecchio");

    ASSERT_TRUE(PreparaFileNuovo(dir / "b.txt", "primo", {}, 0600, temporaneo));
    ASSERT_EQ(Sostituisci(temporaneo, dir / "b.txt", {}, come), 0);
    EXPECT_EQ(come, Sostituzione::Creato);
    EXPECT_FALSE(fs::exists(temporaneo));
    EXPECT_EQ(LeggiByte(dir / "b.txt"), "primo");

    // Refused by the file system: nothing is done, the caller renames.
    ASSERT_TRUE(PreparaFileNuovo(dir / "b.txt", "secondo", {}, 0600, temporaneo));
    ASSERT_EQ(Sostituisci(
                  temporaneo, dir / "b.txt", [](FaseScrittura f) { return f == FaseScrittura::Scambio; }, come),
              0);
    EXPECT_EQ(come, Sostituzione::NonScambiabile);
    EXPECT_EQ(LeggiByte(dir / "b.txt"), "primo");
    EXPECT_EQ(LeggiByte(temporaneo), "secondo");
}

// What another program was writing into the old file is complete before it
// is read: the wait lasts while the file is open for writing, and no more.
TEST(FileDisco, AttendeChiScriveAncora) {
    CartellaProva dir;
    ScriviByte(dir / "a.txt", "x");
    const int fd = open((dir / "a.txt").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(AttendiSenzaScrittori(dir / "a.txt", 20));
    close(fd);
    const int lettore = open((dir / "a.txt").c_str(), O_RDONLY);
    EXPECT_TRUE(AttendiSenzaScrittori(dir / "a.txt", 20)) << "a reader does not count";
    close(lettore);
}

// A file replaced keeps its owner, group and mode, also when the program
// runs as root; a new one is the user's alone.
TEST(FileDisco, ProprietarioEPermessiRestano) {
    CartellaProva dir;
    ASSERT_TRUE(ScriviFileAtomico(dir / "nuovo.txt", "x"));
    struct stat st {};
    ASSERT_EQ(stat((dir / "nuovo.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    uid_t uid;
    gid_t gid;
    if (!prova::UtenteSenzaPrivilegi(uid, gid))
        GTEST_SKIP() << "needs root and the user nobody";
    ScriviByte(dir / "altrui.txt", "vecchio");
    ASSERT_EQ(chown((dir / "altrui.txt").c_str(), uid, gid), 0);
    ASSERT_EQ(chmod((dir / "altrui.txt").c_str(), 0640), 0);
    ASSERT_TRUE(ScriviFileAtomico(dir / "altrui.txt", "nuovo"));
    ASSERT_EQ(stat((dir / "altrui.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_EQ(st.st_gid, gid);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(LeggiByte(dir / "altrui.txt"), "nuovo");
}

} // namespace
} // namespace tempix
