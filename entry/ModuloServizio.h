#pragma once
// The layout and field behaviour shared by the insert form and the edit
// form: masked date and time boxes, the service box with completion, the
// kinds of day, the skipped-rest box and the checks before saving. Each form
// supplies what differs: the values a refused field goes back to, what
// "Lavorativo" does, and the save itself.
#include <QDialog>
#include <QStringList>

#include <array>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tempix {

class CasellaMaschera;

// The kinds of day in the order of the option buttons; 0 is a working day.
inline const QStringList TipiGiornata = {"Lavorativo", "Riposo", "Ferie", "Recupero", "Malattia", "Permesso"};

class ModuloServizio : public QDialog {
    Q_OBJECT
public:
    // `conImmagine`: the insert form's default-hours picture beside the expected hours.
    ModuloServizio(const QString& nome, const QString& titolo, const QString& salva, bool conImmagine,
                   QWidget* parent = nullptr);

    // The checks run before a save; false (after telling the user) when the day may not be saved.
    bool ControllaDati();

protected:
    // Values a field goes back to after a refused entry.
    virtual QString DataDiRipristino() const = 0;
    virtual QString OraDiRipristino(const CasellaMaschera* casella) const = 0;
    virtual void RipristinaFisso() = 0;
    // "Lavorativo" chosen.
    virtual void SceltoLavorativo() = 0;
    // Expected hours when the skipped-rest box is cleared.
    virtual QString FissoSenzaSalto() const = 0;
    virtual void Salva() = 0;
    virtual void FissoDigitato() {}
    virtual void Image1_Click() {}
    // The insert form moves the focus to the save button after every choice
    // of kind; the edit form only when the mouse button is released on one.
    virtual bool FuocoDopoOgniScelta() const { return true; }

    // The effect of choosing kind i (0..5), as a click; `fuoco` moves the focus to the save button.
    void ScegliTipo(int i, bool fuoco);
    // The service list holds exactly these entries, none selected and the text empty.
    void RiempiServizi(const QStringList& voci);
    QString Servizio() const;
    // The line built from the fields, in the archive's stored form.
    std::string ComponiRigaModulo() const;
    // Runs the check of a field the user has just left, if one is waiting; false when it refused the value.
    bool ControllaCampoLasciato();
    void Avvisa(const QString& testo, const QString& titolo = QStringLiteral("Tempix timbratura"));

    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

    CasellaMaschera* txtData = nullptr;
    CasellaMaschera* txtEntrata = nullptr;
    CasellaMaschera* txtUscita = nullptr;
    CasellaMaschera* txtFisso = nullptr;
    QComboBox* cboServizio = nullptr;
    QCheckBox* chkSalto = nullptr;
    std::array<QRadioButton*, 6> Option1{};
    QButtonGroup* gruppoTipi = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QToolButton* Image1 = nullptr;

private:
    void CampoLasciato(CasellaMaschera* casella);
    void Completa(const QString& testo);
    void chkSalto_Click(bool spuntato);

    CasellaMaschera* inSospeso_ = nullptr;
    std::optional<QString> scrittoPrima_; // the service typed before the key being handled
    bool rilascioMouse_ = false; // the choice of kind comes from a mouse release
};

} // namespace tempix
