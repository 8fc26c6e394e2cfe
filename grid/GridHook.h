#pragma once
// The grid's message hook: a widget's events that the grid needs beyond its ordinary handlers
// (focus, mouse move, wheel, mouse leave, scroll-bar actions, theme change) are given their
// message numbers and handed to an owner's handler, before and/or after the widget's own
// handling, as the per-widget "before" and "after" tables ask.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

class QEvent;
class QWidget;

namespace tempix {

class ListGrid;

inline constexpr int MSG_ENTRIES = 32;
inline constexpr int ALL_MESSAGES = -1;
// "when" bits of HookAddMsg / HookDelMsg.
inline constexpr int MSG_BEFORE = 1;
inline constexpr int MSG_AFTER = 2;

// Message numbers.
inline constexpr int WM_SETFOCUS = 7;
inline constexpr int WM_KILLFOCUS = 8;
inline constexpr int WM_HSCROLL = 276;
inline constexpr int WM_VSCROLL = 277;
inline constexpr int WM_MOUSEMOVE = 512;
inline constexpr int WM_MOUSEWHEEL = 522;
inline constexpr int WM_MOUSELEAVE = 675;
inline constexpr int WM_THEMECHANGED = 794;

// Scroll-bar actions: the low half of wParam of WM_HSCROLL / WM_VSCROLL (the high half holds the
// thumb position for SB_THUMBTRACK and SB_THUMBPOSITION).
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;
// Key state in the low half of WM_MOUSEWHEEL's wParam.
inline constexpr int MK_CONTROL = 0x0008;

// Entry 0 holds the count (ALL_MESSAGES = every message), entries 1..MSG_ENTRIES the messages;
// a deleted message leaves a 0 that the next addition reuses.
class MessageTable {
public:
    // Empty on success, otherwise the reason it failed.
    QString Add(int message);
    QString Delete(int message);
    bool Contains(int message) const;
    int Count() const { return m_entries[0]; }
    int Entry(int index) const { return m_entries[static_cast<size_t>(index)]; }

private:
    std::array<int, MSG_ENTRIES + 1> m_entries{};
};

// One message as the handler sees it.
struct HookMessage {
    QObject* target = nullptr; // the widget or scroll bar it came to
    QEvent* event = nullptr;   // the Qt event; none for a scroll-bar action
    int message = 0;
    qint64 wParam = 0;
    qint64 lParam = 0;
    bool before = false;  // true when the widget's own handling has not run yet
    bool handled = false; // set in the "before" call to skip the widget's own handling
    qint64 result = 0;    // in the "after" call: whether the widget's own handling took the event
};

using HookHandler = std::function<void(HookMessage& message, qint64 callerValue)>;

// What HookFind gives back about a hooked widget.
struct HookRecord {
    QPointer<QWidget> window;
    QPointer<QObject> owner;
    HookHandler handler;
    MessageTable before;
    MessageTable after;
    qint64 callerValue = 0;
    QObject* dispatcher = nullptr; // owned by the window
};

// Every failure is written to the system log as "ListGrid.<routine>: <message>" and handed to the
// grid's error reporter (ListGrid::ReportError) as "<message>." titled "Error in ListGrid.<routine>".
class GridHook {
public:
    static bool HookWindow(QWidget* window, QObject* owner, HookHandler handler, qint64 callerValue);
    static bool UnhookWindow(QWidget* window);
    static bool HookAddMsg(QWidget* window, int message, int when);
    static bool HookDelMsg(QWidget* window, int message, int when);
    // The record of a hooked widget, or null (reported) when it is not hooked.
    static HookRecord* HookFind(QWidget* window);
    // Checks that an owner has its handler: "Handler entry not found" without an owner,
    // "Callback method not found" without a handler.
    static bool HookHandlerFound(QObject* owner, const HookHandler& handler);
    static bool IsHooked(QWidget* window);
    static qint64 CallerValue(QWidget* window);
    static void SetCallerValue(QWidget* window, qint64 value);
    // Runs the widget's own handling of the message's event (outside the hook); its result.
    static qint64 CallPrevious(const HookMessage& message);

    // The grid hooks itself with the eight messages it acts on (in ListGridHook.cpp).
    static void AttachGrid(ListGrid& grid);
    static void DetachGrid(ListGrid& grid);
    static void GridMessage(ListGrid& grid, HookMessage& message);
};

} // namespace tempix
