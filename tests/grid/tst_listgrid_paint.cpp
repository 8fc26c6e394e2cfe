// What the grid paints, checked on grabbed images.
#include "grid/GridRules.h"
#include "grid/ListGrid.h"

#include <QtTest>

using tempix::ListGrid;

namespace {

QColor FromRef(uint32_t ref) {
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

std::unique_ptr<ListGrid> MakeGrid(int rows, int columns = 3) {
    auto g = std::make_unique<ListGrid>();
    g->resize(420, 260);
    for (int c = 0; c < columns; ++c)
        g->AddColumn(QString("Col%1").arg(c), 1300);
    g->SetRedraw(false);
    for (int i = 0; i < rows; ++i)
        g->AddItem(QString("riga %1\tb%1\tc%1").arg(i));
    g->SetRedraw(true);
    g->show();
    if (!QTest::qWaitForWindowExposed(g.get()))
        qWarning("grid not exposed");
    QCoreApplication::processEvents();
    return g;
}

// Grabs only the viewport; every test then reads this image at the coordinates CellRect returns.
QImage Grab(ListGrid& g) {
    return g.viewport()->grab().toImage();
}

// Number of pixels of the given colour inside the rectangle.
int Count(const QImage& img, const QRect& r, const QColor& c) {
    // Counts exact matches over r with both edges included. QColor::rgb() reports every pixel as
    // opaque, so alpha never decides a match.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y).rgb() == c.rgb())
                ++n;
    return n;
}

// Pixels within 60 of the colour in every channel (text is antialiased).
int CountNear(const QImage& img, const QRect& r, const QColor& c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            // The tolerance is strict. A pixel at (200, 40, 40) counts as near red (255, 0, 0),
            // while one whose channel differs by exactly 60 does not.
            if (std::abs(p.red() - c.red()) < 60 && std::abs(p.green() - c.green()) < 60 &&
                std::abs(p.blue() - c.blue()) < 60)
                ++n;
        }
    }
    return n;
}

// Uses the raw pixel values, alpha included. A flat fill gives 1, and any drawn text or line
// raises the count.
int Distinct(const QImage& img, const QRect& r) {
    QSet<QRgb> seen;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            seen.insert(img.pixel(x, y));
    return int(seen.size());
}

} // namespace

class TestListGridPaint : public QObject {
    Q_OBJECT

private slots:
    void evenRowColours();
    void programLookWithThemeZero();
    void currentRowHighlightStyles_data();
    void currentRowHighlightStyles();
    void alphaBlendedSelection();
    void headersPresentInEveryStyle_data();
    void headersPresentInEveryStyle();
    void clearPaintsNothingUntilRedraw();
    void backgroundOutsideCells();
    void gridLinesModes_data();
    void gridLinesModes();
    void cellColoursAndFocusFrame();
    void captionBar();
    void frozenColumnsStayLeft();
    void checkBoxesAndProgressDrawn();
};

// Of rows 0 to 5, rows 1, 3 and 5 must show the even-row colour and rows 0, 2 and 4 the back
// colour. This is checked once with the palette default and once after the host sets 0xEDEBE0.
void TestListGridPaint::evenRowColours() {
    auto g = MakeGrid(6);
    // Grid lines are switched off so that the sample pixel near the cell's right edge can never
    // land on a line.
    g->SetGridLines(0);
    // The palette's alternate base unless the host sets a colour of its own.
    for (const bool own : {false, true}) {
        if (own)
            g->SetBackColorEvenRows(0xEDEBE0);
        const QImage img = Grab(*g);
        const QColor even = own ? FromRef(0xEDEBE0) : g->palette().color(QPalette::AlternateBase);
        const QColor back = g->ToColor(g->BackColor());
        // With no host colour the back colour resolves to the palette's Base, and that is the
        // colour of rows 0, 2 and 4.
        QCOMPARE(back, g->palette().color(QPalette::Base));
        QVERIFY(even != back);
        // Sample near the right end of the first column, away from the text.
        for (int row = 0; row < 6; ++row) {
            const QRect r = g->CellRect(row, 0);
            const QColor got = img.pixelColor(r.right() - 2, r.top() + 1);
            QCOMPARE(got, row % 2 == 1 ? even : back);
        }
    }
    // The own even-row colour is still set here, yet row 1 must fall back to Base once the feature
    // is disabled.
    g->SetBackColorEvenRowsEnabled(false);
    const QImage plain = Grab(*g);
    const QRect r1 = g->CellRect(1, 0);
    QCOMPARE(plain.pixelColor(r1.right() - 2, r1.top() + 1), g->palette().color(QPalette::Base));
}

void TestListGridPaint::programLookWithThemeZero() {
    // The properties match Palette(0) from the rules tests: backColorSel 0xC56A31 and from
    // 0xFCE1CB. The grid colour 0xF9BE96 equals AddToChannels(Rgb(125, 165, 224), 25).
    auto g = MakeGrid(5);
    g->LoadProperties({{"backcolorsel", 0xC56A31},
                       {"forecolorsel", 0xFFFFFF},
                       {"customcolorfrom", 0xFCE1CB},
                       {"customcolorto", 0xE0A57D},
                       {"gridcolor", 0xF9BE96},
                       {"focusrectcolor", 0x96FFFE}});
    g->SetFocusRowHighlightStyle(1); // solid highlight, so the text colour can be seen on it
    // Makes row 2 the current row, so only row 2 should be painted in the selection colour.
    g->RowColSet(2, 0);
    const QImage img = Grab(*g);
    const QColor line = FromRef(0xF9BE96);
    // Horizontal line under row 0, vertical line at the left edge of column 1.
    const QRect r0 = g->CellRect(0, 1);
    // The bottom pixel row of cell (0, 1) holds the horizontal line. The pixel just left of it
    // holds the vertical line between columns 0 and 1.
    QCOMPARE(img.pixelColor(r0.center().x(), r0.bottom()), line);
    QCOMPARE(img.pixelColor(r0.left() - 1, r0.center().y()), line);
    // The current row in the selection colour with white text on it.
    const QColor sel = FromRef(0xC56A31);
    const QRect r2 = g->CellRect(2, 0);
    QCOMPARE(img.pixelColor(r2.right() - 2, r2.top() + 2), sel);
    // The rectangle is shrunk by 2 on every side so the white text count cannot pick up pixels
    // from the cell edges.
    const QRect text = r2.adjusted(2, 2, -2, -2);
    QVERIFY(CountNear(img, text, Qt::white) > 5);
    // Other rows have no white text on the selection colour.
    QCOMPARE(Count(img, g->CellRect(3, 0), sel), 0);
}

void TestListGridPaint::currentRowHighlightStyles_data() {
    // Only styles 0 and 2 are gradients here; the solid style 1 is covered by
    // programLookWithThemeZero and alphaBlendedSelection.
    QTest::addColumn<int>("style");
    QTest::newRow("vertical gradient") << 0;
    QTest::newRow("horizontal gradient") << 2;
}

void TestListGridPaint::currentRowHighlightStyles() {
    QFETCH(int, style);
    auto g = MakeGrid(4, 1);
    g->SetGridLines(0);
    g->SetFocusRowHighlightStyle(style);
    g->SetBackColorSel(0x800000); // navy: room for a gradient under white text
    g->SetForeColorSel(0xFFFFFF);
    // Emptying the cell keeps text pixels off the gradient, so the edge samples read the fill
    // alone.
    g->SetCellText(1, 0, "");
    g->RowColSet(1, 0);
    const QImage img = Grab(*g);
    const QRect r = g->CellRect(1, 0);
    const QColor sel = g->ToColor(g->BackColorSel());
    const QColor back = g->ToColor(g->BackColor());
    // The tolerance is inclusive per channel: near(a, b, 30) accepts a difference of exactly 30.
    auto near = [](const QColor& a, const QColor& b, int tol) {
        return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
               std::abs(a.blue() - b.blue()) <= tol;
    };
    // The gradient runs from the selection colour (top or left) towards the back colour, as far as the
    // white text still reads on it.
    const QColor start =
        style == 0 ? img.pixelColor(r.center().x(), r.top()) : img.pixelColor(r.left(), r.center().y());
    const QColor end =
        style == 0 ? img.pixelColor(r.center().x(), r.bottom()) : img.pixelColor(r.right(), r.center().y());
    using tempix::gridrules::ContrastRatio;
    // Both ends must keep white text at a contrast ratio of at least 4.5. The end must lie closer
    // to the back colour than the start and stay below 5.0, so the fade reaches nearly as far as
    // readability allows.
    QVERIFY2(ContrastRatio(start, Qt::white) >= 4.5, qPrintable(start.name()));
    QVERIFY2(ContrastRatio(end, Qt::white) >= 4.5, qPrintable(end.name()));
    QVERIFY2(ContrastRatio(end, back) < ContrastRatio(start, back), qPrintable(end.name()));
    QVERIFY2(ContrastRatio(end, Qt::white) < 5.0, qPrintable(end.name()));
    QVERIFY2(near(start, sel, 30), qPrintable(start.name()));
    // Rows that are neither current nor selected are not highlighted.
    const QRect other = g->CellRect(2, 0);
    // Row 2 is neither current nor selected, so its top pixel must be more than 30 away from the
    // selection colour in some channel.
    QVERIFY(!near(img.pixelColor(other.center().x(), other.top()), sel, 30));
}

void TestListGridPaint::alphaBlendedSelection() {
    auto g = MakeGrid(3, 1);
    g->SetGridLines(0);
    g->SetFocusRowHighlightStyle(1);
    g->SetBackColor(0xFFFFFF);
    g->SetBackColorSel(0x0000FF);
    g->SetForeColorSel(0x000000); // black text reads on the blend as it is
    g->SetAlphaBlendSelection(true);
    // An empty cell leaves the centre pixel as pure blended fill, with no text on it.
    g->SetCellText(0, 0, "");
    g->RowColSet(0, 0);
    const QImage img = Grab(*g);
    const QRect r = g->CellRect(0, 0);
    // Each channel (sel * 120 + back * 135) / 255.
    QCOMPARE(img.pixelColor(r.center()), FromRef(tempix::gridrules::AlphaBlend(0x0000FF, 0xFFFFFF)));
    QCOMPARE(FromRef(tempix::gridrules::AlphaBlend(0x0000FF, 0xFFFFFF)), QColor(255, 135, 135));
}

void TestListGridPaint::headersPresentInEveryStyle_data() {
    QTest::addColumn<int>("style");
    // Produces one row each for theme styles 0, 1, 2 and 3.
    for (int s = 0; s <= 3; ++s)
        QTest::newRow(qPrintable(QString("style %1").arg(s))) << s;
}

void TestListGridPaint::headersPresentInEveryStyle() {
    QFETCH(int, style);
    auto g = MakeGrid(4);
    g->SetThemeStyle(style);
    const QImage img = Grab(*g);
    const int h = g->HeaderHeight();
    QVERIFY(h > 0);
    // The header band differs from the first row and carries its captions.
    const QRect header(0, g->CaptionHeight(), g->CellRect(0, 2).right(), h);
    // More than three distinct values show that captions are drawn on the band, not just a flat
    // fill.
    QVERIFY(Distinct(img, header) > 3);
    const QColor rowBack = img.pixelColor(g->CellRect(0, 0).right() - 2, g->CellRect(0, 0).top() + 1);
    // At most half of the band may match the first row's background, so the header must look
    // different from a data row.
    QVERIFY(Count(img, header, rowBack) < header.width() * header.height() / 2);
    // The header text is drawn in ForeColorHdr.
    g->SetForeColorHdr(0x0000FF);
    const QImage red = Grab(*g);
    QVERIFY(CountNear(red, header, QColor(255, 0, 0)) > 10);
    // No headers at all when they are switched off.
    g->SetColumnHeaders(false);
    QCOMPARE(g->HeaderHeight(), 0);
    // Row 0 starting at y = 0 shows that, with headers off and no caption set, nothing sits above
    // the first row.
    QCOMPARE(g->CellRect(0, 0).top(), 0);
}

void TestListGridPaint::clearPaintsNothingUntilRedraw() {
    auto g = MakeGrid(3);
    // Clear leaves Redraw off, so the rows added next must not reach the screen.
    g->Clear();
    QVERIFY(!g->Redraw());
    g->AddItem("nuova\triga\tqui");
    g->AddItem("altra\triga\tqui");
    const QImage before = Grab(*g);
    // Nothing painted: one flat background.
    QCOMPARE(Distinct(before, before.rect()), 1);
    g->SetRedraw(true);
    const QImage after = Grab(*g);
    QVERIFY(Distinct(after, after.rect()) > 3);
    QVERIFY(Distinct(after, g->CellRect(0, 0)) > 1); // text shows
    QVERIFY(Distinct(after, g->CellRect(1, 0)) > 1);
}

void TestListGridPaint::backgroundOutsideCells() {
    auto g = MakeGrid(2);
    // 0x00FF00 keeps green in the middle byte, so FromRef and QColor(0, 255, 0) agree.
    g->SetBackColorBkg(0x00FF00);
    const QImage img = Grab(*g);
    const QColor bkg(0, 255, 0);
    const QRect last = g->CellRect(1, 2);
    // Right of the last column and below the last row.
    QCOMPARE(img.pixelColor(last.right() + 10, last.center().y()), bkg);
    QCOMPARE(img.pixelColor(10, last.bottom() + 20), bkg);
    QCOMPARE(Count(img, g->CellRect(0, 0), bkg), 0);
}

void TestListGridPaint::gridLinesModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("0 none") << 0 << false << false;
    QTest::newRow("1 both") << 1 << true << true;
    QTest::newRow("2 vertical") << 2 << false << true;
    QTest::newRow("3 horizontal") << 3 << true << false;
    // A negative mode must behave like its absolute value here: -2 draws vertical lines only.
    QTest::newRow("-2 taken as 2") << -2 << false << true;
}

void TestListGridPaint::gridLinesModes() {
    QFETCH(int, mode);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    auto g = MakeGrid(4);
    // Even-row shading is off so the only red pixels come from the lines.
    g->SetBackColorEvenRowsEnabled(false);
    g->SetGridColor(0x0000FF);
    g->SetGridLines(mode);
    const QImage img = Grab(*g);
    const QColor line(255, 0, 0);
    const QRect r = g->CellRect(1, 1);
    // The bottom pixel row of cell (1, 1) belongs to the horizontal line. The column just left of
    // the cell belongs to the vertical line.
    QCOMPARE(img.pixelColor(r.center().x(), r.bottom()) == line, horizontal);
    QCOMPARE(img.pixelColor(r.left() - 1, r.center().y()) == line, vertical);
    // Wider lines with GridLineWidth.
    g->SetGridLineWidth(3);
    const QImage wide = Grab(*g);
    QCOMPARE(wide.pixelColor(r.center().x(), r.bottom() - 2) == line, horizontal);
}

void TestListGridPaint::cellColoursAndFocusFrame() {
    auto g = MakeGrid(4);
    g->SetGridLines(0);
    // FromRef maps 0x00FFFF to (255, 255, 0) and 0xFF0000 to (0, 0, 255).
    g->SetCellBackColor(2, 1, 0x00FFFF); // yellow
    g->SetCellForeColor(3, 2, 0xFF0000); // blue text
    // Wide glyphs give the blue text enough pixels to pass the count of more than 5.
    g->SetCellText(3, 2, "MMMMMM");
    g->SetFocusRectMode(2);
    g->SetFocusRectStyle(2);
    g->SetFocusRectColor(0xFF00FF);
    g->RowColSet(0, 1);
    const QImage img = Grab(*g);
    QCOMPARE(img.pixelColor(g->CellRect(2, 1).center()), QColor(255, 255, 0));
    QVERIFY(CountNear(img, g->CellRect(3, 2), QColor(0, 0, 255)) > 5);
    // The focus frame goes around the current cell only.
    const QColor frame(255, 0, 255);
    const QRect cell = g->CellRect(0, 1);
    // The frame occupies the left and right pixel columns of cell (0, 1). Cell (0, 0) beside it
    // must carry no frame pixel.
    QCOMPARE(img.pixelColor(cell.left(), cell.center().y()), frame);
    QCOMPARE(img.pixelColor(cell.right(), cell.center().y()), frame);
    QCOMPARE(Count(img, g->CellRect(0, 0), frame), 0);
    // With FocusRectHide the frame waits for the keyboard focus.
    g->SetFocusRectHide(true);
    // Dropping keyboard focus with FocusRectHide on must remove every frame pixel from the current
    // cell.
    g->clearFocus();
    const QImage hidden = Grab(*g);
    QCOMPARE(Count(hidden, cell, frame), 0);
}

void TestListGridPaint::captionBar() {
    auto g = MakeGrid(2);
    const int rowTop = g->CellRect(0, 0).top();
    g->SetCaption("Riepilogo");
    QVERIFY(g->CaptionHeight() > 0);
    // Setting a caption pushes row 0 down by exactly CaptionHeight.
    QCOMPARE(g->CellRect(0, 0).top(), rowTop + g->CaptionHeight());
    g->SetForeColorHdr(0x0000FF);
    const QImage img = Grab(*g);
    // The caption text is expected in the header text colour, which FromRef(0x0000FF) makes red.
    QVERIFY(CountNear(img, QRect(0, 0, img.width(), g->CaptionHeight()), QColor(255, 0, 0)) > 10);
}

void TestListGridPaint::frozenColumnsStayLeft() {
    auto g = MakeGrid(3, 6);
    g->resize(260, 200);
    QCoreApplication::processEvents();
    // With column 0 frozen, scrolling starts at column 1.
    g->SetFreezeAtCol(0);
    QCOMPARE(g->FirstScrolledCol(), 1);
    const QRect frozen = g->CellRect(0, 0);
    // Two line steps forward move the first scrolled column from 1 to 3.
    g->ScrollAction(ListGrid::ScrollStep::LineForward, true);
    g->ScrollAction(ListGrid::ScrollStep::LineForward, true);
    QCOMPARE(g->FirstScrolledCol(), 3);
    // The frozen column keeps its rectangle. Columns 1 and 2, scrolled out, report empty
    // rectangles, and column 3 starts on the pixel right after the frozen one.
    QCOMPARE(g->CellRect(0, 0), frozen);
    QVERIFY(g->CellRect(0, 1).isEmpty());
    QVERIFY(g->CellRect(0, 2).isEmpty());
    QCOMPARE(g->CellRect(0, 3).left(), frozen.right() + 1);
    const QImage img = Grab(*g);
    // The frozen cell still shows its text after scrolling.
    QVERIFY(Distinct(img, g->CellRect(0, 0)) > 1);
}

void TestListGridPaint::checkBoxesAndProgressDrawn() {
    auto g = std::make_unique<ListGrid>();
    g->resize(300, 150);
    g->AddColumn("Nome", 1500);
    g->AddColumn("Fatto", 800, 5, 3);
    g->AddColumn("Avanzamento", 1500);
    // Column 1 holds the words True and False, which the test expects to see drawn as two
    // different boxes. Column 2 is left empty for the progress bar.
    g->AddItem("a\tTrue\t");
    g->AddItem("b\tFalse\t");
    g->SetCellProgressValue(0, 2, 50);
    g->SetCellProgressBarColor(0x0000FF);
    g->SetGridLines(0);
    g->show();
    QVERIFY(QTest::qWaitForWindowExposed(g.get()));
    const QImage img = Grab(*g);
    // Checked and unchecked boxes differ; the text "True" is not written out.
    QVERIFY(img.copy(g->CellRect(0, 1)) != img.copy(g->CellRect(1, 1)));
    // Half the progress cell is in the bar colour.
    const QRect p = g->CellRect(0, 2);
    const int red = Count(img, p, QColor(255, 0, 0));
    // The bar should fill half of the cell's inner width, (width - 4) / 2, over its inner height
    // of height - 4, with a tolerance of twice the height. For a 100×21 cell that is 48 × 17 = 816
    // red pixels, give or take 42.
    QVERIFY2(std::abs(red - (p.width() - 4) / 2 * (p.height() - 4)) <= p.height() * 2,
             qPrintable(QString::number(red)));
    // The progress value reads back as an int16_t. The progress cell carries no image index.
    QCOMPARE(g->CellProgressValue(0, 2), int16_t(50));
    QCOMPARE(g->CellImage(0, 2).toInt(), 0);
}

QTEST_MAIN(TestListGridPaint)
#include "tst_listgrid_paint.moc"
