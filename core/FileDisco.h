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
// one of them fail (or stop the program there). The archive's new file takes
// the old one's place by an exchange of names, so the old file is still there
// to read what another program added to it meanwhile; it becomes the backup
// only once the save has succeeded. Where the file system cannot exchange,
// the old file first gets a second name (CopiaLegame) and is replaced by a
// plain rename.
enum class FaseScrittura {
    CopiaLegame,              // (no exchange) the old archive gets a second, temporary name
    CopiaRinomina,            // after success: the old archive replaces the previous backup
    Apertura,                 // the temporary file is created
    Scrittura,                // before its first byte
    MetaScrittura,            // half of its bytes written
    Sincronizzazione,         // its bytes synced to disk
    Scambio,                  // a true answer: the file system refuses the exchange
    Rinomina,                 // it replaces the old file (exchange or rename)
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
// atomically in the target's folder; the old file's owner, group and
// permissions are kept, a new file gets `permessiNuovo` as the umask allows
// (private by default: the program's own data; a report or a CSV the user
// exports asks for 0666). The reason of a failure is lower-case, ready to
// follow a caller's words.
Esito ScriviFileAtomico(const std::string& percorso, std::string_view contenuto, const GuastoScrittura& guasto = {},
                        unsigned permessiNuovo = 0600);

// The pieces of ScriviFileAtomico, for a save that must know what the old
// file held when it left its place.
//
// Writes `contenuto` to a new temporary file beside `destinazione` (a final
// path, links already followed), flushed and synced, with the old file's
// owner, group and mode, or `permessiNuovo` for a new file. On success
// `temporaneo` names it; on failure nothing is left.
Esito PreparaFileNuovo(const std::string& destinazione, std::string_view contenuto, const GuastoScrittura& guasto,
                       unsigned permessiNuovo, std::string& temporaneo);
// How a prepared file took the old one's place.
enum class Sostituzione {
    Scambiato,     // exchanged: the old file is now under the temporary name
    Creato,        // there was no old file: the temporary name is gone
    NonScambiabile // the file system cannot exchange names: nothing was done
};
// Puts `temporaneo` in the place of `destinazione` by an atomic exchange of
// the two names, or creates it when `destinazione` does not exist (never
// over a file that appears meanwhile: that one is exchanged). 0, or an errno
// value with nothing done.
int Sostituisci(const std::string& temporaneo, const std::string& destinazione, const GuastoScrittura& guasto,
                Sostituzione& come);
// Syncs a folder, so a rename in it lasts.
void SincronizzaCartella(const std::string& cartella, const GuastoScrittura& guasto = {});
// Waits, up to `limiteMs`, until no program has the file open for writing,
// so what a writer was adding is complete. True when that was seen; false
// when the wait ran out or the system cannot tell.
bool AttendiSenzaScrittori(const std::string& percorso, int limiteMs);
// The folder holding a path's last component ("." for a bare name).
std::string CartellaDi(const std::string& percorso);

// Writes a file of the private temporary folder (the help page) through
// ScriviFileAtomico; `percorso` receives its full path. On failure the reason
// names the file and says why, ready to show.
Esito ScriviFileTemporaneo(std::string_view nome, std::string_view contenuto, std::string& percorso);

} // namespace tempix
