/*
 * Gives the PDF writer tests a private temporary folder, whole-file reads and writes, a way to run
 * external readers on a written file, and byte-level checks of the written document. PageContent
 * ties these together. It writes a one-page document into a TempFolder, reads the bytes back, runs
 * CheckLayout and then qpdf, and returns the data of the first stream whose dictionary opens with
 * /Length. CheckLayout follows startxref to the xref table, checks each entry against the object
 * it points at, and then checks every /Length. Indirect lengths are resolved through ObjectOffset,
 * which reads the same table.
 */
#include "PdfTestSupport.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/wait.h>

namespace tempix::prova {

TempFolder::TempFolder() {
    const char* base = std::getenv("TMPDIR");
    // TMPDIR is used only when it is set and non-empty, otherwise /tmp; mkdtemp overwrites the six
    // X characters in place, so the string's own buffer becomes the folder's name.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tempix-pdf-XXXXXX";
    // Throwing here means a TempFolder never exists without a created folder, so the destructor
    // and Path always work on a real root.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    root_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing; a failed removal is silently
    // ignored.
    std::filesystem::remove_all(root_, ignored);
}

std::string TempFolder::Path(std::string_view name) const {
    return root_ + "/" + std::string(name);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // A file that cannot be opened yields an empty string rather than an error, so callers cannot
    // tell a missing file from an empty one.
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ToolResult RunTool(const std::string& command) {
    ToolResult result;
    // stderr is merged into the pipe, so output holds the tool's diagnostics too; if popen fails,
    // the default status of -1 and empty output are returned.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> chunk{};
    std::size_t n = 0;
    // Reads until end of file in 4096-byte chunks; fread returns 0 both at the end and on error,
    // which ends the loop either way.
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) {
        result.output.append(chunk.data(), n);
    }
    const int status = pclose(pipe);
    // A child that did not exit normally, for example one killed by a signal, reports -1, so
    // callers test status != 0.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Paths come from TempFolder only, so single quotes are enough to keep them one argument.
static std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

ToolResult QpdfCheck(const std::string& path) {
    return RunTool("qpdf --check " + Quoted(path));
}

std::string PdfToText(const std::string& path) {
    // The "-" argument sends the text to standard output, where RunTool collects it; the exit
    // status is dropped, and any stderr warnings end up mixed into the text.
    return RunTool("pdftotext -layout " + Quoted(path) + " -").output;
}

std::vector<std::string> Streams(const std::string& document) {
    std::vector<std::string> streams;
    std::size_t at = 0;
    while ((at = document.find("stream\r\n", at)) != std::string::npos) {
        // Skips matches that are the tail of "endstream\r\n": there the hit is preceded by the
        // three bytes "end".
        if (at >= 3 && document.compare(at - 3, 3, "end") == 0) {
            // 8 is the length of "stream\r\n".
            at += 8;
            continue;
        }
        const std::size_t start = at + 8;
        const std::size_t end = document.find("endstream", start);
        if (end == std::string::npos) {
            // A stream without "endstream" ends the scan; the streams found before it are still
            // returned.
            break;
        }
        // The data excludes the CR LF after "stream" but keeps every byte before "endstream",
        // including any trailing CR or CR LF.
        streams.push_back(document.substr(start, end - start));
        at = end + 9;
    }
    return streams;
}

namespace {

// Offset of the line "n 0 obj" from the xref table, or npos.
std::size_t ObjectOffset(const std::string& doc, int number) {
    // Uses the last "xref" table in the file, the same one CheckLayout reaches through startxref.
    const std::size_t xref = doc.rfind("\r\nxref\r\n");
    if (xref == std::string::npos) {
        return std::string::npos;
    }
    const std::size_t firstEntry = doc.find("0000000000 65535 f\r\n", xref) + 20;
    // Entries are 20 bytes each and start after the free entry for object 0, so object n sits
    // 20*(n-1) bytes further on; object 3 is at firstEntry + 40.
    const std::string entry = doc.substr(firstEntry + 20 * static_cast<std::size_t>(number - 1), 20);
    return std::stoull(entry.substr(0, 10));
}

} // namespace

std::string CheckLayout(const std::string& doc) {
    std::ostringstream problems;
    const std::size_t startxref = doc.rfind("startxref\r");
    if (startxref == std::string::npos) {
        return "no startxref";
    }
    // "startxref" has 9 characters, so +10 also skips its CR; stoull skips the leading LF and
    // stops at the first non-digit.
    const std::size_t xref = std::stoull(doc.substr(startxref + 10));
    if (doc.compare(xref, 6, "xref\r\n") != 0) {
        problems << "startxref does not point at xref; ";
    }
    std::size_t at = xref + 6;
    const std::size_t sizeEnd = doc.find("\r\n", at);
    // The subsection header reads "0 N"; at + 2 skips "0 ". For "0 7" the size is 7: the free
    // entry plus objects 1 to 6.
    const int size = std::stoi(doc.substr(at + 2, sizeEnd - at - 2));
    at = sizeEnd + 2;
    if (doc.compare(at, 20, "0000000000 65535 f\r\n") != 0) {
        problems << "bad free entry; ";
    }
    at += 20;
    // at advances by 20 even after a malformed entry, so the following entries are still checked
    // at their own places.
    for (int n = 1; n < size; ++n, at += 20) {
        const std::string entry = doc.substr(at, 20);
        if (entry.size() != 20 || entry.compare(10, 10, " 00000 n\r\n") != 0) {
            problems << "entry " << n << " malformed; ";
            continue;
        }
        const std::size_t offset = std::stoull(entry.substr(0, 10));
        const std::string opening = std::to_string(n) + " 0 obj\r\n";
        // The offset must land on "n 0 obj" at the start of a line: the byte before it is LF,
        // unless the object is at offset 0.
        if (doc.compare(offset, opening.size(), opening) != 0 || (offset > 0 && doc[offset - 1] != '\n')) {
            problems << "entry " << n << " does not point at its object; ";
        }
    }
    // After the loop, at is just past the last entry, where "trailer" must begin.
    if (doc.compare(at, 7, "trailer") != 0) {
        problems << "the table does not end at the trailer; ";
    }
    // Indirect lengths: "/Length N 0 R" followed (possibly later) by "stream\r\n".
    std::size_t pos = 0;
    while ((pos = doc.find("/Length ", pos)) != std::string::npos) {
        pos += 8;
        const std::size_t end = doc.find_first_not_of("0123456789", pos);
        const int number = std::stoi(doc.substr(pos, end - pos));
        // Digits followed by " 0 R" mark a reference to a length object; otherwise the number is
        // the length itself.
        const bool indirect = doc.compare(end, 4, " 0 R") == 0;
        // The stream that belongs to this /Length is the next "stream\r\n" after it.
        const std::size_t start = doc.find("stream\r\n", end) + 8;
        const std::size_t finish = doc.find("endstream", start);
        std::size_t actual = finish - start;
        // Image and palette data are followed by a lone CR that only separates them from "endstream";
        // content streams end in CR LF, which their length includes.
        if (doc[finish - 1] == '\r') {
            actual -= 1;
        }
        std::size_t declared = 0;
        if (indirect) {
            const std::size_t obj = ObjectOffset(doc, number);
            // The length object's value sits on the line after its "n 0 obj" line.
            const std::size_t value = doc.find("\r\n", obj) + 2;
            declared = std::stoull(doc.substr(value, doc.find("\r\n", value) - value));
        } else {
            declared = static_cast<std::size_t>(number);
        }
        if (declared != actual) {
            problems << "stream at " << start << " has length " << declared << " but holds " << actual << "; ";
        }
        // Resuming after the stream keeps any "/Length " inside stream data from being taken as a
        // dictionary key.
        pos = finish;
    }
    return problems.str();
}

std::string PageContent(const std::function<void(PdfWriter&)>& draw, std::int32_t scaleMode) {
    TempFolder folder;
    const std::string path = folder.Path("page.pdf");
    {
        PdfWriter pdf;
        pdf.ScaleMode(scaleMode);
        if (!pdf.InitPDFFile(std::string_view(path))) {
            // Failures return a text in angle brackets instead of content, so a test comparing
            // content prints the reason.
            return "<InitPDFFile failed>";
        }
        pdf.LoadFont("Fnt1", std::string_view("Times New Roman"), 0);
        pdf.BeginPage();
        draw(pdf);
        pdf.EndPage();
        if (!pdf.ClosePDFFile()) {
            return "<ClosePDFFile failed>";
        }
    }
    const std::string doc = ReadFile(path);
    // Layout is checked before qpdf, so a structural flaw fails even if qpdf would accept it.
    if (const std::string layout = CheckLayout(doc); !layout.empty()) {
        return "<layout: " + layout + ">";
    }
    if (const ToolResult check = QpdfCheck(path); check.status != 0) {
        return "<qpdf: " + check.output + ">";
    }
    const std::size_t head = doc.find("<< /Length ");
    const std::size_t start = doc.find("stream\r\n", head) + 8;
    // Everything before "endstream" is returned, including the content stream's final CR LF.
    return doc.substr(start, doc.find("endstream", start) - start);
}

std::vector<std::string> Lines(std::string_view content) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < content.size()) {
        // Only CR LF separates lines; a lone LF stays inside a line. "a\r\nb" gives {"a", "b"},
        // and "a\r\n" gives just {"a"} because the loop stops at the end.
        const std::size_t end = content.find("\r\n", at);
        if (end == std::string_view::npos) {
            lines.emplace_back(content.substr(at));
            break;
        }
        lines.emplace_back(content.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

} // namespace tempix::prova
