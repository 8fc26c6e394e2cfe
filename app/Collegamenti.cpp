#include "app/Collegamenti.h"

#include "entry/Impostazioni.h"
#include "entry/Modifica.h"
#include "entry/Orario.h"
#include "finestre/Registro.h"
#include "views/Anni.h"
#include "views/Anno.h"
#include "views/Avvio.h"
#include "views/Menu.h"
#include "views/Mese.h"
#include "views/Ricerca.h"

#include <QDialog>

namespace tempix {

void CollegaFinestre() {
    Finestre::Aperture a;
    a.avvio = AvviaProgramma;
    a.menu = [] {
        // A main window already on screen (after a drill-down) is loaded again rather than doubled.
        if (auto* menu = qobject_cast<Menu*>(Finestre::Trova(QStringLiteral("Menu")))) {
            menu->Carica();
            menu->raise();
            return;
        }
        Finestre::Mostra(new Menu);
    };
    a.orario = [] { Finestre::Mostra(new Orario); };
    a.mese = [](int anno, int mese) { Finestre::Mostra(new Mese(anno, mese)); };
    a.anno = [](int anno) { Finestre::Mostra(new Anno(anno)); };
    a.anni = [] { Finestre::Mostra(new Anni); };
    a.ricerca = [] { Finestre::Mostra(new Ricerca); };
    a.modifica = [](QWidget* sopra, const RigaMostrata& riga) {
        auto* modifica = new Modifica(riga, sopra);
        if (!modifica->Caricato()) {
            delete modifica;
            return false;
        }
        // The form deletes itself when it closes; it is accepted only after a saved change.
        return modifica->exec() == QDialog::Accepted;
    };
    a.impostazioni = [](QWidget* sopra) {
        auto* impostazioni = new Impostazioni(sopra);
        impostazioni->exec();
    };
    Finestre::Imposta(std::move(a));
}

} // namespace tempix
