#pragma once
// The archive's changes as a Qt signal: every open window connects to
// `cambiato` and shows the archive afresh, so none acts on a stale table.
// When the user comes back to the program, the file is looked at again, so
// a change made meanwhile by another program shows at once. When that change
// lost days, the user is asked first whether to put them back.
#include "core/StatoArchivio.h"

#include <QObject>
#include <QString>

namespace tempix {

// The question asked when the archive file lost days the program had open:
// "Il file dell'archivio ora contiene 0 giorni; ne erano aperti 3.001. ..."
QString TestoPerditaArchivio(const PerditaArchivio& perdita);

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
