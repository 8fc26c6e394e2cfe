/*
 * Writes files atomically and opens files for reading after checking what lies under a name,
 * reporting each failure as an Esito with an Italian reason. ScriviFileAtomico follows links to
 * the final target and refuses read-only or non-regular files. It then lets PreparaFileNuovo write
 * and sync a temporary file in the same folder, renames it over the target and syncs the folder.
 * The GuastoScrittura hook, when set, makes a chosen phase fail as if the system had refused it.
 * Sostituisci offers an exchange-based replacement, and AttendiSenzaScrittori waits for writers to
 * close a file.
 */
#include "core/FileDisco.h"

#include "core/Percorsi.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tempix {

// Takes the folder of a path from its last slash: "a/b" gives "a", "/x" gives "/" and "x" gives
// ".".
std::string CartellaDi(const std::string& percorso) {
    const auto barra = percorso.rfind('/');
    if (barra == std::string::npos)
        return ".";
    return barra == 0 ? "/" : percorso.substr(0, barra);
}

// Turns an errno value into an Italian phrase; codes not listed fall back to the system's own
// text.
std::string DescriviErrore(int codice) {
    switch (codice) {
    case ENOSPC:
        return "spazio su disco esaurito";
    case EDQUOT:
        return "quota disco superata";
    case EFBIG:
        return "il file supera la dimensione consentita";
    case EACCES:
    case EPERM:
        return "permesso negato";
    case EROFS:
        return "il disco è in sola lettura";
    case EISDIR:
        return "il percorso è una cartella";
    case ENOTDIR:
        return "un elemento del percorso non è una cartella";
    case ENOENT:
        return "la cartella non esiste";
    case EIO:
        return "errore di lettura o scrittura sul disco";
    case ELOOP:
        return "troppi collegamenti simbolici (forse un collegamento che rimanda a sé stesso)";
    case ENOTEMPTY:
    case EEXIST:
        return "al suo posto c'è una cartella non vuota";
    default:
        return std::strerror(codice);
    }
}

std::string DescriviTipoFile(unsigned modo) {
    switch (modo & S_IFMT) {
    case S_IFREG:
        return "un file normale";
    case S_IFDIR:
        return "una cartella";
    case S_IFIFO:
        return "una FIFO (pipe con nome)";
    case S_IFCHR:
        return "un dispositivo a caratteri";
    case S_IFBLK:
        return "un dispositivo a blocchi";
    case S_IFSOCK:
        return "un socket";
    default:
        return "un file speciale";
    }
}

// Returns a descriptor for a regular file, or -1. On -1, either errore holds the system code or
// tipo names what the path is instead.
int ApriFileNormale(const std::string& percorso, int& errore, std::string& tipo) {
    errore = 0;
    tipo.clear();
    // Checked before opening: opening a device can already do something
    // (a tape rewinds, a terminal becomes ours), and a FIFO would block.
    struct stat prima {};
    if (stat(percorso.c_str(), &prima) != 0) {
        errore = errno;
        return -1;
    }
    if (!S_ISREG(prima.st_mode)) {
        tipo = DescriviTipoFile(prima.st_mode);
        return -1;
    }
    const int fd = open(percorso.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        errore = errno;
        return -1;
    }
    // The name may have been given to something else between the two looks.
    struct stat aperto {};
    if (fstat(fd, &aperto) != 0 || !S_ISREG(aperto.st_mode)) {
        errore = errno;
        // tipo names the file kind only when errno is zero here; the descriptor is closed either
        // way.
        tipo = errore == 0 ? DescriviTipoFile(aperto.st_mode) : std::string();
        close(fd);
        return -1;
    }
    return fd;
}

// Follows a chain of symbolic links, taking each relative target from the folder of the link that
// holds it. It returns the first name that is not a link or that lstat cannot read. After 40 links
// it returns empty and sets *errore to ELOOP.
std::string DestinazioneFinale(const std::string& percorso, int* errore) {
    std::string attuale = percorso;
    // The same limit the system puts on a path's links.
    for (int salti = 0; salti < 40; ++salti) {
        struct stat st {};
        if (lstat(attuale.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return attuale;
        // Sized from st_size plus one, or 256 when st_size is zero, so a result that fills the
        // buffer shows the link grew after lstat.
        std::string bersaglio(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        const ssize_t n = readlink(attuale.c_str(), bersaglio.data(), bersaglio.size());
        if (n < 0 || static_cast<std::size_t>(n) >= bersaglio.size()) {
            // Changed under us: look again.
            if (n < 0)
                return attuale;
            continue;
        }
        bersaglio.resize(static_cast<std::size_t>(n));
        attuale = bersaglio.starts_with('/') ? bersaglio : CartellaDi(attuale) + "/" + bersaglio;
    }
    if (errore)
        *errore = ELOOP;
    return {};
}

// True when the user-write bit is clear, or when another user owns the file and the
// effective-identity access check is refused with EACCES. False for a missing or non-regular file.
bool FileInSolaLettura(const std::string& percorso) {
    struct stat st {};
    if (stat(percorso.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if ((st.st_mode & S_IWUSR) == 0)
        return true;
    return st.st_uid != geteuid() && faccessat(AT_FDCWD, percorso.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// Writes the content to a new temporary file beside the destination and syncs it. On success
// temporaneo names that file; on failure nothing is left behind.
Esito PreparaFileNuovo(const std::string& destinazione, std::string_view contenuto, const GuastoScrittura& guasto,
                       unsigned permessiNuovo, std::string& temporaneo) {
    auto fallisce = [&](FaseScrittura fase) { return guasto && guasto(fase); };
    temporaneo.clear();
    const std::string cartella = CartellaDi(destinazione);
    struct stat vecchio {};
    const bool esiste = stat(destinazione.c_str(), &vecchio) == 0 && S_ISREG(vecchio.st_mode);
    std::string nome = destinazione + ".tmp-XXXXXX";
    // mkostemp creates the file with mode 0600, so a new file whose permessiNuovo is 0600 needs no
    // fchmod.
    const int fd = fallisce(FaseScrittura::Apertura) ? (errno = EIO, -1) : mkostemp(nome.data(), O_CLOEXEC);
    if (fd < 0)
        return Esito::Fallito("impossibile creare un file nella cartella " + cartella + " (" + DescriviErrore(errno) +
                              ")");
    auto annulla = [&](std::string_view cosa) {
        const int codice = errno;
        close(fd);
        unlink(nome.c_str());
        return Esito::Fallito(std::string(cosa) + " (" + DescriviErrore(codice) + ")");
    };
    if (esiste) {
        // The replaced file keeps its owner and group (a save run as root
        // must not give the user's file to root), then its permissions:
        // chown clears the set-id bits. Where the owner cannot be given
        // (an ordinary user), the file stays the writer's own.
        if (vecchio.st_uid != geteuid() || vecchio.st_gid != getegid())
            if (fchown(fd, vecchio.st_uid, vecchio.st_gid) != 0)
                fchown(fd, static_cast<uid_t>(-1), vecchio.st_gid);
        fchmod(fd, vecchio.st_mode & 07777);
    } else if (permessiNuovo != 0600) {
        // umask can only be read by setting it, so it is set to 0 and restored at once, and the
        // new mode is masked like an ordinary create: 0666 with umask 022 gives 0644.
        const mode_t maschera = umask(0);
        umask(maschera);
        fchmod(fd, static_cast<mode_t>(permessiNuovo) & ~maschera & 07777);
    }

    auto scrivi = [fd](std::string_view parte) {
        while (!parte.empty()) {
            const ssize_t n = write(fd, parte.data(), parte.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            parte.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    };
    // Written in two halves so the MetaScrittura fault can fail between them, leaving a
    // half-written temporary file to clean up.
    const std::size_t meta = contenuto.size() / 2;
    if (fallisce(FaseScrittura::Scrittura)) {
        errno = ENOSPC;
        return annulla("scrittura non riuscita");
    }
    if (!scrivi(contenuto.substr(0, meta)))
        return annulla("scrittura non riuscita");
    if (fallisce(FaseScrittura::MetaScrittura)) {
        errno = ENOSPC;
        return annulla("scrittura non riuscita");
    }
    if (!scrivi(contenuto.substr(meta)))
        return annulla("scrittura non riuscita");
    if (fallisce(FaseScrittura::Sincronizzazione)) {
        errno = EIO;
        return annulla("scrittura su disco non riuscita");
    }
    if (fsync(fd) != 0)
        return annulla("scrittura su disco non riuscita");
    // close can still report a delayed write error. The descriptor is already gone by then, so
    // annulla cannot be used and the file is unlinked here.
    if (close(fd) != 0) {
        const int codice = errno;
        unlink(nome.c_str());
        return Esito::Fallito("scrittura su disco non riuscita (" + DescriviErrore(codice) + ")");
    }
    temporaneo = std::move(nome);
    return Esito::Riuscito();
}

// Returns 0 on success, with come telling what happened, or an errno code. Scambiato swaps the
// temporary with an existing destination, so the old file then sits under the temporary name.
// Creato places the file where none was. NonScambiabile, also returned for a Scambio fault or an
// unsupported exchange, leaves the rename to the caller.
int Sostituisci(const std::string& temporaneo, const std::string& destinazione, const GuastoScrittura& guasto,
                Sostituzione& come) {
    auto fallisce = [&](FaseScrittura fase) { return guasto && guasto(fase); };
    come = Sostituzione::NonScambiabile;
    const bool scambiabile = !fallisce(FaseScrittura::Scambio);
    if (fallisce(FaseScrittura::Rinomina))
        return EIO;
    if (!scambiabile)
        return 0;
    // Twice at most: a file that appears between the two tries is exchanged.
    for (int giro = 0; giro < 2; ++giro) {
        if (renameat2(AT_FDCWD, temporaneo.c_str(), AT_FDCWD, destinazione.c_str(), RENAME_EXCHANGE) == 0) {
            come = Sostituzione::Scambiato;
            return 0;
        }
        // ENOENT means there is no destination to exchange with, so a no-replace rename is tried
        // instead. If a file appeared meanwhile (EEXIST), the loop tries the exchange again.
        if (errno != ENOENT)
            break;
        if (renameat2(AT_FDCWD, temporaneo.c_str(), AT_FDCWD, destinazione.c_str(), RENAME_NOREPLACE) == 0) {
            come = Sostituzione::Creato;
            return 0;
        }
        if (errno != EEXIST)
            break;
    }
    const int codice = errno;
    if (codice == EINVAL || codice == ENOSYS || codice == EOPNOTSUPP || codice == ENOTSUP)
        return 0; // NonScambiabile: the caller renames
    return codice;
}

// Syncing a folder makes the renames in it durable; failures to open or sync it are ignored.
void SincronizzaCartella(const std::string& cartella, const GuastoScrittura& guasto) {
    if (guasto && guasto(FaseScrittura::SincronizzazioneCartella))
        return;
    if (const int dir = open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

// True when the file could be leased for reading within about limiteMs, polling every 200
// microseconds while the system answers EAGAIN. False for any other error, for a link (O_NOFOLLOW)
// or on timeout.
bool AttendiSenzaScrittori(const std::string& percorso, int limiteMs) {
    const int fd = open(percorso.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // A read lease is granted only while nobody has the file open for
    // writing; it is given back at once, so no one is ever kept waiting.
    const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(limiteMs);
    bool libero = false;
    for (;;) {
        if (fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
            fcntl(fd, F_SETLEASE, F_UNLCK);
            libero = true;
            break;
        }
        if (errno != EAGAIN || std::chrono::steady_clock::now() >= fine)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    close(fd);
    return libero;
}

Esito ScriviFileAtomico(const std::string& percorso, std::string_view contenuto, const GuastoScrittura& guasto,
                        unsigned permessiNuovo) {
    int codiceLegami = 0;
    // A link is written through: its target is replaced in the target's own
    // folder, so the link and whatever keeps the target in sync both see it.
    const std::string destinazione = DestinazioneFinale(percorso, &codiceLegami);
    if (destinazione.empty())
        return Esito::Fallito("impossibile seguire il collegamento " + percorso + " (" + DescriviErrore(codiceLegami) +
                              ")");
    const std::string cartella = CartellaDi(destinazione);
    std::error_code ec;
    // create_directories succeeds when the folder already exists, so only a real failure stops the
    // save.
    std::filesystem::create_directories(cartella, ec);
    if (ec)
        return Esito::Fallito("impossibile creare la cartella " + cartella + " (" + DescriviErrore(ec.value()) + ")");
    if (FileInSolaLettura(destinazione))
        return Esito::Fallito("il file " + destinazione + " è in sola lettura");
    // A FIFO, a device or a folder under the name is not ours to replace.
    struct stat vecchio {};
    if (stat(destinazione.c_str(), &vecchio) == 0 && !S_ISREG(vecchio.st_mode))
        return Esito::Fallito("il file " + destinazione + " non è un file normale ma " +
                              DescriviTipoFile(vecchio.st_mode));
    std::string temporaneo;
    if (Esito pronto = PreparaFileNuovo(destinazione, contenuto, guasto, permessiNuovo, temporaneo); !pronto)
        return pronto;
    // rename replaces the target in one step, so readers see either the old content or the whole
    // new one.
    const bool rinominaFallita = guasto && guasto(FaseScrittura::Rinomina)
                                     ? (errno = EIO, true)
                                     : rename(temporaneo.c_str(), destinazione.c_str()) != 0;
    if (rinominaFallita) {
        const int codice = errno;
        unlink(temporaneo.c_str());
        return Esito::Fallito("impossibile sostituire il file " + destinazione + " (" + DescriviErrore(codice) + ")");
    }
    // The rename itself is durable only once the folder is synced. The file
    // is already replaced, so a failure here is not one of the save.
    SincronizzaCartella(cartella, guasto);
    return Esito::Riuscito();
}

// Writes the content into the temporary folder under nome and gives its path back in percorso; on
// failure the reason names that path.
Esito ScriviFileTemporaneo(std::string_view nome, std::string_view contenuto, std::string& percorso) {
    percorso.clear();
    std::string motivo;
    const std::string cartella = CartellaTemporanea(&motivo);
    if (cartella.empty())
        return Esito::Fallito(motivo);
    percorso = cartella + std::string(nome);
    // An empty file must never look like a written one.
    if (Esito scritto = ScriviFileAtomico(percorso, contenuto); !scritto)
        return Esito::Fallito("Il file " + percorso + " non è stato scritto: " + scritto.motivo + ".");
    return Esito::Riuscito();
}

} // namespace tempix
