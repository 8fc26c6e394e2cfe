#pragma once
// A whole file written so that a reader, a crash or a full disk never meets
// half of it: a temporary file beside the target, written, flushed to disk,
// then renamed over the target, and the folder synced.
#include "core/Esito.h"

#include <string>
#include <string_view>

namespace tempix {

// The new file gets `permessi` (as umask allows), or the permissions of the
// file it replaces when there is one. On failure the target is untouched and
// the reason is Italian.
Esito ScriviFileAtomico(const std::string& percorso, std::string_view contenuto, unsigned permessi = 0666);

// An Italian description of an errno code.
std::string DescriviErrore(int codice);

} // namespace tempix
