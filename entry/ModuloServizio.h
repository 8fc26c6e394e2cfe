#pragma once
// The layout and field behaviour shared by the insert form and the edit
// form: masked date and time boxes, the service box with completion and
// shift templates, the kinds of day, the skipped-rest box, the keys, and the
// checks before saving. Each form supplies what differs: the date a short
// date is completed from, what "Lavorativo" does, and the save itself.
#include <QDialog>
#include <QStringList>

#include <array>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tempix {

class CasellaMaschera;
class TastiFinestra;

// The kinds of day in the order of the option buttons; 0 is a working day.
inline const QStringList TipiGiornata = {"Lavorativo", "Riposo", "Ferie", "Recupero", "Malattia", "Permesso"};

class ModuloServizio : public QDialog {
    Q_OBJECT
public:
    // `salva` is the save button's caption; `continua`, when not empty, the
    // caption of a second save button that keeps the form open (the insert
    // form's "Salva e continua", with its line of confirmation);
    // `conImmagine`: the insert form's default-hours picture beside the expected hours.
    ModuloServizio(const QString& nome, const QString& titolo, const QString& salva, const QString& continua,
                   bool conImmagine, QWidget* parent = nullptr);

    // The checks run before a save; false (after telling the user) when the day may not be saved.
    bool ControllaDati();
    // Asks before saving an entry that looks wrong (a year far from the
    // proposed one, over 16 hours worked, entry equal to exit); "No" is the
    // default and keeps the form as it is. True when there is nothing to ask or the answer is "Sì".
    bool ConfermaInsoliti();

protected:
    // The date a short date is completed from ("5/3" takes its year) and the
    // one the form proposes: the next day (insert) or the record's (edit).
    virtual QString DataProposta() const = 0;
    // "Lavorativo" chosen.
    virtual void SceltoLavorativo() = 0;
    // The line being edited, left out of the hours its date already expects; empty when inserting.
    virtual std::string RigaEsclusa() const { return {}; }
    virtual void Salva() = 0;
    virtual void SalvaEContinua() {}
    virtual void FissoDigitato() {}
    // The expected hours were refused (they stay as typed, to be corrected).
    virtual void FissoRifiutato() {}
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
    // What the fields hold now is what Esc will not ask about: the form as
    // opened, or as made ready for the next day.
    void RicordaCampi();
    // The expected hours the settings give for what the form holds now (date,
    // kind, service, skipped rest, the date's other lines); empty when the date is not valid.
    QString OrePrevisteProposte() const;
    // Puts the proposal in the expected-hours box: `forza` also over hours the user typed.
    void ProponiFisso(bool forza);
    // Shows `ora` as the program's own value (no longer the user's).
    void FissoDelProgramma(const QString& ora);
    // The minutes the date's lines already expect, this form's own line left out.
    int GiaPrevisti() const;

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
    QPushButton* cmdContinua = nullptr;
    QPushButton* Command2 = nullptr;
    QToolButton* Image1 = nullptr;
    QLabel* lblSalvato = nullptr;
    QLabel* lblFesta = nullptr;

private:
    void CampoLasciato(CasellaMaschera* casella);
    // A save pressed from the keyboard while a box still has the focus: the
    // box is closed and checked as if it had been left.
    bool ControllaCampoAttivo();
    void chkSalto_Click(bool spuntato);
    // A new valid date: the holiday beside it, and its expected hours.
    void DataCambiata();
    // A service chosen or completed while entry and exit are still 00.00.00:
    // the times of its latest day are proposed, selected.
    void ProponiTurno(const QString& servizio);
    // Esc: closes the form, asking first when something was typed.
    void Esc();
    QStringList Campi() const;

    TastiFinestra* tasti_ = nullptr;
    CasellaMaschera* inSospeso_ = nullptr;
    bool rilascioMouse_ = false; // the choice of kind comes from a mouse release
    QStringList ricordati_;
    QString fissoProposto_;        // what the program last put in the expected hours
    bool fissoDellUtente_ = false; // the user typed the expected hours
    QString ultimaData_;           // the last valid date seen in the date box
};

} // namespace tempix
