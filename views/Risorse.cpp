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
    // Made once and shared: every window takes it, and the files are decoded
    // only when a size is really asked for. Larger sizes come from the icon
    // theme through the desktop launcher.
    static const QIcon icona = [] {
        RegistraRisorse();
        QIcon i;
        for (int lato : {16, 22, 24, 32, 48, 64})
            i.addFile(QStringLiteral(":/tempix/tempix-%1.png").arg(lato), QSize(lato, lato));
        return i;
    }();
    return icona;
}

QPixmap ImmagineProgramma(int lato, qreal scala) {
    RegistraRisorse();
    // The smallest drawn size that covers the screen's pixels, so a HiDPI
    // screen gets a sharp picture instead of a stretched one.
    const int pixel = qRound(lato * scala);
    int scelto = 256;
    for (int disegnato : {16, 22, 24, 32, 48, 64, 128, 256})
        if (disegnato >= pixel) {
            scelto = disegnato;
            break;
        }
    QPixmap immagine(QStringLiteral(":/tempix/tempix-%1.png").arg(scelto));
    if (scelto != pixel)
        immagine = immagine.scaled(pixel, pixel, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    immagine.setDevicePixelRatio(scala);
    return immagine;
}

QByteArray PaginaGuida() {
    RegistraRisorse();
    QFile f(QStringLiteral(":/tempix/tempix.htm"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace tempix
