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
    // Thousandths, ties to the even digit. Adding and taking away 1.5 * 2^52 rounds in the default mode
    // (to nearest, ties to even) without a library call; far beyond any page size the value is clamped
    // rather than overflowing.
    constexpr double kRound = 6755399441055744.0;
    const double thousandths = value * 1000.0;
    double scaled = std::fabs(thousandths) < 1.0e15 ? (thousandths + kRound) - kRound : std::nearbyint(thousandths);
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
    char buf[32];
    char* end = buf;
    if (n < 0) {
        *end++ = '-';
    }
    end = std::to_chars(end, buf + sizeof buf, m / 1000).ptr;
    const auto fraction = static_cast<unsigned>(m % 1000);
    if (fraction != 0) {
        *end++ = '.';
        *end++ = static_cast<char>('0' + fraction / 100);
        *end++ = static_cast<char>('0' + fraction / 10 % 10);
        *end++ = static_cast<char>('0' + fraction % 10);
        while (end[-1] == '0') {
            --end;
        }
    }
    out.append(buf, end);
}

void AppendEscaped(std::string& out, std::string_view text) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == '(' || c == ')') {
            out.append(text.data() + from, i - from);
            out += '\\';
            from = i;
        }
    }
    out.append(text.data() + from, text.size() - from);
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
    // Made in the caller's storage, whose room is kept from one text to the next.
    storage.clear();
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto cp = NextUtf8(utf8, pos);
        const auto byte = cp ? UnicodeToCp1252(*cp) : std::nullopt;
        storage += byte ? static_cast<char>(*byte) : '?';
    }
    return storage;
}

} // namespace tempix::pdfformat
