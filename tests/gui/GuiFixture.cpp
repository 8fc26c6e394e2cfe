// The window tests' shared set-up (GuiFixture.h), compiled once into the test support library.
#include "GuiFixture.h"

namespace tempix::prova {

// The two variables are saved before they are overwritten so the destructor can put them back, and
// Stato() is rebuilt only after both point at this test's folders.
Ambiente::Ambiente(Data oggi) {
    // On failure QVERIFY2 records it and returns from the constructor, so the rest of the set-up
    // below is skipped.
    QVERIFY2(dati_.isValid() && tmp_.isValid(), "temporary folders");
    vecchioDir_ = qgetenv("TEMPIX_DIR");
    vecchioTmp_ = qgetenv("TMPDIR");
    // The data folder gets a trailing "/", as Cartella() returns it; TMPDIR gets none.
    qputenv("TEMPIX_DIR", dati_.path().toUtf8() + "/");
    qputenv("TMPDIR", tmp_.path().toUtf8());
    Stato() = StatoArchivio(PercorsoProgramma());
    CollegaFinestre();
    ImpostaOggi(oggi);
    Registra(true);
    aperti_.clear();
    // The opener records each path in aperti_ and reports success without opening anything. It
    // captures this, so it stays valid only until the destructor resets it.
    ImpostaApertura([this](const QString& percorso) {
        aperti_ << percorso;
        return true;
    });
}

// Windows go first, then every hook set in the constructor is reset. The variables are restored
// before Stato() is rebuilt, so the rebuilt state follows the caller's settings again.
Ambiente::~Ambiente() {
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

// fromStdString reads the path as UTF-8.
QString Ambiente::CartellaTmp() {
    return QString::fromStdString(CartellaTemporanea());
}

// Truncate replaces any earlier content. Every line, the last included, is followed by CR LF. A
// line that cannot be converted stops the write through QVERIFY2, leaving the earlier lines in the
// file.
void Ambiente::ScriviFile(const QString& percorso, const QStringList& righe) {
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString& r : righe) {
        const std::optional<std::string> b = Utf8ToCp1252(r.toStdString());
        QVERIFY2(b.has_value(), "line not representable in Windows-1252");
        f.write(b->data(), static_cast<qint64>(b->size()));
        f.write("\r\n");
    }
}

// A file that cannot be opened gives an empty list, as an empty file does. A trailing piece with
// no CR LF is kept raw with a "<senza CR LF>" prefix, so a comparison fails visibly: "a\r\nb"
// gives {"a", "<senza CR LF>b"}.
QStringList Ambiente::LeggiFile(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray tutto = f.readAll();
    QStringList righe;
    qsizetype inizio = 0;
    // A file ending in CR LF leaves the loop here with no extra empty entry, so "a\r\n" gives just
    // {"a"}.
    while (inizio < tutto.size()) {
        const qsizetype fine = tutto.indexOf("\r\n", inizio);
        if (fine < 0) {
            righe << QStringLiteral("<senza CR LF>") + QString::fromLatin1(tutto.mid(inizio));
            break;
        }
        const std::optional<std::string> u = Cp1252ToUtf8(tutto.mid(inizio, fine - inizio).toStdString());
        // A line that fails to convert is replaced by a marker rather than dropped, so later lines
        // keep their positions.
        righe << (u ? QString::fromStdString(*u) : QStringLiteral("<non Windows-1252>"));
        inizio = fine + 2;
    }
    return righe;
}

// If loading reports failure, QVERIFY returns before CaricaAnni runs.
void Ambiente::CaricaArchivio(const QStringList& righe) const {
    ScriviArchivio(righe);
    QVERIFY(Stato().CaricaArchivio().ok);
    Stato().CaricaAnni();
}

void Ambiente::ChiudiFinestre() {
    // Popups of combo boxes are top-level too but die with their owner, so
    // only the owners are collected, and each is checked again before it goes.
    QList<QPointer<QWidget>> finestre;
    // The windows are held as QPointer so that one destroyed while an earlier one is deleted reads
    // as null, and deleting null does nothing.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            finestre << w;
    for (const QPointer<QWidget>& w : finestre)
        delete w.data();
    // This flushes deleteLater requests queued by these deletions or by earlier closes, so those
    // objects are gone when it returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// When several windows share a name, the first visible one in topLevelWidgets order wins.
QWidget* Finestra(const QString& nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && !w->testAttribute(Qt::WA_WState_Hidden) && w->isVisible())
            return w;
    return nullptr;
}

QWidget* FinestraAncheNascosta(const QString& nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome)
            return w;
    return nullptr;
}

// Returns false when the window did not become active within QTest's default wait.
bool Attiva(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

void Clicca(QWidget* w) {
    // x is the smaller of 8 and half the width: a 100-pixel button is clicked at 8, a 10-pixel one
    // at 5; y is mid-height.
    QTest::mouseClick(w, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(qMin(8, w->width() / 2), w->height() / 2));
}

// The second pass handles events posted while the first was running; anything posted during the
// second pass waits.
void Elabora() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QString TestoEtichetta(QWidget* finestra, const char* nome) {
    auto* l = Controllo<QLabel>(finestra, nome);
    // A missing label has already been warned about by Controllo.
    return l ? l->text() : QStringLiteral("<manca>");
}

void EliminaChiuse() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Clicks the middle of the row's column-0 cell. An empty rectangle fails the test before any click
// is made.
void DoppioClic(ListGrid* g, int riga) {
    const QRect r = g->CellRect(riga, 0);
    QVERIFY(!r.isEmpty());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

QStringList TestiMostrati() {
    QStringList t;
    for (const MessaggioMostrato& m : Mostrati())
        t << m.testo;
    return t;
}

} // namespace tempix::prova
