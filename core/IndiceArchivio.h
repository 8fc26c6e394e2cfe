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

// One line of the archive file, in file order; each starts where the one
// before it ends, line end included.
struct VoceIndice {
    std::uint32_t lunghezza; // its bytes without the line end, the line end's bytes, bytes beyond ASCII
    std::int32_t chiave;     // its date as yyyymmdd; -1 for a damaged line
};

constexpr std::uint32_t kNonAscii = 0x80000000U;
constexpr unsigned kBitFineRiga = 29;                                 // 0, 1 (LF or a last CR) or 2 (CR LF) bytes
constexpr std::uint32_t kMassimaLunghezza = (1U << kBitFineRiga) - 1; // longer lines leave the archive without index

inline VoceIndice Voce(std::size_t lunghezza, std::size_t fineRiga, bool ascii, int chiave) {
    return {static_cast<std::uint32_t>(lunghezza) | static_cast<std::uint32_t>(fineRiga) << kBitFineRiga |
                (ascii ? 0U : kNonAscii),
            chiave};
}
inline std::size_t Lunghezza(const VoceIndice& v) {
    return v.lunghezza & kMassimaLunghezza;
}
inline std::size_t FineRiga(const VoceIndice& v) {
    return (v.lunghezza >> kBitFineRiga) & 3U;
}

struct Indice {
    std::unique_ptr<VoceIndice[]> voci;
    std::size_t righe = 0;
};

// A 64-bit digest of the bytes, to tell whether a file is the one the index describes.
std::uint64_t ImprontaByte(std::string_view byte);

// The index at `percorso` when it describes exactly `archivio`, its lines
// following each other to its very end; nothing otherwise (absent, stale,
// damaged, another version).
std::optional<Indice> LeggiIndice(const std::string& percorso, std::string_view archivio);
// The same when the caller already has the archive's digest (ImprontaByte).
std::optional<Indice> LeggiIndice(const std::string& percorso, std::string_view archivio, std::uint64_t impronta);

// Writes the index of `archivio` over the old one. Not synced to disk: a
// lost or torn index is found out and ignored.
bool ScriviIndice(const std::string& percorso, std::string_view archivio, const std::vector<VoceIndice>& voci);
// The same when the caller already has the archive's digest (ImprontaByte).
bool ScriviIndice(const std::string& percorso, std::string_view archivio, std::uint64_t impronta,
                  const std::vector<VoceIndice>& voci);

} // namespace tempix
