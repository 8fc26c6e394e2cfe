// Keyboard, mouse, wheel, focus, tooltip and in-place editing of ListGrid.
#include "grid/GridAccessible.h"
#include "grid/GridRules.h"
#include "grid/GridSort.h"
#include "grid/ListGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>

namespace tempix {

namespace {

// True when index is a row position from 0 through last inclusive; with last at -1 (no rows) it is
// false for every index.
bool ValidRow(int index, int last) {
    return index >= 0 && index <= last;
}

// Packs mouse buttons into bits: left 1, right 2, middle 4, so left and right held together give
// 3; any other button adds nothing.
int ButtonMask(Qt::MouseButtons buttons) {
    int mask = 0;
    if (buttons & Qt::LeftButton)
        mask |= 1;
    if (buttons & Qt::RightButton)
        mask |= 2;
    if (buttons & Qt::MiddleButton)
        mask |= 4;
    return mask;
}

} // namespace

// Packs modifiers the same way: Shift 1, Control 2, Alt 4, so Shift+Control gives 3; keyPressEvent
// tests bit 1 to decide on range extension.
int ListGrid::ShiftMask(Qt::KeyboardModifiers modifiers) const {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= 1;
    if (modifiers & Qt::ControlModifier)
        mask |= 2;
    if (modifiers & Qt::AltModifier)
        mask |= 4;
    return mask;
}

// ---------------------------------------------------------------- hit testing

int ListGrid::HitRow(int y) const {
    // Walks rows down from m_topRow, adding each height. With DataTop 20 and rows 18 high, y 40
    // lies past the first row (ending at 38) and inside the second (38 to 56), so m_topRow+1 is
    // returned.
    int top = DataTop();
    if (y < top)
        return -1;
    for (int pos = m_topRow; pos <= m_lastRow; ++pos) {
        const int h = RowAt(pos).height;
        if (y < top + h)
            return pos;
        top += h;
        // Stops once the running top passes the viewport bottom, so rows below the visible area
        // never count as hit; a y below the last row gives -1.
        if (top > viewport()->height())
            break;
    }
    return -1;
}

int ListGrid::HitColPosition(int x) const {
    // Tests only displayed columns and returns the display position, not the column number;
    // callers map it through m_colOrder.
    for (int pos : DisplayedColumns()) {
        const ColumnRecord& c = m_cols[size_t(m_colOrder[size_t(pos)])];
        if (x >= c.left && x < c.left + c.widthPx)
            return pos;
    }
    return -1;
}

// Column number whose right edge is under the mouse in the header row, or -1.
int ListGrid::ResizeEdgeAt(int x, int y) const {
    // Only the header band below the caption counts, so a grid with m_headerHeight 0 never offers
    // a resize edge.
    if (m_headerHeight == 0 || y < m_captionHeight || y >= m_captionHeight + m_headerHeight)
        return -1;
    for (int pos : DisplayedColumns()) {
        const int colNo = m_colOrder[size_t(pos)];
        const ColumnRecord& c = m_cols[size_t(colNo)];
        // Allows 3 pixels on each side: a right edge at x 120 is caught for x 117 through 123. The
        // first displayed column that matches wins.
        if (std::abs(x - (c.left + c.widthPx)) <= 3)
            return colNo;
    }
    return -1;
}

// ---------------------------------------------------------------- keyboard

void ListGrid::MoveCurrentRow(int newRow, bool extend) {
    // With no rows nothing moves. The target is clamped, so PageDown past the end lands on
    // m_lastRow and Up from row 0 (asking for -1) stays at 0.
    if (m_lastRow < 0)
        return;
    newRow = std::clamp(newRow, 0, m_lastRow);
    // With no current column, the first column in display order is used, or 0 when there are none.
    const int col = m_col < 0 ? (m_colOrder.empty() ? 0 : m_colOrder[0]) : m_col;
    ClearSelection();
    // Extending needs an anchor; without one, only the new row is selected and it becomes the
    // anchor for later extends.
    if (extend && m_anchorRow >= 0) {
        SelectRange(m_anchorRow, newRow);
    } else {
        RowAt(newRow).flags |= 4;
        m_anchorRow = newRow;
    }
    SetCurrent(newRow, col);
    EnsureRowVisible(newRow);
    emit SelectionChanged();
    Repaint();
}

// direction is -1 or 1. Hidden columns are stepped over in display order; when no visible column
// lies that way, pos stays on the current column.
void ListGrid::MoveCurrentCol(int direction) {
    if (m_lastRow < 0 || m_row < 0)
        return;
    const int n = static_cast<int>(m_colOrder.size());
    int pos =
        static_cast<int>(std::find(m_colOrder.begin(), m_colOrder.end(), m_col < 0 ? 0 : m_col) - m_colOrder.begin());
    for (int p = pos + direction; p >= 0 && p < n; p += direction) {
        if (m_cols[size_t(m_colOrder[size_t(p)])].visible) {
            pos = p;
            break;
        }
    }
    SetCurrent(m_row, m_colOrder[size_t(pos)]);
    // Columns at or before FreezeAtCol never move the horizontal bar. A column left of m_firstCol
    // is scrolled to directly; one that is out of view or cut by the right edge is scrolled to,
    // capped at the bar maximum.
    if (pos > m_p.FreezeAtCol) {
        if (pos < m_firstCol)
            horizontalScrollBar()->setValue(pos);
        else {
            const QRect r = CellRect(m_row, m_col);
            if (r.isEmpty() || r.right() >= viewport()->width())
                horizontalScrollBar()->setValue(std::min(pos, horizontalScrollBar()->maximum()));
        }
    }
    Repaint();
}

void ListGrid::keyPressEvent(QKeyEvent* event) {
    HideToolTip();
    const int key = event->key();
    const int shift = ShiftMask(event->modifiers());
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    bool consumed = false;
    // A page is the number of rows that fit from m_topRow, never less than 1. With m_row 10 and 8
    // fitting rows, PageDown asks for 18 and PageUp for 2, both clamped later.
    const int page = std::max(1, m_lastRow < 0 ? 1 : VisibleRowsFrom(m_topRow));
    // Shift extends only when bit 1 of MultiSelect is set; otherwise Shift+arrow moves like a
    // plain arrow.
    const bool extend = (shift & 1) && (m_p.MultiSelect & 1);
    switch (key) {
    case Qt::Key_Up:
        MoveCurrentRow(m_row < 0 ? 0 : m_row - 1, extend);
        break;
    case Qt::Key_Down:
        MoveCurrentRow(m_row + 1, extend);
        break;
    case Qt::Key_PageUp:
        MoveCurrentRow(m_row - page, extend);
        break;
    case Qt::Key_PageDown:
        // With no current row (-1), the page is counted from row 0.
        MoveCurrentRow(std::max(m_row, 0) + page, extend);
        break;
    case Qt::Key_Home:
        MoveCurrentRow(0, extend);
        break;
    case Qt::Key_End:
        MoveCurrentRow(m_lastRow, extend);
        break;
    case Qt::Key_Left:
        MoveCurrentCol(-1);
        break;
    case Qt::Key_Right:
        MoveCurrentCol(1);
        break;
    case Qt::Key_Space:
        // Space toggles the row check only with RowCheckBoxes on a valid row. Otherwise it falls
        // to the typed-character path below, where KeyPress still reports it but it never opens
        // the editor.
        if (m_p.RowCheckBoxes && ValidRow(m_row, m_lastRow)) {
            ToggleRowCheck(m_row);
            consumed = true;
        }
        break;
    case Qt::Key_A:
        // Ctrl+A selects every row only when bit 2 of MultiSelect is set.
        if (ctrl && (m_p.MultiSelect & 2) && m_lastRow >= 0) {
            SelectRange(0, m_lastRow);
            emit SelectionChanged();
            Repaint();
            consumed = true;
        }
        break;
    case Qt::Key_F2:
        // With bit 4 of EditTrigger, F2 opens the editor on the current cell with its text
        // selected.
        if ((m_p.EditTrigger & 4) && ValidRow(m_row, m_lastRow))
            consumed = OpenEditor(m_row, m_col < 0 ? 0 : m_col, CellText(m_row, m_col), true);
        break;
    case Qt::Key_Delete:
        consumed = DeleteKey();
        break;
    case Qt::Key_Insert:
        consumed = InsertKey();
        break;
    default:
        break;
    }

    const QString text = event->text();
    // Only printable characters (code 32 and up) typed without Control or Alt reach this path, and
    // only when no action above took the key.
    if (!consumed && !text.isEmpty() && text[0].unicode() >= 32 &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const char16_t code = text[0].unicode();
        emit KeyPress(code);
        // With bit 32 of EditTrigger, typing starts an edit. The character passes through the
        // column's input filter; a 0 result opens nothing, and any other result replaces the cell
        // text, with the cursor after it.
        if ((m_p.EditTrigger & 32) && ValidRow(m_row, m_lastRow) && key != Qt::Key_Space) {
            const int col = m_col < 0 ? 0 : m_col;
            const char16_t filtered = gridrules::FilterEditChar(code, m_cols[size_t(col)].inputFilter);
            if (filtered != 0 && OpenEditor(m_row, col, QString(QChar(filtered)), false)) {
                emit EditKeyPress(col, filtered);
                consumed = true;
            }
        }
    }
    // KeyDown reports 0 as the key when the grid acted on it. The event is always accepted, so
    // keys never propagate to the parent widget.
    emit KeyDown(consumed ? 0 : key, shift);
    event->accept();
}

void ListGrid::keyReleaseEvent(QKeyEvent* event) {
    emit KeyUp(event->key(), ShiftMask(event->modifiers()));
    event->accept();
}

bool ListGrid::ToggleRowCheck(int position) {
    const uint32_t id = RowAt(position).id;
    // Flips bit 2 of the row's flags. The id is taken first, so the return value tells whether the
    // row outlived the RowCheckChanged handlers; it is false when they removed it.
    RowAt(position).flags ^= 2;
    Repaint();
    emit RowCheckChanged(position);
    return PositionOfRow(id, position) >= 0;
}

// Every event below may reach a handler that adds or removes rows: after each one the row is looked up
// again by its id, and the key's action is dropped when the row is gone.
bool ListGrid::DeleteKey() {
    // Returns false when the key does nothing here, so keyPressEvent passes it on in KeyDown. Past
    // this check it returns true, even when a handler cancels.
    if (!m_p.AllowDelete || m_lastRow < 0 || IsEditing() || !ValidRow(m_row, m_lastRow))
        return false;
    int row = m_row;
    const int col = m_col < 0 ? 0 : m_col;
    const ColumnRecord& c = m_cols[size_t(col)];
    const uint32_t id = RowAt(row).id;
    bool cancel = false;
    // With FocusRectMode 2, Delete clears the current cell instead of removing the row. A locked
    // column, or one of data type 3 (the True/False cells PressCheckBox toggles), removes the row
    // instead.
    if (m_p.FocusRectMode == 2 && !c.locked && c.dataType != 3) {
        // One Cancel answers both questions: clear this cell?
        emit BeforeEdit(row, col, cancel);
        if ((row = PositionOfRow(id, row)) < 0)
            return true;
        emit BeforeDelete(row, cancel);
        if (cancel || (row = PositionOfRow(id, row)) < 0)
            return true;
        bool refuse = false;
        emit AfterEdit(row, col, QString(), refuse);
        if (refuse || (row = PositionOfRow(id, row)) < 0)
            return true;
        // An empty string is stored through the same path as a committed edit, and the change is
        // recorded in m_cellsChanged.
        StoreCellText(row, col, QString(), true);
        m_cellsChanged = true;
        return true;
    }
    emit BeforeDelete(row, cancel);
    if (cancel || (row = PositionOfRow(id, row)) < 0)
        return true;
    RemoveRow(row);
    // RemoveRow may leave m_row past the new end, so the current cell is set again only when m_row
    // still names a row.
    if (ValidRow(m_row, m_lastRow))
        RowColSet(m_row, m_col);
    emit AfterDelete();
    return true;
}

bool ListGrid::InsertKey() {
    if (!m_p.AllowInsert || IsEditing())
        return false;
    // BeforeInsert is told row 0 when there is no current row, while AddItem is given -1 in that
    // case and m_row otherwise.
    const int row = m_row < 0 ? 0 : m_row;
    bool cancel = false;
    emit BeforeInsert(row, cancel);
    if (cancel)
        return true;
    int position = AddItem(QString(), m_row < 0 ? -1 : m_row, false, true, false);
    // A negative position means AddItem added no row.
    if (position < 0)
        return true;
    const uint32_t id = RowAt(position).id;
    RowColSet(position, m_col);
    if ((position = PositionOfRow(id, position)) >= 0)
        emit AfterInsert(position);
    return true;
}

// ---------------------------------------------------------------- mouse

void ListGrid::PressHeader(const QPoint& at) {
    // With AllowColumnResizing, a press on a column's right edge starts a resize and records the
    // start x and width for mouseMoveEvent. Any other header press keeps the column's display
    // position until release.
    const int edge = m_p.AllowColumnResizing ? ResizeEdgeAt(at.x(), at.y()) : -1;
    if (edge >= 0) {
        m_resizeCol = edge;
        m_resizeStartX = at.x();
        m_resizeStartWidth = m_cols[size_t(edge)].widthPx;
    } else {
        m_pressedHeader = HitColPosition(at.x());
        viewport()->update();
    }
}

// A press on a row's check box (column 0 with RowCheckBoxes) or on a check-box cell toggles it.
// Returns false when a RowCheckChanged handler removed the row.
bool ListGrid::PressCheckBox(int row, int col, const QPoint& at) {
    const ColumnRecord& c = m_cols[size_t(col)];
    // The row check box spans from the column's left edge to m_checkBoxSize + 4 pixels right of
    // it.
    if (col == 0 && m_p.RowCheckBoxes && at.x() >= c.left && at.x() < c.left + m_checkBoxSize + 4) {
        return ToggleRowCheck(row);
    }
    // A data type 3 cell stores "True" when its cell flag bit 2 is clear and "False" when it is
    // set. Nothing happens for a locked column, a row with flag 512, or a press off every
    // displayed column.
    if (c.dataType == 3 && !c.locked && !(RowAt(row).flags & 512) && HitColPosition(at.x()) >= 0) {
        const uint32_t id = RowAt(row).id;
        const bool on = !(RowAt(row).cells[size_t(col)].flags & 2);
        StoreCellText(row, col, on ? QStringLiteral("True") : QStringLiteral("False"), true);
        emit RowCheckChanged(row);
        return PositionOfRow(id, row) >= 0;
    }
    // A press anywhere else changes nothing, and the row still exists.
    return true;
}

bool ListGrid::InHeader(const QPoint& at) const {
    return m_headerHeight > 0 && at.y() >= m_captionHeight && at.y() < m_captionHeight + m_headerHeight;
}

void ListGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // MouseDown fires first, for every button. Then any open edit is committed and the grid takes
    // focus; only the left button goes on to hit-test and select.
    emit MouseDown(ButtonMask(event->button()), ShiftMask(event->modifiers()), at.x(), at.y());
    HideToolTip();
    if (IsEditing())
        CommitEdit(true);
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;

    if (InHeader(at)) {
        PressHeader(at);
        return;
    }

    int row = HitRow(at.y());
    if (row < 0)
        return;
    const int pos = HitColPosition(at.x());
    const int col = pos >= 0 ? m_colOrder[size_t(pos)] : (m_col < 0 ? 0 : m_col);
    const uint32_t id = RowAt(row).id;
    if (!PressCheckBox(row, col, at))
        return;
    // The row survived the check-box handlers, but they may have moved it, so its position is
    // looked up again by id.
    row = PositionOfRow(id, row);

    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // MultiSelect 0, or a plain click in any mode but 2, selects only the clicked row and makes it
    // the anchor. Mode 2, or Ctrl, toggles the row. Shift otherwise selects from the anchor (else
    // the current row, else this row).
    if (m_p.MultiSelect == 0 || (!ctrl && !shift && m_p.MultiSelect != 2)) {
        ClearSelection();
        RowAt(row).flags |= 4;
        m_anchorRow = row;
    } else if (m_p.MultiSelect == 2 || ctrl) {
        RowAt(row).flags ^= 4;
        m_anchorRow = row;
    } else {
        const int from = m_anchorRow >= 0 ? m_anchorRow : (m_row >= 0 ? m_row : row);
        ClearSelection();
        SelectRange(from, row);
    }
    // Drag selection is armed for mouseMoveEvent whenever multi-selection is on; mouseReleaseEvent
    // disarms it.
    m_selectDrag = m_p.MultiSelect != 0;
    SetCurrent(row, col);
    EnsureRowVisible(row);
    emit SelectionChanged();
    Repaint();
}

void ListGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit MouseMove(ButtonMask(event->buttons()), ShiftMask(event->modifiers()), at.x(), at.y());
    m_mouseRow = HitRow(at.y());
    const int pos = HitColPosition(at.x());
    // m_mouseRow and m_mouseCol hold the cell under the mouse, or -1 off the cells; leaveEvent
    // resets them.
    m_mouseCol = pos >= 0 ? m_colOrder[size_t(pos)] : -1;

    if (m_resizeCol >= 0) {
        ColumnRecord& c = m_cols[size_t(m_resizeCol)];
        // The width follows the mouse from the press, never under 4 pixels. A start width of 100
        // at x 200 becomes 50 at x 150, and 4 at x 90. The early return skips hover and tooltips
        // while resizing.
        c.widthPx = c.basePx = std::max(4, m_resizeStartWidth + at.x() - m_resizeStartX);
        c.width = FromPixels(c.widthPx, true);
        c.userSized = true;
        UpdateLayout();
        UpdateScrollBars();
        viewport()->update();
        return;
    }
    const bool inHeader = InHeader(at);
    viewport()->setCursor(m_p.AllowColumnResizing && ResizeEdgeAt(at.x(), at.y()) >= 0 ? Qt::SplitHCursor
                                                                                       : Qt::ArrowCursor);
    const int hot = inHeader ? pos : -1;
    // m_hotHeader always tracks the hovered header position, but a repaint follows only with
    // AllowColumnHover.
    if (hot != m_hotHeader) {
        m_hotHeader = hot;
        if (m_p.AllowColumnHover)
            Repaint();
    }
    // Drag selection reselects from the anchor to the row under the mouse on each move, unless the
    // press began on a header.
    if ((event->buttons() & Qt::LeftButton) && m_selectDrag && m_mouseRow >= 0 && m_pressedHeader < 0) {
        ClearSelection();
        SelectRange(m_anchorRow >= 0 ? m_anchorRow : m_mouseRow, m_mouseRow);
        SetCurrent(m_mouseRow, m_mouseCol >= 0 ? m_mouseCol : m_col);
        emit SelectionChanged();
        Repaint();
    }
    // A tooltip is shown only while no mouse button is held.
    if (m_p.AutoToolTips && !event->buttons() && m_mouseRow >= 0 && m_mouseCol >= 0)
        ShowToolTip(m_mouseRow, m_mouseCol, at);
    else
        HideToolTip();
}

void ListGrid::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit MouseUp(ButtonMask(event->button()), ShiftMask(event->modifiers()), at.x(), at.y());
    m_selectDrag = false;
    // A resize ends on release wherever the mouse is: the layout is refreshed once, then
    // ColumnSizeChanged and Click fire.
    if (m_resizeCol >= 0) {
        const int col = m_resizeCol;
        m_resizeCol = -1;
        RefreshStep();
        emit ColumnSizeChanged(col, m_cols[size_t(col)].bindFlags);
        emit Click();
        return;
    }
    if (m_pressedHeader >= 0) {
        const int pressed = m_pressedHeader;
        m_pressedHeader = -1;
        // A release outside the header, or off every column, counts as neither a click nor a move.
        const int target = InHeader(at) ? HitColPosition(at.x()) : -1;
        if (target == pressed) {
            if (m_p.AllowColumnSort)
                onHeaderClicked(pressed, event->modifiers());
            else
                emit ColumnClick(pressed);
        } else if (target >= 0 && (m_p.AllowColumnSwap || m_p.AllowColumnDrag)) {
            if (m_p.AllowColumnSwap) {
                // Both values are display positions. With order [A,B,C,D], pressing at 0 and
                // releasing at 2 swaps to [C,B,A,D]; with AllowColumnDrag alone, A moves to give
                // [B,C,A,D].
                std::swap(m_colOrder[size_t(pressed)], m_colOrder[size_t(target)]);
            } else {
                const int moved = m_colOrder[size_t(pressed)];
                m_colOrder.erase(m_colOrder.begin() + pressed);
                m_colOrder.insert(m_colOrder.begin() + target, moved);
            }
            RefreshStep();
        }
        Repaint();
        emit Click();
        return;
    }
    const int row = HitRow(at.y());
    const int pos = HitColPosition(at.x());
    if (row >= 0 && pos >= 0) {
        const int col = m_colOrder[size_t(pos)];
        const CellRecord& cell = RowAt(row).cells[size_t(col)];
        // CellImageClick fires only when the grid has an image list, the cell has an image, and
        // cell flag bit 4 is clear.
        if (m_images && cell.image > 0 && !(cell.flags & 4))
            emit CellImageClick(row, col);
    }
    emit Click();
    // With bit 8 of EditTrigger, a left-button release on the current row over a column opens the
    // editor on the current cell with its text selected.
    if ((m_p.EditTrigger & 8) && row >= 0 && row == m_row && pos >= 0 && event->button() == Qt::LeftButton)
        OpenEditor(m_row, m_col, CellText(m_row, m_col), true);
}

void ListGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The second press of a quick double click arrives as this event: where a press acts (a heading, a
    // check box) it acts again, so two quick clicks sort twice or toggle twice.
    if (event->button() == Qt::LeftButton) {
        HideToolTip();
        if (IsEditing())
            CommitEdit(true);
        if (InHeader(at)) {
            PressHeader(at);
        } else if (const int row = HitRow(at.y()); row >= 0) {
            if (const int pos = HitColPosition(at.x()); pos >= 0)
                PressCheckBox(row, m_colOrder[size_t(pos)], at);
        }
    }
    // DblClick fires for every button. With bit 16 of EditTrigger, a double click on the current
    // row over a column also opens the editor.
    emit DblClick();
    const int row = HitRow(at.y());
    if ((m_p.EditTrigger & 16) && row >= 0 && row == m_row && HitColPosition(at.x()) >= 0)
        OpenEditor(m_row, m_col, CellText(m_row, m_col), true);
}

void ListGrid::onHeaderClicked(int col, Qt::KeyboardModifiers modifiers) {
    // Ctrl is passed as true both to GridSort::HeaderClick and to HeaderSortRequested.
    GridSort::HeaderClick(*this, col, (modifiers & Qt::ControlModifier) != 0);
    emit HeaderSortRequested(col, (modifiers & Qt::ControlModifier) != 0);
}

void ListGrid::wheelEvent(QWheelEvent* event) {
    // The wheel scrolls through the message hook (GridHook), after this.
    event->accept();
}

// ---------------------------------------------------------------- focus, enter/leave, theme

void ListGrid::focusInEvent(QFocusEvent* event) {
    // The focus is noted through the message hook (GridHook), after this.
    QAbstractScrollArea::focusInEvent(event);
    // A screen reader entering the grid reads its current cell.
    GridAccessible::CurrentChanged(*this);
}

void ListGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
}

void ListGrid::enterEvent(QEnterEvent* event) {
    QAbstractScrollArea::enterEvent(event);
}

void ListGrid::leaveEvent(QEvent* event) {
    // Tooltip, hot header and MouseLeave are handled through the message hook (GridHook), after this.
    QAbstractScrollArea::leaveEvent(event);
    // Nothing counts as under the mouse after it leaves; the repaint shows that state.
    m_mouseRow = -1;
    m_mouseCol = -1;
    Repaint();
}

void ListGrid::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
        // A new style or palette (a theme change comes through the message hook).
        ApplyTheme();
        RefreshStep();
        break;
    case QEvent::FontChange:
        // Only a font change sets m_fitDirty; style and palette changes reapply the theme instead.
        m_fitDirty = true;
        RefreshStep();
        break;
    default:
        break;
    }
}

bool ListGrid::viewportEvent(QEvent* event) {
    // A scroll bar that comes or goes changes the room the stretch column fills: lay out again before
    // the next paint (not here, where showing a bar would resize the viewport again inside this call).
    if (event->type() == QEvent::Resize && m_stretchCol >= 0) {
        m_layoutPending = true;
        m_scrollPending = true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ListGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    RefreshStep();
}

// ---------------------------------------------------------------- tooltip

void ListGrid::ShowToolTip(int row, int col, const QPoint& at) {
    // A row or column out of range hides any tooltip already shown.
    if (!ValidRow(row, m_lastRow) || col < 0 || col >= Cols()) {
        HideToolTip();
        return;
    }
    const QString text = CellText(row, col);
    // For example, text 130 pixels wide in a cell 134 wide shows the tooltip, because 130 is more
    // than 134 - 6 = 128.
    const QRect cr = CellRect(row, col);
    const CellRecord& cell = RowAt(row).cells[size_t(col)];
    // Only text that the cell cuts off needs the tooltip.
    if (text.isEmpty() || cr.isEmpty() || QFontMetrics(CellFont(cell)).horizontalAdvance(text) <= cr.width() - 6) {
        HideToolTip();
        return;
    }
    Q_UNUSED(at);
    QPalette pal = m_toolTip->palette();
    pal.setColor(QPalette::Window, ToColor(0x80000018));
    pal.setColor(QPalette::WindowText, ToColor(0x80000017));
    m_toolTip->setPalette(pal);
    m_toolTip->setFont(CellFont(cell));
    m_toolTip->setText(text);
    m_toolTip->adjustSize();
    // The tooltip is placed at the cell's left edge, 2 pixels below the cell, in screen
    // coordinates.
    m_toolTip->move(viewport()->mapToGlobal(QPoint(cr.left(), cr.bottom() + 2)));
    m_toolTip->show();
}

void ListGrid::HideToolTip() {
    if (m_toolTip && m_toolTip->isVisible())
        m_toolTip->hide();
}

// ---------------------------------------------------------------- in-place editor

bool ListGrid::IsEditing() const {
    // An open edit is marked only by m_editRow being 0 or more; CommitEdit sets it back to -1.
    return m_editRow >= 0;
}

void ListGrid::ForceCellEdit(int lNewRow, int lNewCol, bool bBlankCell) {
    // Nothing happens when FixRef rejects the row and column.
    if (!FixRef(lNewRow, lNewCol))
        return;
    const uint32_t id = RowAt(lNewRow).id;
    RowColSet(lNewRow, lNewCol);
    if ((lNewRow = PositionOfRow(id, lNewRow)) < 0)
        return;
    // A blank edit starts empty with the cursor in place; otherwise the cell text is shown fully
    // selected.
    OpenEditor(lNewRow, lNewCol, bBlankCell ? QString() : CellText(lNewRow, lNewCol), !bBlankCell);
}

bool ListGrid::OpenEditor(int position, int col, const QString& initial, bool selectAll) {
    // The lambda is run again after each handler, because AllowEdit, the row count, the column
    // lock or row flag 512 may have changed.
    const auto editable = [&] {
        return m_p.AllowEdit && ValidRow(position, m_lastRow) && col >= 0 && col < Cols() &&
               !m_cols[size_t(col)].locked && !(RowAt(position).flags & 512);
    };
    if (!editable())
        return false;
    // The handlers of AfterEdit (closing a previous editor) and BeforeEdit may add or remove rows:
    // the row is found again after each, and the editor stays closed when it is gone.
    const uint32_t id = RowAt(position).id;
    if (IsEditing()) {
        CommitEdit(true);
        if ((position = PositionOfRow(id, position)) < 0 || !editable())
            return false;
    }
    bool cancel = false;
    emit BeforeEdit(position, col, cancel);
    // If a BeforeEdit handler opened an editor itself, this call gives up and leaves that editor
    // open.
    if (cancel || (position = PositionOfRow(id, position)) < 0 || !editable() || IsEditing())
        return false;
    EnsureRowVisible(position);
    m_editRow = position;
    m_editRowId = id;
    m_editCol = col;
    const CellRecord& cell = RowAt(position).cells[size_t(col)];
    m_editor->setFont(CellFont(cell));
    // The low two bits of the cell alignment choose the editor alignment: 1 centres, 2 aligns
    // right, anything else aligns left, always vertically centred.
    const int h = cell.alignment & 3;
    m_editor->setAlignment((h == 1 ? Qt::AlignHCenter : h == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    QPalette pal = m_editor->palette();
    pal.setColor(QPalette::Base, ToColor(m_p.BackColorEdit));
    pal.setColor(QPalette::Text, ToColor(m_p.ForeColorEdit));
    m_editor->setPalette(pal);
    m_editor->setText(initial);
    // selectAll selects the whole text so typing replaces it; otherwise the cursor goes to the end
    // without a selection, so a first typed character is followed, not replaced.
    if (selectAll)
        m_editor->selectAll();
    else
        m_editor->end(false);
    PlaceEditor();
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    return true;
}

void ListGrid::PlaceEditor() {
    if (m_editRow < 0)
        return;
    // The edited row is found again by id, since rows may have moved since the editor opened.
    m_editRow = std::max(PositionOfRow(m_editRowId, m_editRow), 0);
    // While redraw is on and a layout or scroll update is pending, placement is skipped and the
    // old geometry stays.
    if (m_redraw && (m_layoutPending || m_scrollPending))
        return;
    const QRect r = CellRect(m_editRow, m_editCol);
    // A cell out of view gives an empty rectangle and a zero-size editor; otherwise the editor
    // sits one pixel inside the cell.
    if (r.isEmpty())
        m_editor->setGeometry(QRect(0, 0, 0, 0));
    else
        m_editor->setGeometry(r.adjusted(1, 1, -1, -1));
}

bool ListGrid::CommitEdit(bool store) {
    if (m_editRow < 0)
        return true;
    const uint32_t id = m_editRowId;
    int row = PositionOfRow(id, m_editRow);
    const int col = m_editCol;
    const QString text = m_editor->text();
    const bool hadFocus = m_editor->hasFocus();
    // The edit state is cleared and the editor hidden before AfterEdit, so handlers see IsEditing
    // false and a nested CommitEdit returns at once.
    m_editRow = -1;
    m_editCol = -1;
    m_editor->hide();
    // Focus returns to the grid only if the editor had it, so a commit caused by focus moving
    // elsewhere does not pull focus back.
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    // Escape (store false) and a removed row both end here with nothing stored.
    if (!store || row < 0)
        return true;
    bool cancel = false;
    emit AfterEdit(row, col, text, cancel);
    // A cancel returns false with the editor already closed and the text not stored.
    if (cancel)
        return false;
    // The handler may have cleared the grid or removed, added or moved rows: store into the edited
    // row wherever it is now, and nowhere when it is gone.
    if ((row = PositionOfRow(id, row)) < 0)
        return true;
    StoreCellText(row, col, text, true);
    m_cellsChanged = true;
    return true;
}

bool ListGrid::eventFilter(QObject* watched, QEvent* event) {
    // Only events for the editor while an edit is open are handled here; all others go to the base
    // filter.
    if (watched != m_editor || m_editRow < 0)
        return QAbstractScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Return and Enter store, Escape discards; both are consumed, so the editor never receives
        // them.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            CommitEdit(true);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            CommitEdit(false);
            return true;
        }
        const QString text = key->text();
        // Printable characters and Backspace (code 8) pass through the column filter. A 0 result
        // swallows the key, a different character is inserted in its place, and an unchanged one
        // goes on to the editor.
        if (!text.isEmpty() && (text[0].unicode() >= 32 || text[0].unicode() == 8)) {
            const char16_t code = text[0].unicode();
            const char16_t filtered = gridrules::FilterEditChar(code, m_cols[size_t(m_editCol)].inputFilter);
            emit EditKeyPress(m_editCol, filtered);
            if (filtered == 0)
                return true;
            if (filtered != code) {
                m_editor->insert(QString(QChar(filtered)));
                return true;
            }
        }
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        // Leaving the grid stores the value; moving the focus back to the grid does too.
        QWidget* next = QApplication::focusWidget();
        // Focus leaving the editor for any widget other than the grid stores the edit.
        if (next != this)
            CommitEdit(true);
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

} // namespace tempix
