#pragma once
// Helpers shared by the PDF writer tests: a private folder per test, the bytes of written documents, the
// content stream of a one-page document, and the real readers (qpdf, pdftotext, pdftoppm).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/PdfWriter.h"

namespace tempix::prova {

// A fresh folder, removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string Path(std::string_view name) const;
    const std::string& Root() const { return root_; }

private:
    std::string root_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view bytes);

// Runs a reader with a fixed command line on a file the test wrote; returns its exit status and output.
struct ToolResult {
    int status = -1;
    std::string output;
};
ToolResult RunTool(const std::string& command);
ToolResult QpdfCheck(const std::string& path);
std::string PdfToText(const std::string& path);

// The data of every stream of the document in file order (between "stream" CR LF and "endstream").
std::vector<std::string> Streams(const std::string& document);

// Structural checks every document must pass: each xref entry is 20 bytes and points at the line that
// opens its object, startxref points at "xref", and every indirect /Length holds the real stream size.
// Returns an empty text when all is well, else what is wrong.
std::string CheckLayout(const std::string& document);

// Writes a one-page document (points unless scaleMode is given), runs `draw` on the open page, checks the
// document with CheckLayout and qpdf, and returns the page's content stream.
std::string PageContent(const std::function<void(PdfWriter&)>& draw, std::int32_t scaleMode = 0);

// Lines of a content stream, split at CR LF.
std::vector<std::string> Lines(std::string_view content);

} // namespace tempix::prova
