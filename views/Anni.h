#pragma once
// The multi-year summary: one row per archived year, newest first, and the
// drill-down to a year.
#include <QWidget>

namespace tempix {

class ListGrid;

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
    void cmdStampa_Click();

    ListGrid* grid_ = nullptr;
    bool chiusa_ = false;
    bool doppioClicSuRiga_ = true;
};

} // namespace tempix
