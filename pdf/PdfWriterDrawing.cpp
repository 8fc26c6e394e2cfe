/*
 * Writes the text and graphics operators of the open content stream. Each call builds its operator
 * in the scratch line_ and sends it with WriteLine or Write. Coordinates, lengths, line widths and
 * dash lengths go through NumPt, which converts them from ScaleMode units to points. Font sizes,
 * spacing values, scaling and miter limits go through Num unchanged. The path calls finish in
 * PaintPath, which reads the stroke/close/fill bits of Options. The Rectangle, Arc and DrawText
 * overloads differ only in whether a clipped radius, forced Pie or adjusted x reaches the caller.
 */
#include "pdf/PdfWriter.h"

#include <cmath>
#include <string>

#include "pdf/PdfFormat.h"

// Text and graphics operators of the open content stream.
namespace tempix {

using pdfformat::AppendEscaped;
using pdfformat::AppendInt;
using pdfformat::AppendPdfNumber;
using pdfformat::ToWinAnsi;

namespace {

// Angles go through the same truncated pi as the rest of the drawing code, so rotated output is stable.
constexpr float kDegree = 3.141592f / 180.0f;

} // namespace

// --- Text state ---

void PdfWriter::SetWordSpacing(float W) {
    // The spacing is written as given, not converted by ScaleMode, and is also recorded in
    // wordSpacing_.
    line_.clear();
    Num(W);
    line_ += " Tw";
    WriteLine(line_);
    wordSpacing_ = W;
}

void PdfWriter::SetCharSpacing(float W) {
    line_.clear();
    Num(W);
    line_ += " Tc";
    WriteLine(line_);
    charSpacing_ = W;
}

void PdfWriter::SetTextHorizontalScaling(float W) {
    line_.clear();
    Num(W);
    line_ += " Tz";
    WriteLine(line_);
    horizontalScaling_ = W;
}

void PdfWriter::SetTextRenderingMode(float W) {
    // Modes outside 0..2 write nothing, so the earlier mode stays in force.
    if (W < 0.0f || W > 2.0f) {
        return;
    }
    line_.clear();
    Num(W);
    line_ += " Tr";
    WriteLine(line_);
}

// --- Graphics state ---

namespace {

void AppendColour(std::string& out, std::int32_t rgb, std::string_view colourOp, std::string_view greyOp) {
    // Positive values, and values below -255 read as raw bits, carry red in the low byte: 0x0000FF
    // gives "1 0 0", and -256 (0xFFFFFF00) gives red 0, green 1, blue 1.
    if (rgb > 0 || rgb < -255) {
        const auto bits = static_cast<std::uint32_t>(rgb);
        AppendPdfNumber(out, static_cast<double>(bits & 0xFF) / 255.0);
        out += ' ';
        AppendPdfNumber(out, static_cast<double>((bits >> 8) & 0xFF) / 255.0);
        out += ' ';
        AppendPdfNumber(out, static_cast<double>((bits >> 16) & 0xFF) / 255.0);
        out += colourOp;
    } else {
        // Grey is the negated value over 255: 0 is black, -255 is white, and -128 gives about
        // 0.502.
        AppendPdfNumber(out, -static_cast<double>(rgb) / 255.0);
        out += greyOp;
    }
}

} // namespace

void PdfWriter::SetColorStroke(std::int32_t rgb) {
    line_.clear();
    AppendColour(line_, rgb, " RG", " G");
    WriteLine(line_);
}

void PdfWriter::SetColorFill(std::int32_t rgb) {
    line_.clear();
    AppendColour(line_, rgb, " rg", " g");
    WriteLine(line_);
}

void PdfWriter::SetLineWidth(float W) {
    line_.clear();
    // The width is a length, so it is converted to points, unlike the text spacings.
    NumPt(W);
    line_ += " w";
    WriteLine(line_);
}

void PdfWriter::SetLineCap(std::int16_t W) {
    if (W < 0 || W > 2) {
        return;
    }
    line_.clear();
    AppendInt(line_, W);
    line_ += " J";
    WriteLine(line_);
}

void PdfWriter::SetLineJoin(std::int16_t W) {
    if (W < 0 || W > 2) {
        return;
    }
    line_.clear();
    AppendInt(line_, W);
    line_ += " j";
    WriteLine(line_);
}

void PdfWriter::SetMiterLimit(float W) {
    // Written as a negated test so that NaN is refused together with values below 1.
    if (!(W >= 1.0f)) {
        return;
    }
    line_.clear();
    Num(W);
    line_ += " M";
    WriteLine(line_);
}

void PdfWriter::SetDash(float dash_on, float dash_off) {
    // Both lengths zero writes an empty dash array, which restores a solid line. Otherwise
    // SetDash(2) in points writes "[2 0] 0 d".
    if (dash_on == 0.0f && dash_off == 0.0f) {
        WriteLine("[ ] 0 d");
        return;
    }
    line_.clear();
    line_ += '[';
    NumPt(dash_on);
    line_ += ' ';
    NumPt(dash_off);
    line_ += "] 0 d";
    WriteLine(line_);
}

// --- Paths ---

void PdfWriter::PaintPath(std::int32_t Options) {
    // Only the low three bits count, so Options 12 acts as 4. Fill (4 and 6) closes the shape on
    // its own, so bit 2 adds nothing there. Options 2 closes the subpath without painting it, and
    // 0 leaves the path open for later calls.
    switch (Options & 7) {
    case 7:
        WriteLine("b");
        break;
    case 5:
        WriteLine("B");
        break;
    case 4:
    case 6:
        WriteLine("f");
        break;
    case 3:
        WriteLine("h");
        WriteLine("S");
        break;
    case 2:
        WriteLine("h");
        break;
    case 1:
        WriteLine("S");
        break;
    default:
        break;
    }
}

void PdfWriter::MoveTo(float x, float y) {
    line_.clear();
    NumPt(x);
    line_ += ' ';
    NumPt(y);
    line_ += " m";
    WriteLine(line_);
}

// A nonzero Options paints the path right after this segment, so only the last segment of a path
// should carry it.
void PdfWriter::LineTo(float x, float y, std::int32_t Options) {
    line_.clear();
    NumPt(x);
    line_ += ' ';
    NumPt(y);
    line_ += " l";
    WriteLine(line_);
    PaintPath(Options);
}

void PdfWriter::Curve(float x1, float y1, float X2, float Y2, float X3, float Y3, std::int32_t Options) {
    line_.clear();
    // The first five numbers get a trailing blank; the sixth is followed directly by " c".
    for (const float v : {x1, y1, X2, Y2, X3}) {
        NumPt(v);
        line_ += ' ';
    }
    NumPt(Y3);
    line_ += " c";
    WriteLine(line_);
    PaintPath(Options);
}

// A zero radius gives square corners.
void PdfWriter::Rectangle(float x, float y, float xdim, float ydim, std::int32_t Options) {
    float ray = 0.0f;
    RectangleImpl(x, y, xdim, ydim, Options, ray);
}

void PdfWriter::Rectangle(float x, float y, float xdim, float ydim, std::int32_t Options, float& Ray) {
    RectangleImpl(x, y, xdim, ydim, Options, Ray);
}

void PdfWriter::Rectangle(float x, float y, float xdim, float ydim, std::int32_t Options, const float& Ray) {
    // The radius is copied, so the clipped value never reaches the caller.
    float ray = Ray;
    RectangleImpl(x, y, xdim, ydim, Options, ray);
}

void PdfWriter::RectangleImpl(float x, float y, float xdim, float ydim, std::int32_t Options, float& Ray) {
    // "n" ends any path still pending without painting it, so these Options apply to this
    // rectangle alone.
    WriteLine("n");
    // Zero, negative and NaN radii all draw a plain "re" rectangle.
    if (!(Ray > 0.0f)) {
        line_.clear();
        NumPt(x);
        line_ += ' ';
        NumPt(y);
        line_ += ' ';
        NumPt(xdim);
        line_ += ' ';
        NumPt(ydim);
        line_ += " re";
        WriteLine(line_);
        PaintPath(Options);
        return;
    }
    // A 40 x 20 rectangle with Ray 15 is clipped to 10, which is half the height, and 10 is handed
    // back.
    if (xdim / 2 < Ray) {
        Ray = xdim / 2;
    }
    if (ydim / 2 < Ray) {
        Ray = ydim / 2;
    }
    const float r = Ray;
    const float w = xdim;
    const float h = ydim;
    // Placing the control points 0.55 r from each corner approximates a quarter circle with one
    // cubic Bézier; r = 10 gives k = 5.5.
    const auto k = static_cast<float>(static_cast<double>(r) * 0.55);
    // The outline starts on the bottom edge and runs counter-clockwise, with each corner a curve.
    // It ends where it started but is closed only if Options bit 2 asks for it.
    MoveTo(x + r, y);
    LineTo(x + w - r, y);
    Curve(x + w - r + k, y, x + w, y + r - k, x + w, y + r);
    LineTo(x + w, y + h - r);
    Curve(x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h);
    LineTo(x + r, y + h);
    Curve(x + r - k, y + h, x, y + h - r + k, x, y + h - r);
    LineTo(x, y + r);
    Curve(x, y + r - k, x + r - k, y, x + r, y);
    PaintPath(Options);
}

// Four quarter curves run counter-clockwise from the bottom point. Unlike RectangleImpl, no "n" is
// written first, so the circle joins any path still open.
void PdfWriter::DrawCircle(float x, float y, float Ray, std::int32_t Options) {
    const float r = Ray;
    const auto k = static_cast<float>(0.55 * static_cast<double>(r));
    MoveTo(x, y - r);
    Curve(x + k, y - r, x + r, y - k, x + r, y);
    Curve(x + r, y + k, x + k, y + r, x, y + r);
    Curve(x - k, y + r, x - r, y + k, x - r, y);
    Curve(x - r, y - k, x - k, y - r, x, y - r);
    PaintPath(Options);
}

bool PdfWriter::Arc(float x, float y, float Ray, float StartAngle, float EndAngle, float Ratio, bool& Pie, float Rotate,
                    std::int16_t Quality, std::int32_t Options) {
    return ArcImpl(x, y, Ray, StartAngle, EndAngle, Ratio, Pie, Rotate, Quality, Options);
}

bool PdfWriter::Arc(float x, float y, float Ray, float StartAngle, float EndAngle, float Ratio, const bool& Pie,
                    float Rotate, std::int16_t Quality, std::int32_t Options) {
    bool pie = Pie;
    return ArcImpl(x, y, Ray, StartAngle, EndAngle, Ratio, pie, Rotate, Quality, Options);
}

bool PdfWriter::ArcImpl(float x, float y, float Ray, float StartAngle, float EndAngle, float Ratio, bool& Pie,
                        float Rotate, std::int16_t Quality, std::int32_t Options) {
    // A step that does not move forward would never reach the end angle.
    if (Quality <= 0 || !std::isfinite(StartAngle) || !std::isfinite(EndAngle)) {
        return false;
    }
    // The path starts at the centre. Without Pie, the first arc point opens a new subpath, so the
    // centre is not joined to the arc.
    WriteLine("n");
    MoveTo(x, y);
    if ((Options & 4) != 0) {
        Pie = true;
    }
    // Negating the angle in these formulas still turns the points counter-clockwise: Rotate 90
    // moves (1, 0) to (0, 1).
    const float sr = std::sin(-kDegree * Rotate);
    const float cr = std::cos(-kDegree * Rotate);
    const auto step = static_cast<float>(Quality);
    // Points fall at StartAngle plus whole steps up to EndAngle. From 0 to 90 with Quality 30 that
    // is 0, 30, 60 and 90; from 0 to 100 the arc stops at 90. A start above the end draws no arc
    // point.
    for (float a = StartAngle; a <= EndAngle; a += step) {
        const float t = kDegree * a;
        const float px = Ray * std::cos(t);
        // Ratio scales only the vertical radius before rotation, so 0.5 gives an ellipse half as
        // tall as it is wide.
        const float py = Ratio * Ray * std::sin(t);
        const float X = cr * px + sr * py;
        const float Y = -px * sr + cr * py;
        if (!Pie && a == StartAngle) {
            MoveTo(x + X, y + Y);
        }
        LineTo(x + X, y + Y, 0);
        if (a + step == a) {
            break; // beyond single precision the angle no longer advances
        }
    }
    // The line back to the centre makes a sector, which is why fill forces Pie.
    if (Pie) {
        LineTo(x, y, 0);
    }
    PaintPath(Options);
    return true;
}

// --- Text ---

void PdfWriter::DrawText(float& x, float y, std::string_view strTemp, std::string_view FontName, float Fontsize,
                         std::int32_t Align, float Rotate) {
    DrawTextImpl(x, y, strTemp, FontName, Fontsize, Align, Rotate);
}

void PdfWriter::DrawText(const float& x, float y, std::string_view strTemp, std::string_view FontName, float Fontsize,
                         std::int32_t Align, float Rotate) {
    float left = x;
    DrawTextImpl(left, y, strTemp, FontName, Fontsize, Align, Rotate);
}

void PdfWriter::DrawTextImpl(float& x, float y, std::string_view strTemp, std::string_view FontName, float Fontsize,
                             std::int32_t Align, float Rotate) {
    // The text is measured and written as the same Windows-1252 bytes, so alignment matches what
    // is drawn.
    const std::string_view text = ToWinAnsi(strTemp, textScratch_);
    // The shift is always horizontal, even for rotated text. Right alignment at x = 100 with a
    // width of 30 hands back 70; centring hands back 85.
    if (Align == 1) {
        x = x - LengthOfBytes(text, FontName, Fontsize);
    } else if (Align == 2) {
        x = x - LengthOfBytes(text, FontName, Fontsize) / 2;
    }
    // The five lines of the text object go out in one write.
    line_.clear();
    // The font name follows "/" exactly as passed, so it must match the resource name.
    line_ += "BT\r\n/";
    line_ += FontName;
    line_ += ' ';
    Num(Fontsize);
    line_ += " Tf\r\n";
    // Unrotated text is placed with Td. Rotated text gets a full Tm matrix, so Rotate 90 writes
    // about "0 1 -1 0" followed by the origin.
    if (Rotate == 0.0f) {
        NumPt(x);
        line_ += ' ';
        NumPt(y);
        line_ += " Td\r\n(";
    } else {
        const float a = Rotate * kDegree;
        const float c = std::cos(a);
        const float s = std::sin(a);
        for (const float v : {c, s, -s, c}) {
            Num(v);
            line_ += ' ';
        }
        NumPt(x);
        line_ += ' ';
        NumPt(y);
        line_ += " Tm\r\n(";
    }
    // Backslashes and parentheses are escaped so they cannot end the string literal early.
    AppendEscaped(line_, text);
    line_ += ") Tj\r\nET\r\n";
    // Write is used instead of WriteLine because line_ already ends with CR LF.
    Write(line_);
}

} // namespace tempix
