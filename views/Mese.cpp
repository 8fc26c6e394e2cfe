#include "views/Mese.h"

#include "core/GiornoNoto.h"
#include "core/Ore.h"
#include "core/OrePreviste.h"
#include "core/Riepiloghi.h"
#include "core/Riga.h"
#include "core/StatoArchivio.h"
#include "finestre/Adattamento.h"
#include "finestre/AvvisoArchivio.h"
#include "finestre/Messaggi.h"
#include "finestre/Registro.h"
#include "finestre/Tasti.h"
#include "grid/ListGrid.h"
#include "views/ComandiReport.h"
#include "views/GrigliaViste.h"
#include "views/PannelloStatistiche.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tempix {
namespace {

const QString TitoloMessaggi = QStringLiteral("Tempix timbratura");

QString Testo(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

Mese::Mese(int anno, int mese, QWidget* parent) : QWidget(parent), anno_(anno), mese_(mese) {
    setObjectName(QStringLiteral("mese"));
    setAttribute(Qt::WA_DeleteOnClose);
    ImpostaFinestra();
    Carica();
    // Whatever window changes the archive, this one shows it as it now is.
    connect(&AvvisoArchivio::Istanza(), &AvvisoArchivio::cambiato, this, &Mese::Carica);
}

void Mese::ImpostaFinestra() {
    grid_ = new ListGrid(this);
    grid_->setObjectName(QStringLiteral("ListGrid1"));
    griglia::ImpostaAspetto(*grid_);
    griglia::ColonneGiorno(*grid_);
    griglia::ImpostaFuoco(*grid_);
    grid_->Refresh();
    // Enter or a double click on a row edits it, Delete asks to delete it.
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    connect(grid_, &ListGrid::DblClick, this, [this] {
        if (doppioClicSuRiga_)
            cmdEdit_Click();
    });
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
                                       {"pari a minuti:", "lblMinAnno"},
                                       {"Banca ore a fine mese (ore):", "lblDiffTot"},
                                       {"pari a minuti:", "lblMinTot"}},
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
    auto* cmdNew = pulsante("cmdNew", "&Inserisci nuovo orario", &Mese::cmdNew_Click);
    cmdEdit_ = pulsante("cmdEdit", "&Modifica orario selezionato", &Mese::cmdEdit_Click);
    cmdDelete_ = pulsante("cmdDelete", "&Elimina orario selezionato", &Mese::cmdDelete_Click);
    const ComandiReport report = CreaComandiReport(this, gestione, QStringLiteral("&Stampa mese visualizzato"),
                                                   {PeriodoVista::Tipo::Mese, anno_, mese_}, grid_);
    for (QPushButton* b : {report.stampa, report.pdf, report.csv})
        comandi->addWidget(b);
    // After the report commands, so the keys that reach those stay as they were.
    auto* cmdRicalcola = pulsante("cmdRicalcola", "&Ricalcola ore previste…", &Mese::cmdRicalcola_Click);
    cmdRicalcola->setToolTip(QStringLiteral("Riporta le ore previste del mese a quelle delle impostazioni"));

    auto* cmdExit = new QPushButton(QStringLiteral("Chiudi &finestra"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);

    auto* tasti = new TastiFinestra(this);
    tasti->Scorciatoia(QKeySequence(Qt::CTRL | Qt::Key_N), cmdNew);
    tasti->Scorciatoia(QKeySequence(Qt::CTRL | Qt::Key_P), report.stampa);
    tasti->Scorciatoia(QKeySequence(Qt::Key_Escape), [this] { close(); });
    cmdNew->setToolTip(QStringLiteral("Ctrl+N"));
    report.stampa->setToolTip(QStringLiteral("Ctrl+P"));

    // The statistics and the commands scroll in their own panel when the
    // window is too small for them (a small screen, a large scale).
    auto* pannello = new QWidget(this);
    pannello->setObjectName(QStringLiteral("pannello"));
    auto* destra = new QVBoxLayout(pannello);
    destra->setContentsMargins(0, 0, 0, 0);
    destra->addWidget(mese);
    destra->addWidget(orari);
    destra->addWidget(servizi);
    destra->addWidget(gestione);
    destra->addStretch(1);
    auto* colonna = new QVBoxLayout;
    colonna->addWidget(new PannelloScorrevole(pannello, this), 1);
    colonna->addWidget(cmdExit);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(colonna);
    // The window wishes the nine visible columns and a month of 31 lines
    // without scrolling; on a small screen the grid gives way and scrolls.
    grid_->setMinimumSize(grid_->NaturalWidth() + 24, griglia::AltezzaPerRighe(*grid_, 31));
    const QSize desiderata = sizeHint();
    grid_->setMinimumSize(griglia::LarghezzaMinima(*grid_), griglia::AltezzaPerRighe(*grid_, 4));
    DimensionaNelloSchermo(this, desiderata);
    // The keyboard starts on the rows: Down picks the first, Enter edits it.
    grid_->setFocus(Qt::OtherFocusReason);
}

bool Mese::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == grid_) {
        const int tasto = griglia::TastoSemplice(evento);
        if (tasto == Qt::Key_Return) {
            cmdEdit_Click();
            return true;
        }
        if (tasto == Qt::Key_Delete) {
            cmdDelete_Click();
            return true;
        }
    }
    // A double click on the header (a quick second sort) or below the rows edits nothing.
    if (oggetto == grid_->viewport() && evento->type() == QEvent::MouseButtonDblClick)
        doppioClicSuRiga_ = griglia::SuUnaRiga(*grid_, static_cast<QMouseEvent*>(evento)->position().toPoint());
    return QWidget::eventFilter(oggetto, evento);
}

void Mese::Carica() {
    setWindowTitle(Testo(riepiloghi::TitoloMese(mese_, anno_)));
    cmdEdit_->setEnabled(false);
    cmdDelete_->setEnabled(false);
    const riepiloghi::VistaMese vista = riepiloghi::CalcolaVistaMese(Stato().Archivio, anno_, mese_);
    grid_->Clear();
    grid_->SetRedraw(false);
    for (std::size_t i = 0; i < vista.righe.size(); ++i) {
        const int r = griglia::AggiungiRiga(*grid_, vista.righe[i], vista.chiavi[i]);
        grid_->SetRowData(r, static_cast<int>(i));
        // Each row names the line it shows, so no change can fall on another day.
        grid_->SetRowTag(r, Testo(vista.linee[i]));
    }
    grid_->SetRedraw(true);
    for (const auto& [nome, testo] : vista.etichette)
        Imposta(nome.c_str(), Testo(testo));
}

void Mese::Imposta(const char* nome, const QString& testo) {
    if (QLabel* l = valori_.value(QString::fromUtf8(nome)))
        l->setText(testo);
}

std::optional<RigaMostrata> Mese::RigaCorrente() const {
    if (grid_->Rows() == 0 || grid_->Row() < 0)
        return std::nullopt;
    bool ok = false;
    const int indice = grid_->CellText(grid_->Row(), 9).toInt(&ok);
    if (!ok || indice < 0)
        return std::nullopt;
    return RigaMostrata{static_cast<std::size_t>(indice), grid_->RowTag(grid_->Row()).toStdString()};
}

void Mese::cmdNew_Click() {
    apriInserimento_ = true;
    // The insert form is shown before this view closes, so the program never
    // finds itself without a window and quits.
    Finestre::ApriOrario();
    close();
}

void Mese::cmdEdit_Click() {
    const std::optional<RigaMostrata> riga = RigaCorrente();
    if (!riga || !Finestre::ApriModifica(this, *riga))
        return;
    // The edit form has rewritten the archive: the view closes (bringing
    // back the main window) and opens again on the same month.
    close();
    Finestre::ApriMese(anno_, mese_);
}

void Mese::cmdDelete_Click() {
    const std::optional<RigaMostrata> riga = RigaCorrente();
    if (!riga)
        return;
    // The question names the day, and "No" is what Enter answers.
    if (Messaggio(this,
                  QStringLiteral("Vuoi eliminare l'orario selezionato?\r\n\r\n") + Testo(DescriviGiorno(riga->testo)),
                  TitoloMessaggi, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                  QMessageBox::No) != QMessageBox::Yes)
        return;
    // The archive looks the line up by what this row showed; every open view
    // is then shown afresh, this one included.
    if (const Esito esito = Stato().Elimina(*riga); !esito) {
        Messaggio(this, QStringLiteral("Impossibile eliminare l'orario: ") + Testo(esito.motivo), TitoloMessaggi,
                  QMessageBox::Critical);
        return;
    }
    Messaggio(this, QStringLiteral("Orario eliminato"), TitoloMessaggi, QMessageBox::Information);
}

namespace {
// The expected hours of a stored line as the forms show them.
QString OreDellaRiga(std::string_view riga) {
    const auto giorno = LeggiRiga(riga);
    return giorno ? Testo(ScriviOraModulo(giorno->fisso)) : QString();
}
} // namespace

void Mese::cmdRicalcola_Click() {
    StatoArchivio& s = Stato();
    const std::vector<Ricalcolo> lista = DaRicalcolare(s.Archivio, s.Regole(), anno_, mese_);
    const QString periodo = Testo(NomeMese(mese_) + " " + std::to_string(anno_));
    if (lista.empty()) {
        Messaggio(this, QStringLiteral("Le ore previste di %1 corrispondono già alle impostazioni.").arg(periodo),
                  TitoloMessaggi, QMessageBox::Information);
        return;
    }
    // Old and new side by side, one line each, so the user sees what changes.
    QString testo =
        QStringLiteral("Le ore previste di queste righe di %1 non corrispondono alle impostazioni:\r\n").arg(periodo);
    for (const Ricalcolo& r : lista)
        testo += QStringLiteral("\r\n%1: %2 → %3")
                     .arg(Testo(DescriviGiorno(r.riga)), OreDellaRiga(r.riga), OreDellaRiga(r.nuova));
    testo += QStringLiteral("\r\n\r\nVuoi riscriverle con le ore previste delle impostazioni?");
    if (Messaggio(this, testo, TitoloMessaggi, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                  QMessageBox::No) != QMessageBox::Yes)
        return;
    std::vector<std::pair<RigaMostrata, std::string>> cambi;
    for (const Ricalcolo& r : lista)
        cambi.push_back({RigaMostrata{r.indice, r.riga}, r.nuova});
    // One write and one backup for all of them; every open view is shown afresh.
    if (const Esito esito = s.Sostituisci(cambi); !esito) {
        Messaggio(this, QStringLiteral("Impossibile ricalcolare le ore previste: ") + Testo(esito.motivo),
                  TitoloMessaggi, QMessageBox::Critical);
        return;
    }
    const QString quante =
        lista.size() == 1 ? QStringLiteral("1 riga riscritta") : QStringLiteral("%1 righe riscritte").arg(lista.size());
    Messaggio(this, QStringLiteral("Ore previste ricalcolate: %1.").arg(quante), TitoloMessaggi,
              QMessageBox::Information);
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
