// A save killed at any moment leaves the archive exactly as it was before
// or exactly as the save meant to write it: never mixed, empty or missing.
//
// The test re-runs its own executable as a child that rewrites a large
// archive in a loop, alternating between two different contents, and kills
// it with SIGKILL at random moments.
#include <gtest/gtest.h>

#include "core/StatoArchivio.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string g_eseguibile;

std::string Leggi(const fs::path& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Two archives of about 15,000 lines that differ on every line, so any mix
// of them (or any truncation) is told apart from both.
std::vector<std::string> Archivio(int variante) {
    std::vector<std::string> righe;
    for (int anno = 1990; anno < 2030; ++anno)
        for (int mese = 1; mese <= 12; ++mese)
            for (int giorno = 1; giorno <= 28; giorno += (giorno % 3 == 0 ? 2 : 1)) {
                const std::string servizio = variante == 0 ? "Mattina" : "Pomeriggio lungo";
                righe.push_back(std::to_string(giorno) + "/" + std::to_string(mese) + "/" + std::to_string(anno) +
                                (variante == 0 ? ";7.12.00;14.24.00;0;" : ";14.00.00;21.30.00;1;") + servizio +
                                ";7.12.00");
            }
    return righe;
}

// The child: announces each finished rewrite on `pronto` and never stops by itself.
[[noreturn]] void Figlio(const std::string& cartella, int pronto) {
    tempix::StatoArchivio stato(cartella);
    const std::vector<std::string> contenuti[2] = {Archivio(0), Archivio(1)};
    for (unsigned i = 0;; ++i) {
        stato.Archivio = contenuti[i % 2];
        if (!stato.SalvaArchivio())
            _exit(3);
        if (i == 0) {
            const char c = 'x';
            if (write(pronto, &c, 1) != 1)
                _exit(4);
        }
    }
}

struct Cartella {
    fs::path percorso;
    Cartella() {
        // Beside the build, on a real disk: a memory file system would hide
        // what fsync and rename are there for.
        std::string modello = (fs::current_path() / "sigkill-XXXXXX").string();
        if (!mkdtemp(modello.data()))
            std::abort();
        percorso = modello;
    }
    ~Cartella() {
        std::error_code e;
        fs::remove_all(percorso, e);
    }
};

// The exact bytes a finished rewrite of `righe` leaves.
std::string FileAtteso(const std::vector<std::string>& righe) {
    Cartella c;
    tempix::StatoArchivio s(c.percorso.string());
    s.Archivio = righe;
    EXPECT_TRUE(s.SalvaArchivio());
    return Leggi(c.percorso / "tempix.txt");
}

pid_t AvviaFiglio(const fs::path& cartella, int& pronto) {
    int tubo[2];
    if (pipe2(tubo, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, tubo[1], 3);
    std::string a0 = g_eseguibile, a1 = "--figlio", a2 = cartella.string();
    char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, g_eseguibile.c_str(), &azioni, nullptr, argv, environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&azioni);
    close(tubo[1]);
    pronto = tubo[0];
    return pid;
}

// Waits up to 60 s for the child's first finished rewrite.
bool AttendiPronto(int pronto) {
    pollfd p{pronto, POLLIN, 0};
    if (poll(&p, 1, 60000) != 1)
        return false;
    char c = 0;
    return read(pronto, &c, 1) == 1;
}

std::vector<std::string> AltriFile(const fs::path& cartella) {
    std::vector<std::string> altri;
    for (const auto& voce : fs::directory_iterator(cartella))
        if (voce.path().filename() != "tempix.txt" && voce.path().filename() != "tempix.txt.bak" &&
            voce.path().filename() != "tempix.idx")
            altri.push_back(voce.path().filename().string());
    return altri;
}

TEST(SalvataggioSigkill, OgniInterruzioneLasciaIlVecchioOIlNuovoArchivio) {
    const std::string a = FileAtteso(Archivio(0));
    const std::string b = FileAtteso(Archivio(1));
    ASSERT_GT(a.size(), 300'000u);
    ASSERT_NE(a, b);

    Cartella c;
    std::mt19937 caso(20081225);
    // Rough length of one rewrite, measured on the first child, so the kills
    // spread over the whole rewrite on fast and slow machines alike.
    std::chrono::microseconds durata(20'000);
    const int uccisioni = 200;
    int uguali[2] = {0, 0};
    std::size_t massimoAltri = 0;
    for (int k = 0; k < uccisioni; ++k) {
        int pronto = -1;
        const pid_t pid = AvviaFiglio(c.percorso, pronto);
        ASSERT_GT(pid, 0);
        const auto inizio = std::chrono::steady_clock::now();
        ASSERT_TRUE(AttendiPronto(pronto)) << "the child never finished its first save";
        if (k == 0)
            durata = std::max(
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - inizio),
                std::chrono::microseconds(2'000));
        std::uniform_int_distribution<long> attesa(0, 3 * durata.count());
        std::this_thread::sleep_for(std::chrono::microseconds(attesa(caso)));
        kill(pid, SIGKILL);
        int stato = 0;
        ASSERT_EQ(waitpid(pid, &stato, 0), pid);
        close(pronto);
        ASSERT_TRUE(WIFSIGNALED(stato)) << "the child ended by itself with status " << WEXITSTATUS(stato);

        ASSERT_TRUE(fs::exists(c.percorso / "tempix.txt")) << "archive missing after kill " << k;
        const std::string ora = Leggi(c.percorso / "tempix.txt");
        ASSERT_TRUE(ora == a || ora == b) << "archive mixed or cut after kill " << k << ": " << ora.size() << " bytes";
        ++uguali[ora == a ? 0 : 1];
        massimoAltri = std::max(massimoAltri, AltriFile(c.percorso).size());
        // Whatever index the kill left (old, new or half written) gives the
        // tables of the archive that is there.
        tempix::StatoArchivio conIndice(c.percorso.string()), senza(c.percorso.string());
        senza.UsaIndice(false);
        ASSERT_TRUE(conIndice.CaricaArchivio() && senza.CaricaArchivio());
        ASSERT_EQ(conIndice.Archivio, senza.Archivio) << "kill " << k;
    }
    // Both contents were met: the kills really fell between and inside rewrites.
    EXPECT_GT(uguali[0], 0);
    EXPECT_GT(uguali[1], 0);
    RecordProperty("killed_leftover_files_max", static_cast<int>(massimoAltri));
}

// A rewrite killed half-way leaves its temporary file behind; the next
// program run must not let such files pile up in the user's data folder,
// each as large as the archive.
TEST(SalvataggioSigkill, IFileTemporaneiLasciatiNonSiAccumulano) {
    Cartella c;
    std::mt19937 caso(4242);
    for (int k = 0; k < 30; ++k) {
        int pronto = -1;
        const pid_t pid = AvviaFiglio(c.percorso, pronto);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(AttendiPronto(pronto));
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<long>(0, 30'000)(caso)));
        kill(pid, SIGKILL);
        int stato = 0;
        waitpid(pid, &stato, 0);
        close(pronto);
    }
    // One more complete save by a fresh program run.
    tempix::StatoArchivio s(c.percorso.string());
    ASSERT_TRUE(s.CaricaArchivio());
    ASSERT_TRUE(s.SalvaArchivio());
    const auto altri = AltriFile(c.percorso);
    std::string elenco;
    for (const auto& n : altri)
        elenco += n + " ";
    EXPECT_TRUE(altri.empty()) << "files left in the data folder: " << elenco;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--figlio")
        Figlio(argv[2], 3);
    g_eseguibile = fs::canonical("/proc/self/exe").string();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
