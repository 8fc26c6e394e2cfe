#include "finestre/Adattamento.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace tempix {

PannelloScorrevole::PannelloScorrevole(QWidget* pannello, QWidget* parent, Qt::Orientations direzioni)
    : QScrollArea(parent) {
    setObjectName(pannello->objectName().isEmpty() ? QString() : pannello->objectName() + QStringLiteral("Scorrevole"));
    setWidget(pannello);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    if (direzioni.testFlag(Qt::Horizontal)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        return;
    }
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel's width plus room for the scroll bar, so nothing is covered when it shows.
    setMinimumWidth(pannello->minimumSizeHint().width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

QSize PannelloScorrevole::sizeHint() const {
    const QSize pannello = widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) : QSize();
    // Beside a grid, room for the scroll bar, so nothing is covered when it shows.
    const int barra =
        horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    return {pannello.width() + barra, pannello.height()};
}

QSize PannelloScorrevole::minimumSizeHint() const {
    return {std::max(minimumWidth(), fontMetrics().averageCharWidth() * 20), fontMetrics().height() * 4};
}

void DimensionaNelloSchermo(QWidget* finestra, QSize desiderata) {
    const QScreen* schermo = finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
    if (!schermo) {
        finestra->resize(desiderata);
        return;
    }
    const QRect area = schermo->availableGeometry();
    // Room for the title bar and the borders the desktop adds around the window.
    const int barra = finestra->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSize spazio(area.width() - 8, area.height() - barra - 8);
    finestra->resize(desiderata.boundedTo(spazio).expandedTo(finestra->minimumSizeHint().boundedTo(spazio)));
    if (desiderata.width() > spazio.width() || desiderata.height() > spazio.height())
        finestra->move(area.topLeft());
}

} // namespace tempix
