#pragma once
// The outcome of every core routine that touches the disk: the core never
// throws and never shows a window; the caller shows `motivo` (Italian, UTF-8).
#include <string>
#include <utility>

namespace tempix {

struct Esito {
    bool ok = true;
    std::string motivo;

    static Esito Riuscito() { return {}; }
    static Esito Fallito(std::string motivo) { return {false, std::move(motivo)}; }
    explicit operator bool() const { return ok; }
};

} // namespace tempix
