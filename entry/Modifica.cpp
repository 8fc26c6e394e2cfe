#include "entry/Modifica.h"

#include "core/Calendario.h"
#include "core/Ore.h"
#include "core/Riga.h"
#include "core/StatoArchivio.h"
#include "entry/CasellaMaschera.h"
#include "finestre/Messaggi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace tempix {
namespace {

const QString Titolo = QStringLiteral("Tempix timbratura");

QString Testo(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

Modifica::Modifica(QWidget* parent)
    : ModuloServizio(QStringLiteral("Modifica"), QStringLiteral("Modifica orario di servizio"),
                     QStringLiteral("Salva modifiche"), false, parent) {
    setModal(true);
    Stato().CaricaServizi();
    caricato_ = CaricaRecord();
}

QString Modifica::CampoRecord(std::size_t n) const {
    return n < record_.size() ? Testo(record_[n]) : QString();
}

bool Modifica::CaricaRecord() {
    const StatoArchivio& s = Stato();
    indice_ = s.RigaInModifica;
    if (indice_ < 0 || static_cast<std::size_t>(indice_) >= s.Archivio.size())
        return false;
    record_.clear();
    for (std::string_view campo : DividiCampi(s.Archivio[static_cast<std::size_t>(indice_)]))
        record_.emplace_back(campo);
    record_.resize(6);

    txtData->setText(DataDiRipristino());
    txtEntrata->setText(OraDiRipristino(txtEntrata));
    txtUscita->setText(OraDiRipristino(txtUscita));
    txtFisso->setText(Testo(OraPerModulo(record_[5])));

    QStringList voci{CampoRecord(4)};
    for (const std::string& servizio : s.ElencoServizi)
        voci << Testo(servizio);
    cboServizio->clear();
    cboServizio->addItems(voci);
    cboServizio->setCurrentIndex(0);

    // Loading the record has the effect of the user's clicks, without moving the focus.
    if (record_[3] == "1") {
        chkSalto->setChecked(true);
        txtFisso->setText(QStringLiteral("07.00.00"));
    }
    const int tipo = static_cast<int>(TipiGiornata.indexOf(CampoRecord(4)));
    if (tipo > 0)
        ScegliTipo(tipo, false);
    return true;
}

QString Modifica::DataDiRipristino() const {
    return Testo(DataPerModulo(record_.empty() ? "" : record_[0]));
}

QString Modifica::OraDiRipristino(const CasellaMaschera* casella) const {
    if (record_.size() < 6)
        return QStringLiteral("00.00.00");
    return Testo(OraPerModulo(casella == txtUscita ? record_[2] : record_[1]));
}

void Modifica::RipristinaFisso() {
    txtFisso->setText(record_.size() < 6 ? QStringLiteral("00.00.00") : Testo(OraPerModulo(record_[5])));
}

void Modifica::SceltoLavorativo() {
    QStringList voci;
    for (const std::string& servizio : Stato().ElencoServizi)
        voci << Testo(servizio);
    RiempiServizi(voci);
}

QString Modifica::FissoSenzaSalto() const {
    return QStringLiteral("07.12.00");
}

void Modifica::Salva() {
    if (!ControllaDati())
        return;
    StatoArchivio& s = Stato();
    if (indice_ < 0 || static_cast<std::size_t>(indice_) >= s.Archivio.size())
        return;
    const auto i = static_cast<std::size_t>(indice_);
    const std::string prima(s.Archivio[i]);
    s.Archivio.Sostituisci(i, ComponiRigaModulo());
    const Esito salvato = s.SalvaArchivio();
    if (!salvato) {
        // The table goes back to what the file still holds; the form keeps the user's changes.
        s.Archivio.Sostituisci(i, prima);
        Messaggio(this, QStringLiteral("Le modifiche non sono state salvate:\r\n%1").arg(Testo(salvato.motivo)), Titolo,
                  QMessageBox::Critical);
        return;
    }
    salvato_ = true;
    hide();
    Messaggio(this, QStringLiteral("Le modifiche dell'orario sono stae salvate nel database."), Titolo,
              QMessageBox::Information);
    const Esito letto = s.CaricaArchivio();
    s.CaricaAnni();
    if (!letto)
        Messaggio(this, QStringLiteral("L'archivio non può essere riletto:\r\n%1").arg(Testo(letto.motivo)), Titolo,
                  QMessageBox::Warning);
    accept();
}

} // namespace tempix
