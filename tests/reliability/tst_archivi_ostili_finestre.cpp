// The hostile archives met by the real program: the start-up shows the main
// window (with a warning about damaged lines, or the empty-archive notice),
// every view opens on what could be read, and a day saved through the
// insert form lands in the file next to every line that was there before.
#include "ArchiviOstili.h"
#include "core/Riepiloghi.h"
#include "tests/gui/GuiFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace tempix;
using namespace tempix::prova;

namespace {

// The lines of a file as the program reads them: split at LF, one CR before it dropped.
QList<QByteArray> RigheGrezze(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> righe = f.readAll().split('\n');
    if (!righe.isEmpty() && righe.back().isEmpty())
        righe.pop_back();
    for (QByteArray& r : righe)
        if (r.endsWith('\r'))
            r.chop(1);
    // A line of nothing but blanks holds no day: the program does not keep it.
    righe.removeIf([](const QByteArray& r) { return r.trimmed().isEmpty(); });
    return righe;
}

bool MostratoCheContiene(const QString& parte) {
    const QStringList testi = TestiMostrati();
    return std::any_of(testi.begin(), testi.end(), [&](const QString& t) { return t.contains(parte); });
}

} // namespace

class TestArchiviOstiliFinestre : public QObject {
    Q_OBJECT
private slots:
    void avvioVisteESalvataggio_data() {
        QTest::addColumn<int>("indice");
        const auto casi = ostili::Tutti();
        for (int i = 0; i < static_cast<int>(casi.size()); ++i)
            QTest::newRow(casi[static_cast<std::size_t>(i)].nome.c_str()) << i;
    }

    void avvioVisteESalvataggio() {
        QFETCH(int, indice);
        const ostili::ArchivioOstile caso = ostili::Tutti()[static_cast<std::size_t>(indice)];
        Ambiente ambiente;
        {
            QFile f(ambiente.PercorsoArchivio());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(caso.byte.data(), static_cast<qint64>(caso.byte.size()));
        }
        const QList<QByteArray> prima = RigheGrezze(ambiente.PercorsoArchivio());

        Finestre::Avvio();
        Elabora();
        QWidget* menu = Finestra("Menu");
        QVERIFY2(menu, "the main window is on screen");
        if (caso.danneggiate > 0)
            QVERIFY2(MostratoCheContiene(QStringLiteral("danneggiat")), "damaged lines are reported");
        if (caso.valide == 0)
            QVERIFY2(MostratoCheContiene(QStringLiteral("L'archivio dati non esiste o è vuoto.")),
                     "an archive with nothing readable behaves as an empty one");

        StatoArchivio& s = Stato();
        if (!s.Archivio.empty()) {
            // Every view, on the latest month and year and on the first year.
            const std::vector<int> anni = s.ElencoAnni;
            for (const int anno : {anni.front(), anni.back()}) {
                const int mese = tempix::riepiloghi::MesiConGiorni(s.Archivio, anno).back();
                const std::function<void()> aperture[] = {[=] { Finestre::ApriMese(anno, mese); },
                                                          [=] { Finestre::ApriAnno(anno); }, Finestre::ApriAnni,
                                                          Finestre::ApriRicerca};
                for (const auto& apri : aperture) {
                    apri();
                    Elabora();
                    Ambiente::ChiudiFinestre();
                }
            }
        }

        // One more day through the insert form, as a user would add it.
        Ambiente::ChiudiFinestre();
        Mostrati().clear();
        Finestre::ApriOrario();
        Elabora();
        QWidget* orario = Finestra("Orario");
        QVERIFY(orario);
        Controllo<QLineEdit>(orario, "txtData")->setText("17/11/2009");
        Controllo<QLineEdit>(orario, "txtEntrata")->setText("08.00.00");
        Controllo<QLineEdit>(orario, "txtUscita")->setText("15.12.00");
        Controllo<QLineEdit>(orario, "txtFisso")->setText("07.12.00");
        Controllo<QComboBox>(orario, "cboServizio")->setEditText("Ostile");
        Controllo<QPushButton>(orario, "Command1")->click();
        Elabora();
        QVERIFY2(MostratoCheContiene(QStringLiteral("L'orario è stato salvato nel database.")),
                 qPrintable(TestiMostrati().join(" | ")));

        QList<QByteArray> attese = prima;
        attese << QByteArray("17/11/2009;8.00.00;15.12.00;0;Ostile;7.12.00");
        QList<QByteArray> dopo = RigheGrezze(ambiente.PercorsoArchivio());
        std::sort(attese.begin(), attese.end());
        std::sort(dopo.begin(), dopo.end());
        QCOMPARE(dopo.size(), attese.size());
        QVERIFY2(dopo == attese, "every line that was in the file is still there, with the new one");
    }
};

QTEST_MAIN(TestArchiviOstiliFinestre)
#include "tst_archivi_ostili_finestre.moc"
