#include "entry/Orario.h"

#include "core/Calendario.h"
#include "core/GiornoNoto.h"
#include "core/Ore.h"
#include "core/StatoArchivio.h"
#include "entry/CasellaMaschera.h"
#include "finestre/Messaggi.h"
#include "finestre/Registro.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace tempix {
namespace {

const QString Titolo = QStringLiteral("Tempix timbratura");

QString Testo(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

Orario::Orario(QWidget* parent)
    : ModuloServizio(QStringLiteral("Orario"), QStringLiteral("Inserimento orario di servizio"),
                     QStringLiteral("S&alva orario"), QStringLiteral("Salva e co&ntinua"), true, parent) {
    if (Stato().ArchivioPresente())
        Stato().CaricaServizi();
    PreparaInserimento();
}

QStringList Orario::Servizi() const {
    QStringList voci;
    for (const std::string& s : Stato().ElencoServizi)
        voci << Testo(s);
    // The shifts defined in the settings complete as well, used or not.
    for (const TurnoDefinito& t : Stato().LeggiPredefiniti().turni)
        if (!voci.contains(Testo(t.nome)))
            voci << Testo(t.nome);
    return voci;
}

void Orario::PreparaInserimento() {
    txtData->Svuota();
    txtEntrata->Svuota();
    txtUscita->Svuota();
    txtFisso->Svuota();
    if (Stato().ArchivioPresente())
        RiempiServizi(Servizi());
    else
        RiempiServizi({});
    txtData->setText(DataProposta());
    ProponiFisso(true);
    RicordaCampi();
}

QString Orario::DataProposta() const {
    const StatoArchivio& s = Stato();
    if (s.ArchivioPresente())
        if (const std::optional<Data> d = s.GiornoSuccessivo())
            return Testo(ScriviDataModulo(*d));
    return Testo(ScriviDataModulo(Oggi()));
}

void Orario::SceltoLavorativo() {
    // With no archive there are no services to offer; the list is still
    // emptied, so the kind chosen before does not stay as the service.
    RiempiServizi(Stato().ArchivioPresente() ? Servizi() : QStringList{});
}

void Orario::FissoDigitato() {
    Image1->setVisible(txtFisso->text() != OrePrevisteProposte());
}

void Orario::FissoRifiutato() {
    // A refused value is never offered as the default.
    Image1->hide();
}

void Orario::Image1_Click() {
    const QString ora = txtFisso->text();
    const auto risposta = Messaggio(this, QStringLiteral("Vuoi impostare %1 come orario predefinito?").arg(ora),
                                    QStringLiteral("Imposta orario predefinito"), QMessageBox::Question,
                                    QMessageBox::Yes | QMessageBox::No);
    if (risposta == QMessageBox::Yes)
        ImpostaPredefinito();
}

void Orario::ImpostaPredefinito() {
    const Esito e = Stato().ImpostaOrePreviste(txtFisso->text().toStdString());
    if (!e) {
        // The default stays as it was; the box keeps the value the user chose.
        Messaggio(this, Testo(e.motivo), QStringLiteral("Imposta orario predefinito"), QMessageBox::Warning);
        return;
    }
    ProponiFisso(true);
}

bool Orario::Registra() {
    if (!ControllaDati() || !ConfermaInsoliti())
        return false;
    StatoArchivio& s = Stato();
    if (s.ArchivioPresente() && s.DataPresente(txtData->text().toStdString())) {
        // A further line of a split day: the question says what the date already expects.
        const auto risposta = Messaggio(
            this,
            QStringLiteral("La data immessa è già presente nell'archivio.\r\nPer questa data sono già previste %1 ore."
                           "\r\nVuoi comunque salvare questi dati?")
                .arg(Testo(FormattaMinuti(GiaPrevisti()))),
            Titolo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
        if (risposta != QMessageBox::Yes)
            return false;
    }
    // One write, in date order: nothing is announced until the day is really
    // on disk, and on failure the form stays open with everything typed.
    const Esito salvato = s.Inserisci(ComponiRigaModulo());
    if (!salvato) {
        Messaggio(this, QStringLiteral("L'orario non è stato salvato:\r\n%1").arg(Testo(salvato.motivo)), Titolo,
                  QMessageBox::Critical);
        return false;
    }
    return true;
}

void Orario::Salva() {
    if (!Registra())
        return;
    hide();
    Messaggio(this, QStringLiteral("L'orario è stato salvato nel database."), Titolo, QMessageBox::Information);
    close();
}

void Orario::SalvaEContinua() {
    if (!Registra())
        return;
    // No box to dismiss: one line in the form says what went to the archive.
    const QString detto = QStringLiteral("Salvato: ") + Testo(DescriviGiorno(ComponiRigaModulo()));
    lblSalvato->setText(detto);
    lblSalvato->setToolTip(detto);
    // The day after the one just saved, with the services it may have added;
    // its expected hours are its weekday's.
    Stato().CaricaServizi();
    RiempiServizi(Servizi());
    Option1[0]->setChecked(true);
    chkSalto->setChecked(false);
    txtData->setText(DataProposta());
    txtEntrata->Svuota();
    txtUscita->Svuota();
    ProponiFisso(true);
    RicordaCampi();
    txtData->setFocus(Qt::OtherFocusReason);
    txtData->selectAll();
}

void Orario::closeEvent(QCloseEvent* evento) {
    // The main window comes back before this one goes, so the program never
    // finds itself without a window.
    Finestre::MostraMenu();
    evento->accept();
}

} // namespace tempix
