#pragma once
// One cell of the grid, or one column heading, as screen readers see it. A cell names its row by the
// row's id, so it stays the same cell when the rows are sorted, and becomes invalid when its row goes.
#include <QAccessible>
#include <QPointer>
#include <cstdint>

namespace tempix {

class ListGrid;

class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // rowId 0 stands for the heading row.
    GridCellAccessible(ListGrid* grid, uint32_t rowId, int columnNumber);

    bool IsHeading() const { return m_rowId == 0; }
    // The row's display position now (-1 for a heading or a row that is gone).
    int Position() const;

    // QAccessibleInterface
    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override;
    int rowExtent() const override;
    QAccessibleInterface* table() const override;

private:
    QPointer<ListGrid> m_grid;
    uint32_t m_rowId;
    int m_column;
    mutable int m_hint = 0; // where the row was last seen
};

} // namespace tempix
