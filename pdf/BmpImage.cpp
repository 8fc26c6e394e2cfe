/*
 * Reads a BMP file whole and turns it into a BmpImage for the PDF writer. ReadBMP checks the
 * signature and the header fields at fixed offsets, then copies the palette, converting each entry
 * from blue, green, red order to red, green, blue or to one grey byte. It then copies the pixel
 * rows without their 4-byte padding, reordering 24-bit pixels the same way or turning them to
 * grey. Rows keep the file's bottom-up order. Any size or offset that does not fit the file gives
 * no image.
 */
#include "pdf/BmpImage.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace tempix {

namespace {

// Larger files are refused before anything is read: the writer embeds images uncompressed and no sensible
// picture for a time-sheet comes near this.
constexpr std::uint64_t kMaxFileSize = 256ull * 1024 * 1024;
// Bytes of the file header before the information header, which must itself be at least
// kInfoHeaderSize bytes long.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

// Little-endian reads; the caller keeps at + 3 inside the vector. The last fixed field ReadBMP
// reads, at offset 46, ends within the 54 bytes checked first.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Measures the file by seeking to its end and refuses a larger size before anything is allocated;
// an empty file gives an empty vector, which ReadBMP rejects as too short.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view fileName) {
    std::ifstream in{std::string(fileName), std::ios::binary};
    if (!in) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxFileSize) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

// Clamped because the weights add up to 1.03: white gives 0.33 × 255 + 0.59 × 255 + 0.11 × 255 =
// 262.65, rounded to 263 and kept at 255.
std::uint8_t GreyOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const double grey = std::nearbyint(0.33 * red + 0.59 * green + 0.11 * blue);
    return grey > 255.0 ? 255 : static_cast<std::uint8_t>(grey);
}

std::optional<BmpImage> ReadBMP(std::string_view fileName, std::int32_t colorSpace) {
    const auto file = ReadWholeFile(fileName);
    if (!file) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t>& b = *file;
    if (b.size() < kFileHeaderSize + kInfoHeaderSize || b[0] != 'B' || b[1] != 'M') {
        return std::nullopt;
    }
    // Fixed fields of the information header: pixel data offset, header size, width, height, bits
    // per pixel, compression and colours used.
    const std::uint32_t dataOffset = U32(b, 10);
    const std::uint32_t headerSize = U32(b, 14);
    const auto width = static_cast<std::int32_t>(U32(b, 18));
    const auto height = static_cast<std::int32_t>(U32(b, 22));
    const std::uint16_t bpp = U16(b, 28);
    const std::uint32_t compression = U32(b, 30);
    const std::uint32_t coloursUsed = U32(b, 46);
    // Smaller (OS/2) headers have another layout; a negative height is a top-down file.
    if (headerSize < kInfoHeaderSize || headerSize > b.size() - kFileHeaderSize || width <= 0 || height <= 0 ||
        compression != 0 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24)) {
        return std::nullopt;
    }

    BmpImage image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = static_cast<std::uint8_t>(bpp);

    if (bpp <= 8) {
        // The palette follows the information header, whatever its size; a file may list fewer colours than
        // the depth allows, and the missing entries stay black.
        const std::uint32_t entries = 1u << bpp;
        // E.g. at 4 bits there are 16 entries; coloursUsed 10 reads 10 of them and leaves 6 black,
        // while 0 or anything above 16 reads all 16.
        const std::uint32_t listed = coloursUsed == 0 || coloursUsed > entries ? entries : coloursUsed;
        const std::uint64_t paletteStart = kFileHeaderSize + static_cast<std::uint64_t>(headerSize);
        // Each palette entry takes 4 bytes in the file: blue, green, red and one unused byte.
        if (paletteStart + 4ull * listed > b.size()) {
            return std::nullopt;
        }
        // Colour keeps three bytes per entry and grey one, so the palette's size follows
        // colorSpace.
        image.palette.assign(static_cast<std::size_t>(entries) * (colorSpace == 0 ? 3 : 1), 0);
        for (std::uint32_t i = 0; i < listed; ++i) {
            const std::size_t at = static_cast<std::size_t>(paletteStart) + 4 * i;
            const std::uint8_t blue = b[at], green = b[at + 1], red = b[at + 2];
            if (colorSpace == 0) {
                image.palette[3 * i] = red;
                image.palette[3 * i + 1] = green;
                image.palette[3 * i + 2] = blue;
            } else {
                image.palette[i] = GreyOf(red, green, blue);
            }
        }
    }

    // File rows are padded to a multiple of 4 bytes and kept rows drop the padding. E.g. 10 pixels
    // at 4 bits are 40 bits, so 8 bytes in the file and 5 kept; at 24 bits they are 32 bytes in
    // the file and 30 kept.
    const std::uint64_t rowBits = static_cast<std::uint64_t>(width) * bpp;
    const std::uint64_t fileRow = (rowBits + 31) / 32 * 4;
    const std::uint64_t keptRow = (rowBits + 7) / 8;
    // Every row, the last one's padding included, must lie inside the file. The 64-bit product
    // cannot overflow for positive 32-bit widths and heights.
    if (dataOffset > b.size() || fileRow * static_cast<std::uint64_t>(height) > b.size() - dataOffset) {
        return std::nullopt;
    }
    // Grey 24-bit images shrink to one byte per pixel. Indexed images keep their indices and rely
    // on the grey palette.
    const std::uint64_t outRow = bpp == 24 && colorSpace != 0 ? static_cast<std::uint64_t>(width) : keptRow;
    image.pixels.resize(static_cast<std::size_t>(outRow * static_cast<std::uint64_t>(height)));
    std::uint8_t* out = image.pixels.data();
    // Rows are taken in file order, so the output stays bottom row first.
    for (std::int32_t row = 0; row < height; ++row) {
        const std::uint8_t* in = b.data() + dataOffset + fileRow * static_cast<std::uint64_t>(row);
        // Indexed rows are copied as they are. 24-bit file pixels come as blue, green, red and are
        // reordered or greyed.
        if (bpp != 24) {
            std::copy(in, in + keptRow, out);
            out += keptRow;
        } else if (colorSpace == 0) {
            for (std::int32_t x = 0; x < width; ++x, in += 3) {
                *out++ = in[2];
                *out++ = in[1];
                *out++ = in[0];
            }
        } else {
            for (std::int32_t x = 0; x < width; ++x, in += 3) {
                *out++ = GreyOf(in[2], in[1], in[0]);
            }
        }
    }
    return image;
}

} // namespace tempix
