#pragma once
// Reading of uncompressed bottom-up BMP files for the PDF writer's images.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tempix {

struct BmpImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t bitsPerPixel = 0;     // 1, 4, 8 or 24
    std::vector<std::uint8_t> pixels;  // rows bottom first, row padding dropped
    std::vector<std::uint8_t> palette; // indexed images: R, G, B per entry, or one grey byte per entry
};

// Grey value of a colour: 0.33 R + 0.59 G + 0.11 B rounded, at most 255.
std::uint8_t GreyOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Reads the file; colorSpace 0 keeps colours (24-bit pixels become R, G, B), any other value turns pixels
// and palette to grey. Nothing for a file that is missing, not a BMP, truncated, compressed, top-down, of a
// depth other than 1, 4, 8 or 24, or whose header sizes do not fit the file.
std::optional<BmpImage> ReadBMP(std::string_view fileName, std::int32_t colorSpace);

} // namespace tempix
