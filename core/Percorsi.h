#pragma once
// The program folder, the private temporary folder and the file test.
#include <string>
#include <string_view>

namespace tempix {

// $TEMPIX_DIR when set, else ~/.local/share/tempix/; always ends with "/".
// The folder is created by the routines that write into it, not here.
std::string PercorsoProgramma();

// A private folder (mode 0700, owned by this user) inside $TMPDIR or /tmp,
// created when first needed; ends with "/". A folder by that name that is
// not a real directory owned by the user with no access for others is
// refused: the result is empty and `motivo` (when given) says why.
std::string CartellaTemporanea(std::string* motivo = nullptr);

// Creates the folder (mode 0700) when absent and checks that it is a real
// directory owned by the user with no access for others; false with an
// Italian `motivo` otherwise.
bool PreparaCartellaPrivata(const std::string& percorso, std::string& motivo);

// True when at least one entry matches the path; the last component may
// hold the wildcards "*" and "?".
bool EsisteFile(std::string_view percorso);

// Appends "/" when the path does not already end with one.
std::string ConBarraFinale(std::string percorso);

} // namespace tempix
