#include "views/Anno.h"

#include "core/Riepiloghi.h"
#include "core/StatoArchivio.h"
#include "finestre/AvvisoArchivio.h"
#include "finestre/Messaggi.h"
#include "finestre/Registro.h"
#include "finestre/Stampe.h"
#include "finestre/Tasti.h"
#include "grid/ListGrid.h"
#include "views/GrigliaViste.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tempix {
namespace {

struct Colonna {
    float larghezza;
    int allineamento;
};

// Widths (twips) and alignments of the columns titled riepiloghi::TitoliAnno.
constexpr Colonna ColonneAnno[] = {
    {2000, 4}, {1000, 5}, {1000, 5}, {1000, 5}, {1000, 5}, {1000, 5},
    {1000, 5}, {1000, 5}, {1000, 6}, {1000, 6}, {1000, 6},
};

QString Testo(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

Anno::Anno(int anno, QWidget* parent) : QWidget(parent), anno_(anno) {
    setObjectName(QStringLiteral("anno"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Testo(riepiloghi::TitoloAnno(anno_)));
    ImpostaFinestra();
    Carica();
    connect(&AvvisoArchivio::Istanza(), &AvvisoArchivio::cambiato, this, &Anno::Carica);
}

void Anno::ImpostaFinestra() {
    grid_ = new ListGrid(this);
    grid_->setObjectName(QStringLiteral("ListGrid1"));
    griglia::ImpostaAspetto(*grid_);
    for (std::size_t i = 0; i < std::size(ColonneAnno); ++i)
        grid_->AddColumn(Testo(std::string(riepiloghi::TitoliAnno[i])), ColonneAnno[i].larghezza,
                         ColonneAnno[i].allineamento, 0, QString(), QString(), 4, false, 0, true, true);
    grid_->SetAllowEdit(false);
    griglia::ImpostaFuoco(*grid_);
    grid_->Refresh();
    connect(grid_, &ListGrid::DblClick, this, &Anno::ListGrid1_DblClick);
    grid_->viewport()->installEventFilter(this);
    grid_->installEventFilter(this);

    totali_ = new QHBoxLayout;
    totali_->setSpacing(0);
    totali_->setContentsMargins(grid_->frameWidth(), 0, 0, 0);
    for (std::size_t i = 0; i < riepiloghi::EtichetteTotaliAnno.size(); ++i) {
        auto* l = Totale(riepiloghi::EtichetteTotaliAnno[i]);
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
    auto* cmdStampa = new QPushButton(QStringLiteral("&Stampa anno visualizzato"), this);
    cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    connect(cmdStampa, &QPushButton::clicked, this, &Anno::cmdStampa_Click);
    auto* cmdClose = new QPushButton(QStringLiteral("Chiudi &finestra"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    auto* tasti = new TastiFinestra(this);
    tasti->Scorciatoia(QKeySequence(Qt::CTRL | Qt::Key_P), cmdStampa);
    tasti->Scorciatoia(QKeySequence(Qt::Key_Escape), [this] { close(); });
    cmdStampa->setToolTip(QStringLiteral("Ctrl+P"));
    ore->addWidget(cmdStampa);
    ore->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(totali_);
    layout->addLayout(ore);
    // Twelve months fit without scrolling, and the window keeps no empty band under them.
    grid_->setMinimumSize(grid_->VisibleWidth() + 24, griglia::AltezzaPerRighe(*grid_, 12));
    adjustSize();
    grid_->setFocus(Qt::OtherFocusReason);
}

QLabel* Anno::Totale(std::string_view nome) {
    auto* l = new QLabel(QStringLiteral("0"), this);
    l->setObjectName(QString::fromUtf8(nome.data(), static_cast<qsizetype>(nome.size())));
    QFont grassetto = l->font();
    grassetto.setBold(true);
    l->setFont(grassetto);
    valori_.insert(l->objectName(), l);
    return l;
}

void Anno::Carica() {
    const riepiloghi::VistaRiepilogo vista = riepiloghi::CalcolaVistaAnno(Stato().Archivio, anno_);
    grid_->Clear();
    grid_->SetRedraw(false);
    for (std::size_t i = 0; i < vista.righe.size(); ++i)
        grid_->SetRowData(griglia::AggiungiRiga(*grid_, vista.righe[i]), static_cast<int>(i));
    grid_->SetRedraw(true);
    for (const auto& [nome, testo] : vista.etichette)
        if (QLabel* l = valori_.value(Testo(nome)))
            l->setText(Testo(testo));
}

bool Anno::eventFilter(QObject* oggetto, QEvent* evento) {
    // Enter on a row opens it, as a double click does.
    if (oggetto == grid_ && evento->type() == QEvent::KeyPress) {
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        if ((tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter) &&
            (tasto->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            doppioClicSuRiga_ = true;
            ListGrid1_DblClick();
            return true;
        }
    }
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
    close();
    Finestre::ApriMese(anno_, mese);
}

void Anno::cmdStampa_Click() {
    StampaAnno(this, anno_, griglia::Ordine(*grid_));
}

void Anno::closeEvent(QCloseEvent* event) {
    if (!chiusa_) {
        chiusa_ = true;
        Finestre::MostraMenu();
    }
    event->accept();
}

} // namespace tempix
