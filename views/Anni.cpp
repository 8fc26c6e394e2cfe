/*
 * Shows one summary row per archive year in a sortable grid, with the totals, hour balance and
 * chart placed under it. The constructor builds the grid and the summary part, fills them, sizes
 * the window, then refills them whenever the archive announces a change. Enter, or a double click
 * on a row, asks whether to open that year's monthly details. A double click elsewhere is filtered
 * out through doppioClicSuRiga_, which eventFilter sets before the grid's DblClick reaches
 * ListGrid1_DblClick. Closing shows the menu again, once.
 */
#include "views/Anni.h"

#include "core/Riepiloghi.h"
#include "core/StatoArchivio.h"
#include "finestre/Adattamento.h"
#include "finestre/AvvisoArchivio.h"
#include "finestre/Messaggi.h"
#include "finestre/Registro.h"
#include "grid/ListGrid.h"
#include "views/GraficoOre.h"
#include "views/GrigliaViste.h"
#include "views/ParteRiepilogo.h"
#include "views/RigaTotali.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace tempix {
namespace {

// One column's width, alignment code and data type, passed as they stand to ListGrid::AddColumn.
struct Colonna {
    float larghezza;
    int allineamento;
    int tipo;
};

// Widths (twips), alignments and data types of the columns titled riepiloghi::TitoliAnni.
constexpr Colonna ColonneAnni[] = {
    {1500, 5, 1}, {1000, 5, 1}, {1000, 5, 1}, {1000, 5, 1}, {1000, 5, 1}, {1000, 5, 1},
    {1000, 5, 1}, {1000, 5, 1}, {1200, 6, 1}, {1200, 6, 1}, {1000, 6, 1},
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
    // A changed archive refills the grid, totals, chart and title without reopening the window.
    connect(&AvvisoArchivio::Istanza(), &AvvisoArchivio::cambiato, this, &Anni::RiempiGriglia);
}

void Anni::ImpostaFinestra() {
    grid_ = new ListGrid(this);
    grid_->setObjectName(QStringLiteral("ListGrid1"));
    griglia::ImpostaAspetto(*grid_);
    grid_->SetAppearance(0);
    grid_->SetAllowColumnResizing(true);
    // ColonneAnni and TitoliAnni are read with the same index, so TitoliAnni needs at least as
    // many titles as there are columns.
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

    // The totals, chart and hour-difference label kept here are what RiempiGriglia updates on each
    // refill.
    const ParteRiepilogo parte = ImpaginaRiepilogo(this, grid_, QStringLiteral("&Stampa riepilogo anni"),
                                                   {PeriodoVista::Tipo::Anni, 0, 0}, "Command1");
    totali_ = parte.totali;
    grafico_ = parte.grafico;
    diffOre_ = parte.diffOre;
    // This runs after AdattaColonne has fitted the columns, so the minimum width follows the
    // fitted widths plus a 24-pixel margin.
    grid_->setMinimumWidth(grid_->NaturalWidth() + 24);
    grid_->setFocus(Qt::OtherFocusReason);
}

void Anni::RiempiGriglia() {
    setWindowTitle(QString::fromStdString(riepiloghi::TitoloAnni(Stato().ElencoAnni)));
    const riepiloghi::VistaRiepilogo vista = riepiloghi::CalcolaVistaAnni(Stato().Archivio, Stato().ElencoAnni);
    grid_->Clear();
    grid_->SetRedraw(false);
    // Each grid row stores its index in the computed view, so a row still maps back to its data
    // after the user sorts the grid.
    for (std::size_t i = 0; i < vista.righe.size(); ++i)
        grid_->SetRowData(griglia::AggiungiRiga(*grid_, vista.righe[i], vista.chiavi[i]), static_cast<int>(i));
    grid_->SetRedraw(true);
    totali_->Mostra(vista.etichette);
    // at() throws if the view has no lblDiffOre label.
    diffOre_->setText(QString::fromStdString(vista.etichette.at("lblDiffOre")));
    grafico_->ImpostaPunti(vista.grafico);
}

bool Anni::eventFilter(QObject* oggetto, QEvent* evento) {
    // Enter on a row opens it, as a double click does.
    if (oggetto == grid_ && griglia::TastoSemplice(evento) == Qt::Key_Return) {
        doppioClicSuRiga_ = true;
        ListGrid1_DblClick();
        return true;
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
    // A first cell that is not a whole number opens nothing, even after the user answers yes.
    if (!ok)
        return;
    close();
    Finestre::ApriAnno(anno);
}

void Anni::closeEvent(QCloseEvent* event) {
    // The flag keeps the menu from being shown twice if the window gets more than one close event.
    if (!chiusa_) {
        chiusa_ = true;
        Finestre::MostraMenu();
    }
    event->accept();
}

} // namespace tempix
