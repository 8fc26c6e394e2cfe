// Fonts: the objects written for standard and TrueType fonts, the built-in metrics and text measurement.
#include <gtest/gtest.h>

#include "PdfTestSupport.h"
#include "core/Cp1252.h"
#include "pdf/PdfWriter.h"

namespace tempix {
namespace {

using prova::CheckLayout;
using prova::QpdfCheck;
using prova::ReadFile;
using prova::TempFolder;

// Font names handed to LoadFont; their order fixes the family index used by every table below: 0
// Times, 1 Arial, 2 Symbol, 3 Courier.
constexpr const char* kFamilies[4] = {"Times New Roman", "Arial", "Symbol", "Courier New"};
// The /BaseFont names expected in the output for the same families, which are the family names
// without spaces.
constexpr const char* kBaseNames[4] = {"TimesNewRoman", "Arial", "Symbol", "CourierNew"};
// The /BaseFont suffix for each style index, so style 0 is regular, 1 bold, 2 italic and 3 bold
// italic.
constexpr const char* kSuffixes[4] = {"", ",Bold", ",Italic", ",BoldItalic"};

// A document with the sixteen family/style combinations loaded as "F<family><style>" (F00 .. F33).
class AllFonts : public testing::Test {
protected:
    // Fonts are loaded family by family and then style by style. That order fixes the object
    // numbers and the resource order checked in FontObjectsAndDescriptorsAreExact. The ASSERT ends
    // the test before any font is loaded if the file cannot be created.
    void SetUp() override {
        path_ = folder_.Path("fonts.pdf");
        ASSERT_TRUE(pdf_.InitPDFFile(std::string_view(path_)));
        for (int family = 0; family < 4; ++family) {
            for (int style = 0; style < 4; ++style) {
                pdf_.LoadFont(Name(family, style), std::string_view(kFamilies[family]), style);
            }
        }
    }

    // Joins the two indices after "F", so family 2 with style 3 gives "F23".
    static std::string Name(int family, int style) { return "F" + std::to_string(family) + std::to_string(style); }

    // Closes the writer, so it is called once, after every other call on pdf_. The checks use
    // EXPECT, so the bytes still come back for further checks when one of them fails.
    std::string Finish() {
        EXPECT_TRUE(pdf_.ClosePDFFile()) << pdf_.ErrorText();
        const std::string doc = ReadFile(path_);
        EXPECT_EQ(CheckLayout(doc), "");
        EXPECT_EQ(QpdfCheck(path_).status, 0);
        return doc;
    }

    // Declared before the writer, so it is destroyed after it.
    TempFolder folder_;
    std::string path_;
    PdfWriter pdf_;
};

// Widths at 1000 points in point units are the table values themselves.
TEST_F(AllFonts, SampleRowsOfTheWidthTables) {
    // One row per Windows-1252 code, holding the expected width for every family and style.
    const struct {
        unsigned char code;
        int width[4][4]; // family (Times, Arial, Symbol, Courier) by style
    } rows[] = {
        {32, {{250, 250, 250, 250}, {278, 278, 278, 278}, {250, 250, 250, 250}, {600, 600, 600, 600}}},
        {39, {{180, 278, 214, 278}, {191, 238, 191, 238}, {439, 439, 439, 439}, {600, 600, 600, 600}}},
        {48, {{500, 500, 500, 500}, {556, 556, 556, 556}, {500, 500, 500, 500}, {600, 600, 600, 600}}},
        {65, {{722, 722, 611, 667}, {667, 722, 667, 722}, {722, 722, 722, 722}, {600, 600, 600, 600}}},
        {87, {{944, 1000, 833, 889}, {944, 944, 944, 944}, {768, 768, 768, 768}, {600, 600, 600, 600}}},
        {97, {{444, 500, 500, 500}, {556, 556, 556, 556}, {631, 631, 631, 631}, {600, 600, 600, 600}}},
        {105, {{278, 278, 278, 278}, {222, 278, 222, 278}, {329, 329, 329, 329}, {600, 600, 600, 600}}},
        {232, {{444, 444, 444, 444}, {556, 556, 556, 556}, {384, 384, 384, 384}, {600, 600, 600, 600}}},
        {242, {{500, 500, 500, 500}, {556, 611, 556, 611}, {274, 274, 274, 274}, {600, 600, 600, 600}}},
        // Below the first code of the table: the missing width; Symbol's table starts at 30.
        {9, {{333, 333, 333, 333}, {272, 311, 259, 311}, {332, 332, 332, 332}, {600, 600, 600, 600}}},
        {29, {{333, 333, 333, 333}, {272, 311, 259, 311}, {332, 332, 332, 332}, {600, 600, 600, 600}}},
        {30, {{333, 333, 333, 333}, {272, 311, 259, 311}, {600, 600, 600, 600}, {600, 600, 600, 600}}},
        {31, {{333, 333, 333, 333}, {272, 311, 259, 311}, {600, 600, 600, 600}, {600, 600, 600, 600}}},
    };
    for (const auto& row : rows) {
        // Length takes UTF-8: the character whose Windows-1252 code is `code`.
        std::string text;
        // For example, code 232 becomes U+00E8 and is appended as the two bytes C3 A8, which
        // Length must map back to the single code 232.
        AppendUtf8(text, *Cp1252ToUnicode(row.code));
        for (int family = 0; family < 4; ++family) {
            for (int style = 0; style < 4; ++style) {
                // At size 1000 the measured width equals the table value, so an exact float
                // comparison is used.
                EXPECT_EQ(pdf_.Length(text, Name(family, style), 1000), static_cast<float>(row.width[family][style]))
                    << "code " << int(row.code) << " " << kFamilies[family] << " style " << style;
            }
        }
    }
    // Finish also shows that a file holding all sixteen fonts closes and passes the layout and
    // qpdf checks.
    Finish();
}

// Each string is the exact run of keys between the descriptor's opening and closing lines, by
// family and then by style.
TEST_F(AllFonts, FontObjectsAndDescriptorsAreExact) {
    const char* descriptors[4][4] = {
        {"/Flags 34 /FontBBox [-250 -216 1200 1000] /MissingWidth 333 /StemV 73 /StemH 73 /ItalicAngle 0 "
         "/CapHeight 891 /XHeight 446 /Ascent 891 /Descent -216 /Leading 149 /MaxWidth 1000 /AvgWidth 401",
         "/Flags 16418 /FontBBox [-250 -216 1201 1000] /MissingWidth 333 /StemV 136 /StemH 136 /ItalicAngle 0 "
         "/CapHeight 891 /XHeight 446 /Ascent 891 /Descent -216 /Leading 149 /MaxWidth 1001 /AvgWidth 401",
         "/Flags 98 /FontBBox [-250 -216 1200 1000] /MissingWidth 333 /StemV 73 /StemH 73 /ItalicAngle -11 "
         "/CapHeight 891 /XHeight 446 /Ascent 891 /Descent -216 /Leading 149 /MaxWidth 1000 /AvgWidth 402",
         "/Flags 16482 /FontBBox [-250 -216 1200 1000] /MissingWidth 333 /StemV 131 /StemH 131 /ItalicAngle -11 "
         "/CapHeight 891 /XHeight 446 /Ascent 891 /Descent -216 /Leading 149 /MaxWidth 1000 /AvgWidth 412"},
        {"/Flags 32 /FontBBox [-250 -221 1190 1000] /MissingWidth 272 /StemV 80 /StemH 80 /ItalicAngle 0 "
         "/CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 992 /AvgWidth 441",
         "/Flags 16416 /FontBBox [-250 -212 1120 1000] /MissingWidth 311 /StemV 153 /StemH 153 /ItalicAngle 0 "
         "/CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 933 /AvgWidth 479",
         "/Flags 96 /FontBBox [-250 -212 1134 1000] /MissingWidth 259 /StemV 80 /StemH 80 /ItalicAngle -11 "
         "/CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 945 /AvgWidth 441",
         "/Flags 16480 /FontBBox [-250 -212 1120 1000] /MissingWidth 311 /StemV 153 /StemH 153 /ItalicAngle -11 "
         "/CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 933 /AvgWidth 479"},
        {"/Flags 6 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 109 /StemH 109 /ItalicAngle 0 "
         "/CapHeight 1005 /XHeight 503 /Ascent 1005 /Descent -220 /Leading 225 /MaxWidth 1038 /AvgWidth 601",
         "/Flags 16390 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 191 /StemH 191 /ItalicAngle 0 "
         "/CapHeight 1005 /XHeight 503 /Ascent 1005 /Descent -220 /Leading 225 /MaxWidth 1038 /AvgWidth 600",
         "/Flags 70 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 109 /StemH 109 /ItalicAngle -11 "
         "/CapHeight 1005 /XHeight 503 /Ascent 1005 /Descent -220 /Leading 225 /MaxWidth 1038 /AvgWidth 600",
         "/Flags 16454 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 191 /StemH 191 /ItalicAngle -11 "
         "/CapHeight 1005 /XHeight 503 /Ascent 1005 /Descent -220 /Leading 225 /MaxWidth 1038 /AvgWidth 600"},
        {"/Flags 34 /FontBBox [-250 -300 720 1000] /MissingWidth 600 /StemV 109 /StemH 109 /ItalicAngle 0 "
         "/CapHeight 833 /XHeight 417 /Ascent 833 /Descent -300 /Leading 133 /MaxWidth 600 /AvgWidth 600",
         "/Flags 16418 /FontBBox [-250 -300 720 1000] /MissingWidth 600 /StemV 191 /StemH 191 /ItalicAngle 0 "
         "/CapHeight 833 /XHeight 417 /Ascent 833 /Descent -300 /Leading 133 /MaxWidth 600 /AvgWidth 600",
         "/Flags 98 /FontBBox [-250 -300 720 1000] /MissingWidth 600 /StemV 109 /StemH 109 /ItalicAngle -11 "
         "/CapHeight 833 /XHeight 417 /Ascent 833 /Descent -300 /Leading 133 /MaxWidth 600 /AvgWidth 600",
         "/Flags 16482 /FontBBox [-250 -300 720 1000] /MissingWidth 600 /StemV 191 /StemH 191 /ItalicAngle -11 "
         "/CapHeight 833 /XHeight 417 /Ascent 833 /Descent -300 /Leading 133 /MaxWidth 600 /AvgWidth 600"},
    };
    // The file is closed first, because the font objects are checked in the bytes it writes.
    const std::string doc = Finish();
    // Objects 1 to 4 come before the fonts, and each font takes two objects: its font dictionary,
    // then its descriptor. So F00 is 5 and 6, F01 is 7 and 8, and F33 ends at 35 and 36.
    int object = 5;
    for (int family = 0; family < 4; ++family) {
        for (int style = 0; style < 4; ++style, object += 2) {
            const std::string base = std::string(kBaseNames[family]) + kSuffixes[style];
            // Symbol's widths start at code 30 and the others at 32, all ending at 255.
            const std::string first = family == 2 ? "30" : "32";
            // The separators are matched byte for byte: a mix of CR and CRLF, with a blank before
            // the first CR. The descriptor reference is always the next object number.
            const std::string head = std::to_string(object) + " 0 obj\r\n<< /Type /Font \r/Subtype /TrueType\r/Name /" +
                                     Name(family, style) + "\r/BaseFont /" + base + "\r/FirstChar " + first +
                                     "\r/LastChar 255\r/FontDescriptor " + std::to_string(object + 1) +
                                     " 0 R\r/Encoding /WinAnsiEncoding\r/Widths [\r\n";
            const std::size_t at = doc.find(head);
            ASSERT_NE(at, std::string::npos) << base;
            // Sixteen widths to a line, each followed by a blank; Symbol's 226 widths leave 2 on a last line.
            const std::size_t widthsStart = at + head.size();
            const std::size_t widthsEnd = doc.find("] >>\r\nendobj\r\n", widthsStart);
            ASSERT_NE(widthsEnd, std::string::npos);
            const auto lines = prova::Lines(doc.substr(widthsStart, widthsEnd - widthsStart));
            // From 32 to 255 there are 224 widths, which is 14 lines of 16. From 30 there are 226,
            // which is 14 full lines and a 15th line with 2.
            ASSERT_EQ(lines.size(), family == 2 ? 15u : 14u) << base;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const std::size_t expected = family == 2 && i == 14 ? 2 : 16;
                // Every width is followed by one blank, so the blanks on a line count its widths.
                EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ' '), static_cast<long>(expected)) << base;
                EXPECT_EQ(lines[i].back(), ' ');
            }
            // Courier is monospaced, so its first and last lines, codes 32 to 47 and 240 to 255,
            // are all 600.
            if (family == 3) {
                std::string all600;
                for (int i = 0; i < 16; ++i) {
                    all600 += "600 ";
                }
                EXPECT_EQ(lines.front(), all600);
                EXPECT_EQ(lines.back(), all600);
            }
            // The descriptor must follow as the next object, named like the font and closed with a
            // CR before ">>".
            const std::string descriptor = std::to_string(object + 1) +
                                           " 0 obj\r\n<<\r/Type /FontDescriptor\r/FontName /" + base + "\r" +
                                           descriptors[family][style] + "\r>>\r\nendobj\r\n";
            EXPECT_NE(doc.find(descriptor), std::string::npos) << base;
        }
    }
    // Every font is listed in the shared resources, in loading order.
    std::string resources = "4 0 obj\r\n<<\r/Font <<\r";
    for (int n = 0; n < 16; ++n) {
        // Entry n is family n / 4 and style n % 4 at object 5 + 2n, so n = 5 is F11 at object 15.
        resources += "/" + Name(n / 4, n % 4) + " " + std::to_string(5 + 2 * n) + " 0 R \r";
    }
    resources += ">>\r/ProcSet [/PDF /Text ]\r>>\r\nendobj\r\n";
    EXPECT_NE(doc.find(resources), std::string::npos);
}

TEST(PdfFonts, FamilyChoiceAndNamesHandedBack) {
    TempFolder folder;
    const std::string path = folder.Path("names.pdf");
    PdfWriter pdf;
    ASSERT_TRUE(pdf.InitPDFFile(std::string_view(path)));
    // Handed over as a modifiable string, the family name comes back uppercased with its spaces
    // removed.
    std::string times = "Times New Roman";
    pdf.LoadFont("Fnt1", times, 0);
    EXPECT_EQ(times, "TIMESNEWROMAN");
    // Verdana is not one of the four families. It comes back in the same form, yet it is written
    // and measured as Arial, as the checks below show.
    std::string verdana = "Verdana";
    pdf.LoadFont("Fnt6", verdana, 1);
    EXPECT_EQ(verdana, "VERDANA");
    // Case and spaces inside the name are ignored when the family is matched, so this is Courier
    // italic and the next font is Symbol.
    pdf.LoadFont("Fnt8", std::string_view("courier new"), 2);
    pdf.LoadFont("Fnt9", std::string_view("  s y m b o l "), 0);
    pdf.LoadFont("Fnt10", std::string_view("Times New Roman"), 7); // an unknown style is taken as regular
    std::string courier = "Courier New";
    // LoadFontStandard writes a Type1 font with no widths or descriptor. It hands back the name
    // with spaces removed but its case kept.
    pdf.LoadFontStandard("Fnt4", courier, 3);
    EXPECT_EQ(courier, "CourierNew");
    // Names outside the four families are written as given, and a style outside 0 to 3 adds no
    // suffix.
    pdf.LoadFontStandard("Fnt11", std::string_view("Helvetica"), 9);
    pdf.LoadFontStandard("Fnt12", std::string_view("Times Roman"), 1);

    // Verdana is written and measured as Arial: the apostrophe is 238 in the bold table, 191 in the regular.
    EXPECT_EQ(pdf.Length("'", "Fnt6", 1000), 238.0f);
    // Fnt8 is Courier italic, which is 600 for every code.
    EXPECT_EQ(pdf.Length("A", "Fnt8", 1000), 600.0f);
    // Fnt9 is Symbol, whose apostrophe is 439.
    EXPECT_EQ(pdf.Length("'", "Fnt9", 1000), 439.0f);
    // Fnt10 was loaded with style 7 and measures with the regular Times table.
    EXPECT_EQ(pdf.Length("'", "Fnt10", 1000), 180.0f);
    ASSERT_TRUE(pdf.ClosePDFFile());

    const std::string doc = ReadFile(path);
    EXPECT_NE(doc.find("/Name /Fnt6\r/BaseFont /Arial,Bold\r"), std::string::npos);
    EXPECT_NE(doc.find("/Name /Fnt8\r/BaseFont /CourierNew,Italic\r"), std::string::npos);
    EXPECT_NE(doc.find("/Name /Fnt9\r/BaseFont /Symbol\r/FirstChar 30\r"), std::string::npos);
    EXPECT_NE(doc.find("/Name /Fnt10\r/BaseFont /TimesNewRoman\r"), std::string::npos);
    // The five TrueType fonts take objects 5 to 14. The standard fonts then take one object each
    // from 15 on, as the resource list below also shows.
    EXPECT_NE(doc.find("15 0 obj\r\n<< /Type /Font /Subtype /Type1 /Name /Fnt4 /BaseFont /CourierNew,BoldItalic "
                       "/Encoding /WinAnsiEncoding >>\r\nendobj\r\n"),
              std::string::npos);
    EXPECT_NE(doc.find("<< /Type /Font /Subtype /Type1 /Name /Fnt11 /BaseFont /Helvetica /Encoding"),
              std::string::npos);
    EXPECT_NE(doc.find("/Name /Fnt12 /BaseFont /TimesRoman,Bold /Encoding"), std::string::npos);
    // The standard fonts follow the TrueType ones in the shared resources, in loading order.
    EXPECT_NE(doc.find("/Fnt4 15 0 R \r/Fnt11 16 0 R \r/Fnt12 17 0 R \r>>\r"), std::string::npos);
    EXPECT_EQ(CheckLayout(doc), "");
    EXPECT_EQ(QpdfCheck(path).status, 0);
}

TEST(PdfFonts, LengthMeasuresWinAnsiCodesWithSpacingAndUnits) {
    TempFolder folder;
    const std::string path = folder.Path("length.pdf");
    PdfWriter pdf;
    ASSERT_TRUE(pdf.InitPDFFile(std::string_view(path)));
    pdf.LoadFont("Fnt1", std::string_view("Times New Roman"), 0);
    // Fnt4 has no width tables, so its lengths come out as 0 below.
    pdf.LoadFontStandard("Fnt4", std::string_view("Courier New"), 3);

    // Each case is measured at size 10, so a width sum w gives w / 100 points. Ten spaces of 250
    // give 25, "Ore" sums to 1499 for 14.99, and "€" at code 128 sums to 500 for 5.
    const struct {
        std::string phrase;
        const char* font;
        float expected;
    } cases[] = {
        {"          ", "Fnt1", 25}, // ten spaces at 10 points
        {"", "Fnt1", 0},
        {"Ore", "fnt1", 14.99f}, // the font name's case does not matter
        {"Ore", "FNT1", 14.99f},
        {"Ore", "Fnt4", 0},                  // a font without metrics
        {"Ore", "Fnt9", 0},                  // a font never loaded
        {"\xC3\xA8", "Fnt1", 4.44f},         // "è" is one code, 232
        {"\xE2\x82\xAC", "Fnt1", 5},         // "€" is code 128
        {"\xE6\x97\xA5", "Fnt1", 4.44f},     // written as "?"
        {"a\tb", "Fnt1", 4.44f + 3.33f + 5}, // a control code takes the missing width
    };
    // Each length is compared within 1e-4, because sums such as 14.99 are not exact in float.
    for (const auto& c : cases) {
        EXPECT_NEAR(pdf.Length(c.phrase, c.font, 10), c.expected, 1e-4) << c.phrase << " " << c.font;
    }

    // Spacing set on the page: (sum * size / 1000 + spaces * Tw + characters * Tc) * Tz / 100.
    pdf.BeginPage();
    // Word spacing 2, character spacing 1 and horizontal scaling of 50 percent, all in effect for
    // this page only.
    pdf.SetWordSpacing(2);
    pdf.SetCharSpacing(1);
    pdf.SetTextHorizontalScaling(50);
    // "a b" sums to 444 + 250 + 500 = 1194, which is 11.94 at size 10. The one space adds 2 and
    // the three characters add 3, and scaling 50 halves the total of 16.94 to 8.47.
    EXPECT_NEAR(pdf.Length("a b", "Fnt1", 10), (11.94f + 2 + 3) / 2, 1e-4);
    pdf.EndPage();
    // A new page starts from the defaults again.
    pdf.BeginPage();
    EXPECT_NEAR(pdf.Length("a b", "Fnt1", 10), 11.94f, 1e-4);
    pdf.EndPage();
    ASSERT_TRUE(pdf.ClosePDFFile());

    // A second writer in scale mode 3, set before InitPDFFile, returns lengths in centimetres: 25
    // points / 72 × 2.54 ≈ 0.882.
    PdfWriter cm;
    cm.ScaleMode(3);
    TempFolder other;
    // A folder of its own keeps this file apart from the first.
    ASSERT_TRUE(cm.InitPDFFile(std::string_view(other.Path("cm.pdf"))));
    cm.LoadFont("Fnt1", std::string_view("Times New Roman"), 0);
    EXPECT_NEAR(cm.Length("          ", "Fnt1", 10), 25.0 / 72 * 2.54, 1e-6);
    ASSERT_TRUE(cm.ClosePDFFile());
}

} // namespace
} // namespace tempix
