#pragma once
// What the year view and the multi-year view share around their grid: the
// totals under its columns, the chart, and a bottom row with "Pari a ore:",
// the report commands (Ctrl+P) and the close button (Esc). The grid, the
// totals and the chart scroll together when the window is too small for
// them, so the totals stay under their columns.
#include "finestre/Stampe.h"

class QLabel;
class QWidget;

namespace tempix {

class GraficoOre;
class ListGrid;
class RigaTotali;

struct ParteRiepilogo {
    RigaTotali* totali = nullptr;
    GraficoOre* grafico = nullptr;
    QLabel* diffOre = nullptr; // lblDiffOre
};

// Lays out the whole view around `griglia`; `nomeChiudi` is the close button's objectName.
ParteRiepilogo ImpaginaRiepilogo(QWidget* vista, ListGrid* griglia, const QString& testoStampa,
                                 const PeriodoVista& periodo, const char* nomeChiudi);

} // namespace tempix
