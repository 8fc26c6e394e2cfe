// Form objects, images, ASCII85 and BMP reading.
#include <gtest/gtest.h>

#include "PdfTestSupport.h"
#include "pdf/Ascii85.h"
#include "pdf/BmpImage.h"
#include "pdf/PdfWriter.h"

namespace tempix {
namespace {

using prova::CheckLayout;
using prova::Lines;
using prova::QpdfCheck;
using prova::ReadFile;
using prova::RunTool;
using prova::TempFolder;

using Bytes = std::vector<std::uint8_t>;

// Copies the bytes one for one into a string, to compare them with the document and with qpdf's
// output.
std::string AsText(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Writes a document through `body`, checks it with the layout checks and qpdf, and returns its bytes.
std::string Document(const TempFolder& folder, const std::function<void(PdfWriter&)>& body, bool ascii85 = false,
                     std::int32_t scaleMode = 0) {
    // The file is always named doc.pdf, so a second call in the same folder replaces it. The loops
    // rely on this to reread the latest document by that path.
    const std::string path = folder.Path("doc.pdf");
    PdfWriter pdf;
    // Both options are set before InitPDFFile, ahead of any object being written.
    pdf.ScaleMode(scaleMode);
    pdf.EncodeASCII85(ascii85);
    EXPECT_TRUE(pdf.InitPDFFile(std::string_view(path)));
    body(pdf);
    EXPECT_TRUE(pdf.ClosePDFFile()) << pdf.ErrorText();
    const std::string doc = ReadFile(path);
    EXPECT_EQ(CheckLayout(doc), "");
    // qpdf's messages are printed when its status is not 0.
    const prova::ToolResult check = QpdfCheck(path);
    EXPECT_EQ(check.status, 0) << check.output;
    return doc;
}

// The decoded data of a stream as a real reader sees it.
std::string DecodedByQpdf(const std::string& path, int object) {
    // Prints one object's stream after qpdf has undone its filters, so an ASCII85 stream comes
    // back as raw bytes. The object must be a stream.
    return RunTool("qpdf --show-object=" + std::to_string(object) + " --filtered-stream-data '" + path + "'").output;
}

// Each group of four bytes becomes five characters, and every output ends with "~>". A last group
// of n bytes is padded with zeros and cut to n + 1 characters, so "Man" keeps the first four
// characters of "9jqo^" and one 0xFF gives "rr". Only a whole group of four zeros becomes "z".
TEST(PdfAscii85, Cases) {
    const struct {
        Bytes data;
        std::string text;
    } cases[] = {
        {{}, "~>"},
        {{0}, "!!~>"}, // a partial group never becomes "z"
        {{0, 0, 0, 0}, "z~>"},
        {{0, 0, 0, 0, 1}, "z!<~>"},
        {{0, 0, 0}, "!!!!~>"},
        {{'M', 'a', 'n', ' '}, "9jqo^~>"},
        {{'M', 'a', 'n'}, "9jqo~>"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, "s8W-!~>"},
        {{0xFF}, "rr~>"},
        {{0, 0, 0, 1}, "!!!!\"~>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ascii85Encode(c.data), c.text) << c.text;
    }
}

TEST(PdfImages, RawImageAndLengthObject) {
    TempFolder folder;
    // The bytes include CR, LF, parentheses and a backslash, so the stream must carry them
    // unchanged, with no escaping.
    const Bytes pixels = {1, 2, 3, 0, 13, 10, '(', ')', '\\'};
    const std::string doc =
        Document(folder, [&](PdfWriter& pdf) { EXPECT_TRUE(pdf.LoadImgFromArray("Im1", pixels, {}, 3, 1, 24, 0)); });
    // A 3 x 1 image at 24 bits is 9 bytes. The stream's /Length points to object 6, which is
    // written after the stream and holds 9, and the resources object 4 follows it.
    EXPECT_NE(doc.find("5 0 obj\r\n<<\r/Type /XObject\r/Subtype /Image\r/Name /Im1\r/Width 3\r/Height 1\r\n"
                       "/BitsPerComponent 8\r/ColorSpace /DeviceRGB\r/Length 6 0 R\r\n>>\rstream\r\n" +
                       AsText(pixels) + "\rendstream\r\nendobj\r\n6 0 obj\r\n9\r\nendobj\r\n4 0 obj\r\n"),
              std::string::npos);
    // Once an image is loaded, the procedure set lists the image procedures and the XObject
    // dictionary names Im1 with its object.
    EXPECT_NE(doc.find("/ProcSet [/PDF /Text /ImageB /ImageC /ImageI ]\r/XObject <<\r/Im1 5 0 R \r\r>>\r>>"),
              std::string::npos);
}

TEST(PdfImages, IndexedImagesCarryTheirPalette) {
    TempFolder folder;
    // At 1 bit per pixel an 8-pixel row is one byte, so the two rows are the bytes 0x0F and 0xF0.
    const Bytes pixels = {0x0F, 0xF0};
    const Bytes palette = {0, 255};
    const std::string doc = Document(
        folder, [&](PdfWriter& pdf) { EXPECT_TRUE(pdf.LoadImgFromArray("Logo", pixels, palette, 8, 2, 1, 1)); });
    // Colour space 1 gives DeviceGray, and the highest index is 2^1 - 1 = 1. The palette is object
    // 7, after the image and its length, with a direct /Length.
    EXPECT_NE(doc.find("/Name /Logo\r/Width 8\r/Height 2\r\n/BitsPerComponent 1\r"
                       "/ColorSpace [/Indexed /DeviceGray 1 7 0 R]\r/Length 6 0 R\r\n>>\rstream\r\n\x0F\xF0\r"
                       "endstream\r\nendobj\r\n6 0 obj\r\n2\r\nendobj\r\n"
                       "7 0 obj\r\n<</Length 2 >>\rstream\r\n" +
                       AsText(palette) + "\rendstream\r\nendobj\r\n"),
              std::string::npos);
}

TEST(PdfImages, EncodedDataDecodesBackThroughARealReader) {
    TempFolder folder;
    // A run of five zeros starts at every multiple of 11, which covers whole groups at bytes 0 to
    // 3 and 44 to 47.
    Bytes pixels(4 * 3 * 5); // 4 x 5 pixels of 24 bits, with runs of zeros for "z" groups
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = i % 11 < 5 ? 0 : static_cast<std::uint8_t>(i * 37 + 11);
    }
    Bytes indices = {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 0, 0, 255, 254, 253}; // 5 x 3 pixels of 8 bits
    // 256 RGB entries, one for each 8-bit index.
    Bytes palette(256 * 3);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = static_cast<std::uint8_t>(255 - i % 256);
    }
    const std::string doc = Document(
        folder,
        [&](PdfWriter& pdf) {
            EXPECT_TRUE(pdf.LoadImgFromArray("Im1", pixels, {}, 4, 5, 24, 0));      // 5, 6
            EXPECT_TRUE(pdf.LoadImgFromArray("Im2", indices, palette, 5, 3, 8, 0)); // 7, 8, 9
            pdf.BeginPage();
            pdf.DrawImg("Im1", 10, 100, 40, 50);
            pdf.DrawImg("Im2", 60, 100, 50, 30);
            pdf.EndPage();
        },
        true);
    const std::string path = folder.Path("doc.pdf");
    // qpdf decodes each ASCII85 stream back to the bytes that were passed in; object 9 is the
    // palette.
    EXPECT_EQ(DecodedByQpdf(path, 5), AsText(pixels));
    EXPECT_EQ(DecodedByQpdf(path, 7), AsText(indices));
    EXPECT_EQ(DecodedByQpdf(path, 9), AsText(palette));
    // With ASCII85 the filter key comes right after /Height, and the palette object names it too.
    EXPECT_NE(doc.find("/Height 5\r/Filter /ASCII85Decode\r\n/BitsPerComponent 8\r"), std::string::npos);
    EXPECT_NE(doc.find("9 0 obj\r\n<</Filter /ASCII85Decode\r/Length "), std::string::npos);
    const std::string encoded = Ascii85Encode(pixels);
    // The stream holds the encoder's output exactly, and the length object counts the encoded
    // characters, not the raw bytes.
    EXPECT_NE(doc.find("stream\r\n" + encoded + "\rendstream\r\nendobj\r\n6 0 obj\r\n" +
                       std::to_string(encoded.size()) + "\r\nendobj"),
              std::string::npos);
}

// Every length of a last group (1 to 4 bytes), zero groups and the largest values, decoded by qpdf.
TEST(PdfImages, EveryPartialGroupDecodesBack) {
    TempFolder folder;
    // 256 entries of one grey byte each, enough for every 8-bit index.
    const Bytes palette(256, 0);
    std::vector<Bytes> images;
    // Lengths 1 to 9 end in a group of 1, 2, 3, 4, 1, 2, 3, 4 and 1 bytes. Lengths 3, 6 and 9 are
    // all zeros, so 6 and 9 contain "z" groups while 3 is a partial zero group. The other lengths
    // start at 255.
    for (std::size_t length = 1; length <= 9; ++length) {
        Bytes data(length);
        for (std::size_t i = 0; i < length; ++i) {
            data[i] = length % 3 == 0 ? 0 : static_cast<std::uint8_t>(255 - i * (length + 40));
        }
        images.push_back(data);
    }
    Document(
        folder,
        [&](PdfWriter& pdf) {
            for (std::size_t i = 0; i < images.size(); ++i) {
                // Each image is one row as wide as its data, at 8 bits per pixel in indexed grey.
                EXPECT_TRUE(pdf.LoadImgFromArray("Im" + std::to_string(i), images[i], palette,
                                                 static_cast<std::int32_t>(images[i].size()), 1, 8, 1));
            }
        },
        true);
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Each indexed image takes three objects from 5 on: image, length, palette.
        EXPECT_EQ(DecodedByQpdf(folder.Path("doc.pdf"), 5 + 3 * static_cast<int>(i)), AsText(images[i]))
            << images[i].size() << " bytes";
    }
}

// Data far larger than the writer's output buffer goes through whole, raw and encoded.
TEST(PdfImages, LargeImagesPassThroughWhole) {
    // 270000 bytes, for 300 × 300 RGB pixels.
    Bytes pixels(300 * 300 * 3);
    std::uint32_t seed = 12345;
    for (std::uint8_t& p : pixels) {
        // A linear congruential sequence with a fixed seed, taking bits 16 to 23 of each state,
        // gives varied bytes that are the same on every run.
        seed = seed * 1103515245u + 12345u;
        p = static_cast<std::uint8_t>(seed >> 16);
    }
    // The same pixels are written once raw and once in ASCII85, each time in a fresh folder.
    for (const bool ascii85 : {false, true}) {
        TempFolder folder;
        Document(
            folder, [&](PdfWriter& pdf) { EXPECT_TRUE(pdf.LoadImgFromArray("Big", pixels, {}, 300, 300, 24, 0)); },
            ascii85);
        EXPECT_EQ(DecodedByQpdf(folder.Path("doc.pdf"), 5), AsText(pixels)) << ascii85;
    }
}

TEST(PdfImages, UnsupportedDepthWritesNothing) {
    TempFolder folder;
    const Bytes pixels(8, 0);
    const std::string doc = Document(folder, [&](PdfWriter& pdf) {
        // Depths 16 and 2 are refused with false.
        EXPECT_FALSE(pdf.LoadImgFromArray("Im1", pixels, {}, 2, 2, 16, 0));
        EXPECT_FALSE(pdf.LoadImgFromArray("Im1", pixels, {}, 2, 2, 2, 0));
    });
    // Neither call left an image in the file. The cross-reference table lists only objects 0 to 4,
    // so a refused image takes no object number.
    EXPECT_EQ(doc.find("/Subtype /Image"), std::string::npos);
    EXPECT_NE(doc.find("xref\r\n0 5\r\n"), std::string::npos);
}

// /Indexed needs one palette entry for every index the depth allows; readers warn about (and guess at) a
// shorter table. A short palette is padded with black, a long one cut.
TEST(PdfImages, PaletteHoldsExactlyTheEntriesOfTheDepth) {
    // Each case gives a depth, a colour space (0 for RGB, 1 for grey), the palette passed in, and
    // the palette expected in object 7, at three bytes per entry for RGB and one for grey.
    const struct {
        const char* name;
        std::uint8_t bpp;
        std::int32_t colorSpace;
        Bytes palette;
        bool ascii85;
        Bytes expected;
    } cases[] = {
        {"4-bit RGB, 2 of 16 entries",
         4,
         0,
         {255, 0, 0, 0, 255, 0},
         false,
         [] {
             // 16 RGB entries make 48 bytes. The two given entries set red of entry 0 (byte 0) and
             // green of entry 1 (byte 4), and the rest stays black.
             Bytes b(48, 0);
             b[0] = 255;
             b[4] = 255;
             return b;
         }()},
        {"1-bit grey, 1 of 2 entries, ASCII85", 1, 1, {200}, true, {200, 0}},
        {"8-bit grey, no palette", 8, 1, {}, false, Bytes(256, 0)},
        {"1-bit RGB, 3 entries given", 1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, false, {1, 2, 3, 4, 5, 6}},
        {"4-bit grey, an incomplete entry list", 4, 1, Bytes(20, 9), true,
         [] {
             // 20 grey bytes are four more than 4 bits allow, so only the first 16 remain.
             Bytes b(16, 9);
             return b;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // Sixteen bytes of 0x11 serve as pixel data for every depth.
        const Bytes pixels(16, 0x11);
        const std::string doc = Document(
            folder,
            [&](PdfWriter& pdf) {
                EXPECT_TRUE(pdf.LoadImgFromArray("Im1", pixels, c.palette, 4, 4, c.bpp, c.colorSpace));
                pdf.BeginPage();
                pdf.DrawImg("Im1", 10, 100, 80, 80);
                pdf.EndPage();
            },
            c.ascii85);
        // The highest index is 2^bpp - 1: 15 for 4 bits, 1 for 1 bit and 255 for 8 bits.
        const std::string hival = std::to_string((1 << c.bpp) - 1);
        EXPECT_NE(doc.find(std::string("/ColorSpace [/Indexed /") + (c.colorSpace == 0 ? "DeviceRGB " : "DeviceGray ") +
                           hival + " 7 0 R]"),
                  std::string::npos);
        // Object 7 is the palette, after the image at 5 and its length at 6.
        EXPECT_EQ(DecodedByQpdf(folder.Path("doc.pdf"), 7), AsText(c.expected));
        // Poppler reads the table without a complaint.
        const prova::ToolResult render =
            RunTool("pdftoppm -r 20 -singlefile '" + folder.Path("doc.pdf") + "' '" + folder.Path("page") + "'");
        EXPECT_EQ(render.status, 0);
        // Any message from the renderer fails the test.
        EXPECT_EQ(render.output, "");
    }
}

TEST(PdfImages, DrawImgPlacesTheUpperLeftCorner) {
    // The numbers are centimetres turned into points at 28.346 per cm. Width 3 gives 85.039,
    // height 2 gives -56.693, and the corner (1, 10) gives 28.346 and 283.465. The negative
    // vertical scale makes the image hang down from the given point, its upper-left corner.
    const std::string content = prova::PageContent([](PdfWriter& pdf) { pdf.DrawImg("Im1", 1, 10, 3, 2); }, 3);
    EXPECT_EQ(content, "q\r85.039  0 0 -56.693 28.346 283.465 cm\r/Im1 Do\rQ\r\n");
}

TEST(PdfForms, FormObjectBytesAndResources) {
    TempFolder folder;
    const std::string doc = Document(folder, [](PdfWriter& pdf) {
        pdf.LoadFont("Fnt1", std::string_view("Arial"), 0); // 5, 6
        pdf.BeginPage();                                    // 7, 8, 9
        // The page draws the form by name before the form is defined; the page's stream holds only
        // "/Footers Do".
        pdf.DrawObject("Footers");
        pdf.EndPage();
        // The margin gives the form's bounding box: 10 in from each edge, so [10 10 585.2 832]
        // puts the page's far corner at 595.2, 842.
        pdf.Margin(10);
        // Started after the only page has ended, so option 7 adds no second Do to that page; its
        // name is still listed in the resources.
        pdf.StartObject("Footers", 7); // 10, 11
        pdf.DrawText(10.0f, 10.0f, "piede", "Fnt1", 6);
        pdf.EndObject();
    });
    EXPECT_NE(doc.find("stream\r\n/Footers Do\r\nendstream"), std::string::npos);
    // The text is written in points, as scale mode 0 is used here. Object 11 holds the byte count
    // of exactly these lines.
    const std::string body = "BT\r\n/Fnt1 6 Tf\r\n10 10 Td\r\n(piede) Tj\r\nET\r\n";
    EXPECT_NE(doc.find("10 0 obj\r\n<<\r/Type /XObject\r/Subtype /Form\r/FormType 1\r/Name /Footers\r"
                       "/BBox [10 10 585.2 832]\r/Matrix [1 0 0 1 0 0]\r/Length 11 0 R >>\rstream\r\n" +
                       body + "endstream\r\nendobj\r\n11 0 obj\r\n" + std::to_string(body.size()) + "\r\nendobj\r\n"),
              std::string::npos);
    // The XObject dictionary lists the form with its object.
    EXPECT_NE(doc.find("/ProcSet [/PDF /Text ]\r/XObject <<\r\r/Footers 10 0 R \r>>\r>>"), std::string::npos);
}

TEST(PdfForms, AutomaticObjectsFollowTheirPageOptions) {
    TempFolder folder;
    const std::string doc = Document(folder, [](PdfWriter& pdf) {
        // Objects are registered in this order, and the Do lines on each page follow it.
        for (const int options : {0, 1, 2, 4, 12, 6, 14, 7, 15}) {
            pdf.StartObject("A" + std::to_string(options), options);
            pdf.EndObject();
        }
        for (int page = 1; page <= 4; ++page) {
            pdf.BeginPage();
            pdf.MoveTo(0, 0);
            pdf.EndPage();
            if (page == 1) {
                // Registered while page 1 is done: drawn from page 2 on.
                pdf.StartObject("Late", 6);
                pdf.EndObject();
            }
        }
    });
    // Read from this table: 2 draws on even pages and 4 on odd ones. 12 draws on odd pages after
    // the first, and 14 on every page but the first. 6, 7 and 15 draw on every page, and 0 and 1
    // on none. The Do lines come before the page's own drawing.
    const std::vector<std::string> expected[4] = {
        {"/A4 Do", "/A6 Do", "/A7 Do", "/A15 Do", "0 0 m"},
        {"/A2 Do", "/A6 Do", "/A14 Do", "/A7 Do", "/A15 Do", "/Late Do", "0 0 m"},
        {"/A4 Do", "/A12 Do", "/A6 Do", "/A14 Do", "/A7 Do", "/A15 Do", "/Late Do", "0 0 m"},
        {"/A2 Do", "/A6 Do", "/A14 Do", "/A7 Do", "/A15 Do", "/Late Do", "0 0 m"},
    };
    std::vector<std::string> pages;
    for (const std::string& stream : prova::Streams(doc)) {
        // Only the page streams contain the move from MoveTo; the empty form streams do not.
        if (stream.find(" m\r\n") != std::string::npos) {
            pages.push_back(stream);
        }
    }
    ASSERT_EQ(pages.size(), 4u);
    for (std::size_t p = 0; p < 4; ++p) {
        // Lines drops the line endings, so each entry is one operator line.
        EXPECT_EQ(Lines(pages[p]), expected[p]) << "page " << p + 1;
    }
}

// --- BMP files built byte by byte ---

struct BmpSpec {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bpp = 24;
    std::vector<Bytes> rows;    // file order, unpadded
    std::vector<Bytes> palette; // blue, green, red per entry
    // Written as the information header size. Sizes from 41 to 1023 are padded with zeros in the
    // file; larger ones are written without the bytes to back them.
    std::uint32_t headerSize = 40;
    std::uint32_t compression = 0;
    // The number of palette entries the header declares; the entries themselves come from palette.
    std::uint32_t coloursUsed = 0;
    // Added to the computed pixel data offset, so a positive value points into the pixel rows.
    std::int64_t dataOffsetShift = 0;
};

// Writes v little-endian into four bytes that must already exist in out.
void Put32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    }
}

std::string MakeBmp(const BmpSpec& s) {
    // A 14-byte file header and a 40-byte information header, all zero until set.
    std::string out(14 + 40, '\0');
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 14, s.headerSize);
    Put32(out, 18, static_cast<std::uint32_t>(s.width));
    Put32(out, 22, static_cast<std::uint32_t>(s.height));
    // Planes, a 16-bit field at 26, set to 1.
    out[26] = 1;
    // Bits per pixel, 16 bits little-endian at 28.
    out[28] = static_cast<char>(s.bpp);
    out[29] = static_cast<char>(s.bpp >> 8);
    Put32(out, 30, s.compression);
    Put32(out, 46, s.coloursUsed);
    // Only realistic larger headers are padded, so the palette follows the whole header; a size of
    // 1024 or more is written but left unbacked.
    if (s.headerSize > 40 && s.headerSize < 1024) {
        out.append(s.headerSize - 40, '\0');
    }
    for (const Bytes& entry : s.palette) {
        out.append(entry.begin(), entry.end());
        // Each palette entry on disk is blue, green, red and a zero byte.
        out += '\0';
    }
    // The pixel data offset is the size so far (headers plus palette), moved by dataOffsetShift.
    Put32(out, 10, static_cast<std::uint32_t>(static_cast<std::int64_t>(out.size()) + s.dataOffsetShift));
    for (const Bytes& row : s.rows) {
        out.append(row.begin(), row.end());
        // Each row is padded to a multiple of 4 bytes, so a 9-byte row gets 3 zeros.
        out.append((4 - row.size() % 4) % 4, '\0');
    }
    // The file size is written last, once all the bytes are in.
    Put32(out, 2, static_cast<std::uint32_t>(out.size()));
    return out;
}

BmpSpec Rgb3x2() {
    BmpSpec s;
    s.width = 3;
    s.height = 2;
    s.bpp = 24;
    // Each row is 9 bytes: 3 pixels in blue, green, red order. The first row listed is the first
    // in the file.
    s.rows = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {30, 20, 10, 0, 0, 255, 255, 255, 255}};
    return s;
}

TEST(PdfBmp, TrueColourRowsBottomFirstWithoutPadding) {
    TempFolder folder;
    const std::string path = folder.Path("rgb.bmp");
    prova::WriteFile(path, MakeBmp(Rgb3x2()));

    const auto colour = ReadBMP(path, 0);
    ASSERT_TRUE(colour.has_value());
    EXPECT_EQ(colour->width, 3);
    EXPECT_EQ(colour->height, 2);
    EXPECT_EQ(colour->bitsPerPixel, 24);
    // The rows keep file order, each pixel's bytes are reversed to red, green, blue, and the row
    // padding is dropped. File bytes 1, 2, 3 become 3, 2, 1, and the second row's 30, 20, 10
    // becomes 10, 20, 30.
    EXPECT_EQ(colour->pixels, (Bytes{3, 2, 1, 6, 5, 4, 9, 8, 7, 10, 20, 30, 255, 0, 0, 255, 255, 255}));
    EXPECT_TRUE(colour->palette.empty());

    // Grey: round(0.33 R + 0.59 G + 0.11 B), at most 255 (the weights add up to 1.03).
    const auto grey = ReadBMP(path, 1);
    ASSERT_TRUE(grey.has_value());
    // The second row's pixel 10, 20, 30 gives 3.3 + 11.8 + 3.3 = 18.4, which rounds to 18. The
    // pixel 255, 0, 0 gives 84.15, which is 84, and white gives 262.65, held at 255.
    EXPECT_EQ(grey->pixels, (Bytes{GreyOf(3, 2, 1), GreyOf(6, 5, 4), GreyOf(9, 8, 7), 18, 84, 255}));
    EXPECT_EQ(GreyOf(100, 0, 0), 33);
    EXPECT_EQ(GreyOf(0, 100, 0), 59);
    EXPECT_EQ(GreyOf(0, 0, 100), 11);
    EXPECT_EQ(GreyOf(3, 2, 1), 2); // 0.99 + 1.18 + 0.11 = 2.28
}

TEST(PdfBmp, IndexedDepthsKeepIndicesAndConvertThePalette) {
    TempFolder folder;
    // Indexed pixels keep their packed indices in file order, without the row padding: 3 pixels at
    // 4 bits take 2 bytes, and 10 pixels at 1 bit take 2 bytes.
    const struct {
        std::uint16_t bpp;
        std::int32_t width;
        std::vector<Bytes> rows;
        Bytes pixels;
    } cases[] = {
        {8, 3, {{0, 1, 2}, {2, 1, 0}}, {0, 1, 2, 2, 1, 0}},
        {4, 3, {{0x01, 0x20}, {0x21, 0x00}}, {0x01, 0x20, 0x21, 0x00}},
        {1, 10, {{0xAA, 0xC0}, {0x55, 0x40}}, {0xAA, 0xC0, 0x55, 0x40}},
    };
    for (const auto& c : cases) {
        BmpSpec s;
        s.width = c.width;
        s.height = 2;
        s.bpp = c.bpp;
        s.rows = c.rows;
        // Entries are blue, green, red on disk, so the first two become 30, 20, 10 and 255, 0, 0
        // in the output.
        s.palette = {{10, 20, 30}, {0, 0, 255}, {255, 255, 255}};
        // The 8-bit and 4-bit files declare 3 entries. The 1-bit file declares none and lists
        // exactly its 2.
        s.coloursUsed = c.bpp == 1 ? 0 : 3;
        if (c.bpp == 1) {
            s.palette.resize(2);
        }
        const std::string path = folder.Path("indexed.bmp");
        prova::WriteFile(path, MakeBmp(s));

        const auto colour = ReadBMP(path, 0);
        ASSERT_TRUE(colour.has_value()) << c.bpp;
        EXPECT_EQ(colour->pixels, c.pixels) << c.bpp;
        // The colour palette holds 2^bpp entries of three bytes each, whatever the file lists.
        const std::size_t entries = std::size_t{1} << c.bpp;
        ASSERT_EQ(colour->palette.size(), entries * 3) << c.bpp;
        EXPECT_EQ(Bytes(colour->palette.begin(), colour->palette.begin() + 6), (Bytes{30, 20, 10, 255, 0, 0}));
        // Entries the file does not list stay black.
        EXPECT_EQ(colour->palette.back(), 0) << c.bpp;

        const auto grey = ReadBMP(path, 1);
        ASSERT_TRUE(grey.has_value());
        // The grey palette has one byte per entry, each made from the entry's colour by GreyOf.
        ASSERT_EQ(grey->palette.size(), entries);
        EXPECT_EQ(grey->palette[0], GreyOf(30, 20, 10));
        EXPECT_EQ(grey->palette[1], GreyOf(255, 0, 0));
    }
}

TEST(PdfBmp, LargerInformationHeadersAreRead) {
    TempFolder folder;
    BmpSpec s;
    s.width = 2;
    s.height = 1;
    s.bpp = 8;
    s.headerSize = 124; // the palette follows the whole header
    s.palette = {{1, 2, 3}, {4, 5, 6}};
    s.coloursUsed = 2;
    s.rows = {{1, 0}};
    const std::string path = folder.Path("v5.bmp");
    prova::WriteFile(path, MakeBmp(s));
    const auto image = ReadBMP(path, 0);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->pixels, (Bytes{1, 0}));
    // The entries are read after the whole 124-byte header and turned into red, green, blue.
    EXPECT_EQ(Bytes(image->palette.begin(), image->palette.begin() + 6), (Bytes{3, 2, 1, 6, 5, 4}));
}

TEST(PdfBmp, HostileOrUnsupportedFilesAreRefusedAndWriteNothing) {
    TempFolder folder;
    // Builds the 3 x 2 file with one field changed.
    const auto variant = [](const std::function<void(BmpSpec&)>& change) {
        BmpSpec s = Rgb3x2();
        change(s);
        return MakeBmp(s);
    };
    // The last byte of the good file is padding of its last row, so "pixels cut short" shows that
    // the padding must be present too.
    const std::string good = MakeBmp(Rgb3x2());
    // Copies of the good file with one header field overwritten in place: the signature, the width
    // at 18, the header size at 14 and the data offset at 10.
    std::string notBmp = good;
    notBmp[0] = 'P';
    std::string hugeWidth = good;
    Put32(hugeWidth, 18, 0x7FFFFFFF);
    std::string hugeHeader = good;
    Put32(hugeHeader, 14, 0xFFFFFF00);
    std::string hugeOffset = good;
    Put32(hugeOffset, 10, 0xFFFFFFF0);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not BM", notBmp},
        {"header cut short", good.substr(0, 40)},
        {"pixels cut short", good.substr(0, good.size() - 1)},
        {"core header", variant([](BmpSpec& s) { s.headerSize = 12; })},
        {"RLE compressed", variant([](BmpSpec& s) { s.compression = 1; })},
        {"bit fields", variant([](BmpSpec& s) { s.compression = 3; })},
        {"top-down", variant([](BmpSpec& s) { s.height = -2; })},
        {"16 bits", variant([](BmpSpec& s) { s.bpp = 16; })},
        {"32 bits", variant([](BmpSpec& s) { s.bpp = 32; })},
        {"no width", variant([](BmpSpec& s) { s.width = 0; })},
        {"no height", variant([](BmpSpec& s) { s.height = 0; })},
        {"width far beyond the data", hugeWidth},
        {"header size beyond the file", hugeHeader},
        {"data offset beyond the file", hugeOffset},
        {"data offset inside the pixels", variant([](BmpSpec& s) { s.dataOffsetShift = 4; })},
        {"palette beyond the file", variant([](BmpSpec& s) {
             // An 8-bit file with no palette entries and no rows ends right after its headers.
             s.bpp = 8;
             s.rows = {};
             s.height = 1;
             s.width = 1;
         })},
    };
    // Each case must fail in both modes and through LoadImgFromBMPFile. bad.bmp and doc.pdf are
    // rewritten by every case.
    for (const auto& c : cases) {
        const std::string path = folder.Path("bad.bmp");
        prova::WriteFile(path, c.bytes);
        EXPECT_FALSE(ReadBMP(path, 0).has_value()) << c.what;
        EXPECT_FALSE(ReadBMP(path, 1).has_value()) << c.what;
        const std::string doc =
            Document(folder, [&](PdfWriter& pdf) { EXPECT_FALSE(pdf.LoadImgFromBMPFile("Img1", path, 0)) << c.what; });
        EXPECT_EQ(doc.find("Img1"), std::string::npos) << c.what;
        // The cross-reference table lists only objects 0 to 4, so a refused file takes no object
        // number.
        EXPECT_NE(doc.find("xref\r\n0 5\r\n"), std::string::npos) << c.what;
    }
    // A missing file and a folder path are refused as well.
    EXPECT_FALSE(ReadBMP(folder.Path("missing.bmp"), 0).has_value());
    EXPECT_FALSE(ReadBMP(folder.Root(), 0).has_value());
}

TEST(PdfBmp, ABmpFileBecomesADrawableImage) {
    TempFolder folder;
    const std::string bmp = folder.Path("rgb.bmp");
    prova::WriteFile(bmp, MakeBmp(Rgb3x2()));
    // The same file is written raw and in ASCII85, both times in scale mode 3.
    for (const bool ascii85 : {false, true}) {
        const std::string doc = Document(
            folder,
            [&](PdfWriter& pdf) {
                // The call without the colour-mode argument takes its default.
                EXPECT_TRUE(pdf.LoadImgFromBMPFile("Img1", bmp));
                pdf.BeginPage();
                pdf.DrawImg("Img1", 1, 10, 3, 2);
                pdf.EndPage();
            },
            ascii85, 3);
        EXPECT_NE(doc.find("/Name /Img1\r/Width 3\r/Height 2"), std::string::npos);
        // Object 5 holds the image. Decoded, it equals the reader's red, green, blue bytes with
        // the rows in file order.
        EXPECT_EQ(DecodedByQpdf(folder.Path("doc.pdf"), 5),
                  AsText(Bytes{3, 2, 1, 6, 5, 4, 9, 8, 7, 10, 20, 30, 255, 0, 0, 255, 255, 255}));
    }
}

} // namespace
} // namespace tempix
