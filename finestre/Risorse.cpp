#include "finestre/Risorse.h"

#include "finestre/PixelProgramma.h"

#include <QFile>
#include <QImage>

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
namespace {

// Window icons stop here; larger ones come from the icon theme through the desktop launcher.
constexpr int LatoMassimoIcona = 64;

QPixmap Disegno(const PixelImmagine& p) {
    return QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(p.pixel), p.lato, p.lato, QImage::Format_ARGB32));
}

} // namespace

QIcon IconaProgramma() {
    // Made once and shared: every window takes it.
    static const QIcon icona = [] {
        QIcon i;
        for (const PixelImmagine& p : PixelProgramma())
            if (p.lato <= LatoMassimoIcona)
                i.addPixmap(Disegno(p));
        return i;
    }();
    return icona;
}

QPixmap ImmagineProgramma(int lato, qreal scala) {
    // The smallest drawn size that covers the screen's pixels, so a HiDPI
    // screen gets a sharp picture instead of a stretched one.
    const int pixel = qRound(lato * scala);
    const std::span<const PixelImmagine> disegni = PixelProgramma();
    const PixelImmagine* scelto = &disegni.back();
    for (const PixelImmagine& p : disegni)
        if (p.lato >= pixel) {
            scelto = &p;
            break;
        }
    QPixmap immagine = Disegno(*scelto);
    if (scelto->lato != pixel)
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
