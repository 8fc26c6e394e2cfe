#pragma once
// The grid written as a comma-separated file on the user's desktop.
#include <QByteArray>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tempix {

// One line of the file in Windows-1252: every field followed by ",", the line ended by CR LF.
// A field holding a comma, a double quote or a line break is put in double quotes with its
// quotes doubled, so that no cell can shift the columns after it; other fields are written as
// they are. Characters Windows-1252 cannot hold become "?".
QByteArray CsvLine(const QStringList& fields);

// A failed write: the error number and its description as the export shows them.
struct ExportFailure {
    int number = 0;
    QString description;
};

// Writes the file through a temporary file in the same folder (flushed to disk, then renamed
// over any older file), so an interrupted export never leaves half a file behind.
std::optional<ExportFailure> WriteFileReplacing(const QString& path, const QByteArray& bytes);

class GridExport {
public:
    // How the export talks to the user; by default a message box.
    using Messenger = std::function<void(const QString& text, const QString& title, QMessageBox::Icon icon)>;
    static void SetMessenger(Messenger messenger);
    // Where the desktop is; by default the system's desktop folder (empty = none known).
    static void SetDesktopFolder(std::function<QString()> folder);

    // Writes `content` as strGridName.csv on the desktop and tells the user how it went.
    static void Export(const QString& strGridName, const QByteArray& content);
};

} // namespace tempix
