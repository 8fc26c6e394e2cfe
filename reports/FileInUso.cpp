#include "reports/FileInUso.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tempix {
namespace {

// True when another process holds a POSIX record lock anywhere on the file.
// Such locks and flock() locks are independent on Linux, so both are asked.
bool HaBloccoPosix(int fd) {
    struct flock richiesta {};
    richiesta.l_type = F_WRLCK;
    richiesta.l_whence = SEEK_SET;
    richiesta.l_start = 0;
    richiesta.l_len = 0;
    if (fcntl(fd, F_GETLK, &richiesta) != 0)
        return false;
    return richiesta.l_type != F_UNLCK;
}

} // namespace

// Linux has no mandatory locks: "in use" can only mean that another process
// holds an advisory lock on the file. Viewers that open a PDF without locking
// it are not seen; for them the file counts as free, and that is harmless
// because the new report replaces the file by a rename, which leaves the
// viewer's open copy intact.
std::int16_t VerificaFileInUso(const std::string& percorso) {
    const int fd = ::open(percorso.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? FileMancante : FileOccupato;
    std::int16_t esito = FileLibero;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        esito = FileOccupato;
    else
        flock(fd, LOCK_UN);
    if (esito == FileLibero && HaBloccoPosix(fd))
        esito = FileOccupato;
    ::close(fd);
    return esito;
}

} // namespace tempix
