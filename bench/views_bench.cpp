// From the button to the filled window: the month view and the multi-year
// view opened offscreen on the generated 40-year archive, each against the
// same window on a one-line archive (the cost of the window itself).
// Target: under 30 ms each; the Rapporto counters give the ratio.
#include <benchmark/benchmark.h>

#include "bench/ArchivioGenerato.h"
#include "core/StatoArchivio.h"
#include "views/Anni.h"
#include "views/Mese.h"

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <memory>
#include <type_traits>

namespace {

using Orologio = std::chrono::steady_clock;

// One data folder with the chosen archive, read into the program's tables.
class Archivio {
public:
    explicit Archivio(bool quarantaAnni) {
        std::ofstream(cartella_.filePath("tempix.txt").toStdString(), std::ios::binary)
            << (quarantaAnni ? tempix::bench::FileArchivioGenerato(1986, 40)
                             : std::string("5/3/2025;7.12.00;14.24.00;0;Mattina;7.12.00\r\n"));
        stato_ = std::make_unique<tempix::StatoArchivio>(cartella_.path().toStdString() + "/");
        stato_->CaricaArchivio();
        stato_->CaricaAnni();
    }
    // Makes this archive the program's own.
    void Usa() const { tempix::Stato() = *stato_; }

private:
    QTemporaryDir cartella_;
    std::unique_ptr<tempix::StatoArchivio> stato_;
};

const Archivio& Grande() {
    static const Archivio a(true);
    return a;
}
const Archivio& Piccolo() {
    static const Archivio a(false);
    return a;
}

// Creates, fills and shows the window, lets it paint, and measures that much.
template <typename Vista> double Apri() {
    const auto inizio = Orologio::now();
    // The month view opens on March 2025, a month of both archives.
    QWidget* w = nullptr;
    if constexpr (std::is_same_v<Vista, tempix::Mese>)
        w = new Vista(2025, 3);
    else
        w = new Vista;
    w->show();
    QCoreApplication::processEvents();
    const double secondi = std::chrono::duration<double>(Orologio::now() - inizio).count();
    delete w;
    QCoreApplication::processEvents();
    return secondi;
}

template <typename Vista> void Misura(benchmark::State& state, const Archivio& archivio) {
    archivio.Usa();
    for (auto _ : state)
        state.SetIterationTime(Apri<Vista>());
}

// Both figures in one run, so the ratio compares like with like.
template <typename Vista> void Rapporto(benchmark::State& state) {
    double pieno = 0, vuoto = 0;
    for (auto _ : state) {
        Grande().Usa();
        const double t = Apri<Vista>();
        Piccolo().Usa();
        vuoto += Apri<Vista>();
        pieno += t;
        state.SetIterationTime(t);
    }
    state.counters["ms_40_anni"] = pieno * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ms_vuota"] = vuoto * 1000.0 / static_cast<double>(state.iterations());
    state.counters["Rapporto"] = vuoto > 0 ? pieno / vuoto : 0;
}

void BM_Mese40Anni(benchmark::State& state) {
    Misura<tempix::Mese>(state, Grande());
}
void BM_MeseVuoto(benchmark::State& state) {
    Misura<tempix::Mese>(state, Piccolo());
}
void BM_Anni40Anni(benchmark::State& state) {
    Misura<tempix::Anni>(state, Grande());
}
void BM_AnniVuoto(benchmark::State& state) {
    Misura<tempix::Anni>(state, Piccolo());
}

} // namespace

BENCHMARK(BM_Mese40Anni)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeseVuoto)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anni40Anni)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnniVuoto)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Rapporto<tempix::Mese>)->Name("BM_RapportoMese")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Rapporto<tempix::Anni>)->Name("BM_RapportoAnni")->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
