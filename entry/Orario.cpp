#include "entry/Orario.h"

#include "core/Calendario.h"
#include "core/StatoArchivio.h"
#include "entry/CasellaMaschera.h"
#include "finestre/Messaggi.h"
#include "finestre/Registro.h"

#include <QCloseEvent>
#include <QComboBox>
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
                     QStringLiteral("Salva orario"), true, parent) {
    if (Stato().ArchivioPresente())
        Stato().CaricaServizi();
    PreparaInserimento();
}

QStringList Orario::Servizi() const {
    QStringList voci;
    for (const std::string& s : Stato().ElencoServizi)
        voci << Testo(s);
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
    txtData->setText(DataDiRipristino());
    txtFisso->setText(Testo(Stato().LeggiOrePreviste()));
    Image1->hide();
}

QString Orario::DataDiRipristino() const {
    const StatoArchivio& s = Stato();
    if (s.ArchivioPresente())
        if (const std::optional<Data> d = s.GiornoSuccessivo())
            return Testo(ScriviDataModulo(*d));
    return Testo(ScriviDataModulo(Oggi()));
}

QString Orario::OraDiRipristino(const CasellaMaschera*) const {
    return QStringLiteral("00.00.00");
}

void Orario::RipristinaFisso() {
    txtFisso->setText(Testo(Stato().LeggiOrePreviste()));
    Image1->hide();
}

void Orario::SceltoLavorativo() {
    // With no archive there are no services to offer; the list is still
    // emptied, so the kind chosen before does not stay as the service.
    RiempiServizi(Stato().ArchivioPresente() ? Servizi() : QStringList{});
    txtFisso->setText(Testo(Stato().LeggiOrePreviste()));
}

QString Orario::FissoSenzaSalto() const {
    return Testo(Stato().LeggiOrePreviste());
}

void Orario::FissoDigitato() {
    Image1->setVisible(txtFisso->text() != Testo(Stato().LeggiOrePreviste()));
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
    txtFisso->setText(Testo(Stato().LeggiOrePreviste()));
    Image1->hide();
}

void Orario::Salva() {
    if (!ControllaDati())
        return;
    StatoArchivio& s = Stato();
    if (s.ArchivioPresente() && s.DataPresente(txtData->text().toStdString())) {
        const auto risposta = Messaggio(
            this, QStringLiteral("La data immessa è già presente nell'archivio.\r\nVuoi comunque salvare questi dati?"),
            Titolo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
        if (risposta != QMessageBox::Yes)
            return;
    }
    // One write, in date order: nothing is announced until the day is really
    // on disk, and on failure the form stays open with everything typed.
    const Esito salvato = s.Inserisci(ComponiRigaModulo());
    if (!salvato) {
        Messaggio(this, QStringLiteral("L'orario non è stato salvato:\r\n%1").arg(Testo(salvato.motivo)), Titolo,
                  QMessageBox::Critical);
        return;
    }
    hide();
    Messaggio(this, QStringLiteral("L'orario è stato salvato nel database."), Titolo, QMessageBox::Information);
    close();
}

void Orario::closeEvent(QCloseEvent* evento) {
    // The main window comes back before this one goes, so the program never
    // finds itself without a window.
    Finestre::MostraMenu();
    evento->accept();
}

} // namespace tempix
