// The grid's data model: columns, rows, cell addressing, the shared format
// table, growth, removal and the persisted properties.
#include "grid/GridRules.h"
#include "grid/ListGrid.h"

#include <QSignalSpy>
#include <QtTest>

using tempix::ListGrid;

namespace {

// Walks display positions 0 to Rows()-1, so the list shows cells in display order rather than
// storage order. An empty grid gives an empty list.
QStringList ColumnTexts(const ListGrid& g, int col) {
    QStringList out;
    for (int r = 0; r < g.Rows(); ++r)
        out << g.CellText(r, col);
    return out;
}

// Adds n columns named C0, C1, and so on, each 1000 wide. On a fresh grid the first call takes
// over the single column the grid starts with, as columnsCountAndInsertPosition shows, so the grid
// ends up with exactly n columns.
void AddColumns(ListGrid& g, int n) {
    for (int i = 0; i < n; ++i)
        g.AddColumn(QStringLiteral("C%1").arg(i), 1000);
}

} // namespace

// Each slot builds its own grid. A slot ending in _data fills a table whose rows Qt Test feeds,
// one at a time, to the slot of the same name through QFETCH.
class TestListGridModel : public QObject {
    Q_OBJECT

private slots:
    void columnsCountAndInsertPosition();
    void inputFilterDefaults();
    void addItemPositions_data();
    void addItemPositions();
    void addItemKeepsCurrentRowOnItsRow();
    void tabSplitting_data();
    void tabSplitting();
    void checkBoxColumnReadsText_data();
    void checkBoxColumnReadsText();
    void fixRefClamping();
    void emptyGridReadsNothing();
    void formatTableSharingAndCounts();
    void formatCountsDropWithRemovedRows();
    void cacheIncrementGrowth();
    void removeRowFixesCurrentAndSignals();
    void deleteSelectedWithMultiSelect();
    void deleteSelectedIsOnePass();
    void cellValueReadAndWrite_data();
    void cellValueReadAndWrite();
    void cellTextWriteMarksChanged();
    void rowColSetSelectsAndScrolls();
    void rowFlagsAndSlots();
    void propertiesRoundTrip();
    void propertiesLoadNormalises();
    void themeZeroGivesProgramLook();
    void metaObjectReadsGrid();
    void wordWrapRowHeight_data();
    void wordWrapRowHeight();
    void errorReporterOffByDefault();
};

// A fresh grid already reports one column. The first AddColumn fills it instead of adding one, so
// Cols stays 1 and the heading becomes A.
void TestListGridModel::columnsCountAndInsertPosition() {
    ListGrid g;
    QCOMPARE(g.Cols(), 1);
    g.AddColumn("A", 1000);
    QCOMPARE(g.Cols(), 1);
    QCOMPARE(g.ColHeading(0), QString("A"));
    g.AddColumn("B", 1000);
    // The last argument is a display position. C goes in at position 1, so the display reads A, C,
    // B. D asks for position 7, past the end, so it is appended.
    g.AddColumn("C", 1000, 4, 0, {}, {}, 4, false, 1); // inserted at display position 1
    g.AddColumn("D", 1000, 4, 0, {}, {}, 4, false, 7); // out of range: appended
    QCOMPARE(g.Cols(), 4);
    // ColOrder maps display position to storage index. A=0, B=1, C=2 and D=3 are shown as A, C, B,
    // D, which gives {0, 2, 1, 3}.
    QCOMPARE(g.ColOrder(), (std::vector<int>{0, 2, 1, 3}));
    // Width in twips becomes whole pixels at the screen's DPI.
    QCOMPARE(g.ColWidth(0), 1000.0f);
    g.SetColWidth(0, 1440);
    // With no rows there is no cell to place, so the rectangle is empty whatever width the column
    // has.
    QVERIFY(g.CellRect(0, 0).isEmpty()); // no rows yet
}

// The fourth AddColumn argument picks the default input filter. 0 gives none, 1 gives digits,
// point and minus, and 2 adds the slash. An explicit filter string, as in the last column,
// replaces the default.
void TestListGridModel::inputFilterDefaults() {
    ListGrid g;
    g.AddColumn("Testo", 1000, 4, 0);
    g.AddColumn("Numero", 1000, 6, 1);
    g.AddColumn("Data", 1000, 4, 2);
    g.AddColumn("Proprio", 1000, 6, 1, {}, "0123");
    QCOMPARE(g.ColInputFilter(0), QString());
    QCOMPARE(g.ColInputFilter(1), QString("1234567890.-"));
    QCOMPARE(g.ColInputFilter(2), QString("1234567890./-"));
    QCOMPARE(g.ColInputFilter(3), QString("0123"));
}

// vRow is the position passed to AddItem and expected is the display index it returns. Any
// negative value, or any value of at least the current row count (3 here), appends.
void TestListGridModel::addItemPositions_data() {
    QTest::addColumn<int>("vRow");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("-1 appends") << -1 << 3 << QStringList{"a", "b", "c", "x"};
    QTest::newRow("0 inserts at top") << 0 << 0 << QStringList{"x", "a", "b", "c"};
    QTest::newRow("2 inserts in the middle") << 2 << 2 << QStringList{"a", "b", "x", "c"};
    QTest::newRow("new last index appends") << 3 << 3 << QStringList{"a", "b", "c", "x"};
    QTest::newRow("beyond appends") << 99 << 3 << QStringList{"a", "b", "c", "x"};
    QTest::newRow("other negative appends") << -7 << 3 << QStringList{"a", "b", "c", "x"};
}

void TestListGridModel::addItemPositions() {
    QFETCH(int, vRow);
    QFETCH(int, expected);
    QFETCH(QStringList, order);
    ListGrid g;
    g.AddColumn("A", 1000);
    for (const char* t : {"a", "b", "c"})
        g.AddItem(t);
    // The spy is attached after the three set-up rows, so it counts only the insertion under test,
    // which must signal exactly once.
    QSignalSpy counted(&g, &ListGrid::RowCountChanged);
    QCOMPARE(g.AddItem("x", vRow), expected);
    QCOMPARE(counted.count(), 1);
    QCOMPARE(g.Rows(), 4);
    QCOMPARE(g.ItemCount(), 4);
    QCOMPARE(ColumnTexts(g, 0), order);
    // Storage keeps creation order: the new row always lives in slot 3.
    QCOMPARE(g.RowOrder()[size_t(expected)], 3);
}

// Current row follows its content. "b" is current at display 1. Inserting "x" at 0 pushes "b" to
// 2, so Row() reports 2 and the current cell still reads "b".
void TestListGridModel::addItemKeepsCurrentRowOnItsRow() {
    ListGrid g;
    g.AddColumn("A", 1000);
    for (const char* t : {"a", "b", "c"})
        g.AddItem(t);
    g.RowColSet(1, 0);
    g.AddItem("x", 0);
    QCOMPARE(g.Row(), 2);
    QCOMPARE(g.CellText(), QString("b"));
}

// Tabs split an item across columns. Pieces beyond the column count are dropped, and a single
// column keeps the whole text, tabs included. Missing pieces leave empty cells, and leading empty
// pieces still take their own columns.
void TestListGridModel::tabSplitting_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("extra piece dropped") << 2 << "a\tb\tc" << QStringList{"a", "b"};
    QTest::newRow("one column keeps tabs") << 1 << "a\tb\tc" << QStringList{"a\tb\tc"};
    QTest::newRow("missing pieces empty") << 3 << "a" << QStringList{"a", "", ""};
    QTest::newRow("empty pieces kept in place") << 3 << "\t\tz" << QStringList{"", "", "z"};
    QTest::newRow("empty item") << 2 << "" << QStringList{"", ""};
}

void TestListGridModel::tabSplitting() {
    QFETCH(int, columns);
    QFETCH(QString, item);
    QFETCH(QStringList, cells);
    ListGrid g;
    AddColumns(g, columns);
    g.AddItem(item);
    QStringList got;
    for (int c = 0; c < columns; ++c)
        got << g.CellText(0, c);
    QCOMPARE(got, cells);
}

// The text of a checkbox column reads as checked for "True" and for non-zero numbers such as 1 and
// -1. "false", "0", unreadable words and empty text read as unchecked.
void TestListGridModel::checkBoxColumnReadsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checked");
    QTest::newRow("True") << "True" << true;
    QTest::newRow("false lower") << "false" << false;
    QTest::newRow("number 1") << "1" << true;
    QTest::newRow("number -1") << "-1" << true;
    QTest::newRow("number 0") << "0" << false;
    QTest::newRow("unreadable") << "forse" << false;
    QTest::newRow("empty") << "" << false;
}

void TestListGridModel::checkBoxColumnReadsText() {
    QFETCH(QString, text);
    QFETCH(bool, checked);
    ListGrid g;
    g.AddColumn("Nome", 1000);
    // Column type 3 is the checkbox column read by CellChecked and CellValue. The item's second
    // tab piece lands in it.
    g.AddColumn("Fatto", 600, 5, 3);
    g.AddItem("x\t" + text);
    QCOMPARE(g.CellChecked(0, 1), checked);
    QCOMPARE(g.CellValue(0, 1), QVariant(checked));
    // Writing the text later follows the same reading, both ways.
    g.SetCellText(0, 1, checked ? "0" : "True");
    // Writing "0" clears the check and writing "True" sets it, so the state is the reverse of the
    // one first read.
    QCOMPARE(g.CellChecked(0, 1), !checked);
}

// Out-of-range indexes clamp to the nearest cell: 99 gives the last row or column, and -5 gives
// row 0 here. -1 stands for the current row or column, which is taken as 0 while there is no
// current cell.
void TestListGridModel::fixRefClamping() {
    ListGrid g;
    AddColumns(g, 3);
    g.AddItem("r0c0\tr0c1\tr0c2");
    g.AddItem("r1c0\tr1c1\tr1c2");
    g.AddItem("r2c0\tr2c1\tr2c2");
    // No current cell yet: -1 means row 0, column 0.
    QCOMPARE(g.CellText(-1, -1), QString("r0c0"));
    QCOMPARE(g.CellText(99, 0), QString("r2c0"));
    QCOMPARE(g.CellText(1, 99), QString("r1c2"));
    QCOMPARE(g.CellText(-5, 1), QString("r0c1"));
    // After RowColSet(1, 2), -1 in either place, or calling CellText with no arguments, reads row
    // 1, column 2. A -1 row with an explicit column mixes the two.
    g.RowColSet(1, 2);
    QCOMPARE(g.CellText(-1, -1), QString("r1c2"));
    QCOMPARE(g.CellText(), QString("r1c2"));
    QCOMPARE(g.CellText(-1, 0), QString("r1c0"));
    // Writes clamp the same way.
    g.SetCellText(99, 99, "ultima");
    QCOMPARE(g.CellText(2, 2), QString("ultima"));
    g.SetCellText(-1, -1, "corrente");
    QCOMPARE(g.CellText(1, 2), QString("corrente"));
}

// An empty grid reads an empty string, a null QVariant, colour 0 and unchecked. Every write,
// removal, move and format call leaves it with no rows and no current row (-1).
void TestListGridModel::emptyGridReadsNothing() {
    ListGrid g;
    AddColumns(g, 2);
    QCOMPARE(g.CellText(0, 0), QString());
    QCOMPARE(g.CellValue(0, 0), QVariant());
    QCOMPARE(g.CellBackColor(0, 0), 0u);
    QVERIFY(!g.CellChecked());
    g.SetCellText(0, 0, "x"); // no effect
    g.RemoveRow(0);           // no effect
    g.RowColSet(0, 0);        // no effect
    // The range names rows 0 to 5, none of which exist, so nothing is formatted.
    g.FormatCells(0, 5, 0, 5, 1, 0xFFu);
    g.DeleteSelected();
    QCOMPARE(g.Rows(), 0);
    QCOMPARE(g.Row(), -1);
}

// Cells hold an index into FormatTable, and each entry counts the cells using it. Two rows of two
// columns give 4 references to one default entry.
void TestListGridModel::formatTableSharingAndCounts() {
    ListGrid g;
    AddColumns(g, 2);
    g.AddItem("a\tb");
    g.AddItem("c\td");
    // Every new cell refers to one entry holding the grid's colours and font.
    const int base = g.FormatRef(0, 0);
    QVERIFY(base >= 0);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            QCOMPARE(g.FormatRef(r, c), base);
    QCOMPARE(g.FormatTable()[size_t(base)].refCount, 4);

    // Giving two cells the same back colour makes them share one new entry rather than create two.
    // Red gets 2 references and base drops from 4 to 2.
    g.SetCellBackColor(0, 0, 0x0000FF);
    g.SetCellBackColor(1, 1, 0x0000FF);
    const int red = g.FormatRef(0, 0);
    QVERIFY(red != base);
    QCOMPARE(g.FormatRef(1, 1), red);
    QCOMPARE(g.FormatTable()[size_t(red)].refCount, 2);
    QCOMPARE(g.FormatTable()[size_t(base)].refCount, 2);
    QCOMPARE(g.CellBackColor(1, 1), 0x0000FFu);
    QCOMPARE(g.CellForeColor(1, 1), g.ForeColor());

    // Back to the grid colour: the shared red entry keeps one user.
    g.SetCellBackColor(0, 0, g.BackColor());
    // Restoring the grid's own back colour puts cell (0,0) back on the base entry. Red keeps only
    // (1,1), a count of 1, and base rises to 3.
    QCOMPARE(g.FormatRef(0, 0), base);
    QCOMPARE(g.FormatTable()[size_t(red)].refCount, 1);
    QCOMPARE(g.FormatTable()[size_t(base)].refCount, 3);

    // Fore colour and font name make entries of their own.
    g.SetCellForeColor(0, 1, 0x00FF00);
    g.SetCellFontName(1, 0, "Liberation Serif");
    QCOMPARE(g.CellFontName(1, 0), QString("Liberation Serif"));
    QCOMPARE(g.CellForeColor(0, 1), 0x00FF00u);
    QVERIFY(g.FormatRef(0, 1) != g.FormatRef(1, 0));
    // Each cell refers to exactly one entry, so the counts over the whole table add up to the cell
    // count, 2 × 2 = 4, even after the splits above.
    int total = 0;
    for (const auto& f : g.FormatTable())
        total += f.refCount;
    QCOMPARE(total, 4);

    // FormatCells over the whole rectangle leaves a single shared entry.
    g.FormatCells(0, 1, 0, 1, 2, 0x123456u);
    g.FormatCells(0, 1, 0, 1, 1, 0x654321u);
    g.FormatCells(0, 1, 0, 1, 3, QString("Liberation Mono"));
    const int all = g.FormatRef(0, 0);
    QCOMPARE(g.FormatTable()[size_t(all)].refCount, 4);
    // Mode 4 sets bold. Rows 0 to 1 in column 1 only touch cells (0,1) and (1,1), so (0,0) stays
    // regular.
    g.FormatCells(0, 1, 1, 1, 4, true);
    QVERIFY(g.CellFontBold(0, 1) && g.CellFontBold(1, 1) && !g.CellFontBold(0, 0));
    // Mode 9 is not recognised, so italic stays off.
    g.FormatCells(0, 0, 0, 1, 9, true); // unknown mode: nothing
    QVERIFY(!g.CellFontItalic(0, 0));
}

// Four rows of three columns make 12 references. Colouring row 1 moves its 3 cells to a new entry,
// leaving 9 on base.
void TestListGridModel::formatCountsDropWithRemovedRows() {
    ListGrid g;
    AddColumns(g, 3);
    for (int i = 0; i < 4; ++i)
        g.AddItem("x\ty\tz");
    g.SetRowBackColor(1, 0xABCDEF);
    const int blue = g.FormatRef(1, 0);
    const int base = g.FormatRef(0, 0);
    QCOMPARE(g.FormatTable()[size_t(blue)].refCount, 3);
    QCOMPARE(g.FormatTable()[size_t(base)].refCount, 9);
    // Removing a row releases its cells' references. Row 1 held all of blue, so blue falls to 0
    // while base keeps 9. Removing row 0 then takes base from 9 to 6.
    g.RemoveRow(1);
    QCOMPARE(g.FormatTable()[size_t(blue)].refCount, 0);
    QCOMPARE(g.FormatTable()[size_t(base)].refCount, 9);
    g.RemoveRow(0);
    QCOMPARE(g.FormatTable()[size_t(base)].refCount, 6);
    // The freed entry is reused before the table grows.
    const size_t size = g.FormatTable().size();
    // Blue's count is 0, so the new fore-colour format takes its index instead of enlarging the
    // table.
    g.SetCellForeColor(0, 0, 0x111111);
    QCOMPARE(g.FormatRef(0, 0), blue);
    QCOMPARE(g.FormatTable().size(), size);
    g.RemoveItem(0);
    g.RemoveItem(0);
    for (const auto& f : g.FormatTable())
        QCOMPARE(f.refCount, 0);
    // Clear resets the table to a single free entry.
    g.AddItem("a");
    // Clear leaves the table at a single entry with no users, even though a row was just added.
    g.Clear();
    QCOMPARE(g.FormatTable().size(), size_t(1));
    QCOMPARE(g.FormatTable()[0].refCount, 0);
}

// Storage rows are reserved in steps. Ten rows fit the first block of at least 11. The eleventh
// row grows it to 21, that is 10 + 10 + 1.
void TestListGridModel::cacheIncrementGrowth() {
    ListGrid g;
    g.AddColumn("A", 1000);
    for (int i = 0; i < 10; ++i)
        g.AddItem(QString::number(i));
    QVERIFY(g.AllocatedRows() >= 11);
    const int before = g.AllocatedRows();
    g.AddItem("10");
    QVERIFY(g.AllocatedRows() > before);
    QCOMPARE(g.AllocatedRows(), 10 + 10 + 1);

    // A negative increment is raised to 1, but 0 is kept as given.
    g.SetCacheIncrement(-5);
    QCOMPARE(g.CacheIncrement(), 1);
    g.SetCacheIncrement(0);
    QCOMPARE(g.CacheIncrement(), 0);
    g.SetCacheIncrement(100);
    // After Clear, with the increment at 100, the first row reserves 101 slots. The next 300 rows
    // need further growth, so the reserve must reach at least 301.
    g.Clear();
    g.AddItem("a");
    QCOMPARE(g.AllocatedRows(), 101);
    for (int i = 0; i < 300; ++i)
        g.AddItem("r");
    QCOMPARE(g.Rows(), 301);
    QVERIFY(g.AllocatedRows() >= 301);
}

// RowColSet also selects row 3. Removing it therefore raises SelectionChanged once along with
// RowCountChanged, and the current row moves to the new last row, 2.
void TestListGridModel::removeRowFixesCurrentAndSignals() {
    ListGrid g;
    g.AddColumn("A", 1000);
    for (const char* t : {"a", "b", "c", "d"})
        g.AddItem(t);
    g.RowColSet(3, 0);
    QSignalSpy sel(&g, &ListGrid::SelectionChanged);
    QSignalSpy count(&g, &ListGrid::RowCountChanged);
    g.RemoveRow(); // the current, selected, last row
    QCOMPARE(sel.count(), 1);
    QCOMPARE(count.count(), 1);
    QCOMPARE(g.Rows(), 3);
    QCOMPARE(g.Row(), 2);
    QCOMPARE(ColumnTexts(g, 0), (QStringList{"a", "b", "c"}));
    // Row 0 was not selected, so no SelectionChanged is raised. The current row shifts up from 2
    // to 1 and still holds "c".
    g.RemoveRow(0); // not selected: no SelectionChanged
    QCOMPARE(sel.count(), 1);
    QCOMPARE(g.Row(), 1);
    QCOMPARE(g.CellText(), QString("c"));
    g.RemoveRow(0);
    g.RemoveRow(0);
    QCOMPARE(g.Rows(), 0);
    QCOMPARE(g.Row(), -1);
    g.RemoveRow(); // nothing left: no effect
    // Four real removals give four RowCountChanged signals. The call on the empty grid adds none.
    QCOMPARE(count.count(), 4);
}

// With multi-select mode 3, display rows 1, 2 and 4 are removed together, leaving a and d, and row
// 0 becomes current.
void TestListGridModel::deleteSelectedWithMultiSelect() {
    ListGrid g;
    g.AddColumn("A", 1000);
    for (const char* t : {"a", "b", "c", "d", "e"})
        g.AddItem(t);
    g.SetMultiSelect(3);
    g.SetRowSelected(1, true);
    g.SetRowSelected(2, true);
    g.SetRowSelected(4, true);
    QCOMPARE(g.SelectedCount(), 3);
    g.DeleteSelected();
    QCOMPARE(ColumnTexts(g, 0), (QStringList{"a", "d"}));
    QCOMPARE(g.Row(), 0);
    // Without multi-selection only the current row goes.
    g.SetMultiSelect(0);
    // In mode 0 only the current row (1, "d") is removed, even though row 0 was passed to
    // SetRowSelected.
    g.RowColSet(1, 0);
    g.SetRowSelected(0, true);
    g.DeleteSelected();
    QCOMPARE(ColumnTexts(g, 0), (QStringList{"a"}));
}

void TestListGridModel::deleteSelectedIsOnePass() {
    // Rows in a sorted display order, every third one selected: the survivors keep their display order
    // and their creation order (slots), their formats and flags, and each event comes once.
    ListGrid g;
    AddColumns(g, 2);
    // Column 0 is given type 1 so the sort below compares its numbers.
    g.SetColType(0, 1);
    const int n = 3000;
    // Redraw is off while 3000 rows are added and formatted, and back on before the deletion under
    // test.
    g.SetRedraw(false);
    for (int i = 0; i < n; ++i)
        g.AddItem(QStringLiteral("%1\t%2").arg(n - i).arg(i), -1, false, i % 2 == 0);
    // Sorting column 0 on n − i shows the last created row (value 1) first.
    g.Sort(0, 1); // display order is now the reverse of creation
    g.SetMultiSelect(1);
    QStringList expected;
    // Display positions with p % 3 == 1 are marked and coloured. The rest keep their column-1 text
    // in display order, giving 2000 expected survivors out of 3000.
    for (int p = 0; p < n; ++p) {
        if (p % 3 == 1) {
            g.SetRowSelected(p, true);
            g.SetCellBackColor(p, 1, 0x123456); // a format only the removed rows use
        } else {
            expected << g.CellText(p, 1);
        }
    }
    g.SetRedraw(true);
    // Display row 1 is a coloured row, so blue is the format only doomed rows use, and (0,0) still
    // has the default format.
    const int blue = g.FormatRef(1, 1);
    const int base = g.FormatRef(0, 0);
    // Moving to row 5 can alter the selection. Row 5 is then unselected and every p % 3 == 1 row
    // marked again, so exactly the intended 1000 rows are selected.
    g.RowColSet(5, 1);
    g.SetRowSelected(5, false);
    for (int p = 1; p < n; p += 3)
        g.SetRowSelected(p, true);

    QSignalSpy selection(&g, &ListGrid::SelectionChanged);
    QSignalSpy count(&g, &ListGrid::RowCountChanged);
    QSignalSpy current(&g, &ListGrid::RowColChanged);
    // Each handler sees the finished state.
    QList<QPair<int, int>> seen; // rows and current row a handler sees
    // The handler records Rows() and Row() at the moment RowCountChanged is raised. A single pair
    // (2000, 0) proves the signal comes once, after the whole removal is done.
    const auto check = connect(&g, &ListGrid::RowCountChanged, this, [&] { seen.append({g.Rows(), g.Row()}); });
    g.DeleteSelected();
    disconnect(check);
    QCOMPARE(seen, (QList<QPair<int, int>>{{int(expected.size()), 0}}));
    QCOMPARE(selection.count(), 1);
    QCOMPARE(count.count(), 1);
    QCOMPARE(current.count(), 1);
    QCOMPARE(g.Rows(), int(expected.size()));
    QCOMPARE(ColumnTexts(g, 1), expected);
    QCOMPARE(g.SelectedCount(), 0);
    QCOMPARE(g.Row(), 0);
    QCOMPARE(g.Col(), 1);
    // Slots stay in creation order: slot k holds the k-th surviving row created, with its own flags.
    const auto& order = g.RowOrder();
    // Slots keep creation order while display is the reverse of it, so slot numbers strictly
    // decrease down the display.
    for (int p = 0; p + 1 < g.Rows(); ++p)
        QVERIFY(order[size_t(p)] > order[size_t(p + 1)]);
    // Column 1 holds each row's creation index, so an even index must still show RowAdded on the
    // row's slot. This proves flags moved with their rows.
    for (int p = 0; p < g.Rows(); ++p) {
        const int created = g.CellText(p, 1).toInt();
        QCOMPARE(g.RowAdded(order[size_t(p)]), created % 2 == 0);
    }
    // Only removed rows used blue, so it ends at 0. Base holds two cells for each of the 2000
    // survivors.
    QCOMPARE(g.FormatTable()[size_t(blue)].refCount, 0);
    QCOMPARE(g.FormatTable()[size_t(base)].refCount, 2 * g.Rows());

    // Nothing selected: no row goes and no removal is reported; row 0 still becomes current.
    g.RowColSet(3, 0);
    g.SetRowSelected(3, false);
    g.DeleteSelected();
    QCOMPARE(g.Rows(), int(expected.size()));
    QCOMPARE(count.count(), 1);
    QCOMPARE(g.Row(), 0);
    // Everything selected: an empty grid with no current row.
    for (int p = 0; p < g.Rows(); ++p)
        g.SetRowSelected(p, true);
    // With every row selected the grid empties and has no current row. The count signal rises to
    // 2.
    g.DeleteSelected();
    QCOMPARE(g.Rows(), 0);
    QCOMPARE(g.Row(), -1);
    QCOMPARE(count.count(), 2);
}

// type is the column type and text the initial cell. read is CellValue's result, and write is fed
// to SetCellValue, whose text must equal stored. Leading numbers are read ("12.5 ore" reads as
// 12.5) and kept on write ("8 giorni" becomes "8"). Checkbox columns store "True" or "False".
void TestListGridModel::cellValueReadAndWrite_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("read");
    QTest::addColumn<QVariant>("write");
    QTest::addColumn<QString>("stored");
    QTest::newRow("number text") << 1 << "12.5 ore" << QVariant(12.5) << QVariant(3.25) << "3.25";
    QTest::newRow("negative") << 0 << "-7" << QVariant(-7.0) << QVariant("8 giorni") << "8";
    QTest::newRow("no number") << 0 << "abc" << QVariant(0.0) << QVariant("abc") << "0";
    QTest::newRow("empty reads False") << 1 << "" << QVariant(false) << QVariant(10) << "10";
    QTest::newRow("check box") << 3 << "True" << QVariant(true) << QVariant(false) << "False";
    QTest::newRow("check box from number") << 3 << "0" << QVariant(false) << QVariant("1") << "True";
}

void TestListGridModel::cellValueReadAndWrite() {
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QVariant, read);
    QFETCH(QVariant, write);
    QFETCH(QString, stored);
    ListGrid g;
    g.AddColumn("A", 1000, 4, type);
    g.AddItem(text);
    QCOMPARE(g.CellValue(0, 0), read);
    g.SetCellValue(0, 0, write);
    QCOMPARE(g.CellText(0, 0), stored);
    // For checkbox columns the stored word must also drive CellChecked.
    if (type == 3)
        QCOMPARE(g.CellChecked(0, 0), stored == "True");
}

void TestListGridModel::cellTextWriteMarksChanged() {
    ListGrid g;
    AddColumns(g, 2);
    g.AddItem("a\tb");
    g.AddItem("c\td");
    // Inserting at 0 shows slot 2 first, so display row 0 and slot 0 differ.
    g.AddItem("e\tf", 0); // slot 2 shown first
    QVERIFY(!g.CellChanged(0, 1));
    // Only the written cell is marked; its neighbour in the same row stays unchanged.
    g.SetCellText(0, 1, "nuovo");
    QVERIFY(g.CellChanged(0, 1));
    QVERIFY(!g.CellChanged(0, 0));
    // RowChanged takes the storage slot, not the display position.
    QVERIFY(g.RowChanged(2));
    QVERIFY(!g.RowChanged(0));
    // Only edits made in place count as the user's changes.
    QVERIFY(!g.CellsChanged());
}

void TestListGridModel::rowColSetSelectsAndScrolls() {
    ListGrid g;
    // The widget is sized and shown, and the test waits until it is exposed, so row geometry and
    // scrolling work on a real viewport.
    g.resize(300, 200);
    g.AddColumn("A", 1000);
    for (int i = 0; i < 100; ++i)
        g.AddItem(QString::number(i));
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy sel(&g, &ListGrid::SelectionChanged);
    QSignalSpy rc(&g, &ListGrid::RowColChanged);
    QSignalSpy scroll(&g, &ListGrid::Scroll);

    // Row 5 is already in view, so selecting it raises one selection and one row/column signal,
    // leaves TopRow at 0 and does not scroll.
    g.RowColSet(5, 0);
    QCOMPARE(g.Row(), 5);
    QCOMPARE(g.SelectedCount(), 1);
    QVERIFY(g.RowSelected(5));
    QCOMPARE(sel.count(), 1);
    QCOMPARE(rc.count(), 1);
    QCOMPARE(g.TopRow(), 0);
    QCOMPARE(scroll.count(), 0);

    // Same row again: nothing changes, nothing is raised.
    g.RowColSet(5, 0);
    QCOMPARE(sel.count(), 1);
    QCOMPARE(rc.count(), 1);

    // A row below the window comes to the bottom, fully visible.
    g.RowColSet(60, 0);
    QCOMPARE(g.SelectedCount(), 1);
    const QRect r = g.CellRect(60, 0);
    QVERIFY(!r.isEmpty());
    QVERIFY(r.bottom() < g.viewport()->height());
    QVERIFY(r.bottom() + g.DefaultRowHeight() >= g.viewport()->height());
    QVERIFY(scroll.count() >= 1);

    // A row above the window becomes the top row.
    g.RowColSet(10, 0);
    QCOMPARE(g.TopRow(), 10);
    // Writing Row does the same as RowColSet(value, -1).
    g.SetRow(99);
    QCOMPARE(g.Row(), 99);
    QVERIFY(!g.CellRect(99, 0).isEmpty());
    QCOMPARE(g.CellText(), QString("99"));
}

// The AddItem flags after the position are checked, added and locked. RowChecked and RowLocked
// take display positions, while RowAdded takes storage slots. Display order here is c, a, b,
// stored in slots 2, 0, 1.
void TestListGridModel::rowFlagsAndSlots() {
    ListGrid g;
    g.AddColumn("A", 1000);
    g.AddItem("a", -1, true, false, false);
    g.AddItem("b", -1, false, true, true);
    g.AddItem("c", 0, true, true, false); // slot 2 shown first
    QCOMPARE(g.CheckedCount(), 2);
    QVERIFY(g.RowChecked(0) && g.RowChecked(1) && !g.RowChecked(2));
    QVERIFY(g.RowLocked(2));
    QVERIFY(g.RowAdded(1) && g.RowAdded(2) && !g.RowAdded(0));
    g.SetRowData(0, 42);
    g.SetRowTag(0, "etichetta");
    QCOMPARE(g.RowData(0), 42);
    QCOMPARE(g.RowTag(0), QString("etichetta"));
    // Row 5 does not exist and reads 0.
    QCOMPARE(g.RowData(5), 0);
    g.SetRowSelected(1, true);
    g.SetRowSelected(2, true);
    QCOMPARE(g.SelectedCount(), 2);
    g.SelectedClearAll();
    QCOMPARE(g.SelectedCount(), 0);
}

void TestListGridModel::propertiesRoundTrip() {
    ListGrid a;
    // Nothing differs from the defaults on a fresh grid except what the theme set.
    a.LoadProperties({});
    QVERIFY(a.SaveProperties().isEmpty());
    a.SetBackColorSel(0xC56A31);
    a.SetForeColorSel(0xFFFFFF);
    a.SetGridColor(0xF9BE96);
    a.SetColumnHeaders(false);
    a.SetAllowColumnSort(true);
    a.SetCaption("Elenco");
    a.SetFreezeAtCol(1);
    a.SetMultiSelect(3);
    // A fractional point size checks that the font survives the map as a whole.
    QFont f("Liberation Sans");
    f.setPointSizeF(8.25);
    a.SetFont(f);
    const QVariantMap stored = a.SaveProperties();
    QCOMPARE(stored.value("BackColorSel").toLongLong(), 0xC56A31LL);
    QCOMPARE(stored.value("ShowColumnHeaders").toBool(), false);
    QCOMPARE(stored.value("ColumnSort").toBool(), true);
    QVERIFY(stored.contains("Font"));
    // Unchanged values such as BackColor and EditTrigger are left out of the saved map.
    QVERIFY(!stored.contains("BackColor"));
    QVERIFY(!stored.contains("EditTrigger"));

    ListGrid b;
    b.LoadProperties(stored);
    QCOMPARE(b.BackColorSel(), 0xC56A31u);
    QCOMPARE(b.ForeColorSel(), 0xFFFFFFu);
    QCOMPARE(b.GridColor(), 0xF9BE96u);
    QVERIFY(!b.ColumnHeaders());
    QVERIFY(b.AllowColumnSort());
    QCOMPARE(b.Caption(), QString("Elenco"));
    QCOMPARE(b.FreezeAtCol(), 1);
    QCOMPARE(b.MultiSelect(), 3);
    QCOMPARE(b.font().family(), QString("Liberation Sans"));
    // Loading into a new grid and saving again gives back the same map, key for key.
    QCOMPARE(b.SaveProperties(), stored);
}

void TestListGridModel::propertiesLoadNormalises() {
    ListGrid g;
    QSignalSpy changed(&g, &ListGrid::PropertyChanged);
    // Form data keys come in lower case; odd values are put right.
    g.LoadProperties({{"gridlines", -3},
                      {"multiselect", -2},
                      {"cacheincrement", -5},
                      {"editable", true},
                      {"edittrigger", 4},
                      {"enabled", false}});
    QCOMPARE(g.GridLines(), 3);
    QCOMPARE(g.MultiSelect(), 2);
    QCOMPARE(g.CacheIncrement(), 1);
    QVERIFY(g.AllowEdit());
    QCOMPARE(g.EditTrigger(), 4);
    QVERIFY(!g.Enabled());
    // The enabled key also switches the QWidget enabled state.
    QVERIFY(!g.isEnabled());
    // Absent keys go back to their defaults.
    g.LoadProperties({});
    QCOMPARE(g.GridLines(), 1);
    QCOMPARE(g.EditTrigger(), 52);
    QVERIFY(g.Enabled());
    QVERIFY(g.isEnabled());
    // Setters tell the host which stored key changed.
    g.SetAllowEdit(true);
    g.SetColumnHeaders(false);
    QVERIFY(changed.count() >= 2);
    QCOMPARE(changed.at(changed.count() - 2).at(0).toString(), QString("Editable"));
    QCOMPARE(changed.last().at(0).toString(), QString("ShowColumnHeaders"));
    // A grid newly placed on a form allows column resizing.
    g.ResetToNewGridDefaults();
    QVERIFY(g.AllowColumnResizing());
}

void TestListGridModel::themeZeroGivesProgramLook() {
    ListGrid g;
    // Following the system keeps the system colours, which the widget palette resolves.
    QCOMPARE(g.ThemeColor(), 6);
    QCOMPARE(g.BackColorSel(), 0x8000000Du);
    QCOMPARE(g.ForeColorSel(), 0x8000000Eu);
    QCOMPARE(g.BackColor(), 0x80000005u);
    QCOMPARE(g.ForeColor(), 0x80000008u);
    QCOMPARE(g.BackColorEvenRows(), tempix::gridrules::kAlternateBase);
    QCOMPARE(g.ToColor(g.BackColorSel()), g.palette().color(QPalette::Highlight));
    QCOMPARE(g.ToColor(g.BackColorEvenRows()), g.palette().color(QPalette::AlternateBase));
    // Theme 0 writes a fixed set of colours, and theme 4 another. Theme 5 leaves whatever colours
    // are already set.
    g.SetThemeColor(0);
    QCOMPARE(g.GridColor(), 0xF9BE96u);
    QCOMPARE(g.BackColorSel(), 0xC56A31u);
    QCOMPARE(g.ForeColorSel(), 0xFFFFFFu);
    QCOMPARE(g.FocusRectColor(), 0x96FFFEu);
    QCOMPARE(g.ThemeCustomColorFrom(), 0xFCE1CBu);
    QCOMPARE(g.ThemeCustomColorTo(), 0xE0A57Du);
    g.SetThemeColor(4);
    QCOMPARE(g.BackColorBkg(), 0x0F4C66u);
    QCOMPARE(g.GridColor(), tempix::gridrules::Rgb(185, 159, 98));
    g.SetBackColorSel(0x123456);
    g.SetThemeColor(5); // leaves the colours alone
    QCOMPARE(g.BackColorSel(), 0x123456u);
    // With highlight style 2, theme 0 sets the selection text to the same system code ForeColor
    // holds by default, not to the fixed white.
    g.SetFocusRowHighlightStyle(2);
    g.SetThemeColor(0);
    QCOMPARE(g.ForeColorSel(), 0x80000008u);
}

void TestListGridModel::metaObjectReadsGrid() {
    ListGrid g;
    g.setObjectName("ListGrid1");
    AddColumns(g, 2);
    g.AddItem("uno\tdue");
    g.AddItem("tre\tquattro");
    g.RowColSet(1, 1);
    // Rows, Cols, Row and Col are Qt properties, and CellText can be invoked by name through the
    // meta-object, so a host can drive the grid without the C++ header.
    QCOMPARE(g.property("Rows").toInt(), 2);
    QCOMPARE(g.property("Cols").toInt(), 2);
    QCOMPARE(g.property("Row").toInt(), 1);
    QCOMPARE(g.property("Col").toInt(), 1);
    QString text;
    QVERIFY(QMetaObject::invokeMethod(&g, "CellText", Q_RETURN_ARG(QString, text), Q_ARG(int, 0), Q_ARG(int, 1)));
    QCOMPARE(text, QString("due"));
    QVERIFY(g.setProperty("Row", 0));
    QCOMPARE(g.Row(), 0);
    // The accessible name follows the object name.
    QCOMPARE(g.accessibleName(), QString("ListGrid1"));
}

// maxLines caps how many wrapped lines a row may grow to, and 0 means no cap. The text needs 5
// lines: a cap of 3 gives 3 and a cap of 8 still gives 5.
void TestListGridModel::wordWrapRowHeight_data() {
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("expectedLines");
    QTest::newRow("capped at 3") << 3 << 3;
    QTest::newRow("no cap") << 0 << 5;
    QTest::newRow("cap above need") << 8 << 5;
}

void TestListGridModel::wordWrapRowHeight() {
    QFETCH(int, maxLines);
    QFETCH(int, expectedLines);
    ListGrid g;
    g.SetAllowWordWrap(true);
    g.SetMaxLineCount(maxLines);
    g.AddColumn("Note", 1000, 4, 0, {}, {}, 4, true);
    g.AddColumn("Altro", 1000);
    // Five words, each wider than half the text width and narrower than all
    // of it, take exactly five lines.
    const QFontMetrics fm(g.font());
    // The column's 1000 twips become pixels at the logical DPI, less a 6-pixel margin. At 96 DPI
    // that is 66 − 6 = 60.
    const int area = int(1000.0 * g.logicalDpiX() / 1440.0) - 6;
    QString word = "W";
    // The word grows until it is wider than half the text area, so no two fit on one line, but it
    // must still fit alone. Five of them therefore wrap to five lines.
    while (fm.horizontalAdvance(word) <= area / 2)
        word += "W";
    QVERIFY(fm.horizontalAdvance(word) <= area);
    const QString five = QStringList(5, word).join(' ');
    g.AddItem(five + "\tbreve");
    const int offset = g.MinVerticalOffset();
    // The grid's default row height, less the vertical offset on both sides and 2 pixels, gives
    // the height of one text line.
    const int oneLine = g.DefaultRowHeight() - 2 * offset - 2;
    const int wrapped = fm.boundingRect(QRect(0, 0, area, 1 << 20), Qt::TextWordWrap, five).height();
    QVERIFY(wrapped >= 5 * fm.height());
    // A capped row is three one-line heights tall. Otherwise the row is as tall as the font's own
    // word-wrapped bounding box. Both add the offset above and below.
    const int expected = (expectedLines == 3 ? 3 * oneLine : wrapped) + 2 * offset;
    QCOMPARE(g.RowPixelHeight(0), expected);
    // A one-line text keeps the one-line height.
    g.SetCellText(0, 0, "corto");
    // Short text brings the row back to the one-line height, so the height follows the content
    // rather than growing only.
    QCOMPARE(g.RowPixelHeight(0), oneLine + 2 * offset);
}

void TestListGridModel::errorReporterOffByDefault() {
    // The reporter is static and shared by all grids. Reports are dropped while none is set, and
    // setting nullptr stops them again, so only the middle report is recorded.
    ListGrid::ReportError("nessuno", "ListGrid"); // no reporter: nothing happens
    QStringList seen;
    ListGrid::SetErrorReporter([&](const QString& text, const QString& title) { seen << title + ": " + text; });
    ListGrid::ReportError("testo", "Titolo");
    ListGrid::SetErrorReporter(nullptr);
    ListGrid::ReportError("dopo", "Titolo");
    QCOMPARE(seen, QStringList{"Titolo: testo"});
}

// QTEST_MAIN provides main(), creating the application the widget tests need. The .moc include
// compiles the meta-object for this Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(TestListGridModel)
#include "tst_listgrid_model.moc"
