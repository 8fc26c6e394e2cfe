#include "views/Anno.h"

#include "core/Ore.h"
#include "core/StatoArchivio.h"
#include "grid/ListGrid.h"
#include "reports/Stampe.h"
#include "views/Finestre.h"
#include "views/GrigliaViste.h"
#include "views/Messaggi.h"
#include "views/Riepiloghi.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tempix {
namespace {

struct Colonna {
    const char* titolo;
    float larghezza;
    int allineamento;
};

constexpr Colonna ColonneAnno[] = {
    {"Mese", 2000, 4},           {"Giornate", 1000, 5},     {"Salti", 1000, 5},      {"Riposi", 1000, 5},
    {"Fest. Infr.", 1000, 5},    {"Ferie", 1000, 5},        {"Malattia", 1000, 5},   {"Altro", 1000, 5},
    {"Ore lavorative", 1000, 6}, {"Ore previste", 1000, 6}, {"Differenza", 1000, 6},
};

// The total labels stand under the columns they add up, Label1 under "Mese".
constexpr const char* NomiTotali[] = {"Label1", "lblGior",  "lblSal",    "lblRip",    "lblFest", "lblFerie",
                                      "lblMal", "lblAltro", "lblOrelav", "lblOrepre", "lblDiff"};

QString Testo(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

Anno::Anno(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("anno"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Testo(riepiloghi::TitoloAnno(Stato().AnnoSelezionato)));
    ImpostaFinestra();
    RiempiGriglia();
    MostraTotali();
}

void Anno::ImpostaFinestra() {
    grid_ = new ListGrid(this);
    grid_->setObjectName(QStringLiteral("ListGrid1"));
    griglia::ImpostaAspetto(*grid_);
    for (const auto& c : ColonneAnno)
        grid_->AddColumn(QString::fromUtf8(c.titolo), c.larghezza, c.allineamento, 0, QString(), QString(), 4, false, 0,
                         true, true);
    grid_->SetAllowEdit(false);
    griglia::ImpostaFuoco(*grid_);
    grid_->Refresh();
    connect(grid_, &ListGrid::DblClick, this, &Anno::ListGrid1_DblClick);
    grid_->viewport()->installEventFilter(this);

    totali_ = new QHBoxLayout;
    totali_->setSpacing(0);
    totali_->setContentsMargins(grid_->frameWidth(), 0, 0, 0);
    for (std::size_t i = 0; i < std::size(NomiTotali); ++i) {
        auto* l = Totale(NomiTotali[i]);
        // Pixel widths of the grid's own columns (twips), so each total sits under its column.
        const int larghezza = qRound(ColonneAnno[i].larghezza * logicalDpiX() / 1440.0);
        l->setFixedWidth(larghezza);
        l->setAlignment((ColonneAnno[i].allineamento == 6   ? Qt::AlignRight
                         : ColonneAnno[i].allineamento == 5 ? Qt::AlignHCenter
                                                            : Qt::AlignLeft) |
                        Qt::AlignVCenter);
        l->setContentsMargins(3, 0, 3, 0);
        totali_->addWidget(l);
    }
    valori_.value(QStringLiteral("Label1"))->setText(QStringLiteral("Totali anno:"));
    totali_->addStretch(1);

    auto* ore = new QHBoxLayout;
    ore->addStretch(1);
    ore->addWidget(new QLabel(QStringLiteral("Pari a ore:"), this));
    ore->addWidget(Totale("lblDiffOre"));
    ore->addSpacing(12);
    auto* cmdStampa = new QPushButton(QStringLiteral("Stampa anno visualizzato"), this);
    cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    connect(cmdStampa, &QPushButton::clicked, this, &Anno::cmdStampa_Click);
    auto* cmdClose = new QPushButton(QStringLiteral("Chiudi finestra"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    ore->addWidget(cmdStampa);
    ore->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(totali_);
    layout->addLayout(ore);
    // Twelve months fit without scrolling, and the window keeps no empty band under them.
    grid_->setMinimumSize(grid_->VisibleWidth() + 24, griglia::AltezzaPerRighe(*grid_, 12));
    adjustSize();
}

QLabel* Anno::Totale(const char* nome) {
    auto* l = new QLabel(QStringLiteral("0"), this);
    l->setObjectName(QString::fromUtf8(nome));
    QFont grassetto = l->font();
    grassetto.setBold(true);
    l->setFont(grassetto);
    valori_.insert(l->objectName(), l);
    return l;
}

void Anno::RiempiGriglia() {
    auto& s = Stato();
    grid_->SetRedraw(false);
    const int ultimo = s.UltimoMeseAnno(s.AnnoSelezionato);
    for (int m = 1; m <= ultimo; ++m) {
        s.CaricaMese(m);
        s.CalcolaContatoriMese();
        griglia::AggiungiRiga(*grid_,
                              riepiloghi::CelleContatori(riepiloghi::MeseAnno(m, s.AnnoSelezionato), s.Contatori));
    }
    grid_->SetRedraw(true);
}

void Anno::MostraTotali() {
    auto& s = Stato();
    s.CaricaAnno(s.AnnoSelezionato);
    s.CalcolaContatoriAnno();
    const auto celle =
        riepiloghi::CelleContatori("Totali anno " + std::to_string(s.AnnoSelezionato) + ":", s.Contatori);
    for (std::size_t i = 0; i < std::size(NomiTotali); ++i)
        valori_.value(QString::fromUtf8(NomiTotali[i]))->setText(Testo(celle[i]));
    // Shown from the 64-bit difference: a long year never wraps around.
    valori_.value(QStringLiteral("lblDiffOre"))
        ->setText(Testo(FormattaMinuti(s.Contatori.minutiLavorati - s.Contatori.minutiPrevisti)));
}

bool Anno::eventFilter(QObject* oggetto, QEvent* evento) {
    // A double click on the header (a quick second sort) or below the rows asks nothing.
    if (oggetto == grid_->viewport() && evento->type() == QEvent::MouseButtonDblClick)
        doppioClicSuRiga_ = griglia::SuUnaRiga(*grid_, static_cast<QMouseEvent*>(evento)->position().toPoint());
    return QWidget::eventFilter(oggetto, evento);
}

void Anno::ListGrid1_DblClick() {
    if (!doppioClicSuRiga_ || grid_->Rows() == 0 || grid_->Row() < 0)
        return;
    const QString t = grid_->CellText(grid_->Row(), 0);
    if (Messaggio(this, QStringLiteral("Vuoi visualizzare i dettagli del mese\r\n\r\n") + t + QStringLiteral(" ?"),
                  QStringLiteral("Tempix timbrature"), QMessageBox::Question,
                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const int mese = riepiloghi::MeseDaRiga(t.toStdString());
    if (mese == 0)
        return;
    Stato().MeseSelezionato = mese;
    close();
    Finestre::ApriMese();
}

void Anno::cmdStampa_Click() {
    StampaAnno(this);
}

void Anno::closeEvent(QCloseEvent* event) {
    if (!chiusa_) {
        chiusa_ = true;
        Finestre::MostraMenu();
    }
    event->accept();
}

} // namespace tempix
