#pragma once
// Helpers shared by the fuzz targets: a private scratch folder, whole-file
// reads and writes, a check that stops the run with a message, and a way to
// ask qpdf about a written PDF without going through a shell.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fuzz {

[[noreturn]] inline void Fallito(const char* cosa, const char* file, int riga) {
    std::fprintf(stderr, "FUZZ CHECK FAILED at %s:%d: %s\n", file, riga, cosa);
    std::abort();
}

#define FUZZ_CHECK(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            ::fuzz::Fallito(#cond, __FILE__, __LINE__);                                                                \
    } while (0)

// One folder per process, on a memory file system when there is one, so the
// fsync of every save costs nothing; removed when the process ends.
inline const std::string& Cartella() {
    static const std::string cartella = [] {
        std::string base = "/dev/shm";
        if (access(base.c_str(), W_OK) != 0) {
            const char* t = std::getenv("TMPDIR");
            base = t && *t ? t : "/tmp";
        }
        std::string modello = base + "/tempix-fuzz-XXXXXX";
        if (!mkdtemp(modello.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        static std::string daRimuovere;
        daRimuovere = modello;
        std::atexit([] {
            std::error_code ignorato;
            std::filesystem::remove_all(daRimuovere, ignorato);
        });
        return modello + "/";
    }();
    return cartella;
}

// The bytes of a file without its lines of nothing but blanks: those hold no
// day, and the program neither reports nor keeps them.
inline std::string SenzaRigheVuote(std::string_view byte) {
    std::string r;
    while (!byte.empty()) {
        const std::size_t fine = byte.find('\n');
        const std::string_view riga = byte.substr(0, fine == std::string_view::npos ? byte.size() : fine + 1);
        if (riga.find_first_not_of(" \t\r\n") != std::string_view::npos)
            r += riga;
        byte.remove_prefix(riga.size());
    }
    return r;
}

inline void Scrivi(const std::string& percorso, std::string_view byte) {
    std::ofstream f(percorso, std::ios::binary | std::ios::trunc);
    f.write(byte.data(), static_cast<std::streamsize>(byte.size()));
}

inline std::string Leggi(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Exit status of `qpdf --check file`, run directly (no shell); -1 when it
// cannot be started or does not end normally. On a non-zero status qpdf's
// report and a copy of the file are left in the scratch folder and the
// report is printed, so the finding can be studied after the run.
inline int QpdfCheck(const std::string& percorso) {
    const std::string rapporto = Cartella() + "qpdf.txt";
    std::vector<std::string> argomenti = {"qpdf", "--check", percorso};
    std::vector<char*> argv;
    for (auto& a : argomenti)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, 1, rapporto.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&azioni, 1, 2);
    pid_t pid = 0;
    const int errore = posix_spawnp(&pid, "qpdf", &azioni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    int stato = 0;
    int esito = -1;
    if (errore == 0) {
        // libFuzzer's once-a-second timer interrupts the wait.
        pid_t finito = -1;
        do
            finito = waitpid(pid, &stato, 0);
        while (finito < 0 && errno == EINTR);
        if (finito == pid && WIFEXITED(stato))
            esito = WEXITSTATUS(stato);
    }
    if (esito != 0) {
        std::error_code ignorato;
        std::filesystem::copy_file(percorso, "qpdf-rifiutato.pdf", std::filesystem::copy_options::overwrite_existing,
                                   ignorato);
        std::fprintf(stderr, "qpdf --check gave %d (spawn error %d); file kept as qpdf-rifiutato.pdf:\n%s\n", esito,
                     errore, Leggi(rapporto).c_str());
    }
    return esito;
}

// True for the first few runs and then for one run in `ogni`: external
// checks are too slow for every input but must still see many of them.
inline bool Campione(unsigned ogni) {
    static unsigned conta = 0;
    ++conta;
    return conta <= 20 || conta % ogni == 0;
}

} // namespace fuzz
