/*
 * Replaces a file so readers see either its old or its new content. The data goes to a uniquely
 * named temporary file beside the target, is flushed to disk and is renamed over the target, and
 * then the directory is flushed too. DescriviErrore turns errno values into Italian texts used in
 * the failure reasons. Once the temporary file exists, every failure path removes it before
 * returning.
 */
#include "core/ScritturaAtomica.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tempix {

// Codes not listed fall back to the system's strerror text.
std::string DescriviErrore(int codice) {
    switch (codice) {
    case ENOSPC:
        return "spazio su disco esaurito";
    case EDQUOT:
        return "quota disco superata";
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
    case ENOTEMPTY:
    // rename over a non-empty directory reports one of these codes.
    case EEXIST:
        return "al suo posto c'è una cartella non vuota";
    default:
        return std::strerror(codice);
    }
}

Esito ScriviFileAtomico(const std::string& percorso, std::string_view contenuto, unsigned permessi) {
    const std::size_t barra = percorso.rfind('/');
    // The folder keeps its trailing slash for messages and the final directory sync. A path with
    // no slash means the current directory.
    const std::string cartella = barra == std::string::npos ? "." : percorso.substr(0, barra + 1);
    // The temporary name sits in the target's directory so that rename stays within one file
    // system.
    std::string temporaneo = percorso + ".tmp-XXXXXX";
    const int fd = mkostemp(temporaneo.data(), O_CLOEXEC);
    if (fd < 0)
        return Esito::Fallito("impossibile creare un file nella cartella " + cartella + " (" + DescriviErrore(errno) +
                              ")");
    auto annulla = [&](std::string_view cosa) {
        // errno is saved first because close and unlink may overwrite it.
        const int codice = errno;
        close(fd);
        unlink(temporaneo.c_str());
        return Esito::Fallito(std::string(cosa) + " (" + DescriviErrore(codice) + ")");
    };
    // mkostemp makes the file 0600: give it what a new file would get, or the
    // permissions of the file it replaces.
    struct stat vecchio {};
    if (stat(percorso.c_str(), &vecchio) == 0 && S_ISREG(vecchio.st_mode)) {
        fchmod(fd, vecchio.st_mode & 07777);
    } else {
        // umask can only be read by setting it, so it is set to 0 and put back at once.
        const mode_t maschera = umask(0);
        umask(maschera);
        fchmod(fd, static_cast<mode_t>(permessi) & ~maschera & 07777);
    }
    // write may store less than asked, so the loop resumes from where it stopped and retries calls
    // interrupted by a signal.
    for (std::size_t scritti = 0; scritti < contenuto.size();) {
        const ssize_t n = write(fd, contenuto.data() + scritti, contenuto.size() - scritti);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return annulla("scrittura non riuscita");
        }
        scritti += static_cast<std::size_t>(n);
    }
    // Flushing before rename keeps the target's name from ever pointing at data not yet on disk.
    if (fsync(fd) != 0)
        return annulla("scrittura su disco non riuscita");
    if (close(fd) != 0) {
        const int codice = errno;
        unlink(temporaneo.c_str());
        return Esito::Fallito("scrittura su disco non riuscita (" + DescriviErrore(codice) + ")");
    }
    if (rename(temporaneo.c_str(), percorso.c_str()) != 0) {
        const int codice = errno;
        unlink(temporaneo.c_str());
        return Esito::Fallito("impossibile sostituire il file " + percorso + " (" + DescriviErrore(codice) + ")");
    }
    // Flushing the directory makes the rename itself durable. If the directory cannot be opened,
    // the write still counts as done.
    if (const int dir = open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return Esito::Riuscito();
}

} // namespace tempix
