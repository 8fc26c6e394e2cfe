#include "views/Finestre.h"

#include <QApplication>
#include <QWidget>

namespace tempix::Finestre {
namespace {

// Stand-in until the real window exists.
void provvisoria(const QString& nome, const QString& titolo) {
    auto* w = new QWidget;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setObjectName(nome);
    w->setWindowTitle(titolo);
    w->resize(640, 480);
    w->show();
}

} // namespace

void Avvio() { MostraMenu(); }
void MostraMenu() { provvisoria("Menu", "Tempix timbratura"); }
void ApriOrario() { provvisoria("Orario", "Inserimento orario di servizio"); }
void ApriMese() { provvisoria("mese", "Visualizzazione mensile"); }
void ApriAnno() { provvisoria("anno", "Visualizzazione annuale"); }
void ApriAnni() { provvisoria("Anni", "Riepilogo anni"); }
void ApriRicerca() { provvisoria("Ricerca", "Ricerca"); }
bool ApriModifica(QWidget*) { return false; }

QWidget* Trova(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible())
            return w;
    return nullptr;
}

} // namespace tempix::Finestre
