/*
 * Checks the lock that keeps one running copy per data folder: how the holder of a lock file is
 * judged, how the file's text is written and read back, where the lock folder is chosen, and how
 * BloccoCopia's Prendi, Subentra and Rilascia behave against live copies, dead copies, foreign
 * holders and damaged files. The fixture gives each test its own CartellaProva with a blocchi/
 * folder at mode 0700 and a dati/ path. Most tests pass blocchi explicitly, so the user's real
 * lock folder is left alone. Tests that need root, bind mounts or the user nobody skip themselves
 * when those are not available.
 */
#include "core/BloccoCopia.h"

#include "CartellaProva.h"
#include "ProveSistema.h"
#include "core/Percorsi.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tempix {
namespace {

namespace fs = std::filesystem;
using prova::CartellaProva;
using prova::LeggiByte;
using prova::ScriviByte;
using prova::Variabile;

// Gives the name that lock files record for this host. The buffer is zero-filled and one byte is
// held back, so the result stays terminated even if gethostname truncates a long name.
std::string QuestoComputer() {
    char nome[256] = {};
    gethostname(nome, sizeof nome - 1);
    return nome;
}

TEST(BloccoCopia, ChiTieneIlBlocco) {
    const std::string qui = QuestoComputer();
    // Builds the content a copy of the program would write: marked as the program's, with a pid
    // and a host name.
    auto tempix = [&](long pid, std::string computer) {
        ContenutoBlocco c;
        c.tempix = true;
        c.pid = pid;
        c.computer = std::move(computer);
        return c;
    };
    struct Caso {
        const char* nome;
        TitolareBlocco titolare;
        StatoBlocco atteso;
    };
    // Each row gives the file content, the pid holding the lock (0 in the unknown-holder rows), a
    // flag that is false in the dead-copy and first other-computer rows, and this host's name. As
    // the table expects, another computer's name always gives AltroComputer, and an empty recorded
    // name is treated as this host.
    const Caso casi[] = {
        {"copia viva qui", {tempix(100, qui), 100, true, qui}, StatoBlocco::AltraCopia},
        {"copia viva, titolare ignoto", {tempix(100, qui), 0, true, qui}, StatoBlocco::AltraCopia},
        {"file di una copia, ma lo tiene un altro processo",
         {tempix(100, qui), 200, true, qui},
         StatoBlocco::AltroProgramma},
        {"file di una copia morta", {tempix(100, qui), 200, false, qui}, StatoBlocco::AltroProgramma},
        {"file vuoto o estraneo", {ContenutoBlocco{}, 200, true, qui}, StatoBlocco::AltroProgramma},
        {"altro computer", {tempix(100, "altro-pc"), 0, false, qui}, StatoBlocco::AltroComputer},
        {"altro computer, pid vivo anche qui", {tempix(100, "altro-pc"), 100, true, qui}, StatoBlocco::AltroComputer},
        {"computer non detto", {tempix(100, ""), 100, true, qui}, StatoBlocco::AltraCopia},
    };
    // The row name is printed on failure, so a broken case is found without counting rows.
    for (const Caso& c : casi)
        EXPECT_EQ(ValutaTitolare(c.titolare), c.atteso) << c.nome;
}

TEST(BloccoCopia, ContenutoDelFile) {
    ContenutoBlocco c;
    c.pid = 4242;
    c.computer = "ufficio";
    c.cartella = "/home/u/dati tempix";
    // A full round trip must keep the pid, the host and a folder path that contains a space.
    const ContenutoBlocco letto = LeggiContenutoBlocco(ScriviContenutoBlocco(c));
    EXPECT_TRUE(letto.tempix);
    EXPECT_EQ(letto.pid, 4242);
    EXPECT_EQ(letto.computer, "ufficio");
    EXPECT_EQ(letto.cartella, "/home/u/dati tempix");
    // Without the exact header line, nothing is taken as the program's file: "Tempix" alone is not
    // enough, and neither is a bare pid.
    for (const char* estraneo : {"", "\n\n", "4242\n", "Tempix\npid=1\n", "\x01\x02garbage"})
        EXPECT_FALSE(LeggiContenutoBlocco(estraneo).tempix) << estraneo;
    // With the right header, a pid that is negative, has trailing letters, is empty or overflows a
    // long reads as 0, never as a partial or wrapped number.
    for (const char* pid : {"pid=-3", "pid=12x", "pid=", "pid=99999999999999999999999"})
        EXPECT_EQ(LeggiContenutoBlocco(std::string("Tempix timbratura\n") + pid + "\n").pid, 0) << pid;
}

class Blocco : public ::testing::Test {
protected:
    CartellaProva dir;
    // The trailing slash lets PercorsoBlocco append the lock's file name directly.
    std::string blocchi = dir / "blocchi/";
    std::string dati = dir / "dati/";

    void SetUp() override {
        fs::create_directories(blocchi);
        // Keeps the lock folder private to the user, as ScegliCartellaBlocchi below demands of any
        // folder it accepts.
        chmod(blocchi.c_str(), 0700);
    }
    // Where BloccoCopia(dati, blocchi) keeps its file, so tests can plant something there before
    // Prendi or inspect it afterwards.
    std::string PercorsoBlocco() const { return blocchi + NomeBlocco(dati); }
};

// The user's runtime folder when the system gave one that is the user's
// alone, else the cache folder of the user's home.
TEST_F(Blocco, DoveStaLaCartellaDeiBlocchi) {
    const std::string casa = dir / "casa";
    fs::create_directories(casa);
    const std::string run = dir / "run";
    const std::string nellaCasa = casa + "/.cache/tempix/";
    // The runtime folder does not exist yet, so the home cache is chosen, and the next line checks
    // that .cache was created with mode 0700.
    EXPECT_EQ(ScegliCartellaBlocchi(run, casa), nellaCasa) << "no runtime folder";
    EXPECT_EQ(fs::status(casa + "/.cache").permissions() & fs::perms::all, fs::perms::owner_all);
    fs::create_directories(run);
    // A mode of 0777 makes the runtime folder unacceptable. Only once it is 0700 is it chosen,
    // with a tempix/ subfolder created at 0700.
    chmod(run.c_str(), 0777);
    EXPECT_EQ(ScegliCartellaBlocchi(run, casa), nellaCasa) << "a runtime folder others can write";
    chmod(run.c_str(), 0700);
    EXPECT_EQ(ScegliCartellaBlocchi(run, casa), run + "/tempix/");
    struct stat st {};
    ASSERT_EQ(stat((run + "/tempix").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    uid_t uid;
    gid_t gid;
    // This runs only when an unprivileged user exists. Handing run to that user must get it
    // rejected even though its mode is still 0700.
    if (prova::UtenteSenzaPrivilegi(uid, gid)) {
        chown(run.c_str(), uid, gid);
        EXPECT_EQ(ScegliCartellaBlocchi(run, casa), nellaCasa) << "another user's runtime folder";
    }
    // A cache folder others can write is no place for it.
    const std::string altra = dir / "altra";
    fs::create_directories(altra + "/.cache");
    chmod((altra + "/.cache").c_str(), 0777);
    std::string motivo;
    // With no runtime folder and a world-writable .cache, no folder is returned, and the reason
    // must name .cache.
    EXPECT_EQ(ScegliCartellaBlocchi(dir / "nessuna", altra, &motivo), "");
    EXPECT_NE(motivo.find(".cache"), std::string::npos) << motivo;
}

// The environment does not move the lock: a copy started with another
// runtime folder, home or temporary folder meets the same lock.
TEST_F(Blocco, LAmbienteNonSpostaIlBlocco) {
    // The real default lock folder for this user. The test cannot go on without one.
    const std::string predefinita = CartellaBlocchi();
    ASSERT_FALSE(predefinita.empty()) << "the user has no folder for locks";
    fs::create_directories(dir / "run");
    chmod((dir / "run").c_str(), 0700);
    BloccoCopia prima(dati);
    {
        // Inside this block, the runtime and temporary folders point somewhere private, yet the
        // lock still lands in the default folder.
        const Variabile runtime("XDG_RUNTIME_DIR", (dir / "run").c_str());
        const Variabile tmp("TMPDIR", (dir / "run").c_str());
        ASSERT_EQ(prima.Prendi().stato, StatoBlocco::Preso);
        EXPECT_EQ(fs::path(prima.Percorso()).parent_path(), fs::path(predefinita).parent_path());
    }
    // Once the runtime folder is unset and HOME is moved, CartellaBlocchi must not change, and a
    // second copy must meet the first one's lock.
    const Variabile senza("XDG_RUNTIME_DIR", nullptr);
    const Variabile casa("HOME", (dir / "altrove").c_str());
    EXPECT_EQ(CartellaBlocchi(), predefinita);
    BloccoCopia seconda(dati);
    const EsitoBlocco e = seconda.Prendi();
    EXPECT_EQ(e.stato, StatoBlocco::AltraCopia);
    EXPECT_EQ(e.percorso, prima.Percorso());
}

// Every path to one folder meets the same lock; the name comes from the
// folder itself, so another folder has another one.
TEST_F(Blocco, UnNomePerOgniPercorsoDellaCartella) {
    fs::create_directories(dati);
    // A symlink to dati, so the first path check goes through a link.
    fs::create_symlink(dati, dir / "collegamento");
    BloccoCopia b(dati, blocchi);
    const EsitoBlocco e = b.Prendi();
    ASSERT_EQ(e.stato, StatoBlocco::Preso);
    EXPECT_EQ(fs::path(e.percorso).parent_path(), fs::path(dir / "blocchi"));
    EXPECT_EQ(e.percorso, b.Percorso());
    // A link and a path with ".." resolve to the same lock file. A different folder, even one that
    // does not exist, gets a different file.
    EXPECT_EQ(BloccoCopia(dir / "collegamento", blocchi).Prendi().percorso, e.percorso);
    EXPECT_EQ(BloccoCopia(dir / "dati/../dati", blocchi).Prendi().percorso, e.percorso);
    EXPECT_NE(BloccoCopia(dir / "altri", blocchi).Prendi().percorso, e.percorso);
    // The lock is never written into the data folder itself.
    EXPECT_FALSE(fs::exists(dati + "tempix.lock"));
    // The file records this pid, this host and the canonical form of the folder.
    const ContenutoBlocco c = LeggiContenutoBlocco(LeggiByte(e.percorso));
    EXPECT_TRUE(c.tempix);
    EXPECT_EQ(c.pid, getpid());
    EXPECT_EQ(c.computer, QuestoComputer());
    EXPECT_EQ(c.cartella, fs::canonical(dati).string());
}

// A bind mount shows the same folder under another path that no link
// resolves: the device and inode still name it.
TEST_F(Blocco, UnMontaggioDellaStessaCartellaHaLoStessoBlocco) {
    const std::string montata = dir / "montata";
    fs::create_directories(dati);
    fs::create_directories(montata);
    // The test skips when mounting is refused, and the reason is printed from errno.
    if (mount(dati.c_str(), montata.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "bind mounts are not allowed here (needs root with CAP_SYS_ADMIN): " << std::strerror(errno);
    {
        // Both objects go out of scope at the end of this block, before the mount is detached.
        BloccoCopia prima(dati, blocchi), seconda(montata, blocchi);
        EXPECT_EQ(prima.Prendi().stato, StatoBlocco::Preso);
        const EsitoBlocco e = seconda.Prendi();
        EXPECT_EQ(e.stato, StatoBlocco::AltraCopia);
        EXPECT_EQ(e.percorso, prima.Percorso());
    }
    // MNT_DETACH unmounts even if something still refers to the mount.
    EXPECT_EQ(umount2(montata.c_str(), MNT_DETACH), 0);
}

// Another local user who makes $TMPDIR/tempix-<uid> first (with no runtime
// folder) used to leave every copy without a lock: the lock no longer lives there.
TEST_F(Blocco, UnaCartellaTemporaneaAltruiNonToglieIlBlocco) {
    uid_t uid;
    gid_t gid;
    if (!prova::UtenteSenzaPrivilegi(uid, gid))
        GTEST_SKIP() << "needs root (to give the folder to the user nobody) and the user nobody";
    fs::create_directories(dir / "tmp");
    // A parent at 0755 lets nobody reach tmp, and 01777 makes tmp world-writable and sticky like a
    // system temporary folder.
    chmod(dir.Percorso().c_str(), 0755);
    chmod((dir / "tmp").c_str(), 01777);
    // The name this user's copy once used for its lock folder. Here another user takes it first,
    // with mode 0777.
    const std::string presa = dir / "tmp/tempix-" + std::to_string(getuid());
    ASSERT_EQ(prova::ComeUtenteSenzaPrivilegi([&] { return mkdir(presa.c_str(), 0777) == 0; }), 0);
    const Variabile tmp("TMPDIR", (dir / "tmp").c_str());
    const Variabile runtime("XDG_RUNTIME_DIR", nullptr);
    // Both copies run in this process with TMPDIR pointing at that folder and no runtime folder,
    // and they must still contend for one lock.
    BloccoCopia prima(dati), seconda(dati);
    EXPECT_EQ(prima.Prendi().stato, StatoBlocco::Preso);
    EXPECT_EQ(seconda.Prendi().stato, StatoBlocco::AltraCopia);
}

TEST_F(Blocco, UnaSecondaCopiaTrovaLaPrimaEPoiParte) {
    BloccoCopia prima(dati, blocchi), seconda(dati, blocchi);
    ASSERT_EQ(prima.Prendi().stato, StatoBlocco::Preso);
    const EsitoBlocco e = seconda.Prendi();
    EXPECT_EQ(e.stato, StatoBlocco::AltraCopia);
    EXPECT_EQ(e.percorso, prima.Percorso());
    // Both copies are in this process, so the pid reported for the holder is this one.
    EXPECT_EQ(e.pid, getpid());
    // A failed Prendi leaves this object holding nothing.
    EXPECT_FALSE(seconda.Preso());
    // Rilascia removes the file, so the waiting copy then succeeds.
    prima.Rilascia();
    EXPECT_FALSE(fs::exists(e.percorso));
    EXPECT_EQ(seconda.Prendi().stato, StatoBlocco::Preso);
}

// A copy that died (killed, power cut) leaves its file; the system has let
// go of its lock, so the next start takes it without a question.
TEST_F(Blocco, IlBloccoDiUnaCopiaMortaELibero) {
    // The child takes the lock and ends with _exit, skipping any release, as a killed copy would.
    const pid_t figlio = fork();
    if (figlio == 0) {
        BloccoCopia b(dati, blocchi);
        const bool preso = b.Prendi().stato == StatoBlocco::Preso;
        _exit(preso ? 0 : 1); // no release: the file stays as a crash leaves it
    }
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    // The dead copy's file is still there with the program's content.
    ASSERT_TRUE(LeggiContenutoBlocco(LeggiByte(PercorsoBlocco())).tempix);
    BloccoCopia b(dati, blocchi);
    // The parent takes the lock and writes its own pid over the old one.
    EXPECT_EQ(b.Prendi().stato, StatoBlocco::Preso);
    EXPECT_EQ(LeggiContenutoBlocco(LeggiByte(PercorsoBlocco())).pid, getpid());
}

// Whatever a crash, a sync client or a user left under the lock's name
// (empty, garbage, a folder, a link, a FIFO) is stale and replaced.
TEST_F(Blocco, UnFileDiBloccoRovinatoNonBloccaNessuno) {
    struct Caso {
        const char* nome;
        std::function<void(const std::string&)> prepara;
    };
    // Each case plants something at the lock path. Rilascia removes it again after each case, so
    // every case starts from a free path.
    const Caso casi[] = {
        {"vuoto", [](const std::string& p) { ScriviByte(p, ""); }},
        {"spazzatura", [](const std::string& p) { ScriviByte(p, std::string("\0\xff garbage\n", 11)); }},
        {"altro computer, non tenuto",
         [](const std::string& p) { ScriviByte(p, "Tempix timbratura\npid=1\ncomputer=altro-pc\n"); }},
        {"cartella",
         [](const std::string& p) {
             fs::create_directories(p + "/dentro");
             ScriviByte(p + "/dentro/x", "x");
         }},
        {"collegamento", [this](const std::string& p) { fs::create_symlink(dir / "altrove", p); }},
        {"fifo", [](const std::string& p) { mkfifo(p.c_str(), 0600); }},
        {"illeggibile",
         [](const std::string& p) {
             ScriviByte(p, "Tempix timbratura\npid=1\n");
             // Run as root, mode 0 may not stop the read. The next test repeats this case as an
             // unprivileged user.
             chmod(p.c_str(), 0);
         }},
    };
    // A prova::Sveglia of 30 is held over the loop, which includes the FIFO case, where a plain
    // open for reading would wait for a writer.
    const prova::Sveglia sveglia(30);
    for (const Caso& c : casi) {
        const std::string percorso = PercorsoBlocco();
        c.prepara(percorso);
        BloccoCopia b(dati, blocchi);
        const EsitoBlocco e = b.Prendi();
        EXPECT_EQ(e.stato, StatoBlocco::Preso) << c.nome;
        // symlink_status does not follow links, so a planted link must have been replaced by a
        // real file, not written through.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(percorso))) << c.nome;
        EXPECT_EQ(LeggiContenutoBlocco(LeggiByte(percorso)).pid, getpid()) << c.nome;
        b.Rilascia();
    }
    // The link's target must still not exist, which shows nothing was written through the link.
    EXPECT_FALSE(fs::exists(dir / "altrove"));
}

// The unreadable case as a user the permissions really stop.
TEST_F(Blocco, IlleggibileAncheSenzaPrivilegi) {
    uid_t uid;
    gid_t gid;
    if (!prova::UtenteSenzaPrivilegi(uid, gid))
        GTEST_SKIP() << "needs root and the user nobody";
    const std::string casa = dir / "nobody";
    fs::create_directories(casa);
    // The test folder must be reachable by nobody, who owns casa.
    chmod(dir.Percorso().c_str(), 0755);
    chown(casa.c_str(), uid, gid);
    EXPECT_EQ(prova::ComeUtenteSenzaPrivilegi([&] {
                  const std::string suoi = casa + "/blocchi/";
                  mkdir(suoi.c_str(), 0700);
                  const std::string percorso = suoi + NomeBlocco(casa + "/dati");
                  ScriviByte(percorso, "Tempix timbratura\npid=1\n");
                  chmod(percorso.c_str(), 0);
                  // If the file can still be opened, the case would prove nothing, so it counts as
                  // a failure.
                  if (open(percorso.c_str(), O_RDONLY) >= 0)
                      return false; // the permissions did not stop this user
                  // The dati folder is never created. The lock name depends only on the path.
                  BloccoCopia b(casa + "/dati", suoi);
                  return b.Prendi().stato == StatoBlocco::Preso;
              }),
              0);
}

// A live process that is not the program holds the file: it is named, and
// only when the user agrees is the lock taken over.
TEST_F(Blocco, UnAltroProgrammaVieneNominatoEPuoEssereScavalcato) {
    const std::string percorso = PercorsoBlocco();
    ScriviByte(percorso, "non sono Tempix\n");
    const int estraneo = open(percorso.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(estraneo, 0);
    // An exclusive flock held by this descriptor plays the foreign program that holds the file.
    ASSERT_EQ(flock(estraneo, LOCK_EX), 0);
    struct stat vecchio {};
    // The inode is kept so the test can later see that Subentra replaced the file instead of
    // reusing it.
    fstat(estraneo, &vecchio);

    BloccoCopia b(dati, blocchi);
    const EsitoBlocco e = b.Prendi();
    EXPECT_EQ(e.stato, StatoBlocco::AltroProgramma);
    EXPECT_EQ(e.percorso, percorso);
    // The holder is found through the live lock, here this process, and its name is the one /proc
    // gives in comm.
    EXPECT_EQ(e.pid, getpid());
    std::ifstream comm("/proc/self/comm");
    std::string nome;
    std::getline(comm, nome);
    EXPECT_EQ(e.programma, nome);
    // Prendi only reports the holder and leaves the foreign file untouched.
    EXPECT_EQ(LeggiByte(percorso), "non sono Tempix\n");

    const EsitoBlocco subentro = b.Subentra();
    EXPECT_EQ(subentro.stato, StatoBlocco::Preso);
    struct stat nuovo {};
    ASSERT_EQ(stat(percorso.c_str(), &nuovo), 0);
    // A new inode shows the file was replaced, so the foreign flock, still held on the old inode,
    // no longer blocks anyone.
    EXPECT_NE(nuovo.st_ino, vecchio.st_ino);
    EXPECT_EQ(LeggiContenutoBlocco(LeggiByte(percorso)).pid, getpid());
    // The next copy now meets this one.
    EXPECT_EQ(BloccoCopia(dati, blocchi).Prendi().stato, StatoBlocco::AltraCopia);
    close(estraneo);
}

// A lock folder shared over the network carries another computer's live lock.
TEST_F(Blocco, IlBloccoDiUnAltroComputer) {
    const std::string percorso = PercorsoBlocco();
    // A lock file written by a copy on another computer, held open with a lock as that copy would
    // hold it.
    ScriviByte(percorso, "Tempix timbratura\npid=1\ncomputer=altro-pc\ncartella=/home/u/dati\n");
    const int altro = open(percorso.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(altro, 0);
    ASSERT_EQ(flock(altro, LOCK_EX), 0);
    BloccoCopia b(dati, blocchi);
    const EsitoBlocco e = b.Prendi();
    EXPECT_EQ(e.stato, StatoBlocco::AltroComputer);
    EXPECT_EQ(e.computer, "altro-pc");
    // Subentra takes over from the other computer too.
    EXPECT_EQ(b.Subentra().stato, StatoBlocco::Preso);
    close(altro);
}

// No private folder for the lock at all: no lock, and why.
TEST_F(Blocco, SenzaCartellaPerIlBlocco) {
    fs::remove(dir / "blocchi");
    // A regular file where the lock folder should be, so no lock can be made there.
    ScriviByte(dir / "blocchi", "non una cartella");
    BloccoCopia b(dati, blocchi);
    const EsitoBlocco e = b.Prendi();
    EXPECT_EQ(e.stato, StatoBlocco::NonDisponibile);
    EXPECT_FALSE(e.motivo.empty());
}

} // namespace
} // namespace tempix
