#pragma once
// The search: the days of a year, or of one month of it, that were worked in
// one service, were skipped rest days, or fell on a weekday holiday.
#include <QHash>
#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QRadioButton;

namespace tempix {

class ListGrid;

class Ricerca : public QWidget {
    Q_OBJECT

public:
    explicit Ricerca(QWidget* parent = nullptr);

    ListGrid* Griglia() const { return grid_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void ImpostaFinestra();
    void PreparaRicerca();
    void CaricaMesiRicerca(int anno);
    void Option1_Click(int index);
    void cmdCerca_Click();
    void Cerca();
    // The archive changed: the lists and a search on screen are made again.
    void Ricarica();
    // The focus to the service box, its text selected.
    void VaiAlServizio();

    ListGrid* grid_ = nullptr;
    QComboBox* cboAnno_ = nullptr;
    QComboBox* cboMese_ = nullptr;
    QComboBox* cboServizi_ = nullptr;
    QList<QRadioButton*> option1_;
    QHash<QString, QLabel*> valori_;
    QLabel* lblNessuno_ = nullptr;
    int modo_ = 0;
    bool cercato_ = false;
    bool chiusa_ = false;
    bool daTastiera_ = false; // the service option was chosen by its underlined letter
};

} // namespace tempix
