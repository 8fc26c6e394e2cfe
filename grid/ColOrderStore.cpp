/*
 * Stores and restores the display order of a grid's columns in a per-user INI settings file.
 * WriteColOrder writes one key per display position inside the grid's group and flushes at once.
 * ReadColOrder reads each position, drops unreadable, out-of-range or repeated column numbers,
 * then fills the open positions with the unplaced columns in increasing order.
 */
#include "grid/ColOrderStore.h"

#include <QSettings>

namespace tempix {

std::unique_ptr<QSettings> OpenColOrderStore() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tempix"),
                                       QStringLiteral("Tempix timbratura"));
}

void WriteColOrder(QSettings& settings, const QString& gridName, const std::vector<int>& order) {
    settings.beginGroup(gridName);
    for (size_t position = 0; position < order.size(); ++position)
        settings.setValue(QString::number(position), QString::number(order[position]));
    settings.endGroup();
    // Flushes to the file now rather than waiting for the settings object to be destroyed.
    settings.sync();
}

std::vector<int> ReadColOrder(QSettings& settings, const QString& gridName, int count) {
    // A negative count gives an empty order, and the loop below does not run.
    std::vector<int> order(static_cast<size_t>(std::max(count, 0)), -1);
    std::vector<bool> placed(order.size(), false);
    settings.beginGroup(gridName);
    for (int position = 0; position < count; ++position) {
        const QString key = QString::number(position);
        int column = position;
        if (settings.contains(key)) {
            bool ok = false;
            // The value is read as trimmed text, so " 3" still parses. Non-numeric text leaves the
            // position open at -1.
            column = settings.value(key).toString().trimmed().toInt(&ok);
            if (!ok)
                continue;
        }
        // Example with count 3 and keys "0" = "2", "1" = "2" and no key "2". Position 0 takes
        // column 2; position 1 repeats column 2 and stays open; position 2 defaults to column 2,
        // already placed, and stays open.
        if (column < 0 || column >= count || placed[static_cast<size_t>(column)])
            continue;
        order[static_cast<size_t>(position)] = column;
        placed[static_cast<size_t>(column)] = true;
    }
    settings.endGroup();
    int next = 0;
    for (int& column : order) {
        if (column >= 0)
            continue;
        // The open positions equal the unplaced columns in number, so next never runs past count.
        // In the example, positions 1 and 2 receive 0 and 1, giving {2, 0, 1}.
        while (placed[static_cast<size_t>(next)])
            ++next;
        column = next;
        placed[static_cast<size_t>(next)] = true;
    }
    return order;
}

} // namespace tempix
