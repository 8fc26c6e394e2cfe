// ListGrid against QTableWidget on the same data, in the same run. The summary
// at the end checks the targets: fill <= 0.5x, viewport paint <= 1x, memory
// <= 1x of QTableWidget, and a repaint after a one-row scroll under 2 ms.
#include "grid/ListGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Both widgets hold the same 100000 × 10 = 1,000,000 cells.
constexpr int kRows = 100000;
constexpr int kCols = 10;
// A fixed size, so both viewports paint the same area.
const QSize kSize(900, 600);

// The same table in two shapes: TAB-joined lines for ListGrid and separate cells for QTableWidget.
struct Data {
    std::vector<QString> lines; // TAB-joined rows for AddItem
    std::vector<std::vector<QString>> cells;
};

// Built once, on the first call, and shared by every benchmark.
const Data& TestData() {
    static const Data data = [] {
        Data d;
        d.lines.reserve(kRows);
        d.cells.reserve(kRows);
        for (int r = 0; r < kRows; ++r) {
            std::vector<QString> row;
            row.reserve(kCols);
            for (int c = 0; c < kCols; ++c)
                row.push_back(c == 0 ? QString("%1/%2/2026").arg(r % 28 + 1).arg(r % 12 + 1)
                                     : QString("%1.%2.00").arg((r + c) % 24).arg((r * 7 + c) % 60, 2, 10, QChar('0')));
            d.lines.push_back(QStringList(row.begin(), row.end()).join(u'\t'));
            d.cells.push_back(std::move(row));
        }
        return d;
    }();
    return data;
}

// glibc's count of allocated bytes in use; the difference around a fill approximates the heap the
// widget holds.
size_t HeapInUse() {
    return mallinfo2().uordblks;
}

std::unique_ptr<tempix::ListGrid> FilledGrid() {
    auto g = std::make_unique<tempix::ListGrid>();
    g->resize(kSize);
    for (int c = 0; c < kCols; ++c)
        g->AddColumn(QString("Colonna %1").arg(c), 1300);
    // Redraw stays off while the 100000 rows are added and is turned back on once, at the end.
    g->SetRedraw(false);
    for (const QString& line : TestData().lines)
        g->AddItem(line);
    g->SetRedraw(true);
    return g;
}

std::unique_ptr<QTableWidget> FilledTable() {
    auto t = std::make_unique<QTableWidget>();
    t->resize(kSize);
    // Updates stay off during the fill, and the row count is set once before the items are placed.
    t->setUpdatesEnabled(false);
    t->setColumnCount(kCols);
    t->setRowCount(kRows);
    const Data& d = TestData();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            t->setItem(r, c, new QTableWidgetItem(d.cells[size_t(r)][size_t(c)]));
    t->setUpdatesEnabled(true);
    return t;
}

// Holds the heap delta of the last fill of each widget, which main compares.
std::map<std::string, double> g_bytes;

void BM_Fill_ListGrid(benchmark::State& state) {
    // Builds the shared data before the timed loop, so neither its time nor its memory lands in
    // the measurements.
    TestData();
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto g = FilledGrid();
        // Measured while the widget is still alive. Its destruction runs with the timer paused, so
        // only the filling is timed.
        g_bytes["ListGrid"] = double(HeapInUse() - before);
        benchmark::DoNotOptimize(g.get());
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = g_bytes["ListGrid"] / 1e6;
}

void BM_Fill_QTableWidget(benchmark::State& state) {
    TestData();
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto t = FilledTable();
        g_bytes["QTableWidget"] = double(HeapInUse() - before);
        benchmark::DoNotOptimize(t.get());
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = g_bytes["QTableWidget"] / 1e6;
}

// Showing the widget and processing events once lets the first layout and paint happen outside the
// timed loop; each iteration then renders the viewport offscreen.
template <typename Widget> void PaintViewport(benchmark::State& state, Widget& w) {
    w.show();
    QCoreApplication::processEvents();
    QImage img(w.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        w.viewport()->render(&img);
        benchmark::ClobberMemory();
    }
}

void BM_Paint_ListGrid(benchmark::State& state) {
    auto g = FilledGrid();
    // Each widget gets a current cell in view, so the measured paint includes it.
    g->RowColSet(5, 0);
    PaintViewport(state, *g);
}

void BM_Paint_QTableWidget(benchmark::State& state) {
    auto t = FilledTable();
    t->setCurrentCell(5, 0);
    PaintViewport(state, *t);
}

void BM_ScrollRepaint_ListGrid(benchmark::State& state) {
    auto g = FilledGrid();
    g->show();
    QCoreApplication::processEvents();
    QImage img(g->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // One row per iteration; 1000 iterations stay well inside the 100000 rows.
        g->ScrollAction(tempix::ListGrid::ScrollStep::LineForward, false);
        g->viewport()->render(&img);
        benchmark::ClobberMemory();
    }
}

void BM_ScrollRepaint_QTableWidget(benchmark::State& state) {
    auto t = FilledTable();
    t->show();
    QCoreApplication::processEvents();
    QImage img(t->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // With QTableView's default per-item scroll mode, +1 on the scroll bar moves one row.
        t->verticalScrollBar()->setValue(t->verticalScrollBar()->value() + 1);
        t->viewport()->render(&img);
        benchmark::ClobberMemory();
    }
}

// A fixed iteration count adds "/iterations:3" to the run name, and main looks it up by that name.
BENCHMARK(BM_Fill_ListGrid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Fill_QTableWidget)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Paint_ListGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paint_QTableWidget)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollRepaint_ListGrid)->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_ScrollRepaint_QTableWidget)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// Keeps the CPU time per iteration of every run, in nanoseconds. The work is
// single-threaded, so CPU time is the cost itself even on a busy machine.
class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        // The adjusted CPU time comes in the run's unit and is turned into nanoseconds: 2.5 ms
        // becomes 2.5e6 ns.
        for (const Run& r : runs)
            ns[r.benchmark_name()] = r.GetAdjustedCPUTime() * (r.time_unit == benchmark::kMillisecond   ? 1e6
                                                               : r.time_unit == benchmark::kMicrosecond ? 1e3
                                                                                                        : 1.0);
        ConsoleReporter::ReportRuns(runs);
    }
};

bool Check(const char* what, double value, double limit, const char* unit) {
    const bool ok = value <= limit;
    std::printf("%-42s %10.3f %-3s (target <= %.3f) %s\n", what, value, unit, limit, ok ? "ok" : "MISSED");
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    auto& t = recorder.ns;
    // Gives -1 when either run is missing; the checks below test for presence first anyway.
    auto ratio = [&](const char* a, const char* b) {
        return t.count(a) && t.count(b) && t[b] > 0 ? t[a] / t[b] : -1.0;
    };
    bool ok = true;
    std::printf("\n");
    // A target is checked only when both of its runs took place, for example under
    // --benchmark_filter.
    if (t.count("BM_Fill_ListGrid/iterations:3") && t.count("BM_Fill_QTableWidget/iterations:3"))
        ok &= Check("fill time, ListGrid / QTableWidget",
                    ratio("BM_Fill_ListGrid/iterations:3", "BM_Fill_QTableWidget/iterations:3"), 0.5, "x");
    if (t.count("BM_Paint_ListGrid") && t.count("BM_Paint_QTableWidget"))
        ok &= Check("viewport paint, ListGrid / QTableWidget", ratio("BM_Paint_ListGrid", "BM_Paint_QTableWidget"), 1.0,
                    "x");
    if (g_bytes.count("ListGrid") && g_bytes.count("QTableWidget"))
        ok &= Check("heap held, ListGrid / QTableWidget", g_bytes["ListGrid"] / g_bytes["QTableWidget"], 1.0, "x");
    if (t.count("BM_ScrollRepaint_ListGrid/iterations:1000"))
        ok &= Check("repaint after one-row scroll (CPU)", t["BM_ScrollRepaint_ListGrid/iterations:1000"] / 1e6, 2.0,
                    "ms");
    benchmark::Shutdown();
    // Returns 1 when any checked target is missed.
    return ok ? 0 : 1;
}
