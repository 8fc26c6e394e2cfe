#include "entry/Impostazioni.h"

#include "core/Calendario.h"
#include "core/Ore.h"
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
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tempix {
namespace {

const QString Titolo = QStringLiteral("Imposta orario predefinito");

// The weekdays as the window shows them, each with its own key letter.
constexpr std::array<const char*, 7> GiorniConTasto{"&Lunedì",  "&Martedì", "Me&rcoledì", "G&iovedì",
                                                    "&Venerdì", "Sa&bato",  "&Domenica"};

bool OraCompleta(const QString& testo) {
    const std::string t = testo.toStdString();
    return LeggiOra(t) && t.size() == MascheraOra.size();
}

} // namespace

Impostazioni::Impostazioni(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Impostazioni"));
    setWindowTitle(QStringLiteral("Impostazioni: ore previste e santo patrono"));
    setWindowIcon(IconaProgramma());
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
    const int larghezza = txtOrePredefinite_->fontMetrics().horizontalAdvance(QStringLiteral("00.00.000")) + 16;
    txtOrePredefinite_->setFixedWidth(larghezza);
    for (int g = 0; g < 7; ++g) {
        chkGiorno_[g] = new QCheckBox(QString::fromUtf8(GiorniConTasto[g]), ore);
        chkGiorno_[g]->setObjectName(QStringLiteral("chkGiorno_%1").arg(g));
        txtGiorno_[g] = new CasellaMaschera(std::string(MascheraOra), ore);
        txtGiorno_[g]->setObjectName(QStringLiteral("txtGiorno_%1").arg(g));
        txtGiorno_[g]->setFixedWidth(larghezza);
        txtGiorno_[g]->setAccessibleName(QStringLiteral("Ore previste di %1").arg(chkGiorno_[g]->text().remove('&')));
        griglia->addWidget(chkGiorno_[g], g + 2, 0);
        griglia->addWidget(txtGiorno_[g], g + 2, 1);
        connect(chkGiorno_[g], &QCheckBox::toggled, this, [this, g](bool proprio) {
            txtGiorno_[g]->setEnabled(proprio);
            if (proprio)
                txtGiorno_[g]->setFocus(Qt::OtherFocusReason);
            AggiornaGiorni();
        });
    }
    connect(txtOrePredefinite_, &CasellaMaschera::tastoPremuto, this, &Impostazioni::AggiornaGiorni);

    auto* patrono = new QGroupBox(QStringLiteral("Santo patrono"), this);
    patrono->setObjectName(QStringLiteral("Frame2"));
    chkPatrono_ =
        new QCheckBox(QStringLiteral("Festa del santo &patrono (conta come festività infrasettimanale)"), patrono);
    chkPatrono_->setObjectName(QStringLiteral("chkPatrono"));
    spnGiornoPatrono_ = new QSpinBox(patrono);
    spnGiornoPatrono_->setObjectName(QStringLiteral("spnGiornoPatrono"));
    spnGiornoPatrono_->setRange(1, 31);
    cboMesePatrono_ = new QComboBox(patrono);
    cboMesePatrono_->setObjectName(QStringLiteral("cboMesePatrono"));
    cboMesePatrono_->setAccessibleName(QStringLiteral("Mese del santo patrono"));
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

    Command1 = new QPushButton(QStringLiteral("&Salva"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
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
    tasti->Scorciatoia(QKeySequence(Qt::Key_Escape), [this] { reject(); });

    auto* principale = new QVBoxLayout(this);
    principale->addWidget(ore);
    principale->addWidget(patrono);
    principale->addLayout(pulsanti);
    Carica();
}

void Impostazioni::Carica() {
    const StatoArchivio& s = Stato();
    txtOrePredefinite_->setText(QString::fromStdString(s.LeggiOrePreviste()));
    const Predefiniti p = s.LeggiPredefiniti();
    for (std::size_t g = 0; g < 7; ++g) {
        chkGiorno_[g]->setChecked(p.ore[g].has_value());
        txtGiorno_[g]->setEnabled(p.ore[g].has_value());
        if (p.ore[g])
            txtGiorno_[g]->setText(QString::fromStdString(*p.ore[g]));
    }
    chkPatrono_->setChecked(p.patrono.has_value());
    spnGiornoPatrono_->setEnabled(p.patrono.has_value());
    cboMesePatrono_->setEnabled(p.patrono.has_value());
    spnGiornoPatrono_->setValue(p.patrono ? p.patrono->giorno : 1);
    cboMesePatrono_->setCurrentIndex(p.patrono ? p.patrono->mese - 1 : 0);
    AggiornaGiorni();
}

void Impostazioni::AggiornaGiorni() {
    for (std::size_t g = 0; g < 7; ++g)
        if (!chkGiorno_[g]->isChecked())
            txtGiorno_[g]->setText(txtOrePredefinite_->text());
}

void Impostazioni::Salva() {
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
    StatoArchivio& s = Stato();
    const Esito esito = s.ImpostaImpostazioni(txtOrePredefinite_->text().toStdString(), p);
    if (!esito) {
        Messaggio(this, QString::fromStdString(esito.motivo), Titolo, QMessageBox::Warning);
        return;
    }
    Messaggio(this, QStringLiteral("Le ore previste e il santo patrono sono stati salvati."), Titolo,
              QMessageBox::Information);
    accept();
}

} // namespace tempix
