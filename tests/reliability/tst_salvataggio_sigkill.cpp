// A rewrite killed at any moment leaves the archive exactly as it was before
// or exactly as the rewrite meant to write it: never mixed, empty or missing;
// the backup is always a complete earlier archive, the index never disagrees
// with the file, and damaged lines come through untouched.
//
// The test re-runs its own executable as a child. Deterministically, the
// child stops itself with SIGKILL at each step of each kind of rewrite,
// through the failure hook; at random, a child rewriting a large archive in
// a loop is killed at random moments.
#include <gtest/gtest.h>

#include "core/Riga.h"
#include "core/StatoArchivio.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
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
using tempix::FaseScrittura;
using tempix::StatoArchivio;

namespace {

std::string g_eseguibile;

std::string Leggi(const fs::path& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void Scrivi(const fs::path& percorso, const std::string& byte) {
    std::ofstream f(percorso, std::ios::binary | std::ios::trunc);
    f.write(byte.data(), static_cast<std::streamsize>(byte.size()));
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
    Cartella(const Cartella&) = delete;
    Cartella& operator=(const Cartella&) = delete;
};

// Lines no valid table may hold: the rewrite keeps them as they are.
const std::vector<std::string> kDanneggiate = {"riga rovinata da un editor", "31/2/2008;0;0;0;Riposo;0",
                                               std::string("5/3/2008;7.12.00;\x81;0;X;0")};

// The old archive: two years out of date order, some services in
// Windows-1252, a damaged line every 97.
std::string ArchivioVecchio() {
    std::string file;
    int n = 0;
    for (int anno : {2009, 2008})
        for (int mese = 1; mese <= 12; ++mese)
            for (int giorno = 1; giorno <= 28; giorno += 2, ++n) {
                file += std::to_string(giorno) + "/" + std::to_string(mese) + "/" + std::to_string(anno) +
                        (n % 3 ? ";7.00.00;14.12.00;0;Mattina;7.12.00" : ";0;0;0;Citt\xe0;0") + "\r\n";
                if (n % 97 == 0)
                    file += kDanneggiate[static_cast<std::size_t>(n / 97) % kDanneggiate.size()] + "\r\n";
            }
    return file;
}

std::multiset<std::string> DanneggiateInserite() {
    std::multiset<std::string> righe;
    for (int n = 0; n < 2 * 12 * 14; n += 97)
        righe.insert(kDanneggiate[static_cast<std::size_t>(n / 97) % kDanneggiate.size()]);
    return righe;
}

// A complete earlier archive, the backup before the rewrite.
const std::string kCopiaPrecedente = "1/1/2007;0;0;0;Ferie;0\r\n2/1/2007;0;0;0;Ferie;0\r\n";
const std::string kOreVecchie = "05.00.00\r\n";

// ---- The rewrites, by name. Each runs on the state read from the folder.

struct Operazione {
    std::string nome;
    std::function<tempix::Esito(StatoArchivio&)> esegui;
    bool orePreviste = false;  // rewrites orepre.txt, not the archive
    bool senzaLegami = false;  // hard links refused: the backup is a copy
    bool collegamento = false; // tempix.txt is a symbolic link into another folder
};

tempix::Esito Modifica(StatoArchivio& s) {
    // Shorter than the line it replaces, so the file shrinks.
    return s.Modifica({2, std::string(s.Archivio[2])}, "5/1/2009;0;0;0;Ferie;0");
}

const std::vector<Operazione>& Operazioni() {
    static const std::vector<Operazione> operazioni = {
        {"inserisci", [](StatoArchivio& s) { return s.Inserisci("30/12/2009;8.00.00;14.00.00;0;Notte;7.12.00"); }},
        {"salva_ordinato", [](StatoArchivio& s) { return s.SalvaArchivio(); }},
        {"modifica", Modifica},
        {"elimina",
         [](StatoArchivio& s) {
             return s.Elimina({1, std::string(s.Archivio[1])});
         }},
        {"ore_previste", [](StatoArchivio& s) { return s.ImpostaOrePreviste("06.00.30"); }, true},
        {"copia_senza_legami", Modifica, false, true},
        {"modifica_tramite_collegamento", Modifica, false, false, true},
    };
    return operazioni;
}

const Operazione* Trova(const std::string& nome) {
    for (const auto& op : Operazioni())
        if (op.nome == nome)
            return &op;
    return nullptr;
}

const char* NomeFase(FaseScrittura f) {
    switch (f) {
    case FaseScrittura::CopiaLegame:
        return "CopiaLegame";
    case FaseScrittura::CopiaRinomina:
        return "CopiaRinomina";
    case FaseScrittura::Apertura:
        return "Apertura";
    case FaseScrittura::Scrittura:
        return "Scrittura";
    case FaseScrittura::MetaScrittura:
        return "MetaScrittura";
    case FaseScrittura::Sincronizzazione:
        return "Sincronizzazione";
    case FaseScrittura::Rinomina:
        return "Rinomina";
    case FaseScrittura::SincronizzazioneCartella:
        return "SincronizzazioneCartella";
    }
    return "?";
}

// Where the archive really is for an operation.
fs::path FileArchivio(const fs::path& cartella, const Operazione& op) {
    return op.collegamento ? cartella / "sync" / "tempix.txt" : cartella / "tempix.txt";
}

// The folder as the user has it before the rewrite: the old archive with its
// index, an earlier backup, a default-hours file.
void Prepara(const fs::path& cartella, const Operazione& op) {
    const fs::path archivio = FileArchivio(cartella, op);
    fs::create_directories(archivio.parent_path());
    Scrivi(archivio, ArchivioVecchio());
    Scrivi(archivio.string() + ".bak", kCopiaPrecedente);
    if (op.collegamento)
        fs::create_symlink(archivio, cartella / "tempix.txt");
    Scrivi(cartella / "orepre.txt", kOreVecchie);
    StatoArchivio s(cartella.string());
    if (!s.CaricaArchivio())
        std::abort();
}

// The child: runs `op` and kills itself before hook call number `passo`,
// after telling the parent which step that was.
[[noreturn]] void FiglioPasso(const std::string& nome, int passo, const std::string& cartella, int canale) {
    const Operazione* op = Trova(nome);
    StatoArchivio s(cartella);
    if (!op || !s.CaricaArchivio())
        _exit(5);
    int chiamate = 0;
    s.ImpostaGuastoScrittura([&](FaseScrittura fase) {
        if (chiamate++ == passo) {
            const std::string detto = NomeFase(fase);
            if (write(canale, detto.data(), detto.size()) < 0)
                _exit(6);
            raise(SIGKILL);
        }
        return op->senzaLegami && fase == FaseScrittura::CopiaLegame;
    });
    _exit(op->esegui(s) ? 0 : 3);
}

// Runs a child with `argomenti`, its fd 3 a pipe whose read end is returned.
pid_t Avvia(std::vector<std::string> argomenti, int& canale) {
    int tubo[2];
    if (pipe2(tubo, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, tubo[1], 3);
    argomenti.insert(argomenti.begin(), g_eseguibile);
    std::vector<char*> argv;
    for (auto& a : argomenti)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, g_eseguibile.c_str(), &azioni, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&azioni);
    close(tubo[1]);
    canale = tubo[0];
    return pid;
}

std::string LeggiTutto(int fd) {
    std::string r;
    char buf[256];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        r.append(buf, static_cast<std::size_t>(n));
    return r;
}

// A read of the folder gives every day in date order, each beside its own
// line; the damaged lines must be the ones put in, byte for byte.
void ControllaTabelle(const fs::path& cartella, const std::string& dove) {
    StatoArchivio letto(cartella.string());
    ASSERT_TRUE(letto.CaricaArchivio()) << dove;
    for (std::size_t i = 0; i < letto.Archivio.size(); ++i) {
        ASSERT_EQ(letto.Archivio.Chiave(i), tempix::ChiaveRiga(letto.Archivio[i])) << dove;
        ASSERT_EQ(letto.Archivio.Giorno(i).Chiave(), letto.Archivio.Chiave(i)) << dove;
        if (i > 0) {
            ASSERT_LE(letto.Archivio.Chiave(i - 1), letto.Archivio.Chiave(i)) << dove;
        }
    }
    std::multiset<std::string> danneggiate;
    for (const auto& d : letto.RigheDanneggiate)
        danneggiate.insert(d.byte);
    ASSERT_EQ(danneggiate, DanneggiateInserite()) << "damaged lines changed: " << dove;
}

TEST(SalvataggioSigkill, OgniPassoDiOgniRiscritturaLasciaIlVecchioOIlNuovo) {
    const std::string vecchio = ArchivioVecchio();
    for (const Operazione& op : Operazioni()) {
        // What the rewrite leaves when nothing stops it.
        std::string nuovo, oreNuove;
        {
            Cartella rif;
            Prepara(rif.percorso, op);
            StatoArchivio s(rif.percorso.string());
            ASSERT_TRUE(s.CaricaArchivio());
            if (op.senzaLegami)
                s.ImpostaGuastoScrittura([](FaseScrittura f) { return f == FaseScrittura::CopiaLegame; });
            ASSERT_TRUE(op.esegui(s)) << op.nome;
            nuovo = Leggi(FileArchivio(rif.percorso, op));
            oreNuove = Leggi(rif.percorso / "orepre.txt");
        }
        ASSERT_NE(op.orePreviste ? oreNuove : nuovo, op.orePreviste ? kOreVecchie : vecchio) << op.nome;

        std::set<std::string> fasi;
        bool finita = false;
        for (int passo = 0; passo < 40 && !finita; ++passo) {
            Cartella c;
            Prepara(c.percorso, op);
            int canale = -1;
            const pid_t pid = Avvia({"--passo", op.nome, std::to_string(passo), c.percorso.string()}, canale);
            ASSERT_GT(pid, 0);
            const std::string fase = LeggiTutto(canale);
            close(canale);
            int stato = 0;
            ASSERT_EQ(waitpid(pid, &stato, 0), pid);
            const std::string dove = op.nome + ", killed before " + (fase.empty() ? "nothing" : fase);
            if (WIFEXITED(stato)) {
                ASSERT_EQ(WEXITSTATUS(stato), 0) << op.nome << ": the rewrite failed on its own";
                finita = true;
            } else {
                ASSERT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL) << dove;
                fasi.insert(fase);
            }

            const fs::path archivio = FileArchivio(c.percorso, op);
            const fs::path copia = archivio.string() + ".bak";
            ASSERT_TRUE(fs::exists(archivio)) << "archive missing: " << dove;
            const std::string ora = Leggi(archivio);
            const bool eNuovo = !op.orePreviste && ora == nuovo;
            ASSERT_TRUE(ora == vecchio || eNuovo)
                << "archive neither the old nor the new one: " << dove << ", " << ora.size() << " bytes";
            if (finita && !op.orePreviste) {
                ASSERT_TRUE(eNuovo) << "the finished rewrite left the old archive: " << dove;
            }
            if (op.collegamento) {
                ASSERT_TRUE(fs::is_symlink(c.percorso / "tempix.txt")) << "the link was replaced: " << dove;
            }

            ASSERT_TRUE(fs::exists(copia)) << "backup missing: " << dove;
            const std::string copiaOra = Leggi(copia);
            ASSERT_TRUE(copiaOra == kCopiaPrecedente || copiaOra == vecchio)
                << "backup not a complete earlier archive: " << dove << ", " << copiaOra.size() << " bytes";
            if (eNuovo) {
                ASSERT_EQ(copiaOra, vecchio) << "the new archive without the old one as its backup: " << dove;
            }

            const std::string ore = Leggi(c.percorso / "orepre.txt");
            ASSERT_TRUE(ore == kOreVecchie || (op.orePreviste && ore == oreNuove))
                << "default hours neither old nor new: " << dove;
            if (finita && op.orePreviste) {
                ASSERT_EQ(ore, oreNuove) << dove;
            }

            ControllaTabelle(c.percorso, dove);
        }
        ASSERT_TRUE(finita) << op.nome << " never finished";
        // Every step of the file's own rewrite was a place to die at.
        for (const char* attesa : {"Apertura", "Scrittura", "MetaScrittura", "Sincronizzazione", "Rinomina"})
            EXPECT_TRUE(fasi.count(attesa)) << op.nome << " was never killed before " << attesa;
        if (!op.orePreviste) {
            EXPECT_TRUE(fasi.count("CopiaLegame")) << op.nome;
        }
        if (!op.orePreviste && !op.senzaLegami) {
            EXPECT_TRUE(fasi.count("CopiaRinomina")) << op.nome;
        }
    }
}

// ---- Random kills of a child that rewrites a large archive in a loop.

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

// The file the loop starts from: its damaged lines ride along every rewrite.
std::string FileIniziale() {
    std::string file;
    for (const auto& d : kDanneggiate)
        file += d + "\r\n";
    return file;
}

// The child: announces the first finished rewrite on `pronto` and never stops by itself.
[[noreturn]] void Figlio(const std::string& cartella, int pronto) {
    StatoArchivio stato(cartella);
    if (!stato.CaricaArchivio())
        _exit(5);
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

// The exact bytes a finished rewrite of `righe` leaves.
std::string FileAtteso(const std::vector<std::string>& righe) {
    Cartella c;
    Scrivi(c.percorso / "tempix.txt", FileIniziale());
    StatoArchivio s(c.percorso.string());
    EXPECT_TRUE(s.CaricaArchivio());
    s.Archivio = righe;
    EXPECT_TRUE(s.SalvaArchivio());
    return Leggi(c.percorso / "tempix.txt");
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
        if (voce.path().filename() != "tempix.txt" && voce.path().filename() != "tempix.txt.bak")
            altri.push_back(voce.path().filename().string());
    return altri;
}

TEST(SalvataggioSigkill, OgniInterruzioneLasciaIlVecchioOIlNuovoArchivio) {
    const std::string a = FileAtteso(Archivio(0));
    const std::string b = FileAtteso(Archivio(1));
    ASSERT_GT(a.size(), 300'000u);
    ASSERT_NE(a, b);

    Cartella c;
    Scrivi(c.percorso / "tempix.txt", FileIniziale());
    const std::string iniziale = FileIniziale();
    std::mt19937 caso(20081225);
    // Rough length of one rewrite, measured on the first child, so the kills
    // spread over the whole rewrite on fast and slow machines alike.
    std::chrono::microseconds durata(20'000);
    const int uccisioni = 200;
    int uguali[2] = {0, 0};
    std::size_t massimoAltri = 0;
    for (int k = 0; k < uccisioni; ++k) {
        int pronto = -1;
        const pid_t pid = Avvia({"--figlio", c.percorso.string()}, pronto);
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
        // The backup is one complete earlier archive.
        const std::string copia = Leggi(c.percorso / "tempix.txt.bak");
        ASSERT_TRUE(copia == a || copia == b || copia == iniziale)
            << "backup mixed or cut after kill " << k << ": " << copia.size() << " bytes";
        massimoAltri = std::max(massimoAltri, AltriFile(c.percorso).size());
        // The archive that is there reads back whole.
        tempix::StatoArchivio senza(c.percorso.string());
        ASSERT_TRUE(senza.CaricaArchivio());
        ASSERT_EQ(senza.RigheDanneggiate.size(), kDanneggiate.size()) << "kill " << k;
        for (std::size_t i = 0; i < kDanneggiate.size(); ++i)
            ASSERT_EQ(senza.RigheDanneggiate[i].byte, kDanneggiate[i]) << "kill " << k;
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
    Scrivi(c.percorso / "tempix.txt", FileIniziale());
    std::mt19937 caso(4242);
    for (int k = 0; k < 30; ++k) {
        int pronto = -1;
        const pid_t pid = Avvia({"--figlio", c.percorso.string()}, pronto);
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
    if (argc == 5 && std::string(argv[1]) == "--passo")
        FiglioPasso(argv[2], std::atoi(argv[3]), argv[4], 3);
    g_eseguibile = fs::canonical("/proc/self/exe").string();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
