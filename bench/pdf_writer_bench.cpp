// Writes the same report-like page (a heading, 32 rows of 9 right-aligned texts, 45 rules, 3 rectangles)
// 1,000 times into one document, with our writer and with libharu (compression off), and prints the time
// ratio ours/libharu and the peak memory of each. Targets: at most half libharu's time, and memory that does
// not grow with the page count.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <hpdf.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pdf/PdfWriter.h"

namespace {

constexpr int kPages = 1000;
constexpr int kRows = 32;
constexpr int kColumns = 9;
constexpr float kCm = 72.0f / 2.54f;

std::string folder;

// Cell texts of a month row: date, times, service, hours and differences.
const char* const kCells[kColumns] = {"12/03/2026", "07.12.00", "15.30.00", "Mattina", "8.18",
                                      "7.12",       "1.06",     "0.00",     "Lunedì"};
const float kColumnRight[kColumns] = {3.8f, 5.6f, 7.4f, 9.9f, 11.5f, 13.1f, 14.7f, 16.3f, 19.0f};

void PageTempix(tempix::PdfWriter& pdf) {
    pdf.BeginPage();
    pdf.DrawText(10.5f, 27.5f, "Riepilogo del mese di marzo 2026", "Fnt6", 14, 2, 0);
    pdf.DrawText(2.0f, 26.7f, "Tempix timbratura - stampa di prova", "Fnt2", 9, 0, 0);
    for (int row = 0; row < kRows; ++row) {
        const float y = 25.5f - 0.7f * static_cast<float>(row);
        for (int column = 0; column < kColumns; ++column) {
            float x = kColumnRight[column];
            pdf.DrawText(x, y, kCells[column], "Fnt3", 8, 1, 0);
        }
    }
    pdf.SetLineWidth(0.02f);
    for (int rule = 0; rule < 45; ++rule) {
        const float y = 25.8f - 0.5f * static_cast<float>(rule);
        pdf.MoveTo(2.0f, y);
        pdf.LineTo(19.0f, y, 1);
    }
    for (int box = 0; box < 3; ++box) {
        pdf.Rectangle(2.0f + 5.8f * static_cast<float>(box), 1.5f, 5.0f, 1.5f, 1);
    }
    pdf.EndPage();
}

void WriteTempix(const std::string& path, int pages) {
    tempix::PdfWriter pdf;
    pdf.Title("Benchmark");
    pdf.ScaleMode(3);
    pdf.PaperSize(255);
    pdf.PaperHeight(29.7f);
    pdf.PaperWidth(21.0f);
    if (!pdf.InitPDFFile(std::string_view(path))) {
        std::abort();
    }
    pdf.LoadFont("Fnt2", std::string_view("Arial"), 2);
    pdf.LoadFont("Fnt3", std::string_view("Verdana"), 0);
    pdf.LoadFont("Fnt6", std::string_view("Verdana"), 1);
    for (int page = 0; page < pages; ++page) {
        PageTempix(pdf);
    }
    if (!pdf.ClosePDFFile()) {
        std::abort();
    }
}

void HaruError(HPDF_STATUS, HPDF_STATUS, void*) {
    std::abort();
}

void HaruText(HPDF_Page page, HPDF_Font font, float size, float x, float y, const char* text, int align) {
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font, size);
    const float width = HPDF_Page_TextWidth(page, text);
    const float left = align == 1 ? x - width : align == 2 ? x - width / 2 : x;
    HPDF_Page_TextOut(page, left, y, text);
    HPDF_Page_EndText(page);
}

void WriteHaru(const std::string& path, int pages) {
    HPDF_Doc doc = HPDF_New(HaruError, nullptr);
    HPDF_SetCompressionMode(doc, HPDF_COMP_NONE);
    HPDF_SetInfoAttr(doc, HPDF_INFO_TITLE, "Benchmark");
    HPDF_Font italic = HPDF_GetFont(doc, "Helvetica-Oblique", "WinAnsiEncoding");
    HPDF_Font regular = HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding");
    HPDF_Font bold = HPDF_GetFont(doc, "Helvetica-Bold", "WinAnsiEncoding");
    // libharu takes Windows-1252 bytes, which our writer makes from UTF-8 itself.
    const std::string weekday = "Luned\xEC";
    for (int n = 0; n < pages; ++n) {
        HPDF_Page page = HPDF_AddPage(doc);
        HPDF_Page_SetWidth(page, 21.0f * kCm);
        HPDF_Page_SetHeight(page, 29.7f * kCm);
        HaruText(page, bold, 14, 10.5f * kCm, 27.5f * kCm, "Riepilogo del mese di marzo 2026", 2);
        HaruText(page, italic, 9, 2.0f * kCm, 26.7f * kCm, "Tempix timbratura - stampa di prova", 0);
        for (int row = 0; row < kRows; ++row) {
            const float y = (25.5f - 0.7f * static_cast<float>(row)) * kCm;
            for (int column = 0; column < kColumns; ++column) {
                const char* text = column == 8 ? weekday.c_str() : kCells[column];
                HaruText(page, regular, 8, kColumnRight[column] * kCm, y, text, 1);
            }
        }
        HPDF_Page_SetLineWidth(page, 0.02f * kCm);
        for (int rule = 0; rule < 45; ++rule) {
            const float y = (25.8f - 0.5f * static_cast<float>(rule)) * kCm;
            HPDF_Page_MoveTo(page, 2.0f * kCm, y);
            HPDF_Page_LineTo(page, 19.0f * kCm, y);
            HPDF_Page_Stroke(page);
        }
        for (int box = 0; box < 3; ++box) {
            HPDF_Page_Rectangle(page, (2.0f + 5.8f * static_cast<float>(box)) * kCm, 1.5f * kCm, 5.0f * kCm,
                                1.5f * kCm);
            HPDF_Page_Stroke(page);
        }
    }
    HPDF_SaveToFile(doc, path.c_str());
    HPDF_Free(doc);
}

void BM_PdfWriter(benchmark::State& state) {
    for (auto _ : state) {
        WriteTempix(folder + "/tempix.pdf", static_cast<int>(state.range(0)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PdfWriter)->Arg(kPages)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Libharu(benchmark::State& state) {
    for (auto _ : state) {
        WriteHaru(folder + "/haru.pdf", static_cast<int>(state.range(0)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Libharu)->Arg(kPages)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Collects the real time per iteration of each benchmark for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                seconds[run.run_name.function_name] = run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKiB(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return -1;
    }
    char line[256];
    long value = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
        }
    }
    std::fclose(status);
    return value;
}

// Peak resident memory, in KiB, that writing the document adds in a child process whose peak mark is reset
// first, so neither the parent's earlier runs nor the other writer count. The child writes a one-page
// document before the mark is reset, so the figure is what the pages cost, not the program's code.
long PeakGrowthKiB(void (*write)(const std::string&, int), const std::string& path, int pages) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // A one-page document first: the code and the C++ runtime pages it brings in are not what the
        // document costs, and every later document finds them in place.
        write(path, 1);
        malloc_trim(0); // memory the parent freed must not be reused unseen
        if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", clear); // resets the peak to the current size
            std::fclose(clear);
        }
        const long before = StatusKiB("VmRSS");
        write(path, pages);
        const long growth = StatusKiB("VmHWM") - before;
        if (::write(fds[1], &growth, sizeof growth) != sizeof growth) {
            _exit(1);
        }
        _exit(0);
    }
    close(fds[1]);
    long growth = -1;
    if (read(fds[0], &growth, sizeof growth) != sizeof growth) {
        growth = -1;
    }
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return growth;
}

} // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/tempix-pdf-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return 1;
    }
    folder = pattern;

    benchmark::Initialize(&argc, argv);
    // Memory first, while this process is still small.
    std::string memory = "Peak memory added while writing (KiB):\n";
    char line[96];
    for (const int pages : {100, kPages, 5 * kPages}) {
        std::snprintf(line, sizeof line, "  ours    %5d pages: %7ld\n", pages,
                      PeakGrowthKiB(WriteTempix, folder + "/m.pdf", pages));
        memory += line;
    }
    for (const int pages : {100, kPages}) {
        std::snprintf(line, sizeof line, "  libharu %5d pages: %7ld\n", pages,
                      PeakGrowthKiB(WriteHaru, folder + "/m.pdf", pages));
        memory += line;
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto ours = reporter.seconds.find("BM_PdfWriter");
    const auto haru = reporter.seconds.find("BM_Libharu");
    if (ours != reporter.seconds.end() && haru != reporter.seconds.end()) {
        std::printf("\nTime for %d pages: ours %.1f ms, libharu %.1f ms, ratio ours/libharu %.2f (target <= 0.50)\n",
                    kPages, ours->second * 1e3, haru->second * 1e3, ours->second / haru->second);
    }
    std::printf("%s", memory.c_str());
    std::error_code ignored;
    const auto size = [&](const char* name) {
        return static_cast<std::intmax_t>(std::filesystem::file_size(folder + name, ignored));
    };
    std::printf("Document sizes for %d pages: ours %jd bytes, libharu %jd bytes\n", kPages, size("/tempix.pdf"),
                size("/haru.pdf"));
    std::filesystem::remove_all(folder);
    benchmark::Shutdown();
    return 0;
}
