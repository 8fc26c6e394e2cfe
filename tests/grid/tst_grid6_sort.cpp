// Sorting the grid: a stable sort with at most n log n comparisons on any input, the keys of each
// column type, the secondary key, custom sorts, header clicks and what a sort keeps.
#include "grid/GridSort.h"
#include "grid/ListGrid.h"

#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <random>

using tempix::ListGrid;

namespace {

// A grid with one column per type and the rows given as TAB-separated texts.
std::unique_ptr<ListGrid> MakeGrid(const QList<int>& types, const QStringList& rows) {
    auto grid = std::make_unique<ListGrid>();
    for (int c = 0; c < types.size(); ++c)
        grid->AddColumn(QStringLiteral("C%1").arg(c), 1000, 4, types[c]);
    for (const QString& row : rows)
        grid->AddItem(row);
    return grid;
}

// Reads one column in display order, row 0 to Rows() - 1, so any reordering by a sort shows up in
// the returned list.
QStringList Column(const ListGrid& g, int col) {
    QStringList out;
    for (int r = 0; r < g.Rows(); ++r)
        out << g.CellText(r, col);
    return out;
}

// Returns 0 to n - 1, the permutation a sort must give back once its output is put in order again;
// n of 0 gives an empty vector.
std::vector<int> Identity(int n) {
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<size_t>(i)] = i;
    return order;
}

} // namespace

class TestGridSort : public QObject {
    Q_OBJECT

private slots:
    void stableSortMatchesTheStandardOne_data();
    void stableSortMatchesTheStandardOne();
    void comparisonsStayWithinNLogN_data();
    void comparisonsStayWithinNLogN();
    void anyAnswersKeepThePermutation();
    void equalKeysKeepTheDisplayOrder();
    void dateReading_data();
    void dateReading();
    void keysByColumnType_data();
    void keysByColumnType();
    void checkBoxColumnSortsByFlag();
    void cellSortValuesDecide_data();
    void cellSortValuesDecide();
    void newTextDropsTheSortValue();
    void sameColumnTwiceSortsByOneColumn();
    void headerClicksFlipDirection();
    void newHeaderResetsTheOldOne();
    void controlClickAddsSecondaryKey();
    void secondaryKeyInsideEqualRuns();
    void secondaryRunsNeedEqualTexts();
    void customSortFollowsSwap();
    void customSortHandlerChangingRowsAbandonsTheSort();
    void currentRowStaysOnItsRow();
    void onlyTheDisplayOrderMoves();
    void nothingHappensWithoutRowsOrWhenEditRefused();
};

namespace {

// Inputs that defeat simple sorts: repeated keys, runs, organ pipes, saw teeth.
std::vector<int> Keys(const QString& shape, int n) {
    // The vector starts zeroed, so a shape name that matches no branch yields n zeros.
    std::vector<int> keys(static_cast<size_t>(n));
    // A fixed seed makes every shape produce the same keys on every run, so a failing row always
    // names the same input.
    std::mt19937 random(7);
    for (int i = 0; i < n; ++i) {
        int& k = keys[static_cast<size_t>(i)];
        // Worked shapes for n = 6: "reversed" gives 6,5,4,3,2,1; "organ pipe" gives 0,1,2,3,2,1;
        // "sorted with a stranger" puts -1 at index 3, giving 0,1,2,-1,4,5; "saw teeth" repeats 0
        // to 36.
        if (shape == "random")
            k = static_cast<int>(random() % 1000000);
        else if (shape == "three values")
            k = static_cast<int>(random() % 3);
        else if (shape == "zeros and ones")
            k = static_cast<int>(random() % 2);
        else if (shape == "all equal")
            k = 5;
        else if (shape == "sorted")
            k = i;
        else if (shape == "reversed")
            k = n - i;
        else if (shape == "organ pipe")
            k = std::min(i, n - i);
        else if (shape == "saw teeth")
            k = i % 37;
        else if (shape == "sorted with a stranger")
            k = i == n / 2 ? -1 : i;
    }
    return keys;
}

// A key paired with its starting index, so a comparison of the order fields shows whether equal
// keys kept their relative order.
struct Keyed {
    int key;
    int order; // where the item started: equal keys must keep it rising
};

} // namespace

// Each shape runs at every size from empty through 4097, which is one more than 2^12; sizes 0, 1
// and 2 exercise the cases with nothing or almost nothing to compare.
void TestGridSort::stableSortMatchesTheStandardOne_data() {
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("n");
    for (const char* shape : {"random", "three values", "all equal", "reversed", "organ pipe", "saw teeth"})
        for (const int n : {0, 1, 2, 23, 24, 25, 49, 1000, 4097})
            QTest::addRow("%s %d", shape, n) << QString::fromLatin1(shape) << n;
}

// Both vectors start as copies, and std::stable_sort supplies the reference, so matching order
// fields prove that StableSortItems is stable, not merely sorted.
void TestGridSort::stableSortMatchesTheStandardOne() {
    QFETCH(QString, shape);
    QFETCH(int, n);
    const std::vector<int> keys = Keys(shape, n);
    std::vector<Keyed> ours;
    for (int i = 0; i < n; ++i)
        ours.push_back({keys[static_cast<size_t>(i)], i});
    std::vector<Keyed> expected = ours;
    const auto less = [](const Keyed& a, const Keyed& b) { return a.key < b.key; };
    std::stable_sort(expected.begin(), expected.end(), less);
    // StableSortItems sorts the vector in place with a strict less-than, as std::stable_sort does.
    tempix::StableSortItems(ours, less);
    for (size_t i = 0; i < ours.size(); ++i) {
        QCOMPARE(ours[i].key, expected[i].key);
        QCOMPARE(ours[i].order, expected[i].order);
    }
}

void TestGridSort::comparisonsStayWithinNLogN_data() {
    QTest::addColumn<QString>("shape");
    for (const char* shape : {"random", "three values", "zeros and ones", "all equal", "sorted", "reversed",
                              "organ pipe", "saw teeth", "sorted with a stranger"})
        QTest::newRow(shape) << QString::fromLatin1(shape);
}

void TestGridSort::comparisonsStayWithinNLogN() {
    // Counted rather than timed: the old quicksort made n^2 / 2 comparisons on a column of equal keys.
    QFETCH(QString, shape);
    const int n = 20000;
    std::vector<int> keys = Keys(shape, n);
    qint64 comparisons = 0;
    // The comparator counts each call through the captured reference and still answers a plain
    // less-than.
    tempix::StableSortItems(keys, [&](int a, int b) {
        ++comparisons;
        return a < b;
    });
    QVERIFY(std::is_sorted(keys.begin(), keys.end()));
    // For n = 20000, log2 n is about 14.29, which rounds up to 15, so the bound is 20000 * 15 +
    // 20000 = 320000 comparisons.
    const qint64 bound = static_cast<qint64>(n) * static_cast<qint64>(std::ceil(std::log2(n))) + n;
    QVERIFY2(comparisons <= bound, qPrintable(QString("%1 comparisons, bound %2").arg(comparisons).arg(bound)));
    // One pass over rows already in order, or strictly reversed.
    if (shape == "sorted" || shape == "all equal" || shape == "reversed")
        QCOMPARE(comparisons, qint64{n - 1});
}

void TestGridSort::anyAnswersKeepThePermutation() {
    // A custom sort asks an event handler, whose answers need not be consistent: the rows stay whole.
    std::mt19937 random(11);
    for (const int n : {2, 30, 1000}) {
        std::vector<int> order = Identity(n);
        // The coin-flip comparator breaks every ordering rule; sorting the output again with
        // std::sort and comparing it with the identity shows that no index was lost or duplicated.
        tempix::StableSortItems(order, [&](int, int) { return random() % 2 == 0; });
        std::sort(order.begin(), order.end());
        QCOMPARE(order, Identity(n));
    }
}

void TestGridSort::equalKeysKeepTheDisplayOrder() {
    // Days sorted by date, then by service: each service's days stay in date order, both ways.
    auto g = MakeGrid({2, 0}, {"3/1/2026	Sera", "1/1/2026	Mattina", "5/1/2026	Mattina",
                               "2/1/2026	Sera", "4/1/2026	Mattina", "6/1/2026	Riposo"});
    // Sorting by date ascending first sets the order that the second, stable sort by service must
    // keep inside each run of equal services.
    g->Sort(0, 1);
    g->Sort(1, 1);
    QCOMPARE(Column(*g, 1), (QStringList{"Mattina", "Mattina", "Mattina", "Riposo", "Sera", "Sera"}));
    // The Mattina run keeps 1, 4 and 5 January and the Sera run keeps 2 and 3, as the date sort
    // left them.
    QCOMPARE(Column(*g, 0), (QStringList{"1/1/2026", "4/1/2026", "5/1/2026", "6/1/2026", "2/1/2026", "3/1/2026"}));
    // Descending by service reverses the runs to Sera, Riposo, Mattina, but inside each run the
    // dates still rise, because equal keys never swap.
    g->Sort(1, 0);
    QCOMPARE(Column(*g, 0), (QStringList{"2/1/2026", "3/1/2026", "6/1/2026", "1/1/2026", "4/1/2026", "5/1/2026"}));

    // Every key equal: nothing moves, whatever the type and direction.
    for (const int type : {0, 1, 2, 3}) {
        // The same text "1" in every row of a text, number, date or check box column makes every
        // key equal, whatever the type reads from it.
        auto same = MakeGrid({type, 0}, {"1	a", "1	b", "1	c", "1	d"});
        same->Sort(0, 1);
        QCOMPARE(Column(*same, 1), (QStringList{"a", "b", "c", "d"}));
        same->Sort(0, 0);
        QCOMPARE(Column(*same, 1), (QStringList{"a", "b", "c", "d"}));
    }
}

void TestGridSort::dateReading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QDate>("date");
    QTest::newRow("d/m/yyyy") << "1/2/2024" << true << QDate(2024, 2, 1);
    QTest::newRow("dd/mm/yyyy") << "31/12/2023" << true << QDate(2023, 12, 31);
    QTest::newRow("leap day") << "29/2/2024" << true << QDate(2024, 2, 29);
    QTest::newRow("not a leap year") << "29/2/2023" << false << QDate();
    QTest::newRow("31 February") << "31/2/2024" << false << QDate();
    QTest::newRow("month 13") << "1/13/2024" << false << QDate();
    QTest::newRow("dashes") << "5-6-2024" << true << QDate(2024, 6, 5);
    QTest::newRow("dots") << "5.6.2024" << true << QDate(2024, 6, 5);
    // Two-digit years split at 30: 29 reads as 2029 and 30 as 1930.
    QTest::newRow("two-digit year 29") << "1/1/29" << true << QDate(2029, 1, 1);
    QTest::newRow("two-digit year 30") << "1/1/30" << true << QDate(1930, 1, 1);
    QTest::newRow("mixed separators") << "1/2-2024" << false << QDate();
    QTest::newRow("two parts") << "1/2" << false << QDate();
    QTest::newRow("blanks around") << " 1/2/2024 " << true << QDate(2024, 2, 1);
    QTest::newRow("letters") << "abc" << false << QDate();
    QTest::newRow("empty") << "" << false << QDate();
    // A time-like text with dots passes as a day, month and two-digit year, giving 7 December
    // 2000.
    QTest::newRow("hour text") << "7.12.00" << true << QDate(2000, 12, 7);
}

void TestGridSort::dateReading() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QDate, date);
    // DateDayNumber returns an optional day count on the same scale as QDate::toJulianDay, empty
    // when the text is not a valid date.
    const auto day = tempix::DateDayNumber(text);
    QCOMPARE(day.has_value(), valid);
    if (valid)
        QCOMPARE(*day, date.toJulianDay());
}

void TestGridSort::keysByColumnType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("sortType");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("sorted");
    const QStringList numbers{"10", "9", "abc"};
    // Type 1 reads numbers, so 9 comes before 10; "abc", which has no number, ranks below them
    // when ascending.
    QTest::newRow("number ascending") << 1 << 1 << numbers << QStringList{"abc", "9", "10"};
    QTest::newRow("number descending") << 1 << 0 << numbers << QStringList{"10", "9", "abc"};
    QTest::newRow("text ascending") << 0 << 1 << numbers << QStringList{"10", "9", "abc"};
    QTest::newRow("text descending") << 0 << 0 << numbers << QStringList{"abc", "9", "10"};
    QTest::newRow("number with signs and decimals")
        << 1 << 1 << QStringList{"2.5", "-1", " 3 ore", "-1.5", "0"} << QStringList{"-1.5", "-1", "0", "2.5", " 3 ore"};
    QTest::newRow("text by character codes")
        << 0 << 1 << QStringList{"b", "B", "a", "A", "à"} << QStringList{"A", "B", "a", "b", "à"};
    QTest::newRow("unknown type sorts as text") << 7 << 1 << numbers << QStringList{"10", "9", "abc"};
    const QStringList dates{"1/2/2024", "", "15/1/2024", "zzz", "31/12/2023", "abc"};
    QTest::newRow("date ascending: non-dates after the dates")
        << 2 << 1 << dates << QStringList{"31/12/2023", "15/1/2024", "1/2/2024", "", "abc", "zzz"};
    QTest::newRow("date descending") << 2 << 0 << dates
                                     << QStringList{"zzz", "abc", "", "1/2/2024", "15/1/2024", "31/12/2023"};
}

void TestGridSort::keysByColumnType() {
    QFETCH(int, type);
    QFETCH(int, sortType);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, sorted);
    auto g = MakeGrid({type}, cells);
    g->Sort(0, sortType);
    QCOMPARE(Column(*g, 0), sorted);
}

void TestGridSort::cellSortValuesDecide_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QStringList>("ascending");
    // Texts that sort one way as characters and as their leading numbers; the values set by the filler win.
    QTest::newRow("hours shown as h.mm, keyed in minutes")
        << 1 << QStringList{"10.00", "9.30", "100.05", "9.05"} << QList<double>{600, 570, 6005, 545}
        << QStringList{"9.05", "9.30", "10.00", "100.05"};
    QTest::newRow("differences") << 1 << QStringList{"-72", "120", "48"} << QList<double>{-72, 120, 48}
                                 << QStringList{"-72", "48", "120"};
    QTest::newRow("values against the text")
        << 1 << QStringList{"a", "b", "c"} << QList<double>{3, 1, 2} << QStringList{"b", "c", "a"};
    // "lunedì" is not a date, but its value (1 January 2000) places it before both 2008 days.
    QTest::newRow("dates keyed by day number")
        << 2 << QStringList{"16/9/2008", "2/4/2008", "lunedì"}
        << QList<double>{double(QDate(2008, 9, 16).toJulianDay()), double(QDate(2008, 4, 2).toJulianDay()),
                         double(QDate(2000, 1, 1).toJulianDay())}
        << QStringList{"lunedì", "2/4/2008", "16/9/2008"};
    // Values 2, 1, 2, 1 sort ascending to y, w, z, x: the equal ones keep their display order.
    QTest::newRow("equal values keep the display order")
        << 1 << QStringList{"z", "y", "x", "w"} << QList<double>{2, 1, 2, 1} << QStringList{"y", "w", "z", "x"};
}

void TestGridSort::cellSortValuesDecide() {
    QFETCH(int, type);
    QFETCH(QStringList, cells);
    QFETCH(QList<double>, values);
    QFETCH(QStringList, ascending);
    auto g = MakeGrid({type}, cells);
    for (int r = 0; r < g->Rows(); ++r)
        g->SetCellSortValue(r, 0, values[r]);
    g->Sort(0, 1);
    QCOMPARE(Column(*g, 0), ascending);
    // Descending: a stable sort of the ascending result by falling keys.
    g->Sort(0, 0);
    QStringList expected;
    QList<int> order;
    // indexOf maps each shown text back to its value, which needs distinct texts, as every data
    // row has.
    for (const QString& text : ascending)
        order << static_cast<int>(cells.indexOf(text));
    // For the equal-values row: the ascending y, w, z, x becomes z, x, y, w when sorted stably by
    // falling values.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return values[a] > values[b]; });
    for (const int i : order)
        expected << cells[i];
    QCOMPARE(Column(*g, 0), expected);
}

void TestGridSort::newTextDropsTheSortValue() {
    auto g = MakeGrid({1}, {"5", "7"});
    g->SetCellSortValue(0, 0, 100);
    QCOMPARE(g->CellSortValue(0, 0), 100.0);
    // An unset sort value reads as NaN.
    QVERIFY(std::isnan(g->CellSortValue(1, 0)));
    // An edited cell sorts by what it now shows, not by the value set for its old text.
    g->SetCellText(0, 0, "6");
    QVERIFY(std::isnan(g->CellSortValue(0, 0)));
    // With the value dropped, descending compares the texts 7 and 6 as numbers; the old 100 would
    // have had no effect on this order.
    g->Sort(0, 0);
    QCOMPARE(Column(*g, 0), (QStringList{"7", "6"}));
}

void TestGridSort::checkBoxColumnSortsByFlag() {
    // True and 1 read as ticked, False and 0 as unticked; ascending puts the unticked rows first.
    auto g = MakeGrid({0, 3}, {"a\tTrue", "b\tFalse", "c\t1", "d\t0"});
    g->Sort(1, 1);
    // Only the membership of the first two rows is checked, since the order inside each flag's run
    // is not the point here.
    const QStringList ascending = Column(*g, 0).mid(0, 2);
    QVERIFY(ascending.contains("b") && ascending.contains("d"));
    g->Sort(1, 0);
    const QStringList descending = Column(*g, 0).mid(0, 2);
    QVERIFY(descending.contains("a") && descending.contains("c"));
}

void TestGridSort::sameColumnTwiceSortsByOneColumn() {
    auto g = MakeGrid({0, 0, 1}, {"a\tx\t3", "b\ty\t1", "c\tz\t2"});
    QSignalSpy done(g.get(), &ListGrid::SortComplete);
    // A secondary equal to the primary is dropped, leaving -1, and direction -1 flips the column's
    // stored direction.
    g->Sort(2, -1, 2, -1);
    QCOMPARE(g->PrimarySortColumn(), 2);
    QCOMPARE(g->SecondarySortColumn(), -1);
    // The direction starts descending, so the first flip sorts ascending.
    QCOMPARE(Column(*g, 2), (QStringList{"1", "2", "3"}));
    // One call emits SortComplete exactly once.
    QCOMPARE(done.count(), 1);
}

void TestGridSort::headerClicksFlipDirection() {
    auto g = MakeGrid({0, 1}, {"a\t2", "b\t3", "c\t1"});
    // A plain click flips the clicked column's direction, which starts descending, so the first
    // click sorts ascending.
    tempix::GridSort::HeaderClick(*g, 1, false);
    QCOMPARE(Column(*g, 1), (QStringList{"1", "2", "3"}));
    tempix::GridSort::HeaderClick(*g, 1, false);
    QCOMPARE(Column(*g, 1), (QStringList{"3", "2", "1"}));
    tempix::GridSort::HeaderClick(*g, 1, false);
    QCOMPARE(Column(*g, 1), (QStringList{"1", "2", "3"}));
}

void TestGridSort::newHeaderResetsTheOldOne() {
    auto g = MakeGrid({0, 1}, {"a\t2", "c\t3", "b\t1"});
    tempix::GridSort::HeaderClick(*g, 1, false); // column 1 ascending
    tempix::GridSort::HeaderClick(*g, 0, false); // column 0 ascending, column 1 back to descending
    QCOMPARE(g->PrimarySortColumn(), 0);
    // Column 0 ascending: a, b, c, taking column 1 along as 2, 1, 3.
    QCOMPARE(Column(*g, 0), (QStringList{"a", "b", "c"}));
    tempix::GridSort::HeaderClick(*g, 1, false); // so it starts ascending again
    QCOMPARE(Column(*g, 1), (QStringList{"1", "2", "3"}));
}

void TestGridSort::controlClickAddsSecondaryKey() {
    auto g = MakeGrid({0, 1}, {"b\t1", "a\t2", "b\t3", "a\t1"});
    tempix::GridSort::HeaderClick(*g, 0, false);
    // A Control+click keeps column 0 as the primary and sorts by column 1 only inside runs of
    // equal column 0 texts.
    tempix::GridSort::HeaderClick(*g, 1, true);
    QCOMPARE(g->PrimarySortColumn(), 0);
    QCOMPARE(g->SecondarySortColumn(), 1);
    QCOMPARE(Column(*g, 0), (QStringList{"a", "a", "b", "b"}));
    // Inside the a run: 1, 2; inside the b run: 1, 3.
    QCOMPARE(Column(*g, 1), (QStringList{"1", "2", "1", "3"}));
    // A second Control+click flips only the secondary; the primary keeps ascending.
    tempix::GridSort::HeaderClick(*g, 1, true);
    QCOMPARE(Column(*g, 0), (QStringList{"a", "a", "b", "b"}));
    // Only the secondary is now descending: the a run reads 2, 1 and the b run reads 3, 1.
    QCOMPARE(Column(*g, 1), (QStringList{"2", "1", "3", "1"}));
    // A plain click on another column drops the secondary.
    tempix::GridSort::HeaderClick(*g, 1, false);
    QCOMPARE(g->PrimarySortColumn(), 1);
    QCOMPARE(g->SecondarySortColumn(), -1);
}

void TestGridSort::secondaryKeyInsideEqualRuns() {
    auto g = MakeGrid({0, 1}, {"b\t3", "a\t2", "b\t1", "a\t10", "b\t2"});
    // The secondary column is numeric, so inside the a run 2 comes before 10.
    g->Sort(0, 1, 1, 1);
    QCOMPARE(Column(*g, 0), (QStringList{"a", "a", "b", "b", "b"}));
    QCOMPARE(Column(*g, 1), (QStringList{"2", "10", "1", "2", "3"}));
    // With -1 for both columns the result matches the same primary ascending and the secondary
    // descending: 10, 2 in the a run, then 3, 2, 1.
    g->Sort(-1, 1, -1, 0);
    QCOMPARE(Column(*g, 1), (QStringList{"10", "2", "3", "2", "1"}));
}

void TestGridSort::secondaryRunsNeedEqualTexts() {
    // "1" and "1.0" are the same number but not the same text: no run, so the secondary key
    // ("b" before "a" would swap them) does not apply.
    auto g = MakeGrid({1, 0}, {"1\tb", "1.0\ta"});
    g->Sort(0, 1, 1, 1);
    // A number column compares 1 and 1.0 as equal, so the stable sort keeps them in place.
    QCOMPARE(Column(*g, 0), (QStringList{"1", "1.0"}));
}

void TestGridSort::customSortFollowsSwap() {
    // Type 5 asks CustomSort for every comparison, passing the direction, the column, both texts
    // and the swap answer.
    auto g = MakeGrid({0, 5}, {"a\twww", "b\tw", "c\twwww", "d\tww"});
    QList<int> columns;
    QList<bool> directions;
    connect(g.get(), &ListGrid::CustomSort, this,
            [&](bool ascending, int col, const QString& v1, const QString& v2, bool& swap) {
                columns << col;
                directions << ascending;
                // The answer depends only on text length, so the result shows that the grid orders
                // the rows by swap and not by its own text keys.
                swap = ascending ? v1.size() < v2.size() : v1.size() > v2.size();
            });
    g->Sort(1, 1);
    QCOMPARE(Column(*g, 1), (QStringList{"w", "ww", "www", "wwww"}));
    QVERIFY(!columns.isEmpty());
    QVERIFY(std::all_of(columns.begin(), columns.end(), [](int c) { return c == 1; }));
    QVERIFY(std::all_of(directions.begin(), directions.end(), [](bool a) { return a; }));
    g->Sort(1, 0);
    QCOMPARE(Column(*g, 1), (QStringList{"wwww", "www", "ww", "w"}));
    // After a descending sort, the latest question carries ascending as false.
    QVERIFY(!directions.last());
}

void TestGridSort::customSortHandlerChangingRowsAbandonsTheSort() {
    // A handler that removes or adds rows while it is asked: the sort stops, the rows stay as they are
    // (the sanitizer build would report any read of a removed row).
    for (const bool remove : {true, false}) {
        QStringList rows;
        // Since 37 and 60 share no factor, (i * 37) % 60 runs over every value from 0 to 59
        // exactly once, in a scrambled order.
        for (int i = 0; i < 60; ++i)
            rows << QStringLiteral("%1\t%2").arg(i).arg((i * 37) % 60);
        auto g = MakeGrid({0, 5}, rows);
        int asked = 0;
        connect(g.get(), &ListGrid::CustomSort, this,
                [&, remove](bool, int, const QString& v1, const QString& v2, bool& swap) {
                    // The row change happens on the 10th question only, in the middle of the sort.
                    if (++asked == 10) {
                        if (remove)
                            g->RemoveRow(0);
                        else
                            g->AddItem("new\t1", 0);
                    }
                    // toInt reads each text as its number, so the sort itself stays consistent.
                    swap = v1.toInt() < v2.toInt();
                });
        QSignalSpy done(g.get(), &ListGrid::SortComplete);
        const QStringList before = Column(*g, 0);
        g->Sort(1, 1);
        // An abandoned sort emits no SortComplete.
        QCOMPARE(done.count(), 0);
        // The rows show only the change the handler made: row 0 gone, or "new" in front, with the
        // rest in their order from before the sort.
        QCOMPARE(Column(*g, 0), remove ? before.mid(1) : QStringList{"new"} + before);
        // Nothing else changes it: the next sort runs to the end.
        asked = 100;
        // With asked at 100, ++asked never reaches 10 again, so this sort runs to the end without
        // a row change.
        g->Sort(1, 1);
        QCOMPARE(done.count(), 1);
        const QStringList sorted = Column(*g, 1);
        QVERIFY(std::is_sorted(sorted.begin(), sorted.end(),
                               [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); }));
    }
}

void TestGridSort::currentRowStaysOnItsRow() {
    auto g = MakeGrid({0}, {"d", "b", "a", "c"});
    g->SetRow(0); // "d"
    // Row -1 reads the current row.
    QCOMPARE(g->CellText(-1, 0), QStringLiteral("d"));
    g->Sort(0, 1);
    // Ascending puts "d" last, at row 3, and the current row moves with it.
    QCOMPARE(g->Row(), 3);
    QCOMPARE(g->CellText(-1, 0), QStringLiteral("d"));
    g->Sort(0, 0);
    QCOMPARE(g->Row(), 0);
    QCOMPARE(g->CellText(-1, 0), QStringLiteral("d"));
}

void TestGridSort::onlyTheDisplayOrderMoves() {
    auto g = std::make_unique<ListGrid>();
    g->AddColumn("C", 1000);
    // The AddItem arguments (-1, false, true) mark slot 0 as new.
    g->AddItem("c", -1, false, true); // slot 0, marked as new
    g->AddItem("a");
    g->AddItem("b");
    g->Sort(0, 1);
    QCOMPARE(Column(*g, 0), (QStringList{"a", "b", "c"}));
    // RowOrder maps display rows to storage slots: display 0 shows slot 1 ("a"), display 2 shows
    // slot 0 ("c").
    QCOMPARE(std::vector<int>(g->RowOrder().begin(), g->RowOrder().begin() + 3), (std::vector<int>{1, 2, 0}));
    // RowAdded goes by slot: slot 0 is still new although its row now shows third, and slot 2
    // ("b") is not.
    QVERIFY(g->RowAdded(0)); // slots keep their rows
    QVERIFY(!g->RowAdded(2));
}

void TestGridSort::nothingHappensWithoutRowsOrWhenEditRefused() {
    auto empty = MakeGrid({0}, {});
    QSignalSpy emptyDone(empty.get(), &ListGrid::SortComplete);
    // With no rows the sort neither emits SortComplete nor records a primary column, which stays
    // -1.
    empty->Sort(0, 1);
    QCOMPARE(emptyDone.count(), 0);
    QCOMPARE(empty->PrimarySortColumn(), -1);

    auto g = MakeGrid({0}, {"b", "a"});
    g->SetAllowEdit(true);
    // An AfterEdit handler that cancels every edit keeps the forced edit open.
    connect(g.get(), &ListGrid::AfterEdit, this, [](int, int, const QString&, bool& cancel) { cancel = true; });
    g->ForceCellEdit(0, 0);
    QVERIFY(g->IsEditing());
    QSignalSpy done(g.get(), &ListGrid::SortComplete);
    // With that edit open, the sort leaves both rows where they were and emits nothing.
    g->Sort(0, 1);
    QCOMPARE(done.count(), 0);
    QCOMPARE(Column(*g, 0), (QStringList{"b", "a"}));
}

// QTEST_MAIN supplies main and the application object the grid widgets need, then runs each
// private slot, feeding each _data slot's rows to its namesake.
QTEST_MAIN(TestGridSort)
#include "tst_grid6_sort.moc"
