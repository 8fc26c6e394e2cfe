#pragma once
// Plain rules of the grid that need no widget: text readings, the editor's
// input filter, the word-wrap row height and the colour arithmetic of themes.
#include <QColor>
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

// A colour reference this grid adds to the system colours: the palette's alternate row background.
// Windows leaves system colour 25 unused, so no stored value can mean anything else.
constexpr uint32_t kAlternateBase = 0x80000019;

// WCAG 2 relative luminance of a colour (0 black .. 1 white) and the contrast ratio of two colours
// (1 .. 21; 4.5 is the AA level for body text).
double RelativeLuminance(const QColor& c);
double ContrastRatio(const QColor& a, const QColor& b);
// `a` moved by t (0..1) towards `b`, channel by channel, as a linear gradient paints it.
QColor Mix(const QColor& a, const QColor& b, double t);
// The background made darker or lighter (towards whichever of black and white the text stands out on)
// just enough for the text to read on it with at least `ratio`; unchanged when it already does.
QColor WithContrast(const QColor& background, const QColor& text, double ratio);
// How far (0..1) a gradient from `from` towards `to` may run while the text keeps at least `ratio` on
// every colour of it; 0 when not even `from` gives it.
double GradientReach(const QColor& from, const QColor& to, const QColor& text, double ratio);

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
