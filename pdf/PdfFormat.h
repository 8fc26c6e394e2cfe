#pragma once
// Text pieces of the PDF writer's output: integers, numbers, escaped strings and Windows-1252 text.
#include <string>
#include <string_view>

namespace tempix::pdfformat {

void AppendInt(std::string& out, long long value);

// The value rounded to 3 decimals (ties to the even digit), at most 7 significant digits, in its shortest
// text with a point whatever the locale; never "-0".
void AppendPdfNumber(std::string& out, double value);

// "\\", "(" and ")" get a backslash before them; nothing else changes.
void AppendEscaped(std::string& out, std::string_view text);

// UTF-8 text as the Windows-1252 bytes written to the file, "?" for what the code page lacks. Plain ASCII
// is handed back without a copy; otherwise the bytes are made in `storage`.
std::string_view ToWinAnsi(std::string_view utf8, std::string& storage);

} // namespace tempix::pdfformat
