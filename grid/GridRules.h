#pragma once
// Plain rules of the grid that need no widget: text readings, the editor's
// input filter, the word-wrap row height and the colour arithmetic of themes.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace tempix::gridrules {

// Reads a check-box cell: "True"/"False" (any case, also "Vero"/"Falso") or a
// number (0 false, anything else true). Other texts give no value.
std::optional<bool> TextToBool(QStringView text);

// The number at the start of the text, after leading blanks ("12.5 ore" -> 12.5);
// nothing when the text does not start with one.
std::optional<double> LeadingNumber(QStringView text);

// Shortest text of a double ("3.5", "10", "-0.25").
QString NumberText(double value);

// The in-place editor's filter for one typed character: "<" lowers, ">"
// raises letters, any other non-empty filter lists the accepted characters.
// Backspace (8) and the full stop (46) always pass. Returns 0 when refused.
char16_t FilterEditChar(char16_t code, const QString& filter);

// Row height of a word-wrapped row from the tallest wrapped text.
int WrapRowHeight(int measuredText, int defaultRowHeight, int minVerticalOffset, int maxLineCount);

// Colour references are 0x00BBGGRR.
constexpr uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}
constexpr bool IsSystemColor(uint32_t c) {
    return (c & 0x80000000u) != 0;
}
// Each channel (sel * 120 + back * 135) / 255.
uint32_t AlphaBlend(uint32_t sel, uint32_t back);
// Each channel plus delta, kept within 0..255.
uint32_t AddToChannels(uint32_t color, int delta);

struct ThemePalette {
    uint32_t from; // as 0x00BBGGRR
    uint32_t to;
    uint32_t backColorBkg;
    uint32_t backColorSel;
    uint32_t foreColorSel;
    uint32_t focusRectColor;
};
// Palettes 0..4; nothing for other theme numbers.
std::optional<ThemePalette> Palette(int themeColor);

} // namespace tempix::gridrules
