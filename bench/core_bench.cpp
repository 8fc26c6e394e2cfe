// Times the archive routines on a generated 40-year archive and compares
// them with plainly reading and writing the same file.
#include "bench/ArchivioGenerato.h"
#include "core/Riepiloghi.h"
#include "core/StatoArchivio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace {

using tempix::StatoArchivio;

std::string cartella;
std::string file;

std::string PercorsoArchivio() {
    return cartella + "tempix.txt";
}

void ScriviFile(const std::string& percorso, const std::string& byte) {
    const int fd = open(percorso.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, byte.data(), byte.size()) != static_cast<ssize_t>(byte.size()) || fsync(fd) != 0)
        std::abort();
    close(fd);
}

void LetturaSemplice(benchmark::State& state) {
    for (auto _ : state) {
        std::string contenuto;
        const int fd = open(PercorsoArchivio().c_str(), O_RDONLY | O_CLOEXEC);
        char buffer[1 << 16];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            contenuto.append(buffer, static_cast<std::size_t>(n));
        close(fd);
        benchmark::DoNotOptimize(contenuto);
    }
}

// A second, looser baseline: the plain way to read a text file into lines.
void LetturaRighe(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(PercorsoArchivio(), std::ios::binary);
        std::vector<std::string> righe;
        for (std::string riga; std::getline(in, riga);)
            righe.push_back(std::move(riga));
        benchmark::DoNotOptimize(righe.data());
    }
}

void ScritturaSemplice(benchmark::State& state) {
    const std::string percorso = cartella + "semplice.txt";
    for (auto _ : state)
        ScriviFile(percorso, file);
}

// The program's read: every line checked and its typed day built, then the years.
void CaricaArchivio(benchmark::State& state) {
    StatoArchivio stato(cartella);
    for (auto _ : state) {
        if (!stato.CaricaArchivio())
            std::abort();
        stato.CaricaAnni();
        benchmark::DoNotOptimize(stato.ElencoAnni.data());
    }
    state.counters["righe"] = static_cast<double>(stato.Archivio.size());
}

void SalvaArchivio(benchmark::State& state) {
    StatoArchivio stato(cartella);
    if (!stato.CaricaArchivio())
        std::abort();
    // A save that would change no byte writes nothing: each round changes the
    // last line, back and forth, so every save really writes the file.
    const std::string ultima(stato.Archivio.back());
    const std::string cambiata = ultima.substr(0, ultima.rfind(';')) + (ultima.ends_with(";0") ? ";1.00.00" : ";0");
    bool alterna = false;
    for (auto _ : state) {
        stato.Archivio.Sostituisci(stato.Archivio.size() - 1, (alterna = !alterna) ? cambiata : ultima);
        if (!stato.SalvaArchivio())
            std::abort();
    }
}

namespace riepiloghi = tempix::riepiloghi;

// What the month view computes for one month of the 40 years.
void VistaMese(benchmark::State& state) {
    StatoArchivio stato(cartella);
    if (!stato.CaricaArchivio())
        std::abort();
    for (auto _ : state)
        benchmark::DoNotOptimize(riepiloghi::CalcolaVistaMese(stato.Archivio, 2008, 3));
}

// The multi-year view and its chart.
void VistaAnni(benchmark::State& state) {
    StatoArchivio stato(cartella);
    if (!stato.CaricaArchivio())
        std::abort();
    stato.CaricaAnni();
    for (auto _ : state)
        benchmark::DoNotOptimize(riepiloghi::CalcolaVistaAnni(stato.Archivio, stato.ElencoAnni));
}

// Every summary of the 40 years: each month, each year, and the hour bank at
// the end of every month.
void RiepiloghiTutti(benchmark::State& state) {
    StatoArchivio stato(cartella);
    if (!stato.CaricaArchivio())
        std::abort();
    stato.CaricaAnni();
    for (auto _ : state) {
        long long banca = 0;
        for (const int anno : stato.ElencoAnni) {
            benchmark::DoNotOptimize(riepiloghi::CalcolaVistaAnno(stato.Archivio, anno));
            for (int mese = 1; mese <= 12; ++mese)
                benchmark::DoNotOptimize(riepiloghi::CalcolaVistaMese(stato.Archivio, anno, mese));
        }
        banca += riepiloghi::SaldoFinoA(stato.Archivio, tempix::Data{std::chrono::year{stato.ElencoAnni.back()},
                                                                     std::chrono::December, std::chrono::day{31}});
        benchmark::DoNotOptimize(banca);
    }
}

// The hour bank alone, as the main window shows it.
void BancaOre(benchmark::State& state) {
    StatoArchivio stato(cartella);
    if (!stato.CaricaArchivio())
        std::abort();
    const tempix::Data oggi{std::chrono::year{2030}, std::chrono::January, std::chrono::day{1}};
    for (auto _ : state)
        benchmark::DoNotOptimize(riepiloghi::SaldoFinoA(stato.Archivio, oggi));
}

BENCHMARK(LetturaSemplice)->Unit(benchmark::kMicrosecond);
BENCHMARK(LetturaRighe)->Unit(benchmark::kMicrosecond);
BENCHMARK(CaricaArchivio)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScritturaSemplice)->Unit(benchmark::kMicrosecond);
BENCHMARK(SalvaArchivio)->Unit(benchmark::kMicrosecond);
BENCHMARK(VistaMese)->Unit(benchmark::kMicrosecond);
BENCHMARK(VistaAnni)->Unit(benchmark::kMicrosecond);
BENCHMARK(RiepiloghiTutti)->Unit(benchmark::kMillisecond);
BENCHMARK(BancaOre)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's wall and CPU time per iteration (ns) for the ratios
// printed at the end; with --benchmark_repetitions the fastest run counts, as
// the others mostly measure what else the machine was doing.
class Registro : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tempi;
    std::map<std::string, double> cpu;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                const auto n = static_cast<double>(run.iterations);
                const std::string& nome = run.run_name.function_name;
                const double reale = run.real_accumulated_time * 1e9 / n;
                if (!tempi.count(nome) || reale < tempi[nome]) {
                    tempi[nome] = reale;
                    cpu[nome] = run.cpu_accumulated_time * 1e9 / n;
                }
            }
    }
};

} // namespace

int main(int argc, char** argv) {
    std::string modello = (std::filesystem::temp_directory_path() / "tempix-bench-XXXXXX").string();
    if (!mkdtemp(modello.data()))
        return 1;
    cartella = modello + "/";
    file = tempix::bench::FileArchivioGenerato();
    ScriviFile(PercorsoArchivio(), file);

    benchmark::Initialize(&argc, argv);
    Registro registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    benchmark::Shutdown();

    auto& t = registro.tempi;
    auto& c = registro.cpu;
    auto presente = [&](const char* a, const char* b) { return t.count(a) && t.count(b) && t[b] > 0 && c[b] > 0; };
    // Wall time is what the user waits for; CPU time is shown too because a
    // busy machine inflates wall times of the short runs.
    auto rapporto = [&](const char* nome, const char* misura, const char* base, double limite) {
        if (!presente(misura, base))
            return;
        const double r = t[misura] / t[base];
        const double rc = c[misura] / c[base];
        std::printf("%-40s %8.2fx (CPU %6.2fx)  obiettivo <= %.0fx  %s\n", nome, r, rc, limite,
                    r <= limite ? "ok" : "MANCATO");
    };
    auto durata = [&](const char* nome, const char* misura, double limiteMs) {
        if (!t.count(misura))
            return;
        const double ms = t[misura] / 1e6;
        std::printf("%-40s %8.3f ms (CPU %6.3f ms)  obiettivo < %.0f ms  %s\n", nome, ms, c[misura] / 1e6, limiteMs,
                    ms < limiteMs ? "ok" : "MANCATO");
    };
    std::printf("\nArchivio generato: %zu byte\n", file.size());
    // Every line checked and typed: within 5x reading the bytes alone.
    rapporto("CaricaArchivio+CaricaAnni / lettura byte", "CaricaArchivio", "LetturaSemplice", 5.0);
    rapporto("CaricaArchivio+CaricaAnni / lettura righe", "CaricaArchivio", "LetturaRighe", 3.0);
    rapporto("SalvaArchivio / scrittura con fsync", "SalvaArchivio", "ScritturaSemplice", 2.0);
    durata("vista mese", "VistaMese", 1.0);
    durata("vista pluriennale", "VistaAnni", 5.0);
    durata("ogni mese, ogni anno e la banca ore", "RiepiloghiTutti", 1000.0);
    durata("banca ore", "BancaOre", 1.0);

    std::error_code ec;
    std::filesystem::remove_all(cartella, ec);
    return 0;
}
