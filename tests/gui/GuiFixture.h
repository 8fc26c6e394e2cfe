#pragma once
// Shared set-up for the window tests: a private data folder and temporary
// folder per test, message boxes recorded instead of shown, a fixed "today",
// helpers to write and read the archive as it is on disk (Windows-1252, CR LF)
// and to find windows and their controls by objectName.
//
// Use one `prova::Ambiente` per test function (or create it in init() and
// destroy it in cleanup()); it undoes everything when it goes. The bodies are
// in GuiFixture.cpp, compiled once into the test support library.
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
    explicit Ambiente(Data oggi = Data{std::chrono::year{2008}, std::chrono::month{3}, std::chrono::day{20}});
    ~Ambiente();
    Ambiente(const Ambiente&) = delete;
    Ambiente& operator=(const Ambiente&) = delete;

    // The data folder, with a final "/".
    QString Cartella() const { return dati_.path() + QLatin1Char('/'); }
    QString PercorsoArchivio() const { return Cartella() + QStringLiteral("tempix.txt"); }
    QString PercorsoOrePreviste() const { return Cartella() + QStringLiteral("orepre.txt"); }
    // The program's private temporary folder, created on demand.
    static QString CartellaTmp();
    // Files handed to the desktop opener.
    const QStringList& Aperti() const { return aperti_; }

    // Writes lines (UTF-8 here) as the program stores them: Windows-1252, CR LF.
    void ScriviArchivio(const QStringList& righe) const { ScriviFile(PercorsoArchivio(), righe); }
    static void ScriviFile(const QString& percorso, const QStringList& righe);
    // The archive's lines as UTF-8; checks that every line ends with CR LF.
    QStringList LeggiArchivio() const { return LeggiFile(PercorsoArchivio()); }
    static QStringList LeggiFile(const QString& percorso);

    // Writes the archive and reads it into the tables, as the start-up does.
    void CaricaArchivio(const QStringList& righe) const;

    // Deletes every top-level window without running its close handlers.
    static void ChiudiFinestre();

private:
    QTemporaryDir dati_;
    QTemporaryDir tmp_;
    QByteArray vecchioDir_;
    QByteArray vecchioTmp_;
    QStringList aperti_;
};

// The top-level window with that objectName, visible or not (null when none).
QWidget* Finestra(const QString& nome);
QWidget* FinestraAncheNascosta(const QString& nome);

// A control of a window by objectName; fails the test when it is missing.
template <typename T> T* Controllo(QWidget* finestra, const QString& nome) {
    T* c = finestra ? finestra->findChild<T*>(nome) : nullptr;
    if (!c)
        qWarning("control %s not found", qPrintable(nome));
    return c;
}

// Shows a window and makes it the active one, so focus changes reach its controls.
bool Attiva(QWidget* w);

// Clicks a button or box near its left edge, where its caption is: option
// buttons and check boxes only react to clicks on their indicator and text.
void Clicca(QWidget* w);

// Lets queued work (the checks after a field is left) run.
void Elabora();

// A label's caption; "<manca>" when the window has no such label.
QString TestoEtichetta(QWidget* finestra, const char* nome);

// Deletes the windows closed so far (they delete themselves later, from the event loop).
void EliminaChiuse();

// A double click on a grid row as the user makes it: a click, then the double click.
void DoppioClic(ListGrid* g, int riga);

// The texts of the messages shown so far.
QStringList TestiMostrati();

} // namespace tempix::prova
