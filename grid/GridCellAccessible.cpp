/*
 * Represents one grid cell or column heading as an accessibility object. It is bound to a ListGrid
 * by a stable row id and a column number rather than by display position. Each query turns the row
 * id back into the current display position through PositionOfRow, keeping the last result as a
 * hint. As a result the same object stays correct while rows are reordered, and it reports itself
 * invalid once its row is gone or its column is hidden. Text, geometry and state are computed live
 * from the grid, and the parent table is found through Qt's interface registry.
 */
#include "grid/GridCellAccessible.h"

#include "grid/GridAccessible.h"
#include "grid/ListGrid.h"

#include <QLineEdit>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace tempix {

GridCellAccessible::GridCellAccessible(ListGrid* grid, uint32_t rowId, int columnNumber)
    : m_grid(grid), m_rowId(rowId), m_column(columnNumber) {}

int GridCellAccessible::Position() const {
    if (!m_grid || IsHeading())
        return -1;
    // The hint is the last known position and is updated only when the row is found. A removed row
    // yields -1 and leaves the old hint in place.
    const int position = m_grid->PositionOfRow(m_rowId, m_hint);
    if (position >= 0)
        m_hint = position;
    return position;
}

bool GridCellAccessible::isValid() const {
    if (!m_grid || m_column < 0 || m_column >= m_grid->Cols() || !m_grid->ColVisible(m_column))
        return false;
    // A heading is valid only while the grid shows headings; a cell only while its row still
    // exists.
    return IsHeading() ? m_grid->ColumnHeaders() : Position() >= 0;
}

QObject* GridCellAccessible::object() const {
    // No QObject stands behind a cell.
    return nullptr;
}

QWindow* GridCellAccessible::window() const {
    return m_grid ? m_grid->window()->windowHandle() : nullptr;
}

QAccessibleInterface* GridCellAccessible::parent() const {
    return m_grid ? QAccessible::queryAccessibleInterface(m_grid.data()) : nullptr;
}

QAccessibleInterface* GridCellAccessible::child(int) const {
    return nullptr;
}

int GridCellAccessible::childCount() const {
    return 0;
}

int GridCellAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QAccessibleInterface* GridCellAccessible::childAt(int, int) const {
    return nullptr;
}

QString GridCellAccessible::text(QAccessible::Text t) const {
    if (!isValid())
        return {};
    const QString heading = m_grid->ColHeading(m_column);
    if (IsHeading())
        return t == QAccessible::Name ? heading : QString();
    switch (t) {
    case QAccessible::Name:
        // A check box says what it holds, not the text behind it.
        if (m_grid->ColType(m_column) == 3)
            return m_grid->CellChecked(Position(), m_column) ? QStringLiteral("sì") : QStringLiteral("no");
        // A plain cell's name is its displayed text, and its description is its column heading.
        return m_grid->CellText(Position(), m_column);
    case QAccessible::Description:
        return heading;
    default:
        return {};
    }
}

// Cells cannot be edited through accessibility, so the text is left unchanged.
void GridCellAccessible::setText(QAccessible::Text, const QString&) {}

QRect GridCellAccessible::rect() const {
    if (!isValid())
        return {};
    const QRect local = IsHeading() ? m_grid->HeadingRect(m_column) : m_grid->CellRect(Position(), m_column);
    if (local.isEmpty())
        return {};
    // The viewport-local rectangle is moved to screen coordinates. An empty one, such as a
    // scrolled-out row, stays empty and state() reads it as offscreen.
    return QRect(m_grid->viewport()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role GridCellAccessible::role() const {
    return IsHeading() ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State GridCellAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    if (rect().isEmpty()) {
        s.invisible = true;
        s.offscreen = true;
    }
    if (IsHeading())
        return s;
    const int position = Position();
    s.selectable = true;
    s.focusable = true;
    s.selected = isSelected();
    int current = m_grid->Col();
    // With no current column, the first visible column counts as current, as in
    // GridAccessible::CurrentChanged.
    if (current < 0) {
        const std::vector<int> columns = GridAccessible::VisibleColumns(*m_grid);
        current = columns.empty() ? -1 : columns.front();
    }
    s.focused = position == m_grid->Row() && m_column == current &&
                (m_grid->hasFocus() || (m_grid->Editor() && m_grid->Editor()->hasFocus()));
    // A cell is read-only when editing is off for the grid or its column or row is locked.
    s.readOnly = !m_grid->AllowEdit() || m_grid->ColLocked(m_column) || m_grid->RowLocked(position);
    if (m_grid->ColType(m_column) == 3) {
        s.checkable = true;
        s.checked = m_grid->CellChecked(position, m_column);
    }
    return s;
}

void* GridCellAccessible::interface_cast(QAccessible::InterfaceType t) {
    // Only the table-cell interface is offered; every other type gives null.
    return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
}

bool GridCellAccessible::isSelected() const {
    const int position = Position();
    if (position < 0)
        return false;
    // A highlighted current row shows as selected, and reads so.
    return m_grid->RowSelected(position) || (position == m_grid->Row() && m_grid->FocusRowHighlight());
}

QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const {
    auto* grid = static_cast<GridAccessible*>(table());
    // Headings and grids without headings have no header cell. Otherwise the table's cached
    // heading object is returned.
    if (!grid || IsHeading() || !m_grid->ColumnHeaders())
        return {};
    return {grid->Cell(-1, m_column)};
}

QList<QAccessibleInterface*> GridCellAccessible::rowHeaderCells() const {
    return {};
}

int GridCellAccessible::columnIndex() const {
    if (!m_grid)
        return -1;
    const std::vector<int> columns = GridAccessible::VisibleColumns(*m_grid);
    const auto it = std::find(columns.begin(), columns.end(), m_column);
    // The index among visible columns in display order, or -1 while the column is hidden.
    return it == columns.end() ? -1 : static_cast<int>(it - columns.begin());
}

int GridCellAccessible::rowIndex() const {
    return Position();
}

int GridCellAccessible::columnExtent() const {
    return 1;
}

int GridCellAccessible::rowExtent() const {
    return 1;
}

// The parent is always the owning grid's table interface.
QAccessibleInterface* GridCellAccessible::table() const {
    return parent();
}

} // namespace tempix
