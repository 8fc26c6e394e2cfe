/*
 * Builds a row of bold total labels, one per name in EtichetteTotaliAnno, with no spacing between
 * them. Each label can therefore take the pixel width of the grid column with the same index.
 * Mostra sets texts by label name and re-reads the grid's widths, visibility and alignment, so
 * calling it again picks up changed columns.
 */
#include "views/RigaTotali.h"

#include "grid/ListGrid.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tempix {

QLabel* EtichettaTotale(const char* nome, QWidget* parent) {
    auto* l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QString::fromLatin1(nome));
    QFont grassetto = l->font();
    grassetto.setBold(true);
    l->setFont(grassetto);
    return l;
}

RigaTotali::RigaTotali(const ListGrid& griglia, QWidget* parent) : QWidget(parent), griglia_(griglia) {
    auto* riga = new QHBoxLayout(this);
    riga->setSpacing(0);
    // The left margin equals the grid's frame width, so the first label starts where the first
    // column starts.
    riga->setContentsMargins(griglia.frameWidth(), 0, 0, 0);
    for (const std::string_view nome : riepiloghi::EtichetteTotaliAnno) {
        auto* l = EtichettaTotale(std::string(nome).c_str(), this);
        l->setContentsMargins(3, 0, 3, 0);
        etichette_.push_back(l);
        riga->addWidget(l);
    }
    riga->addStretch(1);
    // An empty map changes no text, so the labels keep "0", but the column widths are applied at
    // once.
    Mostra({});
}

void RigaTotali::Mostra(const riepiloghi::Etichette& etichette) {
    for (std::size_t i = 0; i < etichette_.size(); ++i) {
        QLabel* l = etichette_[i];
        const int c = static_cast<int>(i);
        if (const auto it = etichette.find(l->objectName().toStdString()); it != etichette.end())
            l->setText(QString::fromStdString(it->second));
        // The widths the grid lays its columns out with, so each total sits under its column.
        if (c < griglia_.Cols()) {
            // Hidden columns get width 0; labels past the grid's column count keep their current
            // width and alignment.
            l->setFixedWidth(griglia_.ColVisible(c) ? griglia_.ColPixelWidth(c) : 0);
            const int a = griglia_.ColAlignment(c);
            l->setAlignment((a == 6 ? Qt::AlignRight : a == 5 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        }
    }
}

} // namespace tempix
