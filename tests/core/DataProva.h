#pragma once
// A date written as the tests read it: D(8, 12, 2026) is 8 December 2026.
#include "core/Calendario.h"

namespace tempix::prova {

inline Data D(int g, int m, int a) {
    return Data{std::chrono::year{a}, std::chrono::month{static_cast<unsigned>(m)},
                std::chrono::day{static_cast<unsigned>(g)}};
}

} // namespace tempix::prova
