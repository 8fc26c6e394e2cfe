// Readable rows under any palette: on a grabbed image, the text of the highlighted row, of a plain row and
// of an alternate row stands out from every background pixel of its row by at least 4.5:1 (WCAG AA), with
// the light default palette, with dark ones (Fusion), and with selection colours a host set itself.
#include "grid/GridRules.h"
#include "grid/ListGrid.h"

#include <QStyleFactory>
#include <QtTest>

using tempix::ListGrid;
using tempix::gridrules::ContrastRatio;

namespace {

QPalette DarkPalette(const QColor& highlightedText) {
    QPalette p;
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(42, 42, 42));
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, QColor(53, 53, 53));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(53, 53, 53));
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, highlightedText);
    p.setColor(QPalette::Mid, QColor(35, 35, 35));
    return p;
}

// What a row shows. Every cell holds a short left-aligned text, so a strip at its right end is free of text:
// the pixels there are the row's background wherever a gradient takes it (down or across). The text
// colour is the pixel of the rest that stands farthest from that background.
struct RowPixels {
    QList<QColor> backgrounds;
    QColor text;
    int textPixels = 0;
};

RowPixels Measure(const QImage& img, const ListGrid& g, int row) {
    RowPixels out;
    QList<QPoint> rest;
    const QRect first = g.CellRect(row, 0);
    // The row's last scanline is the grid line under it; the vertical lines sit on the cells' left edges.
    for (int y = first.top(); y < first.bottom(); ++y) {
        for (int c = 0; c < g.Cols(); ++c) {
            const QRect cell = g.CellRect(row, c);
            for (int x = cell.left() + 2; x < cell.right() - 1; ++x) {
                if (x >= cell.right() - 7)
                    out.backgrounds << img.pixelColor(x, y);
                else
                    rest << QPoint(x, y);
            }
        }
    }
    double meanLuminance = 0;
    for (const QColor& b : out.backgrounds)
        meanLuminance += tempix::gridrules::RelativeLuminance(b);
    meanLuminance /= std::max<qsizetype>(1, out.backgrounds.size());
    double farthest = -1;
    for (const QPoint& p : rest) {
        const QColor pixel = img.pixelColor(p);
        const double distance = std::abs(tempix::gridrules::RelativeLuminance(pixel) - meanLuminance);
        if (distance > 0.1)
            ++out.textPixels;
        if (distance > farthest) {
            farthest = distance;
            out.text = pixel;
        }
    }
    return out;
}

bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 4 && std::abs(a.green() - b.green()) <= 4 &&
           std::abs(a.blue() - b.blue()) <= 4;
}

} // namespace

class TestListGridContrast : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyRowReads_data();
    void everyRowReads();
    void contrastRules();
};

void TestListGridContrast::initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void TestListGridContrast::everyRowReads_data() {
    QTest::addColumn<QString>("palette");
    QTest::addColumn<uint>("backColorSel"); // 0: the palette's
    QTest::addColumn<uint>("foreColorSel");
    QTest::addColumn<int>("highlightStyle");
    QTest::newRow("default palette, gradient") << "default" << 0u << 0u << 0;
    QTest::newRow("default palette, solid") << "default" << 0u << 0u << 1;
    QTest::newRow("dark palette, black highlighted text") << "dark-black" << 0u << 0u << 0;
    QTest::newRow("dark palette, white highlighted text") << "dark-white" << 0u << 0u << 0;
    QTest::newRow("dark palette, horizontal gradient") << "dark-white" << 0u << 0u << 2;
    // The program's former look: blue to white under white text.
    QTest::newRow("host's blue and white") << "default" << 0xC56A31u << 0xFFFFFFu << 0;
    QTest::newRow("host's pale selection with white text") << "dark-white" << 0xF0E0D0u << 0xFFFFFFu << 0;
}

void TestListGridContrast::everyRowReads() {
    QFETCH(QString, palette);
    QFETCH(uint, backColorSel);
    QFETCH(uint, foreColorSel);
    QFETCH(int, highlightStyle);

    ListGrid g;
    if (palette != "default")
        g.setPalette(DarkPalette(palette == "dark-black" ? Qt::black : Qt::white));
    g.resize(560, 200);
    for (const char* heading : {"Giorno", "Data", "Entrata", "Uscita", "Servizio"})
        g.AddColumn(QString::fromUtf8(heading), 1500);
    g.SetGridColor(0xF9BE96);
    g.SetFocusRectHide(true);
    g.SetFocusRectMode(1);
    g.SetFocusRowHighlightStyle(highlightStyle);
    if (backColorSel != 0) {
        g.SetBackColorSel(backColorSel);
        g.SetForeColorSel(foreColorSel);
    }
    for (const char* row :
         {"lunedì\t30/11/2026\t7.00.00\t14.12.00\tMattina", "martedì\t1/12/2026\t7.00.00\t14.12.00\tMattina",
          "mercoledì\t2/12/2026\t13.48.00\t21.00.00\tPomeriggio"})
        g.AddItem(QString::fromUtf8(row));
    g.RowColSet(2, 0);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    const QImage img = g.viewport()->grab().toImage();

    // Row 0 on the base colour, row 1 on the alternate one, row 2 highlighted.
    for (int row = 0; row < 3; ++row) {
        const RowPixels pixels = Measure(img, g, row);
        QVERIFY2(pixels.textPixels > 20, qPrintable(QString("row %1 shows no text").arg(row)));
        double worst = 21.0;
        QColor worstBackground;
        for (const QColor& background : pixels.backgrounds) {
            const double contrast = ContrastRatio(pixels.text, background);
            if (contrast < worst) {
                worst = contrast;
                worstBackground = background;
            }
        }
        QVERIFY2(worst >= 4.5, qPrintable(QString("row %1: text %2 on %3 is %4:1")
                                              .arg(row)
                                              .arg(pixels.text.name(), worstBackground.name())
                                              .arg(worst, 0, 'f', 2)));
    }
    // The highlighted row is drawn in the selection colours the palette (or the host) gives, made darker or
    // lighter only as far as the text needs.
    const RowPixels selected = Measure(img, g, 2);
    const QColor wanted = backColorSel != 0 ? g.ToColor(backColorSel) : g.palette().color(QPalette::Highlight);
    const QColor text = foreColorSel != 0 ? g.ToColor(foreColorSel) : g.palette().color(QPalette::HighlightedText);
    QCOMPARE(selected.text, text);
    const QColor start = tempix::gridrules::WithContrast(wanted, text, 4.6);
    if (highlightStyle != 2) // a horizontal gradient starts under the first cell's text
        QVERIFY2(Near(selected.backgrounds.first(), start),
                 qPrintable(selected.backgrounds.first().name() + " instead of " + start.name()));
}

void TestListGridContrast::contrastRules() {
    // WCAG's own reference points.
    QCOMPARE(qRound(ContrastRatio(Qt::black, Qt::white) * 100), 2100);
    QCOMPARE(qRound(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white) * 100), 454);
    QCOMPARE(ContrastRatio(QColor(10, 20, 30), QColor(10, 20, 30)), 1.0);
    // Enough contrast already: nothing changes. Too little: the least change that reaches it, in the
    // direction the text stands out.
    QCOMPARE(tempix::gridrules::WithContrast(QColor(0, 0, 128), Qt::white, 4.5), QColor(0, 0, 128));
    for (const QColor& text : {QColor(Qt::white), QColor(Qt::black), QColor(128, 128, 128), QColor(255, 255, 0)}) {
        for (const QColor& back :
             {QColor(48, 140, 198), QColor(237, 242, 250), QColor(40, 40, 40), QColor(128, 128, 128)}) {
            const QColor fixed = tempix::gridrules::WithContrast(back, text, 4.5);
            QVERIFY2(ContrastRatio(fixed, text) >= 4.5, qPrintable(back.name() + " " + text.name()));
        }
    }
    // A gradient stops where the text would fade.
    const double reach = tempix::gridrules::GradientReach(QColor(0, 0, 128), Qt::white, Qt::white, 4.5);
    QVERIFY(reach > 0.2 && reach < 0.9);
    QVERIFY(ContrastRatio(tempix::gridrules::Mix(QColor(0, 0, 128), Qt::white, reach), Qt::white) >= 4.5);
    QCOMPARE(tempix::gridrules::GradientReach(QColor(237, 242, 250), Qt::white, Qt::white, 4.5), 0.0);
}

QTEST_MAIN(TestListGridContrast)
#include "tst_listgrid_contrast.moc"
