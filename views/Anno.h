#pragma once
// The year view: one row per month of the year it was opened for, up to its
// last month with lines, the year totals under the grid, the year's chart,
// the report commands, and the drill-down to a month.
#include <QWidget>

class QLabel;

namespace tempix {

class GraficoOre;
class ListGrid;
class RigaTotali;

class Anno : public QWidget {
    Q_OBJECT

public:
    explicit Anno(int anno, QWidget* parent = nullptr);

    ListGrid* Griglia() const { return grid_; }
    int AnnoVista() const { return anno_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void ImpostaFinestra();
    void Carica(); // rows and totals from the archive as it is now
    void ListGrid1_DblClick();

    int anno_ = 0;
    ListGrid* grid_ = nullptr;
    RigaTotali* totali_ = nullptr;
    QLabel* diffOre_ = nullptr;
    GraficoOre* grafico_ = nullptr;
    bool chiusa_ = false;
    bool doppioClicSuRiga_ = true;
};

} // namespace tempix
