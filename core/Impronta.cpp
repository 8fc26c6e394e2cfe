#include "core/Impronta.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace tempix {
namespace {

constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t P2 = 0xC2B2AE3D27D4EB4FULL;

std::uint64_t Parola(const char* p) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    return x;
}

std::uint64_t Mescola(std::uint64_t h) {
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    h *= P1;
    return h ^ (h >> 32);
}

} // namespace

std::uint64_t ImprontaByte(std::string_view byte) {
    // Eight independent lanes, so the multiplications overlap; the words of
    // a lane are chained through a rotation, so their order counts.
    const char* p = byte.data();
    const std::size_t n = byte.size();
    std::uint64_t h[8];
    for (int k = 0; k < 8; ++k)
        h[k] = P1 * static_cast<std::uint64_t>(k + 1);
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64)
        for (int k = 0; k < 8; ++k)
            h[k] = std::rotl(h[k] + Parola(p + i + 8 * k) * P2, 31);
    std::uint64_t r = n * P1;
    for (int k = 0; k < 8; ++k)
        r = std::rotl(r ^ Mescola(h[k]), 27) * P1;
    for (; i + 8 <= n; i += 8)
        r = std::rotl(r ^ Parola(p + i) * P2, 27) * P1;
    for (; i < n; ++i)
        r = std::rotl(r ^ static_cast<unsigned char>(p[i]) * P1, 11) * P2;
    return Mescola(r);
}

} // namespace tempix
