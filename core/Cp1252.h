#pragma once
// Windows-1252 <-> UTF-8. The archive and the PDF text are single-byte
// Windows-1252; everything in memory is UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace tempix {

// The Unicode code point of a Windows-1252 byte, or nothing for the five
// bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
std::optional<char32_t> Cp1252ToUnicode(unsigned char byte);

// The Windows-1252 byte of a code point, or nothing when the code page cannot hold it.
std::optional<unsigned char> UnicodeToCp1252(char32_t cp);

// True when every byte is ASCII, the same text in both encodings.
bool SoloAscii(std::string_view bytes);

// Decodes Windows-1252 bytes; nothing when a byte is undefined in the code page.
std::optional<std::string> Cp1252ToUtf8(std::string_view bytes);

// Encodes UTF-8 text; nothing when the text is not valid UTF-8 or holds a
// character that Windows-1252 cannot hold.
std::optional<std::string> Utf8ToCp1252(std::string_view text);

// The same into `out`, which has room for text.size() bytes; returns the
// end of what was written, or nullptr when the text cannot be encoded.
char* ScriviCp1252(std::string_view text, char* out);

// Decodes Windows-1252 bytes into `out`, which has room for three bytes for
// each one; returns the end of what was written, or nullptr when a byte is
// undefined in the code page.
char* ScriviUtf8(std::string_view bytes, char* out);

// Encodes UTF-8 text, putting `fallback` for every character Windows-1252
// cannot hold and for every byte that is not valid UTF-8.
std::string Utf8ToCp1252Lossy(std::string_view text, char fallback = '?');

// Reads one UTF-8 character at `pos`, advancing `pos`; nothing (and `pos`
// moved past one byte) when the bytes there are not valid UTF-8.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& pos);

void AppendUtf8(std::string& out, char32_t cp);

} // namespace tempix
