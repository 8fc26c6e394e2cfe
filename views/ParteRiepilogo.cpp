/*
 * Assembles a summary window around a grid that already exists. The grid, a totals row bound to
 * that grid and an hours chart go into one scrolling panel. Under the panel sits a fixed row with
 * the "Pari a ore:" label, the report buttons and the close button. The returned struct gives the
 * caller the totals row, the chart and that label, so it can fill them after each calculation.
 */
#include "views/ParteRiepilogo.h"

#include "finestre/Adattamento.h"
#include "finestre/Tasti.h"
#include "grid/ListGrid.h"
#include "views/ComandiReport.h"
#include "views/GraficoOre.h"
#include "views/RigaTotali.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tempix {

ParteRiepilogo ImpaginaRiepilogo(QWidget* vista, ListGrid* griglia, const QString& testoStampa,
                                 const PeriodoVista& periodo, const char* nomeChiudi) {
    ParteRiepilogo parte;
    // RigaTotali keeps a reference to the grid and reads its column widths every time its Mostra
    // runs.
    parte.totali = new RigaTotali(*griglia, vista);
    parte.grafico = new GraficoOre(vista);

    auto* comandi = new QHBoxLayout;
    comandi->addStretch(1);
    comandi->addWidget(new QLabel(QStringLiteral("Pari a ore:"), vista));
    parte.diffOre = EtichettaTotale("lblDiffOre", vista);
    comandi->addWidget(parte.diffOre);
    comandi->addSpacing(12);
    // The report buttons are built here but only placed and bound to keys below.
    const ComandiReport report = CreaComandiReport(vista, vista, testoStampa, periodo, griglia);
    auto* chiudi = new QPushButton(QStringLiteral("Chiudi &finestra"), vista);
    chiudi->setObjectName(QString::fromLatin1(nomeChiudi));
    QObject::connect(chiudi, &QPushButton::clicked, vista, &QWidget::close);
    // The stretch added first pushes the label and all four buttons to the right edge, in this
    // order.
    for (QPushButton* b : {report.stampa, report.pdf, report.csv, chiudi})
        comandi->addWidget(b);

    auto* tasti = new TastiFinestra(vista);
    // Ctrl+P triggers the same button as a click, so printing has one path.
    tasti->Scorciatoia(QKeySequence(Qt::CTRL | Qt::Key_P), report.stampa);
    tasti->Scorciatoia(QKeySequence(Qt::Key_Escape), [vista] { vista->close(); });
    report.stampa->setToolTip(QStringLiteral("Ctrl+P"));

    auto* scorrevole = new QWidget(vista);
    auto* colonna = new QVBoxLayout(scorrevole);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(griglia, 1);
    colonna->addWidget(parte.totali);
    colonna->addWidget(parte.grafico);
    auto* layout = new QVBoxLayout(vista);
    // Grid, totals and chart share one scroll area in both directions, so the totals move with
    // their columns when scrolled sideways.
    layout->addWidget(new PannelloScorrevole(scorrevole, vista, Qt::Horizontal | Qt::Vertical), 1);
    layout->addLayout(comandi);
    return parte;
}

} // namespace tempix
