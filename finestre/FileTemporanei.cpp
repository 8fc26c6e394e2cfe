#include "finestre/FileTemporanei.h"

#include "core/Percorsi.h"
#include "finestre/Messaggi.h"
#include "finestre/Risorse.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tempix {
namespace {

QString Cartella(QString* motivo) {
    std::string perche;
    const std::string c = CartellaTemporanea(&perche);
    if (c.empty() && motivo)
        *motivo = QString::fromStdString(perche);
    return QString::fromStdString(c);
}

} // namespace

bool ApriRisorsaHtml(const QString& nome, QString* motivo) {
    const QString cartella = Cartella(motivo);
    if (cartella.isEmpty())
        return false;
    const QByteArray pagina = PaginaGuida();
    const QString percorso = cartella + nome;
    QSaveFile f(percorso);
    if (pagina.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(pagina) != pagina.size() || !f.commit()) {
        if (motivo)
            *motivo = QStringLiteral("Impossibile scrivere la guida in linea in \"%1\".").arg(percorso);
        return false;
    }
    if (!ApriConDesktop(percorso)) {
        if (motivo)
            *motivo = QStringLiteral("Nessun programma disponibile per aprire la guida in linea \"%1\".").arg(percorso);
        return false;
    }
    return true;
}

void EliminaPdfTemporanei() {
    const QString cartella = Cartella(nullptr);
    if (cartella.isEmpty())
        return;
    QDir dir(cartella);
    // The folder is ours alone, so every PDF in it is one of our reports.
    for (const QString& nome : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden))
        dir.remove(nome);
}

void EliminaFileTemporaneo(const QString& nome) {
    const QString cartella = Cartella(nullptr);
    if (cartella.isEmpty() || nome.isEmpty() || nome.contains(QLatin1Char('/')))
        return;
    QFile::remove(cartella + nome);
}

void EliminaTemporanei() {
    EliminaPdfTemporanei();
    EliminaFileTemporaneo(QStringLiteral("tempix.htm"));
}

void EliminaTemporaneiAllaFine() {
    static bool collegato = false;
    if (collegato || !QCoreApplication::instance())
        return;
    collegato = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { EliminaTemporanei(); });
}

} // namespace tempix
