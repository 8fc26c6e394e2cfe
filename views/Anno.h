#pragma once
// The year view: one row per month of the year it was opened for, up to its
// last month with lines, the year totals under the grid, and the drill-down
// to a month.
#include <QHash>
#include <QWidget>

#include <string_view>

class QLabel;
class QHBoxLayout;

namespace tempix {

class ListGrid;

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
    void cmdStampa_Click();
    QLabel* Totale(std::string_view nome);

    int anno_ = 0;
    ListGrid* grid_ = nullptr;
    QHBoxLayout* totali_ = nullptr;
    QHash<QString, QLabel*> valori_;
    bool chiusa_ = false;
    bool doppioClicSuRiga_ = true;
};

} // namespace tempix
