/*
 * Checks the Windows-1252 to UTF-8 conversions. Every single byte must convert and convert back
 * unchanged, except the five bytes the code page leaves undefined, which must fail. Random texts
 * then compare the forms that write into a caller's buffer with the forms that return a string.
 */
#include "core/Cp1252.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tempix {
namespace {

// These five byte values have no character in Windows-1252.
bool Indefinito(unsigned b) {
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

TEST(Cp1252, OgniByteAndataERitorno) {
    for (unsigned b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const auto utf8 = Cp1252ToUtf8(byte);
        ASSERT_EQ(utf8.has_value(), !Indefinito(b)) << b;
        if (utf8) {
            EXPECT_EQ(Utf8ToCp1252(*utf8), byte) << b;
        }
    }
    EXPECT_EQ(Cp1252ToUtf8("Citt\xe0 \x80 \x93ok\x94"), "Città € “ok”");
    EXPECT_FALSE(Utf8ToCp1252("Turno ★"));
    EXPECT_FALSE(Utf8ToCp1252("\xc3")); // cut in the middle of a character
}

// The buffer versions, which copy ASCII eight bytes at a time, agree with the
// plain ones on texts of every length and mix.
TEST(Cp1252, VersioniInUnBufferComeQuelleSemplici) {
    // The fixed seed makes every run use the same texts, so a failure repeats.
    std::mt19937 caso(1252);
    for (int giro = 0; giro < 3000; ++giro) {
        std::string byte(caso() % 70, ' ');
        for (char& c : byte) {
            // About one byte in four comes from 0x80–0xFF and the rest are printable ASCII
            // 0x20–0x7E. Undefined bytes become 'x', so the conversion at the next dereference
            // always has a value.
            unsigned b = caso() % 4 == 0 ? 0x80 + caso() % 128 : 0x20 + caso() % 95;
            c = static_cast<char>(Indefinito(b) ? 'x' : b);
        }
        const std::string utf8 = *Cp1252ToUtf8(byte);
        // A Windows-1252 byte never needs more than three UTF-8 bytes (the euro sign needs exactly
        // three), so three times the input length always fits.
        std::string buffer(byte.size() * 3, '\0');
        char* fine = ScriviUtf8(byte, buffer.data());
        ASSERT_NE(fine, nullptr);
        EXPECT_EQ(std::string(buffer.data(), static_cast<std::size_t>(fine - buffer.data())), utf8);
        // Going back never produces more bytes than the UTF-8 text had, so its length is enough.
        std::string ritorno(utf8.size(), '\0');
        char* fineRitorno = ScriviCp1252(utf8, ritorno.data());
        ASSERT_NE(fineRitorno, nullptr);
        EXPECT_EQ(std::string(ritorno.data(), static_cast<std::size_t>(fineRitorno - ritorno.data())), byte);
    }
    std::string buffer(30, '\0');
    // The bad byte comes after the first eight ASCII bytes, so the failure must still be found
    // past a whole block. A failure returns nullptr instead of an end pointer.
    EXPECT_EQ(ScriviUtf8("abcdefghij\x81", buffer.data()), nullptr);
    EXPECT_EQ(ScriviCp1252("abcdefghij★", buffer.data()), nullptr);
}

} // namespace
} // namespace tempix
