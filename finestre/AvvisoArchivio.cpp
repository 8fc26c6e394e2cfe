#include "finestre/AvvisoArchivio.h"

#include "core/StatoArchivio.h"

#include <QGuiApplication>

namespace tempix {

AvvisoArchivio& AvvisoArchivio::Istanza() {
    static AvvisoArchivio* avviso = new AvvisoArchivio(QCoreApplication::instance());
    return *avviso;
}

AvvisoArchivio::AvvisoArchivio(QObject* parent) : QObject(parent) {
    // The state may tell from the start-up's reading thread: a queued signal
    // then reaches the windows on theirs.
    Stato().Osserva([this] { emit cambiato(); });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState stato) {
            if (stato == Qt::ApplicationActive)
                Stato().Aggiorna();
        });
}

} // namespace tempix
