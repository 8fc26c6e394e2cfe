#pragma once
// Files on disk as the program reads and writes them: only regular files are
// read, and every write is atomic (a temporary file in the target's own
// folder, flushed, synced and renamed over it). A symbolic link is written
// through: its target is replaced, the link stays.
#include "core/Esito.h"

#include <functional>
#include <string>
#include <string_view>

namespace tempix {

// The steps of a file rewrite, in the order they happen, for tests that make
// one of them fail (or stop the program there). The backup's two steps come
// before the archive's own, the index after it.
enum class FaseScrittura {
    CopiaLegame,              // the old archive gets the backup's temporary second name
    CopiaRinomina,            // that name replaces the previous backup
    Apertura,                 // the temporary file is created
    Scrittura,                // before its first byte
    MetaScrittura,            // half of its bytes written
    Sincronizzazione,         // its bytes synced to disk
    Rinomina,                 // it replaces the old file
    SincronizzazioneCartella, // the folder synced, so the rename lasts
};
using GuastoScrittura = std::function<bool(FaseScrittura)>;

// An errno value told in Italian ("spazio su disco esaurito").
std::string DescriviErrore(int codice);

// What kind of file a mode is, in Italian ("una cartella", "una FIFO").
std::string DescriviTipoFile(unsigned modo);

// Opens a file for reading only when it is a regular file: the path is
// checked before opening (a device is never opened), the open does not block
// (a FIFO without a writer) and the opened file is checked again. Returns the
// descriptor, or -1 with `errore` set to an errno value, or to 0 with
// `tipo` telling what the path is when it is not a regular file.
int ApriFileNormale(const std::string& percorso, int& errore, std::string& tipo);

// The file a path finally names once the symbolic links of its last
// component are followed (the target need not exist yet). The path itself
// when it is not a link; empty, with `errore` set, for a loop of links.
std::string DestinazioneFinale(const std::string& percorso, int* errore = nullptr);

// True when an existing file is read-only for its owner: the program respects
// that mark even when it runs with the rights to ignore it. For other users
// the file must be writable by the program's own user.
bool FileInSolaLettura(const std::string& percorso);

// Replaces the file at `percorso` (through its links) with `contenuto`,
// atomically in the target's folder; the old file's permissions are kept, a
// new file gets `permessiNuovo` as the umask allows (private by default: the
// program's own data; a report or a CSV the user exports asks for 0666).
// The reason of a failure is lower-case, ready to follow a caller's words.
Esito ScriviFileAtomico(const std::string& percorso, std::string_view contenuto, const GuastoScrittura& guasto = {},
                        unsigned permessiNuovo = 0600);

// Writes a file of the private temporary folder (the help page) through
// ScriviFileAtomico; `percorso` receives its full path. On failure the reason
// names the file and says why, ready to show.
Esito ScriviFileTemporaneo(std::string_view nome, std::string_view contenuto, std::string& percorso);

} // namespace tempix
