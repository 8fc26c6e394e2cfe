/*
 * Converts between Windows-1252 bytes and UTF-8. Single bytes in 0x80-0x9F go through the 32-entry
 * kHigh table, and every other byte stands for the code point of the same value. Whole texts are
 * converted into caller buffers by ScriviUtf8 and ScriviCp1252, or into strings by Cp1252ToUtf8
 * and the Utf8ToCp1252 pair, which includes a lossy variant. Eight-byte blocks whose high bits are
 * all clear are copied in one go, and a precomputed table gives each high byte's UTF-8 bytes.
 */
#include "core/Cp1252.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace tempix {
namespace {

// 0x80-0x9F are the only bytes that differ from Latin-1; 0 marks the undefined ones.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

std::optional<char32_t> Cp1252ToUnicode(unsigned char byte) {
    if (byte < 0x80 || byte >= 0xA0)
        return char32_t{byte};
    const char32_t cp = kHigh[byte - 0x80];
    if (cp == 0)
        return std::nullopt;
    return cp;
}

std::optional<unsigned char> UnicodeToCp1252(char32_t cp) {
    // The reverse lookup is a linear search of the 32 entries; zero slots are skipped, so an
    // undefined byte never matches.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] != 0 && kHigh[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// Example: 0xE8 is below 0x800, so it becomes 0xC0|3 = 0xC3 followed by 0x80|0x28 = 0xA8.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& pos) {
    // pos moves past the lead byte before any check, so a bad sequence advances it by exactly one
    // byte.
    const auto b0 = static_cast<unsigned char>(text[pos++]);
    if (b0 < 0x80)
        return b0;
    int extra;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return std::nullopt;
    }
    std::size_t p = pos;
    for (int i = 0; i < extra; ++i, ++p) {
        if (p >= text.size() || (static_cast<unsigned char>(text[p]) & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (static_cast<unsigned char>(text[p]) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    // Only a valid character commits its continuation bytes. For example, C0 80 decodes to 0,
    // which is below min 0x80, so it is refused and pos stays one past C0.
    pos = p;
    return cp;
}

namespace {

// The UTF-8 bytes of 0x80-0xFF: the count, then up to three bytes.
struct Utf8Alto {
    unsigned char n;
    char b[3];
};

// Every kHigh value is below 0x10000, and entries 32-127 stand for 0xA0-0xFF. Each defined entry
// therefore needs two or three bytes, and n 0 marks an undefined byte.
constexpr std::array<Utf8Alto, 128> TabellaUtf8() {
    std::array<Utf8Alto, 128> t{};
    for (unsigned i = 0; i < 128; ++i) {
        const char32_t cp = i < 32 ? kHigh[i] : char32_t{0x80 + i};
        if (cp == 0)
            t[i] = {0, {}};
        else if (cp < 0x800)
            t[i] = {2, {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0}};
        else
            t[i] = {3,
                    {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                     static_cast<char>(0x80 | (cp & 0x3F))}};
    }
    return t;
}

constexpr std::array<Utf8Alto, 128> kUtf8Alto = TabellaUtf8();

} // namespace

bool SoloAscii(std::string_view bytes) {
    std::size_t i = 0;
    // All bytes are ORed together and tested once at the end. memcpy reads each block without any
    // alignment demand.
    std::uint64_t alti = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t blocco;
        std::memcpy(&blocco, bytes.data() + i, 8);
        alti |= blocco;
    }
    for (; i < bytes.size(); ++i)
        alti |= static_cast<unsigned char>(bytes[i]);
    return (alti & 0x8080808080808080ULL) == 0;
}

char* ScriviUtf8(std::string_view bytes, char* out) {
    const char* p = bytes.data();
    const char* const fine = p + bytes.size();
    while (p < fine) {
        // Eight ASCII bytes at a time.
        std::uint64_t blocco;
        if (fine - p >= 8 && (std::memcpy(&blocco, p, 8), (blocco & 0x8080808080808080ULL) == 0)) {
            std::memcpy(out, p, 8);
            out += 8;
            p += 8;
            continue;
        }
        const char c = *p++;
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            *out++ = c;
            continue;
        }
        const Utf8Alto& u = kUtf8Alto[b - 0x80];
        if (u.n == 0)
            return nullptr;
        // Three bytes are copied even when n is two; the spare byte is overwritten by the next
        // write. This is why out needs three bytes of room for each input byte.
        std::memcpy(out, u.b, 3);
        out += u.n;
    }
    return out;
}

std::optional<std::string> Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // Reserves a guess of one extra byte per eight input bytes; the string still grows as needed.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
            continue;
        }
        const auto cp = Cp1252ToUnicode(b);
        if (!cp)
            return std::nullopt;
        AppendUtf8(out, *cp);
    }
    return out;
}

char* ScriviCp1252(std::string_view text, char* out) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // ASCII runs are copied as they are.
        std::size_t fine = pos;
        for (std::uint64_t blocco; fine + 8 <= text.size(); fine += 8) {
            std::memcpy(&blocco, text.data() + fine, 8);
            if (blocco & 0x8080808080808080ULL)
                break;
        }
        while (fine < text.size() && static_cast<unsigned char>(text[fine]) < 0x80)
            ++fine;
        std::memcpy(out, text.data() + pos, fine - pos);
        out += fine - pos;
        pos = fine;
        if (pos == text.size())
            break;
        // Each non-ASCII character takes two to four UTF-8 bytes and writes one output byte, so
        // the output is never longer than the input.
        const auto cp = NextUtf8(text, pos);
        if (!cp)
            return nullptr;
        const auto b = UnicodeToCp1252(*cp);
        if (!b)
            return nullptr;
        *out++ = static_cast<char>(*b);
    }
    return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view text) {
    // Sized to the input, which ScriviCp1252 never outgrows, then cut back to the written end.
    std::string out(text.size(), '\0');
    const char* fine = ScriviCp1252(text, out.data());
    if (!fine)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(fine - out.data()));
    return out;
}

std::string Utf8ToCp1252Lossy(std::string_view text, char fallback) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            out += text[pos++];
            continue;
        }
        // An invalid sequence gives one fallback and skips only its lead byte: E8 41 gives the
        // fallback, then A.
        const auto cp = NextUtf8(text, pos);
        const auto b = cp ? UnicodeToCp1252(*cp) : std::nullopt;
        out += b ? static_cast<char>(*b) : fallback;
    }
    return out;
}

} // namespace tempix
