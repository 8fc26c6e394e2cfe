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

// `testo` is the box's text after the change and `cursore` its caret;
// `scrittoPrima` is the part the user had typed before it (the text before
// the caret, or before the completed part the typing replaces). Only a
// change that added text at the end of the typed part completes: the first
// entry beginning with the typed part (letter case ignored) is chosen;
// without one the box keeps exactly the typed part. The caret stays after
// the typed characters. Any other change (a deletion, nothing typed before
// the caret) leaves the text as it is, so "Notte" stays "Notte" even when
// "Notte lunga" is in the list.
Completato Completa(const QString& testo, int cursore, const QStringList& voci, const QString& scrittoPrima = {});

} // namespace tempix
