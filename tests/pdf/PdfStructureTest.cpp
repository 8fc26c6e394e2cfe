// Document structure and file output: fixed objects, page tree, xref, trailer, units, numbers, file names
// and failures.
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PdfTestSupport.h"
#include "core/Percorsi.h"
#include "pdf/PdfWriter.h"

namespace tempix {
namespace {

using prova::CheckLayout;
using prova::QpdfCheck;
using prova::ReadFile;
using prova::TempFolder;

// Gives the text after the first from up to the next to. If from is absent the result is empty. If
// to is absent, end is npos and substr runs to the end of the text.
std::string Between(const std::string& text, std::string_view from, std::string_view to) {
    const std::size_t start = text.find(from);
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t end = text.find(to, start + from.size());
    return text.substr(start + from.size(), end - start - from.size());
}

// setUp runs before InitPDFFile, so paper and unit settings are in place when the file starts.
// body runs between opening and closing. Every document then gets the layout check and qpdf, with
// EXPECT so one test can report several failures.
std::string WriteDocument(const TempFolder& folder, const std::function<void(PdfWriter&)>& setUp,
                          const std::function<void(PdfWriter&)>& body = {}) {
    const std::string path = folder.Path("doc.pdf");
    PdfWriter pdf;
    setUp(pdf);
    EXPECT_TRUE(pdf.InitPDFFile(std::string_view(path))) << pdf.ErrorText();
    if (body) {
        body(pdf);
    }
    EXPECT_TRUE(pdf.ClosePDFFile()) << pdf.ErrorText();
    const std::string doc = ReadFile(path);
    EXPECT_EQ(CheckLayout(doc), "");
    const prova::ToolResult check = QpdfCheck(path);
    EXPECT_EQ(check.status, 0) << check.output;
    return doc;
}

TEST(PdfStructure, EmptyDocumentHasExactBytes) {
    TempFolder folder;
    // The time is taken before writing so the creation date can be compared against it.
    const std::time_t before = std::time(nullptr);
    const std::string doc = WriteDocument(folder, [](PdfWriter&) {});

    // The producer credit is free text and the date is the moment of writing; everything else is fixed.
    const std::string producer = Between(doc, "/Producer (", ")\r/CreationDate");
    // The date has 14 digits, year to second. The four-digit year sits at 0, then month, day,
    // hour, minute and second two digits each.
    const std::string date = Between(doc, "/CreationDate (D:", "+01'00')");
    ASSERT_EQ(date.size(), 14u);
    ASSERT_EQ(date.find_first_not_of("0123456789"), std::string::npos) << date;
    std::tm local{};
    local.tm_year = std::stoi(date.substr(0, 4)) - 1900;
    local.tm_mon = std::stoi(date.substr(4, 2)) - 1;
    local.tm_mday = std::stoi(date.substr(6, 2));
    local.tm_hour = std::stoi(date.substr(8, 2));
    local.tm_min = std::stoi(date.substr(10, 2));
    local.tm_sec = std::stoi(date.substr(12, 2));
    // A value of -1 lets mktime decide daylight saving, so the local date converts back correctly
    // in summer as well.
    local.tm_isdst = -1;
    // The date must be within five seconds of the time taken before writing.
    EXPECT_LE(std::abs(std::difftime(std::mktime(&local), before)), 5.0);

    std::string expected;
    // Entry 0 is the free head of the cross-reference table and needs no offset. Slots 1 to 4
    // receive byte offsets as each object is emitted.
    std::vector<std::size_t> offset(5);
    const auto line = [&](std::string_view text) {
        expected += text;
        expected += "\r\n";
    };
    line("%PDF-1.3");
    offset[1] = expected.size();
    line("1 0 obj");
    line("<<\r/Title (\\(senza titolo\\))\r/Author (Zentrell)\r/Creator  (Tempix PdfWriter)\r/Producer (" + producer +
         ")\r/CreationDate (D:" + date + "+01'00')\r>>");
    line("endobj");
    offset[2] = expected.size();
    line("2 0 obj");
    line("<<\r/Type /Catalog\r/Pages 3 0 R\r/PageLayout /OneColumn\r/PageMode /UseNone\r/Lang (it) \r"
         "/ViewerPreferences << /HideToolbar false /DisplayDocTitle true /HideWindowUI false >>\r>>");
    line("endobj");
    // Object 4 comes before object 3 in the file. The offsets are recorded in file order but
    // listed by object number below.
    offset[4] = expected.size();
    line("4 0 obj");
    line("<<\r/ProcSet [/PDF /Text ]\r>>");
    line("endobj");
    offset[3] = expected.size();
    line("3 0 obj");
    // The empty document still has a page tree, with count 0 and an empty kids list.
    line("<<\r/Type /Pages\r/Count 0\r/MediaBox [0 0 595.2 842]\r/CropBox [0 0 595.2 842]\r\r/Kids [ ]\r"
         "/Resources 4 0 R\r>>");
    line("endobj");
    const std::size_t xref = expected.size();
    line("xref");
    line("0 5");
    line("0000000000 65535 f");
    for (int n = 1; n <= 4; ++n) {
        char entry[32];
        // Each entry is a ten-digit, zero-padded byte offset with generation 00000, matching the
        // table's fixed-width entries.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n", offset[static_cast<std::size_t>(n)]);
        line(entry);
    }
    line("trailer\r<<\r/Size 5\r/Info 1 0 R\r/Root 2 0 R\r>>");
    // startxref gives the byte offset of the word "xref" itself.
    line("startxref\r" + std::to_string(xref));
    line("%%EOF\r");
    EXPECT_EQ(doc, expected);
}

TEST(PdfStructure, TitleIsEscapedAndWrittenInWindows1252) {
    const struct {
        std::string title;
        std::string written;
    } cases[] = {
        {"a\\b(c)d", "a\\\\b\\(c\\)d"},
        {"\\(", "\\\\\\("},
        {"Orario di marzo", "Orario di marzo"},
        {"Perch\xC3\xA9 \xE2\x82\xAC", "Perch\xE9 \x80"}, // "Perché €"
        {"\xE6\x97\xA5 x", "? x"},                        // a character Windows-1252 cannot hold
        {"", ""},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        // Each case writes into its own folder, so no document from an earlier case is read.
        const std::string doc = WriteDocument(folder, [&](PdfWriter& pdf) { pdf.Title(c.title); });
        // The closing parenthesis must be followed by "\r/Author", so an unescaped parenthesis
        // inside the title cannot produce a false match.
        EXPECT_NE(doc.find("/Title (" + c.written + ")\r/Author"), std::string::npos) << c.title;
    }
}

TEST(PdfStructure, PagesFollowTheFontsAndFormTheKidsList) {
    TempFolder folder;
    std::int16_t first = 0;
    std::int16_t second = 0;
    std::int16_t pagesAtEnd = 0;
    const std::string doc = WriteDocument(
        folder, [](PdfWriter&) {},
        [&](PdfWriter& pdf) {
            pdf.LoadFont("Fnt1", std::string_view("Times New Roman"), 0); // objects 5 and 6
            EXPECT_EQ(pdf.Pages(), 0);
            // BeginPage returns the new page's number counting from 1. Pages() counts the pages
            // begun so far.
            first = pdf.BeginPage(); // 7, 8, 9
            pdf.EndPage();
            second = pdf.BeginPage(); // 10, 11, 12
            pdf.EndPage();
            pagesAtEnd = pdf.Pages();
        });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(pagesAtEnd, 2);
    // An empty page has an empty content stream, and its length is a separate indirect object
    // holding 0.
    EXPECT_NE(doc.find("7 0 obj\r\n<<\r/Type /Page\r/Parent 3 0 R\r/Contents 8 0 R\r>>\r\nendobj\r\n"
                       "8 0 obj\r\n<< /Length 9 0 R >>\rstream\r\nendstream\r\nendobj\r\n9 0 obj\r\n0\r\nendobj\r\n"
                       "10 0 obj\r\n"),
              std::string::npos);
    EXPECT_NE(doc.find("/Count 2\r"), std::string::npos);
    EXPECT_NE(doc.find("\r/Kids [7 0 R 10 0 R  ]\r/Resources 4 0 R\r>>"), std::string::npos);
    // The size of 13 covers objects 0 to 12: the four fixed ones, the font's two, and three per
    // page.
    EXPECT_NE(doc.find("trailer\r<<\r/Size 13\r"), std::string::npos);
    EXPECT_NE(doc.find("xref\r\n0 13\r\n"), std::string::npos);
}

TEST(PdfStructure, StreamLengthCountsTheLastLineEnd) {
    TempFolder folder;
    const std::string doc = WriteDocument(
        folder, [](PdfWriter&) {},
        [](PdfWriter& pdf) {
            pdf.BeginPage(); // 5, 6, 7
            pdf.MoveTo(1, 2);
            // The trailing 1 adds the stroke operator S after the segment, as the expected stream
            // shows. Coordinates appear unchanged because mode 0 maps one unit to one point.
            pdf.LineTo(3, 4, 1);
            pdf.EndPage();
        });
    // "1 2 m" CR LF "3 4 l" CR LF "S" CR LF = 7 + 7 + 3 bytes.
    EXPECT_NE(doc.find("stream\r\n1 2 m\r\n3 4 l\r\nS\r\nendstream\r\nendobj\r\n7 0 obj\r\n17\r\nendobj\r\n"),
              std::string::npos);
}

TEST(PdfStructure, PaperBoxesFollowUnitsSizesMarginAndOrientation) {
    const struct {
        const char* what;
        std::function<void(PdfWriter&)> setUp;
        std::string boxes;
    } cases[] = {
        {"default", [](PdfWriter&) {}, "/MediaBox [0 0 595.2 842]\r/CropBox [0 0 595.2 842]\r\r/Kids"},
        {"reports' A4 in centimetres",
         [](PdfWriter& p) {
             // These calls reproduce the report setup. The explicit width and height give A4 in
             // centimetres after the size code.
             p.ScaleMode(3);
             p.PaperSize(255);
             p.PaperHeight(29.7f);
             p.PaperWidth(21);
             p.Margin(0);
             p.Orientation(0);
         },
         "/MediaBox [0 0 595.276 841.89]\r/CropBox [0 0 595.276 841.89]\r\r/Kids"},
        {"landscape keeps width and height",
         [](PdfWriter& p) {
             p.PaperSize(2);
             // Landscape keeps the portrait box and adds /Rotate 90 instead of swapping width and
             // height.
             p.Orientation(1);
         },
         "/MediaBox [0 0 612 792]\r/CropBox [0 0 612 792]\r/Rotate 90\r/Kids"},
        {"margin in millimetres",
         [](PdfWriter& p) {
             p.ScaleMode(2);
             // A margin of 10 mm equals 28.346 points, so the crop box is 595.2 − 28.346 = 566.854
             // wide and 842 − 28.346 = 813.654 high.
             p.Margin(10);
         },
         "/MediaBox [0 0 595.2 842]\r/CropBox [28.346 28.346 566.854 813.654]\r\r/Kids"},
        {"size 1", [](PdfWriter& p) { p.PaperSize(1); }, "/MediaBox [0 0 842 1190.5]"},
        {"size 3", [](PdfWriter& p) { p.PaperSize(3); }, "/MediaBox [0 0 612 864]"},
        {"an unknown size code changes nothing",
         [](PdfWriter& p) {
             p.PaperSize(2);
             // The unrecognised code 9 leaves the 612 × 792 size set by code 2.
             p.PaperSize(9);
         },
         "/MediaBox [0 0 612 792]"},
        {"inches",
         [](PdfWriter& p) {
             p.ScaleMode(1);
             // At 72 points per inch, 8.5 inches gives 612 and 11 inches gives 792.
             p.PaperWidth(8.5f);
             p.PaperHeight(11);
         },
         "/MediaBox [0 0 612 792]"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string doc = WriteDocument(folder, c.setUp);
        EXPECT_NE(doc.find(c.boxes), std::string::npos) << c.what << "\n" << Between(doc, "/Type /Pages", "/Res");
    }
}

TEST(PdfStructure, UnitsConvertBothWays) {
    const struct {
        std::int32_t mode;
        float value;
        float points;
    } cases[] = {
        {0, 10, 10}, {1, 2, 144}, {2, 25.4f, 72}, {3, 2.54f, 72}, {3, 21, 595.27559f}, {4, 5, 0}, {-1, 5, 0},
    };
    for (const auto& c : cases) {
        PdfWriter pdf;
        pdf.ScaleMode(c.mode);
        EXPECT_NEAR(pdf.ToPoints(c.value), c.points, 1e-3) << c.mode;
        // The reverse conversion is checked only where the mode is invertible. For the zero modes,
        // FromPoints must also give 0.
        if (c.points != 0) {
            EXPECT_NEAR(pdf.FromPoints(c.points), c.value, 1e-4) << c.mode;
        } else {
            EXPECT_EQ(pdf.FromPoints(100), 0.0f) << c.mode;
        }
    }
}

// The cases show seven significant digits kept first, then at most three decimals with trailing
// zeros dropped. For example, 1234567.8 gives 1234568, and 12345.678f gives 12345.68.
TEST(PdfStructure, NumbersHaveThreeDecimalsTiesToEvenAndAPoint) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {-1, "-1"},
        {0.5, "0.5"},
        {-0.25, "-0.25"},
        {842, "842"},
        {1190.5, "1190.5"},
        {595.2f, "595.2"},
        {21.0 * 72 / 2.54, "595.276"},
        {0.05 * 72 / 2.54, "1.417"},
        {128.0 / 255, "0.502"},
        {0.0625, "0.062"}, // exactly half a thousandth: to the even digit
        {0.1875, "0.188"}, // exactly half: up to the even digit
        {-0.0625, "-0.062"},
        {0.0004, "0"},
        {-0.0004, "0"}, // never "-0"
        {-6.5e-7, "0"},
        {0.001, "0.001"},
        {100.1, "100.1"},
        {12345.678f, "12345.68"}, // single precision holds 7 significant digits
        {1234567.8, "1234568"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PdfWriter::PdfNumber(c.value), c.text) << c.value;
    }
}

TEST(PdfStructure, EscapingTouchesOnlyBackslashAndParentheses) {
    EXPECT_EQ(PdfWriter::EscapePdfText("a(b)c\\d"), "a\\(b\\)c\\\\d");
    EXPECT_EQ(PdfWriter::EscapePdfText("\\("), "\\\\\\(");
    // Tab, angle brackets, slash and percent pass through unchanged; only backslash and the two
    // parentheses are prefixed with a backslash.
    EXPECT_EQ(PdfWriter::EscapePdfText("<tab\t/%>"), "<tab\t/%>");
    EXPECT_EQ(PdfWriter::EscapePdfText(""), "");
}

// The same run under LC_ALL=it_IT.UTF-8 proves the point survives a locale whose separator is a comma.
TEST(PdfStructure, ItalianLocaleKeepsTheDecimalPoint) {
    const char* all = std::getenv("LC_ALL");
    if (all != nullptr && std::string_view(all).starts_with("it_IT")) {
        // Under an Italian LC_ALL, the comma check confirms that the run really uses a comma
        // locale, so the point checks below prove something.
        ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the Italian locale is not installed";
    }
    EXPECT_EQ(PdfWriter::PdfNumber(1.5), "1.5");
    TempFolder folder;
    const std::string doc = WriteDocument(
        folder,
        [](PdfWriter& p) {
            p.ScaleMode(3);
            p.PaperWidth(21);
        },
        [](PdfWriter& p) {
            p.BeginPage();
            p.SetLineWidth(0.05f);
            p.EndPage();
        });
    // Only the width was set: 21 cm becomes 595.276, and the default height of 842 stays.
    EXPECT_NE(doc.find("/MediaBox [0 0 595.276 842]"), std::string::npos);
    // A line width of 0.05 cm is 1.417 points, written with a point as the "w" operator.
    EXPECT_NE(doc.find("\r\n1.417 w\r\n"), std::string::npos);
}

TEST(PdfStructure, EmptyNameGetsAGeneratedNameInTheProgramFolder) {
    TempFolder folder;
    const char* previous = std::getenv("TEMPIX_DIR");
    const std::string saved = previous != nullptr ? previous : "";
    // The program folder is pointed at the temporary folder, so the generated file lands there. It
    // is restored right after closing.
    setenv("TEMPIX_DIR", folder.Root().c_str(), 1);
    std::string name;
    PdfWriter pdf;
    // An empty name asks the writer to choose one, and the chosen path is written back into name.
    EXPECT_TRUE(pdf.InitPDFFile(name));
    EXPECT_TRUE(pdf.ClosePDFFile());
    if (previous != nullptr) {
        setenv("TEMPIX_DIR", saved.c_str(), 1);
    } else {
        unsetenv("TEMPIX_DIR");
    }

    const std::string prefix = folder.Root() + "/~";
    ASSERT_TRUE(name.starts_with(prefix) && name.ends_with(".pdf")) << name;
    const std::string hex = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    ASSERT_FALSE(hex.empty());
    ASSERT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << name;
    // A leading zero would mean the day's digit was dropped without the number having been
    // converted.
    ASSERT_NE(hex[0], '0') << name;
    EXPECT_EQ(pdf.FileName(), name);
    EXPECT_TRUE(std::filesystem::exists(name));
    // The hexadecimal number is day, hour, minute, second and one digit: ddhhmmssr without the day's zero.
    const std::string decimal = std::to_string(std::stoull(hex, nullptr, 16));
    ASSERT_GE(decimal.size(), 8u);
    ASSERT_LE(decimal.size(), 9u);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int day = std::stoi(decimal.substr(0, decimal.size() - 7));
    // The day may also be yesterday, when the file was made just before midnight. On the 1st, any
    // day is accepted because the month may have rolled over.
    EXPECT_TRUE(day == local.tm_mday || day == local.tm_mday - 1 || local.tm_mday == 1) << decimal;
    // The last seven digits are the hour, minute and second two each, then the final digit.
    EXPECT_LT(std::stoi(decimal.substr(decimal.size() - 7, 2)), 24);
    EXPECT_LT(std::stoi(decimal.substr(decimal.size() - 5, 2)), 60);
    EXPECT_LT(std::stoi(decimal.substr(decimal.size() - 3, 2)), 60);
}

// The generated name's folder is the core's program folder, whatever the environment gives: with no $HOME
// both fall back on the user's home from the password database.
TEST(PdfStructure, GeneratedNamesUseTheProgramFolderOfTheCore) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    } saved[] = {{"TEMPIX_DIR", {}}, {"HOME", {}}};
    for (Saved& s : saved) {
        if (const char* v = std::getenv(s.name)) {
            s.value = v;
        }
    }
    TempFolder folder;
    const struct { const char* home; } cases[] = {{folder.Root().c_str()}, {""}};
    for (const auto& c : cases) {
        unsetenv("TEMPIX_DIR");
        setenv("HOME", c.home, 1);
        std::string name;
        {
            PdfWriter pdf; // never closed: whatever it created is discarded
            pdf.InitPDFFile(name);
        }
        // The prefix is computed by the core under the same environment, so both sides see the
        // same HOME.
        const std::string expected = PercorsoProgramma() + "~";
        EXPECT_TRUE(name.starts_with(expected)) << name << " / " << expected;
        EXPECT_TRUE(name.ends_with(".pdf")) << name;
    }
    for (const Saved& s : saved) {
        if (s.value) {
            setenv(s.name, s.value->c_str(), 1);
        } else {
            unsetenv(s.name);
        }
    }
}

// The document gets the permissions the user's umask allows, like any file the user's programs create.
TEST(PdfStructure, TheDocumentFollowsTheUmask) {
    TempFolder folder;
    // Each mask is set only around the writing, so file creation uses it and the rest of the test
    // keeps the old mask.
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}, mode_t{002}}) {
        const mode_t previous = ::umask(mask);
        const std::string path = folder.Path("doc" + std::to_string(mask) + ".pdf");
        PdfWriter pdf;
        // Closing runs only if opening succeeded.
        const bool written = pdf.InitPDFFile(std::string_view(path)) && pdf.ClosePDFFile();
        ::umask(previous);
        ASSERT_TRUE(written) << pdf.ErrorText();
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // For example, a mask of 027 gives 0666 & ~027 = 0640.
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    }
}

TEST(PdfStructure, AFileThatCannotBeCreatedIsReported) {
    TempFolder folder;
    const std::string path = folder.Path("missing-folder/doc.pdf");
    PdfWriter pdf;
    // The parent folder does not exist, so opening fails and the error text names the reason.
    EXPECT_FALSE(pdf.InitPDFFile(std::string_view(path)));
    EXPECT_NE(pdf.ErrorText().find("Impossibile creare il file PDF"), std::string::npos) << pdf.ErrorText();
    EXPECT_NE(pdf.ErrorText().find("la cartella non esiste"), std::string::npos) << pdf.ErrorText();
    // Drawing on a writer without a file is harmless, and closing reports the failure again.
    pdf.BeginPage();
    pdf.LineTo(1, 1, 1);
    pdf.EndPage();
    EXPECT_FALSE(pdf.ClosePDFFile());
    // A failed open leaves nothing at the target path.
    EXPECT_FALSE(std::filesystem::exists(path));

    // A folder with the document's name.
    const std::string folderPath = folder.Path("report.pdf");
    std::filesystem::create_directory(folderPath);
    PdfWriter blocked;
    EXPECT_FALSE(blocked.InitPDFFile(std::string_view(folderPath)));
    EXPECT_NE(blocked.ErrorText().find("esiste una cartella con questo nome"), std::string::npos)
        << blocked.ErrorText();
    EXPECT_FALSE(blocked.ClosePDFFile());
    EXPECT_TRUE(std::filesystem::is_directory(folderPath));
    // The folder's only entry is the directory named report.pdf.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Root()), {}), 1) << "a stray file is left";
}

// A write failure (here the file-size limit, as a full disk would do) must come back as a failure and must
// leave the previous file in place, not a half document.
TEST(PdfStructure, AFailedWriteIsReportedAndLeavesNoHalfFile) {
    TempFolder folder;
    const std::string path = folder.Path("doc.pdf");
    prova::WriteFile(path, "previous report");
    // The file-size limit is set in a child process, so the rest of the test run keeps writing
    // normally.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, a write beyond the limit fails with an error instead of ending the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100 * 1024, 100 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        PdfWriter pdf;
        const bool opened = pdf.InitPDFFile(std::string_view(path));
        // 50 pages of 200 segments each are enough to exceed the 100 KiB limit.
        for (int page = 0; page < 50; ++page) {
            pdf.BeginPage();
            for (int i = 0; i < 200; ++i) {
                pdf.LineTo(static_cast<float>(i), static_cast<float>(page), 1);
            }
            pdf.EndPage();
        }
        const bool closed = pdf.ClosePDFFile();
        const bool reported = pdf.ErrorText().find("Impossibile scrivere il file PDF") != std::string::npos;
        // The child ends with _exit, so it skips the test framework's shutdown. It reports 0 only
        // when opening worked, closing failed and the error was given.
        _exit(opened && !closed && reported ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure was not reported";
    // The earlier contents must be intact, with no partial document written over them.
    EXPECT_EQ(ReadFile(path), "previous report");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Root()), {}), 1) << "a stray file is left";
}

TEST(PdfStructure, TargetIsReplacedOnlyWhenTheDocumentIsComplete) {
    TempFolder folder;
    const std::string path = folder.Path("doc.pdf");
    prova::WriteFile(path, "previous report");
    {
        PdfWriter abandoned;
        ASSERT_TRUE(abandoned.InitPDFFile(std::string_view(path)));
        abandoned.BeginPage();
        // While writing is in progress, the target still holds its old contents.
        EXPECT_EQ(ReadFile(path), "previous report");
    }
    // The writer went out of scope without closing, and the old file survives that too.
    EXPECT_EQ(ReadFile(path), "previous report");
    // The only entry left is the target file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Root()), {}), 1);

    PdfWriter pdf;
    ASSERT_TRUE(pdf.InitPDFFile(std::string_view(path)));
    // Opening again on the same writer starts a new document at the same path.
    ASSERT_TRUE(pdf.InitPDFFile(std::string_view(path))); // the first, unfinished file is dropped
    ASSERT_TRUE(pdf.ClosePDFFile());
    // The header is the first line of every complete document.
    EXPECT_TRUE(ReadFile(path).starts_with("%PDF-1.3\r\n"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Root()), {}), 1);
    EXPECT_EQ(QpdfCheck(path).status, 0);
}

} // namespace
} // namespace tempix
