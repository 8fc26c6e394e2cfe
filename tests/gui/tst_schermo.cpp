// Every window at any scale of a 1920x1080 screen (run at QT_SCALE_FACTOR 1,
// 1.5 and 2, the last 960x540 logical pixels): the window lies within the
// screen, and every control can be reached, directly or by scrolling the
// panel that holds it.
#include "GuiFixture.h"

#include "entry/Impostazioni.h"
#include "entry/Modifica.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>

using namespace tempix;
using namespace tempix::prova;

namespace {

// A month as long as a month gets: 31 days, some split.
QStringList Archivio() {
    QStringList righe = Ambiente::LeggiFile(QStringLiteral(TEMPIX_TEST_DATA "/reports/tempix.txt"));
    return righe;
}

// The rectangle of a widget on the screen.
QRect SulloSchermo(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Every control of the window lies inside the screen, once the scroll area
// that holds it (if any) has brought it into view.
void VerificaRaggiungibili(QWidget* finestra) {
    const QRect schermo = finestra->screen()->availableGeometry();
    const QRect rettangoloFinestra = finestra->frameGeometry();
    QVERIFY2(schermo.contains(rettangoloFinestra), qPrintable(QStringLiteral("%1: %2x%3 at %4,%5 on a %6x%7 screen")
                                                                  .arg(finestra->objectName())
                                                                  .arg(rettangoloFinestra.width())
                                                                  .arg(rettangoloFinestra.height())
                                                                  .arg(rettangoloFinestra.x())
                                                                  .arg(rettangoloFinestra.y())
                                                                  .arg(schermo.width())
                                                                  .arg(schermo.height())));
    for (QWidget* c : finestra->findChildren<QWidget*>()) {
        const bool controllo = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) ||
                               qobject_cast<QComboBox*>(c) || qobject_cast<ListGrid*>(c) ||
                               (qobject_cast<QLabel*>(c) && !c->objectName().isEmpty());
        if (!controllo || !c->isVisibleTo(finestra) || c->objectName().isEmpty() ||
            c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // A box inside a combo box or a spin box goes with its owner.
        if (qobject_cast<QLineEdit*>(c) && (qobject_cast<QComboBox*>(c->parentWidget())))
            continue;
        for (QWidget* p = c->parentWidget(); p && p != finestra; p = p->parentWidget())
            if (auto* area =
                    qobject_cast<QScrollArea*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
                area && area->widget() == p)
                area->ensureWidgetVisible(c, 0, 0);
        QCoreApplication::processEvents();
        const QRect r = SulloSchermo(c);
        const QRect visibile = r.intersected(rettangoloFinestra);
        // A grid may scroll its own rows; it must show at least a few of them.
        if (qobject_cast<ListGrid*>(c)) {
            QVERIFY2(visibile.height() >= 80 && visibile.width() >= 200,
                     qPrintable(finestra->objectName() + QLatin1Char('.') + c->objectName()));
            continue;
        }
        QVERIFY2(schermo.contains(r) && rettangoloFinestra.contains(r),
                 qPrintable(QStringLiteral("%1.%2 at %3,%4 %5x%6")
                                .arg(finestra->objectName(), c->objectName())
                                .arg(r.x())
                                .arg(r.y())
                                .arg(r.width())
                                .arg(r.height())));
    }
}

} // namespace

class TestSchermo : public QObject {
    Q_OBJECT

private slots:
    void finestre() {
        Ambiente a;
        a.ScriviArchivio(Archivio());
        qInfo("screen %dx%d, scale %s", QGuiApplication::primaryScreen()->availableGeometry().width(),
              QGuiApplication::primaryScreen()->availableGeometry().height(), qgetenv("QT_SCALE_FACTOR").constData());
        QVERIFY(Finestre::Avvio());
        const std::pair<const char*, std::function<void()>> aperture[] = {
            {"Menu", [] {}},
            {"mese", [] { Finestre::ApriMese(2008, 3); }},
            {"anno", [] { Finestre::ApriAnno(2007); }},
            {"Anni", [] { Finestre::ApriAnni(); }},
            {"Ricerca", [] { Finestre::ApriRicerca(); }},
            {"Orario", [] { Finestre::ApriOrario(); }},
        };
        for (const auto& [nome, apri] : aperture) {
            apri();
            QWidget* w = Finestra(QString::fromLatin1(nome));
            QVERIFY2(w, nome);
            QVERIFY(QTest::qWaitForWindowExposed(w));
            VerificaRaggiungibili(w);
            if (QString::fromLatin1(nome) != QStringLiteral("Menu"))
                w->close();
            EliminaChiuse();
        }
        // The modal windows, shown without their own event loop.
        QWidget* modifica = new Modifica(RigaMostrata{0, std::string(Stato().Archivio[0])});
        modifica->show();
        QVERIFY(QTest::qWaitForWindowExposed(modifica));
        VerificaRaggiungibili(modifica);
        delete modifica;
        QWidget* impostazioni = new Impostazioni;
        impostazioni->show();
        QVERIFY(QTest::qWaitForWindowExposed(impostazioni));
        VerificaRaggiungibili(impostazioni);
        delete impostazioni;
    }
};

QTEST_MAIN(TestSchermo)
#include "tst_schermo.moc"
