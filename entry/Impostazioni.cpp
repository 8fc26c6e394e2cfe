/*
 * A modal dialog that edits the archive's defaults: the expected hours for every day, optional own
 * hours per weekday, the patron saint's day, whether weekday holidays propose the day's hours, and
 * a table of named shifts. The constructor builds and wires the widgets, then Carica fills them
 * from Stato(). Salva checks the fields in a fixed order and stops at the first bad one with a
 * warning and the focus on it. Otherwise it builds a Predefiniti and passes it, with the default
 * hours, to ImpostaImpostazioni, and the dialog closes only when that succeeds. Weekday boxes
 * without their own hours mirror the default box through AggiornaGiorni.
 */
#include "entry/Impostazioni.h"

#include "core/Calendario.h"
#include "core/Contatori.h"
#include "core/Ore.h"
#include "core/Riga.h"
#include "core/StatoArchivio.h"
#include "entry/CasellaMaschera.h"
#include "entry/Maschera.h"
#include "finestre/Messaggi.h"
#include "finestre/Risorse.h"
#include "finestre/Tasti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tempix {
namespace {

// The title of every message box this dialog shows.
const QString Titolo = QStringLiteral("Imposta orario predefinito");

// The weekdays as the window shows them, each with its own key letter.
constexpr std::array<const char*, 7> GiorniConTasto{"&Lunedì",  "&Martedì", "Me&rcoledì", "G&iovedì",
                                                    "&Venerdì", "Sa&bato",  "&Domenica"};

// Beyond LeggiOra accepting it, the text must be exactly as long as the mask, so a partly typed
// time is refused.
bool OraCompleta(const QString& testo) {
    const std::string t = testo.toStdString();
    return LeggiOra(t) && t.size() == MascheraOra.size();
}

// A time typed in the shifts' table: "21.00", "7.00" or "21.00.00"; empty when it is not one.
QString OraTurno(QString testo) {
    // Colons are taken as dots, so "21:00" reads as "21.00".
    testo = testo.trimmed().replace(QLatin1Char(':'), QLatin1Char('.'));
    // Exactly one dot means hours and minutes, so seconds are added: "7.00" becomes "7.00.00",
    // while "21.00.00" and "21" are left for OraValida to judge.
    if (testo.count(QLatin1Char('.')) == 1)
        testo += QStringLiteral(".00");
    const std::string t = testo.toStdString();
    // A bare "0" is refused even if OraValida accepts it; a valid time is returned in
    // OraPerModulo's form, anything else as an empty string.
    return OraValida(t) && t != "0" ? QString::fromStdString(OraPerModulo(t)) : QString();
}

} // namespace

// Connections are made before Carica runs, so the toggled handlers also fire while the stored
// values are loaded.
Impostazioni::Impostazioni(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Impostazioni"));
    setWindowTitle(QStringLiteral("Impostazioni: ore previste, santo patrono e turni"));
    setWindowIcon(IconaProgramma());
    // The dialog is destroyed once it closes, so a pointer to it must not be kept afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);

    auto* ore = new QGroupBox(QStringLiteral("Ore previste"), this);
    ore->setObjectName(QStringLiteral("Frame1"));
    auto* griglia = new QGridLayout(ore);
    txtOrePredefinite_ = new CasellaMaschera(std::string(MascheraOra), ore);
    txtOrePredefinite_->setObjectName(QStringLiteral("txtOrePredefinite"));
    auto* etichetta = new QLabel(QStringLiteral("&Ore previste predefinite:"), ore);
    etichetta->setBuddy(txtOrePredefinite_);
    griglia->addWidget(etichetta, 0, 0);
    griglia->addWidget(txtOrePredefinite_, 0, 1);
    auto* spiegazione =
        new QLabel(QStringLiteral("Un giorno della settimana con un orario proprio lo propone nell'inserimento; "
                                  "gli altri propongono le ore predefinite."),
                   ore);
    spiegazione->setWordWrap(true);
    griglia->addWidget(spiegazione, 1, 0, 1, 2);
    // The width fits "00.00.000" plus 16 pixels, and every weekday box gets the same fixed width.
    const int larghezza = txtOrePredefinite_->fontMetrics().horizontalAdvance(QStringLiteral("00.00.000")) + 16;
    txtOrePredefinite_->setFixedWidth(larghezza);
    // Index g runs from Monday (0) to Sunday (6), the same order as GiorniConTasto and as p.ore in
    // Carica and Salva.
    for (int g = 0; g < 7; ++g) {
        chkGiorno_[g] = new QCheckBox(QString::fromUtf8(GiorniConTasto[g]), ore);
        chkGiorno_[g]->setObjectName(QStringLiteral("chkGiorno_%1").arg(g));
        txtGiorno_[g] = new CasellaMaschera(std::string(MascheraOra), ore);
        txtGiorno_[g]->setObjectName(QStringLiteral("txtGiorno_%1").arg(g));
        txtGiorno_[g]->setFixedWidth(larghezza);
        // The '&' that marks the key letter is dropped from the spoken name.
        txtGiorno_[g]->setAccessibleName(QStringLiteral("Ore previste di %1").arg(chkGiorno_[g]->text().remove('&')));
        griglia->addWidget(chkGiorno_[g], g + 2, 0);
        griglia->addWidget(txtGiorno_[g], g + 2, 1);
        // A weekday box can be edited only while the day has its own hours; ticking the day moves
        // the focus to it, and unticking it lets AggiornaGiorni copy the default back in.
        connect(chkGiorno_[g], &QCheckBox::toggled, this, [this, g](bool proprio) {
            txtGiorno_[g]->setEnabled(proprio);
            if (proprio)
                txtGiorno_[g]->setFocus(Qt::OtherFocusReason);
            AggiornaGiorni();
        });
    }
    // tastoPremuto arrives after the key has changed the text, so unticked days copy the new
    // default as it is typed.
    connect(txtOrePredefinite_, &CasellaMaschera::tastoPremuto, this, &Impostazioni::AggiornaGiorni);

    auto* patrono = new QGroupBox(QStringLiteral("Santo patrono"), this);
    patrono->setObjectName(QStringLiteral("Frame2"));
    chkPatrono_ =
        new QCheckBox(QStringLiteral("Festa del santo &patrono (conta come festività infrasettimanale)"), patrono);
    chkPatrono_->setObjectName(QStringLiteral("chkPatrono"));
    spnGiornoPatrono_ = new QSpinBox(patrono);
    spnGiornoPatrono_->setObjectName(QStringLiteral("spnGiornoPatrono"));
    // Allows 1 to 31 for every month; Salva refuses a day the chosen month lacks.
    spnGiornoPatrono_->setRange(1, 31);
    cboMesePatrono_ = new QComboBox(patrono);
    cboMesePatrono_->setObjectName(QStringLiteral("cboMesePatrono"));
    cboMesePatrono_->setAccessibleName(QStringLiteral("Mese del santo patrono"));
    // Item m-1 holds month m, which Carica and Salva rely on when converting the index.
    for (int m = 1; m <= 12; ++m)
        cboMesePatrono_->addItem(QString::fromStdString(NomeMeseMaiuscolo(m)));
    auto* etichettaGiorno = new QLabel(QStringLiteral("&Giorno:"), patrono);
    etichettaGiorno->setBuddy(spnGiornoPatrono_);
    auto* etichettaMese = new QLabel(QStringLiteral("Mes&e:"), patrono);
    etichettaMese->setBuddy(cboMesePatrono_);
    auto* rigaPatrono = new QHBoxLayout;
    rigaPatrono->addWidget(etichettaGiorno);
    rigaPatrono->addWidget(spnGiornoPatrono_);
    rigaPatrono->addSpacing(12);
    rigaPatrono->addWidget(etichettaMese);
    rigaPatrono->addWidget(cboMesePatrono_);
    rigaPatrono->addStretch(1);
    auto* lp = new QVBoxLayout(patrono);
    lp->addWidget(chkPatrono_);
    lp->addLayout(rigaPatrono);
    connect(chkPatrono_, &QCheckBox::toggled, this, [this](bool attivo) {
        spnGiornoPatrono_->setEnabled(attivo);
        cboMesePatrono_->setEnabled(attivo);
    });

    chkFestiviOre_ = new QCheckBox(QStringLiteral("Nei &festivi infrasettimanali proponi le ore del giorno"), ore);
    chkFestiviOre_->setObjectName(QStringLiteral("chkFestiviOre"));
    chkFestiviOre_->setToolTip(QStringLiteral("Altrimenti un festivo infrasettimanale propone 00.00.00"));
    // Rows 2 to 8 hold the weekdays, so this box goes in row 9 of the hours grid.
    griglia->addWidget(chkFestiviOre_, 9, 0, 1, 2);

    auto* turni = new QGroupBox(QStringLiteral("Turni"), this);
    turni->setObjectName(QStringLiteral("Frame3"));
    // Salva reads these columns by index: 0 name, 1 entry, 2 exit, 3 expected hours.
    tblTurni_ = new QTableWidget(0, 4, turni);
    tblTurni_->setObjectName(QStringLiteral("tblTurni"));
    tblTurni_->setHorizontalHeaderLabels(
        {QStringLiteral("Nome"), QStringLiteral("Entrata"), QStringLiteral("Uscita"), QStringLiteral("Ore previste")});
    tblTurni_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tblTurni_->verticalHeader()->hide();
    tblTurni_->setMinimumHeight(tblTurni_->fontMetrics().height() * 6);
    // Tab leaves the table instead of moving from cell to cell.
    tblTurni_->setTabKeyNavigation(false);
    auto* etichettaTurni = new QLabel(
        QStringLiteral("T&urni definiti (orari hh.mm; ore previste facoltative, altrimenti quelle del giorno):"),
        turni);
    etichettaTurni->setWordWrap(true);
    etichettaTurni->setBuddy(tblTurni_);
    auto* cmdAggiungi = new QPushButton(QStringLiteral("&Aggiungi turno"), turni);
    cmdAggiungi->setObjectName(QStringLiteral("cmdAggiungiTurno"));
    auto* cmdTogli = new QPushButton(QStringLiteral("&Togli turno"), turni);
    cmdTogli->setObjectName(QStringLiteral("cmdTogliTurno"));
    // Adds an empty row and starts editing its name cell right away.
    connect(cmdAggiungi, &QPushButton::clicked, this, [this] {
        AggiungiTurno({}, {}, {}, {});
        tblTurni_->setCurrentCell(tblTurni_->rowCount() - 1, 0);
        tblTurni_->setFocus(Qt::OtherFocusReason);
        tblTurni_->editItem(tblTurni_->item(tblTurni_->rowCount() - 1, 0));
    });
    // With no current row (-1) nothing is removed.
    connect(cmdTogli, &QPushButton::clicked, this, [this] {
        if (tblTurni_->currentRow() >= 0)
            tblTurni_->removeRow(tblTurni_->currentRow());
    });
    auto* pulsantiTurni = new QHBoxLayout;
    pulsantiTurni->addWidget(cmdAggiungi);
    pulsantiTurni->addWidget(cmdTogli);
    pulsantiTurni->addStretch(1);
    auto* lt = new QVBoxLayout(turni);
    lt->addWidget(etichettaTurni);
    lt->addWidget(tblTurni_);
    lt->addLayout(pulsantiTurni);

    Command1 = new QPushButton(QStringLiteral("&Salva"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Pressing Enter saves unless another button has the focus.
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Chiudi"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, &Impostazioni::Salva);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);

    // Enter presses the focused button, F1 opens the help page, Esc closes.
    auto* tasti = new TastiFinestra(this);
    // Esc closes without saving anything.
    tasti->Scorciatoia(QKeySequence(Qt::Key_Escape), [this] { reject(); });

    // Two columns, so the window fits a small screen at a large scale.
    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(ore);
    sinistra->addWidget(patrono);
    auto* colonne = new QHBoxLayout;
    colonne->addLayout(sinistra);
    colonne->addWidget(turni, 1);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(colonne);
    principale->addLayout(pulsanti);
    // Runs last, once every widget it fills exists.
    Carica();
}

void Impostazioni::Carica() {
    const StatoArchivio& s = Stato();
    txtOrePredefinite_->setText(QString::fromStdString(s.LeggiOrePreviste()));
    const Predefiniti p = s.LeggiPredefiniti();
    for (std::size_t g = 0; g < 7; ++g) {
        // toggled fires only when the state changes, so the enabled state is also set directly on
        // the next line.
        chkGiorno_[g]->setChecked(p.ore[g].has_value());
        txtGiorno_[g]->setEnabled(p.ore[g].has_value());
        if (p.ore[g])
            txtGiorno_[g]->setText(QString::fromStdString(*p.ore[g]));
    }
    chkPatrono_->setChecked(p.patrono.has_value());
    spnGiornoPatrono_->setEnabled(p.patrono.has_value());
    cboMesePatrono_->setEnabled(p.patrono.has_value());
    // Without a patron saint, the controls show 1 January.
    spnGiornoPatrono_->setValue(p.patrono ? p.patrono->giorno : 1);
    // The combo's index is the month minus one.
    cboMesePatrono_->setCurrentIndex(p.patrono ? p.patrono->mese - 1 : 0);
    chkFestiviOre_->setChecked(p.festiviConOre);
    // Clears any earlier rows, so loading twice does not duplicate shifts.
    tblTurni_->setRowCount(0);
    for (const TurnoDefinito& t : p.turni)
        AggiungiTurno(QString::fromStdString(t.nome), QString::fromStdString(t.entrata).left(5),
                      QString::fromStdString(t.uscita).left(5),
                      t.ore ? QString::fromStdString(*t.ore).left(5) : QString());
    // Run after the days are loaded, so unticked days show the default hours.
    AggiornaGiorni();
}

void Impostazioni::AggiungiTurno(const QString& nome, const QString& entrata, const QString& uscita,
                                 const QString& ore) {
    const int r = tblTurni_->rowCount();
    tblTurni_->insertRow(r);
    const QString valori[] = {nome, entrata, uscita, ore};
    // Every cell gets its own item, although Salva still copes with a missing one.
    for (int c = 0; c < 4; ++c)
        tblTurni_->setItem(r, c, new QTableWidgetItem(valori[c]));
}

void Impostazioni::AggiornaGiorni() {
    // Days with their own hours keep their text; the others copy the default box text as it
    // stands.
    for (std::size_t g = 0; g < 7; ++g)
        if (!chkGiorno_[g]->isChecked())
            txtGiorno_[g]->setText(txtOrePredefinite_->text());
}

void Impostazioni::Salva() {
    // Shows the warning and puts the focus back on the field that failed.
    auto rifiuta = [this](const QString& testo, QWidget* campo) {
        Messaggio(this, testo, Titolo, QMessageBox::Warning);
        campo->setFocus(Qt::OtherFocusReason);
    };
    if (!OraCompleta(txtOrePredefinite_->text())) {
        rifiuta(
            QStringLiteral("Le ore previste predefinite non sono un orario valido (hh.mm.ss, per esempio 07.12.00)."),
            txtOrePredefinite_);
        return;
    }
    Predefiniti p;
    // Only ticked days are stored; an unticked day leaves p.ore[g] unset, which Carica reads as
    // "use the default".
    for (std::size_t g = 0; g < 7; ++g) {
        if (!chkGiorno_[g]->isChecked())
            continue;
        if (!OraCompleta(txtGiorno_[g]->text())) {
            rifiuta(QStringLiteral("Le ore previste di %1 non sono un orario valido (hh.mm.ss, per esempio 07.12.00).")
                        .arg(chkGiorno_[g]->text().remove('&').toLower()),
                    txtGiorno_[g]);
            return;
        }
        p.ore[g] = txtGiorno_[g]->text().toStdString();
    }
    if (chkPatrono_->isChecked()) {
        p.patrono = Ricorrenza{spnGiornoPatrono_->value(), cboMesePatrono_->currentIndex() + 1};
        // The date is checked in year 2000, a leap year, so 29 February passes while 31 April or
        // 30 February are refused.
        if (!Data{std::chrono::year{2000}, std::chrono::month{static_cast<unsigned>(p.patrono->mese)},
                  std::chrono::day{static_cast<unsigned>(p.patrono->giorno)}}
                 .ok()) {
            rifiuta(QStringLiteral("Il %1 %2 non esiste: scegliere un altro giorno per il santo patrono.")
                        .arg(p.patrono->giorno)
                        .arg(cboMesePatrono_->currentText().toLower()),
                    spnGiornoPatrono_);
            return;
        }
    }
    p.festiviConOre = chkFestiviOre_->isChecked();
    // Each filled row must pass every check, in order, before the settings are saved at all.
    for (int r = 0; r < tblTurni_->rowCount(); ++r) {
        auto cella = [this, r](int c) {
            return tblTurni_->item(r, c) ? tblTurni_->item(r, c)->text().trimmed() : QString();
        };
        const QString nome = cella(0);
        // A row with all four cells blank after trimming is skipped rather than refused.
        if (nome.isEmpty() && cella(1).isEmpty() && cella(2).isEmpty() && cella(3).isEmpty())
            continue; // a row added and left empty
        auto rifiutaTurno = [&](const QString& testo, int colonna) {
            rifiuta(testo, tblTurni_);
            tblTurni_->setCurrentCell(r, colonna);
        };
        // The name must be a valid service and classify as TipoGiorno::Lavorativo, so a name that
        // reads as a kind of day is refused.
        if (nome.isEmpty() || !ValidaServizio(nome.toStdString()) ||
            ClassificaServizio(nome.toStdString()) != TipoGiorno::Lavorativo) {
            rifiutaTurno(
                QStringLiteral("Il turno della riga %1 deve avere un nome di servizio (non un tipo di giornata, "
                               "senza \";\").")
                    .arg(r + 1),
                0);
            return;
        }
        const QString entrata = OraTurno(cella(1)), uscita = OraTurno(cella(2));
        // Expected hours are optional; if typed, they must read as a time like entry and exit.
        const QString orePrevisteTurno = cella(3).isEmpty() ? QString() : OraTurno(cella(3));
        if (entrata.isEmpty() || uscita.isEmpty() || (!cella(3).isEmpty() && orePrevisteTurno.isEmpty())) {
            // The cell selected is the first bad one: entry, then exit, then expected hours.
            rifiutaTurno(QStringLiteral("Il turno %1 ha un orario non valido (hh.mm, per esempio 21.00).").arg(nome),
                         entrata.isEmpty() ? 1 : (uscita.isEmpty() ? 2 : 3));
            return;
        }
        // Only the shifts accepted so far are searched, so a repeated name is reported at its
        // second row.
        if (TrovaTurno(p, nome.toStdString())) {
            rifiutaTurno(QStringLiteral("Il turno %1 è definito due volte.").arg(nome), 0);
            return;
        }
        TurnoDefinito t{nome.toStdString(), entrata.toStdString(), uscita.toStdString(), std::nullopt};
        if (!orePrevisteTurno.isEmpty())
            t.ore = orePrevisteTurno.toStdString();
        p.turni.push_back(std::move(t));
    }
    StatoArchivio& s = Stato();
    // If the archive refuses the values, its reason is shown and the dialog stays open with the
    // user's edits.
    const Esito esito = s.ImpostaImpostazioni(txtOrePredefinite_->text().toStdString(), p);
    if (!esito) {
        Messaggio(this, QString::fromStdString(esito.motivo), Titolo, QMessageBox::Warning);
        return;
    }
    Messaggio(this, QStringLiteral("Le ore previste, il santo patrono e i turni sono stati salvati."), Titolo,
              QMessageBox::Information);
    // Closes the dialog only after the save has been confirmed.
    accept();
}

} // namespace tempix
