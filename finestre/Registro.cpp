/*
 * Keeps the one set of window openers given by the program's start and forwards each call to its
 * entry. Every forwarding call checks through Registrata that its entry is set and stops the
 * program with qFatal otherwise, so Imposta must run first. Imposta replaces the whole set at
 * once.
 */
#include "finestre/Registro.h"

#include <QApplication>
#include <QWidget>

namespace tempix::Finestre {
namespace {

Aperture& Registrate() {
    static Aperture aperture;
    return aperture;
}

// A window asked for before the program's start registered it is a fault of
// the program itself, not something a user can meet.
template <typename F> const F& Registrata(const F& apertura) {
    if (!apertura)
        qFatal("A window was opened before the windows were registered");
    return apertura;
}

} // namespace

void Imposta(Aperture aperture) {
    Registrate() = std::move(aperture);
}

bool Avvio() {
    return Registrata(Registrate().avvio)();
}
void MostraMenu() {
    Registrata(Registrate().menu)();
}
void ApriOrario() {
    Registrata(Registrate().orario)();
}
void ApriMese(int anno, int mese) {
    Registrata(Registrate().mese)(anno, mese);
}
void ApriAnno(int anno) {
    Registrata(Registrate().anno)(anno);
}
void ApriAnni() {
    Registrata(Registrate().anni)();
}
void ApriRicerca() {
    Registrata(Registrate().ricerca)();
}
bool ApriModifica(QWidget* sopra, const RigaMostrata& riga) {
    return Registrata(Registrate().modifica)(sopra, riga);
}

void ApriImpostazioni(QWidget* sopra) {
    Registrata(Registrate().impostazioni)(sopra);
}

void Mostra(QWidget* finestra) {
    finestra->show();
    finestra->activateWindow();
}

// Only visible windows match, so a hidden window with the same objectName is passed over; the
// first match in Qt's list wins.
QWidget* Trova(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible())
            return w;
    return nullptr;
}

} // namespace tempix::Finestre
