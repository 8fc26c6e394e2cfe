// Page content: the operator lines of text, paths, colours and the graphics state.
#include <gtest/gtest.h>

#include "PdfTestSupport.h"
#include "pdf/PdfWriter.h"

namespace tempix {
namespace {

using prova::Lines;
using prova::PageContent;

std::string Join(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (const std::string_view line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

TEST(PdfContent, ColoursAndGreyLevels) {
    const struct {
        std::int32_t value;
        const char* stroke;
        const char* fill;
    } cases[] = {
        {0, "0 G", "0 g"},
        {-255, "1 G", "1 g"},
        {-128, "0.502 G", "0.502 g"},
        {255, "1 0 0 RG", "1 0 0 rg"},
        {65280, "0 1 0 RG", "0 1 0 rg"},
        {16711680, "0 0 1 RG", "0 0 1 rg"},
        {0x808080, "0.502 0.502 0.502 RG", "0.502 0.502 0.502 rg"},
        {1, "0.004 0 0 RG", "0.004 0 0 rg"},
        {-256, "0 1 1 RG", "0 1 1 rg"}, // below -255 the bytes are read as a colour
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageContent([&](PdfWriter& p) { p.SetColorStroke(c.value); }), Join({c.stroke})) << c.value;
        EXPECT_EQ(PageContent([&](PdfWriter& p) { p.SetColorFill(c.value); }), Join({c.fill})) << c.value;
    }
}

TEST(PdfContent, LineStateConvertsLengthsAndIgnoresValuesOutOfRange) {
    EXPECT_EQ(PageContent([](PdfWriter& p) { p.SetLineWidth(0.05f); }, 3), Join({"1.417 w"}));
    EXPECT_EQ(PageContent([](PdfWriter& p) { p.SetDash(0, 0); }, 3), Join({"[ ] 0 d"}));
    EXPECT_EQ(PageContent([](PdfWriter& p) { p.SetDash(3); }, 3), Join({"[85.039 0] 0 d"}));
    EXPECT_EQ(PageContent([](PdfWriter& p) { p.SetDash(2, 1); }, 0), Join({"[2 1] 0 d"}));
    EXPECT_EQ(PageContent([](PdfWriter& p) { p.SetDash(0, 1); }, 1), Join({"[0 72] 0 d"}));
    EXPECT_EQ(PageContent([](PdfWriter& p) {
                  for (std::int16_t w : {-1, 0, 1, 2, 3}) {
                      p.SetLineCap(w);
                      p.SetLineJoin(w);
                  }
                  for (float m : {0.5f, 1.0f, 10.5f}) {
                      p.SetMiterLimit(m);
                  }
                  for (float r : {-1.0f, 0.0f, 1.5f, 2.0f, 3.0f}) {
                      p.SetTextRenderingMode(r);
                  }
              }),
              Join({"0 J", "0 j", "1 J", "1 j", "2 J", "2 j", "1 M", "10.5 M", "0 Tr", "1.5 Tr", "2 Tr"}));
    // Spacing and scaling are never converted: they are text-space values and a percentage.
    EXPECT_EQ(PageContent(
                  [](PdfWriter& p) {
                      p.SetWordSpacing(0.5f);
                      p.SetCharSpacing(-0.25f);
                      p.SetTextHorizontalScaling(80);
                  },
                  3),
              Join({"0.5 Tw", "-0.25 Tc", "80 Tz"}));
}

TEST(PdfContent, PathOptionsPaintAsTheBitsSay) {
    const struct {
        std::int32_t options;
        std::string lines;
    } cases[] = {
        {0, Join({"1 2 l"})},       {1, Join({"1 2 l", "S"})},
        {2, Join({"1 2 l", "h"})},  {3, Join({"1 2 l", "h", "S"})},
        {4, Join({"1 2 l", "f"})},  {5, Join({"1 2 l", "B"})},
        {6, Join({"1 2 l", "f"})},  {7, Join({"1 2 l", "b"})},
        {15, Join({"1 2 l", "b"})}, // only the three low bits count
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageContent([&](PdfWriter& p) { p.LineTo(1, 2, c.options); }), c.lines) << c.options;
    }
    EXPECT_EQ(PageContent(
                  [](PdfWriter& p) {
                      p.MoveTo(1, 2);
                      p.Curve(1, 2, 3, 4, 5, 6, 1);
                  },
                  1),
              Join({"72 144 m", "72 144 216 288 360 432 c", "S"}));
}

TEST(PdfContent, RectanglesPlainAndRounded) {
    EXPECT_EQ(PageContent([](PdfWriter& p) { p.Rectangle(1, 2, 3, 4, 5); }, 1), Join({"n", "72 144 216 288 re", "B"}));
    EXPECT_EQ(PageContent([](PdfWriter& p) { p.Rectangle(1, 2, 3, 4, 0, 0.0f); }), Join({"n", "1 2 3 4 re"}));

    // A radius larger than half the height is clipped to it, and the caller sees the clipped radius.
    float ray = 50;
    const std::string rounded = PageContent([&](PdfWriter& p) { p.Rectangle(0, 0, 100, 20, 1, ray); });
    EXPECT_EQ(ray, 10.0f);
    EXPECT_EQ(rounded, Join({"n", "10 0 m", "90 0 l", "95.5 0 100 4.5 100 10 c", "100 10 l", "100 15.5 95.5 20 90 20 c",
                             "10 20 l", "4.5 20 0 15.5 0 10 c", "0 10 l", "0 4.5 4.5 0 10 0 c", "S"}));

    // Clipped to half the width first, then to half the height.
    ray = 30;
    PageContent([&](PdfWriter& p) { p.Rectangle(0, 0, 40, 100, 0, ray); });
    EXPECT_EQ(ray, 20.0f);
    ray = 30;
    PageContent([&](PdfWriter& p) { p.Rectangle(0, 0, 40, 30, 0, ray); });
    EXPECT_EQ(ray, 15.0f);

    // A constant radius is accepted and stays as it is.
    const float fixed = 50;
    EXPECT_EQ(Lines(PageContent([&](PdfWriter& p) { p.Rectangle(0, 0, 100, 20, 6, fixed); })).back(), "f");
    EXPECT_EQ(fixed, 50.0f);
}

TEST(PdfContent, CircleIsFourCurvesWithoutEndingThePath) {
    EXPECT_EQ(PageContent([](PdfWriter& p) { p.DrawCircle(50, 50, 10, 3); }),
              Join({"50 40 m", "55.5 40 60 44.5 60 50 c", "60 55.5 55.5 60 50 60 c", "44.5 60 40 55.5 40 50 c",
                    "40 44.5 44.5 40 50 40 c", "h", "S"}));
}

TEST(PdfContent, ArcsAsPolylines) {
    // Open arc: the centre, then a move to the first arc point.
    bool pie = false;
    std::string arc = PageContent([&](PdfWriter& p) { EXPECT_TRUE(p.Arc(0, 0, 10, 0, 90, 1, pie, 0, 45, 1)); });
    EXPECT_EQ(arc, Join({"n", "0 0 m", "10 0 m", "10 0 l", "7.071 7.071 l", "0 10 l", "S"}));
    EXPECT_FALSE(pie);

    // Filling makes it a pie, back to the centre, and the caller's flag follows.
    arc = PageContent([&](PdfWriter& p) { EXPECT_TRUE(p.Arc(0, 0, 10, 0, 90, 0.5f, pie, 0, 90, 4)); });
    EXPECT_EQ(arc, Join({"n", "0 0 m", "10 0 l", "0 5 l", "0 0 l", "f"}));
    EXPECT_TRUE(pie);

    // Rotation turns the ellipse counter-clockwise.
    arc = PageContent([&](PdfWriter& p) { EXPECT_TRUE(p.Arc(0, 0, 10, 0, 0, 1, false, 90, 10, 0)); });
    EXPECT_EQ(arc, Join({"n", "0 0 m", "0 10 m", "0 10 l"}));

    // An end angle before the start draws no arc point.
    arc = PageContent([&](PdfWriter& p) { EXPECT_TRUE(p.Arc(0, 0, 10, 90, 0, 1, false, 0, 10, 1)); });
    EXPECT_EQ(arc, Join({"n", "0 0 m", "S"}));
}

TEST(PdfContent, ArcWithoutAForwardStepIsRefused) {
    for (const std::int16_t quality : {0, -1, -90}) {
        bool pie = false;
        const std::string arc =
            PageContent([&](PdfWriter& p) { EXPECT_FALSE(p.Arc(0, 0, 10, 0, 360, 1, pie, 0, quality, 5)); });
        EXPECT_EQ(arc, "") << quality;
        EXPECT_FALSE(pie) << quality;
    }
}

TEST(PdfContent, TextObjectsWithPositionRotationAndEscaping) {
    EXPECT_EQ(PageContent([](PdfWriter& p) { p.DrawText(2.0f, 27.5f, "Ciao", "Fnt1", 10.5f, 0, 0); }, 3),
              Join({"BT", "/Fnt1 10.5 Tf", "56.693 779.528 Td", "(Ciao) Tj", "ET"}));
    EXPECT_EQ(PageContent([](PdfWriter& p) { p.DrawText(100.0f, 200.0f, "Su", "Fnt1", 12, 0, 90); }),
              Join({"BT", "/Fnt1 12 Tf", "0 1 -1 0 100 200 Tm", "(Su) Tj", "ET"}));
    EXPECT_EQ(PageContent([](PdfWriter& p) { p.DrawText(0.0f, 0.0f, "x", "Fnt1", 8, 0, 30); }),
              Join({"BT", "/Fnt1 8 Tf", "0.866 0.5 -0.5 0.866 0 0 Tm", "(x) Tj", "ET"}));
    EXPECT_EQ(PageContent([](PdfWriter& p) { p.DrawText(0.0f, 0.0f, "x", "Fnt1", 8, 0, 180); }),
              Join({"BT", "/Fnt1 8 Tf", "-1 0 0 -1 0 0 Tm", "(x) Tj", "ET"}));

    const struct {
        std::string text;
        std::string written;
    } texts[] = {
        {"(a\\b)", "\\(a\\\\b\\)"},
        {"1/2 <3> 100%", "1/2 <3> 100%"},
        {"Luned\xC3\xAC 1\xC2\xB0 \xE2\x82\xAC", "Luned\xEC 1\xB0 \x80"}, // "Lunedì 1° €"
        {"\xE2\x9C\x93 ok", "? ok"},
        {"", ""},
    };
    for (const auto& t : texts) {
        const auto lines = Lines(PageContent([&](PdfWriter& p) { p.DrawText(0.0f, 0.0f, t.text, "Fnt1", 8); }));
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[3], "(" + t.written + ") Tj") << t.text;
    }
}

TEST(PdfContent, AlignmentMovesXByTheMeasuredWidth) {
    // "Ore" in Times regular: O 722 + r 333 + e 444 = 1499 thousandths, 14.99 points at 10 points.
    float x = 100;
    std::string content = PageContent([&](PdfWriter& p) { p.DrawText(x, 50.0f, "Ore", "Fnt1", 10, 1, 0); });
    EXPECT_FLOAT_EQ(x, 100 - 14.99f);
    EXPECT_EQ(Lines(content)[2], "85.01 50 Td");

    x = 100;
    content = PageContent([&](PdfWriter& p) { p.DrawText(x, 50.0f, "Ore", "Fnt1", 10, 2, 0); });
    EXPECT_FLOAT_EQ(x, 100 - 7.495f);
    EXPECT_EQ(Lines(content)[2], "92.505 50 Td");

    // In centimetres the width is converted back to the user unit before it moves x.
    x = 10;
    content = PageContent([&](PdfWriter& p) { p.DrawText(x, 5.0f, "Ore", "fnt1", 10, 1, 0); }, 3);
    EXPECT_NEAR(x, 10 - 14.99 / 72 * 2.54, 1e-5);
    EXPECT_EQ(Lines(content)[2], "268.475 141.732 Td");

    // Left alignment, an unknown code or a font without metrics leave x alone.
    for (const std::int32_t align : {0, 3, -1}) {
        x = 100;
        PageContent([&](PdfWriter& p) { p.DrawText(x, 50.0f, "Ore", "Fnt1", 10, align, 0); });
        EXPECT_EQ(x, 100.0f) << align;
    }
    x = 100;
    PageContent([&](PdfWriter& p) { p.DrawText(x, 50.0f, "Ore", "Std", 10, 1, 0); });
    EXPECT_EQ(x, 100.0f);

    // A constant position is right-aligned in the file but not changed.
    const float fixed = 100;
    content = PageContent([&](PdfWriter& p) { p.DrawText(fixed, 50.0f, "Ore", "Fnt1", 10, 1, 0); });
    EXPECT_EQ(Lines(content)[2], "85.01 50 Td");
    EXPECT_EQ(fixed, 100.0f);
}

TEST(PdfContent, NothingIsWrittenThatWasNotDrawn) {
    EXPECT_EQ(PageContent([](PdfWriter&) {}), "");
}

} // namespace
} // namespace tempix
