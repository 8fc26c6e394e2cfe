#pragma once
// Width tables of the built-in font families (generated source: pdf/FontWidths.cpp).
#include <array>
#include <cstdint>

namespace tempix::fontwidths {

// Codes 32..255.
extern const std::array<std::int16_t, 224> kTimesRegular;
extern const std::array<std::int16_t, 224> kTimesBold;
extern const std::array<std::int16_t, 224> kTimesItalic;
extern const std::array<std::int16_t, 224> kTimesBoldItalic;
// Arial regular also serves italic, bold also serves bold italic.
extern const std::array<std::int16_t, 224> kArialRegular;
extern const std::array<std::int16_t, 224> kArialBold;
// Codes 30..255, one table for every style.
extern const std::array<std::int16_t, 226> kSymbol;

} // namespace tempix::fontwidths
