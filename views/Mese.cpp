#include "views/Mese.h"

#include "core/Elenchi.h"
#include "core/Ore.h"
#include "core/StatoArchivio.h"
#include "grid/ListGrid.h"
#include "reports/Stampe.h"
#include "views/Finestre.h"
#include "views/GrigliaViste.h"
#include "views/Messaggi.h"
#include "views/PannelloStatistiche.h"
#include "views/Riepiloghi.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tempix {
namespace {

const QString TitoloMessaggi = QStringLiteral("Tempix timbratura");

QString Testo(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

Mese::Mese(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mese"));
    setAttribute(Qt::WA_DeleteOnClose);
    ImpostaFinestra();
    Carica();
}

void Mese::ImpostaFinestra() {
    grid_ = new ListGrid(this);
    grid_->setObjectName(QStringLiteral("ListGrid1"));
    griglia::ImpostaAspetto(*grid_);
    griglia::ColonneGiorno(*grid_);
    griglia::ImpostaFuoco(*grid_);
    grid_->Refresh();
    connect(grid_, &ListGrid::SelectionChanged, this, [this] {
        if (grid_->SelectedCount() != 0) {
            cmdEdit_->setEnabled(true);
            cmdDelete_->setEnabled(true);
        }
    });

    auto* mese = PannelloStatistiche(this, QStringLiteral("Statistiche mese:"),
                                     {{"Giornate lavorative:", "lblLav"},
                                      {"Giornate di riposo:", "lblRip"},
                                      {"Salti di riposo:", "lblSalti"},
                                      {"Giornate di ferie:", "lblFerie"},
                                      {"Giornate di malattia:", "lblMal"},
                                      {"Giornate di recupero:", "lblRec"},
                                      {"Festivi infrasettim.:", "lblInfra"},
                                      {"Giornate di permesso:", "lblVari"}},
                                     valori_);
    auto* orari = PannelloStatistiche(this, QStringLiteral("Statistiche orari:"),
                                      {{"Totale ore effettuate:", "lblOre"},
                                       {"Totale previste:", "lblFisso"},
                                       {"Totale differenza mese (ore):", "lblDiff"},
                                       {"pari a minuti:", "lblMin"},
                                       {"Totale differenza annuale (ore):", "lblDiffAnno"},
                                       {"pari a minuti:", "lblMinAnno"}},
                                      valori_);
    auto* servizi = PannelloStatistiche(
        this, QStringLiteral("Tipologia di servizi svolti:"),
        {{"Servizio del mattino:", "lblMatt"}, {"Servizio pomeridiano:", "lblPome"}, {"Servizio serale:", "lblSera"}},
        valori_);

    auto* gestione = new QGroupBox(QStringLiteral("Gestione orari"), this);
    auto* comandi = new QVBoxLayout(gestione);
    auto pulsante = [this, comandi, gestione](const char* nome, const char* testo, void (Mese::*azione)()) {
        auto* p = new QPushButton(QString::fromUtf8(testo), gestione);
        p->setObjectName(QString::fromUtf8(nome));
        comandi->addWidget(p);
        connect(p, &QPushButton::clicked, this, azione);
        return p;
    };
    pulsante("cmdNew", "Inserisci nuovo orario", &Mese::cmdNew_Click);
    cmdEdit_ = pulsante("cmdEdit", "Modifica orario selezionato", &Mese::cmdEdit_Click);
    cmdDelete_ = pulsante("cmdDelete", "Elimina orario selezionato", &Mese::cmdDelete_Click);
    pulsante("cmdStampa", "Stampa mese visualizzato", &Mese::cmdStampa_Click);

    auto* cmdExit = new QPushButton(QStringLiteral("Chiudi finestra"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);

    auto* destra = new QVBoxLayout;
    destra->addWidget(mese);
    destra->addWidget(orari);
    destra->addWidget(servizi);
    destra->addWidget(gestione);
    destra->addStretch(1);
    destra->addWidget(cmdExit);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(destra);
    // The nine visible columns and a month of 31 lines fit without scrolling.
    grid_->setMinimumSize(grid_->VisibleWidth() + 24, griglia::AltezzaPerRighe(*grid_, 31));
    adjustSize();
}

void Mese::Carica() {
    auto& s = Stato();
    apriInserimento_ = false;
    setWindowTitle(Testo(riepiloghi::TitoloMese(s.MeseSelezionato, s.AnnoSelezionato)));
    cmdEdit_->setEnabled(false);
    cmdDelete_->setEnabled(false);
    s.CaricaAnno(s.AnnoSelezionato);
    s.CaricaMese(s.MeseSelezionato);
    RiempiGriglia();

    // Summed in 64 bits from the cells of column 8, so no month can overflow.
    long long minutiMese = 0;
    for (int r = 0; r < grid_->Rows(); ++r)
        minutiMese += riepiloghi::ValoreNumerico(griglia::Cella(*grid_, r, 8));
    Imposta("lblDiff", Testo(FormattaMinuti(minutiMese)));
    Imposta("lblMin", QString::number(minutiMese));

    const long long minutiAnno = s.DiffAnno(s.AnnoSelezionato);
    Imposta("lblDiffAnno", Testo(FormattaMinuti(minutiAnno)));
    Imposta("lblMinAnno", QString::number(minutiAnno));

    MostraStatistiche();
}

void Mese::RiempiGriglia() {
    grid_->SetRedraw(false);
    for (const auto& riga : Stato().RigheMese)
        if (const auto celle = riepiloghi::CelleGiorno(riga))
            griglia::AggiungiRiga(*grid_, *celle);
    grid_->SetRedraw(true);
}

void Mese::MostraStatistiche() {
    auto& s = Stato();
    s.CalcolaContatoriMese();
    const auto& c = s.Contatori;
    Imposta("lblLav", QString::number(c.giorniLavorati));
    Imposta("lblRip", QString::number(c.riposi));
    Imposta("lblSalti", QString::number(c.salti));
    Imposta("lblFerie", QString::number(c.ferie));
    Imposta("lblMal", QString::number(c.malattie));
    Imposta("lblRec", QString::number(c.recuperi));
    Imposta("lblInfra", QString::number(c.festivi));
    Imposta("lblVari", QString::number(c.permessi));
    Imposta("lblOre", Testo(FormattaMinuti(c.minutiLavorati)));
    Imposta("lblFisso", Testo(FormattaMinuti(c.minutiPrevisti)));
    s.ContaTurniMese();
    Imposta("lblMatt", QString::number(s.Turni.mattine));
    Imposta("lblPome", QString::number(s.Turni.pomeriggi));
    Imposta("lblSera", QString::number(s.Turni.sere));
}

void Mese::Imposta(const char* nome, const QString& testo) {
    if (QLabel* l = valori_.value(QString::fromUtf8(nome)))
        l->setText(testo);
}

int Mese::IndiceCorrente() const {
    if (grid_->Rows() == 0 || grid_->Row() < 0)
        return -1;
    bool ok = false;
    const int indice = grid_->CellText(grid_->Row(), 9).toInt(&ok);
    return ok && indice >= 0 && static_cast<std::size_t>(indice) < Stato().Archivio.size() ? indice : -1;
}

void Mese::cmdNew_Click() {
    apriInserimento_ = true;
    // The insert form is shown before this view closes, so the program never
    // finds itself without a window and quits.
    Finestre::ApriOrario();
    close();
}

void Mese::cmdEdit_Click() {
    const int indice = IndiceCorrente();
    if (indice < 0)
        return;
    Stato().RigaInModifica = indice;
    if (!Finestre::ApriModifica(this))
        return;
    // The edit form has rewritten and re-read the archive: the view closes
    // (bringing back the main window) and opens again on the same month.
    close();
    Finestre::ApriMese();
}

void Mese::cmdDelete_Click() {
    if (Messaggio(this, QStringLiteral("Vuoi eliminare l'orario selezionato?"), TitoloMessaggi, QMessageBox::Question,
                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const int indice = IndiceCorrente();
    if (indice < 0)
        return;
    auto& s = Stato();
    const TabellaRighe prima = s.Archivio;
    s.Archivio = EliminaElemento(s.Archivio, static_cast<std::size_t>(indice));
    if (const Esito esito = s.SalvaArchivio(); !esito) {
        // The file was not touched: the table goes back to it, and the grid still shows it.
        s.Archivio = prima;
        Messaggio(this, QStringLiteral("Impossibile eliminare l'orario: ") + Testo(esito.motivo), TitoloMessaggi,
                  QMessageBox::Critical);
        return;
    }
    Messaggio(this, QStringLiteral("Orario eliminato"), TitoloMessaggi, QMessageBox::Information);
    if (const Esito letto = s.CaricaArchivio(); !letto)
        Messaggio(this, Testo(letto.motivo), TitoloMessaggi, QMessageBox::Warning);
    s.CaricaAnni();
    grid_->Clear();
    Carica();
}

void Mese::cmdStampa_Click() {
    StampaMese(this);
}

void Mese::closeEvent(QCloseEvent* event) {
    if (!chiusa_) {
        chiusa_ = true;
        if (!apriInserimento_)
            Finestre::MostraMenu();
    }
    event->accept();
}

} // namespace tempix
