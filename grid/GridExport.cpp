/*
 * Writes grid content as a CSV file on the desktop and tells the user how it went. CsvLine builds
 * each line through AppendField. Export picks the folder, checks the name and hands path and bytes
 * to WriteFileReplacing; any ExportFailure it returns becomes an error message. The messenger and
 * desktop-folder overrides live in function-local statics that GridExport's static setters fill.
 * When they are unset, a modal message box and the system desktop folder are used.
 */
#include "grid/GridExport.h"

#include "core/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tempix {

namespace {

const QString kTitolo = QStringLiteral("Tempix timbratura");

GridExport::Messenger& Messenger() {
    static GridExport::Messenger messenger;
    return messenger;
}

std::function<QString()>& DesktopFolder() {
    static std::function<QString()> folder;
    return folder;
}

// Each message goes to the installed messenger when there is one; otherwise a modal box with a
// single Ok button blocks until it is closed.
void Tell(const QString& text, const QString& title, QMessageBox::Icon icon) {
    if (Messenger()) {
        Messenger()(text, title, icon);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    box.exec();
}

// The numbers and descriptions the export has always shown for file errors.
ExportFailure FailureFromErrno(int error) {
    // Several errno values share one pair, e.g. EPERM and EROFS give the same pair as EACCES; any
    // value not listed falls to the default pair.
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return {76, QStringLiteral("Path not found")};
    case EACCES:
    case EPERM:
    case EROFS:
        return {70, QStringLiteral("Permission denied")};
    case ENOSPC:
    case EDQUOT:
        return {61, QStringLiteral("Disk full")};
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return {52, QStringLiteral("Bad file name or number")};
    default:
        return {75, QStringLiteral("Path/File access error")};
    }
}

// Every field ends with a comma, the last included, so {"a", "b"} becomes a,b, before CsvLine adds
// CR LF. The quoting test runs on the converted bytes: a"b is written as "a""b",.
void AppendField(QByteArray& line, const QString& text) {
    const std::string bytes = Utf8ToCp1252Lossy(text.toStdString());
    if (bytes.find_first_of(",\"\r\n") == std::string::npos) {
        line.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } else {
        line.append('"');
        for (const char c : bytes) {
            if (c == '"')
                line.append('"');
            line.append(c);
        }
        line.append('"');
    }
    line.append(',');
}

} // namespace

QByteArray CsvLine(const QStringList& fields) {
    QByteArray line;
    for (const QString& field : fields)
        AppendField(line, field);
    line.append("\r\n");
    return line;
}

std::optional<ExportFailure> WriteFileReplacing(const QString& path, const QByteArray& bytes) {
    // lastIndexOf gives -1 for a name without a slash, and left(0) then makes the temporary name
    // relative to the working folder.
    const QByteArray target = QFile::encodeName(path);
    const qsizetype slash = target.lastIndexOf('/');
    // A short name of its own, so that any name the folder accepts for the export fits.
    QByteArray temporary = target.left(slash + 1) + ".tempix-csv-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return FailureFromErrno(errno);
    // This is the cleanup for failures once the file exists. errno is read at the call, before
    // close and unlink can change it.
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return FailureFromErrno(error);
    };
    // mkstemp makes the file private; the export is an ordinary document.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0)
        return fail(errno);
    qsizetype written = 0;
    // write may write fewer bytes than asked, so the loop resumes where it stopped; EINTR retries
    // the same range.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        written += n;
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    // The descriptor counts as closed even when close fails, so only unlink follows; calling fail
    // would close it a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return FailureFromErrno(error);
    }
    // rename replaces an older file of the same name in one step; on failure the older file stays
    // and the temporary one is removed.
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return FailureFromErrno(error);
    }
    return std::nullopt;
}

void GridExport::SetMessenger(Messenger messenger) {
    tempix::Messenger() = std::move(messenger);
}

void GridExport::SetDesktopFolder(std::function<QString()> folder) {
    tempix::DesktopFolder() = std::move(folder);
}

void GridExport::Export(const QString& strGridName, const QByteArray& content) {
    QString folder =
        DesktopFolder() ? DesktopFolder()() : QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty())
        Tell(QStringLiteral("Unknown error"), kTitolo, QMessageBox::NoIcon);
    const QString fileName = strGridName + QStringLiteral(".csv");
    std::optional<ExportFailure> failure;
    // The name is a file name, never a path: a separator in it would write somewhere else.
    if (strGridName.contains(u'/') || strGridName.contains(QChar(0)))
        failure = ExportFailure{52, QStringLiteral("Bad file name or number")};
    else
        failure = WriteFileReplacing(folder + u'/' + fileName, content);
    // A failure shows, for instance, "Error# 76" and "Path not found" on two lines, titled
    // ListGrid.Export, and no success message follows.
    if (failure) {
        Tell(QStringLiteral("Error# %1\n%2").arg(failure->number).arg(failure->description),
             QStringLiteral("ListGrid.Export"), QMessageBox::Critical);
        return;
    }
    Tell(QStringLiteral("File ") + fileName + QStringLiteral(" was saved to your desktop."), kTitolo,
         QMessageBox::Information);
}

} // namespace tempix
