#pragma once
// A 64-bit digest of a file's bytes: tells whether the archive on disk is
// still the one last read or written when its size and time say nothing.
#include <cstdint>
#include <string_view>

namespace tempix {

std::uint64_t ImprontaByte(std::string_view byte);

} // namespace tempix
