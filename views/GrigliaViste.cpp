#include "views/GrigliaViste.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace tempix::griglia {

void ImpostaAspetto(ListGrid& g) {
    // The grids were designed in MS Sans Serif 8.25 pt. Where it is missing, Liberation Sans (Arial's
    // metrics) stands in: the wider default face would cut the captions of the 1000-twip columns.
    QFont carattere;
    for (const char* famiglia : {"MS Sans Serif", "Liberation Sans", "Arial"})
        if (QFontDatabase::hasFamily(QString::fromUtf8(famiglia))) {
            carattere.setFamily(QString::fromUtf8(famiglia));
            break;
        }
    carattere.setPointSizeF(8.25);
    g.SetFont(carattere);
    g.SetBackColorSel(0xC56A31);
    g.SetForeColorSel(0xFFFFFF);
    g.SetThemeCustomColorFrom(0xFCE1CB);
    g.SetThemeCustomColorTo(0xE0A57D);
    g.SetGridColor(0xF9BE96);
    g.SetFocusRectColor(0x96FFFE);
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
