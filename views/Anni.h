#pragma once
// The multi-year summary: one row per archived year, newest first, the
// totals of every year under it, the chart of the years, the report
// commands, and the drill-down to a year.
#include <QWidget>

class QLabel;

namespace tempix {

class GraficoOre;
class ListGrid;
class RigaTotali;

class Anni : public QWidget {
    Q_OBJECT

public:
    explicit Anni(QWidget* parent = nullptr);

    ListGrid* Griglia() const { return grid_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void ImpostaFinestra();
    void RiempiGriglia(); // caption and rows from the archive as it is now
    void ListGrid1_DblClick();

    ListGrid* grid_ = nullptr;
    RigaTotali* totali_ = nullptr;
    QLabel* diffOre_ = nullptr;
    GraficoOre* grafico_ = nullptr;
    bool chiusa_ = false;
    bool doppioClicSuRiga_ = true;
};

} // namespace tempix
