#include "pdf/PdfFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/Cp1252.h"

namespace tempix::pdfformat {

void AppendInt(std::string& out, long long value) {
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr);
}

void AppendPdfNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    // Thousandths, ties to the even digit (the default rounding mode); far beyond any page size the value is
    // clamped rather than overflowing.
    double scaled = std::nearbyint(value * 1000.0);
    scaled = std::clamp(scaled, -9.0e17, 9.0e17);
    const auto n = static_cast<long long>(scaled);
    std::uint64_t m = n < 0 ? static_cast<std::uint64_t>(-n) : static_cast<std::uint64_t>(n);
    // Single-precision values carry no more than 7 significant digits.
    if (m >= 10'000'000) {
        std::uint64_t q = 1;
        for (std::uint64_t t = m; t >= 10'000'000; t /= 10) {
            q *= 10;
        }
        const std::uint64_t rest = m % q;
        m -= rest;
        if (rest * 2 > q || (rest * 2 == q && (m / q) % 2 == 1)) {
            m += q;
        }
    }
    if (m == 0) {
        out += '0';
        return;
    }
    if (n < 0) {
        out += '-';
    }
    char buf[24];
    auto result = std::to_chars(buf, buf + sizeof buf, m / 1000);
    out.append(buf, result.ptr);
    unsigned fraction = static_cast<unsigned>(m % 1000);
    if (fraction != 0) {
        char digits[4] = {'.', static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                          static_cast<char>('0' + fraction % 10)};
        std::size_t len = 4;
        while (digits[len - 1] == '0') {
            --len;
        }
        out.append(digits, len);
    }
}

void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        if (c == '\\' || c == '(' || c == ')') {
            out += '\\';
        }
        out += c;
    }
}

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::string_view ToWinAnsi(std::string_view utf8, std::string& storage) {
    if (IsAscii(utf8)) {
        return utf8;
    }
    storage = Utf8ToCp1252Lossy(utf8, '?');
    return storage;
}

} // namespace tempix::pdfformat
