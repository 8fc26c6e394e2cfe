/*
 * Builds a titled box with a two-column grid. Each caption and name pair adds a caption on the
 * left and a right-aligned value label on the right. The value label starts at "0", carries the
 * pair's name and is stored under that name in the caller's hash.
 */
#include "views/PannelloStatistiche.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace tempix {

QGroupBox* PannelloStatistiche(QWidget* parent, const QString& titolo,
                               std::initializer_list<std::pair<const char*, const char*>> righe,
                               QHash<QString, QLabel*>& valori) {
    auto* riquadro = new QGroupBox(titolo, parent);
    auto* layout = new QGridLayout(riquadro);
    layout->setColumnStretch(0, 1);
    layout->setHorizontalSpacing(12);
    int r = 0;
    for (const auto& [didascalia, nome] : righe) {
        layout->addWidget(new QLabel(QString::fromUtf8(didascalia), riquadro), r, 0);
        auto* valore = new QLabel(QStringLiteral("0"), riquadro);
        valore->setObjectName(QString::fromUtf8(nome));
        valore->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The minimum width fits "-0000.00" in the label's own font, so values up to that length
        // do not resize the column.
        valore->setMinimumWidth(valore->fontMetrics().horizontalAdvance(QStringLiteral("-0000.00")));
        valore->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(valore, r, 1);
        // QHash::insert replaces an existing entry, so a repeated name keeps only the last label.
        valori.insert(valore->objectName(), valore);
        ++r;
    }
    return riquadro;
}

} // namespace tempix
