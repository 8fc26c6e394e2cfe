#pragma once
// Shared set-up for the window tests: a private data folder and temporary
// folder per test, message boxes recorded instead of shown, a fixed "today",
// helpers to write and read the archive as it is on disk (Windows-1252, CR LF)
// and to find windows and their controls by objectName.
//
// Use one `prova::Ambiente` per test function (or create it in init() and
// destroy it in cleanup()); it undoes everything when it goes.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Collegamenti.h"
#include "core/Calendario.h"
#include "core/Cp1252.h"
#include "core/Percorsi.h"
#include "core/StatoArchivio.h"
#include "finestre/Messaggi.h"
#include "finestre/Registro.h"
#include "grid/ListGrid.h"
#include "views/Avvio.h"

#include <memory>
#include <optional>
#include <string>

namespace tempix::prova {

class Ambiente {
public:
    // `oggi`: the date the program takes as today.
    explicit Ambiente(Data oggi = Data{std::chrono::year{2008}, std::chrono::month{3}, std::chrono::day{20}}) {
        QVERIFY2(dati_.isValid() && tmp_.isValid(), "temporary folders");
        vecchioDir_ = qgetenv("TEMPIX_DIR");
        vecchioTmp_ = qgetenv("TMPDIR");
        qputenv("TEMPIX_DIR", dati_.path().toUtf8() + "/");
        qputenv("TMPDIR", tmp_.path().toUtf8());
        Stato() = StatoArchivio(PercorsoProgramma());
        CollegaFinestre();
        ImpostaOggi(oggi);
        Registra(true);
        aperti_.clear();
        ImpostaApertura([this](const QString& percorso) {
            aperti_ << percorso;
            return true;
        });
    }
    ~Ambiente() {
        ChiudiFinestre();
        RilasciaBloccoCopia();
        QuandoMostrato(nullptr);
        ImpostaApertura(nullptr);
        Registra(false);
        ImpostaOggi(std::nullopt);
        ImpostaPatrono(std::nullopt);
        qputenv("TEMPIX_DIR", vecchioDir_);
        qputenv("TMPDIR", vecchioTmp_);
        Stato() = StatoArchivio(PercorsoProgramma());
        // Read-only folders made by a test must not stop the clean-up.
        QFile::setPermissions(dati_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    Ambiente(const Ambiente&) = delete;
    Ambiente& operator=(const Ambiente&) = delete;

    // The data folder, with a final "/".
    QString Cartella() const { return dati_.path() + QLatin1Char('/'); }
    QString PercorsoArchivio() const { return Cartella() + QStringLiteral("tempix.txt"); }
    QString PercorsoOrePreviste() const { return Cartella() + QStringLiteral("orepre.txt"); }
    // The program's private temporary folder, created on demand.
    static QString CartellaTmp() { return QString::fromStdString(CartellaTemporanea()); }
    // Files handed to the desktop opener.
    const QStringList& Aperti() const { return aperti_; }

    // Writes lines (UTF-8 here) as the program stores them: Windows-1252, CR LF.
    void ScriviArchivio(const QStringList& righe) const { ScriviFile(PercorsoArchivio(), righe); }
    static void ScriviFile(const QString& percorso, const QStringList& righe) {
        QFile f(percorso);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& r : righe) {
            const std::optional<std::string> b = Utf8ToCp1252(r.toStdString());
            QVERIFY2(b.has_value(), "line not representable in Windows-1252");
            f.write(b->data(), static_cast<qint64>(b->size()));
            f.write("\r\n");
        }
    }
    // The archive's lines as UTF-8; checks that every line ends with CR LF.
    QStringList LeggiArchivio() const { return LeggiFile(PercorsoArchivio()); }
    static QStringList LeggiFile(const QString& percorso) {
        QFile f(percorso);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray tutto = f.readAll();
        QStringList righe;
        qsizetype inizio = 0;
        while (inizio < tutto.size()) {
            const qsizetype fine = tutto.indexOf("\r\n", inizio);
            if (fine < 0) {
                righe << QStringLiteral("<senza CR LF>") + QString::fromLatin1(tutto.mid(inizio));
                break;
            }
            const std::optional<std::string> u = Cp1252ToUtf8(tutto.mid(inizio, fine - inizio).toStdString());
            righe << (u ? QString::fromStdString(*u) : QStringLiteral("<non Windows-1252>"));
            inizio = fine + 2;
        }
        return righe;
    }

    // Writes the archive and reads it into the tables, as the start-up does.
    void CaricaArchivio(const QStringList& righe) const {
        ScriviArchivio(righe);
        QVERIFY(Stato().CaricaArchivio().ok);
        Stato().CaricaAnni();
    }

    // Deletes every top-level window without running its close handlers.
    static void ChiudiFinestre() {
        // Popups of combo boxes are top-level too but die with their owner, so
        // only the owners are collected, and each is checked again before it goes.
        QList<QPointer<QWidget>> finestre;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget())
                finestre << w;
        for (const QPointer<QWidget>& w : finestre)
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    QTemporaryDir dati_;
    QTemporaryDir tmp_;
    QByteArray vecchioDir_;
    QByteArray vecchioTmp_;
    QStringList aperti_;
};

// The top-level window with that objectName, visible or not (null when none).
inline QWidget* Finestra(const QString& nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && !w->testAttribute(Qt::WA_WState_Hidden) && w->isVisible())
            return w;
    return nullptr;
}
inline QWidget* FinestraAncheNascosta(const QString& nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome)
            return w;
    return nullptr;
}

// A control of a window by objectName; fails the test when it is missing.
template <typename T> T* Controllo(QWidget* finestra, const QString& nome) {
    T* c = finestra ? finestra->findChild<T*>(nome) : nullptr;
    if (!c)
        qWarning("control %s not found", qPrintable(nome));
    return c;
}

// Shows a window and makes it the active one, so focus changes reach its controls.
inline bool Attiva(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// Clicks a button or box near its left edge, where its caption is: option
// buttons and check boxes only react to clicks on their indicator and text.
inline void Clicca(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(qMin(8, w->width() / 2), w->height() / 2));
}

// Lets queued work (the checks after a field is left) run.
inline void Elabora() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A label's caption; "<manca>" when the window has no such label.
inline QString TestoEtichetta(QWidget* finestra, const char* nome) {
    auto* l = Controllo<QLabel>(finestra, nome);
    return l ? l->text() : QStringLiteral("<manca>");
}

// Deletes the windows closed so far (they delete themselves later, from the event loop).
inline void EliminaChiuse() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A double click on a grid row as the user makes it: a click, then the double click.
inline void DoppioClic(ListGrid* g, int riga) {
    const QRect r = g->CellRect(riga, 0);
    QVERIFY(!r.isEmpty());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

// The texts of the messages shown so far.
inline QStringList TestiMostrati() {
    QStringList t;
    for (const MessaggioMostrato& m : Mostrati())
        t << m.testo;
    return t;
}

} // namespace tempix::prova
