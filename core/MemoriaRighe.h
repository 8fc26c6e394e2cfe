#pragma once
// The archive reader's memory of the lines it has read: an archive repeats
// the same few shifts for years, so a line whose bytes after the date equal
// those of a line already checked takes that line's reading, and only its
// date is read. Used by one read of the file and then dropped.
#include "core/Riga.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tempix {

class MemoriaRighe {
public:
    // Like LeggiRigaFile, and with the same answers.
    bool Leggi(std::string_view byte, RigaFile& riga);

private:
    // The bytes after the date's ";" up to and including the LF, with the day read from them.
    static constexpr std::size_t kMassimo = 48;
    struct Voce {
        std::array<char, kMassimo> coda{};
        std::uint8_t lunghezza = 0;  // 0: empty, else at least 11
        std::uint8_t fineRiga = 0;   // bytes before the line end
        std::uint8_t servizioDa = 0; // where the service starts
        Giorno giorno;
    };
    std::array<Voce, 128> voci_{};
};

} // namespace tempix
