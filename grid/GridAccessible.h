#pragma once
// The grid as screen readers see it, through Qt's accessibility interfaces: a table whose children are
// the headings of the visible columns (when shown) and then the cells, row by row in display order.
// Columns are numbered among the visible ones in display order, rows by display position.
#include <QAccessibleWidget>
#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

namespace tempix {

class ListGrid;

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(QWidget* grid);
    ~GridAccessible() override;

    // Registers the factory that gives every ListGrid this interface; every grid calls it, the first call
    // does the work.
    static void Install();

    // What the grid tells screen readers when its current cell, its selection or its rows change;
    // nothing is built while no assistive technology listens.
    static void CurrentChanged(ListGrid& grid);
    static void SelectionChanged(ListGrid& grid);
    static void RowsChanged(ListGrid& grid);

    // A row read as one sentence: the cells of the visible columns in display order, separated by commas;
    // a cell that holds a number or a time (a bare "7.00.00" says nothing) is preceded by its heading,
    // a check box reads as its heading and "sì" or "no", empty cells are left out.
    // "martedì, 1/12/2026, Entrata 7.00.00, Uscita 14.12.00, Mattina, …"
    static QString RowText(const ListGrid& grid, int row);

    ListGrid* Grid() const;
    // Column numbers of the visible columns, in display order: accessible column i is Columns()[i].
    static std::vector<int> VisibleColumns(const ListGrid& grid);
    std::vector<int> Columns() const;
    // The interface of a cell (row -1: the column's heading), made on first use and kept while it lives.
    QAccessibleInterface* Cell(int row, int columnNumber) const;

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType t) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override;
    QAccessibleInterface* summary() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    int HeadingRows() const;
    // Forgets the interfaces of cells whose row is gone.
    void DropGoneCells();

    // (row id << 32 | column number) -> registered interface; row id 0 is the heading row.
    mutable QHash<quint64, QAccessible::Id> m_cells;
};

} // namespace tempix
