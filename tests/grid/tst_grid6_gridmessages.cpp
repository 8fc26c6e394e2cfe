// The eight messages the grid takes through its own hook, each reaching its action once and
// after the grid's ordinary handling; and header clicks sorting the rows.
#include "grid/GridHook.h"
#include "grid/GridSort.h"
#include "grid/ListGrid.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace tempix;

namespace {

// Builds a grid with cols columns of width 1500 and rows rows whose cells read "r<row>c<col>". The
// cells are joined by tabs so AddItem puts each part in its own column; for example, MakeGrid(2)
// adds "r0c0\tr0c1" and "r1c0\tr1c1". The rows go in between SetRedraw(false) and SetRedraw(true).
// The 300 by 200 size is what the scrolling tests rely on to give the vertical bar a range.
std::unique_ptr<ListGrid> MakeGrid(int rows, int cols = 2) {
    auto g = std::make_unique<ListGrid>();
    for (int c = 0; c < cols; ++c)
        g->AddColumn(QStringLiteral("C%1").arg(c), 1500);
    g->SetRedraw(false);
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < cols; ++c)
            cells << QStringLiteral("r%1c%2").arg(r).arg(c);
        g->AddItem(cells.join(u'\t'));
    }
    g->SetRedraw(true);
    g->resize(300, 200);
    return g;
}

// Sends a wheel event to the viewport at a fixed point, with an empty pixel delta. Only the angle
// delta passed in and the modifiers decide the scroll.
void Wheel(ListGrid& g, QPoint delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF at(20, 40);
    QWheelEvent e(at, g.viewport()->mapToGlobal(at), QPoint(), delta, Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(g.viewport(), &e);
}

// Sends a mouse move with no buttons to the viewport, where the grid's mouse input arrives.
void Move(ListGrid& g, QPoint at) {
    QMouseEvent e(QEvent::MouseMove, at, g.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g.viewport(), &e);
}

// position is a display position. ColOrder maps it to the column index that CellRect needs. The y
// coordinate is the middle of the header band, which lies below the caption.
QPoint HeaderCentre(const ListGrid& g, int position) {
    const int col = g.ColOrder()[size_t(position)];
    const QRect cell = g.CellRect(0, col);
    return QPoint(cell.center().x(), g.CaptionHeight() + g.HeaderHeight() / 2);
}

// Counts paint events on the object it filters. Returning false lets every paint go on as usual.
class PaintCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

class TestGridMessages : public QObject {
    Q_OBJECT

private slots:
    void gridHooksItselfWithTheEightMessages();
    void focusIsNotedAndRepainted();
    void killFocusClosesTheEditorWhenTheFocusLeft();
    void mouseEnterAfterTheMoveAndLeave();
    void wheelScrollsOneStepPerMessage_data();
    void wheelScrollsOneStepPerMessage();
    void scrollBarActionsScrollOnce_data();
    void scrollBarActionsScrollOnce();
    void thumbTrackingFollowsScrollTrack();
    void themeChangeRaisesAndReapplies();
    void headerClicksSort();
    void sortTrianglesShowColumnsAndDirections();
};

// Constructing a grid is enough to hook it. Its before table stays empty, and its after table
// holds exactly the eight listed messages and not 513.
void TestGridMessages::gridHooksItselfWithTheEightMessages() {
    ListGrid g;
    QVERIFY(GridHook::IsHooked(&g));
    const HookRecord* record = GridHook::HookFind(&g);
    QVERIFY(record);
    QCOMPARE(record->before.Count(), 0);
    QCOMPARE(record->after.Count(), 8);
    for (const int m : {7, 8, 512, 522, 675, 276, 277, 794})
        QVERIFY2(record->after.Contains(m), qPrintable(QString::number(m)));
    QVERIFY(!record->after.Contains(513));
}

void TestGridMessages::focusIsNotedAndRepainted() {
    // The focus frame depends on the focus, so both focus messages must repaint the rows.
    auto g = MakeGrid(5);
    g->show();
    QVERIFY(QTest::qWaitForWindowExposed(g.get()));
    PaintCounter paints;
    g->viewport()->installEventFilter(&paints);
    for (const QEvent::Type type : {QEvent::FocusIn, QEvent::FocusOut}) {
        // Paints still pending from showing the window are handled first, so the reset count below
        // only sees paints caused by the focus event.
        QCoreApplication::processEvents();
        paints.count = 0;
        QFocusEvent focus(type);
        QCoreApplication::sendEvent(g.get(), &focus);
        // The repaint may be queued, so the check is retried until a paint arrives.
        QTRY_VERIFY(paints.count > 0);
    }
}

// The grid and a line edit share one active window, so real focus changes can be made, not only
// synthetic events.
void TestGridMessages::killFocusClosesTheEditorWhenTheFocusLeft() {
    QWidget window;
    auto* layoutGrid = new ListGrid(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 250);
    layoutGrid->AddColumn("C", 1500);
    layoutGrid->AddItem("vecchio");
    layoutGrid->resize(300, 200);
    layoutGrid->SetAllowEdit(true);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    int after = 0;
    connect(layoutGrid, &ListGrid::AfterEdit, this, [&] { ++after; });
    // Opening the editor on cell 0,0 moves the focus into it, as the check below confirms.
    layoutGrid->ForceCellEdit(0, 0);
    QVERIFY(layoutGrid->IsEditing());
    layoutGrid->Editor()->setText("nuovo");
    // Focus passing to the grid's own editor is not a loss: the edit goes on.
    QCOMPARE(QApplication::focusWidget(), layoutGrid->Editor());
    QFocusEvent toEditor(QEvent::FocusOut);
    QCoreApplication::sendEvent(layoutGrid, &toEditor);
    QVERIFY(layoutGrid->IsEditing());

    // The focus back on the grid with the editor still open, then on another control: the
    // kill-focus message stores the value and closes the editor.
    layoutGrid->setFocus();
    QCOMPARE(QApplication::focusWidget(), layoutGrid);
    QVERIFY(layoutGrid->IsEditing());
    // Moving the focus to the line edit closes the editor, raises AfterEdit once and leaves
    // "nuovo" in the cell.
    other->setFocus();
    QCOMPARE(QApplication::focusWidget(), other);
    QVERIFY(!layoutGrid->IsEditing());
    QCOMPARE(after, 1);
    QCOMPARE(layoutGrid->CellText(0, 0), QStringLiteral("nuovo"));
}

void TestGridMessages::mouseEnterAfterTheMoveAndLeave() {
    auto g = MakeGrid(5);
    QStringList order;
    connect(g.get(), &ListGrid::MouseMove, this, [&] { order << "MouseMove"; });
    connect(g.get(), &ListGrid::MouseEnter, this, [&] { order << "MouseEnter"; });
    connect(g.get(), &ListGrid::MouseLeave, this, [&] { order << "MouseLeave"; });
    // The first move raises MouseMove and then MouseEnter. The second, with the pointer already
    // inside, raises only MouseMove.
    Move(*g, QPoint(20, 40));
    Move(*g, QPoint(25, 45));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(g.get(), &leave);
    QCoreApplication::sendEvent(g.get(), &leave); // nothing entered since: no second MouseLeave
    // After a leave, the next move counts as entering again, which gives the final MouseMove,
    // MouseEnter pair.
    Move(*g, QPoint(20, 40));
    // The grid's own handling (MouseMove) comes first, the hook's MouseEnter after it.
    QCOMPARE(order, (QStringList{"MouseMove", "MouseEnter", "MouseMove", "MouseLeave", "MouseMove", "MouseEnter"}));
}

// Every row starts from top row 5 and first scrolled column 0. A negative vertical delta of any
// size moves one row down to 6, and a positive one moves up to 4. Control or a horizontal delta
// moves one column instead, and a zero delta moves nothing.
void TestGridMessages::wheelScrollsOneStepPerMessage_data() {
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("firstCol");
    QTest::newRow("down one notch") << QPoint(0, -120) << 0 << 6 << 0;
    QTest::newRow("down a big turn: still one row") << QPoint(0, -1000) << 0 << 6 << 0;
    QTest::newRow("down a fraction of a notch") << QPoint(0, -1) << 0 << 6 << 0;
    QTest::newRow("up one notch") << QPoint(0, 120) << 0 << 4 << 0;
    QTest::newRow("Control: columns") << QPoint(0, -120) << int(Qt::ControlModifier) << 5 << 1;
    QTest::newRow("sideways wheel: columns") << QPoint(-120, 0) << 0 << 5 << 1;
    QTest::newRow("no turn") << QPoint(0, 0) << 0 << 5 << 0;
}

void TestGridMessages::wheelScrollsOneStepPerMessage() {
    QFETCH(QPoint, delta);
    QFETCH(int, modifiers);
    QFETCH(int, top);
    QFETCH(int, firstCol);
    auto g = MakeGrid(60, 8);
    // Setting the bar's value to 5 makes row 5 the top row, the common start for every data row.
    g->verticalScrollBar()->setValue(5);
    QCOMPARE(g->TopRow(), 5);
    QSignalSpy scroll(g.get(), &ListGrid::Scroll);
    Wheel(*g, delta, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(g->TopRow(), top);
    QCOMPARE(g->FirstScrolledCol(), firstCol);
    // Scroll is raised exactly once when the top row or the first column changed, and not at all
    // for the zero delta.
    QCOMPARE(scroll.count(), top != 5 || firstCol != 0 ? 1 : 0);
}

// For page down and bottom, the test function turns the top into a value read from the bar,
// because both depend on its size: -1 becomes 10 plus the page step, and -2 becomes the bar's
// maximum.
void TestGridMessages::scrollBarActionsScrollOnce_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("top");
    QTest::newRow("line down") << int(QAbstractSlider::SliderSingleStepAdd) << 11;
    QTest::newRow("line up") << int(QAbstractSlider::SliderSingleStepSub) << 9;
    QTest::newRow("page down") << int(QAbstractSlider::SliderPageStepAdd) << -1;
    QTest::newRow("top") << int(QAbstractSlider::SliderToMinimum) << 0;
    QTest::newRow("bottom") << int(QAbstractSlider::SliderToMaximum) << -2;
}

void TestGridMessages::scrollBarActionsScrollOnce() {
    QFETCH(int, action);
    QFETCH(int, top);
    auto g = MakeGrid(60);
    QScrollBar* bar = g->verticalScrollBar();
    // Starting at 10, line down gives 11, line up gives 9 and top gives 0.
    bar->setValue(10);
    if (top == -1)
        top = 10 + bar->pageStep();
    if (top == -2)
        top = bar->maximum();
    QSignalSpy scroll(g.get(), &ListGrid::Scroll);
    bar->triggerAction(QAbstractSlider::SliderAction(action));
    QCOMPARE(g->TopRow(), top);
    QCOMPARE(bar->value(), top);
    // Each action that moves the bar raises Scroll once and keeps TopRow equal to the bar's value.
    QCOMPARE(scroll.count(), 1);
    // At the end of the range a further step changes nothing and raises nothing.
    bar->setValue(bar->maximum());
    scroll.clear();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(scroll.count(), 0);
}

void TestGridMessages::thumbTrackingFollowsScrollTrack() {
    auto g = MakeGrid(60);
    QScrollBar* bar = g->verticalScrollBar();
    // Holding the slider down while setting its position acts as a thumb drag, with no mouse
    // involved.
    bar->setSliderDown(true);
    bar->setSliderPosition(20);
    QCOMPARE(g->TopRow(), 20); // ScrollTrack is on by default: the rows follow the thumb
    bar->setSliderDown(false);

    g->SetScrollTrack(false);
    bar->setSliderDown(true);
    bar->setSliderPosition(30);
    QCOMPARE(g->TopRow(), 20); // the rows wait for the thumb to be released
    bar->setSliderDown(false);
    // Releasing the slider applies the held position of 30 at once.
    QCOMPARE(g->TopRow(), 30);
}

// The two colors are set by hand after SetThemeColor(0). The ThemeChange event then raises
// ThemeChanged once and replaces both with the values the test expects, not the ones set here.
void TestGridMessages::themeChangeRaisesAndReapplies() {
    ListGrid g;
    g.SetThemeColor(0);
    g.SetBackColorSel(0x123456);
    g.SetGridColor(0x010203);
    QSignalSpy theme(&g, &ListGrid::ThemeChanged);
    QEvent change(QEvent::ThemeChange);
    QCoreApplication::sendEvent(&g, &change);
    QCOMPARE(theme.count(), 1);
    QCOMPARE(g.BackColorSel(), 0xC56A31u);
    QCOMPARE(g.GridColor(), 0xF9BE96u);
}

void TestGridMessages::headerClicksSort() {
    // The grid starts empty with two columns. The rows are added after SetAllowColumnSort(true),
    // in the order b, c, a.
    auto g = MakeGrid(0, 2);
    g->SetAllowColumnSort(true);
    for (const char* row : {"b\t2", "c\t1", "a\t3"})
        g->AddItem(QString::fromUtf8(row));
    g->show();
    QVERIFY(QTest::qWaitForWindowExposed(g.get()));
    QSignalSpy done(g.get(), &ListGrid::SortComplete);
    QSignalSpy columnClick(g.get(), &ListGrid::ColumnClick);
    auto column = [&](int col) {
        QStringList out;
        for (int r = 0; r < g->Rows(); ++r)
            out << g->CellText(r, col);
        return out;
    };
    // Clicking the first header sorts ascending by column 0, and a second click on it reverses the
    // order.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, HeaderCentre(*g, 0));
    QCOMPARE(column(0), (QStringList{"a", "b", "c"}));
    QCOMPARE(g->PrimarySortColumn(), 0);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, HeaderCentre(*g, 0));
    QCOMPARE(column(0), (QStringList{"c", "b", "a"}));
    // A Control click on the second header makes column 1 the secondary sort column. Each of the
    // three clicks raised SortComplete, and none raised ColumnClick while sorting is allowed.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, HeaderCentre(*g, 1));
    QCOMPARE(g->SecondarySortColumn(), 1);
    QCOMPARE(done.count(), 3);
    QCOMPARE(columnClick.count(), 0);
    // Without AllowColumnSort a click is only reported.
    g->SetAllowColumnSort(false);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, HeaderCentre(*g, 1));
    QCOMPARE(done.count(), 3);
    QCOMPARE(columnClick.count(), 1);
}

void TestGridMessages::sortTrianglesShowColumnsAndDirections() {
    auto g = MakeGrid(4, 3);
    g->show();
    QVERIFY(QTest::qWaitForWindowExposed(g.get()));
    // The unsorted grab is the baseline, so pixels already drawn in the shadow color before any
    // sort never count as triangle pixels.
    const QImage unsorted = g->viewport()->grab().toImage();
    // Shadow-coloured pixels that were not there before any sort, per line of the triangle's box
    // at the right end of the column's header.
    auto lines = [&](int position, int height) {
        const QImage image = g->viewport()->grab().toImage();
        const QRgb shadow = g->ToColor(0x80000010).rgb();
        const QRect cell = g->CellRect(0, g->ColOrder()[size_t(position)]);
        const int top = g->CaptionHeight() + 6;
        QList<int> counts;
        for (int y = top; y < top + height; ++y) {
            int n = 0;
            for (int x = cell.right() - 14; x <= cell.right(); ++x)
                if (image.pixel(x, y) == shadow && unsorted.pixel(x, y) != shadow)
                    ++n;
            counts << n;
        }
        return counts;
    };
    const QList<int> none{0, 0, 0, 0, 0};
    tempix::GridSort::HeaderClick(*g, 0, false); // ascending: the point at the top
    QCOMPARE(lines(0, 5), (QList<int>{1, 3, 5, 7, 9}));
    QCOMPARE(lines(1, 5), none);
    tempix::GridSort::HeaderClick(*g, 0, false); // descending: the point at the bottom
    QCOMPARE(lines(0, 5), (QList<int>{9, 7, 5, 3, 1}));
    tempix::GridSort::HeaderClick(*g, 2, true); // the secondary column gets the small one
    QCOMPARE(lines(0, 5), (QList<int>{9, 7, 5, 3, 1}));
    // The secondary triangle is smaller: 3 lines that widen downward and end at 6 pixels, while
    // the primary keeps its own triangle.
    const QList<int> small = lines(2, 3);
    QVERIFY2(small.first() < small.last() && small.last() == 6, qPrintable(QDebug::toString(small)));
    QCOMPARE(lines(1, 5), none);
    tempix::GridSort::HeaderClick(*g, 1, false); // a new primary: the others lose their triangles
    QCOMPARE(lines(0, 5), none);
    QCOMPARE(lines(2, 5), none);
    QCOMPARE(lines(1, 5), (QList<int>{1, 3, 5, 7, 9}));
}

QTEST_MAIN(TestGridMessages)
#include "tst_grid6_gridmessages.moc"
