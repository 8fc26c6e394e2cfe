#pragma once
// The archive reader's memory of the lines it has read: an archive repeats
// the same few shifts for years, so a line whose bytes after the date equal
// those of a line already checked takes that line's reading, and only its
// date is read. Used by one read of the file and then dropped.
#include "core/Riga.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tempix {

class MemoriaRighe {
public:
    // The UTF-8 form of a remembered tail with Windows-1252 letters.
    struct CodaConvertita {
        std::string utf8;             // the tail in UTF-8, without the line end
        std::size_t servizioDa = 0;   // where the service starts in `utf8`
        std::size_t servizioByte = 0; // its length in UTF-8
        TipoGiorno tipo = TipoGiorno::Lavorativo;
    };

    MemoriaRighe();
    // Like LeggiRigaFile, and with the same answers.
    bool Leggi(std::string_view byte, RigaFile& riga);
    // After a Leggi that read a remembered line with Windows-1252 letters:
    // its tail already in UTF-8; else nothing.
    const CodaConvertita* Convertita() const { return convertita_; }
    // Then the bytes of that line's date and its ";", before the tail.
    std::size_t ByteData() const { return data_; }

private:
    // The bytes after the date's ";" up to and including the LF, with the day read from them.
    static constexpr std::size_t kMassimo = 48;
    static constexpr std::size_t kVoci = 512;
    struct Voce {
        std::array<char, kMassimo> coda{};
        std::uint8_t lunghezza = 0;  // 0: empty, else at least 11
        std::uint8_t fineRiga = 0;   // bytes before the line end
        std::uint8_t servizioDa = 0; // where the service starts
        Giorno giorno;
        std::unique_ptr<CodaConvertita> convertita; // only for a tail with Windows-1252 letters
    };
    std::unique_ptr<Voce[]> voci_;
    const CodaConvertita* convertita_ = nullptr;
    // The month and year of the last date read, as bytes and as numbers.
    std::uint64_t chiaveMese_ = 0;
    unsigned byteMese_ = 0;
    unsigned mese_ = 0;
    unsigned anno_ = 0;
    unsigned giorniMese_ = 0;
    std::size_t data_ = 0;
};

} // namespace tempix
