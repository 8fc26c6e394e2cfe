// ListGrid members for sorting, finding, CSV export and the remembered column order.
#include "grid/ColOrderStore.h"
#include "grid/GridExport.h"
#include "grid/GridFind.h"
#include "grid/GridSort.h"
#include "grid/ListGrid.h"

#include <QSettings>
#include <algorithm>

namespace tempix {

namespace {

// A sort column given as a display position -> its column number; a negative position means
// "not given", one past the last column is taken as the last.
int ColumnAtPosition(const ListGrid& grid, int position) {
    const auto& order = grid.ColOrder();
    if (position < 0 || order.empty())
        return -1;
    return order[static_cast<size_t>(std::min(position, static_cast<int>(order.size()) - 1))];
}

const QString& CellTextOfSlot(const RowRecord& row, int col) {
    static const QString none;
    return static_cast<size_t>(col) < row.cells.size() ? row.cells[static_cast<size_t>(col)].text : none;
}

// The sort type that keeps a column's direction: -1 would flip it, so "ascending" is passed as 1.
int KeepDirection(const ColumnRecord& column) {
    return column.sortDirection != 0 ? 1 : 0;
}

} // namespace

void ListGrid::Sort(int vCol1, int vCol1SortType, int vCol2, int vCol2SortType) {
    if (Rows() == 0)
        return;
    if (IsEditing() && !CommitEdit(true))
        return;
    // An AfterEdit handler may have emptied the grid.
    if (Rows() == 0)
        return;

    int primary = m_sortPrimary;
    int secondary = m_sortSecondary;
    if (const int c = ColumnAtPosition(*this, vCol1); c >= 0)
        primary = c;
    if (const int c = ColumnAtPosition(*this, vCol2); c >= 0)
        secondary = c;
    if (primary < 0 && secondary >= 0)
        std::swap(primary, secondary);
    if (secondary == primary)
        secondary = -1;
    m_sortPrimary = primary;
    m_sortSecondary = secondary;
    if (primary < 0)
        return;

    ColumnRecord& first = m_cols[static_cast<size_t>(primary)];
    first.sortDirection = NewSortDirection(first.sortDirection, vCol1SortType);
    if (secondary >= 0) {
        ColumnRecord& second = m_cols[static_cast<size_t>(secondary)];
        second.sortDirection = NewSortDirection(second.sortDirection, vCol2SortType);
    }

    const int currentSlot = m_row >= 0 && m_row <= m_lastRow ? m_rowOrder[static_cast<size_t>(m_row)] : -1;
    // A sort started from a CustomSort handler, or rows added or removed there, leaves this one's slots
    // stale: the structure count tells.
    const quint64 structure = ++m_structureChanges;

    auto sortColumn = [this, structure](int col) {
        const ColumnRecord& record = m_cols[static_cast<size_t>(col)];
        SortColumn column;
        column.key = SortKeyForType(record.dataType);
        column.ascending = record.sortDirection != 0;
        column.text = [this, col](int slot) -> const QString& {
            return CellTextOfSlot(m_rows[static_cast<size_t>(slot)], col);
        };
        column.value = [this, col](int slot) {
            const auto& cells = m_rows[static_cast<size_t>(slot)].cells;
            return static_cast<size_t>(col) < cells.size() ? cells[static_cast<size_t>(col)].sortValue
                                                           : std::numeric_limits<double>::quiet_NaN();
        };
        column.checked = [this, col](int slot) {
            const auto& cells = m_rows[static_cast<size_t>(slot)].cells;
            return static_cast<size_t>(col) < cells.size() && (cells[static_cast<size_t>(col)].flags & 2) != 0;
        };
        column.swap = [this, col, structure](bool ascending, int slot, int other) -> std::optional<bool> {
            if (m_structureChanges != structure)
                return std::nullopt;
            // Copies: the handler may change the cells while it holds them.
            const QString value1 = CellTextOfSlot(m_rows[static_cast<size_t>(slot)], col);
            const QString value2 = CellTextOfSlot(m_rows[static_cast<size_t>(other)], col);
            bool swap = false;
            emit CustomSort(ascending, col, value1, value2, swap);
            if (m_structureChanges != structure)
                return std::nullopt;
            return swap;
        };
        return column;
    };
    const SortColumn byPrimary = sortColumn(primary);
    bool sorted = false;
    if (secondary >= 0) {
        const SortColumn bySecondary = sortColumn(secondary);
        sorted = SortRowOrder(m_rowOrder, Rows(), byPrimary, &bySecondary);
    } else {
        sorted = SortRowOrder(m_rowOrder, Rows(), byPrimary, nullptr);
    }
    if (!sorted || m_structureChanges != structure)
        return;

    RefreshAfterSort(currentSlot);
    emit SortComplete();
}

void GridSort::HeaderClick(ListGrid& grid, int col, bool control) {
    const int clicked = ColumnAtPosition(grid, col);
    if (clicked < 0 || grid.Rows() == 0)
        return;
    auto& cols = grid.m_cols;
    if (control && grid.m_sortPrimary >= 0) {
        // A second key: the primary keeps its direction, the clicked column flips its own.
        if (grid.m_sortSecondary >= 0 && grid.m_sortSecondary != clicked)
            cols[static_cast<size_t>(grid.m_sortSecondary)].sortDirection = 0;
        grid.m_sortSecondary = clicked;
        grid.Sort(-1, KeepDirection(cols[static_cast<size_t>(grid.m_sortPrimary)]), col, -1);
        return;
    }
    if (grid.m_sortPrimary != clicked) {
        // A new primary column starts over: the next click on the old one sorts it ascending again.
        if (grid.m_sortPrimary >= 0)
            cols[static_cast<size_t>(grid.m_sortPrimary)].sortDirection = 0;
        grid.m_sortSecondary = -1;
        grid.m_sortPrimary = clicked;
    }
    const int secondary = grid.m_sortSecondary;
    grid.Sort(col, -1, -1, secondary >= 0 ? KeepDirection(cols[static_cast<size_t>(secondary)]) : -1);
}

int ListGrid::FindItem(const QString& SearchText, int SearchColumn, int SearchMode, bool MatchCase,
                       int StartingRow) const {
    if (SearchColumn == -1)
        SearchColumn = m_p.SearchColumn;
    // A column that does not exist finds nothing, like every other failed search.
    if (SearchColumn < 0 || SearchColumn >= Cols())
        return -1;
    return FindRow(
        Rows(), [this, SearchColumn](int position) { return CellTextOfSlot(RowAt(position), SearchColumn); },
        SearchText, SearchMode, MatchCase, StartingRow);
}

void ListGrid::ExportGrid(const QString& strGridName, bool vbVisibleColOnly) {
    std::vector<int> columns;
    QStringList headings;
    for (int c = 0; c < Cols(); ++c) {
        if (vbVisibleColOnly && !m_cols[static_cast<size_t>(c)].visible)
            continue;
        columns.push_back(c);
        headings.append(m_cols[static_cast<size_t>(c)].heading);
    }
    QByteArray content = CsvLine(headings);
    for (int position = 0; position < Rows(); ++position) {
        QStringList fields;
        for (const int c : columns)
            fields.append(CellTextOfSlot(RowAt(position), c));
        content.append(CsvLine(fields));
    }
    GridExport::Export(strGridName, content);
}

void ListGrid::ColOrderSave(const QString& UniqueGridName) {
    WriteColOrder(*OpenColOrderStore(), UniqueGridName, m_colOrder);
}

void ListGrid::ColOrderLoad(const QString& UniqueGridName) {
    SetColOrder(ReadColOrder(*OpenColOrderStore(), UniqueGridName, static_cast<int>(m_colOrder.size())));
}

void ListGrid::ColOrderRestore(const QString& UniqueGridName) {
    std::vector<int> identity(m_colOrder.size());
    for (size_t i = 0; i < identity.size(); ++i)
        identity[i] = static_cast<int>(i);
    WriteColOrder(*OpenColOrderStore(), UniqueGridName, identity);
    ColOrderLoad(UniqueGridName);
}

} // namespace tempix
