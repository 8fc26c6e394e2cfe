#pragma once
// The month view: every archived line of the month it was opened for in a
// grid, the month's statistics beside it, and the insert, edit, delete,
// re-computation and print commands. The view keeps its own month: it never reads another
// window's selection.
#include <QHash>
#include <QWidget>

#include "core/StatoArchivio.h"

#include <optional>

class QLabel;
class QPushButton;

namespace tempix {

class ListGrid;

class Mese : public QWidget {
    Q_OBJECT

public:
    Mese(int anno, int mese, QWidget* parent = nullptr);

    ListGrid* Griglia() const { return grid_; }
    int AnnoVista() const { return anno_; }
    int MeseVista() const { return mese_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void ImpostaFinestra();
    void Carica(); // caption, buttons, month lines, rows and statistics, from the archive as it is now
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    // Lists the month's lines whose expected hours differ from what the
    // settings give today and, on "Sì", rewrites them as one change.
    void cmdRicalcola_Click();
    void Imposta(const char* nome, const QString& testo);
    // The line the current row shows (its Archivio index, from the hidden
    // column, and its text); nothing when no row is current.
    std::optional<RigaMostrata> RigaCorrente() const;

    int anno_ = 0;
    int mese_ = 0;
    ListGrid* grid_ = nullptr;
    QPushButton* cmdEdit_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    QHash<QString, QLabel*> valori_;
    bool apriInserimento_ = false;
    bool chiusa_ = false;
    bool doppioClicSuRiga_ = true;
};

} // namespace tempix
