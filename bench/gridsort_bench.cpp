// Sorting 100,000 rows by a number column and by a text column, the grid against
// QTableWidget::sortItems on the same data. Target: the grid takes at most the table's time.
// Before every timed sort both are put back into the same random order (not timed).
#include "grid/ListGrid.h"

#include <QApplication>
#include <QTableWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <numeric>
#include <random>

namespace {

constexpr int kRows = 100000;
enum Column { Number = 0, Text = 1, Shuffle = 2 };

struct Data {
    QStringList numbers;
    QStringList texts;
    std::vector<int> shuffle; // a random permutation: sorting by it scatters the rows again
};

const Data& TestData() {
    static const Data data = [] {
        Data d;
        std::mt19937 random(20240201);
        std::uniform_int_distribution<int> value(0, 9999999);
        std::uniform_int_distribution<int> letter('a', 'z');
        for (int i = 0; i < kRows; ++i) {
            const int v = value(random);
            d.numbers << QStringLiteral("%1.%2").arg(v / 100).arg(v % 100, 2, 10, QChar(u'0'));
            QString word;
            for (int k = 0; k < 8; ++k)
                word += QChar(letter(random));
            d.texts << word;
        }
        d.shuffle.resize(kRows);
        std::iota(d.shuffle.begin(), d.shuffle.end(), 0);
        std::shuffle(d.shuffle.begin(), d.shuffle.end(), random);
        return d;
    }();
    return data;
}

tempix::ListGrid& Grid() {
    static tempix::ListGrid* grid = [] {
        auto* g = new tempix::ListGrid;
        g->AddColumn("Numero", 1000, 6, 1);
        g->AddColumn("Testo", 1000, 4, 0);
        g->AddColumn("Mescola", 1000, 6, 1);
        g->SetRedraw(false);
        const Data& d = TestData();
        for (int i = 0; i < kRows; ++i)
            g->AddItem(d.numbers[i] + u'\t' + d.texts[i] + u'\t' + QString::number(d.shuffle[size_t(i)]));
        return g;
    }();
    return *grid;
}

QTableWidget& Table() {
    static QTableWidget* table = [] {
        auto* t = new QTableWidget(kRows, 3);
        const Data& d = TestData();
        for (int i = 0; i < kRows; ++i) {
            // The number column holds numbers, so the table sorts it by value as the grid does.
            auto* number = new QTableWidgetItem;
            number->setData(Qt::DisplayRole, d.numbers[i].toDouble());
            t->setItem(i, Number, number);
            t->setItem(i, Text, new QTableWidgetItem(d.texts[i]));
            auto* shuffle = new QTableWidgetItem;
            shuffle->setData(Qt::DisplayRole, d.shuffle[size_t(i)]);
            t->setItem(i, Shuffle, shuffle);
        }
        return t;
    }();
    return *table;
}

void BM_ListGridSort(benchmark::State& state) {
    tempix::ListGrid& g = Grid();
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        g.Sort(Shuffle, 1);
        state.ResumeTiming();
        g.Sort(column, 1);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_QTableWidgetSortItems(benchmark::State& state) {
    QTableWidget& t = Table();
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        t.sortItems(Shuffle, Qt::AscendingOrder);
        state.ResumeTiming();
        t.sortItems(column, Qt::AscendingOrder);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_ListGridSort)->Arg(Number)->Arg(Text)->ArgNames({"column"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTableWidgetSortItems)->Arg(Number)->Arg(Text)->ArgNames({"column"})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
