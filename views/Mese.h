#pragma once
// The month view: every archived line of MeseSelezionato / AnnoSelezionato
// in a grid, the month's statistics beside it, and the insert, edit, delete
// and print commands.
#include <QHash>
#include <QWidget>

class QLabel;
class QPushButton;

namespace tempix {

class ListGrid;

class Mese : public QWidget {
    Q_OBJECT

public:
    explicit Mese(QWidget* parent = nullptr);

    ListGrid* Griglia() const { return grid_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ImpostaFinestra();
    void Carica(); // caption, buttons, month lines, rows and statistics
    void RiempiGriglia();
    void MostraStatistiche();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdStampa_Click();
    void Imposta(const char* nome, const QString& testo);
    // The Archivio index kept in the hidden column of the current row; -1 when no row is current.
    int IndiceCorrente() const;

    ListGrid* grid_ = nullptr;
    QPushButton* cmdEdit_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    QHash<QString, QLabel*> valori_;
    bool apriInserimento_ = false;
    bool chiusa_ = false;
};

} // namespace tempix
