/*
 * Writes form XObjects and image XObjects, and the content operators that place them. StartObject
 * opens a form stream and records it in formRegistry_ with its Options, for DrawAutoObjects to
 * choose pages from; EndObject ends it through EndStream. LoadImgFromArray writes the image, then
 * its length object, then for depths below 24 a palette object. The image refers to these as
 * number + 1 and number + 2, so the three must be opened in that order with no other object
 * between them.
 */
#include "pdf/PdfWriter.h"

#include <algorithm>
#include <vector>

#include "pdf/Ascii85.h"
#include "pdf/BmpImage.h"
#include "pdf/PdfFormat.h"

// Form objects and images.
namespace tempix {

using pdfformat::AppendInt;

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
    // The form's /Length is an indirect reference to the next object number, written before the
    // stream's size is known.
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
    // Options bits decide the pages. 7 draws the form on every page, bit 2 on even pages, and bit
    // 4 on odd pages. Bit 4 together with bit 8 skips page 1. For example, 12 skips page 1 and
    // draws page 3, while 15 still draws page 1 through the 7 test. Bit 1 alone draws nothing.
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
    // Writes head, the data raw or ASCII85-encoded, then endstream, and closes the current object,
    // so the caller must already have opened it.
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

// Gives the byte count that goes into /Length. With ASCII85, each all-zero 4-byte group counts 1,
// every other group of r bytes counts r + 1, and kAscii85EndCounted is added for the end. For
// example, 9 non-zero bytes give 5 + 5 + 2, plus that constant.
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
    // Any other depth returns false before an object is opened, so nothing is written.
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
    // 24 bits become 8 per component in the direct space, where ColorSpace 0 means RGB and any
    // other value gray. Lower depths are indexed with hival (1 << bpp) - 1, for example 15 for 4
    // bits.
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

    // The length object follows the image stream so that it gets number + 1. Its value comes from
    // StreamDataLength, not from the bytes written.
    OpenObject(0);
    line_.clear();
    AppendInt(line_, static_cast<long long>(StreamDataLength(ImgBuf)));
    WriteLine(line_);
    CloseObject();

    if (ImgBPP != 24) {
        // The colour table of /Indexed must hold exactly one entry per index the depth allows: a shorter
        // palette is padded with black, a longer one cut, so readers find every entry they may look up.
        const std::size_t needed = (std::size_t{1} << ImgBPP) * (ColorSpace == 0 ? 3 : 1);
        std::vector<std::uint8_t> padded;
        std::span<const std::uint8_t> palette = ImgColor.first(std::min(ImgColor.size(), needed));
        if (palette.size() < needed) {
            padded.assign(palette.begin(), palette.end());
            padded.resize(needed, 0);
            palette = padded;
        }
        OpenObject(0);
        std::string head = "<<";
        if (encodeASCII85_) {
            head += "/Filter /ASCII85Decode\r";
        }
        head += "/Length ";
        AppendInt(head, static_cast<long long>(StreamDataLength(palette)));
        head += " >>\rstream\r\n";
        WriteStreamData(palette, head);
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

// q and Q keep the cm matrix from reaching later drawing. The negative height maps the image's y =
// 0 to DestY and y = 1 to DestY - ImgHeight.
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
