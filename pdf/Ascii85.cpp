/*
 * Encodes bytes four at a time: each group becomes a big-endian 32-bit value written as five
 * base-85 digits offset by 33, and a short last group is zero-padded and cut to r + 1 digits.
 */
#include "pdf/Ascii85.h"

namespace tempix {

std::string Ascii85Encode(std::span<const std::uint8_t> data) {
    std::string out;
    out.reserve(data.size() / 4 * 5 + 7);
    std::size_t i = 0;
    for (; i < data.size(); i += 4) {
        const std::size_t r = data.size() - i < 4 ? data.size() - i : 4;
        std::uint32_t value = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            value = (value << 8) | (j < r ? data[i + j] : 0u);
        }
        // Only a full group of zeros becomes "z"; a short last group of zeros is still written as
        // digits.
        if (r == 4 && value == 0) {
            out.push_back('z');
            continue;
        }
        char digits[5];
        for (int j = 4; j >= 0; --j) {
            digits[j] = static_cast<char>(value % 85 + 33);
            value /= 85;
        }
        out.append(digits, r + 1);
    }
    out += "~>";
    return out;
}

} // namespace tempix
