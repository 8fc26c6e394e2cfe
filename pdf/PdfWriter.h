#pragma once
// Writer of one PDF 1.3 document. Every object goes to the file the moment it is made; only the xref
// entries, the resource texts and the font records stay in memory, so memory does not grow with the pages.
//
// Units: coordinates and lengths are in the unit chosen by ScaleMode (0 points, 1 inches, 2 millimetres,
// 3 centimetres), origin at the lower-left corner, y upward; font sizes are always points.
// Text arguments are UTF-8; they are written as Windows-1252 bytes with "?" for what the code page lacks.
//
// Arguments the writer hands back (the adjusted x of DrawText, the clipped radius of Rectangle, Pie of Arc,
// the normalised font name, the generated file name) are non-const references: a variable passed there
// receives the new value. Each of those calls also has an overload taking a plain value (a literal or a
// const object), which leaves the caller's value alone.
//
// Failures: the document is written to a private temporary file next to the target and renamed over the
// target only by a successful ClosePDFFile, so a file that cannot be created or written never leaves a half
// document looking like a finished one. InitPDFFile and ClosePDFFile return false then and ErrorText()
// gives the Italian reason.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/FontMetrics.h"

namespace tempix {

class PdfWriter {
public:
    PdfWriter();
    ~PdfWriter(); // an unfinished document is discarded
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // --- Properties (set before InitPDFFile; ScaleMode before PaperWidth, PaperHeight and Margin) ---
    void Title(std::string_view value);
    void ScaleMode(std::int32_t value);
    void PaperSize(std::int32_t value);   // 0 = 595.2 x 842, 1 = 842 x 1190.5, 2 = 612 x 792, 3 = 612 x 864
    void PaperWidth(float value);         // user units; sets PaperSize to 255
    void PaperHeight(float value);        // user units; sets PaperSize to 255
    void Margin(float value);             // user units
    void Orientation(std::int32_t value); // 1 = landscape (adds /Rotate 90)
    void EncodeASCII85(bool value);       // image and palette data ASCII85-encoded
    std::int16_t Pages() const;           // pages begun so far

    // --- Document structure ---
    // An empty name is replaced by a generated "~<hex>.pdf" in the program folder and handed back.
    bool InitPDFFile(std::string& strFileName);
    bool InitPDFFile(std::string_view strFileName);
    std::int16_t BeginPage(); // returns the new page number, first page 1
    void EndPage();
    bool ClosePDFFile();

    // Italian reason of the last failure; empty while everything went well.
    const std::string& ErrorText() const;
    // The name of the document being (or last) written.
    const std::string& FileName() const;

    // --- Text state ---
    void SetWordSpacing(float W);
    void SetCharSpacing(float W);
    void SetTextHorizontalScaling(float W);
    void SetTextRenderingMode(float W); // 0..2, otherwise nothing is written

    // --- Graphics state. Colours: > 0 or < -255 is 0x00BBGGRR, -255..0 a grey level (0 black, -255 white).
    void SetColorStroke(std::int32_t rgb);
    void SetColorFill(std::int32_t rgb);
    void SetLineWidth(float W);
    void SetLineCap(std::int16_t W);  // 0..2
    void SetLineJoin(std::int16_t W); // 0..2
    void SetMiterLimit(float W);      // >= 1
    void SetDash(float dash_on, float dash_off = 0);

    // --- Paths. Options bits: 1 stroke, 2 close, 4 fill; 0 leaves the path open.
    void MoveTo(float x, float y);
    void LineTo(float x, float y, std::int32_t Options = 0);
    void Curve(float x1, float y1, float X2, float Y2, float X3, float Y3, std::int32_t Options = 0);
    // (x, y) is the lower-left corner; Ray > 0 rounds the corners, clipped to half the width and height.
    void Rectangle(float x, float y, float xdim, float ydim, std::int32_t Options = 0);
    void Rectangle(float x, float y, float xdim, float ydim, std::int32_t Options, float& Ray);
    void Rectangle(float x, float y, float xdim, float ydim, std::int32_t Options, const float& Ray);
    void DrawCircle(float x, float y, float Ray, std::int32_t Options = 0);
    // Elliptic arc as a polyline, one point every Quality degrees. A Quality of 0 or less is refused:
    // nothing is written and the result is false. Fill (bit 4) forces Pie to true.
    bool Arc(float x, float y, float Ray, float StartAngle, float EndAngle, float Ratio, bool& Pie, float Rotate,
             std::int16_t Quality, std::int32_t Options);
    bool Arc(float x, float y, float Ray, float StartAngle, float EndAngle, float Ratio, const bool& Pie, float Rotate,
             std::int16_t Quality, std::int32_t Options);

    // --- Text. Align 1: x is the right end, 2: x is the centre, otherwise the left end; the adjusted x is
    // handed back. Rotate in degrees, counter-clockwise. Fontsize in points.
    void DrawText(float& x, float y, std::string_view strTemp, std::string_view FontName, float Fontsize,
                  std::int32_t Align = 0, float Rotate = 0);
    void DrawText(const float& x, float y, std::string_view strTemp, std::string_view FontName, float Fontsize,
                  std::int32_t Align = 0, float Rotate = 0);

    // --- Fonts (after InitPDFFile, before the first page). Options: 0 regular, 1 bold, 2 italic, 3 bold
    // italic. BaseFont is handed back normalised: LoadFontStandard removes the blanks, LoadFont also
    // upper-cases it ("Times New Roman" -> "TIMESNEWROMAN").
    void LoadFontStandard(std::string_view Name, std::string& BaseFont, std::int32_t Options = 0);
    void LoadFontStandard(std::string_view Name, std::string_view BaseFont, std::int32_t Options = 0);
    void LoadFont(std::string_view Name, std::string& BaseFont, std::int32_t Options = 0);
    void LoadFont(std::string_view Name, std::string_view BaseFont, std::int32_t Options = 0);
    // Width of Phrase in user units with a font loaded by LoadFont (0 for any other name; case ignored).
    float Length(std::string_view Phrase, std::string_view FontName, float Fontsize) const;

    // --- Form objects (started and ended while no page is open). Options pick the pages that draw the
    // object automatically at BeginPage: bit 2 even pages, bit 4 odd pages, bit 8 with bit 4 not page 1,
    // all three low bits every page.
    void StartObject(std::string_view Name, std::int32_t Options);
    void EndObject();
    void DrawObject(std::string_view Name);

    // --- Images (loaded while no stream is open). ImgBPP 1, 4, 8 (indexed, ImgColor the palette) or 24;
    // ColorSpace 0 RGB, any other grey. Any other depth is refused: false and nothing written. The palette
    // written holds exactly 2^ImgBPP entries: a shorter one is padded with black, a longer one cut.
    bool LoadImgFromArray(std::string_view Name, std::span<const std::uint8_t> ImgBuf,
                          std::span<const std::uint8_t> ImgColor, std::int32_t ImgWidth, std::int32_t ImgHeight,
                          std::uint8_t ImgBPP, std::int32_t ColorSpace);
    // False, with nothing written, for a file that is missing, not a BMP, truncated, compressed, top-down,
    // of another depth or with implausible sizes.
    bool LoadImgFromBMPFile(std::string_view Name, std::string_view FileName, std::int32_t ColorSpace = 0);
    // (DestX, DestY) is the upper-left corner; the image extends downward.
    void DrawImg(std::string_view Name, float DestX, float DestY, float ImgWidth, float ImgHeight);

    // --- Helpers shared with the tests ---
    // Rounded to 3 decimals (ties to even), at most 7 significant digits, shortest text, always a point.
    static std::string PdfNumber(double value);
    // "\" -> "\\", "(" -> "\(", ")" -> "\)"; nothing else changes.
    static std::string EscapePdfText(std::string_view text);
    float ToPoints(float value) const;
    float FromPoints(float value) const;

private:
    // Output
    void Write(std::string_view bytes);
    void WriteLine(std::string_view text); // text + CR LF
    void FlushBuffer();
    void Discard();
    void Fail(std::string reason);
    std::int32_t OpenObject(std::int32_t number = 0);
    void CloseObject();
    void EndStream(); // shared by EndPage and EndObject
    void PaintPath(std::int32_t Options);
    void DrawAutoObjects(std::int16_t page);
    // Writes head, the (possibly encoded) data, CR "endstream" and "endobj".
    void WriteStreamData(std::span<const std::uint8_t> data, std::string_view head);
    // The length recorded for the data: the raw count, or the encoded count when ASCII85 is on.
    std::uint64_t StreamDataLength(std::span<const std::uint8_t> data) const;
    float LengthOfBytes(std::string_view bytes, std::string_view FontName, float Fontsize) const;
    void AddResource(std::string& list, std::string_view name, std::int32_t number);
    void LoadFontImpl(std::string_view Name, std::string& BaseFont, std::int32_t Options);
    void LoadFontStandardImpl(std::string_view Name, std::string& BaseFont, std::int32_t Options);
    void DrawTextImpl(float& x, float y, std::string_view strTemp, std::string_view FontName, float Fontsize,
                      std::int32_t Align, float Rotate);
    void RectangleImpl(float x, float y, float xdim, float ydim, std::int32_t Options, float& Ray);
    bool ArcImpl(float x, float y, float Ray, float StartAngle, float EndAngle, float Ratio, bool& Pie, float Rotate,
                 std::int16_t Quality, std::int32_t Options);
    // Appends the number to line_ (the line being assembled).
    void Num(double value);
    void NumPt(float value); // ToPoints, then the number

    struct FormEntry {
        std::string name;
        std::int32_t options = 0;
    };
    struct FontEntry {
        std::string name; // resource name, as loaded
        std::size_t record = 0;
    };

    static constexpr std::uint64_t kNoOffset = ~std::uint64_t{0};
    // The closing "~>" of encoded data is part of the stream, so its length counts it: a length that left
    // it out would point readers into the data and make them hunt for "endstream".
    static constexpr std::uint64_t kAscii85EndCounted = 2;

    // File
    int fd_ = -1;
    std::string strFileName_;
    std::string tempName_;
    std::string error_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    std::uint64_t position_ = 0;       // bytes written to the document so far
    std::string line_;                 // scratch for assembling one write
    mutable std::string textScratch_;  // Windows-1252 bytes of the text being drawn or measured
    mutable std::string lastFontName_; // the font name Length found last, as the caller wrote it
    mutable std::size_t lastFontRecord_ = ~std::size_t{0};

    // Properties
    std::string title_ = "(senza titolo)";
    std::int32_t scaleMode_ = 0;
    std::int32_t paperSize_ = 0;
    float paperWidth_ = 595.2f;
    float paperHeight_ = 842.0f;
    float margin_ = 0.0f;
    std::int32_t orientation_ = 0;
    bool encodeASCII85_ = false;
    std::int16_t pages_ = 0;

    // Document state
    std::int32_t lastObject_ = 0;
    std::vector<std::uint64_t> objectOffsets_; // index n-1 holds object n
    std::string kidsList_;
    std::string fontResources_;
    std::string imageResources_;
    std::string formResources_;
    std::uint64_t streamStart_ = 0;
    float charSpacing_ = 0.0f;
    float wordSpacing_ = 0.0f;
    float horizontalScaling_ = 100.0f;
    std::vector<FontMetrics> trueTypeFonts_;
    std::vector<FontEntry> fontIndex_;
    std::vector<FormEntry> formRegistry_;
};

} // namespace tempix
