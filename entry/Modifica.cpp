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

Modifica::Modifica(RigaMostrata riga, QWidget* parent)
    : ModuloServizio(QStringLiteral("Modifica"), QStringLiteral("Modifica orario di servizio"),
                     QStringLiteral("S&alva modifiche"), QString(), false, parent),
      riga_(std::move(riga)) {
    setModal(true);
    Stato().CaricaServizi();
    caricato_ = CaricaRecord();
}

QString Modifica::CampoRecord(std::size_t n) const {
    return n < record_.size() ? Testo(record_[n]) : QString();
}

bool Modifica::CaricaRecord() {
    if (!ValidaRiga(riga_.testo))
        return false;
    record_.clear();
    for (std::string_view campo : DividiCampi(riga_.testo))
        record_.emplace_back(campo);

    // The record is shown exactly as stored: the effects of the check box and
    // of the kinds of day belong to the user's clicks, not to the loading.
    txtData->setText(DataProposta());
    txtEntrata->setText(OraRecord(1));
    txtUscita->setText(OraRecord(2));
    FissoDelProgramma(OraRecord(5));
    chkSalto->setChecked(record_[3] == "1");
    const int tipo = static_cast<int>(TipiGiornata.indexOf(CampoRecord(4)));
    Option1[tipo > 0 ? tipo : 0]->setChecked(true);

    QStringList voci{CampoRecord(4)};
    voci << Servizi();
    RiempiServizi(voci);
    cboServizio->setCurrentIndex(0);
    RicordaCampi();
    return true;
}

QString Modifica::DataProposta() const {
    return Testo(DataPerModulo(record_.empty() ? "" : record_[0]));
}

QString Modifica::OraRecord(std::size_t n) const {
    return n < record_.size() ? Testo(OraPerModulo(record_[n])) : QStringLiteral("00.00.00");
}

QStringList Modifica::Servizi() const {
    QStringList voci;
    for (const std::string& servizio : Stato().ElencoServizi)
        voci << Testo(servizio);
    for (const TurnoDefinito& t : Stato().LeggiPredefiniti().turni)
        if (!voci.contains(Testo(t.nome)))
            voci << Testo(t.nome);
    return voci;
}

void Modifica::SceltoLavorativo() {
    RiempiServizi(Servizi());
}

void Modifica::Salva() {
    if (!ControllaDati() || !ConfermaInsoliti())
        return;
    // The line is named by what the view showed, so a changed archive can
    // never make the edit fall on another day; on failure the form keeps the
    // user's changes.
    const Esito salvato = Stato().Modifica(riga_, ComponiRigaModulo());
    if (!salvato) {
        Messaggio(this, QStringLiteral("Le modifiche non sono state salvate:\r\n%1").arg(Testo(salvato.motivo)), Titolo,
                  QMessageBox::Critical);
        return;
    }
    salvato_ = true;
    hide();
    Messaggio(this, QStringLiteral("Le modifiche dell'orario sono stae salvate nel database."), Titolo,
              QMessageBox::Information);
    accept();
}

} // namespace tempix
