#include "views/Anni.h"

#include "core/StatoArchivio.h"
#include "grid/ListGrid.h"
#include "reports/Stampe.h"
#include "views/Finestre.h"
#include "views/GrigliaViste.h"
#include "views/Messaggi.h"
#include "views/Riepiloghi.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tempix {
namespace {

struct Colonna {
    const char* titolo;
    float larghezza;
    int allineamento;
    int tipo;
};

constexpr Colonna ColonneAnni[] = {
    {"Anno", 1500, 5, 1},           {"Giornate", 1000, 5, 1},     {"Salti", 1000, 5, 1},      {"Riposi", 1000, 5, 1},
    {"Fest. Infr.", 1000, 5, 1},    {"Ferie", 1000, 5, 1},        {"Malattia", 1000, 5, 1},   {"Altro", 1000, 5, 1},
    {"Ore lavorative", 1200, 6, 0}, {"Ore previste", 1200, 6, 0}, {"Differenza", 1000, 6, 1},
};

} // namespace

Anni::Anni(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Anni"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(riepiloghi::TitoloAnni(Stato().ElencoAnni)));
    ImpostaFinestra();
    RiempiGriglia();
}

void Anni::ImpostaFinestra() {
    grid_ = new ListGrid(this);
    grid_->setObjectName(QStringLiteral("ListGrid1"));
    griglia::ImpostaAspetto(*grid_);
    grid_->SetAppearance(0);
    grid_->SetAllowColumnResizing(true);
    for (const auto& c : ColonneAnni)
        grid_->AddColumn(QString::fromUtf8(c.titolo), c.larghezza, c.allineamento, c.tipo, QString(), QString(), 4,
                         false, 0, true, true);
    grid_->SetAllowEdit(false);
    griglia::ImpostaFuoco(*grid_);
    grid_->SetAllowColumnSort(true);
    grid_->Refresh();
    connect(grid_, &ListGrid::DblClick, this, &Anni::ListGrid1_DblClick);
    grid_->viewport()->installEventFilter(this);

    auto* cmdStampa = new QPushButton(QStringLiteral("Stampa riepilogo anni"), this);
    cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    connect(cmdStampa, &QPushButton::clicked, this, &Anni::cmdStampa_Click);
    auto* command1 = new QPushButton(QStringLiteral("Chiudi finestra"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    connect(command1, &QPushButton::clicked, this, &QWidget::close);

    auto* comandi = new QHBoxLayout;
    comandi->addStretch(1);
    comandi->addWidget(cmdStampa);
    comandi->addWidget(command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(comandi);
    grid_->setMinimumWidth(grid_->VisibleWidth() + 24);
}

void Anni::RiempiGriglia() {
    auto& s = Stato();
    const std::vector<int> anni = s.ElencoAnni;
    // ElencoAnni follows the archive's date order: walking it backwards puts the newest year first.
    std::vector<std::array<std::string, 11>> righe;
    righe.reserve(anni.size());
    for (auto it = anni.rbegin(); it != anni.rend(); ++it) {
        s.CaricaAnno(*it);
        s.CalcolaContatoriAnno();
        righe.push_back(riepiloghi::CelleContatori(std::to_string(*it), s.Contatori));
    }
    grid_->SetRedraw(false);
    for (const auto& celle : righe)
        griglia::AggiungiRiga(*grid_, celle);
    grid_->SetRedraw(true);
    // As tall as the years need, up to a screenful; more years scroll.
    const int visibili = std::clamp(grid_->Rows(), 5, 25);
    resize(grid_->minimumWidth() + 24, griglia::AltezzaPerRighe(*grid_, visibili) + 60);
}

bool Anni::eventFilter(QObject* oggetto, QEvent* evento) {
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
    Stato().AnnoSelezionato = anno;
    close();
    Finestre::ApriAnno();
}

void Anni::cmdStampa_Click() {
    StampaAnni(this);
}

void Anni::closeEvent(QCloseEvent* event) {
    if (!chiusa_) {
        chiusa_ = true;
        Finestre::MostraMenu();
    }
    event->accept();
}

} // namespace tempix
