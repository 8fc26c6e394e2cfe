/*
 * Implements the widget-free grid rules declared in GridRules.h: reading cell texts as booleans or
 * numbers, writing numbers back as text, the editor's per-character filter, the word-wrap
 * row-height clamp, and colour arithmetic on both 0x00BBGGRR references and QColor values. The
 * contrast helpers build on each other: RelativeLuminance feeds ContrastRatio, and WithContrast
 * and GradientReach test ContrastRatio on colours produced by Mix. No function keeps state; the
 * only data is the constant palette table that Palette returns entries from.
 */
#include "grid/GridRules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace tempix::gridrules {

std::optional<bool> TextToBool(QStringView text) {
    // Blanks around the word are ignored and case does not matter, so " VERO " reads as true.
    const QStringView t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t.compare(u"vero", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t.compare(u"falso", Qt::CaseInsensitive) == 0)
        return false;
    // Numeric fallback: "2" and "-0.5" give true and "0" or "0.000" give false; NaN or infinite
    // results give no value rather than true.
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok && std::isfinite(v))
        return v != 0.0;
    return std::nullopt;
}

std::optional<double> LeadingNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only spaces and tabs are skipped; any other leading character, a letter for instance, makes
    // the text numberless.
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    // The start is taken before the sign so that the sign becomes part of the copied number.
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    // isDigit also accepts digits of other scripts, so the unicode() < 128 test keeps the number
    // to ASCII 0-9, which from_chars can read.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    // Digits are counted over the integer and fraction parts together: ".5" and "5." are numbers,
    // while "." or "-" alone give nothing.
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // An exponent counts only when digits follow it ("2e3" but not "2 euro").
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        // Only when a digit follows the optional sign is the exponent consumed, so "2e+" and "2e"
        // still read as 2.
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            while (j < n && text[j].isDigit() && text[j].unicode() < 128)
                ++j;
            i = j;
        }
    }
    // The number is plain ASCII: read it with from_chars from a byte copy, which knows no locale.
    const QStringView number = text.mid(start, i - start);
    char bytes[64];
    if (number.size() <= static_cast<qsizetype>(sizeof bytes)) {
        // A leading '+' is dropped because std::from_chars does not accept a plus sign; "+3" is
        // copied as "3".
        qsizetype from = number.startsWith(u'+') ? 1 : 0;
        qsizetype length = 0;
        for (qsizetype k = from; k < number.size(); ++k)
            bytes[length++] = static_cast<char>(number[k].unicode());
        double v = 0.0;
        const auto result = std::from_chars(bytes, bytes + length, v);
        // The whole copy must be consumed with no error; an out-of-range value such as "1e999"
        // fails here and is retried by the QString reading below.
        if (result.ec == std::errc() && result.ptr == bytes + length)
            return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString NumberText(double value) {
    // Both zero and negative zero give "0".
    if (value == 0.0)
        return QStringLiteral("0");
    // 'g' with 15 significant digits drops the noise of binary fractions: 0.1 + 0.2 gives "0.3",
    // and 1e20 gives "1e+20".
    return QString::number(value, 'g', 15);
}

char16_t FilterEditChar(char16_t code, const QString& filter) {
    // With an empty filter every character is accepted; backspace and the full stop pass every
    // filter, lists included.
    if (filter.isEmpty() || code == 8 || code == 46)
        return code;
    if (filter == u"<")
        return QChar(code).toLower().unicode();
    if (filter == u">")
        return QChar(code).toUpper().unicode();
    // A list filter such as "1234567890.-" lets '7' through and turns 'a' into 0, the refusal
    // value.
    return filter.contains(QChar(code)) ? code : char16_t{0};
}

int WrapRowHeight(int measuredText, int defaultRowHeight, int minVerticalOffset, int maxLineCount) {
    // oneLine is the text room of an unwrapped row: default height 22 with offset 2 gives 22 - 4 -
    // 2 = 16.
    const int oneLine = defaultRowHeight - 2 * minVerticalOffset - 2;
    int h = measuredText;
    // A wrapped row is at least one line tall and, when maxLineCount is 1 or more, at most that
    // many lines: measured 50 with limit 2 becomes 32, and the result is 32 + 4 = 36; a limit of 0
    // leaves 50.
    if (h < oneLine)
        h = oneLine;
    else if (maxLineCount >= 1 && h > maxLineCount * oneLine)
        h = maxLineCount * oneLine;
    return h + 2 * minVerticalOffset;
}

namespace {
int Channel(uint32_t c, int shift) {
    // Shift 0 reads the red byte, 8 green and 16 blue of a 0x00BBGGRR reference.
    return static_cast<int>((c >> shift) & 0xFF);
}
} // namespace

uint32_t AlphaBlend(uint32_t sel, uint32_t back) {
    // The weights add to 255, so each channel stays within 0..255; the integer division truncates,
    // e.g. sel 255 over back 0 gives 120.
    auto mix = [&](int shift) { return (Channel(sel, shift) * 120 + Channel(back, shift) * 135) / 255; };
    return Rgb(mix(0), mix(8), mix(16));
}

uint32_t AddToChannels(uint32_t color, int delta) {
    // Each channel is clamped separately: 240 + 25 becomes 255 and 10 - 25 becomes 0.
    auto add = [&](int shift) { return std::clamp(Channel(color, shift) + delta, 0, 255); };
    return Rgb(add(0), add(8), add(16));
}

double RelativeLuminance(const QColor& c) {
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        // The sRGB transfer curve: channel values are linearised before the luminance weights are
        // applied.
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The lighter colour's luminance is always on top, so the ratio is at least 1 whichever order
    // the arguments come in.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Mix(const QColor& a, const QColor& b, double t) {
    // Each channel is rounded to the nearest whole value; t = 0 gives `a` and t = 1 gives `b`.
    const auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

QColor WithContrast(const QColor& background, const QColor& text, double ratio) {
    if (ContrastRatio(background, text) >= ratio)
        return background;
    // Mixing towards black (or white) lowers (or raises) the luminance steadily, so the least change
    // that is enough can be searched for; one of the two always gives more than 4.5 with any text.
    const QColor extreme =
        ContrastRatio(Qt::black, text) >= ContrastRatio(Qt::white, text) ? QColor(Qt::black) : QColor(Qt::white);
    // low always fails or is the unchanged background, and high always passes once the first step
    // proves the extreme is enough.
    double low = 0.0, high = 1.0;
    // Twenty-four halvings narrow the mix fraction to within 1/2^24 of the least passing amount.
    for (int i = 0; i < 24; ++i) {
        const double middle = (low + high) / 2;
        if (ContrastRatio(Mix(background, extreme, middle), text) >= ratio)
            high = middle;
        else
            low = middle;
    }
    QColor result = Mix(background, extreme, high);
    // Whole channel values can land a hair short: step on until they do not.
    for (double t = high; ContrastRatio(result, text) < ratio && t < 1.0;) {
        t = std::min(1.0, t + 1.0 / 255);
        result = Mix(background, extreme, t);
    }
    return result;
}

double GradientReach(const QColor& from, const QColor& to, const QColor& text, double ratio) {
    // The luminance along a gradient need not be monotonic, so every step is checked from the start.
    constexpr int kSteps = 64;
    // Starting at -1 marks that not even `from` passed; the final max turns that into 0.
    double reach = -1.0;
    for (int k = 0; k <= kSteps; ++k) {
        const double t = static_cast<double>(k) / kSteps;
        // The walk stops at the first failing step, so reach is the last passing fraction before
        // it: passing up to k = 40 gives 40/64 = 0.625.
        if (ContrastRatio(Mix(from, to, t), text) < ratio)
            break;
        reach = t;
    }
    return std::max(reach, 0.0);
}

std::optional<ThemePalette> Palette(int themeColor) {
    // One entry per theme number 0..4, fields in the order of ThemePalette.
    static constexpr std::array<ThemePalette, 5> palettes{{
        {Rgb(203, 225, 252), Rgb(125, 165, 224), 0x8000000C, 0xC56A31, 0xFFFFFF, 0x96FFFE},
        {Rgb(244, 244, 251), Rgb(130, 130, 146), 0x8000000C, 0xBFB4B2, 0x000000, 0x433D39},
        {Rgb(247, 249, 225), Rgb(139, 161, 105), 0x8000000C, 0x70A093, 0xFFFFFF, 0x96FFFE},
        {Rgb(248, 248, 242), Rgb(150, 159, 124), 0x6A7D6A, 0x778A77, 0xE1F9F7, 0x96FFFE},
        {Rgb(255, 239, 165), Rgb(160, 134, 73), 0x0F4C66, 0x37748E, 0xE1EEF9, 0x96FFFE},
    }};
    // Negative numbers and numbers from 5 up give no palette; the caller keeps its colours then.
    if (themeColor < 0 || themeColor >= static_cast<int>(palettes.size()))
        return std::nullopt;
    return palettes[static_cast<size_t>(themeColor)];
}

} // namespace tempix::gridrules
