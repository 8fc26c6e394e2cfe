#include "views/Anni.h"

#include "core/Riepiloghi.h"
#include "core/StatoArchivio.h"
#include "finestre/Adattamento.h"
#include "finestre/AvvisoArchivio.h"
#include "finestre/Messaggi.h"
#include "finestre/Registro.h"
#include "finestre/Tasti.h"
#include "grid/ListGrid.h"
#include "views/ComandiReport.h"
#include "views/GraficoOre.h"
#include "views/GrigliaViste.h"
#include "views/RigaTotali.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tempix {
namespace {

struct Colonna {
    float larghezza;
    int allineamento;
    int tipo;
};

// Widths (twips), alignments and data types of the columns titled riepiloghi::TitoliAnni.
constexpr Colonna ColonneAnni[] = {
    {1500, 5, 1}, {1000, 5, 1}, {1000, 5, 1}, {1000, 5, 1}, {1000, 5, 1}, {1000, 5, 1},
    {1000, 5, 1}, {1000, 5, 1}, {1200, 6, 0}, {1200, 6, 0}, {1000, 6, 1},
};

} // namespace

Anni::Anni(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Anni"));
    setAttribute(Qt::WA_DeleteOnClose);
    ImpostaFinestra();
    RiempiGriglia();
    // As tall as the years need, up to a screenful; more years scroll.
    const int visibili = std::clamp(grid_->Rows(), 5, 25);
    DimensionaNelloSchermo(this, QSize(grid_->minimumWidth() + 24, griglia::AltezzaPerRighe(*grid_, visibili) +
                                                                       grafico_->sizeHint().height() +
                                                                       totali_->sizeHint().height() + 60));
    connect(&AvvisoArchivio::Istanza(), &AvvisoArchivio::cambiato, this, &Anni::RiempiGriglia);
}

void Anni::ImpostaFinestra() {
    grid_ = new ListGrid(this);
    grid_->setObjectName(QStringLiteral("ListGrid1"));
    griglia::ImpostaAspetto(*grid_);
    grid_->SetAppearance(0);
    grid_->SetAllowColumnResizing(true);
    for (std::size_t i = 0; i < std::size(ColonneAnni); ++i) {
        const std::string_view titolo = riepiloghi::TitoliAnni[i];
        grid_->AddColumn(QString::fromUtf8(titolo.data(), static_cast<qsizetype>(titolo.size())),
                         ColonneAnni[i].larghezza, ColonneAnni[i].allineamento, ColonneAnni[i].tipo, QString(),
                         QString(), 4, false, 0, true, true);
    }
    grid_->SetAllowEdit(false);
    griglia::AdattaColonne(*grid_);
    griglia::ImpostaFuoco(*grid_);
    grid_->SetAllowColumnSort(true);
    grid_->Refresh();
    connect(grid_, &ListGrid::DblClick, this, &Anni::ListGrid1_DblClick);
    grid_->viewport()->installEventFilter(this);
    grid_->installEventFilter(this);

    totali_ = new RigaTotali(*grid_, this);
    grafico_ = new GraficoOre(this);
    auto* comandi = new QHBoxLayout;
    comandi->addStretch(1);
    comandi->addWidget(new QLabel(QStringLiteral("Pari a ore:"), this));
    diffOre_ = EtichettaTotale("lblDiffOre", this);
    comandi->addWidget(diffOre_);
    comandi->addSpacing(12);
    const ComandiReport report =
        CreaComandiReport(this, this, QStringLiteral("&Stampa riepilogo anni"), {PeriodoVista::Tipo::Anni, 0, 0}, grid_);
    auto* command1 = new QPushButton(QStringLiteral("Chiudi &finestra"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    connect(command1, &QPushButton::clicked, this, &QWidget::close);
    for (QPushButton* b : {report.stampa, report.pdf, report.csv, command1})
        comandi->addWidget(b);

    auto* tasti = new TastiFinestra(this);
    tasti->Scorciatoia(QKeySequence(Qt::CTRL | Qt::Key_P), report.stampa);
    tasti->Scorciatoia(QKeySequence(Qt::Key_Escape), [this] { close(); });
    report.stampa->setToolTip(QStringLiteral("Ctrl+P"));
    // The grid, the totals and the chart scroll together when the window is
    // too small for them, so the totals stay under their columns.
    auto* vista = new QWidget(this);
    auto* colonna = new QVBoxLayout(vista);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(grid_, 1);
    colonna->addWidget(totali_);
    colonna->addWidget(grafico_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new PannelloScorrevole(vista, this, Qt::Horizontal | Qt::Vertical), 1);
    layout->addLayout(comandi);
    grid_->setMinimumWidth(grid_->NaturalWidth() + 24);
    grid_->setFocus(Qt::OtherFocusReason);
}

void Anni::RiempiGriglia() {
    setWindowTitle(QString::fromStdString(riepiloghi::TitoloAnni(Stato().ElencoAnni)));
    const riepiloghi::VistaRiepilogo vista = riepiloghi::CalcolaVistaAnni(Stato().Archivio, Stato().ElencoAnni);
    grid_->Clear();
    grid_->SetRedraw(false);
    for (std::size_t i = 0; i < vista.righe.size(); ++i)
        grid_->SetRowData(griglia::AggiungiRiga(*grid_, vista.righe[i]), static_cast<int>(i));
    grid_->SetRedraw(true);
    totali_->Mostra(vista.etichette);
    diffOre_->setText(QString::fromStdString(vista.etichette.at("lblDiffOre")));
    grafico_->ImpostaPunti(vista.grafico);
}

bool Anni::eventFilter(QObject* oggetto, QEvent* evento) {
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

void Anni::ListGrid1_DblClick() {
    if (!doppioClicSuRiga_ || grid_->Rows() == 0 || grid_->Row() < 0)
        return;
    const QString t = grid_->CellText(grid_->Row(), 0);
    if (Messaggio(this, QStringLiteral("Vuoi visualizzare i dettagli mensili\r\n\r\nANNO ") + t + QStringLiteral(" ?"),
                  QStringLiteral("Tempix timbrature"), QMessageBox::Question,
                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    bool ok = false;
    const int anno = t.toInt(&ok);
    if (!ok)
        return;
    close();
    Finestre::ApriAnno(anno);
}

void Anni::closeEvent(QCloseEvent* event) {
    if (!chiusa_) {
        chiusa_ = true;
        Finestre::MostraMenu();
    }
    event->accept();
}

} // namespace tempix
