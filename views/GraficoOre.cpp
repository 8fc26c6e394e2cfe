#include "views/GraficoOre.h"

#include "core/Ore.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tempix {
namespace {

// A step of 1, 2 or 5 times a power of ten that splits `ampiezza` into about `parti` parts.
double PassoTondo(double ampiezza, int parti) {
    if (ampiezza <= 0)
        return 1;
    const double grezzo = ampiezza / parti;
    const double potenza = std::pow(10.0, std::floor(std::log10(grezzo)));
    for (const double m : {1.0, 2.0, 5.0})
        if (grezzo <= m * potenza)
            return m * potenza;
    return 10 * potenza;
}

// A scale from `minimo` to `massimo` (hours) rounded out to whole steps.
struct Scala {
    double minimo = 0;
    double massimo = 1;
    double passo = 1;
    Scala(double da, double a, int parti) {
        if (a - da < 1e-9)
            a = da + 1;
        passo = PassoTondo(a - da, parti);
        minimo = std::floor(da / passo) * passo;
        massimo = std::ceil(a / passo) * passo;
    }
    double Y(double valore, const QRectF& area) const {
        return area.bottom() - (valore - minimo) / (massimo - minimo) * area.height();
    }
};

QString Ore(double ore) {
    return QString::number(ore, 'f', std::abs(ore - std::round(ore)) < 1e-9 ? 0 : 1);
}

} // namespace

GraficoOre::GraficoOre(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("grafico"));
    setAccessibleName(QStringLiteral("Grafico delle ore lavorate, delle ore previste e del saldo progressivo"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void GraficoOre::ImpostaPunti(std::vector<riepiloghi::PuntoGrafico> punti) {
    punti_ = std::move(punti);
    // The same figures in words, for a screen reader.
    QStringList descrizione;
    for (const auto& p : punti_)
        descrizione << QStringLiteral("%1: lavorate %2, previste %3, saldo %4")
                           .arg(QString::fromStdString(p.etichetta), QString::fromStdString(FormattaMinuti(p.lavorati)),
                                QString::fromStdString(FormattaMinuti(p.previsti)),
                                QString::fromStdString(FormattaMinuti(p.saldo)));
    setAccessibleDescription(descrizione.join(QStringLiteral("; ")));
    update();
}

QSize GraficoOre::sizeHint() const {
    const int riga = fontMetrics().height();
    return {qMax(320, static_cast<int>(punti_.size()) * riga * 3), riga * 14};
}

QSize GraficoOre::minimumSizeHint() const {
    return {240, fontMetrics().height() * 9};
}

void GraficoOre::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Base));
    const QFontMetrics fm = fontMetrics();
    const int riga = fm.height();
    const QColor testo = pal.color(QPalette::Text);
    const QColor lavorate = pal.color(QPalette::Highlight);
    const QColor saldoColore = pal.color(QPalette::Link);

    // Legend on top: filled bar, outlined bar, line.
    int x = riga;
    const int yLegenda = riga / 2;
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
    if (punti_.empty())
        return;

    double massimoOre = 0, saldoMin = 0, saldoMax = 0;
    for (const auto& punto : punti_) {
        massimoOre = std::max({massimoOre, punto.lavorati / 60.0, punto.previsti / 60.0});
        saldoMin = std::min(saldoMin, punto.saldo / 60.0);
        saldoMax = std::max(saldoMax, punto.saldo / 60.0);
    }
    const Scala ore(0, massimoOre, 4);
    const Scala saldo(saldoMin, saldoMax, 4);
    const int margineSinistro = fm.horizontalAdvance(Ore(ore.massimo)) + riga;
    const int margineDestro =
        std::max(fm.horizontalAdvance(Ore(saldo.minimo)), fm.horizontalAdvance(Ore(saldo.massimo))) + riga;
    const QRectF area(margineSinistro, yLegenda + 2 * riga, width() - margineSinistro - margineDestro,
                      height() - yLegenda - 4 * riga);
    if (area.width() < 10 || area.height() < 10)
        return;

    // Axes and ticks: hours at the left, the balance at the right.
    p.setPen(QPen(pal.color(QPalette::Mid), 1));
    for (double v = ore.minimo; v <= ore.massimo + 1e-9; v += ore.passo) {
        const double y = ore.Y(v, area);
        p.setPen(QPen(pal.color(QPalette::Midlight), 1, Qt::DotLine));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(testo);
        p.drawText(QRectF(0, y - riga / 2.0, margineSinistro - riga / 3.0, riga), Qt::AlignRight | Qt::AlignVCenter,
                   Ore(v));
    }
    for (double v = saldo.minimo; v <= saldo.massimo + 1e-9; v += saldo.passo) {
        const double y = saldo.Y(v, area);
        p.setPen(saldoColore);
        p.drawText(QRectF(area.right() + riga / 3.0, y - riga / 2.0, margineDestro, riga),
                   Qt::AlignLeft | Qt::AlignVCenter, Ore(v));
    }
    p.setPen(QPen(testo, 1));
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.topLeft(), area.bottomLeft());

    // The bars: worked filled, expected outlined, side by side in each slot.
    const double slot = area.width() / static_cast<double>(punti_.size());
    const double barra = std::max(2.0, slot * 0.32);
    QPainterPath linea;
    for (std::size_t i = 0; i < punti_.size(); ++i) {
        const auto& punto = punti_[i];
        const double centro = area.left() + slot * (static_cast<double>(i) + 0.5);
        const double yLav = ore.Y(punto.lavorati / 60.0, area), yPrev = ore.Y(punto.previsti / 60.0, area);
        p.fillRect(QRectF(centro - barra, yLav, barra, area.bottom() - yLav), lavorate);
        p.setPen(QPen(testo, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(centro, yPrev, barra, area.bottom() - yPrev));
        p.setPen(testo);
        p.drawText(QRectF(centro - slot / 2, area.bottom() + 2, slot, riga), Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromStdString(punto.etichetta));
        const QPointF punteggio(centro, saldo.Y(punto.saldo / 60.0, area));
        if (i == 0)
            linea.moveTo(punteggio);
        else
            linea.lineTo(punteggio);
    }
    // The balance: its zero line dashed, then the line with a dot on each value.
    const double zero = saldo.Y(0, area);
    p.setPen(QPen(saldoColore, 1, Qt::DashLine));
    p.drawLine(QPointF(area.left(), zero), QPointF(area.right(), zero));
    p.setPen(QPen(saldoColore, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(linea);
    p.setBrush(saldoColore);
    for (int i = 0; i < linea.elementCount(); ++i)
        p.drawEllipse(QPointF(linea.elementAt(i).x, linea.elementAt(i).y), 2.5, 2.5);
}

} // namespace tempix
