// The grid's plain rules: text readings, the editor filter, the word-wrap
// height and the theme colour arithmetic.
#include "grid/GridRules.h"

#include <QtTest>

namespace gr = tempix::gridrules;

class TestListGridRules : public QObject {
    Q_OBJECT

private slots:
    void textToBool_data();
    void textToBool();
    void leadingNumber_data();
    void leadingNumber();
    void filterEditChar_data();
    void filterEditChar();
    void wrapRowHeight_data();
    void wrapRowHeight();
    void colourArithmetic();
    void palettes();
};

void TestListGridRules::textToBool_data() {
    QTest::addColumn<QString>("text");
    // A value of 1 expects true, 0 expects false, and -1 expects no value at all.
    QTest::addColumn<int>("expected"); // -1 unreadable
    QTest::newRow("True") << "True" << 1;
    QTest::newRow("TRUE") << "TRUE" << 1;
    QTest::newRow("False") << "False" << 0;
    QTest::newRow("Vero") << "Vero" << 1;
    QTest::newRow("falso") << "falso" << 0;
    QTest::newRow("0") << "0" << 0;
    // Any number reads as nonzero-is-true, so -1 and 2.5 give true and 0.0 gives false.
    // Surrounding blanks are allowed, but text after the number makes the whole string unreadable.
    QTest::newRow("-1") << "-1" << 1;
    QTest::newRow("2.5") << "2.5" << 1;
    QTest::newRow("0.0") << "0.0" << 0;
    QTest::newRow("spaces") << "  1 " << 1;
    QTest::newRow("word") << "si" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("number then text") << "1 giorno" << -1;
}

void TestListGridRules::textToBool() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    const auto got = gr::TextToBool(text);
    if (expected < 0)
        QVERIFY(!got.has_value());
    else
        QCOMPARE(got, std::optional<bool>(expected == 1));
}

void TestListGridRules::leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << "10" << true << 10.0;
    // LeadingNumber reads only the numeric prefix after blanks, so trailing text is ignored.
    QTest::newRow("decimal with text") << "12.5 ore" << true << 12.5;
    QTest::newRow("leading blanks") << "  -3.25x" << true << -3.25;
    QTest::newRow("plus sign") << "+7" << true << 7.0;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("exponent") << "2e3 metri" << true << 2000.0;
    // In "2 euro" the e is followed by no digits, so it is not taken as an exponent. In "7.12.00"
    // reading stops at the second point.
    QTest::newRow("e without digits") << "2 euro" << true << 2.0;
    QTest::newRow("hour text stops at the second point") << "7.12.00" << true << 7.12;
    QTest::newRow("text") << "abc" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
}

void TestListGridRules::leadingNumber() {
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(double, value);
    const auto got = gr::LeadingNumber(text);
    QCOMPARE(got.has_value(), found);
    // When nothing is found, only the empty optional is checked and the value column goes unused.
    if (found)
        QCOMPARE(*got, value);
}

void TestListGridRules::filterEditChar_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("result");
    // An empty filter accepts anything. "<" lowercases and ">" uppercases, including 0xE8 to 0xC8.
    // Any other filter lists the allowed characters and returns 0 to refuse one, but backspace (8)
    // and the full stop pass unlisted.
    QTest::newRow("empty accepts") << "" << int('x') << int('x');
    QTest::newRow("lower") << "<" << int('Q') << int('q');
    QTest::newRow("lower keeps digits") << "<" << int('5') << int('5');
    QTest::newRow("upper") << ">" << int('q') << int('Q');
    QTest::newRow("upper accented") << ">" << 0xE8 << 0xC8;
    QTest::newRow("listed") << "123" << int('2') << int('2');
    QTest::newRow("not listed") << "123" << int('4') << 0;
    QTest::newRow("backspace passes") << "123" << 8 << 8;
    QTest::newRow("full stop passes") << "123" << int('.') << int('.');
    // The comma is refused because it is not in the list, even though the full stop always passes.
    QTest::newRow("comma refused") << "1234567890.-" << int(',') << 0;
}

void TestListGridRules::filterEditChar() {
    QFETCH(QString, filter);
    QFETCH(int, typed);
    QFETCH(int, result);
    QCOMPARE(int(gr::FilterEditChar(char16_t(typed), filter)), result);
}

void TestListGridRules::wrapRowHeight_data() {
    // Default row height 21 with offset 2: one line is 15 pixels.
    QTest::addColumn<int>("measured");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("height");
    // The expected heights fit lines × 15 + 4: 1 line gives 19, 3 give 49 and 5 give 79. So 75
    // measured pixels make 5 lines, and a cap of 3 cuts that to 3.
    QTest::newRow("short text keeps one line") << 8 << 0 << 19;
    QTest::newRow("five lines, no cap") << 75 << 0 << 79;
    QTest::newRow("five lines, cap 3") << 75 << 3 << 49;
    QTest::newRow("exactly the cap") << 45 << 3 << 49;
    QTest::newRow("cap 1") << 30 << 1 << 19;
}

void TestListGridRules::wrapRowHeight() {
    QFETCH(int, measured);
    QFETCH(int, maxLines);
    QFETCH(int, height);
    // Each row uses row height 21 and offset 2; a maxLines of 0 means no cap.
    QCOMPARE(gr::WrapRowHeight(measured, 21, 2, maxLines), height);
}

void TestListGridRules::colourArithmetic() {
    // Rgb packs red into the low byte, so (0x31, 0x6A, 0xC5) becomes 0xC56A31.
    QCOMPARE(gr::Rgb(0x31, 0x6A, 0xC5), 0xC56A31u);
    QCOMPARE(gr::AddToChannels(gr::Rgb(125, 165, 224), 25), 0xF9BE96u);
    // AddToChannels clamps each channel to 0..255. 240 + 25 becomes 255, while 10 - 50 and 40 - 50
    // both become 0.
    QCOMPARE(gr::AddToChannels(gr::Rgb(240, 10, 128), 25), gr::Rgb(255, 35, 153));
    QCOMPARE(gr::AddToChannels(gr::Rgb(40, 10, 128), -50), gr::Rgb(0, 0, 78));
    // AlphaBlend weights the first colour by 120 and the second by 135 out of 255 per channel,
    // with integer division.
    QCOMPARE(gr::AlphaBlend(0xC56A31, 0xFFFFFF),
             gr::Rgb((0x31 * 120 + 255 * 135) / 255, (0x6A * 120 + 255 * 135) / 255, (0xC5 * 120 + 255 * 135) / 255));
    // A value with the top bit set counts as a system colour; a plain 0x00FFFFFF does not.
    QVERIFY(gr::IsSystemColor(0x80000005));
    QVERIFY(!gr::IsSystemColor(0x00FFFFFF));
}

void TestListGridRules::palettes() {
    QCOMPARE(gr::Palette(0)->backColorSel, 0xC56A31u);
    QCOMPARE(gr::Palette(0)->from, 0xFCE1CBu);
    QCOMPARE(gr::Palette(1)->foreColorSel, 0x000000u);
    QCOMPARE(gr::Palette(3)->backColorBkg, 0x6A7D6Au);
    QCOMPARE(gr::Palette(4)->to, gr::Rgb(160, 134, 73));
    // Only indices 0 to 4 give a palette; 5, 6 and -1 give a null pointer.
    QVERIFY(!gr::Palette(5));
    QVERIFY(!gr::Palette(6));
    QVERIFY(!gr::Palette(-1));
}

QTEST_MAIN(TestListGridRules)
#include "tst_listgrid_rules.moc"
