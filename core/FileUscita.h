#pragma once
// The files the user asks the program to write (a report, a CSV), on the
// command line and from the windows: one set of rules for all of them.
// - Never a file of a data folder: the archive, its backup, the settings,
//   the contract, the journal, the daily copies, the index. A report or a CSV
//   written over one of them would lose the user's days without a backup.
// - Only a regular file is replaced, and never a read-only one.
// - A symbolic link planted by another user in a folder others can write is
//   not followed, as the kernel's protected links rule does for opens.
// A link of the user's own is written through, like every file of the program.
#include "core/Esito.h"

#include <string>
#include <string_view>
#include <vector>

namespace tempix {

// The data folders the program knows: `inUso` (the one this run works on),
// $TEMPIX_DIR and ~/.local/share/tempix/, each once.
std::vector<std::string> CartelleDatiNote(const std::string& inUso);

// Checks `percorso` as a file to write and gives in `destinazione` the file
// to write in its place (its links followed). On failure the reason names the
// file and why, lower-case, ready to follow the caller's words.
Esito PreparaFileUscita(const std::string& percorso, const std::vector<std::string>& cartelleDati,
                        std::string& destinazione);

// PreparaFileUscita, then an atomic write of `contenuto` (a new file as the
// umask allows, like any file the user's programs create).
Esito ScriviFileUscita(const std::string& percorso, std::string_view contenuto,
                       const std::vector<std::string>& cartelleDati);

} // namespace tempix
