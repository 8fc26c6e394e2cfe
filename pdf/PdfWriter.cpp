/*
 * Builds a PDF in a new temporary file beside the target. InitPDFFile writes the header, the info
 * object 1 and the catalog 2, and reserves objects 3 and 4. Each BeginPage and EndPage pair writes
 * a page object, its content stream and a following object that holds the stream length.
 * ClosePDFFile writes the shared resources as 4 and the page tree as 3, then the cross-reference
 * table and trailer, then syncs the file and renames it over the target. All output goes through
 * one buffer. position_ counts every byte so that object offsets match the file, and the first
 * failure is kept in error_ and stops further writing.
 */
#include "pdf/PdfWriter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Percorsi.h"
#include "pdf/PdfFormat.h"

// File, objects and document structure; drawing, fonts, form objects and images are in the
// PdfWriter*.cpp files beside this one.
namespace tempix {

using pdfformat::AppendEscaped;
using pdfformat::AppendInt;
using pdfformat::AppendPdfNumber;
using pdfformat::ToWinAnsi;

namespace {

// Output is gathered here and goes to the file when the buffer is full or at ClosePDFFile.
constexpr std::size_t kBufferSize = 64 * 1024;
// WriteLine ends every line with these two bytes; the fixed 20-byte xref entries count on that.
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kProducer = "Tempix PdfWriter 7 - scrittore PDF di Tempix";

// Turns an errno value into the Italian reason used in error messages; codes not listed are
// reported by their number.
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
    case EISDIR:
        return "esiste una cartella con questo nome";
    default:
        return "errore di sistema " + std::to_string(error);
    }
}

// Name used when the caller gives none. The decimal number made of day, hour, minute, second and
// one random digit is written in upper-case hexadecimal after "~" in the program's folder.
std::string GeneratedFileName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Seeded once on first use; two names made in the same second differ only when their random
    // digits differ.
    static std::minstd_rand random{std::random_device{}()};
    const std::uint64_t stamp = static_cast<std::uint64_t>(local.tm_mday) * 10'000'000ull +
                                static_cast<std::uint64_t>(local.tm_hour) * 100'000ull +
                                static_cast<std::uint64_t>(local.tm_min) * 1'000ull +
                                static_cast<std::uint64_t>(local.tm_sec) * 10ull + random() % 10;
    char hex[20];
    const auto result = std::to_chars(hex, hex + sizeof hex, stamp, 16);
    // Generated names go to the program's data folder, the same one the archive lives in.
    std::string name = PercorsoProgramma() + "~";
    for (const char* p = hex; p != result.ptr; ++p) {
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
    return name + ".pdf";
}

// Creates a new file "<target>.XXXXXX" beside the target. It is opened with mode 0666 so that the user's
// umask decides the final permissions, as for any file the user's programs create (mkstemp would force 0600).
int CreatePrivateSibling(const std::string& target, std::string& name) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // O_EXCL makes every name safe, so the letters need only differ between tries and processes; a clock and
    // the process id seed them (std::random_device would cost more memory than the whole writer).
    static std::minstd_rand random{static_cast<std::uint_fast32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ (static_cast<long long>(::getpid()) << 16))};
    // Up to 100 names are tried. Only a name already taken leads to another try; any other failure
    // returns -1 at once, leaving errno for the caller's message.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.';
        for (int i = 0; i < 6; ++i) {
            name += kLetters[random() % (sizeof kLetters - 1)];
        }
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    // After 100 clashes errno is still EEXIST, which SystemReason reports by its number.
    return -1;
}

// Local time as the 14 digits year, month, day, hour, minute and second for the /CreationDate
// entry.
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

// The buffer is sized once here, and Write and WriteLine never grow it; line_ is only reserved and
// grows as lines need.
PdfWriter::PdfWriter() {
    buffer_.resize(kBufferSize);
    line_.reserve(256);
}

// An unfinished document is dropped together with its temporary file; after ClosePDFFile fd_ is
// -1, so the renamed file stays.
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

// Known codes set width and height in points; any other code is stored but leaves the previous
// size.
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

// Converted with the scale mode in force at the call, so ScaleMode must come first; a later
// ScaleMode change does not rescale the stored points.
void PdfWriter::PaperWidth(float value) {
    paperWidth_ = ToPoints(value);
    paperSize_ = 255;
}

void PdfWriter::PaperHeight(float value) {
    paperHeight_ = ToPoints(value);
    paperSize_ = 255;
}

// Stored in points; ClosePDFFile takes it off each side of the crop box.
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
    // Modes 1, 2 and 3 take inches, millimetres and centimetres at 72 points per inch, e.g. 10 mm
    // gives 10 × 72 / 25.4 ≈ 28.35 points; an unknown mode gives 0.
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
    // Inverse of ToPoints for the same modes, e.g. in mode 3, 72 points give 2.54.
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

// Numbers are appended to line_, the line being built, not written to the file; NumPt first
// converts from the user's unit.
void PdfWriter::Num(double value) {
    AppendPdfNumber(line_, value);
}

void PdfWriter::NumPt(float value) {
    AppendPdfNumber(line_, ToPoints(value));
}

// --- Output ---

void PdfWriter::Fail(std::string reason) {
    // Only the first failure is kept, so the message names the step that went wrong first.
    if (error_.empty()) {
        error_ = std::move(reason);
    }
}

void PdfWriter::FlushBuffer() {
    std::size_t done = 0;
    // Loops because write may take fewer bytes than asked; a return of 0 is reported as a full
    // disk. Nothing is written without a file or after a failure.
    while (fd_ >= 0 && error_.empty() && done < used_) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
        // Interrupted by a signal before anything was written: try again.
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
    // The buffer is emptied even when writing failed, so Write always gets room again.
    used_ = 0;
}

void PdfWriter::Write(std::string_view bytes) {
    // Counted even when nothing reaches the file, so offsets and stream lengths stay consistent
    // with one another.
    position_ += bytes.size();
    if (bytes.size() <= buffer_.size() - used_) {
        // Without a file (or after a failure) the buffer is only emptied by FlushBuffer, which writes nothing.
        std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
        return;
    }
    // Data that does not fit is dropped when there is no file or a failure is set; position_ has
    // already counted it.
    if (fd_ < 0 || !error_.empty()) {
        used_ = 0;
        return;
    }
    // Fills the buffer piece by piece and flushes each time it is full, e.g. 100 KiB into an empty
    // 64 KiB buffer flushes once and leaves 36 KiB buffered.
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
    // Copies the line and its CR LF together when both fit; otherwise the two Write calls handle
    // flushing.
    if (text.size() + kCrLf.size() <= buffer_.size() - used_) {
        position_ += text.size() + kCrLf.size();
        std::memcpy(buffer_.data() + used_, text.data(), text.size());
        std::memcpy(buffer_.data() + used_ + text.size(), kCrLf.data(), kCrLf.size());
        used_ += text.size() + kCrLf.size();
        return;
    }
    Write(text);
    Write(kCrLf);
}

// Closes and deletes only the temporary file; the target is not touched.
void PdfWriter::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(tempName_.c_str());
    }
    used_ = 0;
}

// Number 0 means one past the highest number so far. The object's byte offset is recorded for the
// xref table before its "n 0 obj" line is written.
std::int32_t PdfWriter::OpenObject(std::int32_t number) {
    if (number == 0) {
        number = lastObject_ + 1;
    }
    if (number > lastObject_) {
        lastObject_ = number;
    }
    // Offsets are indexed by number - 1; numbers jumped over keep kNoOffset and become free xref
    // entries.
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

// Appends "/name n 0 R" and a CR to a resource list that ClosePDFFile places in object 4.
void PdfWriter::AddResource(std::string& list, std::string_view name, std::int32_t number) {
    list += '/';
    list += name;
    list += ' ';
    AppendInt(list, number);
    list += " 0 R \r";
}

// --- Document structure ---

bool PdfWriter::InitPDFFile(std::string_view strFileName) {
    // Works on a copy, so a generated name is not handed back through the argument; FileName()
    // still gives it.
    std::string name{strFileName};
    return InitPDFFile(name);
}

bool PdfWriter::InitPDFFile(std::string& strFileName) {
    // Drops any document still open and the previous error before the new file is begun.
    Discard();
    error_.clear();
    if (strFileName.empty()) {
        // The generated name is written back into the caller's string.
        strFileName = GeneratedFileName();
    }
    strFileName_ = strFileName;

    // A folder in the way would only show up at the final rename; say so now.
    struct stat target {};
    if (::stat(strFileName_.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
        Fail("Impossibile creare il file PDF \"" + strFileName_ + "\": " + SystemReason(EISDIR) + ".");
        return false;
    }
    // The document grows in a private file beside the target and replaces it only when it is complete.
    fd_ = CreatePrivateSibling(strFileName_, tempName_);
    // errno here is the one left by the failed open in CreatePrivateSibling.
    if (fd_ < 0) {
        Fail("Impossibile creare il file PDF \"" + strFileName_ + "\": " + SystemReason(errno) + ".");
        return false;
    }
    // Offsets count from the start of this file.
    position_ = 0;
    used_ = 0;

    WriteLine("%PDF-1.3");
    lastObject_ = 0;

    // Room for ToWinAnsi in case the title is not plain ASCII.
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
    // Objects 3 (page tree) and 4 (resources) are reserved now, because the catalog already refers
    // to 3 0 R; ClosePDFFile writes them, and pages take numbers from 5 on.
    lastObject_ = 4;
    if (objectOffsets_.size() < 4) {
        objectOffsets_.resize(4, kNoOffset);
    }
    return error_.empty();
}

// The page refers to its contents as page + 1 and the stream to its length as content + 1, the
// next numbers OpenObject(0) hands out. This holds only while no other object is opened before
// EndStream writes the length.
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
    // The stream length is measured from here, after the "stream" line, up to "endstream".
    streamStart_ = position_;
    DrawAutoObjects(pages_);
    // Reset for the new page's stream after DrawAutoObjects has drawn into it.
    charSpacing_ = 0.0f;
    wordSpacing_ = 0.0f;
    horizontalScaling_ = 100.0f;
    return pages_;
}

// The length is only known now, so it goes into its own object right after the stream, under the
// number BeginPage already referred to.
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
    // Without an open file, whether never opened or already closed or discarded, there is nothing
    // to finish.
    if (fd_ < 0) {
        Fail("Nessun file PDF aperto da completare.");
        return false;
    }
    // Resources shared by all pages: fonts, the image procedure sets only when an image was added,
    // and XObjects for images and form objects.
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

    // The page tree holds the media box, crop box and rotation for every page; orientation 1
    // rotates all of them by 90 degrees.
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

    // Offset of the xref table, written after startxref.
    const std::uint64_t xref = position_;
    WriteLine("xref");
    line_.clear();
    line_ += "0 ";
    AppendInt(line_, lastObject_ + 1);
    WriteLine(line_);
    WriteLine("0000000000 65535 f");
    // One entry for each number up to lastObject_; numbers never opened are listed as free.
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

    // The data is written and synced before the rename, so the target is replaced only by a
    // finished file.
    FlushBuffer();
    if (error_.empty() && ::fsync(fd_) != 0) {
        Fail("Impossibile scrivere il file PDF \"" + strFileName_ + "\": " + SystemReason(errno) + ".");
    }
    if (::close(fd_) != 0 && error_.empty()) {
        Fail("Impossibile scrivere il file PDF \"" + strFileName_ + "\": " + SystemReason(errno) + ".");
    }
    fd_ = -1;
    // The rename happens only if every step succeeded; otherwise the temporary file is removed and
    // the target is left as it was.
    if (error_.empty() && std::rename(tempName_.c_str(), strFileName_.c_str()) != 0) {
        Fail("Impossibile creare il file PDF \"" + strFileName_ + "\": " + SystemReason(errno) + ".");
    }
    if (!error_.empty()) {
        ::unlink(tempName_.c_str());
        return false;
    }
    return true;
}

} // namespace tempix
