// The grid's side of the message hook: it hooks itself and acts on the eight messages it takes.
#include "grid/GridHook.h"
#include "grid/ListGrid.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace tempix {

void GridHook::AttachGrid(ListGrid& grid) {
    if (!HookWindow(
            &grid, &grid, [&grid](HookMessage& message, qint64) { GridMessage(grid, message); }, 0))
        return;
    // All after the widget's own handling, so the grid sees the state that handling left.
    for (const int message : {WM_SETFOCUS, WM_KILLFOCUS, WM_MOUSEMOVE, WM_MOUSEWHEEL, WM_MOUSELEAVE, WM_HSCROLL,
                              WM_VSCROLL, WM_THEMECHANGED})
        HookAddMsg(&grid, message, MSG_AFTER);
}

void GridHook::DetachGrid(ListGrid& grid) {
    if (IsHooked(&grid))
        UnhookWindow(&grid);
}

void GridHook::GridMessage(ListGrid& grid, HookMessage& message) {
    switch (message.message) {
    case WM_SETFOCUS:
        grid.m_hasFocus = true;
        grid.Repaint();
        break;
    case WM_KILLFOCUS: {
        // Focus moving into the grid's own editor is not a loss of focus for the edit.
        const QWidget* to = QApplication::focusWidget();
        const bool left = !to || (to != &grid && !grid.isAncestorOf(to));
        if (left && grid.IsEditing())
            grid.CommitEdit(true);
        grid.m_hasFocus = false;
        grid.Repaint();
        break;
    }
    case WM_MOUSEMOVE:
        if (!grid.m_mouseInside) {
            grid.m_mouseInside = true;
            emit grid.MouseEnter();
        }
        break;
    case WM_MOUSEWHEEL: {
        // Only the direction counts: one row (one column with Control) per message. A sideways
        // wheel has nothing else to scroll but the columns.
        const auto delta = static_cast<qint16>((message.wParam >> 16) & 0xFFFF);
        if (delta == 0)
            break;
        const auto* wheel = message.event && message.event->type() == QEvent::Wheel
                                ? static_cast<const QWheelEvent*>(message.event)
                                : nullptr;
        const bool horizontal = (message.wParam & MK_CONTROL) != 0 || (wheel && wheel->angleDelta().y() == 0);
        grid.ScrollAction(delta > 0 ? ListGrid::ScrollStep::LineBack : ListGrid::ScrollStep::LineForward, horizontal);
        break;
    }
    case WM_MOUSELEAVE:
        grid.HideToolTip();
        if (grid.m_hotHeader != -1) {
            grid.m_hotHeader = -1;
            grid.Repaint();
        }
        // Only a mouse that entered can leave: a stray leave report raises nothing.
        if (grid.m_mouseInside) {
            grid.m_mouseInside = false;
            emit grid.MouseLeave();
        }
        break;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const bool horizontal = message.message == WM_HSCROLL;
        QScrollBar* bar = horizontal ? grid.horizontalScrollBar() : grid.verticalScrollBar();
        switch (static_cast<int>(message.wParam & 0xFFFF)) {
        case SB_LINEUP:
            grid.ScrollAction(ListGrid::ScrollStep::LineBack, horizontal);
            break;
        case SB_LINEDOWN:
            grid.ScrollAction(ListGrid::ScrollStep::LineForward, horizontal);
            break;
        case SB_PAGEUP:
            grid.ScrollAction(ListGrid::ScrollStep::PageBack, horizontal);
            break;
        case SB_PAGEDOWN:
            grid.ScrollAction(ListGrid::ScrollStep::PageForward, horizontal);
            break;
        case SB_TOP:
            grid.ScrollAction(ListGrid::ScrollStep::First, horizontal);
            break;
        case SB_BOTTOM:
            grid.ScrollAction(ListGrid::ScrollStep::Last, horizontal);
            break;
        case SB_THUMBTRACK:
            // Without ScrollTrack the rows stay put while the thumb is dragged and move when it is
            // released; the bar is told before it decides whether to follow this move.
            bar->setTracking(grid.ScrollTrack());
            if (grid.ScrollTrack())
                bar->setValue(bar->sliderPosition()); // the packed position stops at 65535 rows
            break;
        case SB_ENDSCROLL:
            if (!grid.ScrollTrack())
                grid.Repaint();
            break;
        default:
            break;
        }
        break;
    }
    case WM_THEMECHANGED:
        emit grid.ThemeChanged();
        grid.ApplyTheme();
        grid.RefreshStep();
        break;
    default:
        break;
    }
}

} // namespace tempix
