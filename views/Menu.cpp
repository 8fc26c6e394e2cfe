/*
 * Builds the main window and fills it from the archive state that Stato() holds. The constructor
 * lays out four groups: an information box, the year and month selectors with the four view
 * buttons and the hour-bank label, the insert, settings and help commands, and the exit button.
 * Carica enables the view buttons only when an archive is present, refills the selectors, and runs
 * again on each AvvisoArchivio::cambiato. Each view button opens its window through Finestre and
 * then closes this one, which the window deletes.
 */
#include "views/Menu.h"

#include "core/Calendario.h"
#include "core/Riepiloghi.h"
#include "core/StatoArchivio.h"
#include "finestre/AvvisoArchivio.h"
#include "finestre/Messaggi.h"
#include "finestre/Registro.h"
#include "finestre/Risorse.h"
#include "finestre/Tasti.h"
#include "views/Avvio.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace tempix {
namespace {

// The three version numbers and the author text that Carica writes into lblInfo_, for example
// "Versione 7.0.0 - Realizzato da Tempix Team".
constexpr int VersioneMaggiore = 7;
constexpr int VersioneMinore = 0;
constexpr int Revisione = 0;
constexpr const char* Autori = "Tempix Team";

// Used both as the window caption and as the title of the message this window shows.
const QString Titolo = QStringLiteral("Tempix timbratura");

// The hourglass while a slow window loads; the normal pointer comes back
// however the handler ends.
class Clessidra {
public:
    Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Clessidra() { QApplication::restoreOverrideCursor(); }
    // Copying is forbidden so that each setOverrideCursor is paired with exactly one restore; a
    // copy would pop the cursor stack a second time.
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;
};

// A command button with the given object name, giving every command the same 30-pixel minimum
// height.
QPushButton* Pulsante(QWidget* genitore, const char* nome, const QString& testo) {
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(QString::fromLatin1(nome));
    b->setMinimumHeight(30);
    return b;
}

QLabel* Etichetta(QWidget* genitore, const char* nome, const QString& testo) {
    auto* l = new QLabel(testo, genitore);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

} // namespace

// Delegates to the SenzaDati constructor to build the widgets, then loads them, so an ordinary
// caller gets a filled window.
Menu::Menu(QWidget* parent) : Menu(SenzaDati{}, parent) {
    Carica();
}

Menu::Menu(SenzaDati, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Menu"));
    // Every close() deletes the window, so the handlers that open another window and then close
    // this one leave nothing behind.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Titolo);
    setWindowIcon(IconaProgramma());

    auto* info = new QGroupBox(QStringLiteral("Informazioni"), this);
    auto* Image1 = new QLabel(info);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ImmagineProgramma(64, devicePixelRatioF()));
    Image1->setFixedSize(72, 72);
    Image1->setAlignment(Qt::AlignCenter);
    auto* Label3 = Etichetta(info, "Label3", QStringLiteral("Tempix Timbratura Cartellino"));
    QFont grassetto = Label3->font();
    grassetto.setBold(true);
    grassetto.setPointSizeF(grassetto.pointSizeF() * 1.3);
    Label3->setFont(grassetto);
    auto* Label5 = Etichetta(info, "Label5",
                             QStringLiteral("Programma per l'archiviazione e la gestione degli orari di servizio."));
    Label5->setWordWrap(true);
    auto* Label4 = Etichetta(info, "Label4", QStringLiteral("Software per Linux"));
    lblInfo_ = Etichetta(info, "lblInfo", QString());
    auto* testi = new QVBoxLayout;
    testi->addWidget(Label3);
    testi->addWidget(Label5);
    testi->addWidget(Label4);
    testi->addWidget(lblInfo_);
    auto* infoLayout = new QHBoxLayout(info);
    infoLayout->addWidget(Image1, 0, Qt::AlignTop);
    infoLayout->addSpacing(8);
    infoLayout->addLayout(testi, 1);

    auto* viste = new QGroupBox(QStringLiteral("Gestione e visualizzazione orari"), this);
    // The '&' letters with setBuddy let Alt+A and Alt+M move the focus to the matching selector.
    auto* Label2 = Etichetta(viste, "Label2", QStringLiteral("Seleziona l'&anno:"));
    auto* Label1 = Etichetta(viste, "Label1", QStringLiteral("Seleziona il &mese:"));
    cboAnno_ = new QComboBox(viste);
    cboAnno_->setObjectName(QStringLiteral("cboAnno"));
    cboMese_ = new QComboBox(viste);
    cboMese_->setObjectName(QStringLiteral("cboMese"));
    cboAnno_->setMinimumWidth(140);
    cboMese_->setMinimumWidth(140);
    Label2->setBuddy(cboAnno_);
    Label1->setBuddy(cboMese_);
    cmdMese_ = Pulsante(viste, "cmdMese", QStringLiteral("&Visualizza MESE selezionato"));
    cmdAnno_ = Pulsante(viste, "cmdAnno", QStringLiteral("Visualizza A&NNO selezionato"));
    cmdAnni_ = Pulsante(viste, "cmdAnni", QStringLiteral("Visualizza &riepilogo anni"));
    cmdRicerca_ = Pulsante(viste, "cmdRicerca", QStringLiteral("Ri&cerca orari"));
    auto* vGriglia = new QGridLayout(viste);
    vGriglia->addWidget(Label2, 0, 0);
    vGriglia->addWidget(cboAnno_, 0, 1);
    vGriglia->addWidget(Label1, 1, 0);
    vGriglia->addWidget(cboMese_, 1, 1);
    // Rows 2 and 7 stay empty with a 6-pixel minimum height, spacing the selectors from the
    // buttons and the buttons from the hour bank.
    vGriglia->setRowMinimumHeight(2, 6);
    vGriglia->addWidget(cmdMese_, 3, 0, 1, 2);
    vGriglia->addWidget(cmdAnno_, 4, 0, 1, 2);
    vGriglia->addWidget(cmdAnni_, 5, 0, 1, 2);
    vGriglia->addWidget(cmdRicerca_, 6, 0, 1, 2);
    // The hour bank: the balance of every day up to today.
    lblBanca_ = Etichetta(viste, "lblBanca", QString());
    lblBanca_->setWordWrap(true);
    QFont grassettoBanca = lblBanca_->font();
    grassettoBanca.setBold(true);
    lblBanca_->setFont(grassettoBanca);
    vGriglia->setRowMinimumHeight(7, 6);
    vGriglia->addWidget(lblBanca_, 8, 0, 1, 2);
    vGriglia->setColumnStretch(1, 1);

    auto* inserimento = new QGroupBox(QStringLiteral("Inserimento e guida"), this);
    cmdInserisci_ = Pulsante(inserimento, "cmdInserisci", QStringLiteral("&Inserisci nuovo orario"));
    cmdGuida_ = Pulsante(inserimento, "cmdGuida", QStringLiteral("&Guida in linea"));
    cmdImpostazioni_ = Pulsante(inserimento, "cmdImpostazioni", QStringLiteral("Im&postazioni…"));
    // Widened by 24 pixels beyond its natural size, so the label keeps some margin inside the
    // button.
    cmdInserisci_->setMinimumWidth(cmdInserisci_->sizeHint().width() + 24);
    auto* iLayout = new QVBoxLayout(inserimento);
    iLayout->addWidget(cmdInserisci_);
    iLayout->addWidget(cmdImpostazioni_);
    iLayout->addWidget(cmdGuida_);
    iLayout->addStretch(1);

    cmdClose_ = Pulsante(this, "cmdClose", QStringLiteral("&Esci dal programma"));
    cmdClose_->setMinimumWidth(cmdClose_->sizeHint().width() + 24);

    auto* centro = new QHBoxLayout;
    centro->addWidget(viste, 3);
    centro->addWidget(inserimento, 2);
    auto* fondo = new QHBoxLayout;
    fondo->addStretch(1);
    fondo->addWidget(cmdClose_);
    auto* principale = new QVBoxLayout(this);
    principale->addWidget(info);
    principale->addLayout(centro, 1);
    principale->addLayout(fondo);
    principale->setSpacing(10);
    setMinimumWidth(580);

    // The Tab key walks the controls in the order they appear, top to bottom and then to the exit.
    setTabOrder(cboAnno_, cboMese_);
    setTabOrder(cboMese_, cmdMese_);
    setTabOrder(cmdMese_, cmdAnno_);
    setTabOrder(cmdAnno_, cmdAnni_);
    setTabOrder(cmdAnni_, cmdRicerca_);
    setTabOrder(cmdRicerca_, cmdInserisci_);
    setTabOrder(cmdInserisci_, cmdImpostazioni_);
    setTabOrder(cmdImpostazioni_, cmdGuida_);
    setTabOrder(cmdGuida_, cmdClose_);

    connect(cmdMese_, &QPushButton::clicked, this, &Menu::cmdMese_Click);
    connect(cmdAnno_, &QPushButton::clicked, this, &Menu::cmdAnno_Click);
    connect(cmdAnni_, &QPushButton::clicked, this, &Menu::cmdAnni_Click);
    connect(cmdRicerca_, &QPushButton::clicked, this, &Menu::cmdRicerca_Click);
    connect(cmdInserisci_, &QPushButton::clicked, this, &Menu::cmdInserisci_Click);
    connect(cmdGuida_, &QPushButton::clicked, this, &Menu::cmdGuida_Click);
    // The settings window opens with this window as its parent; the menu stays open behind it.
    connect(cmdImpostazioni_, &QPushButton::clicked, this, [this] { Finestre::ApriImpostazioni(this); });
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
    // Enter presses the focused button, F1 opens the help; a day is inserted
    // with Ctrl+N and the search opened with Ctrl+F from anywhere in the window.
    auto* tasti = new TastiFinestra(this);
    tasti->Scorciatoia(QKeySequence(Qt::CTRL | Qt::Key_N), cmdInserisci_);
    tasti->Scorciatoia(QKeySequence(Qt::CTRL | Qt::Key_F), cmdRicerca_);
    cmdInserisci_->setToolTip(QStringLiteral("Ctrl+N"));
    cmdRicerca_->setToolTip(QStringLiteral("Ctrl+F"));
    cmdGuida_->setToolTip(QStringLiteral("F1"));
    // The selectors follow every change of the archive made while this window is open.
    connect(&AvvisoArchivio::Istanza(), &AvvisoArchivio::cambiato, this, qOverload<>(&Menu::Carica));
}

void Menu::Carica() {
    Carica(Stato().ArchivioPresente());
}

// Writes the information line again on each call, so every reload shows it.
void Menu::Carica(bool presente) {
    lblInfo_->setText(QStringLiteral("Versione %1.%2.%3 - Realizzato da %4")
                          .arg(VersioneMaggiore)
                          .arg(VersioneMinore)
                          .arg(Revisione)
                          .arg(QString::fromLatin1(Autori)));
    for (QPushButton* b : {cmdMese_, cmdAnno_, cmdAnni_, cmdRicerca_})
        b->setEnabled(presente);
    // Both selectors are emptied before refilling, so repeated calls never duplicate entries; with
    // no archive they stay empty and AnnoScelto returns 0.
    cboAnno_->clear();
    cboMese_->clear();
    if (presente)
        CaricaSelettori();
    // The hour bank sums every day of every year: worked out once the window
    // is on screen, so a long archive never delays it.
    lblBanca_->setText(presente ? QStringLiteral("Banca ore: calcolo in corso…")
                                : QStringLiteral("Banca ore: nessun orario registrato."));
    if (presente)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The archive is checked again when the call runs; if it is empty by then, the
                // label keeps its "calcolo in corso" text.
                if (!Stato().Archivio.empty())
                    lblBanca_->setText(QString::fromStdString(riepiloghi::TestoBancaOre(Stato().Archivio, Oggi())));
            },
            Qt::QueuedConnection);
    // An archive that could not be read is never rewritten, so no day can be added to it.
    cmdInserisci_->setEnabled(!ArchivioBloccato());
}

// Leaves the insert, settings, help and exit buttons as they are.
void Menu::DisattivaViste() {
    for (QPushButton* b : {cmdMese_, cmdAnno_, cmdAnni_, cmdRicerca_})
        b->setEnabled(false);
}

void Menu::CaricaSelettori() {
    StatoArchivio& s = Stato();
    cboAnno_->clear();
    cboMese_->clear();
    // Walks ElencoAnni from its end, so the year list shows the years in the reverse of their
    // stored order.
    for (auto it = s.ElencoAnni.rbegin(); it != s.ElencoAnni.rend(); ++it)
        cboAnno_->addItem(QString::number(*it));
    for (int m = 1; m <= 12; ++m)
        cboMese_->addItem(QString::fromStdString(NomeMeseMaiuscolo(m)));
    // The selectors start at the latest day, or at the day just inserted.
    const std::optional<Data> giorno = s.GiornoDiRiferimento();
    if (!giorno)
        return;
    // Month numbers 1 to 12 map to indices 0 to 11; a reference day in March selects index 2.
    cboMese_->setCurrentIndex(static_cast<int>(static_cast<unsigned>(giorno->month())) - 1);
    // A year missing from the list leaves the year selector on the first entry it was given when
    // filled.
    const int i = cboAnno_->findText(QString::number(static_cast<int>(giorno->year())));
    if (i >= 0)
        cboAnno_->setCurrentIndex(i);
}

int Menu::AnnoScelto() const {
    // toInt returns 0 for empty or non-numeric text, which is what an empty list gives.
    return cboAnno_->currentText().toInt();
}

void Menu::cmdMese_Click() {
    // Both selectors are empty when no archive is present; nothing can be opened then.
    if (cboAnno_->currentIndex() < 0 || cboMese_->currentIndex() < 0)
        return;
    const int mese = cboMese_->currentIndex() + 1;
    const int anno = AnnoScelto();
    // Checked before anything opens, so a month with no days shows a message and the menu stays in
    // place.
    if (!riepiloghi::MeseConGiorni(Stato().Archivio, anno, mese)) {
        Messaggio(this, QStringLiteral("Il mese selezionato non è presente nel database."), Titolo,
                  QMessageBox::Information);
        return;
    }
    // The view is shown before this window closes, so the program never
    // finds itself without a window and ends.
    Finestre::ApriMese(anno, mese);
    close();
}

void Menu::cmdAnno_Click() {
    // Only the year selector matters here; the month selection is not used.
    if (cboAnno_->currentIndex() < 0)
        return;
    Finestre::ApriAnno(AnnoScelto());
    close();
}

void Menu::cmdAnni_Click() {
    {
        // The hourglass lives only inside this block, so the normal pointer is back before the
        // menu closes.
        Clessidra c;
        Finestre::ApriAnni();
    }
    close();
}

void Menu::cmdRicerca_Click() {
    // Opened without the hourglass, unlike the year summary and the insert form.
    Finestre::ApriRicerca();
    close();
}

void Menu::cmdInserisci_Click() {
    {
        Clessidra c;
        // Same order as the year summary: the form is built under the hourglass, and the menu
        // closes only after it is shown.
        Finestre::ApriOrario();
    }
    close();
}

void Menu::cmdGuida_Click() {
    // The help opens with this window as its parent, and the menu stays open.
    ApriGuida(this);
}

} // namespace tempix
