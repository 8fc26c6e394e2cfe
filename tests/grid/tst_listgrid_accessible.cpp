// The grid as screen readers see it, queried through QAccessible: the table, its headings, cells and rows,
// and the focus, selection and row events it sends.
#include "grid/GridAccessible.h"
#include "grid/ListGrid.h"

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtTest>

using tempix::ListGrid;

namespace {

struct Heard {
    QAccessible::Event type;
    QString name; // the object's Name text
    int row = -2; // a cell's row, -2 for anything else
};
QList<Heard> heard;

void Listen(QAccessibleEvent* event) {
    Heard h{event->type(), {}, -2};
    if (QAccessibleInterface* iface = event->accessibleInterface()) {
        h.name = iface->text(QAccessible::Name);
        if (QAccessibleTableCellInterface* cell = iface->tableCellInterface())
            h.row = cell->rowIndex();
    }
    heard << h;
}

// Days as the month view shows them, with a check box and a hidden index column.
std::unique_ptr<ListGrid> MakeGrid() {
    auto g = std::make_unique<ListGrid>();
    g->setObjectName(QStringLiteral("ListGrid1"));
    g->resize(700, 220);
    g->AddColumn("Giorno", 1200);
    g->AddColumn("Data", 1200, 5, 2);
    g->AddColumn("Entrata", 1200, 6);
    g->AddColumn("Uscita", 1200, 6);
    g->AddColumn("Salto riposo", 1200, 5, 3);
    g->AddColumn("Servizio", 2000);
    g->AddColumn("Indice", 800, 5, 1, {}, {}, 4, false, 0, false);
    g->SetRedraw(false);
    g->AddItem(QString::fromUtf8("lunedì\t30/11/2026\t6.48.00\t14.00.00\t0\tMattina\t0"));
    g->AddItem(QString::fromUtf8("martedì\t1/12/2026\t7.00.00\t14.12.00\t1\tMattina\t1"));
    g->AddItem(QString::fromUtf8("mercoledì\t2/12/2026\t\t\t0\tRiposo\t2"));
    g->SetRedraw(true);
    return g;
}

} // namespace

class TestListGridAccessible : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tableHeadingsAndCells();
    void rowsReadAsSentences();
    void cellsFollowTheirRows();
    void focusAndSelectionEvents();
};

void TestListGridAccessible::initTestCase() {
    // What a screen reader's bridge does when it connects; the offscreen platform has no bridge of its own.
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
}

void TestListGridAccessible::init() {
    heard.clear();
    QAccessible::installUpdateHandler(Listen);
}

void TestListGridAccessible::cleanup() {
    QAccessible::installUpdateHandler(nullptr);
}

void TestListGridAccessible::tableHeadingsAndCells() {
    auto g = MakeGrid();
    g->show();
    QVERIFY(QTest::qWaitForWindowExposed(g.get()));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(g.get());
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Table);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("ListGrid1"));
    QAccessibleTableInterface* table = iface->tableInterface();
    QVERIFY(table);
    // Six visible columns (the index column is hidden), three rows, and a row of headings before them.
    QCOMPARE(table->columnCount(), 6);
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(iface->childCount(), 4 * 6);
    QCOMPARE(table->columnDescription(2), QStringLiteral("Entrata"));

    QAccessibleInterface* heading = iface->child(0);
    QCOMPARE(heading->role(), QAccessible::ColumnHeader);
    QCOMPARE(heading->text(QAccessible::Name), QStringLiteral("Giorno"));

    QAccessibleInterface* cell = table->cellAt(1, 2);
    QVERIFY(cell && cell->isValid());
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("7.00.00"));
    QCOMPARE(cell->text(QAccessible::Description), QStringLiteral("Entrata"));
    QAccessibleTableCellInterface* c = cell->tableCellInterface();
    QCOMPARE(c->rowIndex(), 1);
    QCOMPARE(c->columnIndex(), 2);
    QCOMPARE(c->columnHeaderCells().size(), 1);
    QCOMPARE(c->columnHeaderCells().first()->text(QAccessible::Name), QStringLiteral("Entrata"));
    QCOMPARE(c->table(), iface);
    QCOMPARE(cell->parent(), iface);
    // Children are numbered row by row after the headings, and found again by their index and position.
    QCOMPARE(iface->child(6 + 6 + 2), cell);
    QCOMPARE(iface->indexOfChild(cell), 6 + 6 + 2);
    QCOMPARE(iface->indexOfChild(heading), 0);
    const QRect r = cell->rect();
    QVERIFY(!r.isEmpty());
    QVERIFY(QRect(g->mapToGlobal(QPoint(0, 0)), g->size()).contains(r));
    QCOMPARE(iface->childAt(r.center().x(), r.center().y()), cell);
    QCOMPARE(iface->childAt(heading->rect().center().x(), heading->rect().center().y()), heading);

    // A check box says whether it is ticked.
    QAccessibleInterface* check = table->cellAt(1, 4);
    QCOMPARE(check->text(QAccessible::Name), QStringLiteral("sì"));
    QVERIFY(check->state().checkable && check->state().checked);
    QCOMPARE(table->cellAt(0, 4)->text(QAccessible::Name), QStringLiteral("no"));
    // Out of range asks get nothing.
    QVERIFY(!table->cellAt(3, 0));
    QVERIFY(!table->cellAt(0, 6));
    QVERIFY(!iface->child(24));
}

void TestListGridAccessible::rowsReadAsSentences() {
    auto g = MakeGrid();
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(g.get())->tableInterface();
    QCOMPARE(table->rowDescription(1),
             QString::fromUtf8("martedì, 1/12/2026, Entrata 7.00.00, Uscita 14.12.00, Salto riposo sì, Mattina"));
    // Empty cells are left out.
    QCOMPARE(table->rowDescription(2), QString::fromUtf8("mercoledì, 2/12/2026, Salto riposo no, Riposo"));
    // Selection as the table reports it.
    g->RowColSet(2, 0);
    QCOMPARE(table->selectedRows(), (QList<int>{2}));
    QVERIFY(table->isRowSelected(2));
    QVERIFY(table->cellAt(2, 1)->state().selected);
    QVERIFY(!table->cellAt(1, 1)->state().selected);
    QVERIFY(table->selectRow(0)); // single selection: the row becomes the current one
    QCOMPARE(g->Row(), 0);
    QCOMPARE(table->selectedRows(), (QList<int>{0}));
}

void TestListGridAccessible::cellsFollowTheirRows() {
    auto g = MakeGrid();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(g.get());
    QAccessibleInterface* martedi = iface->tableInterface()->cellAt(1, 0);
    // Sorted by day name descending: the same interface still names martedì, now in another row.
    g->Sort(0, 0);
    QCOMPARE(martedi->text(QAccessible::Name), QString::fromUtf8("martedì"));
    QCOMPARE(martedi->tableCellInterface()->rowIndex(), 1);
    g->Sort(0, 1);
    QCOMPARE(martedi->tableCellInterface()->rowIndex(), 1);
    g->Sort(1, 0); // by date, latest first
    QCOMPARE(martedi->tableCellInterface()->rowIndex(), 1);
    g->RemoveRow(0);
    QCOMPARE(martedi->tableCellInterface()->rowIndex(), 0);
    QCOMPARE(iface->indexOfChild(martedi), 6);
    // Its row removed, the table tells that its rows changed and lets the cell's interface go.
    const QAccessible::Id id = QAccessible::uniqueId(martedi);
    QCOMPARE(QAccessible::accessibleInterface(id), martedi);
    g->RemoveRow(0);
    QVERIFY(!QAccessible::accessibleInterface(id));
    QCOMPARE(iface->tableInterface()->rowCount(), 1);
    g->Clear();
    QCOMPARE(iface->childCount(), 6);
}

void TestListGridAccessible::focusAndSelectionEvents() {
    auto g = MakeGrid();
    g->show();
    g->activateWindow();
    g->setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(g.get()));
    QTRY_VERIFY(g->hasFocus());
    heard.clear();

    const auto has = [](QAccessible::Event type, const QString& name, int row) {
        return std::any_of(heard.begin(), heard.end(),
                           [&](const Heard& h) { return h.type == type && h.name == name && h.row == row; });
    };
    const auto anyOf = [](QAccessible::Event type) {
        return std::any_of(heard.begin(), heard.end(), [&](const Heard& h) { return h.type == type; });
    };
    // The current row changes by code, by key and by mouse: focus and selection move to its cell.
    g->RowColSet(1, 0);
    QVERIFY(has(QAccessible::Focus, QString::fromUtf8("martedì"), 1));
    QVERIFY(has(QAccessible::Selection, QString::fromUtf8("martedì"), 1));
    QVERIFY(anyOf(QAccessible::SelectionWithin));
    heard.clear();
    QTest::keyClick(g.get(), Qt::Key_Down);
    QVERIFY(has(QAccessible::Focus, QString::fromUtf8("mercoledì"), 2));
    QVERIFY(has(QAccessible::Selection, QString::fromUtf8("mercoledì"), 2));
    heard.clear();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(0, 5).center());
    QVERIFY(has(QAccessible::Focus, QStringLiteral("Mattina"), 0));
    // Rows added or removed: the table says its contents changed.
    heard.clear();
    g->AddItem(QString::fromUtf8("giovedì\t3/12/2026"));
    QVERIFY(anyOf(QAccessible::TableModelChanged));
    // A grid without the keyboard focus does not take the screen reader's focus.
    g->clearFocus();
    QVERIFY(!g->hasFocus());
    heard.clear();
    g->RowColSet(3, 0);
    QVERIFY(!anyOf(QAccessible::Focus));
    QVERIFY(has(QAccessible::Selection, QString::fromUtf8("giovedì"), 3));
}

QTEST_MAIN(TestListGridAccessible)
#include "tst_listgrid_accessible.moc"
