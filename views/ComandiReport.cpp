/*
 * Creates a view's three report buttons and connects each one to Stampa, SalvaComePdf or
 * EsportaCsv for the given period, with the grid's row order passed in.
 */
#include "views/ComandiReport.h"

#include "views/GrigliaViste.h"

#include <QPushButton>

namespace tempix {

ComandiReport CreaComandiReport(QWidget* vista, QWidget* genitore, const QString& testoStampa,
                                const PeriodoVista& periodo, const ListGrid* griglia) {
    // The object names make the buttons findable with findChild.
    auto crea = [genitore](const char* nome, const QString& testo) {
        auto* b = new QPushButton(testo, genitore);
        b->setObjectName(QString::fromLatin1(nome));
        return b;
    };
    ComandiReport c{crea("cmdStampa", testoStampa), crea("cmdSalvaPdf", QStringLiteral("Salva come &PDF…")),
                    crea("cmdEsportaCsv", QStringLiteral("Esporta &CSV…"))};
    // Called at click time, so a sort done after creation still counts; a null grid gives an empty
    // order.
    auto ordine = [griglia] { return griglia ? griglia::Ordine(*griglia) : std::vector<std::size_t>{}; };
    // Using vista as the context drops the connection when the view is destroyed; periodo is
    // captured by copy.
    QObject::connect(c.stampa, &QPushButton::clicked, vista, [=] { Stampa(vista, periodo, ordine()); });
    QObject::connect(c.pdf, &QPushButton::clicked, vista, [=] { SalvaComePdf(vista, periodo, ordine()); });
    QObject::connect(c.csv, &QPushButton::clicked, vista, [=] { EsportaCsv(vista, periodo, ordine()); });
    return c;
}

} // namespace tempix
