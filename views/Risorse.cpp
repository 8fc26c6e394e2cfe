#include "views/Risorse.h"

#include <QFile>

// The resources live in a static library, so they must be registered by hand
// before the first use; this has to happen outside any namespace.
static void RegistraRisorse() {
    static const bool fatto = [] {
        Q_INIT_RESOURCE(tempix);
        return true;
    }();
    (void)fatto;
}

namespace tempix {

QIcon IconaProgramma() {
    RegistraRisorse();
    QIcon icona;
    for (int lato : {16, 22, 24, 32, 48, 64, 128, 256})
        icona.addFile(QStringLiteral(":/tempix/tempix-%1.png").arg(lato), QSize(lato, lato));
    return icona;
}

QPixmap ImmagineProgramma(int lato) {
    return IconaProgramma().pixmap(lato, lato);
}

QByteArray PaginaGuida() {
    RegistraRisorse();
    QFile f(QStringLiteral(":/tempix/tempix.htm"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace tempix
