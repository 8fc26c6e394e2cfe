#pragma once
// The program's picture as ready pixels, made at build time from its PNG files
// by tools/pixel_programma.py, so that no image reader runs at start-up.
#include <cstdint>
#include <span>

namespace tempix {

struct PixelImmagine {
    int lato;                   // square: lato x lato
    const std::uint32_t* pixel; // 0xAARRGGBB row by row, as QImage::Format_ARGB32
};

// Every drawn size, smallest first.
std::span<const PixelImmagine> PixelProgramma();

} // namespace tempix
