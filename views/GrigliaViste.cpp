#include "views/GrigliaViste.h"

#include <QStringList>

#include <algorithm>

namespace tempix::griglia {

void ImpostaAspetto(ListGrid& g) {
    // Selection, text and row colours come from the window's palette and the grid takes the window's font,
    // so a dark or high-contrast theme and a larger font reach the lists. The light blue lines and the
    // focus colour stay the program's own: they carry no text.
    g.SetGridColor(0xF9BE96);
    g.SetFocusRectColor(0x96FFFE);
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
        const char* titolo;
        float larghezza;
        int allineamento;
        int tipo;
        bool visibile;
    };
    static constexpr Colonna colonne[] = {
        {"Giorno", 1000, 4, 0, true},   {"Data", 1000, 5, 0, true},         {"Entrata", 1000, 6, 0, true},
        {"Uscita", 1000, 6, 0, true},   {"Salto riposo", 1000, 5, 3, true}, {"Servizio", 2000, 4, 0, true},
        {"Ore lav.", 1000, 6, 0, true}, {"Previste", 1000, 6, 0, true},     {"Differenza", 1000, 6, 0, true},
        {"Indice", 1000, 5, 1, false},
    };
    for (const auto& c : colonne)
        g.AddColumn(QString::fromUtf8(c.titolo), c.larghezza, c.allineamento, c.tipo, QString(), QString(), 4, false, 0,
                    c.visibile, true);
    AdattaColonne(g, ColonnaServizio);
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

int AltezzaPerRighe(const ListGrid& g, int righe) {
    return g.HeaderHeight() + righe * g.DefaultRowHeight() + 2 * g.frameWidth() + 2;
}

std::string Cella(const ListGrid& g, int riga, int colonna) {
    return g.CellText(riga, colonna).toStdString();
}

} // namespace tempix::griglia
