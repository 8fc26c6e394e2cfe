/*
 * Shows each ListGrid to assistive technology as a table. A factory registered once creates a
 * GridAccessible for every ListGrid widget. Accessible columns are the visible ones in display
 * order, and cell objects are created lazily and cached by stable row id and column number. The
 * static notifiers send focus, selection and model-reset events only while accessibility is
 * active. A model change discards cached cells that are no longer valid. Row selection is passed
 * to the grid, while column selection is never offered.
 */
#include "grid/GridAccessible.h"

#include "grid/GridCellAccessible.h"
#include "grid/ListGrid.h"

#include <QLineEdit>
#include <QStringList>
#include <algorithm>

namespace tempix {

namespace {

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // The match is on the class name string that Qt passes in, and only widget objects qualify.
    if (className == QLatin1String("tempix::ListGrid") && object && object->isWidgetType())
        return new GridAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

// Assistive technology listens (the platform's bridge is active): only then are events built and sent.
bool Listening() {
    return QAccessible::isActive();
}

quint64 CellKey(uint32_t rowId, int column) {
    // Row id in the high 32 bits, column number in the low 32. Row id 5 and column 2 give
    // 0x0000000500000002.
    return (quint64{rowId} << 32) | static_cast<uint32_t>(column);
}

GridAccessible* InterfaceOf(ListGrid& grid) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&grid);
    // The registry may hold some other interface type for this widget; the cast then yields null
    // and callers send nothing.
    return iface ? dynamic_cast<GridAccessible*>(iface) : nullptr;
}

// A number or a time, which needs its heading to mean anything; a date with slashes speaks for itself.
bool NeedsHeading(const QString& text) {
    // Examples: "7.00.00" and "-5" need a heading. "-", "Mattina" and "1/12/2026" do not.
    if (text.isEmpty() || text.contains(u'/'))
        return false;
    const QChar first = text.front();
    return first.isDigit() || ((first == u'-' || first == u'+') && text.size() > 1 && text[1].isDigit());
}

} // namespace

GridAccessible::GridAccessible(QWidget* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

GridAccessible::~GridAccessible() {
    // Unregisters every cell interface this table created, so none outlive it in Qt's registry.
    for (const QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
}

void GridAccessible::Install() {
    // A function-local static runs its initializer once, so only the first grid's call installs
    // the factory.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

ListGrid* GridAccessible::Grid() const {
    return static_cast<ListGrid*>(widget());
}

std::vector<int> GridAccessible::VisibleColumns(const ListGrid& grid) {
    std::vector<int> columns;
    if (!grid.HasColumns())
        return columns;
    for (const int column : grid.ColOrder())
        if (grid.ColVisible(column))
            columns.push_back(column);
    return columns;
}

std::vector<int> GridAccessible::Columns() const {
    return VisibleColumns(*Grid());
}

int GridAccessible::HeadingRows() const {
    return Grid()->ColumnHeaders() ? 1 : 0;
}

QAccessibleInterface* GridAccessible::Cell(int row, int columnNumber) const {
    ListGrid* grid = Grid();
    // Row -1 is allowed here and means the heading cell.
    if (columnNumber < 0 || columnNumber >= grid->Cols() || row < -1 || row >= grid->Rows())
        return nullptr;
    // Keying on the row id rather than the display position keeps a cell's object tied to its row
    // while rows move. The heading row uses id 0.
    const uint32_t rowId = row < 0 ? 0 : grid->RowIdAt(row);
    const quint64 key = CellKey(rowId, columnNumber);
    // A cached id is reused only while the registry still knows it. Otherwise a new cell is
    // registered and insert overwrites the stale entry.
    if (const auto it = m_cells.constFind(key); it != m_cells.cend())
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(it.value()))
            return known;
    auto* cell = new GridCellAccessible(grid, rowId, columnNumber);
    m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

// A cell is discarded when its row is gone, its column is hidden or out of range, or it is a
// heading while headings are off. Ids already dropped from the registry are only erased.
void GridAccessible::DropGoneCells() {
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        QAccessibleInterface* cell = QAccessible::accessibleInterface(it.value());
        if (cell && cell->isValid()) {
            ++it;
            continue;
        }
        if (cell)
            QAccessible::deleteAccessibleInterface(it.value());
        it = m_cells.erase(it);
    }
}

// ---------------------------------------------------------------- events

void GridAccessible::CurrentChanged(ListGrid& grid) {
    if (!Listening() || grid.Row() < 0)
        return;
    // Only a grid that has the keyboard focus moves the screen reader's focus.
    if (!grid.hasFocus() && !(grid.Editor() && grid.Editor()->hasFocus()))
        return;
    // Without the table interface no event is sent.
    GridAccessible* table = InterfaceOf(grid);
    if (!table)
        return;
    const std::vector<int> columns = table->Columns();
    if (columns.empty())
        return;
    // With no current column, the first visible column stands in; GridCellAccessible::state makes
    // the same choice for focus.
    QAccessibleInterface* cell = table->Cell(grid.Row(), grid.Col() < 0 ? columns.front() : grid.Col());
    if (!cell)
        return;
    QAccessibleEvent focus(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void GridAccessible::SelectionChanged(ListGrid& grid) {
    if (!Listening())
        return;
    GridAccessible* table = InterfaceOf(grid);
    if (!table)
        return;
    // SelectionWithin is sent for every change. A per-cell Selection event follows only when the
    // current row is selected.
    QAccessibleEvent within(&grid, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&within);
    const std::vector<int> columns = table->Columns();
    if (grid.Row() < 0 || columns.empty() || !grid.RowSelected(grid.Row()))
        return;
    if (QAccessibleInterface* cell = table->Cell(grid.Row(), grid.Col() < 0 ? columns.front() : grid.Col())) {
        QAccessibleEvent selection(cell, QAccessible::Selection);
        QAccessible::updateAccessibility(&selection);
    }
}

void GridAccessible::RowsChanged(ListGrid& grid) {
    if (!Listening())
        return;
    // The whole table is announced as reset rather than naming the rows that changed.
    QAccessibleTableModelChangeEvent reset(&grid, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
}

QString GridAccessible::RowText(const ListGrid& grid, int row) {
    if (row < 0 || row >= grid.Rows())
        return {};
    QStringList parts;
    for (const int column : VisibleColumns(grid)) {
        const QString heading = grid.ColHeading(column);
        // Type 3 is the check-box column. It reads as its heading plus "sì" or "no" and is never
        // skipped as empty.
        if (grid.ColType(column) == 3) {
            parts << heading + u' ' + (grid.CellChecked(row, column) ? QStringLiteral("sì") : QStringLiteral("no"));
            continue;
        }
        const QString text = grid.CellText(row, column).trimmed();
        if (text.isEmpty())
            continue;
        parts << (NeedsHeading(text) && !heading.isEmpty() ? heading + u' ' + text : text);
    }
    return parts.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- QAccessibleInterface

void* GridAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

int GridAccessible::childCount() const {
    // Headings count as one extra row of children. Headings shown, 10 rows and 4 visible columns
    // give (1 + 10) × 4 = 44.
    return (HeadingRows() + rowCount()) * columnCount();
}

QAccessibleInterface* GridAccessible::child(int index) const {
    const std::vector<int> columns = Columns();
    if (columns.empty() || index < 0 || index >= childCount())
        return nullptr;
    const int n = static_cast<int>(columns.size());
    // With headings and 4 columns, index 2 gives row 2/4 - 1 = -1, the heading of columns[2].
    // Index 6 gives row 0 of columns[2].
    return Cell(index / n - HeadingRows(), columns[size_t(index % n)]);
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = dynamic_cast<const GridCellAccessible*>(child);
    // Only valid cells of this very table get an index; anything else gets -1.
    if (!cell || !cell->isValid() || cell->table() != this)
        return -1;
    const int column = const_cast<GridCellAccessible*>(cell)->columnIndex();
    const int row = cell->IsHeading() ? -1 : cell->Position();
    // This inverts child(): row 0 of accessible column 2, with headings and 4 columns, gives (0 +
    // 1) × 4 + 2 = 6.
    return (row + HeadingRows()) * columnCount() + column;
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const {
    ListGrid* grid = Grid();
    // Screen coordinates are mapped into the viewport, where the heading and cell rectangles are
    // given.
    const QPoint at = grid->viewport()->mapFromGlobal(QPoint(x, y));
    for (const int column : Columns()) {
        if (grid->HeadingRect(column).contains(at))
            return Cell(-1, column);
        // The scan starts at the top visible row and stops at the first empty cell rectangle.
        for (int row = std::max(grid->TopRow(), 0); row < grid->Rows(); ++row) {
            const QRect r = grid->CellRect(row, column);
            if (r.isEmpty())
                break;
            if (r.contains(at))
                return Cell(row, column);
        }
    }
    return nullptr;
}

QAccessible::State GridAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    // Multiple selection is reported whenever the grid's MultiSelect mode is nonzero.
    s.multiSelectable = Grid()->MultiSelect() != 0;
    return s;
}

QString GridAccessible::text(QAccessible::Text t) const {
    QString text = QAccessibleWidget::text(t);
    // An empty name falls back to the widget's object name, and an empty description to the grid's
    // caption.
    if (t == QAccessible::Name && text.isEmpty())
        text = Grid()->objectName();
    if (t == QAccessible::Description && text.isEmpty())
        text = Grid()->Caption();
    return text;
}

// ---------------------------------------------------------------- QAccessibleTableInterface

QAccessibleInterface* GridAccessible::caption() const {
    return nullptr;
}

QAccessibleInterface* GridAccessible::summary() const {
    return nullptr;
}

QString GridAccessible::columnDescription(int column) const {
    const std::vector<int> columns = Columns();
    // An accessible column index is mapped through the visible columns; an out-of-range index
    // gives empty text.
    return column >= 0 && column < static_cast<int>(columns.size()) ? Grid()->ColHeading(columns[size_t(column)])
                                                                    : QString();
}

QString GridAccessible::rowDescription(int row) const {
    return RowText(*Grid(), row);
}

int GridAccessible::columnCount() const {
    return static_cast<int>(Columns().size());
}

int GridAccessible::rowCount() const {
    return Grid()->Rows();
}

QAccessibleInterface* GridAccessible::cellAt(int row, int column) const {
    const std::vector<int> columns = Columns();
    // Unlike Cell, negative rows are refused here, so headings are reached only through child().
    if (row < 0 || column < 0 || column >= static_cast<int>(columns.size()))
        return nullptr;
    return Cell(row, columns[size_t(column)]);
}

int GridAccessible::selectedCellCount() const {
    // Selection is always by whole row, so every selected row contributes every visible column.
    return selectedRowCount() * columnCount();
}

QList<QAccessibleInterface*> GridAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    const std::vector<int> columns = Columns();
    for (const int row : selectedRows())
        for (const int column : columns)
            cells << Cell(row, column);
    return cells;
}

int GridAccessible::selectedColumnCount() const {
    return 0;
}

int GridAccessible::selectedRowCount() const {
    return Grid()->SelectedCount();
}

QList<int> GridAccessible::selectedColumns() const {
    return {};
}

// Every row of the grid is checked in turn, so the cost grows with the row count.
QList<int> GridAccessible::selectedRows() const {
    QList<int> rows;
    for (int row = 0; row < Grid()->Rows(); ++row)
        if (Grid()->RowSelected(row))
            rows << row;
    return rows;
}

bool GridAccessible::isColumnSelected(int) const {
    return false;
}

bool GridAccessible::isRowSelected(int row) const {
    return Grid()->RowSelected(row);
}

bool GridAccessible::selectRow(int row) {
    ListGrid* grid = Grid();
    if (row < 0 || row >= grid->Rows())
        return false;
    // Single selection: the row becomes the current one, as a click would make it.
    if (grid->MultiSelect() == 0)
        grid->RowColSet(row, -1);
    else
        grid->SetRowSelected(row, true);
    return true;
}

bool GridAccessible::selectColumn(int) {
    return false;
}

bool GridAccessible::unselectRow(int row) {
    ListGrid* grid = Grid();
    // Single selection cannot clear its one row, so the request fails.
    if (row < 0 || row >= grid->Rows() || grid->MultiSelect() == 0)
        return false;
    grid->SetRowSelected(row, false);
    return true;
}

bool GridAccessible::unselectColumn(int) {
    return false;
}

void GridAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
    // Only the cache is pruned; the event itself is not read.
    DropGoneCells();
}

} // namespace tempix
