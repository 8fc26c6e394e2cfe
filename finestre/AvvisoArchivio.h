#pragma once
// The archive's changes as a Qt signal: every open window connects to
// `cambiato` and shows the archive afresh, so none acts on a stale table.
// When the user comes back to the program, the file is looked at again, so
// a change made meanwhile by another program shows at once.
#include <QObject>

namespace tempix {

class AvvisoArchivio : public QObject {
    Q_OBJECT
public:
    // The one notice of the program, made on first use.
    static AvvisoArchivio& Istanza();

signals:
    void cambiato();

private:
    explicit AvvisoArchivio(QObject* parent);
};

} // namespace tempix
