#pragma once
// "tempix.idx": where every line of "tempix.txt" starts, its date and whether
// it is valid, kept beside the archive so that reading it again need not
// check each line. It is only a shortcut: it is used when it describes
// exactly the bytes just read (their size and a 64-bit digest of them), and
// a missing, stale or damaged index simply means the lines are checked.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tempix {

// One line of the archive file, in file order.
struct VoceIndice {
    std::uint64_t inizio;    // where the line starts in the file
    std::uint32_t lunghezza; // its bytes without the line end; the top bit: bytes beyond ASCII
    std::int32_t chiave;     // its date as yyyymmdd; -1 for a damaged line
};

constexpr std::uint32_t kNonAscii = 0x80000000U;

struct Indice {
    std::unique_ptr<VoceIndice[]> voci;
    std::size_t righe = 0;
};

// A 64-bit digest of the bytes, to tell whether a file is the one the index describes.
std::uint64_t ImprontaByte(std::string_view byte);

// The index at `percorso` when it describes exactly `archivio` and every line
// lies within it; nothing otherwise (absent, stale, damaged, another version).
std::optional<Indice> LeggiIndice(const std::string& percorso, std::string_view archivio);

// Writes the index of `archivio` through a temporary file renamed into place.
// Not synced to disk: a lost or torn index is found out and ignored.
bool ScriviIndice(const std::string& percorso, std::string_view archivio, const std::vector<VoceIndice>& voci);

} // namespace tempix
