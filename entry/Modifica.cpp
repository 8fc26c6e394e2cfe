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

bool Modifica::CaricaRecord() {
    giorno_ = LeggiRiga(riga_.testo);
    if (!giorno_)
        return false;
    const QString servizio = Testo(giorno_->servizio);

    // The record is shown exactly as stored: the effects of the check box and
    // of the kinds of day belong to the user's clicks, not to the loading.
    txtData->setText(DataProposta());
    txtEntrata->setText(OraRecord(giorno_->entrata));
    txtUscita->setText(OraRecord(giorno_->uscita));
    FissoDelProgramma(OraRecord(giorno_->fisso));
    chkSalto->setChecked(giorno_->salto);
    const int tipo = static_cast<int>(TipiGiornata.indexOf(servizio));
    Option1[tipo > 0 ? tipo : 0]->setChecked(true);

    QStringList voci{servizio};
    voci << Servizi();
    RiempiServizi(voci);
    cboServizio->setCurrentIndex(0);
    RicordaCampi();
    return true;
}

QString Modifica::DataProposta() const {
    return giorno_ ? Testo(ScriviDataModulo(giorno_->data)) : QString();
}

QString Modifica::OraRecord(const Ora& ora) {
    return Testo(ScriviOraModulo(ora));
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
