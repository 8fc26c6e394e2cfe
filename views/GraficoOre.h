#pragma once
// The chart of the year view and of the multi-year view: a pair of bars per
// month (or year) for the worked and the expected hours, and a line for the
// running balance on its own scale at the right. Drawn with the window's
// palette, so it reads in dark themes too.
#include "core/Riepiloghi.h"

#include <QWidget>

#include <vector>

namespace tempix {

class GraficoOre : public QWidget {
    Q_OBJECT
public:
    explicit GraficoOre(QWidget* parent = nullptr);

    void ImpostaPunti(std::vector<riepiloghi::PuntoGrafico> punti);
    // What the chart draws: tests read the bars from here, not from pixels.
    const std::vector<riepiloghi::PuntoGrafico>& Punti() const { return punti_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    std::vector<riepiloghi::PuntoGrafico> punti_;
};

} // namespace tempix
