// Times the archive routines on a generated 40-year archive and compares
// them with plainly reading and writing the same file.
#include "bench/ArchivioGenerato.h"
#include "core/StatoArchivio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace {

using tempix::StatoArchivio;

std::string cartella;
std::string file;

std::string PercorsoArchivio() { return cartella + "tempix.txt"; }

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

void ScritturaSemplice(benchmark::State& state) {
    const std::string percorso = cartella + "semplice.txt";
    for (auto _ : state)
        ScriviFile(percorso, file);
}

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
    for (auto _ : state)
        if (!stato.SalvaArchivio())
            std::abort();
}

void VistaMese(benchmark::State& state) {
    StatoArchivio stato(cartella);
    if (!stato.CaricaArchivio())
        std::abort();
    stato.CaricaAnni();
    for (auto _ : state) {
        stato.CaricaAnno(2008);
        stato.CaricaMese(3);
        stato.CalcolaContatoriMese();
        stato.ContaTurniMese();
        benchmark::DoNotOptimize(stato.DiffAnno(2008));
    }
}

void VistaAnni(benchmark::State& state) {
    StatoArchivio stato(cartella);
    if (!stato.CaricaArchivio())
        std::abort();
    stato.CaricaAnni();
    for (auto _ : state) {
        for (const int anno : stato.ElencoAnni) {
            stato.CaricaAnno(anno);
            stato.CalcolaContatoriAnno();
            benchmark::DoNotOptimize(stato.Contatori);
        }
    }
}

BENCHMARK(LetturaSemplice)->Unit(benchmark::kMicrosecond);
BENCHMARK(CaricaArchivio)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScritturaSemplice)->Unit(benchmark::kMicrosecond);
BENCHMARK(SalvaArchivio)->Unit(benchmark::kMicrosecond);
BENCHMARK(VistaMese)->Unit(benchmark::kMicrosecond);
BENCHMARK(VistaAnni)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration (ns) for the ratios printed at the end.
class Registro : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tempi;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                tempi[run.run_name.function_name] =
                    run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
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
    auto stampa = [&](const char* nome, double valore, const char* obiettivo, bool rispettato) {
        std::printf("%-34s %10.3f  %-14s %s\n", nome, valore, obiettivo, rispettato ? "ok" : "MANCATO");
    };
    std::printf("\nArchivio generato: %zu byte\n", file.size());
    if (t.count("LetturaSemplice") && t.count("CaricaArchivio")) {
        const double r = t["CaricaArchivio"] / t["LetturaSemplice"];
        stampa("lettura / lettura semplice", r, "<= 3x", r <= 3.0);
    }
    if (t.count("ScritturaSemplice") && t.count("SalvaArchivio")) {
        const double r = t["SalvaArchivio"] / t["ScritturaSemplice"];
        stampa("salvataggio / scrittura semplice", r, "<= 2x", r <= 2.0);
    }
    if (t.count("VistaMese"))
        stampa("vista mese (ms)", t["VistaMese"] / 1e6, "< 1 ms", t["VistaMese"] < 1e6);
    if (t.count("VistaAnni"))
        stampa("vista pluriennale (ms)", t["VistaAnni"] / 1e6, "< 5 ms", t["VistaAnni"] < 5e6);

    std::error_code ec;
    std::filesystem::remove_all(cartella, ec);
    return 0;
}
