// Time from launching a program until its main window is mapped by the X
// server: Tempix on a 40-year archive against a minimal Qt window program.
// The ratio counter of BM_Rapporto is the figure to watch (target <= 1.2).
#include <benchmark/benchmark.h>

#include "bench/ArchivioGenerato.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using Orologio = std::chrono::steady_clock;

namespace {

struct Cartella {
    fs::path percorso;
    // With `quarantaAnni` false the archive is one line: the program's fixed
    // start-up cost, without the archive's share.
    explicit Cartella(bool quarantaAnni = true) {
        std::string modello = (fs::temp_directory_path() / "tempix-bench-XXXXXX").string();
        if (!mkdtemp(modello.data()))
            std::abort();
        percorso = modello;
        std::ofstream(percorso / "tempix.txt", std::ios::binary)
            << (quarantaAnni ? tempix::bench::FileArchivioGenerato(1986, 40)
                             : std::string("5/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00\r\n"));
    }
    ~Cartella() {
        std::error_code e;
        fs::remove_all(percorso, e);
    }
};

// WM_NAME whatever its type: Qt stores it as UTF8_STRING, which XFetchName ignores.
std::string Titolo(Display* d, Window w) {
    Atom tipo = None;
    int formato = 0;
    unsigned long n = 0, resto = 0;
    unsigned char* dati = nullptr;
    std::string r;
    if (XGetWindowProperty(d, w, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &tipo, &formato, &n, &resto, &dati) ==
            Success &&
        dati) {
        if (formato == 8)
            r.assign(reinterpret_cast<const char*>(dati), n);
        XFree(dati);
    }
    return r;
}

// Launches `programma` and returns the seconds until a top-level window
// titled `titolo` is mapped; a negative value when that never happens in 30 s.
double Avvio(const char* programma, const std::string& titolo, const fs::path& dati) {
    // One connection for the whole run: Xvfb resets itself whenever its last
    // client leaves, and a connection made during that reset is refused.
    static Display* const d = [] {
        Display* nuovo = XOpenDisplay(nullptr);
        if (nuovo)
            XSelectInput(nuovo, DefaultRootWindow(nuovo), SubstructureNotifyMask);
        return nuovo;
    }();
    if (!d)
        return -1;
    // Events of the previous launch are not this one's.
    XSync(d, True);

    std::vector<std::string> ambiente;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("TEMPIX_DIR=", 0) != 0 && std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0)
            ambiente.emplace_back(*e);
    ambiente.push_back("TEMPIX_DIR=" + dati.string());
    std::vector<char*> envp;
    for (auto& e : ambiente)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string nome = programma;
    char* argv[] = {nome.data(), nullptr};

    const auto inizio = Orologio::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, programma, nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    double secondi = -1;
    const int fd = ConnectionNumber(d);
    while (Orologio::now() - inizio < std::chrono::seconds(30)) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            // Qt names the window before mapping it, so the title is there at MapNotify.
            if (ev.type == MapNotify && Titolo(d, ev.xmap.window) == titolo) {
                secondi = std::chrono::duration<double>(Orologio::now() - inizio).count();
                break;
            }
        }
        if (secondi >= 0)
            break;
        fd_set leggibili;
        FD_ZERO(&leggibili);
        FD_SET(fd, &leggibili);
        timeval attesa{0, 100'000};
        select(fd + 1, &leggibili, nullptr, nullptr, &attesa);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return secondi;
}

bool ControllaDisplay(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return false;
    }
    return true;
}

void BM_AvvioTempix(benchmark::State& state) {
    if (!ControllaDisplay(state))
        return;
    Cartella dati(state.range(0) != 0);
    for (auto _ : state) {
        const double s = Avvio(TEMPIX_EXE, "Tempix timbratura", dati.percorso);
        if (s < 0) {
            state.SkipWithError("the main window \"Tempix timbratura\" never appeared");
            return;
        }
        state.SetIterationTime(s);
    }
}

void BM_AvvioMinimo(benchmark::State& state) {
    if (!ControllaDisplay(state))
        return;
    Cartella dati;
    for (auto _ : state) {
        const double s = Avvio(MINIMO_EXE, "Tempix minimo", dati.percorso);
        if (s < 0) {
            state.SkipWithError("the minimal window never appeared");
            return;
        }
        state.SetIterationTime(s);
    }
}

// Both programs launched in turn within one loop, so a busy machine weighs on
// both alike. "rapporto" compares the fastest launch of each: the one least
// disturbed by other work on the machine; "rapporto_medio" the averages.
void BM_Rapporto(benchmark::State& state) {
    if (!ControllaDisplay(state))
        return;
    Cartella dati;
    double tempix = 0, minimo = 0;
    double tempixMin = 1e9, minimoMin = 1e9;
    for (auto _ : state) {
        const double t = Avvio(TEMPIX_EXE, "Tempix timbratura", dati.percorso);
        const double m = Avvio(MINIMO_EXE, "Tempix minimo", dati.percorso);
        if (t < 0 || m < 0) {
            state.SkipWithError("a window never appeared");
            return;
        }
        tempix += t;
        minimo += m;
        tempixMin = std::min(tempixMin, t);
        minimoMin = std::min(minimoMin, m);
        state.SetIterationTime(t + m);
    }
    state.counters["tempix_min_ms"] = 1000 * tempixMin;
    state.counters["minimo_min_ms"] = 1000 * minimoMin;
    state.counters["rapporto"] = tempixMin / minimoMin;
    state.counters["rapporto_medio"] = minimo > 0 ? tempix / minimo : 0;
}

BENCHMARK(BM_AvvioTempix)
    ->ArgName("quaranta_anni")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_AvvioMinimo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Rapporto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
