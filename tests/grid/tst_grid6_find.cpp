// Finding a row: every search mode with and without MatchCase, the starting row, the search
// column and the failures that return -1.
#include "grid/GridFind.h"
#include "grid/ListGrid.h"

#include <QtTest>

using tempix::ListGrid;

// Each test function, and each row of modes_data, starts from a grid rebuilt by init(), so a sort
// made in one test never reaches the next.
class TestGridFind : public QObject {
    Q_OBJECT

private slots:
    void init();
    void modes_data();
    void modes();
    void searchColumnProperty();
    void positionsAreDisplayPositions();
    void emptyGridFindsNothing();

private:
    std::unique_ptr<ListGrid> m_grid;
};

// Qt Test calls init() before every test function and every data row. The tab in each item splits
// the name from the code, giving row 0 "Mattina"/"M1", 1 "POMERIGGIO"/"P1", 2 "sera"/"S1", 3
// "Notte"/"N1" and 4 "mattina presto"/"M2".
void TestGridFind::init() {
    m_grid = std::make_unique<ListGrid>();
    m_grid->AddColumn("Servizio", 1000);
    m_grid->AddColumn("Codice", 1000);
    for (const char* row : {"Mattina\tM1", "POMERIGGIO\tP1", "sera\tS1", "Notte\tN1", "mattina presto\tM2"})
        m_grid->AddItem(QString::fromUtf8(row));
}

void TestGridFind::modes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("found");
    // 0: equal
    QTest::newRow("equal, any case") << "SERA" << 0 << 0 << false << 0 << 2;
    QTest::newRow("equal, case differs") << "SERA" << 0 << 0 << true << 0 << -1;
    QTest::newRow("equal, same case") << "sera" << 0 << 0 << true << 0 << 2;
    QTest::newRow("equal is not a prefix") << "Matt" << 0 << 0 << false << 0 << -1;
    // 1: at or after in character-code order
    QTest::newRow("at or after, any case") << "p" << 0 << 1 << false << 0 << 1;
    // With case kept the comparison is by character code. "Mattina" (M) and "POMERIGGIO" (P) sort
    // before lowercase "p", so the first row at or after it is "sera", row 2. Without MatchCase,
    // "pomeriggio" already qualifies at row 1.
    QTest::newRow("at or after, case: capitals sort first") << "p" << 0 << 1 << true << 0 << 2;
    QTest::newRow("at or after, equal counts") << "MATTINA" << 0 << 1 << false << 0 << 0;
    // 2: contains
    QTest::newRow("contains, any case") << "rigg" << 0 << 2 << false << 0 << 1;
    QTest::newRow("contains, case differs") << "rigg" << 0 << 2 << true << 0 << -1;
    QTest::newRow("contains, same case") << "RIGG" << 0 << 2 << true << 0 << 1;
    // 4: same first character and at or after
    QTest::newRow("first char, any case") << "n" << 0 << 4 << false << 0 << 3;
    QTest::newRow("first char, case differs") << "n" << 0 << 4 << true << 0 << -1;
    // "Notte" shares the first letter, but "notte" sorts before "nz", so no row passes both tests.
    QTest::newRow("first char, not after") << "Nz" << 0 << 4 << false << 0 << -1;
    // No row starts with L. Rows that start with later letters do not count, because the first
    // character must be equal.
    QTest::newRow("first char, other first letter after") << "L" << 0 << 4 << false << 0 << -1;
    // 5: begins with
    QTest::newRow("begins, lower text finds capitals") << "mat" << 0 << 5 << false << 0 << 0;
    // With case kept, "Mattina" no longer begins with "mat", which leaves "mattina presto" at row
    // 4.
    QTest::newRow("begins, case kept") << "mat" << 0 << 5 << true << 0 << 4;
    QTest::newRow("begins, from row 1") << "MAT" << 0 << 5 << false << 1 << 4;
    // The start row itself is searched, so starting at 4 finds row 4.
    QTest::newRow("begins, from the row itself") << "mat" << 0 << 5 << false << 4 << 4;
    // 3 and others
    QTest::newRow("mode 3 never matches") << "sera" << 0 << 3 << false << 0 << -1;
    QTest::newRow("mode 6 never matches") << "sera" << 0 << 6 << false << 0 << -1;
    QTest::newRow("negative mode never matches") << "sera" << 0 << -1 << false << 0 << -1;
    // failures and clamping
    QTest::newRow("empty text") << "" << 0 << 0 << false << 0 << -1;
    // Column -2 fails. Column -1 instead falls back to the search column property (see
    // positionsAreDisplayPositions), so these two negative values behave differently.
    QTest::newRow("column below 0") << "sera" << -2 << 0 << false << 0 << -1;
    QTest::newRow("column past the last") << "sera" << 2 << 0 << false << 0 << -1;
    QTest::newRow("other column") << "n1" << 1 << 0 << false << 0 << 3;
    // Starts out of range, whether too high or negative, begin from row 0, so the exact match on
    // row 0 is found.
    QTest::newRow("start past the last row is 0") << "mattina" << 0 << 0 << false << 99 << 0;
    QTest::newRow("negative start is 0") << "mattina" << 0 << 0 << false << -3 << 0;
    // The search runs forward from the start and does not wrap. From row 1 only "mattina presto"
    // is left, and it is not equal to "mattina".
    QTest::newRow("nothing after the start") << "mattina" << 0 << 0 << false << 1 << -1;
}

void TestGridFind::modes() {
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(int, mode);
    QFETCH(bool, matchCase);
    QFETCH(int, start);
    QFETCH(int, found);
    QCOMPARE(m_grid->FindItem(text, column, mode, matchCase, start), found);
}

void TestGridFind::searchColumnProperty() {
    QCOMPARE(m_grid->FindItem("S1"), -1); // the default search column is 0
    m_grid->SetSearchColumn(1);
    QCOMPARE(m_grid->FindItem("S1"), 2);
    QCOMPARE(m_grid->FindItem("sera", 0), 2); // a given column wins over the property
    // A search column outside the columns is not clamped: every search that uses the property then
    // fails.
    m_grid->SetSearchColumn(-4);
    QCOMPARE(m_grid->FindItem("S1"), -1);
}

void TestGridFind::positionsAreDisplayPositions() {
    m_grid->Sort(0, 1); // "Mattina", "Notte", "POMERIGGIO", "mattina presto", "sera"
    // Results are positions in the sorted display: "sera", row 2 before sorting, is now found at
    // 4.
    QCOMPARE(m_grid->FindItem("sera"), 4);
    // A column of -1 uses the search column property, still 0 here, so mode 4 with "n" finds
    // "Notte" at display position 1.
    QCOMPARE(m_grid->FindItem("n", -1, 4), 1);
}

void TestGridFind::emptyGridFindsNothing() {
    ListGrid empty;
    empty.AddColumn("C", 1000);
    QCOMPARE(empty.FindItem("x"), -1);
    // With a row count of 0, the getter that returns empty strings produces no match, and FindRow
    // returns -1.
    QCOMPARE(tempix::FindRow(
                 0, [](int) { return QString(); }, "x", 0, false, 0),
             -1);
}

QTEST_MAIN(TestGridFind)
#include "tst_grid6_find.moc"
