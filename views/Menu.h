#pragma once
// The main window: the year and month selectors, the four views, the insert
// form, the help page and the exit. Every other window comes back here.
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace tempix {

class Menu : public QWidget {
    Q_OBJECT
public:
    explicit Menu(QWidget* parent = nullptr);
    // The window without its data, for the start-up, which reads the archive
    // while the window is being built; Carica() fills it afterwards.
    struct SenzaDati {};
    explicit Menu(SenzaDati, QWidget* parent = nullptr);

    // Runs on every opening: the information line and the selectors, or the
    // view buttons disabled while the archive is absent.
    void Carica();
    // The same for a caller that has just read the archive and so knows
    // whether it holds a valid line (spares reading the file again).
    void Carica(bool presente);
    // Disables the four view buttons (used by the start-up for an absent archive).
    void DisattivaViste();

private:
    void CaricaSelettori();
    void cmdMese_Click();
    void cmdAnno_Click();
    void cmdAnni_Click();
    void cmdRicerca_Click();
    void cmdInserisci_Click();
    void cmdGuida_Click();
    // The year chosen in cboAnno, 0 when the list is empty.
    int AnnoScelto() const;

    QLabel* lblInfo_ = nullptr;
    QComboBox* cboAnno_ = nullptr;
    QComboBox* cboMese_ = nullptr;
    QPushButton* cmdMese_ = nullptr;
    QPushButton* cmdAnno_ = nullptr;
    QPushButton* cmdAnni_ = nullptr;
    QPushButton* cmdRicerca_ = nullptr;
    QPushButton* cmdInserisci_ = nullptr;
    QPushButton* cmdGuida_ = nullptr;
    QPushButton* cmdImpostazioni_ = nullptr;
    QLabel* lblBanca_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

} // namespace tempix
