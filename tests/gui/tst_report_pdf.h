#pragma once
// Reads a report back with real PDF readers: qpdf checks the structure,
// pdftotext -bbox gives every word with its box, so tests can find a text
// and compare its position with the layout's centimetres. The bodies are in
// LetturaPdf.cpp, compiled once into the test support library.
#include <QFile>
#include <QList>
#include <QPointF>
#include <QProcess>
#include <QRectF>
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
    QList<Trovato> Cerca(const QString& frase) const;
    // The only occurrence; fails the test when there is none or more than one.
    std::optional<Trovato> Unico(const QString& frase) const;
    // The only occurrence whose baseline lies at `base` cm (within 0.02 cm) on `pagina`.
    std::optional<Trovato> Su(const QString& frase, double base, int pagina = 1) const;
    // The words whose baseline lies at `base` cm (within 0.02 cm) on a page, left to right.
    QStringList RigaA(int pagina, double base) const;
};

QString Esegui(const QString& programma, const QStringList& argomenti, int* codice = nullptr);

// "qpdf --check" passes (exit code 0, nothing worse than a warning).
bool QpdfPassa(const QString& file, QString* uscita = nullptr);

QString Decodifica(QString s);

Documento Leggi(const QString& file);

// The stroked segments and rectangles of the content streams, in points.
struct Tratto {
    double a, b, c, d; // segment: x1 y1 x2 y2; rectangle: x y width height
};

QList<Tratto> Cerca(const QByteArray& grezzo, const QRegularExpression& re);

bool Contiene(const QList<Tratto>& tratti, double a, double b, double c, double d);

// True when the content holds a stroked rule from (x1, y1) to (x2, y2), in cm.
bool HaLinea(const Documento& d, double x1, double y1, double x2, double y2);

// True when the content holds a stroked rectangle with that corner and size, in cm.
bool HaRettangolo(const Documento& d, double x, double y, double w, double h);

// ---- What the pages draw --------------------------------------------------

// A stroked straight piece of a path, in cm from the bottom-left corner.
struct Segmento {
    int pagina = 0; // 1-based
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool tratteggiato = false; // drawn with a dash pattern
};

// A rectangle painted with "re": stroked, filled or both.
struct Figura {
    int pagina = 0;
    double x = 0, y = 0, larghezza = 0, altezza = 0; // lower-left corner and size, cm
    bool tracciata = false;
    bool riempita = false;
    QString riempimento; // the fill colour's operator as written ("1 g", "0.184 0.376 0.627 rg")

    double Destra() const { return x + larghezza; }
    double Cima() const { return y + altezza; }
};

// A stroked path of several straight pieces (a line chart), its points in cm.
struct Spezzata {
    int pagina = 0;
    QList<QPointF> punti;
};

// A path with curves (a circle), by the box around its points.
struct Curva {
    int pagina = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct Disegno {
    QList<Segmento> segmenti; // every straight piece stroked, polylines included; rectangles are in figure
    QList<Figura> figure;
    QList<Spezzata> spezzate;
    QList<Curva> curve;
};

// Reads the page content streams (not the form objects) with the path
// operators the writer uses: m, l, c, re, h and the painting operators.
Disegno LeggiDisegno(const QByteArray& grezzo);

// True when the segment from (x1, y1) to (x2, y2) meets the rectangle (cm).
bool SegmentoNelRettangolo(double x1, double y1, double x2, double y2, const QRectF& r);

// Every word's box, in cm from the bottom-left corner (QRectF's top is the lower edge here).
QRectF Riquadro(const Documento& d, const Parola& p);

// The words that touch what is drawn: every word must keep `margine` cm from
// every rule, polyline, rectangle edge and curve, `margineRiquadri` cm from the
// edges of a rectangle it stands in (a box), must not overlap another word,
// and must lie on the page. One line per fault; empty when the page is tidy.
QStringList TestiCheToccano(const Documento& d, const Disegno& g, double margine = 0.05, double margineRiquadri = 0.1);

enum class Blocco { Flock, FlockCondiviso, Fcntl };

// Another process that holds a lock on a file for as long as this object lives,
// as a PDF viewer that locks the file it shows.
class AltroProgramma {
public:
    explicit AltroProgramma(const QString& file, Blocco tipo = Blocco::Flock);
    ~AltroProgramma() { Rilascia(); }
    AltroProgramma(const AltroProgramma&) = delete;
    AltroProgramma& operator=(const AltroProgramma&) = delete;

    bool Preso() const { return preso_; }
    void Rilascia();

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
