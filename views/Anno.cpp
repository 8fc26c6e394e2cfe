/*
 * Builds the year window: a read-only grid with one row per month of anno_, and under it the
 * totals, the hour-difference label, the chart and the report buttons that ImpaginaRiepilogo lays
 * out. The constructor builds the widgets once; Carica then fills them from the archive, and runs
 * again each time AvvisoArchivio emits cambiato. Enter or a double click on a row asks for
 * confirmation, closes this window and opens that month. Closing by any path calls
 * Finestre::MostraMenu once.
 */
#include "views/Anno.h"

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

namespace tempix {
namespace {

// One column's width and alignment code, handed unchanged to ListGrid::AddColumn.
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
    // close() disposes of the window, so each drill-down or close leaves no hidden copy behind.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Testo(riepiloghi::TitoloAnno(anno_)));
    ImpostaFinestra();
    // Carica writes into grid_, totali_, diffOre_ and grafico_, so ImpostaFinestra must create
    // them first.
    Carica();
    // With this as the context object, the connection ends when the window is destroyed.
    connect(&AvvisoArchivio::Istanza(), &AvvisoArchivio::cambiato, this, &Anno::Carica);
}

void Anno::ImpostaFinestra() {
    grid_ = new ListGrid(this);
    grid_->setObjectName(QStringLiteral("ListGrid1"));
    griglia::ImpostaAspetto(*grid_);
    // The same index reads riepiloghi::TitoliAnno, so that table needs at least as many entries as
    // ColonneAnno has (eleven).
    for (std::size_t i = 0; i < std::size(ColonneAnno); ++i)
        grid_->AddColumn(Testo(std::string(riepiloghi::TitoliAnno[i])), ColonneAnno[i].larghezza,
                         ColonneAnno[i].allineamento, 0, QString(), QString(), 4, false, 0, true, true);
    grid_->SetAllowEdit(false);
    griglia::AdattaColonne(*grid_);
    griglia::ImpostaFuoco(*grid_);
    grid_->Refresh();
    connect(grid_, &ListGrid::DblClick, this, &Anno::ListGrid1_DblClick);
    // Mouse double clicks reach the viewport and key presses reach the grid, so eventFilter
    // watches both.
    grid_->viewport()->installEventFilter(this);
    grid_->installEventFilter(this);

    const ParteRiepilogo parte = ImpaginaRiepilogo(this, grid_, QStringLiteral("&Stampa anno visualizzato"),
                                                   {PeriodoVista::Tipo::Anno, anno_, 0}, "cmdClose");
    totali_ = parte.totali;
    grafico_ = parte.grafico;
    diffOre_ = parte.diffOre;
    // Twelve months fit without scrolling, and the window keeps no empty band under them.
    grid_->setMinimumSize(grid_->NaturalWidth() + 24, griglia::AltezzaPerRighe(*grid_, 12));
    DimensionaNelloSchermo(this, sizeHint());
    grid_->setFocus(Qt::OtherFocusReason);
}

void Anno::Carica() {
    const riepiloghi::VistaRiepilogo vista = riepiloghi::CalcolaVistaAnno(Stato().Archivio, anno_);
    grid_->Clear();
    grid_->SetRedraw(false);
    // Each row's data is its index in vista.righe; griglia::Ordine reads these back, so the
    // reports follow the order the grid currently shows.
    for (std::size_t i = 0; i < vista.righe.size(); ++i)
        grid_->SetRowData(griglia::AggiungiRiga(*grid_, vista.righe[i], vista.chiavi[i]), static_cast<int>(i));
    grid_->SetRedraw(true);
    totali_->Mostra(vista.etichette);
    // at() throws std::out_of_range if the summary has no "lblDiffOre" entry.
    diffOre_->setText(Testo(vista.etichette.at("lblDiffOre")));
    grafico_->ImpostaPunti(vista.grafico);
}

bool Anno::eventFilter(QObject* oggetto, QEvent* evento) {
    // Enter on a row opens it, as a double click does.
    if (oggetto == grid_ && griglia::TastoSemplice(evento) == Qt::Key_Return) {
        // Reset here because an earlier double click on the header may have left the flag false.
        doppioClicSuRiga_ = true;
        ListGrid1_DblClick();
        return true;
    }
    // A double click on the header (a quick second sort) or below the rows asks nothing.
    if (oggetto == grid_->viewport() && evento->type() == QEvent::MouseButtonDblClick)
        doppioClicSuRiga_ = griglia::SuUnaRiga(*grid_, static_cast<QMouseEvent*>(evento)->position().toPoint());
    return QWidget::eventFilter(oggetto, evento);
}

void Anno::ListGrid1_DblClick() {
    if (!doppioClicSuRiga_ || grid_->Rows() == 0 || grid_->Row() < 0)
        return;
    // Column 0 holds the month's title: it is shown in the question and then parsed back into a
    // month number.
    const QString t = grid_->CellText(grid_->Row(), 0);
    if (Messaggio(this, QStringLiteral("Vuoi visualizzare i dettagli del mese\r\n\r\n") + t + QStringLiteral(" ?"),
                  QStringLiteral("Tempix timbrature"), QMessageBox::Question,
                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const int mese = riepiloghi::MeseDaRiga(t.toStdString());
    // A 0 from MeseDaRiga opens nothing.
    if (mese == 0)
        return;
    // close() runs closeEvent, which calls MostraMenu before ApriMese opens the month.
    close();
    Finestre::ApriMese(anno_, mese);
}

void Anno::closeEvent(QCloseEvent* event) {
    // chiusa_ keeps MostraMenu to a single call even if closeEvent arrives more than once.
    if (!chiusa_) {
        chiusa_ = true;
        Finestre::MostraMenu();
    }
    event->accept();
}

} // namespace tempix
