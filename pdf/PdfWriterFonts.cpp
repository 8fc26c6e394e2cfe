/*
 * Writes PDF font objects and measures text against the metrics of the loaded fonts.
 * LoadFontStandard writes one Type1 dictionary that names the font by its base name. LoadFont gets
 * metrics from LoadMetrics and keeps them in trueTypeFonts_. It then writes a TrueType dictionary
 * with its width table, followed at once by its FontDescriptor object, and maps the resource name
 * to the metrics record through fontIndex_. LengthOfBytes finds a font by a case-insensitive name
 * in fontIndex_, so only fonts loaded through LoadFont can be measured; a name registered only by
 * LoadFontStandard measures 0.
 */
#include "pdf/PdfWriter.h"

#include <algorithm>
#include <cctype>

#include "pdf/PdfFormat.h"

// Font objects and text measurement.
namespace tempix {

using pdfformat::AppendInt;
using pdfformat::ToWinAnsi;

namespace {

// Only the ' ' character is dropped, so "Times New Roman" becomes "TimesNewRoman", a PDF name with
// no blanks; tabs and other characters stay.
std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ') {
            out += c;
        }
    }
    return out;
}

// Resource names are ASCII; other bytes are compared as they are.
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// Options 1, 2 and 3 add a style to the base name, for example "CourierNew" with 3 gives
// "CourierNew,BoldItalic". Any other value, 0 included, leaves the name plain.
std::string_view StyleSuffix(std::int32_t style) {
    switch (style) {
    case 1:
        return ",Bold";
    case 2:
        return ",Italic";
    case 3:
        return ",BoldItalic";
    default:
        return "";
    }
}

} // namespace

// --- Fonts ---

void PdfWriter::LoadFontStandard(std::string_view Name, std::string& BaseFont, std::int32_t Options) {
    LoadFontStandardImpl(Name, BaseFont, Options);
}

void PdfWriter::LoadFontStandard(std::string_view Name, std::string_view BaseFont, std::int32_t Options) {
    // The copy lets the stripping below change the name without touching the caller's text. The
    // string& overload instead writes the stripped name back into the caller's string.
    std::string base{BaseFont};
    LoadFontStandardImpl(Name, base, Options);
}

void PdfWriter::LoadFontStandardImpl(std::string_view Name, std::string& BaseFont, std::int32_t Options) {
    BaseFont = WithoutBlanks(BaseFont);
    const std::int32_t number = OpenObject(0);
    line_.clear();
    line_ += "<< /Type /Font /Subtype /Type1 /Name /";
    line_ += Name;
    line_ += " /BaseFont /";
    line_ += BaseFont;
    line_ += StyleSuffix(Options);
    line_ += " /Encoding /WinAnsiEncoding >>";
    WriteLine(line_);
    CloseObject();
    AddResource(fontResources_, Name, number);
}

void PdfWriter::LoadFont(std::string_view Name, std::string& BaseFont, std::int32_t Options) {
    LoadFontImpl(Name, BaseFont, Options);
}

void PdfWriter::LoadFont(std::string_view Name, std::string_view BaseFont, std::int32_t Options) {
    std::string base{BaseFont};
    LoadFontImpl(Name, base, Options);
}

void PdfWriter::LoadFontImpl(std::string_view Name, std::string& BaseFont, std::int32_t Options) {
    // The name is stripped and uppercased before LoadMetrics sees it, so "Times New Roman" is
    // looked up as "TIMESNEWROMAN". The reference overload hands this form back to its caller.
    BaseFont = WithoutBlanks(BaseFont);
    for (char& c : BaseFont) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    trueTypeFonts_.push_back(LoadMetrics(BaseFont, Options));
    const FontMetrics& m = trueTypeFonts_.back();

    const std::int32_t number = OpenObject(0);
    line_.clear();
    line_ += "<< /Type /Font \r/Subtype /TrueType\r/Name /";
    line_ += Name;
    line_ += "\r/BaseFont /";
    line_ += m.baseName;
    line_ += "\r/FirstChar ";
    AppendInt(line_, m.firstChar);
    line_ += "\r/LastChar ";
    AppendInt(line_, m.lastChar);
    line_ += "\r/FontDescriptor ";
    // The descriptor is referenced as the next object number. This holds only because the
    // OpenObject below is the next object opened after this one closes.
    AppendInt(line_, number + 1);
    line_ += " 0 R\r/Encoding /WinAnsiEncoding\r/Widths [";
    WriteLine(line_);
    line_.clear();
    int inLine = 0;
    // Widths are indexed by character code, so widths must reach lastChar. They are written 16 to
    // a line, and the last short line is flushed at lastChar. For example, codes 32..255 give 224
    // widths on 14 lines.
    for (int c = m.firstChar; c <= m.lastChar; ++c) {
        Num(m.widths[static_cast<std::size_t>(c)]);
        line_ += ' ';
        if (++inLine == 16 || c == m.lastChar) {
            WriteLine(line_);
            line_.clear();
            inLine = 0;
        }
    }
    WriteLine("] >>");
    CloseObject();
    AddResource(fontResources_, Name, number);
    fontIndex_.push_back(FontEntry{std::string(Name), trueTypeFonts_.size() - 1});

    OpenObject(0);
    line_.clear();
    line_ += "<<\r/Type /FontDescriptor\r/FontName /";
    line_ += m.baseName;
    line_ += '\r';
    line_ += m.descriptor;
    line_ += "\r>>";
    WriteLine(line_);
    CloseObject();
}

float PdfWriter::Length(std::string_view Phrase, std::string_view FontName, float Fontsize) const {
    return LengthOfBytes(ToWinAnsi(Phrase, textScratch_), FontName, Fontsize);
}

float PdfWriter::LengthOfBytes(std::string_view bytes, std::string_view FontName, float Fontsize) const {
    // A report measures many texts in a row with the same font: the last name found is remembered.
    if (FontName != lastFontName_ || lastFontRecord_ >= trueTypeFonts_.size()) {
        const auto entry = std::find_if(fontIndex_.begin(), fontIndex_.end(),
                                        [&](const FontEntry& e) { return SameNameIgnoringCase(e.name, FontName); });
        if (entry == fontIndex_.end()) {
            return 0.0f;
        }
        lastFontName_ = FontName;
        lastFontRecord_ = entry->record;
    }
    const FontMetrics& m = trueTypeFonts_[lastFontRecord_];
    std::int64_t sum = 0;
    std::int64_t spaces = 0;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        sum += m.Width(c);
        spaces += c == ' ' ? 1 : 0;
    }
    // Glyph widths are in thousandths of the font size. Word spacing is added once per space and
    // character spacing once per byte, and the whole is scaled by horizontalScaling_ percent. For
    // example, two glyphs of 500 at size 10 with no spacing and scaling 100 give 1000 × 10 / 1000
    // = 10 points.
    const double width = (static_cast<double>(sum) * Fontsize / 1000.0 + static_cast<double>(spaces) * wordSpacing_ +
                          static_cast<double>(bytes.size()) * charSpacing_) *
                         horizontalScaling_ / 100.0;
    return FromPoints(static_cast<float>(width));
}

} // namespace tempix
