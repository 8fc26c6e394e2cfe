#include "views/GrigliaViste.h"

#include "core/Riepiloghi.h"

#include <QKeyEvent>
#include <QStringList>

#include <algorithm>

namespace tempix::griglia {

void ImpostaAspetto(ListGrid& g) {
    // Selection, text and row colours come from the window's palette and the grid takes the window's font,
    // so a dark or high-contrast theme and a larger font reach the lists. The light blue lines and the
    // focus colour stay the program's own: they carry no text.
    g.SetGridColor(0xF9BE96);
    g.SetFocusRectColor(0x96FFFE);
    // A window narrower than its columns (a small screen, a large scale) scrolls them sideways.
    g.SetScrollBars(3);
}

void AdattaColonne(ListGrid& g, int elastica) {
    g.SetAutoFitColumns(true);
    g.SetStretchColumn(elastica);
}

void ImpostaFuoco(ListGrid& g) {
    g.SetFocusRectHide(true);
    g.SetFocusRectMode(1);
    g.SetFocusRowHighlight(true);
    g.SetFocusRowHighlightStyle(0);
}

void ColonneGiorno(ListGrid& g) {
    struct Colonna {
        float larghezza;
        int allineamento;
        int tipo;
        bool visibile;
    };
    // The columns titled riepiloghi::TitoliGiorno; the last, the archive index, stays hidden. The date,
    // the times, the hours and the difference sort by the keys their rows are filled with.
    static constexpr Colonna colonne[] = {
        {1000, 4, 0, true}, {1000, 5, 2, true}, {1000, 6, 1, true}, {1000, 6, 1, true}, {1000, 5, 3, true},
        {2000, 4, 0, true}, {1000, 6, 1, true}, {1000, 6, 1, true}, {1000, 6, 1, true}, {1000, 5, 1, false},
    };
    for (std::size_t i = 0; i < std::size(colonne); ++i) {
        const std::string_view titolo = riepiloghi::TitoliGiorno[i];
        const Colonna& c = colonne[i];
        g.AddColumn(QString::fromUtf8(titolo.data(), static_cast<qsizetype>(titolo.size())), c.larghezza,
                    c.allineamento, c.tipo, QString(), QString(), 4, false, 0, c.visibile, true);
    }
    AdattaColonne(g, ColonnaServizio);
}

std::vector<std::size_t> Ordine(const ListGrid& g) {
    std::vector<std::size_t> ordine;
    ordine.reserve(static_cast<std::size_t>(std::max(g.Rows(), 0)));
    for (int r = 0; r < g.Rows(); ++r)
        ordine.push_back(static_cast<std::size_t>(g.RowData(r)));
    return ordine;
}

int TastoSemplice(const QEvent* evento) {
    if (evento->type() != QEvent::KeyPress)
        return 0;
    const auto* tasto = static_cast<const QKeyEvent*>(evento);
    if ((tasto->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return 0;
    return tasto->key() == Qt::Key_Enter ? Qt::Key_Return : tasto->key();
}

bool SuUnaRiga(const ListGrid& g, const QPoint& punto) {
    for (int r = std::max(g.TopRow(), 0); r < g.Rows(); ++r) {
        const QRect riga = g.CellRect(r, 0);
        if (riga.isEmpty() || riga.top() > punto.y())
            break;
        if (punto.y() <= riga.bottom())
            return true;
    }
    return false;
}

int LarghezzaMinima(const ListGrid& g) {
    return std::min(g.NaturalWidth(), 16 * g.fontMetrics().averageCharWidth() * 2) + 2 * g.frameWidth();
}

int AltezzaPerRighe(const ListGrid& g, int righe) {
    return g.HeaderHeight() + righe * g.DefaultRowHeight() + 2 * g.frameWidth() + 2;
}

std::string Cella(const ListGrid& g, int riga, int colonna) {
    return g.CellText(riga, colonna).toStdString();
}

} // namespace tempix::griglia
