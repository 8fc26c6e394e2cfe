#pragma once
// The start-up routine and what it learnt about the archive file.
#include <QString>

#include <cstddef>
#include <vector>

namespace tempix {

// Reads the archive when present and shows the main window; with an absent
// or empty archive the main window shows only after the notice. False when
// another copy of the program already works on the data folder: nothing is
// read or shown then, and the program should end.
bool AvviaProgramma();

// Lets go of the data folder (for tests that start the program again on another folder).
void RilasciaBloccoCopia();

// True when the archive file exists but could not be read at start-up: the
// program then never writes it, so inserting stays disabled.
bool ArchivioBloccato();

// The warning about damaged lines, listing their numbers (at most a
// screenful; the rest are counted).
QString TestoRigheDanneggiate(const std::vector<std::size_t>& righe);

} // namespace tempix
