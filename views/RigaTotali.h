#pragma once
// The totals under the year and the multi-year grid: one bold label per
// column, as wide as its column and aligned like it, each named as the core
// names the totals (riepiloghi::EtichetteTotaliAnno).
#include "core/Riepiloghi.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace tempix {

class ListGrid;

class RigaTotali : public QWidget {
    Q_OBJECT
public:
    RigaTotali(const ListGrid& griglia, QWidget* parent);

    // The texts of the labels this row holds; the widths follow the grid's columns.
    void Mostra(const riepiloghi::Etichette& etichette);

private:
    const ListGrid& griglia_;
    std::vector<QLabel*> etichette_;
};

// A bold label of totals named `nome`.
QLabel* EtichettaTotale(const char* nome, QWidget* parent);

} // namespace tempix
