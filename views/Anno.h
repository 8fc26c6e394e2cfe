#pragma once
// The year view: one row per month of AnnoSelezionato up to its last month
// with lines, the year totals under the grid, and the drill-down to a month.
#include <QHash>
#include <QWidget>

class QLabel;
class QHBoxLayout;

namespace tempix {

class ListGrid;

class Anno : public QWidget {
    Q_OBJECT

public:
    explicit Anno(QWidget* parent = nullptr);

    ListGrid* Griglia() const { return grid_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void ImpostaFinestra();
    void RiempiGriglia();
    void MostraTotali();
    void ListGrid1_DblClick();
    void cmdStampa_Click();
    QLabel* Totale(const char* nome);

    ListGrid* grid_ = nullptr;
    QHBoxLayout* totali_ = nullptr;
    QHash<QString, QLabel*> valori_;
    bool chiusa_ = false;
    bool doppioClicSuRiga_ = true;
};

} // namespace tempix
