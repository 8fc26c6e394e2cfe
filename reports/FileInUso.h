#pragma once
// The check that a previous copy of a report is not held open by another
// program before the report is written again under the same name.
#include <cstdint>
#include <string>

namespace tempix {

inline constexpr std::int16_t FileMancante = -999;
inline constexpr std::int16_t FileOccupato = -1;
inline constexpr std::int16_t FileLibero = 0;

// -999 when the file does not exist, -1 when another process holds a lock on
// it (or it cannot be opened at all), 0 when it is free.
std::int16_t VerificaFileInUso(const std::string& percorso);

} // namespace tempix
