#pragma once
// What the four views do alike with their grid: its look, the ten columns of
// a day row (month view and search), and the fill of one row.
#include <QPoint>

class QEvent;
#include <QString>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tempix {

class ListGrid;

namespace griglia {

// The appearance every view gives its grid: the program's line and focus colours; everything else
// (selection, text, rows, font) follows the window.
void ImpostaAspetto(ListGrid& g);
// Focus rectangle hidden, whole current row highlighted.
void ImpostaFuoco(ListGrid& g);
// Columns at least as wide as their headings and contents at the grid's font, whatever rows come;
// `elastica` (a column number, -1 for none) takes the width the window gives beyond them.
void AdattaColonne(ListGrid& g, int elastica = -1);
// The ten day columns of the month view and the search, fitted, "Servizio" taking the spare width.
void ColonneGiorno(ListGrid& g);
inline constexpr int ColonnaServizio = 5;

// Appends a row: column 0 through AddItem, the others through CellText; returns the row.
template <std::size_t N> int AggiungiRiga(ListGrid& g, const std::array<std::string, N>& celle);
// The same, each cell that has a key sorting by it (a date column's key counts days since 1/1/1970).
template <std::size_t N>
int AggiungiRiga(ListGrid& g, const std::array<std::string, N>& celle,
                 const std::array<std::optional<long long>, N>& chiavi);

// The rows in display order, each as the position its RowData holds (the
// views store there the row's place in the order they filled it in).
std::vector<std::size_t> Ordine(const ListGrid& g);

// The key of a key press made without Ctrl, Alt or Shift (the numeric
// keypad's Enter given as Return), so a view can act on Enter or Delete on
// its rows; 0 for any other event.
int TastoSemplice(const QEvent* evento);

// Whether a point of the grid's viewport lies on one of its rows (not on the
// header or the empty band below the last row).
bool SuUnaRiga(const ListGrid& g, const QPoint& punto);

// The narrowest a grid may get in a small window: its first columns; the
// rest scroll.
int LarghezzaMinima(const ListGrid& g);

// The pixel height that shows the header and that many rows without scrolling.
int AltezzaPerRighe(const ListGrid& g, int righe);

// The cell text as UTF-8 for the plain-logic helpers.
std::string Cella(const ListGrid& g, int riga, int colonna);

} // namespace griglia
} // namespace tempix

#include "grid/ListGrid.h"

template <std::size_t N> int tempix::griglia::AggiungiRiga(ListGrid& g, const std::array<std::string, N>& celle) {
    const int r = g.AddItem(QString::fromStdString(celle[0]));
    for (std::size_t c = 1; c < N; ++c)
        g.SetCellText(r, static_cast<int>(c), QString::fromStdString(celle[c]));
    return r;
}

template <std::size_t N>
int tempix::griglia::AggiungiRiga(ListGrid& g, const std::array<std::string, N>& celle,
                                  const std::array<std::optional<long long>, N>& chiavi) {
    // QDate's day number of 1/1/1970, the grid's key for a date.
    constexpr long long giornoGiuliano1970 = 2440588;
    const int r = AggiungiRiga(g, celle);
    for (std::size_t c = 0; c < N; ++c) {
        if (!chiavi[c])
            continue;
        const int colonna = static_cast<int>(c);
        const long long chiave = *chiavi[c] + (g.ColType(colonna) == 2 ? giornoGiuliano1970 : 0);
        g.SetCellSortValue(r, colonna, static_cast<double>(chiave));
    }
    return r;
}
