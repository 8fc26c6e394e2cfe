#pragma once
// Built-in metrics of the four font families the writer can measure: Times New Roman, Arial, Courier New
// and Symbol. Widths are in thousandths of the font size, indexed by the Windows-1252 byte.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tempix {

struct FontMetrics {
    std::string baseName;                   // family name plus style suffix, e.g. "TimesNewRoman,Bold"
    std::uint8_t firstChar = 32;            // first code with a table width
    std::uint8_t lastChar = 255;            // last code with a table width
    std::string descriptor;                 // body of the font descriptor
    std::array<std::int32_t, 256> widths{}; // widths[c] for firstChar <= c <= lastChar
    std::int32_t missingWidth = 0;          // width of the codes outside the table

    std::int32_t Width(unsigned char c) const { return c >= firstChar && c <= lastChar ? widths[c] : missingWidth; }
};

// Metrics of a family for a style (0 regular, 1 bold, 2 italic, 3 bold italic; any other code is taken as
// regular). The name is matched without blanks and case: "TIMESNEWROMAN", "COURIERNEW", "SYMBOL"; every
// other name gets the Arial metrics.
FontMetrics LoadMetrics(std::string_view fontName, std::int32_t style);

} // namespace tempix
