// Sorting the grid: the quicksort's exact pivot and placement of equal keys, the keys of each
// column type, the secondary key, custom sorts, header clicks and what a sort keeps.
#include "grid/GridSort.h"
#include "grid/ListGrid.h"

#include <QSignalSpy>
#include <QtTest>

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

QStringList Column(const ListGrid& g, int col) {
    QStringList out;
    for (int r = 0; r < g.Rows(); ++r)
        out << g.CellText(r, col);
    return out;
}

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
    void middleRoundsHalvesToEven_data();
    void middleRoundsHalvesToEven();
    void firstPivotOfFourRowRanges_data();
    void firstPivotOfFourRowRanges();
    void equalKeysLandWhereTheQuicksortPutsThem();
    void longRunOfEqualKeysDoesNotOverflow();
    void dateReading_data();
    void dateReading();
    void keysByColumnType_data();
    void keysByColumnType();
    void checkBoxColumnSortsByFlag();
    void sameColumnTwiceSortsByOneColumn();
    void headerClicksFlipDirection();
    void newHeaderResetsTheOldOne();
    void controlClickAddsSecondaryKey();
    void secondaryKeyInsideEqualRuns();
    void secondaryRunsNeedEqualTexts();
    void customSortFollowsSwap();
    void currentRowStaysOnItsRow();
    void onlyTheDisplayOrderMoves();
    void nothingHappensWithoutRowsOrWhenEditRefused();
};

void TestGridSort::middleRoundsHalvesToEven_data() {
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<int>("mid");
    QTest::newRow("0..3 -> 1.5 -> 2") << 0 << 3 << 2;
    QTest::newRow("1..4 -> 2.5 -> 2") << 1 << 4 << 2;
    QTest::newRow("2..3 -> 2.5 -> 2") << 2 << 3 << 2;
    QTest::newRow("3..4 -> 3.5 -> 4") << 3 << 4 << 4;
    QTest::newRow("0..1 -> 0.5 -> 0") << 0 << 1 << 0;
    QTest::newRow("0..4 -> 2") << 0 << 4 << 2;
    QTest::newRow("7..7") << 7 << 7 << 7;
}

void TestGridSort::middleRoundsHalvesToEven() {
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(int, mid);
    QCOMPARE(tempix::SortMiddle(lo, hi), mid);
}

void TestGridSort::firstPivotOfFourRowRanges_data() {
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<int>("pivotPosition");
    QTest::newRow("0..3") << 0 << 3 << 2;
    QTest::newRow("1..4") << 1 << 4 << 2;
}

void TestGridSort::firstPivotOfFourRowRanges() {
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(int, pivotPosition);
    // Slots are 100 + position, so the first pivot the comparison sees names its position.
    std::vector<int> order;
    for (int p = 0; p < 6; ++p)
        order.push_back(100 + p);
    int firstPivot = -1;
    tempix::QuickSortOrder(order, lo, hi, [&](int, int pivot) {
        if (firstPivot < 0)
            firstPivot = pivot;
        return false;
    });
    QCOMPARE(firstPivot, 100 + pivotPosition);
    // Entries outside the range are never touched.
    if (lo > 0)
        QCOMPARE(order[0], 100);
    QCOMPARE(order[5], 105);
}

void TestGridSort::equalKeysLandWhereTheQuicksortPutsThem() {
    // All keys equal: the middle entry goes first each round. With the middle rounded down
    // instead, the result would be 1, 2, 0, 3.
    std::vector<int> order = Identity(4);
    tempix::QuickSortOrder(order, 0, 3, [](int, int) { return false; });
    QCOMPARE(order, (std::vector<int>{2, 0, 1, 3}));

    // The same through the grid: four equal texts are not left in their order.
    auto g = MakeGrid({0, 0}, {"x\t0", "x\t1", "x\t2", "x\t3"});
    g->Sort(0, 1);
    QCOMPARE(Column(*g, 1), (QStringList{"2", "0", "1", "3"}));
}

void TestGridSort::longRunOfEqualKeysDoesNotOverflow() {
    // Every round leaves the pivot alone on the left: as deep as the rows are long.
    const int n = 20000;
    std::vector<int> order = Identity(n);
    tempix::QuickSortOrder(order, 0, n - 1, [](int, int) { return false; });
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(sorted, Identity(n));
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
    QTest::newRow("two-digit year 29") << "1/1/29" << true << QDate(2029, 1, 1);
    QTest::newRow("two-digit year 30") << "1/1/30" << true << QDate(1930, 1, 1);
    QTest::newRow("mixed separators") << "1/2-2024" << false << QDate();
    QTest::newRow("two parts") << "1/2" << false << QDate();
    QTest::newRow("blanks around") << " 1/2/2024 " << true << QDate(2024, 2, 1);
    QTest::newRow("letters") << "abc" << false << QDate();
    QTest::newRow("empty") << "" << false << QDate();
    QTest::newRow("hour text") << "7.12.00" << true << QDate(2000, 12, 7);
}

void TestGridSort::dateReading() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QDate, date);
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

void TestGridSort::checkBoxColumnSortsByFlag() {
    auto g = MakeGrid({0, 3}, {"a\tTrue", "b\tFalse", "c\t1", "d\t0"});
    g->Sort(1, 1);
    const QStringList ascending = Column(*g, 0).mid(0, 2);
    QVERIFY(ascending.contains("b") && ascending.contains("d"));
    g->Sort(1, 0);
    const QStringList descending = Column(*g, 0).mid(0, 2);
    QVERIFY(descending.contains("a") && descending.contains("c"));
}

void TestGridSort::sameColumnTwiceSortsByOneColumn() {
    auto g = MakeGrid({0, 0, 1}, {"a\tx\t3", "b\ty\t1", "c\tz\t2"});
    QSignalSpy done(g.get(), &ListGrid::SortComplete);
    g->Sort(2, -1, 2, -1);
    QCOMPARE(g->PrimarySortColumn(), 2);
    QCOMPARE(g->SecondarySortColumn(), -1);
    // The direction starts descending, so the first flip sorts ascending.
    QCOMPARE(Column(*g, 2), (QStringList{"1", "2", "3"}));
    QCOMPARE(done.count(), 1);
}

void TestGridSort::headerClicksFlipDirection() {
    auto g = MakeGrid({0, 1}, {"a\t2", "b\t3", "c\t1"});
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
    QCOMPARE(Column(*g, 0), (QStringList{"a", "b", "c"}));
    tempix::GridSort::HeaderClick(*g, 1, false); // so it starts ascending again
    QCOMPARE(Column(*g, 1), (QStringList{"1", "2", "3"}));
}

void TestGridSort::controlClickAddsSecondaryKey() {
    auto g = MakeGrid({0, 1}, {"b\t1", "a\t2", "b\t3", "a\t1"});
    tempix::GridSort::HeaderClick(*g, 0, false);
    tempix::GridSort::HeaderClick(*g, 1, true);
    QCOMPARE(g->PrimarySortColumn(), 0);
    QCOMPARE(g->SecondarySortColumn(), 1);
    QCOMPARE(Column(*g, 0), (QStringList{"a", "a", "b", "b"}));
    QCOMPARE(Column(*g, 1), (QStringList{"1", "2", "1", "3"}));
    // A second Control+click flips only the secondary; the primary keeps ascending.
    tempix::GridSort::HeaderClick(*g, 1, true);
    QCOMPARE(Column(*g, 0), (QStringList{"a", "a", "b", "b"}));
    QCOMPARE(Column(*g, 1), (QStringList{"2", "1", "3", "1"}));
    // A plain click on another column drops the secondary.
    tempix::GridSort::HeaderClick(*g, 1, false);
    QCOMPARE(g->PrimarySortColumn(), 1);
    QCOMPARE(g->SecondarySortColumn(), -1);
}

void TestGridSort::secondaryKeyInsideEqualRuns() {
    auto g = MakeGrid({0, 1}, {"b\t3", "a\t2", "b\t1", "a\t10", "b\t2"});
    g->Sort(0, 1, 1, 1);
    QCOMPARE(Column(*g, 0), (QStringList{"a", "a", "b", "b", "b"}));
    QCOMPARE(Column(*g, 1), (QStringList{"2", "10", "1", "2", "3"}));
    g->Sort(-1, 1, -1, 0);
    QCOMPARE(Column(*g, 1), (QStringList{"10", "2", "3", "2", "1"}));
}

void TestGridSort::secondaryRunsNeedEqualTexts() {
    // "1" and "1.0" are the same number but not the same text: no run, so the secondary key
    // ("b" before "a" would swap them) does not apply.
    auto g = MakeGrid({1, 0}, {"1\tb", "1.0\ta"});
    g->Sort(0, 1, 1, 1);
    QCOMPARE(Column(*g, 0), (QStringList{"1", "1.0"}));
}

void TestGridSort::customSortFollowsSwap() {
    auto g = MakeGrid({0, 5}, {"a\twww", "b\tw", "c\twwww", "d\tww"});
    QList<int> columns;
    QList<bool> directions;
    connect(g.get(), &ListGrid::CustomSort, this,
            [&](bool ascending, int col, const QString& v1, const QString& v2, bool& swap) {
                columns << col;
                directions << ascending;
                swap = ascending ? v1.size() < v2.size() : v1.size() > v2.size();
            });
    g->Sort(1, 1);
    QCOMPARE(Column(*g, 1), (QStringList{"w", "ww", "www", "wwww"}));
    QVERIFY(!columns.isEmpty());
    QVERIFY(std::all_of(columns.begin(), columns.end(), [](int c) { return c == 1; }));
    QVERIFY(std::all_of(directions.begin(), directions.end(), [](bool a) { return a; }));
    g->Sort(1, 0);
    QCOMPARE(Column(*g, 1), (QStringList{"wwww", "www", "ww", "w"}));
    QVERIFY(!directions.last());
}

void TestGridSort::currentRowStaysOnItsRow() {
    auto g = MakeGrid({0}, {"d", "b", "a", "c"});
    g->SetRow(0); // "d"
    QCOMPARE(g->CellText(-1, 0), QStringLiteral("d"));
    g->Sort(0, 1);
    QCOMPARE(g->Row(), 3);
    QCOMPARE(g->CellText(-1, 0), QStringLiteral("d"));
    g->Sort(0, 0);
    QCOMPARE(g->Row(), 0);
    QCOMPARE(g->CellText(-1, 0), QStringLiteral("d"));
}

void TestGridSort::onlyTheDisplayOrderMoves() {
    auto g = std::make_unique<ListGrid>();
    g->AddColumn("C", 1000);
    g->AddItem("c", -1, false, true); // slot 0, marked as new
    g->AddItem("a");
    g->AddItem("b");
    g->Sort(0, 1);
    QCOMPARE(Column(*g, 0), (QStringList{"a", "b", "c"}));
    QCOMPARE(std::vector<int>(g->RowOrder().begin(), g->RowOrder().begin() + 3), (std::vector<int>{1, 2, 0}));
    QVERIFY(g->RowAdded(0)); // slots keep their rows
    QVERIFY(!g->RowAdded(2));
}

void TestGridSort::nothingHappensWithoutRowsOrWhenEditRefused() {
    auto empty = MakeGrid({0}, {});
    QSignalSpy emptyDone(empty.get(), &ListGrid::SortComplete);
    empty->Sort(0, 1);
    QCOMPARE(emptyDone.count(), 0);
    QCOMPARE(empty->PrimarySortColumn(), -1);

    auto g = MakeGrid({0}, {"b", "a"});
    g->SetAllowEdit(true);
    connect(g.get(), &ListGrid::AfterEdit, this, [](int, int, const QString&, bool& cancel) { cancel = true; });
    g->ForceCellEdit(0, 0);
    QVERIFY(g->IsEditing());
    QSignalSpy done(g.get(), &ListGrid::SortComplete);
    g->Sort(0, 1);
    QCOMPARE(done.count(), 0);
    QCOMPARE(Column(*g, 0), (QStringList{"b", "a"}));
}

QTEST_MAIN(TestGridSort)
#include "tst_grid6_sort.moc"
