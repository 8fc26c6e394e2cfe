// Writes the month report of an ordinary month (31 rows) and of the same month
// where one service is 100,000 characters long, and prints the time of the
// second against the first. Fitting a text into its cell measures each
// character once, so the long service costs about one pass over its bytes:
// target, the long report in under 0.1 s and within 20 times the ordinary one.
#include "reports/Impaginazione.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

std::string cartella;

tempix::DatiMese Mese(std::size_t lunghezzaServizio) {
    tempix::DatiMese d;
    d.mese = 3;
    d.anno = 2026;
    d.annoStampa = 2026;
    for (int giorno = 1; giorno <= 31; ++giorno)
        d.righe.push_back({"Lunedì", std::to_string(giorno) + "/03/2026", "7.12.00", "15.30.00", "0", "Mattina", "8.18",
                           "7.12", "1.06"});
    if (lunghezzaServizio)
        d.righe[14][5] = std::string(lunghezzaServizio, 'M');
    for (const char* etichetta : {"lblGior", "lblSal", "lblRip", "lblOrelav", "lblOrepre", "lblDiff"})
        d.etichette[etichetta] = "12";
    return d;
}

void Report(benchmark::State& state, const tempix::DatiMese& dati) {
    const std::string file = cartella + "mese.pdf";
    for (auto _ : state)
        if (!tempix::ScriviReportMese(dati, file))
            state.SkipWithError("report not written");
}

void MeseNormale(benchmark::State& state) {
    Report(state, Mese(0));
}
void MeseServizioLungo(benchmark::State& state) {
    Report(state, Mese(100000));
}
BENCHMARK(MeseNormale)->Unit(benchmark::kMillisecond);
BENCHMARK(MeseServizioLungo)->Unit(benchmark::kMillisecond);

class Registro : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tempi; // fastest wall time per iteration, ns
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                const double t = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
                const std::string& nome = run.run_name.function_name;
                if (!tempi.count(nome) || t < tempi[nome])
                    tempi[nome] = t;
            }
    }
};

} // namespace

int main(int argc, char** argv) {
    std::string modello = (std::filesystem::temp_directory_path() / "tempix-bench-XXXXXX").string();
    if (!mkdtemp(modello.data()))
        return 1;
    cartella = modello + "/";
    benchmark::Initialize(&argc, argv);
    Registro registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    benchmark::Shutdown();
    auto& t = registro.tempi;
    if (t.count("MeseNormale") && t.count("MeseServizioLungo") && t["MeseNormale"] > 0) {
        const double rapporto = t["MeseServizioLungo"] / t["MeseNormale"];
        const double ms = t["MeseServizioLungo"] / 1e6;
        std::printf("\n%-44s %8.2fx  obiettivo <= 20x  %s\n", "report con servizio di 100.000 caratteri / normale",
                    rapporto, rapporto <= 20 ? "ok" : "MANCATO");
        std::printf("%-44s %8.2f ms  obiettivo < 100 ms  %s\n", "report con servizio di 100.000 caratteri", ms,
                    ms < 100 ? "ok" : "MANCATO");
    }
    std::error_code ec;
    std::filesystem::remove_all(modello, ec);
    return 0;
}
