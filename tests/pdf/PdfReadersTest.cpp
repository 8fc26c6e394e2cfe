// A sample document with every operation, read back by real readers: qpdf checks it, pdftotext finds the
// texts and pdftoppm renders a page that is not blank and has ink where the drawing put it.
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "PdfTestSupport.h"
#include "pdf/PdfWriter.h"

namespace tempix {
namespace {

using prova::ReadFile;
using prova::RunTool;
using prova::TempFolder;

// Grey pixels of a binary PGM written by pdftoppm.
struct Pgm {
    // Pixels are stored row by row from the top, one byte each; callers keep x below width and y
    // below height. For example, (3, 2) on a 298-wide image reads byte 2 × 298 + 3 = 599.
    int width = 0;
    int height = 0;
    std::string pixels;
    // The cast to unsigned char turns each byte into a grey level from 0 to 255, so values of 128
    // and above do not come out negative.
    int At(int x, int y) const {
        return static_cast<unsigned char>(
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]);
    }
};

Pgm ReadPgm(const std::string& path) {
    Pgm pgm;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> pgm.width >> pgm.height >> maxValue;
    // After the maximum value, one whitespace byte separates the text header from the binary
    // pixels. It is consumed here so the pixel read starts on the first pixel.
    in.get();
    // Other formats and depths give back an empty Pgm with width and height 0, so the size
    // assertions in the test fail rather than misreading the pixels.
    if (magic != "P5" || maxValue != 255) {
        return {};
    }
    pgm.pixels.resize(static_cast<std::size_t>(pgm.width) * static_cast<std::size_t>(pgm.height));
    in.read(pgm.pixels.data(), static_cast<std::streamsize>(pgm.pixels.size()));
    return pgm;
}

// Two pages in centimetres on A4 like the reports: the seven report fonts, text in every alignment and
// rotated, lines, dashes, colours, a rounded rectangle, a circle, an arc, an image from a BMP file and the
// footer form object recorded after the last page.
void WriteSample(const std::string& path, const std::string& bmp) {
    PdfWriter pdf;
    pdf.Title("Prova (completa) \\ Tempix");
    pdf.ScaleMode(3);
    pdf.PaperSize(255);
    pdf.PaperHeight(29.7f);
    pdf.PaperWidth(21);
    pdf.Margin(0);
    pdf.Orientation(0);
    // A failed ASSERT leaves only WriteSample. The calling test then goes on to check whatever
    // file exists.
    ASSERT_TRUE(pdf.InitPDFFile(std::string_view(path))) << pdf.ErrorText();
    pdf.LoadFont("Fnt1", std::string_view("Times New Roman"), 0);
    pdf.LoadFont("Fnt2", std::string_view("Arial"), 2);
    pdf.LoadFont("Fnt3", std::string_view("Verdana"), 0);
    pdf.LoadFontStandard("Fnt4", std::string_view("Courier New"), 3);
    pdf.LoadFont("Fnt5", std::string_view("Verdana"), 3);
    pdf.LoadFont("Fnt6", std::string_view("Verdana"), 1);
    pdf.LoadFont("Fnt7", std::string_view("Times New Roman"), 1);
    ASSERT_TRUE(pdf.LoadImgFromBMPFile("Img1", bmp, 0));

    pdf.BeginPage();
    // Each page draws the footer form by name before StartObject records it after the last page.
    pdf.DrawObject("Footers");
    const char* fonts[] = {"Fnt1", "Fnt2", "Fnt3", "Fnt4", "Fnt5", "Fnt6", "Fnt7"};
    // The seven font lines start 27 cm up and step down by 0.8 cm, so the last one sits at 27 − 6
    // × 0.8 = 22.2 cm, above the centred title at 21 cm.
    float y = 27;
    for (const char* font : fonts) {
        pdf.DrawText(2.0f, y, std::string("Carattere ") + font + " - Lunedì 1° maggio", font, 11);
        y -= 0.8f;
    }
    float right = 19;
    pdf.DrawText(right, 27.0f, "Totale 123.45", "Fnt6", 11, 1, 0);
    // 10.5 cm is half the 21 cm page width.
    pdf.DrawText(10.5f, 21.0f, "Titolo centrato", "Fnt7", 14, 2, 0);
    pdf.DrawText(1.5f, 5.0f, "Testo ruotato", "Fnt2", 12, 0, 90);
    pdf.SetCharSpacing(0.5f);
    pdf.SetWordSpacing(2);
    pdf.SetTextHorizontalScaling(90);
    pdf.SetTextRenderingMode(0);
    pdf.DrawText(2.0f, 20.0f, "Spaziato e stretto", "Fnt3", 10);
    // Spacing and scaling go back to 0, 0 and 100 after the one line that shows them.
    pdf.SetCharSpacing(0);
    pdf.SetWordSpacing(0);
    pdf.SetTextHorizontalScaling(100);

    pdf.SetLineWidth(0.05f);
    pdf.SetColorStroke(0);
    pdf.MoveTo(2, 19);
    pdf.LineTo(19, 19, 1);
    pdf.SetDash(0.2f, 0.1f);
    pdf.MoveTo(2, 18.5f);
    pdf.LineTo(19, 18.5f, 1);
    pdf.SetDash(0);
    pdf.SetLineCap(1);
    pdf.SetLineJoin(1);
    pdf.SetMiterLimit(2);
    pdf.SetColorFill(0);
    // The page's first rule is at 19 cm and its dashed rule at 18.5 cm. The square's top is at 16
    // cm, which leaves the band the rendering test expects to be white.
    pdf.Rectangle(2, 10, 6, 6, 4); // solid black square, checked in the rendering
    pdf.SetColorFill(0x3366CC);
    float ray = 5;
    pdf.Rectangle(9, 10, 4, 3, 7, ray);
    pdf.SetColorFill(-200);
    pdf.DrawCircle(16, 12, 1.5f, 5);
    bool pie = false;
    pdf.Arc(16, 8, 1.5f, 0, 270, 0.6f, pie, 30, 10, 7);
    pdf.MoveTo(2, 7);
    pdf.Curve(2, 8, 4, 9, 6, 7, 1);
    pdf.DrawImg("Img1", 9, 8, 3, 2);
    pdf.EndPage();

    pdf.BeginPage();
    pdf.DrawObject("Footers");
    pdf.DrawText(2.0f, 27.0f, "Seconda pagina", "Fnt1", 12);
    pdf.EndPage();

    // The form is recorded after both pages that draw it, which is the order the sample is meant
    // to exercise.
    pdf.StartObject("Footers", 7);
    pdf.DrawText(18.0f, 1.0f, "Piè di pagina Tempix", "Fnt1", 6, 1, 0);
    pdf.EndObject();
    // Closing is where the file is completed; until it succeeds, the readers have nothing to
    // check.
    ASSERT_TRUE(pdf.ClosePDFFile()) << pdf.ErrorText();
}

std::string SmallBmp() {
    // 2 x 2 pixels, 24 bits, rows padded to 8 bytes: red, green / blue, white.
    std::string bmp(54, '\0');
    // Writes v little-endian over four bytes. Byte i holds bits 8i to 8i+7, as BMP header fields
    // require.
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bmp[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
        }
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The header is 14 file bytes plus a 40-byte information header, so the pixels start at offset
    // 54. The width and height are both 2, there is 1 plane, and each pixel has 24 bits.
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    bmp[26] = 1;
    bmp[28] = 24;
    // Each row holds 2 pixels × 3 bytes = 6 bytes, padded with two zeros to 8 because BMP rows are
    // a multiple of four bytes.
    bmp += std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
    bmp += std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8);
    // The total size is known only after the rows are appended: 54 + 8 + 8 = 70 bytes.
    put32(2, static_cast<std::uint32_t>(bmp.size()));
    return bmp;
}

TEST(PdfReaders, SampleDocumentPassesQpdfAndGivesBackItsTexts) {
    TempFolder folder;
    const std::string path = folder.Path("campione.pdf");
    const std::string bmp = folder.Path("img.bmp");
    prova::WriteFile(bmp, SmallBmp());
    WriteSample(path, bmp);

    const prova::ToolResult check = prova::QpdfCheck(path);
    EXPECT_EQ(check.status, 0) << check.output;
    // The layout check reports problems as text, so an empty string means none were found.
    EXPECT_EQ(prova::CheckLayout(ReadFile(path)), "");

    const std::string text = prova::PdfToText(path);
    // The lines include accented and degree characters, so extraction also checks that the fonts'
    // encodings map back to the same text.
    for (const char* expected :
         {"Carattere Fnt1 - Lunedì 1° maggio", "Carattere Fnt4 - Lunedì 1° maggio", "Carattere Fnt7", "Totale 123.45",
          "Titolo centrato", "Seconda pagina", "Piè di pagina Tempix"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    const std::string info = RunTool("pdfinfo '" + path + "'").output;
    EXPECT_NE(info.find("Prova (completa) \\ Tempix"), std::string::npos) << info;
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // The search skips the spaces after the six characters of "Pages:" and takes two characters. A
    // count of exactly 2 gives "2\n", while 12 or 20 would not match.
    EXPECT_EQ(info.substr(info.find_first_not_of(' ', pages + 6), 2), "2\n") << info;
    // 21 cm and 29.7 cm convert to 595.276 and 841.89 points at 72 points per inch.
    EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;
}

TEST(PdfReaders, SamplePageRendersWithInkWhereItWasDrawn) {
    TempFolder folder;
    const std::string path = folder.Path("campione.pdf");
    const std::string bmp = folder.Path("img.bmp");
    prova::WriteFile(bmp, SmallBmp());
    WriteSample(path, bmp);

    // 36 dpi: one centimetre is about 14 pixels, the A4 page 298 x 421.
    const prova::ToolResult render =
        RunTool("pdftoppm -r 36 -gray -f 1 -l 1 -singlefile '" + path + "' '" + folder.Path("page") + "'");
    ASSERT_EQ(render.status, 0) << render.output;
    const Pgm page = ReadPgm(folder.Path("page.pgm"));
    // 21 / 2.54 × 36 = 297.6 rounds to 298, and 29.7 / 2.54 × 36 = 420.9 rounds to 421.
    ASSERT_EQ(page.width, 298);
    ASSERT_EQ(page.height, 421);
    std::size_t ink = 0;
    // A pixel counts as ink when it is darker than mid-grey (below 128).
    for (const char p : page.pixels) {
        ink += static_cast<unsigned char>(p) < 128 ? 1 : 0;
    }
    // Ink must cover more than 2 % of the 298 × 421 = 125458 pixels, about 2509, and less than
    // half.
    EXPECT_GT(ink, page.pixels.size() / 50) << "the page is nearly blank";
    EXPECT_LT(ink, page.pixels.size() / 2);

    const double pxPerCm = 36 / 2.54;
    const auto pixel = [&](double xCm, double yCm) {
        // PDF coordinates rise from the bottom, image rows from the top, so y is flipped against
        // the 29.7 cm height. For example, (5, 13) becomes column 70 and row (29.7 − 13) × 14.17 ≈
        // 236.
        return page.At(static_cast<int>(xCm * pxPerCm), static_cast<int>((29.7 - yCm) * pxPerCm));
    };
    EXPECT_LT(pixel(5, 13), 40) << "the filled square at 2..8 x 10..16 cm";
    // 17.5 cm lies between the square's top at 16 and the dashed rule at 18.5.
    EXPECT_GT(pixel(5, 17.5), 215) << "white between the rules and the square";
    EXPECT_GT(pixel(1, 1), 215) << "a blank corner";
}

} // namespace
} // namespace tempix
