#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace tempix {

// ASCII85 text of the bytes, ending in "~>", with no line breaks. A whole group of four zero bytes becomes
// "z"; a last group of r < 4 bytes gives r + 1 characters.
std::string Ascii85Encode(std::span<const std::uint8_t> data);

} // namespace tempix
