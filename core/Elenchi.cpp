/*
 * Folds letter case one code point at a time for MinuscoloTesto. EliminaDuplicati uses the folded
 * text as its key, keeping only the first of texts that differ only in case.
 */
#include "core/Elenchi.h"

#include "core/Cp1252.h"

#include <unordered_set>

namespace tempix {
namespace {

char32_t Minuscolo(char32_t c) {
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    // Upper-case letters in 0xC0-0xDE sit 0x20 below their lower-case ones; 0xD7 is left as it is.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    switch (c) {
    case 0x160:
        return 0x161;
    case 0x152:
        return 0x153;
    case 0x17D:
        return 0x17E;
    case 0x178:
        return 0xFF;
    default:
        return c;
    }
}

} // namespace

std::string MinuscoloTesto(std::string_view testo) {
    std::string out;
    out.reserve(testo.size());
    std::size_t pos = 0;
    while (pos < testo.size()) {
        const auto c = static_cast<unsigned char>(testo[pos]);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
            ++pos;
            continue;
        }
        const std::size_t inizio = pos;
        const auto cp = NextUtf8(testo, pos);
        // A valid character is folded. A byte that is not valid UTF-8 is copied unchanged, since
        // NextUtf8 moved past just that one byte.
        if (cp)
            AppendUtf8(out, Minuscolo(*cp));
        else
            out.append(testo.substr(inizio, pos - inizio));
    }
    return out;
}

int EliminaDuplicati(std::vector<std::string>& elenco) {
    std::unordered_set<std::string> visti;
    std::size_t tenuti = 0;
    for (std::size_t i = 0; i < elenco.size(); ++i) {
        // Compacts in place: of "Roma" and "ROMA" the first is kept and the second skipped, and
        // later kept items move down over the gap.
        if (!visti.insert(MinuscoloTesto(elenco[i])).second)
            continue;
        if (tenuti != i)
            elenco[tenuti] = std::move(elenco[i]);
        ++tenuti;
    }
    const auto tolti = static_cast<int>(elenco.size() - tenuti);
    elenco.resize(tenuti);
    return tolti;
}

int EliminaDuplicati(std::vector<int>& elenco) {
    std::unordered_set<int> visti;
    std::size_t tenuti = 0;
    for (std::size_t i = 0; i < elenco.size(); ++i) {
        if (!visti.insert(elenco[i]).second)
            continue;
        elenco[tenuti++] = elenco[i];
    }
    const auto tolti = static_cast<int>(elenco.size() - tenuti);
    elenco.resize(tenuti);
    return tolti;
}

} // namespace tempix
