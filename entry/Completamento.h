#pragma once
// Completion of the service box from the services already used: the text up
// to the caret is what the user typed; the rest comes from the first list
// entry that begins with it.
#include <QString>
#include <QStringList>

namespace tempix {

struct Completato {
    QString testo;
    int indice = -1; // the list entry chosen, or -1
    int cursore = 0;
};

// `testo` is the box's text after the change and `cursore` its caret. The
// first entry beginning with the typed part (letter case ignored) is chosen;
// without one the box keeps exactly the typed part. The caret stays after
// the typed characters. With nothing typed before the caret the text is left
// as it is, so the box can be cleared or edited from its start.
Completato Completa(const QString& testo, int cursore, const QStringList& voci);

} // namespace tempix
