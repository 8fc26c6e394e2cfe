/*
 * Picks the completion of a typed prefix from a list by a prefix match that ignores letter case.
 */
#include "finestre/Completamento.h"

#include <algorithm>

namespace tempix {

Completato Completa(const QString& testo, int cursore, const QStringList& voci, const QString& scrittoPrima) {
    const int k = std::clamp(cursore, 0, static_cast<int>(testo.size()));
    const QString scritto = testo.left(k);
    // With "N" typed before, "No" completes; shortening "Notte " to "Notte" fails the length test,
    // so the text comes back unchanged.
    if (scritto.isEmpty() || scritto.size() <= scrittoPrima.size() || !scritto.startsWith(scrittoPrima))
        return {testo, -1, k};
    for (int i = 0; i < voci.size(); ++i)
        if (voci[i].startsWith(scritto, Qt::CaseInsensitive))
            return {voci[i], i, k};
    return {scritto, -1, k};
}

} // namespace tempix
