#include "pdf/PdfWriter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Cp1252.h"
#include "pdf/Ascii85.h"
#include "pdf/BmpImage.h"

namespace tempix {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kProducer = "Tempix PdfWriter 7 - scrittore PDF di Tempix";
// Angles go through the same truncated pi as the rest of the drawing code, so rotated output is stable.
constexpr float kDegree = 3.141592f / 180.0f;

void AppendInt(std::string& out, long long value) {
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr);
}

void AppendPdfNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    // Thousandths, ties to the even digit (the default rounding mode); far beyond any page size the value is
    // clamped rather than overflowing.
    double scaled = std::nearbyint(value * 1000.0);
    scaled = std::clamp(scaled, -9.0e17, 9.0e17);
    const auto n = static_cast<long long>(scaled);
    std::uint64_t m = n < 0 ? static_cast<std::uint64_t>(-n) : static_cast<std::uint64_t>(n);
    // Single-precision values carry no more than 7 significant digits.
    if (m >= 10'000'000) {
        std::uint64_t q = 1;
        for (std::uint64_t t = m; t >= 10'000'000; t /= 10) {
            q *= 10;
        }
        const std::uint64_t rest = m % q;
        m -= rest;
        if (rest * 2 > q || (rest * 2 == q && (m / q) % 2 == 1)) {
            m += q;
        }
    }
    if (m == 0) {
        out += '0';
        return;
    }
    if (n < 0) {
        out += '-';
    }
    char buf[24];
    auto result = std::to_chars(buf, buf + sizeof buf, m / 1000);
    out.append(buf, result.ptr);
    unsigned fraction = static_cast<unsigned>(m % 1000);
    if (fraction != 0) {
        char digits[4] = {'.', static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                          static_cast<char>('0' + fraction % 10)};
        std::size_t len = 4;
        while (digits[len - 1] == '0') {
            --len;
        }
        out.append(digits, len);
    }
}

void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        if (c == '\\' || c == '(' || c == ')') {
            out += '\\';
        }
        out += c;
    }
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Text as the Windows-1252 bytes written to the file; plain ASCII passes without a copy.
std::string_view ToWinAnsi(std::string_view utf8, std::string& storage) {
    if (IsAscii(utf8)) {
        return utf8;
    }
    storage = Utf8ToCp1252Lossy(utf8, '?');
    return storage;
}

std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ') {
            out += c;
        }
    }
    return out;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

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

std::string SystemReason(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "la cartella non esiste";
    case EACCES:
    case EPERM:
        return "accesso negato";
    case ENOSPC:
    case EDQUOT:
        return "spazio su disco esaurito";
    case EFBIG:
        return "il file supera la dimensione consentita";
    case EROFS:
        return "il disco è di sola lettura";
    case EIO:
        return "errore di lettura o scrittura sul disco";
    default:
        return "errore di sistema " + std::to_string(error);
    }
}

// Folder of the generated file names: the program's data folder.
std::string ProgramFolder() {
    std::string folder;
    if (const char* dir = std::getenv("TEMPIX_DIR"); dir != nullptr && *dir != '\0') {
        folder = dir;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        folder = std::string(home) + "/.local/share/tempix/";
    } else {
        folder = "./";
    }
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string GeneratedFileName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    static std::minstd_rand random{std::random_device{}()};
    const std::uint64_t stamp = static_cast<std::uint64_t>(local.tm_mday) * 10'000'000ull +
                                static_cast<std::uint64_t>(local.tm_hour) * 100'000ull +
                                static_cast<std::uint64_t>(local.tm_min) * 1'000ull +
                                static_cast<std::uint64_t>(local.tm_sec) * 10ull + random() % 10;
    char hex[20];
    const auto result = std::to_chars(hex, hex + sizeof hex, stamp, 16);
    std::string name = ProgramFolder() + "~";
    for (const char* p = hex; p != result.ptr; ++p) {
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
    return name + ".pdf";
}

std::string CreationDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace

PdfWriter::PdfWriter() {
    buffer_.resize(kBufferSize);
    line_.reserve(256);
}

PdfWriter::~PdfWriter() {
    Discard();
}

// --- Properties ---

void PdfWriter::Title(std::string_view value) {
    title_ = value;
}

void PdfWriter::ScaleMode(std::int32_t value) {
    scaleMode_ = value;
}

void PdfWriter::PaperSize(std::int32_t value) {
    paperSize_ = value;
    switch (value) {
    case 0:
        paperWidth_ = 595.2f;
        paperHeight_ = 842.0f;
        break;
    case 1:
        paperWidth_ = 842.0f;
        paperHeight_ = 1190.5f;
        break;
    case 2:
        paperWidth_ = 612.0f;
        paperHeight_ = 792.0f;
        break;
    case 3:
        paperWidth_ = 612.0f;
        paperHeight_ = 864.0f;
        break;
    default:
        break;
    }
}

void PdfWriter::PaperWidth(float value) {
    paperWidth_ = ToPoints(value);
    paperSize_ = 255;
}

void PdfWriter::PaperHeight(float value) {
    paperHeight_ = ToPoints(value);
    paperSize_ = 255;
}

void PdfWriter::Margin(float value) {
    margin_ = ToPoints(value);
}

void PdfWriter::Orientation(std::int32_t value) {
    orientation_ = value;
}

void PdfWriter::EncodeASCII85(bool value) {
    encodeASCII85_ = value;
}

std::int16_t PdfWriter::Pages() const {
    return pages_;
}

const std::string& PdfWriter::ErrorText() const {
    return error_;
}

const std::string& PdfWriter::FileName() const {
    return strFileName_;
}

// --- Units and numbers ---

float PdfWriter::ToPoints(float value) const {
    switch (scaleMode_) {
    case 0:
        return value;
    case 1:
        return static_cast<float>(static_cast<double>(value) * 72.0);
    case 2:
        return static_cast<float>(static_cast<double>(value) * 72.0 / 25.4);
    case 3:
        return static_cast<float>(static_cast<double>(value) * 72.0 / 2.54);
    default:
        return 0.0f;
    }
}

float PdfWriter::FromPoints(float value) const {
    switch (scaleMode_) {
    case 0:
        return value;
    case 1:
        return static_cast<float>(static_cast<double>(value) / 72.0);
    case 2:
        return static_cast<float>(static_cast<double>(value) / 72.0 * 25.4);
    case 3:
        return static_cast<float>(static_cast<double>(value) / 72.0 * 2.54);
    default:
        return 0.0f;
    }
}

std::string PdfWriter::PdfNumber(double value) {
    std::string out;
    AppendPdfNumber(out, value);
    return out;
}

std::string PdfWriter::EscapePdfText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    AppendEscaped(out, text);
    return out;
}

void PdfWriter::Num(double value) {
    AppendPdfNumber(line_, value);
}

void PdfWriter::NumPt(float value) {
    AppendPdfNumber(line_, ToPoints(value));
}

// --- Output ---

void PdfWriter::Fail(std::string reason) {
    if (error_.empty()) {
        error_ = std::move(reason);
    }
}

void PdfWriter::FlushBuffer() {
    std::size_t done = 0;
    while (fd_ >= 0 && error_.empty() && done < used_) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            Fail("Impossibile scrivere il file PDF \"" + strFileName_ + "\": " + SystemReason(n < 0 ? errno : ENOSPC) +
                 ".");
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    used_ = 0;
}

void PdfWriter::Write(std::string_view bytes) {
    position_ += bytes.size();
    if (fd_ < 0 || !error_.empty()) {
        return;
    }
    while (!bytes.empty()) {
        if (used_ == buffer_.size()) {
            FlushBuffer();
        }
        const std::size_t n = std::min(bytes.size(), buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, bytes.data(), n);
        used_ += n;
        bytes.remove_prefix(n);
    }
}

void PdfWriter::WriteLine(std::string_view text) {
    Write(text);
    Write(kCrLf);
}

void PdfWriter::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(tempName_.c_str());
    }
    used_ = 0;
}

std::int32_t PdfWriter::OpenObject(std::int32_t number) {
    if (number == 0) {
        number = lastObject_ + 1;
    }
    if (number > lastObject_) {
        lastObject_ = number;
    }
    if (objectOffsets_.size() < static_cast<std::size_t>(lastObject_)) {
        objectOffsets_.resize(static_cast<std::size_t>(lastObject_), kNoOffset);
    }
    objectOffsets_[static_cast<std::size_t>(number) - 1] = position_;
    line_.clear();
    AppendInt(line_, number);
    line_ += " 0 obj";
    WriteLine(line_);
    return number;
}

void PdfWriter::CloseObject() {
    WriteLine("endobj");
}

void PdfWriter::AddResource(std::string& list, std::string_view name, std::int32_t number) {
    list += '/';
    list += name;
    list += ' ';
    AppendInt(list, number);
    list += " 0 R \r";
}

// --- Document structure ---

bool PdfWriter::InitPDFFile(std::string_view strFileName) {
    std::string name{strFileName};
    return InitPDFFile(name);
}

bool PdfWriter::InitPDFFile(std::string& strFileName) {
    Discard();
    error_.clear();
    if (strFileName.empty()) {
        strFileName = GeneratedFileName();
    }
    strFileName_ = strFileName;

    // The document grows in a private file beside the target and replaces it only when it is complete.
    tempName_ = strFileName_ + ".XXXXXX";
    fd_ = ::mkstemp(tempName_.data());
    if (fd_ < 0) {
        Fail("Impossibile creare il file PDF \"" + strFileName_ + "\": " + SystemReason(errno) + ".");
        return false;
    }
    ::fchmod(fd_, 0644);
    position_ = 0;
    used_ = 0;

    WriteLine("%PDF-1.3");
    lastObject_ = 0;

    std::string title;
    OpenObject(1);
    line_.clear();
    line_ += "<<\r/Title (";
    AppendEscaped(line_, ToWinAnsi(title_, title));
    line_ += ")\r/Author (Zentrell)\r/Creator  (Tempix PdfWriter)\r/Producer (";
    line_ += kProducer;
    line_ += ")\r/CreationDate (D:";
    line_ += CreationDate();
    line_ += "+01'00')\r>>";
    WriteLine(line_);
    CloseObject();

    OpenObject(2);
    WriteLine("<<\r/Type /Catalog\r/Pages 3 0 R\r/PageLayout /OneColumn\r/PageMode /UseNone\r/Lang (it) \r"
              "/ViewerPreferences << /HideToolbar false /DisplayDocTitle true /HideWindowUI false >>\r>>");
    CloseObject();
    lastObject_ = 4;
    if (objectOffsets_.size() < 4) {
        objectOffsets_.resize(4, kNoOffset);
    }
    return error_.empty();
}

std::int16_t PdfWriter::BeginPage() {
    ++pages_;
    const std::int32_t page = OpenObject(0);
    line_.clear();
    line_ += "<<\r/Type /Page\r/Parent 3 0 R\r/Contents ";
    AppendInt(line_, page + 1);
    line_ += " 0 R\r>>";
    WriteLine(line_);
    CloseObject();
    AppendInt(kidsList_, page);
    kidsList_ += " 0 R ";

    const std::int32_t content = OpenObject(0);
    line_.clear();
    line_ += "<< /Length ";
    AppendInt(line_, content + 1);
    line_ += " 0 R >>\rstream";
    WriteLine(line_);
    streamStart_ = position_;
    DrawAutoObjects(pages_);
    charSpacing_ = 0.0f;
    wordSpacing_ = 0.0f;
    horizontalScaling_ = 100.0f;
    return pages_;
}

void PdfWriter::EndStream() {
    const std::uint64_t length = position_ - streamStart_;
    WriteLine("endstream");
    CloseObject();
    OpenObject(0);
    line_.clear();
    AppendInt(line_, static_cast<long long>(length));
    WriteLine(line_);
    CloseObject();
}

void PdfWriter::EndPage() {
    EndStream();
}

bool PdfWriter::ClosePDFFile() {
    if (fd_ < 0) {
        Fail("Nessun file PDF aperto da completare.");
        return false;
    }
    OpenObject(4);
    line_.clear();
    line_ += "<<\r";
    if (!fontResources_.empty()) {
        line_ += "/Font <<\r";
        line_ += fontResources_;
        line_ += ">>\r";
    }
    line_ += "/ProcSet [/PDF /Text";
    if (!imageResources_.empty()) {
        line_ += " /ImageB /ImageC /ImageI";
    }
    line_ += " ]\r";
    if (!imageResources_.empty() || !formResources_.empty()) {
        line_ += "/XObject <<\r";
        line_ += imageResources_;
        line_ += '\r';
        line_ += formResources_;
        line_ += ">>\r";
    }
    line_ += ">>";
    WriteLine(line_);
    CloseObject();

    OpenObject(3);
    line_.clear();
    line_ += "<<\r/Type /Pages\r/Count ";
    AppendInt(line_, pages_);
    line_ += "\r/MediaBox [0 0 ";
    Num(paperWidth_);
    line_ += ' ';
    Num(paperHeight_);
    line_ += "]\r/CropBox [";
    Num(margin_);
    line_ += ' ';
    Num(margin_);
    line_ += ' ';
    Num(paperWidth_ - margin_);
    line_ += ' ';
    Num(paperHeight_ - margin_);
    line_ += "]\r";
    if (orientation_ == 1) {
        line_ += "/Rotate 90";
    }
    line_ += "\r/Kids [";
    line_ += kidsList_;
    line_ += " ]\r/Resources 4 0 R\r>>";
    WriteLine(line_);
    CloseObject();

    const std::uint64_t xref = position_;
    WriteLine("xref");
    line_.clear();
    line_ += "0 ";
    AppendInt(line_, lastObject_ + 1);
    WriteLine(line_);
    WriteLine("0000000000 65535 f");
    for (std::int32_t n = 1; n <= lastObject_; ++n) {
        const std::uint64_t offset = objectOffsets_[static_cast<std::size_t>(n) - 1];
        if (offset == kNoOffset) {
            WriteLine("0000000000 65535 f");
            continue;
        }
        // Fixed-width entries: every line of the table is exactly 20 bytes with its CR LF.
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010llu 00000 n", static_cast<unsigned long long>(offset));
        WriteLine(entry);
    }
    line_.clear();
    line_ += "trailer\r<<\r/Size ";
    AppendInt(line_, lastObject_ + 1);
    line_ += "\r/Info 1 0 R\r/Root 2 0 R\r>>";
    WriteLine(line_);
    line_.clear();
    line_ += "startxref\r";
    AppendInt(line_, static_cast<long long>(xref));
    WriteLine(line_);
    WriteLine("%%EOF\r");

    FlushBuffer();
    if (error_.empty() && ::fsync(fd_) != 0) {
        Fail("Impossibile scrivere il file PDF \"" + strFileName_ + "\": " + SystemReason(errno) + ".");
    }
    if (::close(fd_) != 0 && error_.empty()) {
        Fail("Impossibile scrivere il file PDF \"" + strFileName_ + "\": " + SystemReason(errno) + ".");
    }
    fd_ = -1;
    if (error_.empty() && std::rename(tempName_.c_str(), strFileName_.c_str()) != 0) {
        Fail("Impossibile creare il file PDF \"" + strFileName_ + "\": " + SystemReason(errno) + ".");
    }
    if (!error_.empty()) {
        ::unlink(tempName_.c_str());
        return false;
    }
    return true;
}

// --- Text state ---

void PdfWriter::SetWordSpacing(float W) {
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
    if (rgb > 0 || rgb < -255) {
        const auto bits = static_cast<std::uint32_t>(rgb);
        AppendPdfNumber(out, static_cast<double>(bits & 0xFF) / 255.0);
        out += ' ';
        AppendPdfNumber(out, static_cast<double>((bits >> 8) & 0xFF) / 255.0);
        out += ' ';
        AppendPdfNumber(out, static_cast<double>((bits >> 16) & 0xFF) / 255.0);
        out += colourOp;
    } else {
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
    if (!(W >= 1.0f)) {
        return;
    }
    line_.clear();
    Num(W);
    line_ += " M";
    WriteLine(line_);
}

void PdfWriter::SetDash(float dash_on, float dash_off) {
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
    for (const float v : {x1, y1, X2, Y2, X3}) {
        NumPt(v);
        line_ += ' ';
    }
    NumPt(Y3);
    line_ += " c";
    WriteLine(line_);
    PaintPath(Options);
}

void PdfWriter::Rectangle(float x, float y, float xdim, float ydim, std::int32_t Options) {
    float ray = 0.0f;
    RectangleImpl(x, y, xdim, ydim, Options, ray);
}

void PdfWriter::Rectangle(float x, float y, float xdim, float ydim, std::int32_t Options, float& Ray) {
    RectangleImpl(x, y, xdim, ydim, Options, Ray);
}

void PdfWriter::Rectangle(float x, float y, float xdim, float ydim, std::int32_t Options, const float& Ray) {
    float ray = Ray;
    RectangleImpl(x, y, xdim, ydim, Options, ray);
}

void PdfWriter::RectangleImpl(float x, float y, float xdim, float ydim, std::int32_t Options, float& Ray) {
    WriteLine("n");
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
    if (xdim / 2 < Ray) {
        Ray = xdim / 2;
    }
    if (ydim / 2 < Ray) {
        Ray = ydim / 2;
    }
    const float r = Ray;
    const float w = xdim;
    const float h = ydim;
    const auto k = static_cast<float>(static_cast<double>(r) * 0.55);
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
    WriteLine("n");
    MoveTo(x, y);
    if ((Options & 4) != 0) {
        Pie = true;
    }
    const float sr = std::sin(-kDegree * Rotate);
    const float cr = std::cos(-kDegree * Rotate);
    const auto step = static_cast<float>(Quality);
    for (float a = StartAngle; a <= EndAngle; a += step) {
        const float t = kDegree * a;
        const float px = Ray * std::cos(t);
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
    std::string storage;
    const std::string_view text = ToWinAnsi(strTemp, storage);
    if (Align == 1) {
        x = x - LengthOfBytes(text, FontName, Fontsize);
    } else if (Align == 2) {
        x = x - LengthOfBytes(text, FontName, Fontsize) / 2;
    }
    WriteLine("BT");
    line_.clear();
    line_ += '/';
    line_ += FontName;
    line_ += ' ';
    Num(Fontsize);
    line_ += " Tf";
    WriteLine(line_);
    line_.clear();
    if (Rotate == 0.0f) {
        NumPt(x);
        line_ += ' ';
        NumPt(y);
        line_ += " Td";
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
        line_ += " Tm";
    }
    WriteLine(line_);
    line_.clear();
    line_ += '(';
    AppendEscaped(line_, text);
    line_ += ") Tj";
    WriteLine(line_);
    WriteLine("ET");
}

// --- Fonts ---

void PdfWriter::LoadFontStandard(std::string_view Name, std::string& BaseFont, std::int32_t Options) {
    LoadFontStandardImpl(Name, BaseFont, Options);
}

void PdfWriter::LoadFontStandard(std::string_view Name, std::string_view BaseFont, std::int32_t Options) {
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
    AppendInt(line_, number + 1);
    line_ += " 0 R\r/Encoding /WinAnsiEncoding\r/Widths [";
    WriteLine(line_);
    line_.clear();
    int inLine = 0;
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
    std::string storage;
    return LengthOfBytes(ToWinAnsi(Phrase, storage), FontName, Fontsize);
}

float PdfWriter::LengthOfBytes(std::string_view bytes, std::string_view FontName, float Fontsize) const {
    const auto entry = std::find_if(fontIndex_.begin(), fontIndex_.end(),
                                    [&](const FontEntry& e) { return SameNameIgnoringCase(e.name, FontName); });
    if (entry == fontIndex_.end()) {
        return 0.0f;
    }
    const FontMetrics& m = trueTypeFonts_[entry->record];
    std::int64_t sum = 0;
    std::int64_t spaces = 0;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        sum += m.Width(c);
        spaces += c == ' ' ? 1 : 0;
    }
    const double width = (static_cast<double>(sum) * Fontsize / 1000.0 + static_cast<double>(spaces) * wordSpacing_ +
                          static_cast<double>(bytes.size()) * charSpacing_) *
                         horizontalScaling_ / 100.0;
    return FromPoints(static_cast<float>(width));
}

// --- Form objects ---

void PdfWriter::StartObject(std::string_view Name, std::int32_t Options) {
    const std::int32_t number = OpenObject(0);
    line_.clear();
    line_ += "<<\r/Type /XObject\r/Subtype /Form\r/FormType 1\r/Name /";
    line_ += Name;
    line_ += "\r/BBox [";
    Num(margin_);
    line_ += ' ';
    Num(margin_);
    line_ += ' ';
    Num(paperWidth_ - margin_);
    line_ += ' ';
    Num(paperHeight_ - margin_);
    line_ += "]\r/Matrix [1 0 0 1 0 0]\r/Length ";
    AppendInt(line_, number + 1);
    line_ += " 0 R >>\rstream";
    WriteLine(line_);
    streamStart_ = position_;
    AddResource(formResources_, Name, number);
    formRegistry_.push_back(FormEntry{std::string(Name), Options});
}

void PdfWriter::EndObject() {
    EndStream();
}

void PdfWriter::DrawObject(std::string_view Name) {
    line_.clear();
    line_ += '/';
    line_ += Name;
    line_ += " Do";
    WriteLine(line_);
}

void PdfWriter::DrawAutoObjects(std::int16_t page) {
    const bool even = page % 2 == 0;
    for (const FormEntry& form : formRegistry_) {
        const std::int32_t o = form.options;
        if ((o & 7) == 7 || (even && (o & 2) != 0) || (!even && (o & 4) != 0 && !((o & 8) != 0 && page == 1))) {
            DrawObject(form.name);
        }
    }
}

// --- Images ---

void PdfWriter::WriteStreamData(std::span<const std::uint8_t> data, std::string_view head) {
    line_.clear();
    line_ += head;
    Write(line_);
    if (encodeASCII85_) {
        Write(Ascii85Encode(data));
    } else {
        Write(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    }
    WriteLine("\rendstream");
    CloseObject();
}

std::uint64_t PdfWriter::StreamDataLength(std::span<const std::uint8_t> data) const {
    if (!encodeASCII85_) {
        return data.size();
    }
    std::uint64_t length = 0;
    for (std::size_t i = 0; i < data.size(); i += 4) {
        const std::size_t r = std::min<std::size_t>(4, data.size() - i);
        const bool zero = r == 4 && data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 0 && data[i + 3] == 0;
        length += zero ? 1 : r + 1;
    }
    return length + kAscii85EndCounted;
}

bool PdfWriter::LoadImgFromArray(std::string_view Name, std::span<const std::uint8_t> ImgBuf,
                                 std::span<const std::uint8_t> ImgColor, std::int32_t ImgWidth, std::int32_t ImgHeight,
                                 std::uint8_t ImgBPP, std::int32_t ColorSpace) {
    if (ImgBPP != 1 && ImgBPP != 4 && ImgBPP != 8 && ImgBPP != 24) {
        return false;
    }
    const std::int32_t number = OpenObject(0);
    line_.clear();
    line_ += "<<\r/Type /XObject\r/Subtype /Image\r/Name /";
    line_ += Name;
    line_ += "\r/Width ";
    AppendInt(line_, ImgWidth);
    line_ += "\r/Height ";
    AppendInt(line_, ImgHeight);
    if (encodeASCII85_) {
        line_ += "\r/Filter /ASCII85Decode";
    }
    WriteLine(line_);

    const std::string_view space = ColorSpace == 0 ? "DeviceRGB" : "DeviceGray";
    line_.clear();
    line_ += "/BitsPerComponent ";
    if (ImgBPP == 24) {
        line_ += "8\r/ColorSpace /";
        line_ += space;
    } else {
        AppendInt(line_, ImgBPP);
        line_ += "\r/ColorSpace [/Indexed /";
        line_ += space;
        line_ += ' ';
        AppendInt(line_, (1 << ImgBPP) - 1);
        line_ += ' ';
        AppendInt(line_, number + 2);
        line_ += " 0 R]";
    }
    line_ += "\r/Length ";
    AppendInt(line_, number + 1);
    line_ += " 0 R";
    WriteLine(line_);

    WriteStreamData(ImgBuf, ">>\rstream\r\n");
    AddResource(imageResources_, Name, number);

    OpenObject(0);
    line_.clear();
    AppendInt(line_, static_cast<long long>(StreamDataLength(ImgBuf)));
    WriteLine(line_);
    CloseObject();

    if (ImgBPP != 24) {
        OpenObject(0);
        std::string head = "<<";
        if (encodeASCII85_) {
            head += "/Filter /ASCII85Decode\r";
        }
        head += "/Length ";
        AppendInt(head, static_cast<long long>(StreamDataLength(ImgColor)));
        head += " >>\rstream\r\n";
        WriteStreamData(ImgColor, head);
    }
    return true;
}

bool PdfWriter::LoadImgFromBMPFile(std::string_view Name, std::string_view FileName, std::int32_t ColorSpace) {
    const std::optional<BmpImage> image = ReadBMP(FileName, ColorSpace);
    if (!image) {
        return false;
    }
    return LoadImgFromArray(Name, image->pixels, image->palette, image->width, image->height, image->bitsPerPixel,
                            ColorSpace);
}

void PdfWriter::DrawImg(std::string_view Name, float DestX, float DestY, float ImgWidth, float ImgHeight) {
    line_.clear();
    line_ += "q\r";
    NumPt(ImgWidth);
    line_ += "  0 0 -";
    NumPt(ImgHeight);
    line_ += ' ';
    NumPt(DestX);
    line_ += ' ';
    NumPt(DestY);
    line_ += " cm\r/";
    line_ += Name;
    line_ += " Do\rQ";
    WriteLine(line_);
}

} // namespace tempix
