// Keyboard, mouse, wheel and in-place editing of the grid, with the events
// they raise and their arguments.
#include "grid/ListGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using tempix::ListGrid;

namespace {

// A shown grid with `rows` rows "r<i>" in three columns.
std::unique_ptr<ListGrid> MakeGrid(int rows, QSize size = {360, 240}) {
    // Each grid built here has three 1200-twip columns and rows whose cells read "r<i>", "b<i>"
    // and "c<i>", so tests can check row moves by text alone.
    auto g = std::make_unique<ListGrid>();
    g->resize(size);
    g->AddColumn("A", 1200);
    g->AddColumn("B", 1200);
    g->AddColumn("C", 1200);
    // The rows go in with redraw switched off and redraw comes back once after the loop, so any
    // redraw-driven work is done once rather than per AddItem.
    g->SetRedraw(false);
    for (int i = 0; i < rows; ++i)
        g->AddItem(QString("r%1\tb%1\tc%1").arg(i));
    g->SetRedraw(true);
    // Shown, activated and focused so that key clicks reach a grid that holds the focus;
    // editorStoresOnEnterOnly later checks hasFocus against this state.
    g->show();
    g->activateWindow();
    g->setFocus();
    // A window that is never exposed only logs a warning here; the test still runs and its own
    // checks fail if layout depends on the exposure.
    if (!QTest::qWaitForWindowExposed(g.get()))
        qWarning("grid not exposed");
    // Flushes the events queued by show and focus so that CellRect and the scroll state are
    // settled before the caller reads them.
    QCoreApplication::processEvents();
    return g;
}

// Rows come out in ascending order because the loop runs from 0 upward, which is the order the
// expected lists in the data functions use.
QList<int> Selected(const ListGrid& g) {
    QList<int> out;
    for (int r = 0; r < g.Rows(); ++r)
        if (g.RowSelected(r))
            out << r;
    return out;
}

// CellRect is in viewport coordinates, so the centre it gives can go straight to QTest mouse calls
// aimed at the viewport.
QPoint CellCentre(const ListGrid& g, int row, int col) {
    return g.CellRect(row, col).center();
}

// A positive delta is the wheel turned away from the user; the wheel data show +120 taking the top
// row from 10 to 9 and -120 taking it to 11.
void Wheel(ListGrid& g, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF pos(20, 40);
    // The angle delta carries the whole movement on the vertical axis, and the pixel delta stays
    // null, so the grid can only read notches.
    QWheelEvent e(pos, g.viewport()->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    // sendEvent delivers synchronously, so the grid's scroll position and its Scroll signal are
    // already updated when Wheel returns.
    QCoreApplication::sendEvent(g.viewport(), &e);
}

} // namespace

// Every slot gets a fresh grid from MakeGrid or its own constructor, so no state carries from one
// test function or data row to the next.
class TestListGridInput : public QObject {
    Q_OBJECT

private slots:
    void arrowsMoveAndSelect_data();
    void arrowsMoveAndSelect();
    void pageHomeEndKeepRowVisible();
    void leftRightMoveColumn();
    void controlASelectsAll_data();
    void controlASelectsAll();
    void keyDownReportsConsumedKeys();
    void spaceTogglesRowCheck();
    void editTriggers_data();
    void editTriggers();
    void editorStoresOnEnterOnly();
    void afterEditCancelDiscards();
    void beforeEditCancelKeepsEditorClosed();
    void inputFilters_data();
    void inputFilters();
    void deleteKeyWithCancel();
    void deleteKeyClearsCellInCellMode();
    void insertKeyWithCancel();
    void handlersChangingRows_data();
    void handlersChangingRows();
    void doubleClickActsAsSecondPress();
    void wheelScrollsOneRowPerMessage_data();
    void wheelScrollsOneRowPerMessage();
    void wheelWithControlScrollsColumns();
    void mouseSelection_data();
    void mouseSelection();
    void clickAndDoubleClickEvents();
    void headerClickRaisesColumnClickOrSort();
    void columnResizeWithMouse();
    void columnSwapAndDragWithMouse();
    void forceCellEditBlank();
    void mouseEnterLeaveAndToolTip();
    void themeChangeReappliesPalette();
};

// Starting on row 2, two Down presses land on row 4; the list is what stays selected, which
// depends on the MultiSelect mode and on Shift.
void TestListGridInput::arrowsMoveAndSelect_data() {
    QTest::addColumn<int>("multiSelect");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QList<int>>("selected");
    QTest::newRow("single, plain") << 0 << false << QList<int>{4};
    QTest::newRow("single, shift moves") << 0 << true << QList<int>{4};
    // Modes 1 and 3 grow the selection from the starting row with Shift: rows 2, 3 and 4 after two
    // presses.
    QTest::newRow("mode 1 extends") << 1 << true << QList<int>{2, 3, 4};
    QTest::newRow("mode 3 extends") << 3 << true << QList<int>{2, 3, 4};
    // Mode 2 treats Shift+Down like a plain move, so only the new current row 4 is left selected.
    QTest::newRow("mode 2 shift does not extend") << 2 << true << QList<int>{4};
    QTest::newRow("mode 3 plain moves") << 3 << false << QList<int>{4};
}

// Whatever the mode, each arrow press raises exactly one SelectionChanged and one RowColChanged,
// and a plain Up afterwards collapses the selection to the single row 3.
void TestListGridInput::arrowsMoveAndSelect() {
    QFETCH(int, multiSelect);
    QFETCH(bool, shift);
    QFETCH(QList<int>, selected);
    auto g = MakeGrid(10);
    g->SetMultiSelect(multiSelect);
    // The current row is set before the spies exist, so the signals raised by RowColSet itself are
    // not counted.
    g->RowColSet(2, 0);
    QSignalSpy sel(g.get(), &ListGrid::SelectionChanged);
    QSignalSpy rc(g.get(), &ListGrid::RowColChanged);
    const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::keyClick(g.get(), Qt::Key_Down, mods);
    QTest::keyClick(g.get(), Qt::Key_Down, mods);
    QCOMPARE(g->Row(), 4);
    QCOMPARE(Selected(*g), selected);
    QCOMPARE(sel.count(), 2);
    QCOMPARE(rc.count(), 2);
    QTest::keyClick(g.get(), Qt::Key_Up);
    QCOMPARE(g->Row(), 3);
    QCOMPARE(Selected(*g), QList<int>{3});
}

// Two hundred rows are far more than a 240-pixel viewport holds, so End, Home and the page keys
// must scroll for the current row to stay in view.
void TestListGridInput::pageHomeEndKeepRowVisible() {
    auto g = MakeGrid(200);
    g->RowColSet(0, 0);
    QSignalSpy scroll(g.get(), &ListGrid::Scroll);
    QTest::keyClick(g.get(), Qt::Key_End);
    QCOMPARE(g->Row(), 199);
    QVERIFY(!g->CellRect(199, 0).isEmpty());
    // End scrolls far enough that the whole last row, bottom edge included, lies inside the
    // viewport rather than cut at its foot.
    QVERIFY(g->CellRect(199, 0).bottom() < g->viewport()->height());
    QVERIFY(scroll.count() >= 1);
    QTest::keyClick(g.get(), Qt::Key_Home);
    QCOMPARE(g->Row(), 0);
    QCOMPARE(g->TopRow(), 0);
    QTest::keyClick(g.get(), Qt::Key_PageDown);
    // The first PageDown from row 0 gives the page size in rows; the second must land on exactly
    // twice that, so the step does not shrink after scrolling.
    const int page = g->Row();
    QVERIFY(page > 3);
    QTest::keyClick(g.get(), Qt::Key_PageDown);
    QCOMPARE(g->Row(), 2 * page);
    QVERIFY(!g->CellRect(g->Row(), 0).isEmpty());
    QTest::keyClick(g.get(), Qt::Key_PageUp);
    QCOMPARE(g->Row(), page);
    QTest::keyClick(g.get(), Qt::Key_Up);
    // Up and then Home take the grid back to row 0 before the final Up tests the top boundary.
    QTest::keyClick(g.get(), Qt::Key_Home);
    QTest::keyClick(g.get(), Qt::Key_Up); // stays on the first row
    QCOMPARE(g->Row(), 0);
}

// Column 1 is hidden, so horizontal moves skip it in both directions: Right goes from 0 to 2, and
// Left from 2 back to 0.
void TestListGridInput::leftRightMoveColumn() {
    auto g = MakeGrid(3);
    g->SetColVisible(1, false);
    g->RowColSet(0, 0);
    QTest::keyClick(g.get(), Qt::Key_Right);
    QCOMPARE(g->Col(), 2); // the hidden column is stepped over
    // Column 2 is the last visible column, so a further Right leaves the current column where it
    // is.
    QTest::keyClick(g.get(), Qt::Key_Right);
    QCOMPARE(g->Col(), 2);
    QTest::keyClick(g.get(), Qt::Key_Left);
    QCOMPARE(g->Col(), 0);
}

// Modes 2 and 3 let Control+A select all six rows; modes 0 and 1 leave only the current row
// selected.
void TestListGridInput::controlASelectsAll_data() {
    QTest::addColumn<int>("multiSelect");
    QTest::addColumn<int>("selected");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("2") << 2 << 6;
    QTest::newRow("3") << 3 << 6;
}

// The second KeyDown argument is the modifier state: keyDownReportsConsumedKeys sees 1 for Shift,
// and here Control reads 2.
void TestListGridInput::controlASelectsAll() {
    QFETCH(int, multiSelect);
    QFETCH(int, selected);
    auto g = MakeGrid(6);
    g->SetMultiSelect(multiSelect);
    g->RowColSet(1, 0);
    QSignalSpy keys(g.get(), &ListGrid::KeyDown);
    QTest::keyClick(g.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(g->SelectedCount(), selected);
    // The Control key itself comes first; a consumed key reaches the host with code 0.
    QCOMPARE(keys.count(), 2);
    // When Control+A selected all rows it reports code 0; when the mode refused it, the host still
    // sees Key_A.
    QCOMPARE(keys.at(1).at(0).toInt(), selected == 6 ? 0 : int(Qt::Key_A));
    QCOMPARE(keys.at(1).at(1).toInt(), 2);
}

// Shift+Down is reported to the host with its own key code, not as a consumed 0, and with the
// Shift flag 1 in the second argument.
void TestListGridInput::keyDownReportsConsumedKeys() {
    auto g = MakeGrid(3);
    g->RowColSet(0, 0);
    QSignalSpy down(g.get(), &ListGrid::KeyDown);
    QSignalSpy up(g.get(), &ListGrid::KeyUp);
    QSignalSpy press(g.get(), &ListGrid::KeyPress);
    QTest::keyClick(g.get(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(down.last().at(0).toInt(), int(Qt::Key_Down));
    QCOMPARE(down.last().at(1).toInt(), 1);
    // keyClick with a modifier sends Shift down, Down down, Down up and Shift up, which is why two
    // KeyUp signals arrive.
    QCOMPARE(up.count(), 2);
    QTest::keyClick(g.get(), 'k');
    QCOMPARE(press.count(), 1);
    QCOMPARE(press.at(0).at(0).toInt(), int('k'));
    // Editing is off: typing opens nothing.
    QVERIFY(!g->IsEditing());
}

// Space toggles the current row's check only once row check boxes are on, and RowCheckChanged
// carries the row index as its first argument.
void TestListGridInput::spaceTogglesRowCheck() {
    auto g = MakeGrid(3);
    g->RowColSet(1, 0);
    QSignalSpy checked(g.get(), &ListGrid::RowCheckChanged);
    QTest::keyClick(g.get(), Qt::Key_Space); // no row check boxes: nothing
    QCOMPARE(checked.count(), 0);
    g->SetRowCheckBoxes(true);
    QTest::keyClick(g.get(), Qt::Key_Space);
    QVERIFY(g->RowChecked(1));
    QCOMPARE(checked.count(), 1);
    QCOMPARE(checked.at(0).at(0).toInt(), 1);
    QTest::keyClick(g.get(), Qt::Key_Space);
    QVERIFY(!g->RowChecked(1));
    // A click on the row's check box toggles it too.
    const QRect r = g->CellRect(2, 0);
    // Six pixels in from the row's left edge falls on the row check box, so the click toggles row
    // 2 without the keyboard.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 6, r.center().y()));
    QVERIFY(g->RowChecked(2));
    QCOMPARE(checked.last().at(0).toInt(), 2);
}

// The trigger is a bit mask as the rows use it: 4 for F2, 8 for a single click, 16 for a double
// click and 32 for typing. For example 48 is 16+32, so F2 opens nothing, and 52 is 4+16+32.
void TestListGridInput::editTriggers_data() {
    QTest::addColumn<bool>("allowEdit");
    QTest::addColumn<int>("trigger");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("opens");
    QTest::newRow("F2 with bit 4") << true << 4 << "f2" << true;
    QTest::newRow("F2 without bit 4") << true << 48 << "f2" << false;
    // With editing switched off no trigger opens the editor, even one whose bit is set.
    QTest::newRow("F2, editing off") << false << 52 << "f2" << false;
    QTest::newRow("typing with bit 32") << true << 32 << "type" << true;
    QTest::newRow("typing without bit 32") << true << 20 << "type" << false;
    QTest::newRow("double click with bit 16") << true << 16 << "dblclick" << true;
    QTest::newRow("double click without bit 16") << true << 36 << "dblclick" << false;
    QTest::newRow("click with bit 8") << true << 8 << "click" << true;
    QTest::newRow("click default trigger") << true << 52 << "click" << false;
    QTest::newRow("double click, editing off") << false << 52 << "dblclick" << false;
}

// BeforeEdit is raised with the row and column of the cell about to open; it is recorded so the
// test can check it arrives once with the current cell.
void TestListGridInput::editTriggers() {
    QFETCH(bool, allowEdit);
    QFETCH(int, trigger);
    QFETCH(QString, how);
    QFETCH(bool, opens);
    auto g = MakeGrid(4);
    g->SetAllowEdit(allowEdit);
    g->SetEditTrigger(trigger);
    // Row 1, column 1 holds "b1", which is the text the editor should show when it opens by any
    // way other than typing.
    g->RowColSet(1, 1);
    QList<QPair<int, int>> before;
    connect(g.get(), &ListGrid::BeforeEdit, [&](int row, int col, bool&) { before.append({row, col}); });
    const QPoint at = CellCentre(*g, 1, 1);
    if (how == "f2")
        QTest::keyClick(g.get(), Qt::Key_F2);
    else if (how == "type")
        QTest::keyClick(g.get(), 'z');
    else if (how == "click")
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    else
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(g->IsEditing(), opens);
    QCOMPARE(g->Editor()->isVisible(), opens);
    if (opens) {
        QCOMPARE(before, (QList<QPair<int, int>>{{1, 1}}));
        // Typing starts the text with the character; the others show the cell selected.
        if (how == "type") {
            QCOMPARE(g->Editor()->text(), QString("z"));
        } else {
            QCOMPARE(g->Editor()->text(), QString("b1"));
            QCOMPARE(g->Editor()->selectedText(), QString("b1"));
        }
        // The editor's geometry lies wholly inside the cell: clipping it to CellRect leaves it
        // unchanged.
        QCOMPARE(g->Editor()->geometry().intersected(g->CellRect(1, 1)), g->Editor()->geometry());
    }
}

// Escape closes the editor without storing anything, raising no AfterEdit and setting no change
// flag; only Return stores the value and marks the cell, its row and the grid as changed.
void TestListGridInput::editorStoresOnEnterOnly() {
    auto g = MakeGrid(3);
    g->SetAllowEdit(true);
    g->RowColSet(2, 0);
    QList<QVariantList> after;
    connect(g.get(), &ListGrid::AfterEdit, [&](int row, int col, const QString& value, bool&) {
        after.append({row, col, value});
    });
    QTest::keyClick(g.get(), Qt::Key_F2);
    // The clicks go to the editor itself, whose text the F2 open left selected, so "nuovo"
    // replaces "r2" rather than being appended to it.
    QTest::keyClicks(g->Editor(), "nuovo");
    QTest::keyClick(g->Editor(), Qt::Key_Escape);
    QVERIFY(!g->IsEditing());
    QCOMPARE(g->CellText(2, 0), QString("r2"));
    QVERIFY(!g->CellsChanged());
    QVERIFY(after.isEmpty());

    QTest::keyClick(g.get(), Qt::Key_F2);
    QTest::keyClicks(g->Editor(), "nuovo");
    QTest::keyClick(g->Editor(), Qt::Key_Return);
    QVERIFY(!g->IsEditing());
    QCOMPARE(g->CellText(2, 0), QString("nuovo"));
    QVERIFY(g->CellsChanged());
    QVERIFY(g->CellChanged(2, 0));
    QVERIFY(g->RowChanged(2));
    // AfterEdit carries the row, the column and the new text, and it is raised once per stored
    // edit.
    QCOMPARE(after, (QList<QVariantList>{{2, 0, QString("nuovo")}}));
    // The focus comes back to the grid.
    QVERIFY(g->hasFocus());
}

// Setting cancel in AfterEdit keeps the old "b0" and leaves CellsChanged false, so the handler can
// veto a value after it has been typed.
void TestListGridInput::afterEditCancelDiscards() {
    auto g = MakeGrid(3);
    g->SetAllowEdit(true);
    g->RowColSet(0, 1);
    connect(g.get(), &ListGrid::AfterEdit,
            [](int, int, const QString& value, bool& cancel) { cancel = value == "no"; });
    QTest::keyClick(g.get(), Qt::Key_F2);
    QTest::keyClicks(g->Editor(), "no");
    QTest::keyClick(g->Editor(), Qt::Key_Return);
    QCOMPARE(g->CellText(0, 1), QString("b0"));
    QVERIFY(!g->CellsChanged());
    QTest::keyClick(g.get(), Qt::Key_F2);
    QTest::keyClicks(g->Editor(), "si");
    // CommitEdit(true) stores the typed value as Return does, and it returns true when the value
    // was taken.
    QVERIFY(g->CommitEdit(true));
    QCOMPARE(g->CellText(0, 1), QString("si"));
}

// A refused BeforeEdit leaves F2 unconsumed, so the host sees Key_F2; an accepted open reports
// code 0 instead.
void TestListGridInput::beforeEditCancelKeepsEditorClosed() {
    auto g = MakeGrid(3);
    g->SetAllowEdit(true);
    g->RowColSet(0, 0);
    connect(g.get(), &ListGrid::BeforeEdit, [](int, int col, bool& cancel) { cancel = col == 0; });
    QSignalSpy keyDown(g.get(), &ListGrid::KeyDown);
    QTest::keyClick(g.get(), Qt::Key_F2);
    QVERIFY(!g->IsEditing());
    QCOMPARE(keyDown.last().at(0).toInt(), int(Qt::Key_F2)); // not consumed when refused
    g->RowColSet(0, 1);
    QTest::keyClick(g.get(), Qt::Key_F2);
    QVERIFY(g->IsEditing());
    QCOMPARE(keyDown.last().at(0).toInt(), 0);
    // Locked columns and rows never open.
    g->CommitEdit(false);
    g->SetColLocked(1, true);
    QTest::keyClick(g.get(), Qt::Key_F2);
    QVERIFY(!g->IsEditing());
    g->SetColLocked(1, false);
    g->SetRowLocked(0, true);
    QTest::keyClick(g.get(), Qt::Key_F2);
    QVERIFY(!g->IsEditing());
}

// The filter string decides which typed characters go in: "<" lowers them, ">" raises them, and
// any other text lists the characters accepted. An empty filter takes a default from the column
// type.
void TestListGridInput::inputFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("lower case") << "<" << 0 << "AbC d"
                                << "abc d";
    QTest::newRow("upper case") << ">" << 0 << "AbC d"
                                << "ABC D";
    QTest::newRow("accepted list") << "0123" << 0 << "1a2b9"
                                   << "12";
    // A full stop is let in even when the accepted list lacks it, so "1.2" survives the filter
    // "0123".
    QTest::newRow("full stop always passes") << "0123" << 0 << "1.2"
                                             << "1.2";
    // A number column with no filter keeps digits, the minus sign and the point: from "-1x2.5e"
    // the x and the e drop, giving "-12.5".
    QTest::newRow("number column default") << "" << 1 << "-1x2.5e"
                                           << "-12.5";
    // A date column with no filter keeps digits, slash and hyphen, so only the "a" drops from
    // "3/1a-2026".
    QTest::newRow("date column default") << "" << 2 << "3/1a-2026"
                                         << "3/1-2026";
    QTest::newRow("empty accepts all") << "" << 0 << "a-Z!"
                                       << "a-Z!";
}

void TestListGridInput::inputFilters() {
    QFETCH(QString, filter);
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    auto g = std::make_unique<ListGrid>();
    g->resize(300, 200);
    // The fourth argument is the column type and the sixth the input filter, as the data rows use
    // them; the one row is empty, so the editor starts blank.
    g->AddColumn("A", 1800, 4, type, {}, filter);
    g->AddItem("");
    g->SetAllowEdit(true);
    g->show();
    QVERIFY(QTest::qWaitForWindowExposed(g.get()));
    // ForceCellEdit opens the editor with no trigger involved, which is why no edit trigger is set
    // on this grid.
    g->ForceCellEdit(0, 0, true);
    QVERIFY(g->IsEditing());
    QList<int> codes;
    connect(g.get(), &ListGrid::EditKeyPress, [&](int col, int code) {
        QCOMPARE(col, 0);
        codes << code;
    });
    QTest::keyClicks(g->Editor(), typed);
    QCOMPARE(g->Editor()->text(), result);
    // Every typed character is reported, refused ones with code 0.
    QCOMPARE(codes.size(), typed.size());
    QCOMPARE(int(codes.count(0)), int(typed.size() - result.size()));
    // Backspace is not blocked by the filter and removes the last kept character.
    QTest::keyClick(g->Editor(), Qt::Key_Backspace);
    QCOMPARE(g->Editor()->text(), result.left(result.size() - 1));
}

// Delete removes a row only with AllowDelete on, and BeforeDelete gets the current row and can
// cancel, after which no AfterDelete is raised.
void TestListGridInput::deleteKeyWithCancel() {
    auto g = MakeGrid(4);
    g->RowColSet(1, 0);
    QSignalSpy afterDelete(g.get(), &ListGrid::AfterDelete);
    QTest::keyClick(g.get(), Qt::Key_Delete); // AllowDelete off
    QCOMPARE(g->Rows(), 4);
    g->SetAllowDelete(true);
    bool refuse = true;
    QList<int> asked;
    connect(g.get(), &ListGrid::BeforeDelete, [&](int row, bool& cancel) {
        asked << row;
        cancel = refuse;
    });
    QTest::keyClick(g.get(), Qt::Key_Delete);
    QCOMPARE(g->Rows(), 4);
    QCOMPARE(afterDelete.count(), 0);
    refuse = false;
    QSignalSpy count(g.get(), &ListGrid::RowCountChanged);
    QTest::keyClick(g.get(), Qt::Key_Delete);
    // Both Delete presses asked about row 1: the refused one and the one that went through.
    QCOMPARE(asked, (QList<int>{1, 1}));
    QCOMPARE(g->Rows(), 3);
    // Once row 1 is gone, the old row 2 moves up into its place, and the current row stays at
    // index 1, now selected on "r2".
    QCOMPARE(g->CellText(1, 0), QString("r2"));
    QCOMPARE(afterDelete.count(), 1);
    QCOMPARE(count.count(), 1);
    QCOMPARE(g->Row(), 1);
    QVERIFY(g->RowSelected(1));
}

// In focus-rect mode 2 Delete clears the current cell instead of removing the row. BeforeEdit
// comes first, then BeforeDelete, which can still cancel, and then AfterEdit with the empty value.
void TestListGridInput::deleteKeyClearsCellInCellMode() {
    auto g = MakeGrid(3);
    g->SetAllowDelete(true);
    g->SetFocusRectMode(2);
    g->RowColSet(0, 2);
    QStringList order;
    bool refuse = true;
    connect(g.get(), &ListGrid::BeforeEdit, [&](int, int, bool&) { order << "BeforeEdit"; });
    connect(g.get(), &ListGrid::BeforeDelete, [&](int, bool& cancel) {
        order << "BeforeDelete";
        cancel = refuse;
    });
    connect(g.get(), &ListGrid::AfterEdit, [&](int, int, const QString& v, bool&) { order << "AfterEdit:" + v; });
    QTest::keyClick(g.get(), Qt::Key_Delete);
    // A cancel in BeforeDelete stops the sequence after BeforeEdit, so no AfterEdit is raised and
    // "c0" stays.
    QCOMPARE(order, (QStringList{"BeforeEdit", "BeforeDelete"}));
    QCOMPARE(g->CellText(0, 2), QString("c0"));
    refuse = false;
    order.clear();
    QTest::keyClick(g.get(), Qt::Key_Delete);
    QCOMPARE(order, (QStringList{"BeforeEdit", "BeforeDelete", "AfterEdit:"}));
    QCOMPARE(g->CellText(0, 2), QString());
    QCOMPARE(g->Rows(), 3);
    // A locked column falls back to removing the row.
    g->SetColLocked(2, true);
    QTest::keyClick(g.get(), Qt::Key_Delete);
    QCOMPARE(g->Rows(), 2);
}

// Insert adds a blank row at the current index only with AllowInsert on; BeforeInsert gets that
// index and can cancel the row.
void TestListGridInput::insertKeyWithCancel() {
    auto g = MakeGrid(3);
    g->RowColSet(1, 0);
    QTest::keyClick(g.get(), Qt::Key_Insert); // AllowInsert off
    QCOMPARE(g->Rows(), 3);
    g->SetAllowInsert(true);
    bool refuse = true;
    connect(g.get(), &ListGrid::BeforeInsert, [&](int row, bool& cancel) {
        QCOMPARE(row, 1);
        cancel = refuse;
    });
    QSignalSpy afterInsert(g.get(), &ListGrid::AfterInsert);
    QSignalSpy keyDown(g.get(), &ListGrid::KeyDown);
    QTest::keyClick(g.get(), Qt::Key_Insert);
    QCOMPARE(g->Rows(), 3);
    QCOMPARE(afterInsert.count(), 0);
    refuse = false;
    QTest::keyClick(g.get(), Qt::Key_Insert);
    QCOMPARE(g->Rows(), 4);
    QCOMPARE(afterInsert.count(), 1);
    QCOMPARE(afterInsert.at(0).at(0).toInt(), 1);
    QCOMPARE(g->Row(), 1);
    // The new blank row takes index 1 and pushes the old "r1" down to index 2, while the current
    // row stays on the new blank one.
    QCOMPARE(g->CellText(1, 0), QString());
    QCOMPARE(g->CellText(2, 0), QString("r1"));
    QVERIFY(g->RowAdded(3)); // marked as new, in the next storage slot
    // The accepted Insert key reaches the host as code 0, the same as other keys the grid
    // consumed.
    QCOMPARE(keyDown.last().at(0).toInt(), 0);
}

namespace {

// Cells A and B of every row, "A|B".
QStringList RowsAB(const ListGrid& g) {
    // Taken after each scenario and compared with the expected list, so a row that is lost,
    // duplicated or edited in the wrong place shows up in the diff.
    QStringList out;
    for (int r = 0; r < g.Rows(); ++r)
        out << g.CellText(r, 0) + u'|' + g.CellText(r, 1);
    return out;
}

} // namespace

// Handlers that add, remove or clear rows in the middle of an edit, a key or a click: the grid finds its
// row again after every event and drops the action when the row is gone. Before, several of these
// wrote past the last row (the sanitizer build reports any such access).
void TestListGridInput::handlersChangingRows_data() {
    // Each scenario names the handler that changes rows and when it runs; the list is the "A|B"
    // text expected once the action has run its course.
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("AfterEdit clears, Enter") << "after-edit-clear" << QStringList{};
    QTest::newRow("AfterEdit removes the edited row") << "after-edit-remove" << QStringList{"r0|b0", "r2|b2"};
    // The added row goes to index 0, so the edit lands on "r1" at its new index 2 and the "x" is
    // stored there and not on row 1.
    QTest::newRow("AfterEdit adds a row above") << "after-edit-add" << QStringList{"n|nb", "r0|b0", "r1|x", "r2|b2"};
    QTest::newRow("a row added above while editing")
        << "add-while-editing" << QStringList{"n|nb", "r0|b0", "r1|x", "r2|b2"};
    QTest::newRow("cell Delete, AfterEdit removes the current row")
        << "cell-delete-after-edit-remove" << QStringList{"r0|b0", "r2|b2"};
    QTest::newRow("cell Delete, BeforeEdit clears") << "cell-delete-before-edit-clear" << QStringList{};
    // The handler removes row 0 before the Delete runs, and the Delete still removes the current
    // row (the old "r1"), leaving only "r2".
    QTest::newRow("row Delete, BeforeDelete removes an earlier row")
        << "row-delete-before-delete-remove" << QStringList{"r2|b2"};
    QTest::newRow("BeforeEdit removes the row") << "before-edit-remove" << QStringList{"r0|b0", "r1|b1"};
    QTest::newRow("check box, RowCheckChanged clears") << "check-clear" << QStringList{};
    // The blank row inserted at 1 is removed by the RowCountChanged handler, so the three original
    // rows remain and no AfterInsert follows.
    QTest::newRow("Insert, RowCountChanged removes the new row")
        << "insert-count-remove" << QStringList{"r0|b0", "r1|b1", "r2|b2"};
}

void TestListGridInput::handlersChangingRows() {
    QFETCH(QString, scenario);
    QFETCH(QStringList, rows);
    auto g = MakeGrid(3);
    // The lambdas capture this reference, so each handler reaches the same grid that the
    // unique_ptr owns for the whole test.
    ListGrid& grid = *g;
    g->SetAllowEdit(true);
    g->SetAllowDelete(true);
    g->SetAllowInsert(true);
    QSignalSpy afterDelete(g.get(), &ListGrid::AfterDelete);
    QSignalSpy afterInsert(g.get(), &ListGrid::AfterInsert);
    // Opens the editor on column 1 of the given row with F2, sets the text to "x" directly and
    // presses Return, which is what raises AfterEdit.
    const auto editAndEnter = [&](int row) {
        g->RowColSet(row, 1);
        QTest::keyClick(g.get(), Qt::Key_F2);
        QVERIFY(g->IsEditing());
        g->Editor()->setText("x");
        QTest::keyClick(g->Editor(), Qt::Key_Return);
    };

    if (scenario == "after-edit-clear") {
        connect(g.get(), &ListGrid::AfterEdit, this, [&](int, int, const QString&, bool&) { grid.Clear(); });
        editAndEnter(1);
    } else if (scenario == "after-edit-remove") {
        connect(g.get(), &ListGrid::AfterEdit, this, [&](int row, int, const QString&, bool&) { grid.RemoveRow(row); });
        editAndEnter(1);
    } else if (scenario == "after-edit-add") {
        connect(g.get(), &ListGrid::AfterEdit, this,
                [&](int, int, const QString&, bool&) { grid.AddItem("n\tnb", 0); });
        editAndEnter(1);
    } else if (scenario == "add-while-editing") {
        g->RowColSet(1, 1);
        QTest::keyClick(g.get(), Qt::Key_F2);
        g->Editor()->setText("x");
        g->AddItem("n\tnb", 0);
        // After a row is inserted at index 0 while editing, the editor follows its cell down from
        // row 1 to row 2.
        QCOMPARE(g->Editor()->geometry().center().y(), g->CellRect(2, 1).center().y());
        QTest::keyClick(g->Editor(), Qt::Key_Return);
    } else if (scenario == "cell-delete-after-edit-remove") {
        g->SetFocusRectMode(2);
        g->RowColSet(1, 1);
        // RemoveRow(-1) here removes the current row, as the expected "r0|b0", "r2|b2" shows for
        // current row 1.
        connect(g.get(), &ListGrid::AfterEdit, this, [&](int, int, const QString&, bool&) { grid.RemoveRow(-1); });
        QTest::keyClick(g.get(), Qt::Key_Delete);
    } else if (scenario == "cell-delete-before-edit-clear") {
        g->SetFocusRectMode(2);
        g->RowColSet(1, 1);
        connect(g.get(), &ListGrid::BeforeEdit, this, [&](int, int, bool&) { grid.Clear(); });
        QTest::keyClick(g.get(), Qt::Key_Delete);
    } else if (scenario == "row-delete-before-delete-remove") {
        g->RowColSet(1, 0);
        connect(g.get(), &ListGrid::BeforeDelete, this, [&](int, bool&) {
            // The row count guard lets the handler remove a row only the first time it runs, while
            // the grid still has its three rows.
            if (grid.Rows() == 3)
                grid.RemoveRow(0);
        });
        QTest::keyClick(g.get(), Qt::Key_Delete);
        QCOMPARE(afterDelete.count(), 1);
    } else if (scenario == "before-edit-remove") {
        g->RowColSet(2, 0);
        connect(g.get(), &ListGrid::BeforeEdit, this, [&](int row, int, bool&) { grid.RemoveRow(row); });
        QTest::keyClick(g.get(), Qt::Key_F2);
        QVERIFY(!g->IsEditing());
        QVERIFY(!g->Editor()->isVisible());
    } else if (scenario == "check-clear") {
        // Type 3 makes column 2 a check box column, so a click on its cell centre toggles the
        // check and raises RowCheckChanged.
        g->SetColType(2, 3);
        connect(g.get(), &ListGrid::RowCheckChanged, this, [&](int) { grid.Clear(); });
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, CellCentre(*g, 1, 2));
    } else if (scenario == "insert-count-remove") {
        g->RowColSet(1, 0);
        // Only the count right after the insert, four rows, triggers the removal of the new row at
        // index 1, so the handler's own change does not remove a second row.
        connect(g.get(), &ListGrid::RowCountChanged, this, [&] {
            if (grid.Rows() == 4)
                grid.RemoveRow(1);
        });
        QTest::keyClick(g.get(), Qt::Key_Insert);
        QCOMPARE(afterInsert.count(), 0);
    }
    // Every scenario must end with no editor open and a current row below the row count, which on
    // an empty grid requires Row to be negative.
    QVERIFY(!g->IsEditing());
    QCOMPARE(RowsAB(*g), rows);
    QVERIFY(g->Row() < g->Rows());
    // The grid is still whole: it paints, and keys and edits work on what is left.
    g->SetRedraw(true);
    g->repaint();
    QTest::keyClick(g.get(), Qt::Key_Down);
}

void TestListGridInput::doubleClickActsAsSecondPress() {
    // The platform turns the second press of a quick double click into a double-click event: press,
    // release, double click, release. On a heading that is two header clicks, on a check box two toggles.
    auto g = MakeGrid(3);
    g->SetAllowColumnSort(true);
    g->SetColType(2, 3);
    // Sends the same four-event sequence as a quick double click from the platform, directly to
    // the viewport and in order, so the timing cannot vary.
    const auto twoQuickClicks = [&](const QPoint& at) {
        const QPointF p(at);
        const QPointF global = g->viewport()->mapToGlobal(p);
        QMouseEvent press(QEvent::MouseButtonPress, p, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, p, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(g->viewport(), &press);
        QCoreApplication::sendEvent(g->viewport(), &release);
        QCoreApplication::sendEvent(g->viewport(), &dbl);
        QMouseEvent release2(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(g->viewport(), &release2);
    };
    // The caption sits above the header band in the viewport, so this y is the vertical middle of
    // the column headings.
    const int headerY = g->CaptionHeight() + g->HeaderHeight() / 2;
    QSignalSpy sorted(g.get(), &ListGrid::SortComplete);
    QSignalSpy dbl(g.get(), &ListGrid::DblClick);
    twoQuickClicks(QPoint(g->CellRect(0, 0).center().x(), headerY));
    // The press and the double-click event each count as a header click with sorting allowed, so
    // SortComplete is raised twice and DblClick once.
    QCOMPARE(sorted.count(), 2);
    QCOMPARE(dbl.count(), 1);
    // Ascending, then descending: the second click flipped the direction.
    QCOMPARE(g->CellText(0, 0), QString("r2"));

    QSignalSpy checks(g.get(), &ListGrid::RowCheckChanged);
    const int row = 1;
    const bool before = g->CellChecked(row, 2);
    twoQuickClicks(CellCentre(*g, row, 2));
    QCOMPARE(checks.count(), 2);
    // The check toggles on the press and again on the double-click event, so it ends in its
    // starting state after two RowCheckChanged signals.
    QCOMPARE(g->CellChecked(row, 2), before);
    // A double click on a plain cell selects it once and reports the double click.
    QSignalSpy selection(g.get(), &ListGrid::SelectionChanged);
    twoQuickClicks(CellCentre(*g, 2, 0));
    QCOMPARE(selection.count(), 1);
    QCOMPARE(g->Row(), 2);
    // DblClick has now been raised three times: once on the heading, once on the check box cell
    // and once on the plain cell.
    QCOMPARE(dbl.count(), 3);
}

// Any positive delta, from 1 to 960 (eight notches), moves the top row up by exactly one, and any
// negative delta moves it down by one.
void TestListGridInput::wheelScrollsOneRowPerMessage_data() {
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("top");
    QTest::newRow("+120") << 120 << 9;
    QTest::newRow("+1") << 1 << 9;
    QTest::newRow("+960") << 960 << 9;
    QTest::newRow("-120") << -120 << 11;
    QTest::newRow("-5000") << -5000 << 11;
}

void TestListGridInput::wheelScrollsOneRowPerMessage() {
    QFETCH(int, delta);
    QFETCH(int, top);
    auto g = MakeGrid(100);
    g->RowColSet(10, 0);
    // The vertical scroll bar counts rows, so setting it to 10 makes row 10 the top row, one row
    // below the current row in the data.
    g->verticalScrollBar()->setValue(10);
    QCOMPARE(g->TopRow(), 10);
    QSignalSpy scroll(g.get(), &ListGrid::Scroll);
    Wheel(*g, delta);
    QCOMPARE(g->TopRow(), top);
    // One wheel message gives one Scroll signal, whatever the size of its delta.
    QCOMPARE(scroll.count(), 1);
    QCOMPARE(g->Row(), 10); // the wheel moves the view, not the current row
}

void TestListGridInput::wheelWithControlScrollsColumns() {
    // The five extra 1200-twip columns make the grid much wider than its 200 pixels, so there are
    // columns to scroll to; Refresh lays them out.
    auto g = MakeGrid(50, {200, 200});
    for (int i = 0; i < 5; ++i)
        g->AddColumn(QString("X%1").arg(i), 1200);
    g->Refresh();
    QSignalSpy scroll(g.get(), &ListGrid::Scroll);
    Wheel(*g, -120, Qt::ControlModifier);
    // Control turns the wheel horizontal: -120 scrolls one column to the right, while the top row
    // stays at 0.
    QCOMPARE(g->FirstScrolledCol(), 1);
    QCOMPARE(g->TopRow(), 0);
    Wheel(*g, 120, Qt::ControlModifier);
    QCOMPARE(g->FirstScrolledCol(), 0);
    Wheel(*g, 120, Qt::ControlModifier); // already at the start: no Scroll
    QCOMPARE(scroll.count(), 2);
    // Frozen columns keep the scroll position after them.
    g->SetFreezeAtCol(1);
    QCOMPARE(g->FirstScrolledCol(), 2);
}

// Each case starts with row 1 current and clicks row 4, column 1; the expected rows show how the
// mode and the modifier combine.
void TestListGridInput::mouseSelection_data() {
    QTest::addColumn<int>("multiSelect");
    QTest::addColumn<int>("modifier"); // 0 none, 1 control, 2 shift
    QTest::addColumn<QList<int>>("selected");
    // In single mode a Control click still selects only the clicked row.
    QTest::newRow("single") << 0 << 1 << QList<int>{4};
    QTest::newRow("multi plain") << 1 << 0 << QList<int>{4};
    QTest::newRow("multi control toggles") << 1 << 1 << QList<int>{1, 4};
    QTest::newRow("multi shift range") << 1 << 2 << QList<int>{1, 2, 3, 4};
    // Mode 2 toggles on a plain click, so row 4 is added and row 1 stays selected.
    QTest::newRow("mode 2 plain toggles") << 2 << 0 << QList<int>{1, 4};
}

void TestListGridInput::mouseSelection() {
    QFETCH(int, multiSelect);
    QFETCH(int, modifier);
    QFETCH(QList<int>, selected);
    auto g = MakeGrid(8);
    g->SetMultiSelect(multiSelect);
    g->RowColSet(1, 0);
    QSignalSpy sel(g.get(), &ListGrid::SelectionChanged);
    const Qt::KeyboardModifiers mods = modifier == 1   ? Qt::ControlModifier
                                       : modifier == 2 ? Qt::ShiftModifier
                                                       : Qt::NoModifier;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, CellCentre(*g, 4, 1));
    QCOMPARE(g->Row(), 4);
    QCOMPARE(g->Col(), 1);
    QCOMPARE(Selected(*g), selected);
    // One click gives one SelectionChanged, whether it replaces, toggles or extends the selection.
    QCOMPARE(sel.count(), 1);
}

void TestListGridInput::clickAndDoubleClickEvents() {
    auto g = MakeGrid(5);
    QSignalSpy click(g.get(), &ListGrid::Click);
    QSignalSpy dbl(g.get(), &ListGrid::DblClick);
    QSignalSpy down(g.get(), &ListGrid::MouseDown);
    QSignalSpy up(g.get(), &ListGrid::MouseUp);
    const QPoint at = CellCentre(*g, 3, 2);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    QCOMPARE(click.count(), 1);
    QCOMPARE(down.count(), 1);
    // MouseDown gives the button (1 for left, 2 for right), the modifier flag (1 for Shift) and
    // the viewport position of the press.
    QCOMPARE(down.at(0).at(0).toInt(), 1);
    QCOMPARE(down.at(0).at(1).toInt(), 1);
    QCOMPARE(down.at(0).at(2).toInt(), at.x());
    QCOMPARE(down.at(0).at(3).toInt(), at.y());
    QCOMPARE(up.count(), 1);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(dbl.count(), 1);
    // The views read the double-clicked row through Row.
    QCOMPARE(g->Row(), 3);
    QTest::mouseClick(g->viewport(), Qt::RightButton, {}, at);
    QCOMPARE(down.last().at(0).toInt(), 2);
}

void TestListGridInput::headerClickRaisesColumnClickOrSort() {
    auto g = MakeGrid(3);
    // The click point is the middle of column 1's heading, which is in the header band and not on
    // row 0.
    const int y = g->CaptionHeight() + g->HeaderHeight() / 2;
    const QRect c1 = g->CellRect(0, 1);
    QSignalSpy columnClick(g.get(), &ListGrid::ColumnClick);
    QSignalSpy sort(g.get(), &ListGrid::HeaderSortRequested);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(c1.center().x(), y));
    QCOMPARE(columnClick.count(), 1);
    QCOMPARE(columnClick.at(0).at(0).toInt(), 1);
    QCOMPARE(sort.count(), 0);
    // Pressed on one header, released on another: no click.
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, QPoint(c1.center().x(), y));
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, QPoint(g->CellRect(0, 2).center().x(), y));
    QCOMPARE(columnClick.count(), 1);
    g->SetAllowColumnSort(true);
    // With sorting allowed, a header click raises HeaderSortRequested with the column in place of
    // ColumnClick; its second argument comes true for this Control click.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(c1.center().x(), y));
    QCOMPARE(columnClick.count(), 1);
    QCOMPARE(sort.count(), 1);
    QCOMPARE(sort.at(0).at(0).toInt(), 1);
    QCOMPARE(sort.at(0).at(1).toBool(), true);
    // A header click leaves the rows and the current row alone.
    QCOMPARE(g->Row(), -1);
}

void TestListGridInput::columnResizeWithMouse() {
    auto g = MakeGrid(3);
    g->SetAllowColumnResizing(true);
    const int y = g->CaptionHeight() + g->HeaderHeight() / 2;
    const QRect c0 = g->CellRect(0, 0);
    // The edge is the first pixel past column 0, the border the drag grabs.
    const int edge = c0.left() + c0.width();
    QSignalSpy sized(g.get(), &ListGrid::ColumnSizeChanged);
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    // The move carries Left in the held buttons, as a drag does, but no button of its own.
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + 30, y), g->viewport()->mapToGlobal(QPointF(edge + 30, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g->viewport(), &move);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, QPoint(edge + 30, y));
    QCOMPARE(sized.count(), 1);
    QCOMPARE(sized.at(0).at(0).toInt(), 0);
    QCOMPARE(g->CellRect(0, 0).width(), c0.width() + 30);
    // Column 1 starts at column 0's new width, which also shows that column 0 begins at x 0.
    QCOMPARE(g->CellRect(0, 1).left(), c0.width() + 30);
    // ColWidth is in twips, the pixel width times 1440 over the dpi: at 96 dpi the 30 extra pixels
    // add 450 twips.
    QVERIFY(std::abs(g->ColWidth(0) - (c0.width() + 30) * 1440.0f / g->logicalDpiX()) < 1.0f);
}

void TestListGridInput::columnSwapAndDragWithMouse() {
    auto g = MakeGrid(2);
    const int y = g->CaptionHeight() + g->HeaderHeight() / 2;
    // A press on one heading and a release on another, with no move events between them.
    auto dragHeader = [&](int fromCol, int toCol) {
        const int x0 = g->CellRect(0, fromCol).center().x();
        const int x1 = g->CellRect(0, toCol).center().x();
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, QPoint(x0, y));
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, QPoint(x1, y));
    };
    dragHeader(0, 2); // neither allowed
    QCOMPARE(g->ColOrder(), (std::vector<int>{0, 1, 2}));
    g->SetAllowColumnSwap(true);
    dragHeader(0, 2);
    // A swap exchanges the two columns, so order 0,1,2 becomes 2,1,0.
    QCOMPARE(g->ColOrder(), (std::vector<int>{2, 1, 0}));
    g->SetAllowColumnSwap(false);
    g->SetAllowColumnDrag(true);
    dragHeader(2, 0); // column 2 (shown first) moves to the place of column 0
    // A drag removes the dragged column and puts it in the target's place: from 2,1,0, column 2
    // leaves the first place and goes to column 0's, giving 1,0,2.
    QCOMPARE(g->ColOrder(), (std::vector<int>{1, 0, 2}));
    // Cells keep their column numbers whatever the order.
    QCOMPARE(g->CellText(0, 2), QString("c0"));
}

void TestListGridInput::forceCellEditBlank() {
    auto g = MakeGrid(3);
    g->SetAllowEdit(true);
    // Trigger 0 switches every edit trigger off, yet ForceCellEdit still opens the editor and
    // moves the current cell to the cell it names.
    g->SetEditTrigger(0);
    g->ForceCellEdit(2, 1, true);
    QVERIFY(g->IsEditing());
    QCOMPARE(g->Row(), 2);
    QCOMPARE(g->Col(), 1);
    // The third argument true opens the editor with no text, even though the cell holds "b2".
    QCOMPARE(g->Editor()->text(), QString());
    // Scrolling away stores the value.
    QTest::keyClicks(g->Editor(), "x");
    // Clearing the grid with the editor open closes the editor and leaves no rows.
    g->Clear();
    QVERIFY(!g->IsEditing());
    QCOMPARE(g->Rows(), 0);
}

void TestListGridInput::mouseEnterLeaveAndToolTip() {
    auto g = MakeGrid(3);
    g->SetCellText(1, 0, "un testo troppo lungo per la colonna");
    QSignalSpy enter(g.get(), &ListGrid::MouseEnter);
    QSignalSpy leave(g.get(), &ListGrid::MouseLeave);
    QSignalSpy moved(g.get(), &ListGrid::MouseMove);
    auto move = [&](QPoint at) {
        QMouseEvent e(QEvent::MouseMove, at, g->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(g->viewport(), &e);
    };
    // The tooltip is a QLabel child named "picToolTip", so its visibility and text can be checked
    // directly.
    auto* tip = g->findChild<QLabel*>("picToolTip");
    QVERIFY(tip);
    move(CellCentre(*g, 0, 1));
    move(CellCentre(*g, 2, 2));
    // MouseEnter is raised only on the first move into the grid, while MouseMove is raised once
    // per move.
    QCOMPARE(enter.count(), 1);
    QCOMPARE(moved.count(), 2);
    QCOMPARE(g->MouseRow(), 2);
    QCOMPARE(g->MouseCol(), 2);
    QVERIFY(!tip->isVisible()); // "c2" fits its cell
    move(CellCentre(*g, 1, 0));
    // The long text in row 1, column 0 is wider than its cell, so hovering it shows the tooltip
    // with the full text.
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->text(), QString("un testo troppo lungo per la colonna"));
    // A key hides it, and so does leaving the grid.
    QTest::keyClick(g.get(), Qt::Key_Shift);
    QVERIFY(!tip->isVisible());
    move(CellCentre(*g, 1, 0));
    QVERIFY(tip->isVisible());
    // Leave is sent to the grid, not to the viewport, and it raises MouseLeave, hides the tooltip
    // and sets MouseRow to -1.
    QEvent left(QEvent::Leave);
    QCoreApplication::sendEvent(g.get(), &left);
    QCOMPARE(leave.count(), 1);
    QVERIFY(!tip->isVisible());
    QCOMPARE(g->MouseRow(), -1);
    move(CellCentre(*g, 0, 0));
    // After a leave, the next move counts as a fresh entry and raises MouseEnter again.
    QCOMPARE(enter.count(), 2);
    // No tooltips when they are switched off.
    g->SetAutoToolTips(false);
    move(CellCentre(*g, 1, 0));
    QVERIFY(!tip->isVisible());
}

void TestListGridInput::themeChangeReappliesPalette() {
    // A named theme puts its palette back after a theme change.
    ListGrid g;
    // The grid is never shown; the theme change event is sent straight to it.
    g.SetThemeColor(0);
    g.SetBackColorSel(0x123456);
    QSignalSpy theme(&g, &ListGrid::ThemeChanged);
    QEvent change(QEvent::ThemeChange);
    QCoreApplication::sendEvent(&g, &change);
    QCOMPARE(theme.count(), 1);
    // Theme 0 puts back its own selection colour over the one the host set just before the event.
    QCOMPARE(g.BackColorSel(), 0xC56A31u);
    // Theme 5, and 6 (the system's, whose colours the widget palette gives), keep the host's colours.
    for (const int keeping : {5, 6}) {
        g.SetThemeColor(keeping);
        g.SetBackColorSel(0x123456);
        QCoreApplication::sendEvent(&g, &change);
        QCOMPARE(g.BackColorSel(), 0x123456u);
    }
    // ThemeChanged is raised once for each of the three theme change events, whether or not the
    // colours were reset.
    QCOMPARE(theme.count(), 3);
}

QTEST_MAIN(TestListGridInput)
#include "tst_listgrid_input.moc"
