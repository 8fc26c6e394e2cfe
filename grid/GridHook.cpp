/*
 * Keeps one HookRecord per hooked widget in a map keyed by the widget's address. Each record has a
 * HookDispatcher, a child of the widget, that filters events on the widget, its viewport and its
 * scroll bars. The dispatcher turns each event into a HookMessage with a message number and packed
 * wParam and lParam. It then checks the record's before and after MessageTables: the before call
 * may take the event, and the after call runs once CallPrevious has done the widget's own
 * handling. Records are looked up again by key after each handler call, because a handler may
 * unhook the widget.
 */
#include "grid/GridHook.h"

#include "grid/ListGrid.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QThread>
#include <QWheelEvent>
#include <algorithm>
#include <map>
#include <memory>
#include <syslog.h>

namespace tempix {

// ---------------------------------------------------------------- message tables

QString MessageTable::Add(int message) {
    // ALL_MESSAGES is stored in the count slot itself, so Contains answers true for every message
    // until Delete clears the table.
    if (message == ALL_MESSAGES) {
        m_entries[0] = ALL_MESSAGES;
        return {};
    }
    if (Contains(message))
        return {};
    // The count is checked before the free-slot scan, so once it reaches MSG_ENTRIES an addition
    // fails even where a deletion has left a 0.
    if (m_entries[0] >= MSG_ENTRIES)
        return QStringLiteral(
            "Message table overflow: raise MSG_ENTRIES or add ALL_MESSAGES instead of single messages");
    // A 0 left by Delete below the count is filled first; only when there is none does the count
    // grow, e.g. from 3 to 4 with the message in entry 4.
    for (int i = 1; i <= m_entries[0]; ++i) {
        if (m_entries[static_cast<size_t>(i)] == 0) {
            m_entries[static_cast<size_t>(i)] = message;
            return {};
        }
    }
    m_entries[static_cast<size_t>(++m_entries[0])] = message;
    return {};
}

QString MessageTable::Delete(int message) {
    if (message == ALL_MESSAGES) {
        // Clears the count too, which also ends an ALL_MESSAGES setting.
        m_entries.fill(0);
        return {};
    }
    for (int i = 1; i <= m_entries[0]; ++i) {
        if (m_entries[static_cast<size_t>(i)] == message) {
            // The count is not lowered, so later entries keep their slots and Add reuses this gap.
            m_entries[static_cast<size_t>(i)] = 0;
            return {};
        }
    }
    // The number is shown in upper-case hexadecimal, e.g. 522 gives "Message &H20A not found in
    // table".
    return QStringLiteral("Message &H") + QString::number(static_cast<quint32>(message), 16).toUpper() +
           QStringLiteral(" not found in table");
}

bool MessageTable::Contains(int message) const {
    if (m_entries[0] == ALL_MESSAGES)
        return true;
    for (int i = 1; i <= m_entries[0]; ++i)
        if (m_entries[static_cast<size_t>(i)] == message)
            return true;
    return false;
}

// ---------------------------------------------------------------- records and errors

namespace {

using Records = std::map<QString, std::unique_ptr<HookRecord>>;

Records& AllRecords() {
    static Records records;
    return records;
}

// The collection is keyed like the window handles it once held: the address as decimal text + "h".
QString KeyOf(const QWidget* window) {
    // E.g. a widget at address 4096 gets the key "4096h".
    return QString::number(reinterpret_cast<quintptr>(window)) + u'h';
}

void Report(const char* routine, const QString& message) {
    const QString line = QStringLiteral("ListGrid.") + QLatin1String(routine) + QStringLiteral(": ") + message;
    // Each failure goes both to the system log and to the grid's error reporter.
    syslog(LOG_USER | LOG_WARNING, "%s", line.toUtf8().constData());
    ListGrid::ReportError(message + u'.', QStringLiteral("Error in ListGrid.") + QLatin1String(routine));
}

// The events whose previous handling is running inside the hook; the dispatcher lets them through.
QSet<const QEvent*>& Passing() {
    // Holds the events that CallPrevious is re-sending, so the filter does not hook them a second
    // time as they pass through it again.
    static QSet<const QEvent*> passing;
    return passing;
}

// Maps Qt buttons and modifiers onto the bits the handler reads; buttons and modifiers not listed
// add nothing.
qint64 KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    qint64 state = 0;
    if (buttons & Qt::LeftButton)
        state |= 0x0001;
    if (buttons & Qt::RightButton)
        state |= 0x0002;
    if (modifiers & Qt::ShiftModifier)
        state |= 0x0004;
    if (modifiers & Qt::ControlModifier)
        state |= MK_CONTROL;
    if (buttons & Qt::MiddleButton)
        state |= 0x0010;
    return state;
}

qint64 PackPoint(QPoint p) {
    // Each coordinate is cut to 16 bits, so negatives wrap: x 10 and y -1 give 0xFFFF000A.
    return static_cast<qint64>(static_cast<quint16>(p.x())) | (static_cast<qint64>(static_cast<quint16>(p.y())) << 16);
}

class HookDispatcher : public QObject {
public:
    // As the window's child, the dispatcher dies with the window, which fires the destroyed
    // connection that HookWindow sets up. A scroll area gets its mouse events on the viewport, so
    // the viewport is filtered as well.
    HookDispatcher(QWidget* window, QString key) : QObject(window), m_window(window), m_key(std::move(key)) {
        auto* area = qobject_cast<QAbstractScrollArea*>(window);
        m_viewport = area ? area->viewport() : window;
        window->installEventFilter(this);
        if (m_viewport != window)
            m_viewport->installEventFilter(this);
        if (area) {
            Watch(area->horizontalScrollBar(), WM_HSCROLL);
            Watch(area->verticalScrollBar(), WM_VSCROLL);
        }
    }

    // Removes every filter and scroll-bar connection before UnhookWindow deletes the dispatcher;
    // the QPointer skips bars that are already gone.
    void Detach() {
        m_window->removeEventFilter(this);
        if (m_viewport)
            m_viewport->removeEventFilter(this);
        for (const auto& bar : m_bars) {
            if (bar) {
                bar->removeEventFilter(this);
                disconnect(bar, nullptr, this, nullptr);
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Events re-sent by CallPrevious pass here untouched, so the widget's own handling runs as
        // usual.
        if (Passing().contains(event))
            return false;
        HookMessage message;
        message.target = watched;
        message.event = event;
        if (!Translate(watched, event, message))
            return false;
        HookRecord* record = Record();
        if (!record)
            return false;
        // A before handler that sets handled consumes the event: returning true keeps it from the
        // widget.
        if (record->before.Contains(message.message)) {
            message.before = true;
            record->handler(message, record->callerValue);
            if (message.handled)
                return true;
        }
        // A message that is only in the before table goes on to the widget as usual.
        if (!record->after.Contains(message.message))
            return false;
        message.before = false;
        message.handled = false;
        // The widget's handling runs now, inside the filter, so the after handler sees its outcome
        // in result. Returning true afterwards keeps Qt from delivering the original event again.
        message.result = GridHook::CallPrevious(message);
        // The event has been through all of the widget's handling (and its parents' when it went
        // on to them): it must not be delivered a second time.
        event->accept();
        // Looked up again because the before handler, or the widget's handling, may have unhooked
        // the window and freed the record.
        if (HookRecord* still = Record())
            still->handler(message, still->callerValue);
        return true;
    }

private:
    void Watch(QScrollBar* bar, int msg) {
        m_bars.append(bar);
        bar->installEventFilter(this);
        // ActionCode drops every action except the six step, page and end actions.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, msg](int action) {
            const int code = ActionCode(action);
            if (code < 0)
                return;
            // Qt has already moved the slider (the previous handling); a "before" handler that takes
            // the message puts it back.
            if (!Action(bar, msg, code, bar->sliderPosition(), true))
                bar->setSliderPosition(bar->value());
        });
        // Thumb drags are not cancellable, so the before handler cannot put the slider back.
        connect(bar, &QAbstractSlider::sliderMoved, this,
                [this, bar, msg](int position) { Action(bar, msg, SB_THUMBTRACK, position, false); });
        connect(bar, &QAbstractSlider::sliderReleased, this,
                [this, bar, msg] { Action(bar, msg, SB_THUMBPOSITION, bar->sliderPosition(), false); });
    }

    static int ActionCode(int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return SB_LINEUP;
        case QAbstractSlider::SliderSingleStepAdd:
            return SB_LINEDOWN;
        case QAbstractSlider::SliderPageStepSub:
            return SB_PAGEUP;
        case QAbstractSlider::SliderPageStepAdd:
            return SB_PAGEDOWN;
        case QAbstractSlider::SliderToMinimum:
            return SB_TOP;
        case QAbstractSlider::SliderToMaximum:
            return SB_BOTTOM;
        default:
            return -1; // thumb moves arrive through sliderMoved
        }
    }

    // One scroll-bar action through the tables; false when a "before" handler took it.
    bool Action(QScrollBar* bar, int msg, int code, int position, bool cancellable) {
        HookRecord* record = Record();
        if (!record)
            return true;
        HookMessage message;
        message.target = bar;
        message.message = msg;
        // The action code goes in the low half and the position in the high half: SB_THUMBTRACK at
        // 300 gives 5 | 300<<16 = 0x012C0005.
        message.wParam = code | (static_cast<qint64>(static_cast<quint16>(position)) << 16);
        if (record->before.Contains(msg)) {
            message.before = true;
            record->handler(message, record->callerValue);
            if (message.handled && cancellable)
                return false;
        }
        // The after handler still runs when a before handler took a non-cancellable action, with
        // handled reset to false.
        if (HookRecord* still = Record(); still && still->after.Contains(msg)) {
            message.before = false;
            message.handled = false;
            still->handler(message, still->callerValue);
        }
        return true;
    }

    bool Translate(QObject* watched, QEvent* event, HookMessage& message) const {
        // The object an event came to decides whether it counts. Focus counts from the window or
        // viewport, mouse move and wheel only from the viewport, and leave and theme change only
        // from the window.
        const bool onWindow = watched == m_window;
        const bool onViewport = watched == m_viewport;
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (!onWindow && !onViewport)
                return false;
            message.message = event->type() == QEvent::FocusIn ? WM_SETFOCUS : WM_KILLFOCUS;
            return true;
        case QEvent::MouseMove: {
            if (!onViewport)
                return false;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            message.message = WM_MOUSEMOVE;
            message.wParam = KeyState(mouse->buttons(), mouse->modifiers());
            // The mouse-move point is in viewport coordinates, while the wheel below packs the
            // screen position.
            message.lParam = PackPoint(mouse->position().toPoint());
            return true;
        }
        case QEvent::Wheel: {
            if (!onViewport)
                return false;
            const auto* wheel = static_cast<QWheelEvent*>(event);
            const QPoint angle = wheel->angleDelta();
            // The vertical delta is used when there is one; a wheel turn that is only horizontal
            // uses the x delta.
            const int delta = angle.y() != 0 ? angle.y() : angle.x();
            message.message = WM_MOUSEWHEEL;
            // The delta is clamped to 16 bits and stored signed in the high half: Ctrl with a
            // delta of -120 gives 0xFF880008.
            message.wParam =
                KeyState(wheel->buttons(), wheel->modifiers()) |
                (static_cast<qint64>(static_cast<quint16>(static_cast<qint16>(std::clamp(delta, -32768, 32767))))
                 << 16);
            message.lParam = PackPoint(wheel->globalPosition().toPoint());
            return true;
        }
        case QEvent::Leave:
            // The grid's own Leave comes only when the mouse leaves the whole control, not when it
            // passes from the rows onto a scroll bar.
            if (!onWindow)
                return false;
            message.message = WM_MOUSELEAVE;
            return true;
        case QEvent::ThemeChange:
            if (!onWindow)
                return false;
            message.message = WM_THEMECHANGED;
            return true;
        case QEvent::MouseButtonRelease:
            // A button release on one of the scroll bars is reported as SB_ENDSCROLL, with no
            // position.
            for (const auto& bar : m_bars) {
                if (watched == bar) {
                    message.message = bar->orientation() == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL;
                    message.wParam = SB_ENDSCROLL;
                    return true;
                }
            }
            return false;
        default:
            return false;
        }
    }

    HookRecord* Record() const {
        // Fetched by key each time rather than kept, because the record can be erased while the
        // dispatcher still lives.
        const auto it = AllRecords().find(m_key);
        return it == AllRecords().end() ? nullptr : it->second.get();
    }

    QWidget* m_window;
    QPointer<QWidget> m_viewport;
    QList<QPointer<QScrollBar>> m_bars;
    QString m_key;
};

} // namespace

// ---------------------------------------------------------------- hooking

bool GridHook::HookWindow(QWidget* window, QObject* owner, HookHandler handler, qint64 callerValue) {
    // The checks run in this order and stop at the first failure, each with its own report.
    if (!window) {
        Report("HookWindow", QStringLiteral("Invalid window handle"));
        return false;
    }
    if (window->thread() != QThread::currentThread()) {
        Report("HookWindow", QStringLiteral("Window handle belongs to another process"));
        return false;
    }
    if (!owner || !handler) {
        Report("HookWindow", QStringLiteral("Callback method not found"));
        return false;
    }
    const QString key = KeyOf(window);
    // One record per widget: hooking the same widget again fails until it is unhooked or
    // destroyed.
    if (AllRecords().count(key) != 0) {
        Report("HookWindow", QStringLiteral("Window handle is already hooked"));
        return false;
    }
    auto record = std::make_unique<HookRecord>();
    record->window = window;
    record->owner = owner;
    record->handler = std::move(handler);
    record->callerValue = callerValue;
    auto* dispatcher = new HookDispatcher(window, key);
    record->dispatcher = dispatcher;
    AllRecords()[key] = std::move(record);
    // A destroyed window takes its record with it, so a new widget at the same address starts clean.
    QObject::connect(dispatcher, &QObject::destroyed, [key] { AllRecords().erase(key); });
    return true;
}

bool GridHook::UnhookWindow(QWidget* window) {
    const auto it = window ? AllRecords().find(KeyOf(window)) : AllRecords().end();
    if (it == AllRecords().end()) {
        Report("UnhookWindow", QStringLiteral("Window handle isn't hooked"));
        return false;
    }
    // The record is erased before the dispatcher is deleted; the destroyed connection then finds
    // no key left to erase.
    auto* dispatcher = static_cast<HookDispatcher*>(it->second->dispatcher);
    AllRecords().erase(it);
    dispatcher->Detach();
    delete dispatcher;
    return true;
}

HookRecord* GridHook::HookFind(QWidget* window) {
    // With no records at all, the report says hooking has not started, not that this widget is not
    // hooked.
    if (AllRecords().empty()) {
        Report("HookFind", QStringLiteral("Hooking hasn't been started"));
        return nullptr;
    }
    const auto it = window ? AllRecords().find(KeyOf(window)) : AllRecords().end();
    if (it == AllRecords().end()) {
        Report("HookFind", QStringLiteral("Window handle isn't hooked"));
        return nullptr;
    }
    return it->second.get();
}

bool GridHook::HookHandlerFound(QObject* owner, const HookHandler& handler) {
    if (!owner) {
        Report("HookHandler", QStringLiteral("Handler entry not found"));
        return false;
    }
    if (!handler) {
        Report("HookHandler", QStringLiteral("Callback method not found"));
        return false;
    }
    return true;
}

bool GridHook::IsHooked(QWidget* window) {
    return window && AllRecords().count(KeyOf(window)) != 0;
}

bool GridHook::HookAddMsg(QWidget* window, int message, int when) {
    HookRecord* record = HookFind(window);
    if (!record)
        return false;
    bool ok = true;
    // when may hold both bits. Each table is tried even if the other fails, and any failure makes
    // the result false.
    for (auto [bit, table] : {std::pair{MSG_BEFORE, &record->before}, std::pair{MSG_AFTER, &record->after}}) {
        if (!(when & bit))
            continue;
        if (const QString error = table->Add(message); !error.isEmpty()) {
            Report("HookAddMsg", error);
            ok = false;
        }
    }
    return ok;
}

bool GridHook::HookDelMsg(QWidget* window, int message, int when) {
    HookRecord* record = HookFind(window);
    if (!record)
        return false;
    bool ok = true;
    for (auto [bit, table] : {std::pair{MSG_BEFORE, &record->before}, std::pair{MSG_AFTER, &record->after}}) {
        if (!(when & bit))
            continue;
        if (const QString error = table->Delete(message); !error.isEmpty()) {
            Report("HookDelMsg", error);
            ok = false;
        }
    }
    return ok;
}

qint64 GridHook::CallerValue(QWidget* window) {
    const HookRecord* record = HookFind(window);
    // An unhooked widget gives 0, after HookFind has reported it.
    return record ? record->callerValue : 0;
}

void GridHook::SetCallerValue(QWidget* window, qint64 value) {
    if (HookRecord* record = HookFind(window))
        record->callerValue = value;
}

qint64 GridHook::CallPrevious(const HookMessage& message) {
    // Scroll-bar messages carry no event, so they give 0.
    if (!message.event || !message.target)
        return 0;
    Passing().insert(message.event);
    // sendEvent passes the event through the same filter again, where Passing lets it by. The
    // event leaves the set right after, so a later event at the same address is hooked again.
    const bool taken = QCoreApplication::sendEvent(message.target, message.event);
    Passing().remove(message.event);
    // 1 when the target's handling reported the event as taken, otherwise 0.
    return taken ? 1 : 0;
}

} // namespace tempix
