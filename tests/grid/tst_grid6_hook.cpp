// The message hook: the table rules, the errors and their texts, and the order in which the
// widget's own handling and the hook's handler see each message.
#include "grid/GridHook.h"
#include "grid/ListGrid.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace tempix;

namespace {

// One log shared by Probe and the recorded handlers, so a single list shows the order of widget
// handling and hook calls. init() clears it before each test.
QStringList& Log() {
    static QStringList log;
    return log;
}

// A widget that notes every event it handles itself.
class Probe : public QWidget {
public:
    Probe() { setMouseTracking(true); }

protected:
    // Logs only the five event types these tests send, then passes every event on to
    // QWidget::event.
    bool event(QEvent* e) override {
        switch (e->type()) {
        case QEvent::FocusIn:
            Log() << "widget:FocusIn";
            break;
        case QEvent::FocusOut:
            Log() << "widget:FocusOut";
            break;
        case QEvent::MouseMove:
            Log() << "widget:MouseMove";
            break;
        case QEvent::Wheel:
            Log() << "widget:Wheel";
            break;
        case QEvent::Leave:
            Log() << "widget:Leave";
            break;
        default:
            break;
        }
        return QWidget::event(e);
    }
};

// One error as handed to the reporter: the message text and the title.
struct Reported {
    QString text;
    QString title;
};

} // namespace

class TestGridHook : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nothingHookedYet();
    void duplicatesAndReuseOfFreedEntries();
    void overflowAtThirtyTwo();
    void allMessages();
    void deletingUnknownMessage();
    void hookErrors();
    void afterEntriesRunAfterTheWidget();
    void beforeEntriesRunFirstAndMayTakeTheMessage();
    void messagesNotInTheTablesOnlyReachTheWidget();
    void messageParameters();
    void callerValue();
    void unhookStopsTheHandler();
    void scrollBarActionsAfterTheBarMoved();

private:
    QList<Reported> m_reported;
    QList<HookMessage> m_seen;
    // Returns a handler that logs "handler:<message>:before" or ":after". When takeBefore is set,
    // it marks the message handled in its before call. It then copies each message into m_seen.
    HookHandler Recorder(bool takeBefore = false);
};

void TestGridHook::init() {
    Log().clear();
    m_reported.clear();
    m_seen.clear();
    // Every error ListGrid reports during a test lands in m_reported. cleanup() removes the
    // reporter again, so it does not keep pointing at this object.
    ListGrid::SetErrorReporter([this](const QString& text, const QString& title) { m_reported.append({text, title}); });
}

void TestGridHook::cleanup() {
    ListGrid::SetErrorReporter(nullptr);
}

HookHandler TestGridHook::Recorder(bool takeBefore) {
    return [this, takeBefore](HookMessage& m, qint64) {
        Log() << QStringLiteral("handler:%1:%2").arg(m.message).arg(m.before ? "before" : "after");
        if (m.before && takeBefore)
            m.handled = true;
        m_seen.append(m);
    };
}

// Slots run in the order they are declared, so this one runs before any hooking test. Its text
// differs from the "isn't hooked" error that HookFind gives later.
void TestGridHook::nothingHookedYet() {
    // Runs first, while no widget of this process is hooked.
    Probe w;
    QVERIFY(!GridHook::HookFind(&w));
    QCOMPARE(m_reported.size(), 1);
    QCOMPARE(m_reported[0].text, QStringLiteral("Hooking hasn't been started."));
    QCOMPARE(m_reported[0].title, QStringLiteral("Error in ListGrid.HookFind"));
}

void TestGridHook::duplicatesAndReuseOfFreedEntries() {
    MessageTable t;
    QVERIFY(t.Add(7).isEmpty());
    QVERIFY(t.Add(7).isEmpty());
    QCOMPARE(t.Count(), 1);
    QVERIFY(t.Add(8).isEmpty());
    QVERIFY(t.Add(9).isEmpty());
    // Deleting 8 zeroes its entry, entry 2 since entries count from 1, but keeps the count at 3.
    QVERIFY(t.Delete(8).isEmpty());
    QCOMPARE(t.Count(), 3);
    QCOMPARE(t.Entry(2), 0);
    QVERIFY(!t.Contains(8));
    QVERIFY(t.Add(10).isEmpty()); // takes the freed entry
    QCOMPARE(t.Count(), 3);
    QCOMPARE(t.Entry(2), 10);
    QVERIFY(t.Add(11).isEmpty()); // no free entry left: appended
    QCOMPARE(t.Count(), 4);
    QCOMPARE(t.Entry(4), 11);
    QVERIFY(t.Contains(7) && t.Contains(9) && t.Contains(10) && t.Contains(11));
}

void TestGridHook::overflowAtThirtyTwo() {
    const QString overflow =
        QStringLiteral("Message table overflow: raise MSG_ENTRIES or add ALL_MESSAGES instead of single messages");
    MessageTable t;
    for (int m = 1; m <= MSG_ENTRIES; ++m)
        QVERIFY(t.Add(1000 + m).isEmpty());
    QCOMPARE(t.Count(), 32);
    QCOMPARE(t.Add(2000), overflow);
    QVERIFY(t.Add(1005).isEmpty()); // already there: nothing to add, no error
    // The count is checked before free entries are looked for.
    QVERIFY(t.Delete(1005).isEmpty());
    // Deleting 1005 freed an entry, yet the count is still 32, so 2000 is refused again.
    QCOMPARE(t.Add(2000), overflow);
    QVERIFY(!t.Contains(2000));
    // ALL_MESSAGES needs no entry.
    QVERIFY(t.Add(ALL_MESSAGES).isEmpty());
    QVERIFY(t.Contains(2000));
}

void TestGridHook::allMessages() {
    MessageTable t;
    QVERIFY(t.Add(7).isEmpty());
    QVERIFY(t.Add(ALL_MESSAGES).isEmpty());
    // With ALL_MESSAGES in the table, Count returns ALL_MESSAGES itself and Contains is true for
    // any message.
    QCOMPARE(t.Count(), ALL_MESSAGES);
    QVERIFY(t.Contains(7) && t.Contains(512) && t.Contains(123456));
    // Deleting ALL_MESSAGES empties the whole table, entry 7 included, so the next add goes into
    // entry 1.
    QVERIFY(t.Delete(ALL_MESSAGES).isEmpty());
    QCOMPARE(t.Count(), 0);
    QVERIFY(!t.Contains(7) && !t.Contains(512));
    QVERIFY(t.Add(8).isEmpty());
    QCOMPARE(t.Count(), 1);
    QCOMPARE(t.Entry(1), 8);
}

void TestGridHook::deletingUnknownMessage() {
    MessageTable t;
    QVERIFY(t.Add(7).isEmpty());
    // The error names the message in hexadecimal with a &H prefix: 512 is 0x200 and 794 is 0x31A.
    QCOMPARE(t.Delete(512), QStringLiteral("Message &H200 not found in table"));
    QCOMPARE(t.Delete(794), QStringLiteral("Message &H31A not found in table"));
    QCOMPARE(t.Count(), 1);
    QVERIFY(t.Contains(7));
}

void TestGridHook::hookErrors() {
    Probe w;
    Probe other;
    struct Case {
        std::function<bool()> call;
        QString text;
        QString routine;
    };
    // w is hooked before the cases, so the "already hooked" case and the HookDelMsg case have a
    // hooked window to act on.
    QVERIFY(GridHook::HookWindow(&w, &w, Recorder(), 0));
    const QList<Case> cases{
        {[&] { return GridHook::HookWindow(nullptr, &w, Recorder(), 0); }, "Invalid window handle", "HookWindow"},
        {[&] { return GridHook::HookWindow(&other, &w, nullptr, 0); }, "Callback method not found", "HookWindow"},
        {[&] { return GridHook::HookWindow(&other, nullptr, Recorder(), 0); }, "Callback method not found",
         "HookWindow"},
        {[&] { return GridHook::HookWindow(&w, &w, Recorder(), 0); }, "Window handle is already hooked", "HookWindow"},
        {[&] { return GridHook::UnhookWindow(&other); }, "Window handle isn't hooked", "UnhookWindow"},
        {[&] { return GridHook::HookFind(&other) != nullptr; }, "Window handle isn't hooked", "HookFind"},
        {[&] { return GridHook::HookAddMsg(&other, 7, MSG_AFTER); }, "Window handle isn't hooked", "HookFind"},
        {[&] { return GridHook::HookDelMsg(&w, 512, MSG_AFTER); }, "Message &H200 not found in table", "HookDelMsg"},
        {[&] { return GridHook::HookHandlerFound(nullptr, Recorder()); }, "Handler entry not found", "HookHandler"},
        {[&] { return GridHook::HookHandlerFound(&w, nullptr); }, "Callback method not found", "HookHandler"},
    };
    // Each failing call returns false or null and reports exactly one error. Its text is the case
    // text with a period added, and its title is "Error in ListGrid." plus the routine. HookAddMsg
    // on a window that is not hooked reports under HookFind.
    for (const Case& c : cases) {
        m_reported.clear();
        QVERIFY2(!c.call(), qPrintable(c.text));
        QCOMPARE(m_reported.size(), 1);
        QCOMPARE(m_reported[0].text, c.text + u'.');
        QCOMPARE(m_reported[0].title, QStringLiteral("Error in ListGrid.") + c.routine);
    }
    // None of the failing calls left other hooked.
    QVERIFY(!GridHook::IsHooked(&other));

    m_reported.clear();
    // Fills the before table with all 32 of its entries without any error.
    for (int m = 1; m <= MSG_ENTRIES; ++m)
        QVERIFY(GridHook::HookAddMsg(&w, 3000 + m, MSG_BEFORE));
    QVERIFY(m_reported.isEmpty());
    QVERIFY(!GridHook::HookAddMsg(&w, 7, MSG_BEFORE | MSG_AFTER)); // the after table still has room
    QCOMPARE(m_reported.size(), 1);
    QCOMPARE(m_reported[0].title, QStringLiteral("Error in ListGrid.HookAddMsg"));
    QVERIFY(m_reported[0].text.startsWith("Message table overflow: "));
    // The before table overflowed and the call returned false, yet 7 still went into the after
    // table.
    QVERIFY(GridHook::HookFind(&w)->after.Contains(7));
    QVERIFY(GridHook::UnhookWindow(&w));
}

void TestGridHook::afterEntriesRunAfterTheWidget() {
    Probe w;
    QVERIFY(GridHook::HookWindow(&w, &w, Recorder(), 0));
    GridHook::HookAddMsg(&w, WM_SETFOCUS, MSG_AFTER);
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&w, &in);
    // The widget handles the focus first, and the after call follows; WM_SETFOCUS reaches the
    // handler as 7.
    QCOMPARE(Log(), (QStringList{"widget:FocusIn", "handler:7:after"}));
    GridHook::UnhookWindow(&w);
}

void TestGridHook::beforeEntriesRunFirstAndMayTakeTheMessage() {
    Probe w;
    QVERIFY(GridHook::HookWindow(&w, &w, Recorder(), 0));
    GridHook::HookAddMsg(&w, WM_SETFOCUS, MSG_BEFORE | MSG_AFTER);
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&w, &in);
    QCOMPARE(Log(), (QStringList{"handler:7:before", "widget:FocusIn", "handler:7:after"}));
    QVERIFY(GridHook::UnhookWindow(&w));

    Log().clear();
    // Hooked again, now with a handler that takes every message in its before call.
    QVERIFY(GridHook::HookWindow(&w, &w, Recorder(true), 0));
    GridHook::HookAddMsg(&w, ALL_MESSAGES, MSG_BEFORE);
    GridHook::HookAddMsg(&w, WM_KILLFOCUS, MSG_AFTER);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&w, &out);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&w, &leave);
    // Taken in the "before" call: neither the widget nor the "after" entry sees them.
    QCOMPARE(Log(), (QStringList{"handler:8:before", "handler:675:before"}));
    GridHook::UnhookWindow(&w);
}

void TestGridHook::messagesNotInTheTablesOnlyReachTheWidget() {
    Probe w;
    QVERIFY(GridHook::HookWindow(&w, &w, Recorder(), 0));
    GridHook::HookAddMsg(&w, WM_SETFOCUS, MSG_AFTER);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&w, &out);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&w, &leave);
    // Only WM_SETFOCUS is in the table, so FocusOut and Leave reach the widget and never the
    // handler.
    QCOMPARE(Log(), (QStringList{"widget:FocusOut", "widget:Leave"}));
    GridHook::UnhookWindow(&w);
}

void TestGridHook::messageParameters() {
    Probe w;
    w.resize(200, 100);
    QVERIFY(GridHook::HookWindow(&w, &w, Recorder(), 0));
    GridHook::HookAddMsg(&w, WM_MOUSEMOVE, MSG_AFTER);
    GridHook::HookAddMsg(&w, WM_MOUSEWHEEL, MSG_AFTER);
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 40), QPointF(30, 40), Qt::NoButton, Qt::LeftButton,
                     Qt::ShiftModifier);
    QCoreApplication::sendEvent(&w, &move);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&w, &wheel);
    QCOMPARE(Log(), (QStringList{"widget:MouseMove", "handler:512:after", "widget:Wheel", "handler:522:after"}));
    // The mouse position is packed into lParam, with x in the low word and y in the high word: 30
    // and 40.
    QCOMPARE(m_seen[0].lParam & 0xFFFF, 30);
    QCOMPARE((m_seen[0].lParam >> 16) & 0xFFFF, 40);
    // wParam carries the held buttons and the modifiers as flags: 0x0001 for the left button and
    // 0x0004 for Shift. The flags come from the event's buttons argument, not its button argument.
    QCOMPARE(m_seen[0].wParam, 0x0001 | 0x0004); // left button, Shift
    // For the wheel, the high word of wParam holds the signed vertical delta, -240 here, and the
    // low word the modifier flags, MK_CONTROL for Control.
    QCOMPARE(static_cast<qint16>((m_seen[1].wParam >> 16) & 0xFFFF), -240);
    QCOMPARE(m_seen[1].wParam & 0xFFFF, MK_CONTROL);
    GridHook::UnhookWindow(&w);
}

// The value given to HookWindow is passed to every handler call. SetCallerValue replaces it for
// later calls, so the handler receives 42 and then 7.
void TestGridHook::callerValue() {
    Probe w;
    QList<qint64> values;
    QVERIFY(GridHook::HookWindow(
        &w, &w, [&](HookMessage&, qint64 value) { values << value; }, 42));
    GridHook::HookAddMsg(&w, WM_SETFOCUS, MSG_AFTER);
    QCOMPARE(GridHook::CallerValue(&w), 42);
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&w, &in);
    GridHook::SetCallerValue(&w, 7);
    QCoreApplication::sendEvent(&w, &in);
    QCOMPARE(values, (QList<qint64>{42, 7}));
    GridHook::UnhookWindow(&w);
}

void TestGridHook::unhookStopsTheHandler() {
    Probe w;
    QVERIFY(GridHook::HookWindow(&w, &w, Recorder(), 0));
    GridHook::HookAddMsg(&w, WM_SETFOCUS, MSG_AFTER);
    QVERIFY(GridHook::UnhookWindow(&w));
    QVERIFY(!GridHook::IsHooked(&w));
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&w, &in);
    QCOMPARE(Log(), QStringList{"widget:FocusIn"});
    // And it can be hooked again.
    QVERIFY(GridHook::HookWindow(&w, &w, Recorder(), 0));
    GridHook::UnhookWindow(&w);
}

void TestGridHook::scrollBarActionsAfterTheBarMoved() {
    QAbstractScrollArea area;
    // A plain scroll area with a range of 0 to 100 and a page step of 10.
    area.verticalScrollBar()->setRange(0, 100);
    area.verticalScrollBar()->setPageStep(10);
    QList<int> positions;
    QList<qint64> codes;
    bool take = false;
    QVERIFY(GridHook::HookWindow(
        &area, &area,
        [&](HookMessage& m, qint64) {
            // Only WM_VSCROLL is recorded: the slider position at call time and the action code in
            // the low word of wParam.
            if (m.message != WM_VSCROLL)
                return;
            positions << area.verticalScrollBar()->sliderPosition();
            codes << (m.wParam & 0xFFFF);
            if (m.before && take)
                m.handled = true;
        },
        0));
    GridHook::HookAddMsg(&area, WM_VSCROLL, MSG_AFTER);
    area.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    area.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    area.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    area.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // The bar's own move has happened when the handler hears of it.
    QCOMPARE(codes, (QList<qint64>{SB_LINEDOWN, SB_PAGEDOWN, SB_BOTTOM, SB_LINEUP}));
    // From 0, line down gives 1, page down 11, bottom 100 and line up 99. These are the positions
    // already reached when the handler runs.
    QCOMPARE(positions, (QList<int>{1, 11, 100, 99}));
    QCOMPARE(area.verticalScrollBar()->value(), 99);

    // A "before" entry that takes the action keeps the bar where it was.
    take = true;
    // WM_VSCROLL now sits in the before table as well, and take is set, so the before call marks
    // the action handled and the move to the minimum is not made.
    GridHook::HookAddMsg(&area, WM_VSCROLL, MSG_BEFORE);
    area.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(area.verticalScrollBar()->value(), 99);
    GridHook::UnhookWindow(&area);
}

QTEST_MAIN(TestGridHook)
#include "tst_grid6_hook.moc"
