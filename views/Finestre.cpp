#include "views/Finestre.h"

#include "entry/Modifica.h"
#include "entry/Orario.h"
#include "views/Anni.h"
#include "views/Anno.h"
#include "views/Avvio.h"
#include "views/Menu.h"
#include "views/Mese.h"
#include "views/Ricerca.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace tempix::Finestre {
namespace {

// The window that takes over gets the keyboard at once, as the one it replaces had it.
void Mostra(QWidget* finestra) {
    finestra->show();
    finestra->activateWindow();
}

} // namespace

bool Avvio() { return AvviaProgramma(); }

void MostraMenu() {
    // A main window already on screen (after a drill-down) is loaded again rather than doubled.
    if (auto* menu = qobject_cast<Menu*>(Trova(QStringLiteral("Menu")))) {
        menu->Carica();
        menu->raise();
        return;
    }
    Mostra(new Menu);
}

void ApriOrario() { Mostra(new Orario); }
void ApriMese() { Mostra(new Mese); }
void ApriAnno() { Mostra(new Anno); }
void ApriAnni() { Mostra(new Anni); }
void ApriRicerca() { Mostra(new Ricerca); }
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
