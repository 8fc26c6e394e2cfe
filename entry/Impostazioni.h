#pragma once
// The defaults window, opened from the main window: the single default of
// the expected hours, a value of its own for any weekday (an office worker:
// 7.12.00 Monday to Friday, 0 on Saturday and Sunday), and the day of the
// town's patron saint, counted as a weekday holiday like the national ones;
// whether a weekday holiday still proposes the day's hours; and the shifts
// the user defines (name, entry, exit, optional expected hours), which the
// forms propose before anything the archive's history says.
#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tempix {

class CasellaMaschera;

class Impostazioni : public QDialog {
    Q_OBJECT
public:
    explicit Impostazioni(QWidget* parent = nullptr);

private:
    void Carica();
    void Salva();
    // Shows the single default in the boxes of the days without a value of their own.
    void AggiornaGiorni();
    void AggiungiTurno(const QString& nome, const QString& entrata, const QString& uscita, const QString& ore);

    CasellaMaschera* txtOrePredefinite_ = nullptr;
    std::array<QCheckBox*, 7> chkGiorno_{};
    std::array<CasellaMaschera*, 7> txtGiorno_{};
    QCheckBox* chkPatrono_ = nullptr;
    QSpinBox* spnGiornoPatrono_ = nullptr;
    QComboBox* cboMesePatrono_ = nullptr;
    QCheckBox* chkFestiviOre_ = nullptr;
    QTableWidget* tblTurni_ = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

} // namespace tempix
