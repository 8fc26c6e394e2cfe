// The picture built into the program: the same pixels as its PNG files, in
// the window icon and in the main window's picture at any screen scale.
#include "finestre/Risorse.h"

#include <QApplication>
#include <QtTest>

using namespace tempix;

namespace {

QImage Png(int lato) {
    const QString percorso = QStringLiteral(TEMPIX_TEST_DATA "/../../resources/icons/tempix-%1.png").arg(lato);
    QImage immagine(percorso);
    if (immagine.isNull())
        qFatal("cannot read %s", qPrintable(percorso));
    return immagine.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Pixel(const QPixmap& p) {
    return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class TestRisorse : public QObject {
    Q_OBJECT

private slots:
    void icona_come_i_png() {
        const QIcon icona = IconaProgramma();
        const QList<QSize> attese{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
        QCOMPARE(icona.availableSizes(), attese);
        for (const QSize& lato : attese)
            QVERIFY2(Pixel(icona.pixmap(lato)) == Png(lato.width()), qPrintable(QString::number(lato.width())));
    }

    void immagine_per_ogni_scala_data() {
        QTest::addColumn<qreal>("scala");
        QTest::addColumn<int>("disegnato"); // the PNG the picture comes from
        QTest::addColumn<int>("pixel");     // the picture's side on screen, in device pixels
        QTest::newRow("1x") << 1.0 << 64 << 64;
        QTest::newRow("1.25x") << 1.25 << 128 << 80;
        QTest::newRow("2x") << 2.0 << 128 << 128;
        QTest::newRow("3x") << 3.0 << 256 << 192;
        QTest::newRow("5x") << 5.0 << 256 << 320;
    }
    void immagine_per_ogni_scala() {
        QFETCH(qreal, scala);
        QFETCH(int, disegnato);
        QFETCH(int, pixel);
        const QPixmap immagine = ImmagineProgramma(64, scala);
        QCOMPARE(immagine.devicePixelRatio(), scala);
        QCOMPARE(immagine.size(), QSize(pixel, pixel));
        QImage attesa = Png(disegnato);
        if (disegnato != pixel)
            attesa = Pixel(
                QPixmap::fromImage(Png(disegnato)).scaled(pixel, pixel, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        QVERIFY(Pixel(immagine) == attesa);
    }
};

QTEST_MAIN(TestRisorse)
#include "tst_risorse.moc"
