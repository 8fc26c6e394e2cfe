// Sorting 100,000 rows of 8 columns, the grid against QTableWidget::sortItems on the same data, case by
// case, and deleting 50,000 selected rows of the 100,000 against QTableWidget removing the same rows.
// Targets: every sort at most the table's time (ratio <= 1), the delete at most 50 ms.
// Before every timed sort both are put back into creation order by an untimed sort.
// Run offscreen: build/bench/gridsort_bench (QT_QPA_PLATFORM defaults to offscreen here).
#include "grid/ListGrid.h"

#include <QApplication>
#include <QTableWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>

namespace {

constexpr int kRows = 100000;

// Columns: the types the grid sorts them by and what each case exercises.
enum Column {
    UniqueNumber = 0, // a random permutation of 0..n-1 as "1234.56"
    UniqueText = 1,   // eight letters, all different
    ThreeTexts = 2,   // "Mattina", "Pomeriggio" or "Sera"
    ZeroOne = 3,      // numbers 0 and 1
    AllEqual = 4,     // the same text in every row
    Ascending = 5,    // numbers already in creation order
    Descending = 6,   // numbers in reverse creation order
    Creation = 7,     // the creation index: sorting by it restores the order before each case
    kColumns = 8
};
constexpr int kTypes[kColumns] = {1, 0, 0, 1, 0, 1, 1, 1};

struct Case {
    const char* name;
    int primary;
    int secondary; // -1: none
};
const Case kCases[] = {
    {"unique number", UniqueNumber, -1},
    {"unique text", UniqueText, -1},
    {"text with 3 values", ThreeTexts, -1},
    {"number 0/1", ZeroOne, -1},
    {"all equal", AllEqual, -1},
    {"already sorted", Ascending, -1},
    {"reverse order", Descending, -1},
    {"3 values, then unique number", ThreeTexts, UniqueNumber},
};

struct Data {
    std::vector<QStringList> rows; // kColumns texts per row
    std::vector<double> numbers[kColumns];
};

const Data& TestData() {
    static const Data data = [] {
        Data d;
        std::mt19937 random(20240201);
        std::vector<int> permutation(kRows);
        std::iota(permutation.begin(), permutation.end(), 0);
        std::shuffle(permutation.begin(), permutation.end(), random);
        std::vector<int> words(kRows);
        std::iota(words.begin(), words.end(), 0);
        std::shuffle(words.begin(), words.end(), random);
        static const QString services[] = {"Mattina", "Pomeriggio", "Sera"};
        for (int i = 0; i < kRows; ++i) {
            const int v = permutation[size_t(i)];
            QString word;
            for (int k = 0, w = words[size_t(i)] * 7919 % 208827064; k < 8; ++k, w /= 26)
                word += QChar(u'a' + w % 26);
            const int service = static_cast<int>(random() % 3);
            const int flag = static_cast<int>(random() % 2);
            QStringList row{QStringLiteral("%1.%2").arg(v / 100).arg(v % 100, 2, 10, QChar(u'0')),
                            word,
                            services[service],
                            QString::number(flag),
                            QStringLiteral("Riposo"),
                            QString::number(i),
                            QString::number(kRows - i),
                            QString::number(i)};
            for (int c = 0; c < kColumns; ++c)
                d.numbers[c].push_back(kTypes[c] == 1 ? row[c].toDouble() : 0.0);
            d.rows.push_back(std::move(row));
        }
        return d;
    }();
    return data;
}

void FillGrid(tempix::ListGrid& g) {
    for (int c = 0; c < kColumns; ++c)
        g.AddColumn(QStringLiteral("C%1").arg(c), 1000, 4, kTypes[c]);
    g.SetRedraw(false);
    for (const QStringList& row : TestData().rows)
        g.AddItem(row.join(u'\t'));
}

void FillTable(QTableWidget& t) {
    const Data& d = TestData();
    t.setColumnCount(kColumns);
    t.setRowCount(kRows);
    for (int i = 0; i < kRows; ++i) {
        for (int c = 0; c < kColumns; ++c) {
            // Number columns hold numbers, so the table sorts them by value as the grid does.
            auto* item = new QTableWidgetItem;
            if (kTypes[c] == 1)
                item->setData(Qt::DisplayRole, d.numbers[c][size_t(i)]);
            else
                item->setText(d.rows[size_t(i)][c]);
            t.setItem(i, c, item);
        }
    }
}

tempix::ListGrid& Grid() {
    static tempix::ListGrid* grid = [] {
        auto* g = new tempix::ListGrid;
        FillGrid(*g);
        return g;
    }();
    return *grid;
}

QTableWidget& Table() {
    static QTableWidget* table = [] {
        auto* t = new QTableWidget;
        FillTable(*t);
        return t;
    }();
    return *table;
}

void BM_GridSort(benchmark::State& state, Case c) {
    tempix::ListGrid& g = Grid();
    for (auto _ : state) {
        state.PauseTiming();
        g.Sort(Creation, 1, Creation, 1); // the same column twice drops a remembered secondary
        state.ResumeTiming();
        if (c.secondary >= 0)
            g.Sort(c.primary, 1, c.secondary, 1);
        else
            g.Sort(c.primary, 1, c.primary, 1);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_TableSort(benchmark::State& state, Case c) {
    QTableWidget& t = Table();
    for (auto _ : state) {
        state.PauseTiming();
        t.sortItems(Creation, Qt::AscendingOrder);
        state.ResumeTiming();
        // Sorts are stable: the secondary key first, then the primary.
        if (c.secondary >= 0)
            t.sortItems(c.secondary, Qt::AscendingOrder);
        t.sortItems(c.primary, Qt::AscendingOrder);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Every other row selected: 50,000 single rows scattered through the 100,000.
bool Deleted(int creation) {
    return creation % 2 == 1;
}

void BM_GridDeleteSelected(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<tempix::ListGrid>();
        FillGrid(*g);
        g->SetMultiSelect(1);
        for (int p = 0; p < kRows; ++p)
            if (Deleted(p))
                g->SetRowSelected(p, true);
        g->SetRedraw(true);
        state.ResumeTiming();
        g->DeleteSelected();
        state.PauseTiming();
        if (g->Rows() != kRows / 2)
            state.SkipWithError("wrong row count");
        g.reset(); // the rows left are freed outside the measure
        state.ResumeTiming();
    }
}

void BM_TableRemoveRows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<QTableWidget>();
        FillTable(*t);
        state.ResumeTiming();
        // Its quickest way: runs of neighbouring rows from the bottom up, each in one removeRows call.
        QAbstractItemModel* model = t->model();
        int p = kRows - 1;
        while (p >= 0) {
            if (!Deleted(p)) {
                --p;
                continue;
            }
            int first = p;
            while (first > 0 && Deleted(first - 1))
                --first;
            model->removeRows(first, p - first + 1);
            p = first - 1;
        }
        state.PauseTiming();
        if (t->rowCount() != kRows / 2)
            state.SkipWithError("wrong row count");
        t.reset();
        state.ResumeTiming();
    }
}

// Collects the real time per iteration of each benchmark for the table printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
                seconds[run.run_name.function_name] = run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark((std::string("Grid/") + c.name).c_str(), BM_GridSort, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("QTableWidget/") + c.name).c_str(), BM_TableSort, c)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Grid/delete 50,000 selected of 100,000", BM_GridDeleteSelected)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("QTableWidget/delete 50,000 selected of 100,000", BM_TableRemoveRows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-38s %12s %14s %8s\n", "100,000 rows", "grid (ms)", "QTableWidget", "ratio");
    std::vector<std::string> names;
    for (const Case& c : kCases)
        names.emplace_back(c.name);
    names.emplace_back("delete 50,000 selected of 100,000");
    for (const std::string& name : names) {
        const auto grid = reporter.seconds.find("Grid/" + name);
        const auto table = reporter.seconds.find("QTableWidget/" + name);
        if (grid == reporter.seconds.end() || table == reporter.seconds.end())
            continue;
        std::printf("%-38s %12.1f %14.1f %7.2fx\n", name.c_str(), grid->second * 1e3, table->second * 1e3,
                    grid->second / table->second);
    }
    std::printf("Targets: every sort ratio <= 1x; the grid's delete <= 50 ms.\n");
    benchmark::Shutdown();
    return 0;
}
