/*
 * Provides a search window over the archive. The user picks a year, optionally a month, and one of
 * three modes: a service name, skipped rest days or weekday holidays. Cerca then fills the grid
 * and the statistics panel from riepiloghi::CalcolaRicerca. PreparaRicerca and CaricaMesiRicerca
 * rebuild the year, month and service lists, keeping the current choices where they still exist.
 * Ricarica repeats both steps, and the shown search too, whenever the archive signals a change.
 * modo_ mirrors the checked radio button and decides which kind of search Cerca asks for.
 */
#include "views/Ricerca.h"

#include "core/Calendario.h"
#include "core/Riepiloghi.h"
#include "core/StatoArchivio.h"
#include "finestre/Adattamento.h"
#include "finestre/AvvisoArchivio.h"
#include "finestre/CompletaCombo.h"
#include "finestre/Messaggi.h"
#include "finestre/Registro.h"
#include "finestre/Tasti.h"
#include "grid/ListGrid.h"
#include "views/GrigliaViste.h"
#include "views/PannelloStatistiche.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tempix {
namespace {

QString Testo(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

Ricerca::Ricerca(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Ricerca"));
    // Closing deletes the window, so each opening of the search builds a fresh object.
    setAttribute(Qt::WA_DeleteOnClose);
    // The search works on the archive as it stands on disk.
    if (const Esito letto = Stato().Aggiorna(); !letto)
        Messaggio(this, Testo(letto.motivo), QStringLiteral("Tempix timbratura"), QMessageBox::Warning);
    setWindowTitle(QStringLiteral("Ricerca orari di servizio"));
    // ImpostaFinestra must run before PreparaRicerca, because the latter fills the combo boxes the
    // former creates.
    ImpostaFinestra();
    PreparaRicerca();
    // Mode 0 matches the service option checked in ImpostaFinestra.
    modo_ = 0;
    connect(&AvvisoArchivio::Istanza(), &AvvisoArchivio::cambiato, this, &Ricerca::Ricarica);
}

void Ricerca::ImpostaFinestra() {
    grid_ = new ListGrid(this);
    grid_->setObjectName(QStringLiteral("ListGrid1"));
    griglia::ImpostaAspetto(*grid_);
    griglia::ColonneGiorno(*grid_);
    grid_->SetAllowColumnSort(true);
    griglia::ImpostaFuoco(*grid_);
    grid_->Refresh();

    auto* criteri = new QGroupBox(QStringLiteral("Criteri generali di ricerca:"), this);
    auto* lc = new QVBoxLayout(criteri);
    cboAnno_ = new QComboBox(criteri);
    cboAnno_->setObjectName(QStringLiteral("cboAnno"));
    cboMese_ = new QComboBox(criteri);
    cboMese_->setObjectName(QStringLiteral("cboMese"));
    auto* etichettaAnno = new QLabel(QStringLiteral("Inserisci &anno in cui effettuare la ricerca:"), criteri);
    etichettaAnno->setBuddy(cboAnno_);
    auto* etichettaMese = new QLabel(QStringLiteral("Seleziona &mese di ricerca (facoltativo):"), criteri);
    etichettaMese->setBuddy(cboMese_);
    lc->addWidget(etichettaAnno);
    lc->addWidget(cboAnno_);
    lc->addWidget(etichettaMese);
    lc->addWidget(cboMese_);
    // Only a user's pick (activated) reloads the months. Refilling the year list in PreparaRicerca
    // therefore does not fire this, and PreparaRicerca loads the months itself.
    connect(cboAnno_, &QComboBox::activated, this, [this] { CaricaMesiRicerca(cboAnno_->currentText().toInt()); });

    auto* servizi = new QGroupBox(QStringLiteral("Ricerca servizi:"), this);
    auto* ls = new QVBoxLayout(servizi);
    const char* didascalie[] = {"&Servizio da ricercare:", "Salti di &riposo", "Festività &infrasettimanali"};
    // The index i doubles as the mode number: 0 for service, 1 for skipped rests and 2 for weekday
    // holidays. These are the values of ModoRicerca that Cerca casts modo_ to.
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(didascalie[i]), servizi);
        o->setObjectName(QStringLiteral("Option1_%1").arg(i));
        o->setProperty("Index", i);
        option1_.append(o);
        connect(o, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    option1_[0]->setChecked(true);
    cboServizi_ = new QComboBox(servizi);
    cboServizi_->setObjectName(QStringLiteral("cboServizi"));
    cboServizi_->setEditable(true);
    // With NoInsert, typed text is never added to the list, so the list always holds only the
    // archive's services.
    cboServizi_->setInsertPolicy(QComboBox::NoInsert);
    // Typing completes from the services used, in their stored letter case,
    // which is the case the search compares.
    new CompletaCombo(cboServizi_);
    // Alt+S chooses the service search and goes on to its box.
    option1_[0]->installEventFilter(this);
    ls->addWidget(option1_[0]);
    ls->addWidget(cboServizi_);
    ls->addWidget(option1_[1]);
    ls->addWidget(option1_[2]);
    auto* cmdCerca = new QPushButton(QStringLiteral("A&vvia ricerca"), servizi);
    cmdCerca->setObjectName(QStringLiteral("cmdCerca"));
    cmdCerca->setDefault(true);
    connect(cmdCerca, &QPushButton::clicked, this, &Ricerca::cmdCerca_Click);
    ls->addWidget(cmdCerca);
    // Enter in the service box starts the search, as the highlighted button promises.
    connect(cboServizi_->lineEdit(), &QLineEdit::returnPressed, this, &Ricerca::cmdCerca_Click);

    // The value labels end up in valori_ under these names. Cerca matches them against the names
    // in the search result's etichette.
    auto* statistiche = PannelloStatistiche(this, QStringLiteral("Statistiche ricerca:"),
                                            {{"Numero giornate trovate:", "lblLav"},
                                             {"Totale ore effettuate:", "lblOre"},
                                             {"Totale ore previste:", "lblFisso"},
                                             {"Differenza ore:", "lblDiff"},
                                             {"pari a minuti:", "lblMin"}},
                                            valori_);
    // The three hour totals start at "0.00" instead of the panel's plain "0"; the day count and
    // the minutes keep "0".
    for (const char* nome : {"lblOre", "lblFisso", "lblDiff"})
        valori_.value(QString::fromUtf8(nome))->setText(QStringLiteral("0.00"));
    // A search that finds nothing says so here, under its zeros.
    lblNessuno_ = new QLabel(QStringLiteral("Nessun giorno trovato."), statistiche);
    lblNessuno_->setObjectName(QStringLiteral("lblNessuno"));
    QFont grassetto = lblNessuno_->font();
    grassetto.setBold(true);
    lblNessuno_->setFont(grassetto);
    lblNessuno_->hide();
    // The message goes on a new row under the last value, spanning both columns, and stays hidden
    // until a search returns no rows.
    if (auto* l = qobject_cast<QGridLayout*>(statistiche->layout()))
        l->addWidget(lblNessuno_, l->rowCount(), 0, 1, 2);

    auto* cmdExit = new QPushButton(QStringLiteral("Chiudi &finestra"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);

    auto* tasti = new TastiFinestra(this);
    tasti->Scorciatoia(QKeySequence(Qt::Key_Escape), [this] { close(); });
    // Ctrl+F, which opened this window, goes back to the service to look for.
    tasti->Scorciatoia(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        // click() runs Option1_Click(0) with daTastiera_ false, so the focus move comes from the
        // next line instead.
        option1_[0]->click();
        VaiAlServizio();
    });

    // The criteria and the statistics scroll in their own panel when the window is too small for them.
    auto* pannello = new QWidget(this);
    pannello->setObjectName(QStringLiteral("pannello"));
    auto* destra = new QVBoxLayout(pannello);
    destra->setContentsMargins(0, 0, 0, 0);
    destra->addWidget(criteri);
    destra->addWidget(servizi);
    destra->addWidget(statistiche);
    destra->addStretch(1);
    auto* colonna = new QVBoxLayout;
    colonna->addWidget(new PannelloScorrevole(pannello, this), 1);
    colonna->addWidget(cmdExit);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(colonna);
    grid_->setMinimumWidth(griglia::LarghezzaMinima(*grid_));
    // The starting size is the grid's natural width plus the right column's preferred width, with
    // 24 pixels for each, and 640 pixels of height.
    DimensionaNelloSchermo(this, QSize(grid_->NaturalWidth() + 24 + colonna->sizeHint().width() + 24, 640));
}

void Ricerca::PreparaRicerca() {
    auto& s = Stato();
    s.CaricaServizi();
    // The year text is saved before clear(), so a reload keeps the year the user had chosen.
    const QString anno = cboAnno_->currentText();
    cboAnno_->clear();
    // Years are listed in the reverse of ElencoAnni's order.
    for (auto it = s.ElencoAnni.rbegin(); it != s.ElencoAnni.rend(); ++it)
        cboAnno_->addItem(QString::number(*it));
    // The year shown stays; the first time, the year of the latest day.
    int scelto = cboAnno_->findText(anno);
    // A year still in the list is found again. On the first fill the saved text is empty, so the
    // year of GiornoDiRiferimento is used. If that is missing too, scelto stays -1, no year is
    // shown, and toInt() of the empty text passes 0 to CaricaMesiRicerca.
    if (scelto < 0)
        if (const auto data = s.GiornoDiRiferimento())
            scelto = cboAnno_->findText(QString::number(static_cast<int>(data->year())));
    cboAnno_->setCurrentIndex(scelto);
    CaricaMesiRicerca(cboAnno_->currentText().toInt());

    const QString servizio = cboServizi_->currentText();
    cboServizi_->clear();
    for (const auto& voce : s.ElencoServizi)
        cboServizi_->addItem(Testo(voce));
    // Index -1 followed by setEditText restores the typed text without selecting a list entry.
    cboServizi_->setCurrentIndex(-1);
    cboServizi_->setEditText(servizio);
}

void Ricerca::CaricaMesiRicerca(int anno) {
    // "Tutti" and the months with days in that year, each searching its own month.
    const int mese = cboMese_->currentData().toInt();
    cboMese_->clear();
    cboMese_->addItem(QStringLiteral("Tutti"), 0);
    for (const int m : riepiloghi::MesiConGiorni(Stato().Archivio, anno))
        cboMese_->addItem(Testo(NomeMeseMaiuscolo(m)), m);
    // findData gives -1 when the new year lacks the old month, and max turns that into 0, "Tutti".
    // For example, month 7 stays selected only if the new year has days in July.
    cboMese_->setCurrentIndex(std::max(0, cboMese_->findData(mese)));
}

void Ricerca::Ricarica() {
    PreparaRicerca();
    // A search on screen is made again on the changed archive.
    if (cercato_)
        Cerca();
}

void Ricerca::Option1_Click(int index) {
    // The service box can be used only in mode 0.
    cboServizi_->setEnabled(index == 0);
    modo_ = index;
    // Only choosing the service option by its Alt+letter moves the focus; a mouse click leaves the
    // focus where it is. The flag is cleared after every choice, so it never carries over to the
    // next one.
    if (index == 0 && daTastiera_)
        VaiAlServizio();
    daTastiera_ = false;
}

void Ricerca::VaiAlServizio() {
    cboServizi_->setFocus(Qt::ShortcutFocusReason);
    cboServizi_->lineEdit()->selectAll();
}

bool Ricerca::eventFilter(QObject* oggetto, QEvent* evento) {
    // The event filter sees the Shortcut event before the button handles it and clicks, so the
    // flag is already set when Option1_Click runs. The event itself is passed on unchanged.
    if (oggetto == option1_.value(0) && evento->type() == QEvent::Shortcut)
        daTastiera_ = true;
    return QWidget::eventFilter(oggetto, evento);
}

void Ricerca::cmdCerca_Click() {
    // An empty service name is refused only in service mode; the other two modes ignore the box.
    if (modo_ == 0 && cboServizi_->currentText().isEmpty()) {
        Messaggio(this, QStringLiteral("Devi selezionare un servizio."), QStringLiteral("tempix timbratura"),
                  QMessageBox::Information);
        return;
    }
    Cerca();
}

void Ricerca::Cerca() {
    // Marks that a search is on screen, so a later archive change repeats it through Ricarica.
    cercato_ = true;
    const int anno = cboAnno_->currentText().toInt();
    const int mese = cboMese_->currentData().toInt(); // 0: "Tutti"
    const auto modo = static_cast<riepiloghi::ModoRicerca>(modo_);
    const std::string servizio = cboServizi_->currentText().toStdString();
    const riepiloghi::VistaMese trovati = riepiloghi::CalcolaRicerca(Stato().Archivio, anno, mese, modo, servizio);
    grid_->Clear();
    // Redraw stays off while the rows are added, so the grid draws once with all of them.
    grid_->SetRedraw(false);
    for (std::size_t i = 0; i < trovati.righe.size(); ++i)
        griglia::AggiungiRiga(*grid_, trovati.righe[i], trovati.chiavi[i]);
    grid_->SetRedraw(true);
    setWindowTitle(Testo(riepiloghi::TitoloRicerca(anno, mese, modo, servizio)));
    // Only names found in valori_ update a label; for any other name value() returns null and it
    // is skipped.
    for (const auto& [nome, testo] : trovati.etichette)
        if (QLabel* l = valori_.value(Testo(nome)))
            l->setText(Testo(testo));
    lblNessuno_->setVisible(trovati.righe.empty());
}

void Ricerca::closeEvent(QCloseEvent* event) {
    // chiusa_ makes the menu appear only once, even if closeEvent runs more than once.
    if (!chiusa_) {
        chiusa_ = true;
        Finestre::MostraMenu();
    }
    event->accept();
}

} // namespace tempix
