/*
 * Draws a bar-and-line chart from the points handed to ImpostaPunti. ImpostaPunti stores the
 * points, rewrites the screen-reader description and schedules a repaint. paintEvent draws the
 * legend first, then takes all geometry from grafico::CalcolaModelloGrafico as fractions of a plot
 * area, which the X and Y lambdas turn into pixels. With no points, or a plot area under 10 pixels
 * on either side, only the legend appears. Colours come from the palette: Highlight for the worked
 * bars, Text for the expected outlines and the axes, and Link for the balance.
 */
#include "views/GraficoOre.h"

#include "core/Ore.h"
#include "core/ScalaGrafico.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tempix {

GraficoOre::GraficoOre(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("grafico"));
    setAccessibleName(QStringLiteral("Grafico delle ore lavorate, delle ore previste e del saldo progressivo"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Taken by value and moved in, so the caller can hand over its vector without a copy.
void GraficoOre::ImpostaPunti(std::vector<riepiloghi::PuntoGrafico> punti) {
    punti_ = std::move(punti);
    // The same figures in words, for a screen reader.
    QStringList descrizione;
    // One clause per point, each with its label and the three figures as FormattaMinuti text,
    // joined with "; ".
    for (const auto& p : punti_)
        descrizione << QStringLiteral("%1: lavorate %2, previste %3, saldo %4")
                           .arg(QString::fromStdString(p.etichetta), QString::fromStdString(FormattaMinuti(p.lavorati)),
                                QString::fromStdString(FormattaMinuti(p.previsti)),
                                QString::fromStdString(FormattaMinuti(p.saldo)));
    setAccessibleDescription(descrizione.join(QStringLiteral("; ")));
    // update() only schedules the repaint; paintEvent reads punti_ later.
    update();
}

QSize GraficoOre::sizeHint() const {
    const int riga = fontMetrics().height();
    // Three line heights per point, at least 320 wide, fourteen lines tall: twelve points with a
    // 16-pixel line give 576 × 224.
    return {qMax(320, static_cast<int>(punti_.size()) * riga * 3), riga * 14};
}

QSize GraficoOre::minimumSizeHint() const {
    return {240, fontMetrics().height() * 9};
}

void GraficoOre::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    // The whole background is filled first, so nothing from an earlier paint stays after an early
    // return.
    p.fillRect(rect(), pal.color(QPalette::Base));
    const QFontMetrics fm = fontMetrics();
    const int riga = fm.height();
    const QColor testo = pal.color(QPalette::Text);
    const QColor lavorate = pal.color(QPalette::Highlight);
    const QColor saldoColore = pal.color(QPalette::Link);

    // Legend on top: filled bar, outlined bar, line.
    int x = riga;
    const int yLegenda = riga / 2;
    // Each legend entry is a swatch one line wide and half a line tall, then its name. With riga
    // 16 the name starts 21 pixels after the swatch, and the next entry starts 16 pixels after the
    // name.
    auto voce = [&](const QString& nome, auto disegna) {
        disegna(QRect(x, yLegenda + riga / 4, riga, riga / 2));
        x += riga + riga / 3;
        p.setPen(testo);
        p.drawText(QPoint(x, yLegenda + fm.ascent()), nome);
        x += fm.horizontalAdvance(nome) + riga;
    };
    voce(QStringLiteral("Ore lavorate"), [&](QRect r) { p.fillRect(r, lavorate); });
    voce(QStringLiteral("Ore previste"), [&](QRect r) {
        p.setPen(QPen(testo, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    });
    voce(QStringLiteral("Saldo progressivo (scala a destra)"), [&](QRect r) {
        p.setPen(QPen(saldoColore, 2));
        p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
    });
    // With no points, only the legend is drawn.
    if (punti_.empty())
        return;

    // The same geometry as the printed chart: ticks, bars and the balance line.
    const grafico::ModelloGrafico m = grafico::CalcolaModelloGrafico(punti_);
    // The widest tick label on a scale sets the width of its margin, so every label fits beside
    // the plot.
    auto larghezzaMassima = [&fm](const grafico::Scala& scala) {
        int massimo = 0;
        for (const long long t : scala.Tacche())
            massimo =
                std::max(massimo, fm.horizontalAdvance(QString::fromStdString(grafico::EtichettaTacca(t, scala))));
        return massimo;
    };
    const int margineSinistro = larghezzaMassima(m.ore) + riga;
    const int margineDestro = larghezzaMassima(m.saldo) + riga;
    // The top leaves room for the legend plus one line, and the bottom leaves two lines for the
    // column labels. With riga 16 and height 224: top 40, height 152, bottom 192.
    const QRectF area(margineSinistro, yLegenda + 2 * riga, width() - margineSinistro - margineDestro,
                      height() - yLegenda - 4 * riga);
    if (area.width() < 10 || area.height() < 10)
        return;
    // Fractions run from 0 to 1. Y is flipped because screen y grows downward, so 0 maps to the
    // bottom.
    auto X = [&area](double f) { return area.left() + f * area.width(); };
    auto Y = [&area](double f) { return area.bottom() - f * area.height(); };

    // Grid lines with the hours at the left and the balance at the right, on the same lines.
    const auto tacche = m.ore.Tacche();
    const auto taccheSaldo = m.saldo.Tacche();
    for (std::size_t i = 0; i < tacche.size(); ++i) {
        const double y = Y(m.ore.Frazione(tacche[i]));
        p.setPen(QPen(pal.color(QPalette::Mid), 1, Qt::DotLine));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(testo);
        p.drawText(QRectF(0, y - riga / 2.0, margineSinistro - riga / 3.0, riga), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromStdString(grafico::EtichettaTacca(tacche[i], m.ore)));
        // Balance labels pair with the hour ticks by index; balance ticks beyond the number of
        // hour ticks are not drawn.
        if (i < taccheSaldo.size()) {
            p.setPen(saldoColore);
            p.drawText(QRectF(area.right() + riga / 3.0, y - riga / 2.0, margineDestro, riga),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromStdString(grafico::EtichettaTacca(taccheSaldo[i], m.saldo)));
        }
    }
    p.setPen(QPen(testo, 1));
    // The horizontal axis is at the model's base fraction, not always at the bottom; the vertical
    // axis runs along the left edge.
    p.drawLine(QPointF(area.left(), Y(m.base)), QPointF(area.right(), Y(m.base)));
    p.drawLine(area.topLeft(), area.bottomLeft());

    // The bars: worked filled, expected outlined; the labels that fit under them.
    const double slot = area.width() / static_cast<double>(m.colonne.size());
    int larghezzaEtichetta = 0;
    for (const auto& c : m.colonne)
        larghezzaEtichetta = std::max(larghezzaEtichetta, fm.horizontalAdvance(QString::fromStdString(c.etichetta)));
    // ColonneConEtichetta chooses which columns get a label, from the slot width and the widest
    // label plus half a line of gap.
    const auto conEtichetta = grafico::ColonneConEtichetta(m.colonne.size(), slot, larghezzaEtichetta + riga / 2.0);
    QPainterPath linea;
    for (std::size_t i = 0; i < m.colonne.size(); ++i) {
        const grafico::Colonna& c = m.colonne[i];
        // c.larghezza is a fraction of the plot width, like every other position in the model.
        const double larghezza = c.larghezza * area.width();
        p.fillRect(QRectF(QPointF(X(c.lavoratiDa), Y(c.lavorati)), QPointF(X(c.lavoratiDa) + larghezza, Y(m.base))),
                   lavorate);
        p.setPen(QPen(testo, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(QPointF(X(c.previstiDa), Y(c.previsti)), QPointF(X(c.previstiDa) + larghezza, Y(m.base))));
        // The label box is two slots wide and centred on the column, so a label may run into the
        // neighbouring slots.
        if (std::find(conEtichetta.begin(), conEtichetta.end(), i) != conEtichetta.end()) {
            p.setPen(testo);
            p.drawText(QRectF(X(c.centro) - slot, area.bottom() + 2, 2 * slot, riga), Qt::AlignHCenter | Qt::AlignTop,
                       QString::fromStdString(c.etichetta));
        }
        const QPointF punto(X(c.centro), Y(c.saldo));
        // One path point per column, at its centre; the first point starts the path.
        if (i == 0)
            linea.moveTo(punto);
        else
            linea.lineTo(punto);
    }
    // The balance: its zero line dashed, then the line with a dot on each value.
    p.setPen(QPen(saldoColore, 1, Qt::DashLine));
    p.drawLine(QPointF(area.left(), Y(m.zeroSaldo)), QPointF(area.right(), Y(m.zeroSaldo)));
    p.setPen(QPen(saldoColore, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(linea);
    p.setBrush(saldoColore);
    // Each moveTo and lineTo adds one path element, so this puts one dot on each column's balance.
    for (int i = 0; i < linea.elementCount(); ++i)
        p.drawEllipse(QPointF(linea.elementAt(i).x, linea.elementAt(i).y), 2.5, 2.5);
}

} // namespace tempix
