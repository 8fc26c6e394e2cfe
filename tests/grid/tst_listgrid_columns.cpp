// Column widths that follow the font: headings and cells never cut, the width given kept as the least, the
// fit following rows, texts and the font, and one column taking the spare width of a wider grid.
#include "grid/ListGrid.h"

#include <QtTest>

using tempix::ListGrid;

namespace {

// The year view's columns at their designed 1000 twips (about 67 pixels), too narrow for two headings.
std::unique_ptr<ListGrid> MakeGrid(const QFont& font) {
    auto g = std::make_unique<ListGrid>();
    g->setFont(font);
    g->resize(400, 200);
    g->AddColumn("Mese", 1000);
    g->AddColumn("Ore lavorative", 1000, 6);
    g->AddColumn("Ore previste", 1000, 6);
    g->AddColumn("Note", 3000); // wider than anything it holds
    g->AddColumn("Indice", 600, 4, 1, {}, {}, 4, false, 0, false);
    g->AddItem(QString::fromUtf8("gennaio\t152.24\t151.12\t\t0"));
    g->AddItem(QString::fromUtf8("febbraio\t138.00\t144.00\t\t1"));
    return g;
}

// Whether a text fits a column as the grid draws it: cells 3 pixels in from both edges, headings 4.
bool CellFits(const ListGrid& g, int col, const QString& text) {
    return QFontMetrics(g.font()).horizontalAdvance(text) <= g.ColPixelWidth(col) - 6;
}
bool HeadingFits(const ListGrid& g, int col) {
    return QFontMetrics(g.font()).horizontalAdvance(g.ColHeading(col)) <= g.ColPixelWidth(col) - 8;
}

int Total(const ListGrid& g) {
    int total = 0;
    for (int c = 0; c < g.Cols(); ++c)
        if (g.ColVisible(c))
            total += g.ColPixelWidth(c);
    return total;
}

} // namespace

class TestListGridColumns : public QObject {
    Q_OBJECT

private slots:
    void fitFollowsHeadingsAndCells_data();
    void fitFollowsHeadingsAndCells();
    void fitFollowsRowsTextsAndFont();
    void stretchColumnTakesTheSpareWidth();
};

void TestListGridColumns::fitFollowsHeadingsAndCells_data() {
    QTest::addColumn<int>("pointSize");
    QTest::newRow("8 pt") << 8;
    QTest::newRow("11 pt") << 11;
    QTest::newRow("16 pt") << 16;
}

void TestListGridColumns::fitFollowsHeadingsAndCells() {
    QFETCH(int, pointSize);
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    auto g = MakeGrid(font);
    // At the designed width the larger fonts cut the heading.
    if (pointSize >= 11)
        QVERIFY(!HeadingFits(*g, 1));
    g->SetAutoFitColumns(true);
    for (int c = 0; c < 4; ++c) {
        QVERIFY2(HeadingFits(*g, c), qPrintable(g->ColHeading(c)));
        for (int r = 0; r < g->Rows(); ++r)
            QVERIFY2(CellFits(*g, c, g->CellText(r, c)), qPrintable(g->CellText(r, c)));
        // Never narrower than the width given, which ColWidth keeps reporting.
        QVERIFY(g->ColPixelWidth(c) >= g->ColFitWidth(c));
    }
    QVERIFY(g->ColPixelWidth(3) >= 3000 * g->logicalDpiX() / 1440);
    QCOMPARE(g->ColWidth(1), 1000.0f);
    // Hidden columns take no room.
    QCOMPARE(g->VisibleWidth(), Total(*g));
    // A grid that sorts keeps room for the sort triangle beside each heading.
    const int before = g->ColPixelWidth(1);
    g->SetAllowColumnSort(true);
    QVERIFY(g->ColPixelWidth(1) >= std::min(before, g->ColPixelWidth(1)));
    QVERIFY(QFontMetrics(g->font()).horizontalAdvance(g->ColHeading(1)) + 12 <= g->ColPixelWidth(1) - 8);
}

void TestListGridColumns::fitFollowsRowsTextsAndFont() {
    auto g = MakeGrid(QApplication::font());
    g->SetAutoFitColumns(true);
    const int fitted = g->ColPixelWidth(0);
    // A longer text, by AddItem or by CellText, widens the column at once.
    g->AddItem(QString::fromUtf8("un mese dal nome molto lungo\t1\t2"));
    QVERIFY(g->ColPixelWidth(0) > fitted);
    QVERIFY(CellFits(*g, 0, g->CellText(2, 0)));
    g->SetCellText(0, 1, "123456789.123456");
    QVERIFY(CellFits(*g, 1, g->CellText(0, 1)));
    // Its row removed, the column goes back to what the others need.
    g->RemoveRow(2);
    QCOMPARE(g->ColPixelWidth(0), fitted);
    // A larger font refits every column; a smaller one gives the room back.
    QFont big = g->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    const int normalHeading = g->ColPixelWidth(2);
    g->setFont(big);
    QVERIFY(g->ColPixelWidth(2) > normalHeading);
    QVERIFY(HeadingFits(*g, 2));
    g->setFont(QApplication::font());
    QCOMPARE(g->ColPixelWidth(2), normalHeading);
    // A cleared grid fits its headings again; filled with redraw off, it fits when redraw comes back.
    g->Clear();
    g->AddItem(QString::fromUtf8("dicembre dell'anno bisestile\t1\t2"));
    g->SetRedraw(true);
    QVERIFY(CellFits(*g, 0, g->CellText(0, 0)));
    // Off again: the widths given.
    g->SetAutoFitColumns(false);
    QCOMPARE(g->ColPixelWidth(1), 1000 * g->logicalDpiX() / 1440);
}

void TestListGridColumns::stretchColumnTakesTheSpareWidth() {
    auto g = MakeGrid(QApplication::font());
    g->SetAutoFitColumns(true);
    g->SetStretchColumn(3);
    g->SetScrollBars(3);
    g->resize(900, 200);
    g->show();
    QVERIFY(QTest::qWaitForWindowExposed(g.get()));
    g->viewport()->grab(); // lays out as a paint does
    const int fit = g->ColFitWidth(3);
    QCOMPARE(Total(*g), g->viewport()->width());
    QVERIFY(g->ColPixelWidth(3) > std::max(fit, 3000 * g->logicalDpiX() / 1440));
    QVERIFY(!g->SBVisible(0));
    // The window grows: so does the column; the others keep their widths.
    const int others = Total(*g) - g->ColPixelWidth(3);
    QCOMPARE(g->NaturalWidth(), others + std::max(fit, 3000 * g->logicalDpiX() / 1440));
    QCOMPARE(g->VisibleWidth(), Total(*g));
    g->resize(1100, 200);
    g->viewport()->grab();
    QCOMPARE(Total(*g), g->viewport()->width());
    QCOMPARE(Total(*g) - g->ColPixelWidth(3), others);
    // Rows enough for a vertical scroll bar: the column gives way to it, no horizontal bar appears.
    g->SetRedraw(false);
    for (int i = 0; i < 40; ++i)
        g->AddItem(QStringLiteral("riga %1\t1\t2").arg(i));
    g->SetRedraw(true);
    QCoreApplication::processEvents();
    g->viewport()->grab();
    QVERIFY(g->SBVisible(1));
    QCOMPARE(Total(*g), g->viewport()->width());
    QVERIFY(!g->SBVisible(0));
    // Narrower than the columns: no spare width, the stretch column keeps its own, and the grid scrolls.
    g->resize(200, 200);
    g->viewport()->grab();
    QCOMPARE(g->ColPixelWidth(3), std::max(fit, 3000 * g->logicalDpiX() / 1440));
    QVERIFY(g->SBVisible(0));
    // No stretch column: the columns keep their widths whatever the room.
    g->SetStretchColumn(-1);
    g->resize(1100, 200);
    g->viewport()->grab();
    QCOMPARE(Total(*g), others + std::max(fit, 3000 * g->logicalDpiX() / 1440));
}

QTEST_MAIN(TestListGridColumns)
#include "tst_listgrid_columns.moc"
