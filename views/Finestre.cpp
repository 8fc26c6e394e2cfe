#include "views/Finestre.h"

#include "entry/Modifica.h"
#include "entry/Orario.h"
#include "views/Avvio.h"
#include "views/Menu.h"

#include <QApplication>
#include <QDialog>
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

void Avvio() { AvviaProgramma(); }

void MostraMenu() {
    // A main window already on screen (after a drill-down) is loaded again rather than doubled.
    if (auto* menu = qobject_cast<Menu*>(Trova(QStringLiteral("Menu")))) {
        menu->Carica();
        menu->raise();
        return;
    }
    (new Menu)->show();
}

void ApriOrario() { (new Orario)->show(); }
void ApriMese() { provvisoria("mese", "Visualizzazione mensile"); }
void ApriAnno() { provvisoria("anno", "Visualizzazione annuale"); }
void ApriAnni() { provvisoria("Anni", "Riepilogo anni"); }
void ApriRicerca() { provvisoria("Ricerca", "Ricerca"); }
bool ApriModifica(QWidget* sopra) {
    auto* modifica = new Modifica(sopra);
    if (!modifica->Caricato()) {
        delete modifica;
        return false;
    }
    // The form deletes itself when it closes; it is accepted only after a saved change.
    return modifica->exec() == QDialog::Accepted;
}

QWidget* Trova(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible())
            return w;
    return nullptr;
}

} // namespace tempix::Finestre
