/*
 * Builds the metrics of one font for the PDF writer. The font name is reduced to one of four
 * families, and the style picks one entry of that family's four-entry descriptor table. The
 * 256-entry width array is filled from the family's width table, or with the single Courier width,
 * starting at the family's first code. The base name gets the style suffix. Codes outside the
 * filled range are answered with the style's missing width by FontMetrics::Width.
 */
#include "pdf/FontMetrics.h"

#include <algorithm>
#include <cctype>

#include "pdf/FontWidths.h"

namespace tempix {

namespace {

enum class Family { TimesNewRoman, CourierNew, Symbol, Arial };

// One style's width for codes outside the table, and the descriptor text handed on as it stands.
struct StyleData {
    std::int32_t missingWidth;
    const char* descriptor;
};

// Descriptor bodies by family and style (regular, bold, italic, bold italic).
constexpr StyleData kCourier[4] = {
    {600, "/Flags 34 /FontBBox [-250 -300 720 1000] /MissingWidth 600 /StemV 109 /StemH 109 /ItalicAngle 0 "
          "/CapHeight 833 /XHeight 417 /Ascent 833 /Descent -300 /Leading 133 /MaxWidth 600 /AvgWidth 600"},
    {600, "/Flags 16418 /FontBBox [-250 -300 720 1000] /MissingWidth 600 /StemV 191 /StemH 191 /ItalicAngle 0 "
          "/CapHeight 833 /XHeight 417 /Ascent 833 /Descent -300 /Leading 133 /MaxWidth 600 /AvgWidth 600"},
    {600, "/Flags 98 /FontBBox [-250 -300 720 1000] /MissingWidth 600 /StemV 109 /StemH 109 /ItalicAngle -11 "
          "/CapHeight 833 /XHeight 417 /Ascent 833 /Descent -300 /Leading 133 /MaxWidth 600 /AvgWidth 600"},
    {600, "/Flags 16482 /FontBBox [-250 -300 720 1000] /MissingWidth 600 /StemV 191 /StemH 191 /ItalicAngle -11 "
          "/CapHeight 833 /XHeight 417 /Ascent 833 /Descent -300 /Leading 133 /MaxWidth 600 /AvgWidth 600"},
};

constexpr StyleData kTimes[4] = {
    {333, "/Flags 34 /FontBBox [-250 -216 1200 1000] /MissingWidth 333 /StemV 73 /StemH 73 /ItalicAngle 0 "
          "/CapHeight 891 /XHeight 446 /Ascent 891 /Descent -216 /Leading 149 /MaxWidth 1000 /AvgWidth 401"},
    {333, "/Flags 16418 /FontBBox [-250 -216 1201 1000] /MissingWidth 333 /StemV 136 /StemH 136 /ItalicAngle 0 "
          "/CapHeight 891 /XHeight 446 /Ascent 891 /Descent -216 /Leading 149 /MaxWidth 1001 /AvgWidth 401"},
    {333, "/Flags 98 /FontBBox [-250 -216 1200 1000] /MissingWidth 333 /StemV 73 /StemH 73 /ItalicAngle -11 "
          "/CapHeight 891 /XHeight 446 /Ascent 891 /Descent -216 /Leading 149 /MaxWidth 1000 /AvgWidth 402"},
    {333, "/Flags 16482 /FontBBox [-250 -216 1200 1000] /MissingWidth 333 /StemV 131 /StemH 131 /ItalicAngle -11 "
          "/CapHeight 891 /XHeight 446 /Ascent 891 /Descent -216 /Leading 149 /MaxWidth 1000 /AvgWidth 412"},
};

constexpr StyleData kSymbolStyles[4] = {
    {332, "/Flags 6 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 109 /StemH 109 /ItalicAngle 0 "
          "/CapHeight 1005 /XHeight 503 /Ascent 1005 /Descent -220 /Leading 225 /MaxWidth 1038 /AvgWidth 601"},
    {332, "/Flags 16390 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 191 /StemH 191 /ItalicAngle 0 "
          "/CapHeight 1005 /XHeight 503 /Ascent 1005 /Descent -220 /Leading 225 /MaxWidth 1038 /AvgWidth 600"},
    {332, "/Flags 70 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 109 /StemH 109 /ItalicAngle -11 "
          "/CapHeight 1005 /XHeight 503 /Ascent 1005 /Descent -220 /Leading 225 /MaxWidth 1038 /AvgWidth 600"},
    {332, "/Flags 16454 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 191 /StemH 191 /ItalicAngle -11 "
          "/CapHeight 1005 /XHeight 503 /Ascent 1005 /Descent -220 /Leading 225 /MaxWidth 1038 /AvgWidth 600"},
};

constexpr StyleData kArial[4] = {
    {272, "/Flags 32 /FontBBox [-250 -221 1190 1000] /MissingWidth 272 /StemV 80 /StemH 80 /ItalicAngle 0 "
          "/CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 992 /AvgWidth 441"},
    {311, "/Flags 16416 /FontBBox [-250 -212 1120 1000] /MissingWidth 311 /StemV 153 /StemH 153 /ItalicAngle 0 "
          "/CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 933 /AvgWidth 479"},
    {259, "/Flags 96 /FontBBox [-250 -212 1134 1000] /MissingWidth 259 /StemV 80 /StemH 80 /ItalicAngle -11 "
          "/CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 945 /AvgWidth 441"},
    {311, "/Flags 16480 /FontBBox [-250 -212 1120 1000] /MissingWidth 311 /StemV 153 /StemH 153 /ItalicAngle -11 "
          "/CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 933 /AvgWidth 479"},
};

// Same style order as the descriptor tables, e.g. Times style 1 gives "TimesNewRoman,Bold".
constexpr const char* kSuffix[4] = {"", ",Bold", ",Italic", ",BoldItalic"};

// Removes only blank characters and upper-cases byte by byte, so "Times New Roman" and
// "timesnewroman" match, while a name with a tab or one such as "Times" falls to Arial.
Family FamilyOf(std::string_view fontName) {
    std::string key;
    for (const char c : fontName) {
        if (c != ' ') {
            key.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
    }
    if (key == "TIMESNEWROMAN") {
        return Family::TimesNewRoman;
    }
    if (key == "COURIERNEW") {
        return Family::CourierNew;
    }
    if (key == "SYMBOL") {
        return Family::Symbol;
    }
    return Family::Arial;
}

// Copies N widths to widths[firstChar] onward, so firstChar must be set first and firstChar + N
// may not pass 256: 32 + 224 and 30 + 226 both end exactly at 256.
template <std::size_t N> void CopyTable(FontMetrics& m, const std::array<std::int16_t, N>& table) {
    for (std::size_t i = 0; i < N; ++i) {
        m.widths[m.firstChar + i] = table[i];
    }
}

} // namespace

FontMetrics LoadMetrics(std::string_view fontName, std::int32_t style) {
    // A style code outside 0..3 indexes every table as 0, regular.
    const std::size_t s = style >= 0 && style <= 3 ? static_cast<std::size_t>(style) : 0;
    FontMetrics m;
    // Every family's table runs to code 255.
    m.lastChar = 255;
    const StyleData* data = nullptr;
    switch (FamilyOf(fontName)) {
    case Family::CourierNew:
        m.baseName = "CourierNew";
        m.firstChar = 32;
        // Courier has one width for each code from 32. Codes below firstChar stay 0 in the array,
        // but Width() answers missingWidth for them.
        std::fill(m.widths.begin() + 32, m.widths.end(), 600);
        data = &kCourier[s];
        break;
    case Family::TimesNewRoman: {
        m.baseName = "TimesNewRoman";
        m.firstChar = 32;
        const std::array<std::int16_t, 224>* tables[4] = {&fontwidths::kTimesRegular, &fontwidths::kTimesBold,
                                                          &fontwidths::kTimesItalic, &fontwidths::kTimesBoldItalic};
        CopyTable(m, *tables[s]);
        data = &kTimes[s];
        break;
    }
    case Family::Symbol:
        m.baseName = "Symbol";
        // Symbol's table starts two codes earlier; firstChar is set before CopyTable, which reads
        // it.
        m.firstChar = 30;
        CopyTable(m, fontwidths::kSymbol);
        data = &kSymbolStyles[s];
        break;
    case Family::Arial:
        m.baseName = "Arial";
        m.firstChar = 32;
        // Italic reuses the regular table and bold italic the bold one; the descriptors and
        // missing widths still differ for each style.
        CopyTable(m, s == 1 || s == 3 ? fontwidths::kArialBold : fontwidths::kArialRegular);
        data = &kArial[s];
        break;
    }
    // data is set in each case, because the switch covers every Family value.
    m.baseName += kSuffix[s];
    m.missingWidth = data->missingWidth;
    m.descriptor = data->descriptor;
    return m;
}

} // namespace tempix
