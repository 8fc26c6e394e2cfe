#include "finestre/FileTemporanei.h"

#include "core/FileDisco.h"
#include "core/Percorsi.h"
#include "finestre/Messaggi.h"
#include "finestre/Risorse.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tempix {
namespace {

QString Cartella(QString* motivo) {
    std::string perche;
    const std::string c = CartellaTemporanea(&perche);
    if (c.empty() && motivo)
        *motivo = QString::fromStdString(perche);
    return QString::fromStdString(c);
}

// The write end of the pipe the signal handler writes to; the handler may
// touch nothing else (it runs between any two instructions of the program).
int fineScrittura = -1;

void SegnaleDiFine(int segnale) {
    const int salvato = errno;
    const char byte = static_cast<char>(segnale);
    [[maybe_unused]] const ssize_t n = write(fineScrittura, &byte, 1);
    errno = salvato;
}

// SIGTERM (a logout, `kill`) and SIGHUP (a closed terminal) end the program
// as its own "Esci" does, so the reports and the help page go with it: the
// handler only wakes the event loop through a pipe, which quits normally.
void QuandoTerminato() {
    int estremi[2];
    if (pipe2(estremi, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    fineScrittura = estremi[1];
    auto* notifica = new QSocketNotifier(estremi[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifica, &QSocketNotifier::activated, notifica, [lettura = estremi[0]] {
        char byte[16];
        while (read(lettura, byte, sizeof byte) > 0) {
        }
        EliminaTemporanei();
        QCoreApplication::quit();
    });
    struct sigaction azione {};
    azione.sa_handler = SegnaleDiFine;
    sigemptyset(&azione.sa_mask);
    azione.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &azione, nullptr);
    sigaction(SIGHUP, &azione, nullptr);
}

} // namespace

bool ApriRisorsaHtml(const QString& nome, QString* motivo) {
    const QByteArray pagina = PaginaGuida();
    std::string scritto;
    // Written whole or not at all: a full disk must never leave an empty page to open.
    const Esito esito =
        pagina.isEmpty()
            ? Esito::Fallito("La guida non è disponibile nel programma.")
            : ScriviFileTemporaneo(QFile::encodeName(nome).toStdString(),
                                   std::string_view(pagina.constData(), static_cast<std::size_t>(pagina.size())),
                                   scritto);
    if (!esito) {
        if (motivo)
            *motivo = QStringLiteral("Impossibile creare la guida in linea \"%1\".\n%2")
                          .arg(nome, QString::fromStdString(esito.motivo));
        return false;
    }
    const QString percorso = QFile::decodeName(QByteArray::fromStdString(scritto));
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
    QuandoTerminato();
}

} // namespace tempix
