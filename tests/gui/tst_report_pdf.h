#pragma once
// Reads a report back with real PDF readers: qpdf checks the structure,
// pdftotext -bbox gives every word with its box, so tests can find a text
// and compare its position with the layout's centimetres.
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lettura {

inline double Punti(double cm) {
    return cm * 72.0 / 2.54;
}
inline double Centimetri(double pt) {
    return pt / 72.0 * 2.54;
}

struct Parola {
    int pagina = 0;                                // 1-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // points, origin top-left, y downward
    QString testo;
};

// A phrase found on a page, in report coordinates: centimetres from the
// bottom-left corner.
struct Trovato {
    int pagina = 0;
    double sinistra = 0, destra = 0; // cm
    double base = 0;                 // baseline, cm from the bottom
    double Centro() const { return (sinistra + destra) / 2; }
};

struct Documento {
    QString errore; // empty when read
    int pagine = 0;
    double altezza = 0; // page height in points
    QList<Parola> parole;
    QByteArray grezzo; // the file's bytes (the writer does not compress streams)

    // Every occurrence of the words of `frase`, consecutive on one line of one page.
    QList<Trovato> Cerca(const QString& frase) const {
        const QStringList cercate = frase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QList<Trovato> esito;
        if (cercate.isEmpty())
            return esito;
        for (qsizetype i = 0; i + cercate.size() <= parole.size(); ++i) {
            bool uguale = true;
            for (qsizetype j = 0; j < cercate.size() && uguale; ++j) {
                const Parola& p = parole[i + j];
                uguale =
                    p.testo == cercate[j] && p.pagina == parole[i].pagina && std::abs(p.yMax - parole[i].yMax) < 1.0;
            }
            if (!uguale)
                continue;
            const Parola& a = parole[i];
            const Parola& b = parole[i + cercate.size() - 1];
            // The box reaches below the baseline by the font's descent:
            // about a fifth of the height of the box.
            const double discesa = (a.yMax - a.yMin) * 0.212 / (0.905 + 0.212);
            esito.append({a.pagina, Centimetri(a.xMin), Centimetri(b.xMax), Centimetri(altezza - (a.yMax - discesa))});
        }
        return esito;
    }
    // The only occurrence; fails the test when there is none or more than one.
    std::optional<Trovato> Unico(const QString& frase) const {
        const QList<Trovato> t = Cerca(frase);
        if (t.size() != 1) {
            qWarning("\"%s\" found %d times", qPrintable(frase), int(t.size()));
            return std::nullopt;
        }
        return t.first();
    }
    // The only occurrence whose baseline lies at `base` cm (within 0.02 cm) on `pagina`.
    std::optional<Trovato> Su(const QString& frase, double base, int pagina = 1) const {
        QList<Trovato> t;
        for (const Trovato& x : Cerca(frase))
            if (x.pagina == pagina && std::abs(x.base - base) < 0.02)
                t.append(x);
        if (t.size() != 1) {
            qWarning("\"%s\" found %d times at %g cm on page %d", qPrintable(frase), int(t.size()), base, pagina);
            return std::nullopt;
        }
        return t.first();
    }
    // The words whose baseline lies at `base` cm (within 0.02 cm) on a page, left to right.
    QStringList RigaA(int pagina, double base) const {
        QList<const Parola*> trovate;
        for (const Parola& p : parole) {
            const double discesa = (p.yMax - p.yMin) * 0.212 / (0.905 + 0.212);
            if (p.pagina == pagina && std::abs(Centimetri(altezza - (p.yMax - discesa)) - base) < 0.02)
                trovate.append(&p);
        }
        std::sort(trovate.begin(), trovate.end(), [](const Parola* a, const Parola* b) { return a->xMin < b->xMin; });
        QStringList esito;
        for (const Parola* p : trovate)
            esito.append(p->testo);
        return esito;
    }
};

inline QString Esegui(const QString& programma, const QStringList& argomenti, int* codice = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programma, argomenti);
    if (!p.waitForFinished(60000)) {
        if (codice)
            *codice = -1;
        return QStringLiteral("%1 did not finish").arg(programma);
    }
    if (codice)
        *codice = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// "qpdf --check" passes (exit code 0, nothing worse than a warning).
inline bool QpdfPassa(const QString& file, QString* uscita = nullptr) {
    int codice = 0;
    const QString testo = Esegui(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &codice);
    if (uscita)
        *uscita = testo;
    return codice == 0;
}

inline QString Decodifica(QString s) {
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

inline Documento Leggi(const QString& file) {
    Documento d;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        d.errore = QStringLiteral("cannot open %1").arg(file);
        return d;
    }
    d.grezzo = f.readAll();
    int codice = 0;
    const QString html =
        Esegui(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}, &codice);
    if (codice != 0) {
        d.errore = html;
        return d;
    }
    static const QRegularExpression pagina(QStringLiteral(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re"));
    static const QRegularExpression parola(QStringLiteral(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re"));
    for (const QString& riga : html.split(QLatin1Char('\n'))) {
        if (const auto m = pagina.match(riga); m.hasMatch()) {
            ++d.pagine;
            d.altezza = m.captured(2).toDouble();
        } else if (const auto w = parola.match(riga); w.hasMatch()) {
            d.parole.append({d.pagine, w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(),
                             w.captured(4).toDouble(), Decodifica(w.captured(5))});
        }
    }
    return d;
}

// The stroked segments and rectangles of the content streams, in points.
struct Tratto {
    double a, b, c, d; // segment: x1 y1 x2 y2; rectangle: x y width height
};

inline QList<Tratto> Cerca(const QByteArray& grezzo, const QRegularExpression& re) {
    QList<Tratto> esito;
    auto it = re.globalMatch(QString::fromLatin1(grezzo));
    while (it.hasNext()) {
        const auto m = it.next();
        esito.append(
            {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return esito;
}

inline bool Contiene(const QList<Tratto>& tratti, double a, double b, double c, double d) {
    // Numbers are written to 3 decimals from single-precision points.
    const auto vicino = [](double x, double cm) { return std::abs(x - Punti(cm)) < 0.003; };
    for (const Tratto& t : tratti)
        if (vicino(t.a, a) && vicino(t.b, b) && vicino(t.c, c) && vicino(t.d, d))
            return true;
    return false;
}

// True when the content holds a stroked rule from (x1, y1) to (x2, y2), in cm.
inline bool HaLinea(const Documento& d, double x1, double y1, double x2, double y2) {
    static const QRegularExpression re(
        QStringLiteral("([-0-9.]+) ([-0-9.]+) m\\r\\n([-0-9.]+) ([-0-9.]+) l\\r\\nS\\r\\n"));
    return Contiene(Cerca(d.grezzo, re), x1, y1, x2, y2);
}

// True when the content holds a stroked rectangle with that corner and size, in cm.
inline bool HaRettangolo(const Documento& d, double x, double y, double w, double h) {
    static const QRegularExpression re(
        QStringLiteral("n\\r\\n([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) re\\r\\nS\\r\\n"));
    return Contiene(Cerca(d.grezzo, re), x, y, w, h);
}

enum class Blocco { Flock, FlockCondiviso, Fcntl };

// Another process that holds a lock on a file for as long as this object lives,
// as a PDF viewer that locks the file it shows.
class AltroProgramma {
public:
    explicit AltroProgramma(const QString& file, Blocco tipo = Blocco::Flock) {
        const QByteArray nome = QFile::encodeName(file);
        int pronto[2];
        if (::pipe(pronto) != 0)
            return;
        if (::pipe(fine_) != 0) {
            ::close(pronto[0]);
            ::close(pronto[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(pronto[0]);
            ::close(fine_[1]);
            const int fd = ::open(nome.constData(), tipo == Blocco::Fcntl ? O_RDWR : O_RDONLY);
            bool preso = false;
            if (fd >= 0) {
                if (tipo == Blocco::Fcntl) {
                    struct flock l {};
                    l.l_type = F_WRLCK;
                    l.l_whence = SEEK_SET;
                    preso = ::fcntl(fd, F_SETLK, &l) == 0;
                } else {
                    preso = ::flock(fd, tipo == Blocco::Flock ? LOCK_EX : LOCK_SH) == 0;
                }
            }
            const char esito = preso ? 'y' : 'n';
            [[maybe_unused]] const auto scritti = ::write(pronto[1], &esito, 1);
            char c;
            [[maybe_unused]] const auto letti = ::read(fine_[0], &c, 1); // until the parent closes its end
            ::_exit(0);
        }
        ::close(pronto[1]);
        ::close(fine_[0]);
        char c = 'n';
        preso_ = pid_ > 0 && ::read(pronto[0], &c, 1) == 1 && c == 'y';
        ::close(pronto[0]);
    }
    ~AltroProgramma() { Rilascia(); }
    AltroProgramma(const AltroProgramma&) = delete;
    AltroProgramma& operator=(const AltroProgramma&) = delete;

    bool Preso() const { return preso_; }
    void Rilascia() {
        if (pid_ > 0) {
            ::close(fine_[1]);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int fine_[2] = {-1, -1};
    bool preso_ = false;
};

} // namespace lettura

// Position checks in centimetres; 0.04 cm is about one point.
#define VERIFICA_VICINO(valore, atteso, tolleranza)                                                                    \
    do {                                                                                                               \
        const double v_ = (valore);                                                                                    \
        const double a_ = (atteso);                                                                                    \
        if (std::abs(v_ - a_) > (tolleranza))                                                                          \
            QFAIL(qPrintable(QStringLiteral("%1 = %2, expected %3").arg(QStringLiteral(#valore)).arg(v_).arg(a_)));    \
    } while (0)
