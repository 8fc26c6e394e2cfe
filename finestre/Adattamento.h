#pragma once
// Windows that fit any screen: at 200% on a 1080p screen a window has
// 960x540 logical pixels. The grids shrink and scroll their rows, and the
// panels beside them scroll in their own area, so every control stays
// reachable; on a large screen a window keeps the size it wishes.
#include <QScrollArea>

class QWidget;

namespace tempix {

// A scroll area for a panel of controls: it wishes the panel's own size and
// shows a scroll bar only when it gets less. A panel beside a grid scrolls
// up and down only; a whole view (a grid with its totals under it) both ways.
class PannelloScorrevole : public QScrollArea {
    Q_OBJECT
public:
    PannelloScorrevole(QWidget* pannello, QWidget* parent, Qt::Orientations direzioni = Qt::Vertical);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// Resizes a window to the size it wishes, within the available area of its
// screen (its title bar included), and keeps it on that area.
void DimensionaNelloSchermo(QWidget* finestra, QSize desiderata);

} // namespace tempix
